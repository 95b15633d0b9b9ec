#include "helpers/pel3dll/paths.h"

#include <algorithm>
#include <filesystem>
#include <mutex>

#include "platform/os/file_spec.h"
#include "platform/runtime/strfuncs.h"

namespace pel3dll {

namespace {
std::mutex g_mutex;

std::string Exchange(std::string& setting, std::string_view folder) {
  std::lock_guard<std::mutex> lock(g_mutex);
  bool blank = std::all_of(folder.begin(), folder.end(), [](char c) { return c == ' '; });
  if (!blank) setting.assign(folder);
  return setting;
}

std::string g_data;
std::string g_rep;
std::string g_rpt;
std::string g_temp;
std::string g_att;

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Runs of separators become one, except the pair that opens a network path.
std::string Collapse(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (IsSeparator(s[i]) && !out.empty() && IsSeparator(out.back()) && !(i == 1 && s[0] == s[1])) continue;
    out.push_back(s[i]);
  }
  return out;
}
}  // namespace

std::string SetDataPath(std::string_view folder) { return Exchange(g_data, folder); }
std::string SetRepPath(std::string_view folder) { return Exchange(g_rep, folder); }
std::string SetRptPath(std::string_view folder) { return Exchange(g_rpt, folder); }
std::string SetTempPath(std::string_view folder) { return Exchange(g_temp, folder); }
std::string SetAttPath(std::string_view folder) { return Exchange(g_att, folder); }

std::string SyExtractFileName(std::string_view path) {
  size_t last = path.find_last_of("/\\");
  if (last == std::string_view::npos || last + 1 == path.size()) return std::string(path);
  return std::string(path.substr(last + 1));
}

std::string CreateFilePath(std::string_view folder, std::string_view fileName) {
  std::string dir = runtime::AllTrim(folder);
  char sep = dir.find('\\') != std::string::npos && dir.find('/') == std::string::npos ? '\\' : '/';
  dir = Collapse(dir + sep);
  std::error_code ec;
  std::filesystem::create_directories(os::MapPath(dir), ec);
  std::string name = runtime::AllTrim(fileName);
  if (name.empty()) return dir;
  return Collapse(dir + sep + name);
}

}  // namespace pel3dll
