#include "peldll/tables/data_folder_recovery.h"

#include <filesystem>
#include <iostream>
#include <map>
#include <mutex>
#include <set>

namespace peldll {

namespace {
std::mutex g_mutex;
RecoveryTeller g_tell;
std::set<std::string> g_opened;
std::map<std::string, FolderFinisher> g_finishers;
}  // namespace

void SetFolderFinisher(const std::string& name, FolderFinisher finish) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (finish) {
    g_finishers[name] = std::move(finish);
  } else {
    g_finishers.erase(name);
  }
}

void SetRecoveryTeller(RecoveryTeller tell) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_tell = std::move(tell);
}

xbase::RecoveryReport RecoverDataFolder(const std::string& folder) {
  xbase::RecoveryReport report = xbase::RecoverJournals(folder);
  RecoveryTeller tell;
  std::map<std::string, FolderFinisher> finishers;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    tell = g_tell;
    finishers = g_finishers;
  }
  for (const auto& [name, finish] : finishers) {
    for (std::string& text : finish(folder)) report.kept.push_back(std::move(text));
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
