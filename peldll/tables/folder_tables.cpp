#include "peldll/tables/folder_tables.h"

#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>

#include "helpers/pel3dll/paths.h"
#include "peldll/tables/table_registry.h"
#include "platform/os/file_spec.h"
#include "platform/runtime/strfuncs.h"

namespace peldll {

namespace {

// A table's name as the list is looked up by: its stem in capitals.
std::string Stem(const std::string& file) { return runtime::Upper(std::filesystem::path(file).stem().string()); }

struct KnownList {
  int64_t size = -1, changedSec = 0, changedNsec = 0;
  std::set<std::string> stems;
};
std::mutex g_mutex;
std::map<std::string, KnownList> g_lists;  // by the list's path
std::atomic<const TableRegistry& (*)()> g_programTables{nullptr};
std::atomic<bool> g_judgeByProgramTables{true};

// The folder as one path, to compare two spellings of it.
std::string SameFolder(const std::string& folder) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::weakly_canonical(folder.empty() ? "." : folder, ec);
  if (ec) p = std::filesystem::absolute(folder.empty() ? "." : folder, ec).lexically_normal();
  std::string out = p.string();
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

bool InDataFolder(const std::string& folder) {
  const std::string data = pel3dll::SetDataPath();
  return !runtime::AllTrim(data).empty() && SameFolder(folder) == SameFolder(data);
}

}  // namespace

xbase::Status WriteFolderTables(const std::string& folder, const std::vector<std::string>& files) {
  const std::string path = os::WithSeparator(folder) + kFolderTablesFile;
  const std::string part = path + ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    for (const std::string& f : files) out << f << "\n";
    if (!out.flush()) return xbase::Status(xbase::Code::kIo, "Cannot Write " + part);
  }
  std::error_code ec;
  std::filesystem::rename(part, path, ec);
  if (ec) return xbase::Status(xbase::Code::kIo, "Cannot Write " + path + " : " + ec.message());
  return xbase::Status::Ok();
}

bool FolderMustHave(const std::string& folder, const std::string& file) {
  const std::string path = os::FindFileNoCase(os::WithSeparator(folder.empty() ? "." : folder) + kFolderTablesFile);
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return false;
  std::lock_guard<std::mutex> lock(g_mutex);
  KnownList& known = g_lists[path];
  if (known.size != st.st_size || known.changedSec != st.st_mtim.tv_sec || known.changedNsec != st.st_mtim.tv_nsec) {
    known.stems.clear();
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
      if (!runtime::AllTrim(line).empty()) known.stems.insert(Stem(runtime::AllTrim(line)));
    known.size = st.st_size;
    known.changedSec = st.st_mtim.tv_sec;
    known.changedNsec = st.st_mtim.tv_nsec;
  }
  return known.stems.count(Stem(file)) != 0;
}

void GiveProgramTables(const TableRegistry& (*tables)()) { g_programTables.store(tables); }

bool JudgeByProgramTables(bool on) { return g_judgeByProgramTables.exchange(on); }

bool ProgramTablesGiven() { return g_programTables.load() != nullptr; }

std::vector<std::string> ProgramMustHave() {
  std::vector<std::string> files;
  const auto tables = g_programTables.load();
  if (tables == nullptr) return files;
  for (const RegisteredTable& entry : tables().InFolder(Folder::Data))
    if (!entry.description().firstUse) files.push_back(entry.description().Spec().file);
  return files;
}

bool ListedInItsFolder(const std::string& path) {
  const os::FileSpec spec = os::SplitPath(path);
  if (spec.name.empty()) return false;
  if (FolderMustHave(spec.folder, spec.name)) return true;
  if (!g_judgeByProgramTables.load() || !InDataFolder(spec.folder)) return false;
  const std::string stem = Stem(spec.name);
  for (const std::string& file : ProgramMustHave())
    if (Stem(file) == stem) return true;
  return false;
}

}  // namespace peldll
