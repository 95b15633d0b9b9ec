#include "peldll/app/init_reports.h"

#include <filesystem>
#include <system_error>

#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/paths.h"
#include "platform/os/file_spec.h"
#include "peldll/tables/work_folder.h"
#include "peldll/tables/work_table_refresh.h"
#include "platform/runtime/strfuncs.h"

namespace peldll {

namespace fs = std::filesystem;

bool RefreshWorkTable(const std::string& templates, const std::string& folder, const std::string& name,
                      std::string& error) {
  return RefreshWorkTableFiles(templates + name, folder + runtime::Lower(name), error) != WorkTableRefresh::kFailed;
}

void InitReportsFolder(const TableRegistry& tables) {
  const std::string templates = WorkFolder();
  const std::string folder = os::WithSeparator(os::MapPath(runtime::Trim(pel3dll::SetRepPath())));
  std::error_code ec;
  if (folder.empty() || (fs::current_path(folder, ec), ec)) {
    pel2dll::WarningMessage("Report Data Folder : " + runtime::Trim(pel3dll::SetRepPath()) +
                            " - Not Found.  Please Contact Corvan Software");
    return;
  }
  // The templates lie in the program's folder. Where that is the data
  // folder itself, its tables are the shared data, not templates.
  if (fs::equivalent(templates, folder, ec)) return;
  if (fs::equivalent(templates, os::WithSeparator(os::MapPath(pel3dll::SetDataPath())), ec)) return;
  for (const RegisteredTable& table : tables.InFolder(Folder::Report)) {
    const std::string found = os::FindFileNoCase(templates + table.description().Spec().file);
    if (found.empty()) continue;
    const std::string name = fs::path(found).filename().string();
    std::string error;
    if (!RefreshWorkTable(templates, folder, name, error)) {
      pel2dll::WarningMessage("Cannot Refresh Report Table " + name + " In " + folder + " : " + error);
    }
  }
}

}  // namespace peldll
