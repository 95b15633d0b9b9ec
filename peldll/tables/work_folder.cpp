#include "peldll/tables/work_folder.h"

#include <filesystem>
#include <mutex>
#include <system_error>

#include "platform/os/file_spec.h"
#include "platform/runtime/strfuncs.h"

namespace peldll {

namespace {
std::mutex g_mutex;
std::string g_folder;

std::string ProgramFolder() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return os::CurrentFolder();
  return os::WithSeparator(exe.parent_path().string());
}
}  // namespace

std::string WorkFolder() {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (g_folder.empty()) g_folder = ProgramFolder();
  return g_folder;
}

void SetWorkFolder(std::string_view folder) {
  if (runtime::AllTrim(folder).empty()) return;
  std::lock_guard<std::mutex> lock(g_mutex);
  g_folder = os::WithSeparator(folder);
}

}  // namespace peldll
