/*
 * Works on the layout files behind registry records and on the records' EDITED stamp, as free
 * functions that keep no state between calls. Files are looked up ignoring letter case, and
 * copying and opening use the name found on disk. OpenInDesigner tells a failed open itself;
 * CopyLayout only returns false and leaves the message to its caller. StampEdited moves the
 * caller's table for a moment and puts it back.
 */
#include "peldll/reports/report_layout_files.h"

#include <filesystem>
#include <system_error>

#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/app/report_print.h"
#include "peldll/app/shell_window.h"
#include "peldll/tables/reports.h"
#include "peldll/windows/window_services.h"
#include "platform/os/file_spec.h"
#include "platform/report/designer/designer_window.h"
#include "platform/runtime/date.h"
#include "platform/runtime/strfuncs.h"

namespace peldll {

namespace fs = std::filesystem;

namespace {
constexpr int kUserNameWidth = Reports_USERNAME.width;
}

std::string CustomisedName(std::string_view origName) {
  return runtime::Left("U" + runtime::AllTrim(origName), kUserNameWidth);
}

bool LayoutExists(const std::string& path) { return !path.empty() && !os::FindFileNoCase(path).empty(); }

bool CopyLayout(const std::string& from, const std::string& to) {
  const std::string source = os::FindFileNoCase(from);
  // The target is looked for ignoring letter case, so STOCK.RPT is not created beside an existing
  // Stock.rpt where the file system tells them apart.
  if (source.empty() || to.empty() || LayoutExists(to)) return false;
  std::error_code ec;
  if (fs::copy_file(source, to, fs::copy_options::none, ec)) return true;
  // A copy that stopped part way is not a layout.
  fs::remove(to, ec);
  return false;
}

bool LayoutNameAllowed(std::string_view name) {
  const std::string trimmed = runtime::AllTrim(name);
  if (trimmed.empty()) return false;
  if (trimmed.find_first_of("/\\") != std::string::npos) return false;
  if (trimmed.find("..") != std::string::npos) return false;
  const std::string file = runtime::Upper(ReportDefFileName(trimmed));
  // Tests the file name that ReportDefFileName forms, not the typed text; a bare .RPT has only
  // four characters and is refused.
  return file.size() > 4 && file.compare(file.size() - 4, 4, ".RPT") == 0;
}

report::DesignerWindow* OpenInDesigner(const std::string& path) {
  auto* designer = new report::DesignerWindow(MainShell());
  designer->setWindowFlag(Qt::Window);
  designer->setAttribute(Qt::WA_DeleteOnClose);
  const std::string found = os::FindFileNoCase(path);
  const report::Status s = designer->open(found.empty() ? path : found, pel3dll::SetRepPath(" "));
  if (!s.ok()) {
    delete designer;
    pel2dll::WarningMessage(s.message());
    return nullptr;
  }
  designer->show();
  return designer;
}

bool StampEdited(Reports& reports, uint32_t recno) {
  const uint32_t wasAt = reports.recNo();
  bool stamped = false;
  if (recno != 0 && reports.goTo(recno)) {
    // The edit ends with this block, before the table moves off the record it works on.
    pel2dll::RecordEdit edit(reports, pel2dll::EditMode::kLock, false);
    edit.put("EDITED", runtime::Value(runtime::Date::Today()));
    stamped = edit.commit(xbase::kNotifyFieldChange);
  }
  if (wasAt != reports.recNo()) reports.goTo(wasAt);
  return stamped;
}

}  // namespace peldll
