#include "helpers/pelweb/html_escape.h"

#include "platform/runtime/ascii.h"
#include "platform/runtime/strfuncs.h"

namespace pelweb {

std::string HtmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

std::string SafeLink(std::string_view address) {
  std::string a = runtime::AllTrim(address);
  // Browsers ignore control characters and blanks inside a scheme.
  for (char c : a) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return "#";
  }
  size_t colon = a.find(':');
  size_t firstSep = a.find_first_of("/?#");
  if (colon == std::string::npos || (firstSep != std::string::npos && firstSep < colon)) return a;  // relative
  std::string scheme = runtime::Lower(a.substr(0, colon));
  if (scheme == "http" || scheme == "https" || scheme == "mailto") return a;
  return "#";
}

}  // namespace pelweb
