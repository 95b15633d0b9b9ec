#include "peldll/tables/folder_tables.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>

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

bool ListedInItsFolder(const std::string& path) {
  const os::FileSpec spec = os::SplitPath(path);
  return !spec.name.empty() && FolderMustHave(spec.folder, spec.name);
}

}  // namespace peldll
