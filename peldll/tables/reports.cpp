#include "peldll/tables/reports.h"

#include "platform/os/file_spec.h"
#include "platform/runtime/date.h"
#include "platform/runtime/strfuncs.h"

namespace peldll {

namespace {
constexpr int kTitleWidth = 50;  // TITLE

std::string Trimmed(const runtime::Value& v) { return runtime::AllTrim(v.text()); }

// The layout name of the current row: the customised copy or the original.
std::string RowLayout(Reports& r) {
  return r.fieldGet("LCUSTOM").logic() ? Trimmed(r.fieldGet("USERNAME")) : Trimmed(r.fieldGet("ORIGNAME"));
}

}  // namespace

void Reports::RegisterTitles(const std::vector<std::pair<std::string, std::string>>& titles, pel3dll::EditTeller tell) {
  setOrder("title");
  for (const auto& [title, layout] : titles) {
    // The key padded to the field's width: only the whole title matches, so
    // "Quote" is registered beside "Quote Approval".
    const std::string key = runtime::PadR(runtime::Upper(runtime::Trim(title)), kTitleWidth);
    if (seek(runtime::Value(key))) continue;
    pel3dll::RecordEdit edit(*this, pel3dll::EditMode::kAppend, tell, false);
    if (!edit) continue;
    edit.put("TITLE", runtime::Left(title, kTitleWidth));
    edit.put("ORIGNAME", layout);
    edit.put("ADDED", runtime::Date::Today());
    // A refused title is tried again at the next registration.
    (void)edit.commit();
  }
}

std::vector<std::pair<std::string, std::string>> Reports::LabelTemplates() {
  std::vector<std::pair<std::string, std::string>> out;
  for (goTop(); !eof(); skip()) {
    if (fieldGet("LABELFILE").logic()) out.emplace_back(Trimmed(fieldGet("TITLE")), RowLayout(*this));
  }
  return out;
}

}  // namespace peldll
