#include "helpers/pel3dll/log_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <mutex>

namespace pel3dll {

namespace {
std::mutex g_mutex;
std::string g_override;
std::string g_folder;

std::string ProgramPath() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string("glass") : exe.string();
}

// One write of the whole line, so lines of several processes never mix.
void Append(const std::string& path, std::string line) {
  line.push_back('\n');
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    return;
  }
  ssize_t written = ::write(fd, line.data(), line.size());
  if (written != static_cast<ssize_t>(line.size())) std::fwrite(line.data(), 1, line.size(), stderr);
  ::close(fd);
}
}  // namespace

std::string LogPathFor(std::string_view programPath) {
  std::string path(programPath);
  size_t slash = path.rfind('/');
  size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ".log";
  return path.substr(0, dot + 1) + "log";
}

std::string LogFilePath() {
  static const std::string kDefault = LogPathFor(ProgramPath());
  std::lock_guard<std::mutex> lock(g_mutex);
  if (!g_override.empty()) return g_override;
  if (!g_folder.empty()) return (std::filesystem::path(g_folder) / std::filesystem::path(kDefault).filename()).string();
  return kDefault;
}

void SetLogFilePath(std::string path) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_override = std::move(path);
}

void SetLogFolder(std::string folder) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_folder = std::move(folder);
}

void LogMessage(std::string_view text) { Append(LogFilePath(), std::string(text)); }

void LogError(std::string_view operation, const xbase::Status& status) {
  LogMessage("Error: " + std::string(operation));
  LogMessage("Caption: " + std::string(status.caption()));
  LogMessage("Description: " + status.message());
}

}  // namespace pel3dll
