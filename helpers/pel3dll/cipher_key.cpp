#include "helpers/pel3dll/cipher_key.h"

#include <atomic>
#include <filesystem>
#include <fstream>

#include "helpers/pel3dll/log_file.h"
#include "platform/os/file_mode.h"
#include "platform/runtime/strfuncs.h"

namespace pel3dll {

std::optional<std::string> ReadCipherKeySetting(const std::string& path) {
  return ReadWebSetting(path, "WebCipherKey");
}

std::optional<std::string> ReadWebSetting(const std::string& path, std::string_view name) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  if (os::OthersMayUse(path)) {
    LogMessage("Web Settings " + path + kWebSettingsOpenText);
    return std::nullopt;
  }
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t eq = line.find('=');
    if (eq == std::string::npos || runtime::AllTrim(line.substr(0, eq)) != name) continue;
    std::string value = line.substr(eq + 1);
    if (value.empty()) return std::nullopt;
    return value;
  }
  return std::nullopt;
}

std::string TrustedCertificateFile(const std::string& settingsFile) {
  const std::optional<std::string> named = ReadWebSetting(settingsFile, kTrustCertificateSetting);
  if (!named) return {};
  const std::string file = runtime::AllTrim(*named);
  if (file.empty() || file.front() == '/') return file;
  return (std::filesystem::path(settingsFile).parent_path() / file).string();
}

bool WarnDefaultCipherKey(std::string_view key) {
  static std::atomic<bool> warned{false};
  if (key != kDefaultWebCipherKey || warned.exchange(true)) return false;
  LogMessage(kDefaultCipherKeyWarning);
  return true;
}

}  // namespace pel3dll
