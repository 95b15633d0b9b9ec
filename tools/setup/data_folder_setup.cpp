#include "tools/setup/data_folder_setup.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "didodevo/data/settings/settings_record.h"
#include "didodevo/data/table_subsystems.h"
#include "helpers/pel3dll/paths_file.h"
#include "peldll/tables/table_check.h"
#include "platform/os/file_spec.h"
#include "platform/runtime/symbol.h"
#include "platform/xbase/table.h"
#include "tools/setup/first_code_tables.h"

namespace setup {

namespace fs = std::filesystem;
using xbase::Code;
using xbase::Status;

namespace {

constexpr const char* kSubFolders[] = {"reports", "layouts", "temp", "attachments"};

Status MakeFolders(const std::string& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  for (const char* sub : kSubFolders) {
    if (!ec) fs::create_directories(folder + sub, ec);
  }
  if (ec) return Status(Code::kIo, "Cannot Create Folder " + folder + " : " + ec.message());
  return Status::Ok();
}

std::string TablePath(const std::string& folder, const peldll::RegisteredTable& entry) {
  return folder + entry.description().Spec().file;
}

Status GiveFirstRecord(const std::string& path, const peldll::RegisteredTable& entry) {
  if (!entry.firstRecord) return Status::Ok();
  xbase::Table table;
  Status status = table.open(path);
  if (!status.ok()) return status;
  status = didodevo::AddSettingsRecord(table, entry.firstRecord());
  table.close();
  return status;
}

Status CreateTable(const std::string& folder, const peldll::RegisteredTable& entry) {
  std::string path = TablePath(folder, entry);
  Status status = xbase::Table::Create(path, entry.description().Spec());
  return status.ok() ? GiveFirstRecord(path, entry) : status;
}

// The tables of the data folder, as the subsystems register them.
std::vector<peldll::RegisteredTable> DataTables() { return didodevo::ProgramTables().InFolder(peldll::Folder::Data); }

}  // namespace

std::string FolderPath(const std::string& folder) {
  std::error_code ec;
  std::string path = fs::absolute(fs::path(folder), ec).lexically_normal().string();
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

std::string SettingsFileIn(const std::string& folder) {
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.size() >= 4 && runtime::SameName(std::string_view(name).substr(0, 4), "gcp.")) return name;
  }
  return {};
}

Status MakeDataFolder(const std::string& folder) {
  std::string settings = SettingsFileIn(folder);
  if (!settings.empty()) {
    return Status(Code::kExists, folder + " already holds a data folder (" + settings + "); nothing was changed");
  }
  for (const peldll::RegisteredTable& entry : DataTables()) {
    std::string existing = os::FindFileNoCase(TablePath(folder, entry));
    if (!existing.empty()) return Status(Code::kExists, existing + " is there already; nothing was changed");
  }
  Status status = MakeFolders(folder);
  for (const peldll::RegisteredTable& entry : DataTables()) {
    if (status.ok()) status = CreateTable(folder, entry);
  }
  if (status.ok()) status = WriteFirstCodeTables(folder);
  return status;
}

Status RepairDataFolder(const std::string& folder, RepairReport* report) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return Status(Code::kNotFound, "No Data Folder " + folder);
  Status status = MakeFolders(folder);
  for (const peldll::RegisteredTable& entry : DataTables()) {
    if (!status.ok()) break;
    std::string existing = os::FindFileNoCase(TablePath(folder, entry));
    if (existing.empty()) {
      status = CreateTable(folder, entry);
      if (status.ok()) report->done.push_back(entry.description().Spec().file + " Made");
      continue;
    }
    std::span<const peldll::ColumnRow> rows;
    if (entry.firstRecord) rows = entry.firstRecord();
    const size_t left = report->notDone.size();
    RepairTable(existing, entry.description(), rows, report);
    if (report->notDone.size() != left || !entry.firstRecord) continue;
    // A settings table: its record, when it has none at all.
    xbase::Table table;
    Status s = table.open(existing);
    if (s.ok() && didodevo::CheckSettingsRecord(table).code() == Code::kNotFound) {
      s = didodevo::AddSettingsRecord(table, rows);
      if (s.ok()) report->done.push_back(os::SplitPath(existing).name + " Given Its Settings Record");
    }
    if (!s.ok()) report->notDone.push_back(s.message());
  }
  return status;
}

std::vector<Status> CheckDataFolder(const std::string& folder) {
  return peldll::CheckTables(didodevo::ProgramTables(), folder);
}

Status WritePathsFile(const std::string& iniPath, const std::string& folder) {
  pel3dll::PathsList paths;
  paths.dictionary = folder;
  paths.data = folder;
  paths.reportData = folder + "reports/";
  paths.reportDefinitions = folder + "layouts/";
  paths.temp = folder + "temp/";
  paths.attachments = folder + "attachments/";
  return pel3dll::PathsPut(iniPath, paths, true);
}

}  // namespace setup
