#include "platform/os/document_open.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/os/file_spec.h"

namespace os {

namespace fs = std::filesystem;

namespace {

constexpr std::array<std::string_view, 24> kDocumentTypes = {
    "pdf",  "rtf", "txt", "doc", "docx", "dot", "dotx", "odt", "ott", "wpd", "wps", "xls",
    "xlsx", "ods", "csv", "htm", "html", "jpg", "jpeg", "png", "gif", "bmp", "tif", "tiff",
};

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// A file named as a document may still be a program in disguise.
bool LooksLikeProgram(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char head[4] = {};
  in.read(head, sizeof head);
  const std::string_view start(head, static_cast<size_t>(in.gcount()));
  return start.substr(0, 4) ==
             "\x7f"
             "ELF" ||
         start.substr(0, 2) == "MZ" || start.substr(0, 2) == "#!";
}

// Starts xdg-open on path in a grandchild, so that nothing waits for the
// desktop's program and no child is left unreaped.
bool XdgOpen(const std::string& path) {
  std::string program = "xdg-open";
  std::string argument = path;
  char* argv[] = {program.data(), argument.data(), nullptr};
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    const pid_t grandchild = fork();
    if (grandchild == 0) {
      setsid();
      execvp(argv[0], argv);
      _exit(127);
    }
    _exit(grandchild < 0 ? 1 : 0);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

DocumentLauncher& Launcher() {
  static DocumentLauncher launcher;
  return launcher;
}

}  // namespace

bool IsDocumentType(std::string_view path) {
  const std::string name = SplitPath(path).name;
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot + 1 == name.size()) return false;
  const std::string ext = Lower(std::string_view(name).substr(dot + 1));
  return std::find(kDocumentTypes.begin(), kDocumentTypes.end(), ext) != kDocumentTypes.end();
}

std::string StoredDocumentPath(std::string_view stored) {
  const std::string mapped = MapPath(stored);
  if (mapped.find_first_not_of(' ') == std::string::npos) return {};
  size_t start = 0;
  while (start <= mapped.size()) {
    size_t end = mapped.find('/', start);
    if (end == std::string::npos) end = mapped.size();
    const std::string_view part = std::string_view(mapped).substr(start, end - start);
    if (part == "." || part == "..") return {};
    start = end + 1;
  }
  return FindFileNoCase(mapped);
}

OpenStatus OpenDocument(const std::string& path) {
  std::error_code ec;
  if (path.empty() || !fs::is_regular_file(path, ec)) return OpenStatus::kNotFound;
  if (!IsDocumentType(path) || LooksLikeProgram(path)) return OpenStatus::kNotDocument;
  const bool started = Launcher() ? Launcher()(path) : XdgOpen(path);
  return started ? OpenStatus::kOpened : OpenStatus::kFailed;
}

void SetDocumentLauncher(DocumentLauncher launcher) { Launcher() = std::move(launcher); }

}  // namespace os
