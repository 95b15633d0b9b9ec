#include "helpers/pel3dll/paths_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "helpers/pel3dll/log_file.h"
#include "helpers/pel3dll/paths.h"
#include "platform/os/file_spec.h"
#include "platform/runtime/strfuncs.h"

namespace pel3dll {

namespace {
constexpr std::array<std::string_view, 7> kKeys = {"DD=", "FP=", "CP=", "RP=", "RD=", "TP=", "AP="};
enum Key { kDD, kFP, kCP, kRP, kRD, kTP, kAP };

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

std::string WithTrailingSeparator(std::string value) {
  if (value.empty() || value.back() == '/' || value.back() == '\\') return value;
  bool backslashes = value.find('\\') != std::string::npos && value.find('/') == std::string::npos;
  value.push_back(backslashes ? '\\' : '/');
  return value;
}

std::string CleanValue(std::string_view raw) {
  size_t b = 0;
  size_t e = raw.size();
  while (b < e && IsLineEnd(raw[b])) ++b;
  while (e > b && IsLineEnd(raw[e - 1])) --e;
  return WithTrailingSeparator(std::string(raw.substr(b, e - b)));
}

std::string FullName(std::string_view fileName) {
  std::string name(fileName);
  if (!name.empty() && name[0] == '/') return name;
  return os::CurrentFolder() + name;
}
}  // namespace

std::optional<PathsList> PathsGet(std::string_view text) {
  if (text.size() > kMaxPathsFile) text = text.substr(0, kMaxPathsFile);
  std::array<size_t, 7> at{};
  for (size_t k = 0; k < kKeys.size(); ++k) at[k] = text.find(kKeys[k]);
  for (Key k : {kFP, kCP, kRP, kRD, kTP}) {
    if (at[k] == std::string_view::npos) return std::nullopt;
  }
  auto value = [&](Key k) -> std::string {
    if (at[k] == std::string_view::npos) return {};
    size_t start = at[k] + kKeys[k].size();
    size_t end = text.size();
    for (size_t other : at) {
      if (other != std::string_view::npos && other >= start && other < end) end = other;
    }
    return CleanValue(text.substr(start, end - start));
  };
  PathsList list;
  list.dictionary = value(kDD);
  list.data = value(kFP);
  list.common = value(kCP);
  list.reportData = value(kRP);
  list.reportDefinitions = value(kRD);
  list.temp = value(kTP);
  list.attachments = value(kAP);
  return list;
}

namespace {
// The folder a paths-file value names: absolute as the platform maps it,
// a relative one placed in the paths file's folder.
std::string Resolved(const std::string& value, const std::string& base) {
  std::string mapped = os::MapPath(value);
  if (!mapped.empty() && mapped[0] == '/') return value;
  std::string joined = std::filesystem::path(base + mapped).lexically_normal().string();
  return os::WithSeparator(joined);
}

bool FolderExists(const std::string& folder) {
  std::error_code ec;
  const std::string mapped = os::MapPath(folder);
  return std::filesystem::is_directory(mapped, ec) || !os::FindFileNoCase(mapped).empty();
}
}  // namespace

xbase::Status ApplyPaths(const PathsList& list, std::string_view pathsFile) {
  struct Entry {
    const char* what;
    const char* key;
    const std::string& value;
    std::string (*set)(std::string_view);
  };
  const Entry entries[] = {{"Data Folder", "FP=", list.data, SetDataPath},
                           {"Report Data Folder", "RP=", list.reportData, SetRepPath},
                           {"Report Definitions Folder", "RD=", list.reportDefinitions, SetRptPath},
                           {"Temporary Files Folder", "TP=", list.temp, SetTempPath},
                           {"Attached Documents Folder", "AP=", list.attachments, SetAttPath}};
  const std::string file = FullName(pathsFile);
  const std::string base = os::SplitPath(file).folder;
  xbase::Status refused;
  for (const Entry& e : entries) {
    if (runtime::AllTrim(e.value).empty()) continue;
    const std::string folder = Resolved(e.value, base);
    if (!FolderExists(folder)) {
      if (refused.ok()) {
        refused = xbase::Status(xbase::Code::kNotFound, std::string(e.what) + " " + folder + " (" + e.key + e.value +
                                                            " In " + file + ") Does Not Exist");
      }
      continue;
    }
    e.set(folder);
  }
  return refused;
}

namespace {
// Reads and parses the paths file; *list stays empty for a file without the keys.
xbase::Status ReadPathsFile(std::string_view fileName, std::optional<PathsList>* list, std::string* found) {
  std::string full = FullName(fileName);
  *found = os::FindFileNoCase(full);
  if (found->empty()) return xbase::Status(xbase::Code::kNotFound, full + " Not Found");
  std::ifstream in(*found, std::ios::binary);
  if (!in) return xbase::Status(xbase::Code::kIo, "Cannot open " + full);
  std::string text(kMaxPathsFile, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(in.gcount()));
  *list = PathsGet(text);
  return xbase::Status::Ok();
}
}  // namespace

xbase::Status LoadPaths(std::string_view fileName) {
  std::optional<PathsList> list;
  std::string found;
  xbase::Status s = ReadPathsFile(fileName, &list, &found);
  if (!s.ok() || !list) return s;
  return ApplyPaths(*list, found);
}

bool WebPaths(std::string_view fileName) {
  std::optional<PathsList> list;
  std::string found;
  xbase::Status s = ReadPathsFile(fileName, &list, &found);
  if (s.ok() && list) s = ApplyPaths(*list, found);
  if (s.ok()) return true;
  LogMessage(s.message());
  if (!list) return false;
  // Without its data folder the file is no use.
  return runtime::AllTrim(list->data).empty() || FolderExists(Resolved(list->data, os::SplitPath(found).folder));
}

xbase::Status PathsPut(const std::string& fileName, const PathsList& list, bool linePerSetting) {
  auto folder = [](const std::string& f) { return WithTrailingSeparator(runtime::Trim(f)); };
  const std::string end = linePerSetting ? "\r\n" : "";
  std::string line = "DD=" + folder(list.dictionary) + end + "FP=" + folder(list.data) + end + "CP=" + end +
                     "RP=" + folder(list.reportData) + end + "RD=" + folder(list.reportDefinitions) + end +
                     "TP=" + folder(list.temp) + end + "AP=" + folder(list.attachments) + end;
  std::string full = FullName(fileName);
  std::string existing = os::FindFileNoCase(full);
  if (!existing.empty()) full = existing;
  // A link to a plain file is written through: the file it names is
  // replaced and the link stays, as its readers reach the file by it.
  std::error_code ec;
  if (std::filesystem::is_symlink(std::filesystem::symlink_status(full, ec))) {
    const std::filesystem::path target = std::filesystem::canonical(full, ec);
    if (!ec && std::filesystem::is_regular_file(target, ec)) full = target.string();
  }
  std::string aside = full + ".new";
  int fd = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return xbase::Status(xbase::Code::kIo, "Cannot create " + full);
  bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  bool closed = ::close(fd) == 0;
  if (!written || !closed) {
    ::unlink(aside.c_str());
    return xbase::Status(xbase::Code::kIo, (written ? "Cannot close " : "Cannot write to ") + full);
  }
  if (std::rename(aside.c_str(), full.c_str()) != 0) {
    ::unlink(aside.c_str());
    return xbase::Status(xbase::Code::kIo, "Cannot write to " + full);
  }
  return xbase::Status::Ok();
}

}  // namespace pel3dll
