#include "peldll/tables/reports.h"

#include "platform/os/file_spec.h"
#include "peldll/tables/row_lock.h"
#include "platform/runtime/date.h"
#include "platform/runtime/strfuncs.h"

namespace peldll {

namespace {
constexpr int kKeyWidth = 10;
constexpr int kTitleWidth = 50;  // TITLE

std::string Trimmed(const runtime::Value& v) { return runtime::AllTrim(v.text()); }

// The layout name of the current row: the customised copy or the original.
std::string RowLayout(Reports& r) {
  return r.fieldGet("LCUSTOM").logic() ? Trimmed(r.fieldGet("USERNAME")) : Trimmed(r.fieldGet("ORIGNAME"));
}

bool FileExists(const std::string& path) { return !path.empty() && !os::FindFileNoCase(path).empty(); }
}  // namespace

std::string Reports::LayoutFile(std::string_view definitionsFolder, std::string_view name) {
  std::string file = runtime::AllTrim(name);
  if (runtime::Upper(file).find(".RPT") == std::string::npos) file += ".rpt";
  return os::ResolveInside(definitionsFolder, file);
}

LayoutChoice Reports::LookupLayout(std::string_view name, std::string_view title,
                                   std::string_view definitionsFolder) {
  LayoutChoice choice;
  if (name.find('\\') != std::string_view::npos || name.find('/') != std::string_view::npos) {
    choice.layout = std::string(name);
    choice.file = os::MapPath(name);
    return choice;
  }
  // Without ".rpt" the name is taken in upper case; with it, the part before
  // keeps its letter case.
  std::string base(name);
  size_t rpt = runtime::Upper(base).find(".RPT");
  if (rpt != std::string::npos) {
    base.erase(rpt);
  } else {
    base = runtime::Upper(base);
  }
  std::string own = runtime::Left(runtime::PadR(runtime::AllTrim(base), kKeyWidth), kKeyWidth);

  std::vector<std::string> keys{runtime::Upper(own)};
  if (!base.empty() && (base[0] == 'U' || base[0] == 'u')) {
    keys.push_back(runtime::Upper(runtime::Left(runtime::PadR(runtime::AllTrim(base.substr(1)), kKeyWidth), kKeyWidth)));
  }
  setOrder("origname");
  for (const std::string& key : keys) {
    if (!seek(runtime::Value(key))) continue;
    std::string original = Trimmed(fieldGet("ORIGNAME"));
    std::string layout = RowLayout(*this);
    if (layout != original && !FileExists(LayoutFile(definitionsFolder, layout))) layout = original;
    choice.layout = layout;
    choice.file = LayoutFile(definitionsFolder, layout);
    choice.printer = Trimmed(fieldGet("PNAME"));
    if (!choice.printer.empty()) choice.bin = Trimmed(fieldGet("PBIN"));
    choice.registered = true;
    return choice;
  }

  choice.layout = runtime::AllTrim(base);
  choice.file = LayoutFile(definitionsFolder, std::string(name));
  if (!FileExists(choice.file)) return choice;
  xbase::Table& t = table();
  if (!AppendRow(t)) return choice;
  choice.registered = fieldPut("ORIGNAME", own) && fieldPut("TITLE", std::string(title)) &&
                      fieldPut("ADDED", runtime::Date::Today());
  if (!choice.registered) t.deleteRecord();
  if (!Release(t)) choice.registered = false;
  return choice;
}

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
    if (!written) t.deleteRecord();
    Release(t);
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
