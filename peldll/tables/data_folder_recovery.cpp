#include "peldll/tables/data_folder_recovery.h"

#include <filesystem>
#include <iostream>
#include <mutex>
#include <set>

namespace peldll {

namespace {
std::mutex g_mutex;
RecoveryTeller g_tell;
std::set<std::string> g_opened;
}  // namespace

void SetRecoveryTeller(RecoveryTeller tell) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_tell = std::move(tell);
}

xbase::RecoveryReport RecoverDataFolder(const std::string& folder) {
  xbase::RecoveryReport report = xbase::RecoverJournals(folder);
  RecoveryTeller tell;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    tell = g_tell;
  }
  for (const std::string& text : report.kept) {
    if (tell) {
      tell(text);
    } else {
      std::cerr << text << '\n';
    }
  }
  return report;
}

void RecoverDataFolderOnce(const std::string& folder) {
  std::error_code ec;
  std::string key = std::filesystem::absolute(folder.empty() ? "." : folder, ec).lexically_normal().string();
  if (ec) key = folder;
  while (key.size() > 1 && key.back() == '/') key.pop_back();
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_opened.insert(key).second) return;
  }
  RecoverDataFolder(key);
}

}  // namespace peldll
