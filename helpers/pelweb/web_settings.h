#pragma once
// The settings of the web mode, kept in a small settings file beside the
// web program ("Key=Value" lines; "#" starts a comment line):
//   WebCipherKey    the key of the string cipher for every enciphered page,
//                   message, reply and exchange file; shared with the
//                   partners' engines, and read by the desktop from
//                   the same file (helpers/pel3dll/cipher_key.h). Default
//                   "Brosk Tally Hinge".
//   WebStateSecret  the server's secret that signs the state carried in each
//                   page; at least 16 characters, never sent to a browser.
//   WebSiteAddress  the address behind the page footer's link.
//   WebCreditLine   the footer's credit line: the product and its maker.
#include <string>

#include "platform/xbase/status.h"

namespace pelweb {

struct WebSettings {
  WebSettings();  // every setting at its default
  std::string cipherKey;
  std::string stateSecret;
  std::string siteAddress;
  std::string creditLine;
};

inline constexpr size_t kMinStateSecret = 16;

// Reads the settings file into settings (keys it lacks keep their values).
// Fails, naming the file, when the file cannot be read, others (neither its
// owner nor its group) may read it, or a line is not
// "Key=Value" of a known key; a state secret shorter than kMinStateSecret
// fails too, since pages signed with it could be forged. While the cipher
// key is the built-in one, the first read of the process logs a warning.
xbase::Status ReadWebSettings(const std::string& path, WebSettings& settings);

}  // namespace pelweb
