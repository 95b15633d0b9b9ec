/*
 * Turns Windows-style paths into ones this platform can open; the functions that take a path pass
 * it through MapPath before they split, join or look it up.
 */
#include "platform/os/file_spec.h"

#include <cctype>
#include <filesystem>
#include <system_error>

#include "platform/os/path_resolve.h"

namespace os {

namespace fs = std::filesystem;

std::string MapPath(std::string_view path) {
  std::string p(path);
  for (char& c : p) {
    if (c == '\\') c = '/';
  }
  // Slashes are already turned here: "F:\Data\x.dbf" becomes "/Data/x.dbf", while "F:x.dbf"
  // becomes the relative "x.dbf".
  if (p.size() >= 2 && p[1] == ':' && std::isalpha(static_cast<unsigned char>(p[0]))) p.erase(0, 2);
  if (p.size() >= 2 && p[0] == '/' && p[1] == '/') p.erase(0, 1);
  return p;
}

std::string WithSeparator(std::string_view folder) {
  std::string f = MapPath(folder);
  if (!f.empty() && f.back() != '/') f.push_back('/');
  return f;
}

FileSpec SplitPath(std::string_view path) {
  std::string p = MapPath(path);
  size_t slash = p.rfind('/');
  if (slash == std::string::npos) return FileSpec{"", p};
  return FileSpec{p.substr(0, slash + 1), p.substr(slash + 1)};
}

std::string CurrentFolder() {
  // With an error code current_path does not throw; on failure it gives an empty path, and the
  // result is empty too.
  std::error_code ec;
  return WithSeparator(fs::current_path(ec).string());
}

std::string ResolveInside(std::string_view folder, std::string_view name) {
  // The split comes after the mapping, so "..\x.dbf" leaves "x.dbf".
  std::string base = SplitPath(name).name;
  if (folder.empty() || base.empty() || base == "." || base == "..") return {};
  return WithSeparator(folder) + base;
}

std::string FindFileNoCase(std::string_view path) {
  std::string found = ResolvePath(MapPath(path));
  std::error_code ec;
  return !found.empty() && fs::is_regular_file(found, ec) ? found : std::string();
}

}  // namespace os
