#include "peldll/app/init_reports.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/paths.h"
#include "platform/os/file_spec.h"
#include "peldll/tables/work_folder.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/table.h"

namespace peldll {

namespace fs = std::filesystem;

namespace {

constexpr char kSideSuffix[] = ".refresh";

std::string WithExtension(const std::string& name, const char* ext) {
  return name.substr(0, name.size() - 4) + ext;
}

// The template's own files: the table, and its memo and index when present.
std::vector<std::string> TemplateFiles(const std::string& templates, const std::string& name) {
  std::vector<std::string> files{name};
  for (const char* ext : {".fpt", ".cdx"}) {
    std::string found = os::FindFileNoCase(templates + WithExtension(name, ext));
    if (!found.empty()) files.push_back(fs::path(found).filename().string());
  }
  return files;
}

bool InUse(const std::string& table) {
  xbase::Table probe;
  xbase::OpenOptions exclusive;
  exclusive.shared = false;
  exclusive.structuralIndex = false;
  if (!probe.open(table, exclusive).ok()) return true;
  probe.close();
  return false;
}

}  // namespace

bool RefreshWorkTable(const std::string& templates, const std::string& folder, const std::string& name,
                      std::string& error) {
  std::error_code ec;
  const std::string source = templates + name;
  const std::string target = folder + runtime::Lower(name);
  const std::string existing = os::FindFileNoCase(target);
  if (!existing.empty()) {
    auto made = fs::last_write_time(source, ec);
    auto there = fs::last_write_time(existing, ec);
    if (ec || made <= there) return true;
    if (InUse(existing)) return true;
  }
  const std::vector<std::string> files = TemplateFiles(templates, name);
  std::vector<std::string> written;
  for (const std::string& f : files) {
    const std::string aside = folder + runtime::Lower(f) + kSideSuffix;
    if (!fs::copy_file(templates + f, aside, fs::copy_options::overwrite_existing, ec)) {
      error = f + " : " + ec.message();
      for (const std::string& w : written) fs::remove(w, ec);
      return false;
    }
    written.push_back(aside);
  }
  for (size_t i = 0; i < files.size(); ++i) {
    const std::string final = folder + runtime::Lower(files[i]);
    fs::rename(written[i], final, ec);
    if (ec) {
      error = files[i] + " : " + ec.message();
      for (size_t j = i; j < written.size(); ++j) fs::remove(written[j], ec);
      return false;
    }
  }
  return true;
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
