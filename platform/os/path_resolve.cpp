/*
 * Finds existing files whose names differ from the asked ones in letter case, walking the path
 * part by part and looking for each part in the folder resolved so far. Resolve does the walk for
 * both ResolvePath and ResolveForCreate, which differ in what a missing last part gives. A path
 * that exists as given skips the walk.
 */
#include "platform/os/path_resolve.h"

#include <dirent.h>
#include <sys/stat.h>

#include <string_view>
#include <vector>

namespace os {

namespace {

bool Exists(const std::string& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0;
}

// Folds A to Z and nothing else, so bytes outside ASCII must be equal and the locale has no
// influence.
bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// The entry of folder dir named like name (exact first); empty when none.
std::string MatchEntry(const std::string& dir, const std::string& name) {
  const std::string base = dir.empty() ? std::string(".") : dir;
  const std::string exact = dir.empty() ? name : (dir.back() == '/' ? dir + name : dir + "/" + name);
  if (Exists(exact)) return name;
  DIR* d = ::opendir(base.c_str());
  if (!d) return {};
  std::string best;
  while (dirent* e = ::readdir(d)) {
    std::string_view n(e->d_name);
    // readdir gives entries in no fixed order; keeping the smallest makes the choice repeatable.
    // Of "Tables.dbf" and "TABLES.DBF" the second is taken, since 'A' sorts before 'a'.
    if (EqualNoCase(n, name) && (best.empty() || n < best)) best = std::string(n);
  }
  ::closedir(d);
  return best;
}

std::vector<std::string> Split(const std::string& path) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : path) {
    if (c == '/') {
      // Empty parts are dropped, so "/data//x/" gives "data" and "x".
      if (!cur.empty()) parts.push_back(cur);
      cur.clear();
    } else {
      cur.push_back(c);
    }
  }
  if (!cur.empty()) parts.push_back(cur);
  return parts;
}

std::string Join(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

// Resolves all components; the last one only when must_exist_last.
std::string Resolve(const std::string& path, bool keep_missing_last) {
  if (path.empty()) return {};
  const bool absolute = path[0] == '/';
  const std::vector<std::string> parts = Split(path);
  std::string dir = absolute ? "/" : "";
  if (parts.empty()) return absolute ? "/" : std::string();
  // A path that exists as given resolves to itself, every component an
  // exact match: one look instead of one a component.
  if (Exists(path)) return JoinedPath(path);
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    // Dot parts are joined as they stand, not matched against folder entries.
    if (part == "." || part == "..") {
      dir = Join(dir, part);
      continue;
    }
    std::string found = MatchEntry(dir, part);
    if (found.empty()) {
      // The last part alone may be missing; a folder missing before it ends the walk with an empty
      // result.
      if (keep_missing_last && i + 1 == parts.size()) return Join(dir, part);
      return {};
    }
    dir = Join(dir, found);
  }
  return dir;
}

}  // namespace

std::string ResolvePath(const std::string& path) { return Resolve(path, false); }

std::string JoinedPath(const std::string& path) {
  std::string whole = !path.empty() && path[0] == '/' ? "/" : "";
  for (const std::string& part : Split(path)) whole = Join(whole, part);
  return whole;
}

std::string ResolveForCreate(const std::string& path) { return Resolve(path, true); }

}  // namespace os
