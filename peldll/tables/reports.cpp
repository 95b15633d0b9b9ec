#include "peldll/tables/reports.h"

#include "platform/os/file_spec.h"
#include "peldll/tables/row_lock.h"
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

void Reports::RegisterTitles(const std::vector<std::pair<std::string, std::string>>& titles,
                             const std::function<bool(Reports&)>& append) {
  setOrder("title");
  for (const auto& [title, layout] : titles) {
    // The key padded to the field's width: only the whole title matches, so
    // "Quote" is registered beside "Quote Approval".
    const std::string key = runtime::PadR(runtime::Upper(runtime::Trim(title)), kTitleWidth);
    if (seek(runtime::Value(key))) continue;
    xbase::Table& t = table();
    if (!(append ? append(*this) : AppendRow(t))) continue;
    bool written = fieldPut("TITLE", runtime::Left(title, kTitleWidth)) && fieldPut("ORIGNAME", layout) &&
                   fieldPut("ADDED", runtime::Date::Today());
    // A row that could not be filled or removed again is left out of the
    // commit's concern: the next registration finds the title missing and
    // tries again.
    if (!written) (void)t.deleteRecord();
    (void)Release(t);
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
