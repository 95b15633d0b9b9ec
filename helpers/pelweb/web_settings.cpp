#include "helpers/pelweb/web_settings.h"

#include <fstream>

#include "helpers/pel3dll/cipher_key.h"
#include "platform/os/file_mode.h"
#include "platform/runtime/strfuncs.h"

namespace pelweb {

namespace {
// The defaults of the settings, in one place.
constexpr const char* kDefaultCreditLine = "Corvan Glass";
}  // namespace

WebSettings::WebSettings() : cipherKey(pel3dll::kDefaultWebCipherKey), creditLine(kDefaultCreditLine) {}

xbase::Status ReadWebSettings(const std::string& path, WebSettings& settings) {
  std::ifstream in(path);
  if (!in) return xbase::Status(xbase::Code::kNotFound, "Cannot open " + path);
  // It holds the cipher key and the state secret: refused, as the peers'
  // keys are, while others may read it.
  if (os::OthersMayUse(path)) return xbase::Status::Error("Web Settings " + path + pel3dll::kWebSettingsOpenText);
  WebSettings read = settings;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string trimmed = runtime::AllTrim(line);
    if (trimmed.empty() || trimmed[0] == '#') continue;
    size_t eq = line.find('=');
    std::string key = eq == std::string::npos ? std::string() : runtime::AllTrim(line.substr(0, eq));
    std::string value = eq == std::string::npos ? std::string() : line.substr(eq + 1);
    if (key == "WebCipherKey") {
      read.cipherKey = value;
    } else if (key == "WebStateSecret") {
      read.stateSecret = value;
    } else if (key == "WebSiteAddress") {
      read.siteAddress = runtime::AllTrim(value);
    } else if (key == "WebCreditLine") {
      read.creditLine = runtime::AllTrim(value);
    } else {
      return xbase::Status(xbase::Code::kCorrupt, path + ": line " + std::to_string(number) + " is not a setting");
    }
  }
  if (read.stateSecret.size() < kMinStateSecret) {
    return xbase::Status(xbase::Code::kInvalidArgument, path + ": WebStateSecret must have at least 16 characters");
  }
  if (read.cipherKey.empty()) return xbase::Status(xbase::Code::kInvalidArgument, path + ": WebCipherKey is empty");
  pel3dll::WarnDefaultCipherKey(read.cipherKey);
  settings = read;
  return xbase::Status::Ok();
}

}  // namespace pelweb
