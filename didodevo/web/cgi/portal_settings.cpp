/*
 * Reads the portal's two small text files line by line. ReadPortalSettings writes each value into
 * the caller's settings as it goes and stops at the first bad line, so what was read before that
 * line stays set. ReadFrontSecret gives back a text rather than a status, and an empty one stands
 * for every refusal.
 */
#include "didodevo/web/cgi/portal_settings.h"

#include <charconv>
#include <fstream>

#include "platform/os/file_mode.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::web {

namespace {
// from_chars must use up the whole text, so "60s", "+60" and an empty value fail. out is written
// only on success; a refused value leaves the setting as it was.
bool ReadInt(const std::string& text, int low, int high, int& out) {
  int v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < low || v > high) return false;
  out = v;
  return true;
}
}  // namespace

xbase::Status ReadPortalSettings(const std::string& path, PortalSettings& settings) {
  std::ifstream in(path);
  if (!in) return xbase::Status::Ok();
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string trimmed = runtime::AllTrim(line);
    if (trimmed.empty() || trimmed.front() == '#') continue;
    size_t eq = trimmed.find('=');
    std::string key = eq == std::string::npos ? trimmed : runtime::AllTrim(trimmed.substr(0, eq));
    std::string value = eq == std::string::npos ? std::string() : runtime::AllTrim(trimmed.substr(eq + 1));
    bool ok = eq != std::string::npos;
    if (ok && runtime::Upper(key) == "PLAINLOCAL") {
      std::string v = runtime::Upper(value);
      ok = v == "YES" || v == "NO";
      settings.plainLocal = v == "YES";
    } else if (ok && runtime::Upper(key) == "LOGONDELAYMS") {
      ok = ReadInt(value, 0, 60000, settings.logonDelayMs);
    } else if (ok && runtime::Upper(key) == "SESSIONSECONDS") {
      ok = ReadInt(value, 60, 86400, settings.sessionSeconds);
    } else if (ok && runtime::Upper(key) == "SESSIONLIFESECONDS") {
      ok = ReadInt(value, 60, 604800, settings.sessionLifeSeconds);
    } else {
      ok = false;
    }
    if (!ok) {
      return xbase::Status(xbase::Code::kInvalidArgument,
                           path + ": line " + std::to_string(number) + " is not a portal setting");
    }
  }
  return xbase::Status::Ok();
}

std::string ReadFrontSecret(const std::string& path, std::string* why) {
  const auto refused = [&](const std::string& text) {
    if (why != nullptr) *why = path + text;
    return std::string();
  };
  std::ifstream in(path);
  if (!in) return refused(" cannot be read");
  if (os::OthersMayUse(path)) return refused(" may be read by others");
  std::string secret;
  // The key counts only in this exact case at the very start of a line, the text after it is taken
  // untrimmed, and the last such line wins.
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    constexpr std::string_view kKey = "FrontSecret=";
    if (line.compare(0, kKey.size(), kKey) == 0) secret = line.substr(kKey.size());
  }
  // A file with no such line ends here too, its secret being empty. The message spells out 16
  // itself, so it has to change together with kMinFrontSecret.
  if (secret.size() < kMinFrontSecret) return refused(" holds no FrontSecret of 16 characters or more");
  return secret;
}

}  // namespace didodevo::web
