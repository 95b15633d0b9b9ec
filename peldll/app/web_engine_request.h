#pragma once
// Requests to a partner's web engine (a supplier's portal, the head office,
// the support server): one POST of the request text, enciphered with the
// runtime's string cipher under WebCipherKey, to the partner's portal
// program; the reply comes back deciphered, or as it came when it is a web
// page (an error page of the server). A reply that fails authentication
// (altered, or sealed under another key) logs "Web Engine Reply Refused : "
// with the host and why, and comes back as "Failed". A failure comes back as one of the
// texts "Connection Failed", "Request Failed" or "Failed"; nothing is shown.
//
// A partner whose address begins "https://" (or whose port is 443) is
// reached over HTTPS, with the server's certificate and host name checked;
// no check is ever skipped.
#include <functional>
#include <string>
#include <string_view>

#include "helpers/pel3dll/cipher_key.h"
#include "platform/net/http_client.h"
#include "platform/runtime/value.h"

namespace peldll {

inline constexpr const char* kDefaultWebCipherKey = pel3dll::kDefaultWebCipherKey;

// The key of all enciphered web traffic and exchange files: a non-empty
// key replaces it; returns the key in force.
std::string WebCipherKey(std::string_view key = {});

// Takes the key from the "WebCipherKey" line of the web program's settings
// file (the built-in key stays when the file or the line is missing) and
// warns once per start, in the log and by the returned text, while the
// built-in key is in force. Returns the warning, or an empty text. A file
// that others may read is refused, as the web program refuses it: its key
// is not taken, and *refused (when given) says why, for a box; otherwise
// *refused is made empty.
std::string LoadWebCipherKey(const std::string& settingsFile, std::string* refused = nullptr);

// A reply as the transport received it.
struct WebReply {
  bool ok = false;
  net::HttpStep failedAt = net::HttpStep::kNone;
  long status = 0;
  std::string contentType;  // empty when the transport does not tell
  std::string body;
};
using WebTransport = std::function<WebReply(const net::HttpRequest&)>;
// Replaces the transport (tests); an empty function restores the HTTP client.
void SetWebTransport(WebTransport transport);

// Whether a reply is a web page to keep as it came: an answer with an
// error status, or an HTML answer whose text begins "<!" (or is "<" or "!").
bool IsPageReply(long status, std::string_view contentType, std::string_view body);

// How a request reaches its partner: by its address (above), or always
// over HTTPS with the certificate checked (the head office and the maker's
// server; an "http://" address is then reached over HTTPS all the same).
enum class WebScheme { kByAddress, kHttpsOnly };

std::string WebEngineRequest(const std::string& request, const std::string& programPath, int port,
                             const std::string& host, WebScheme scheme = WebScheme::kByAddress);

// Developer trace boxes: "Trap" with the text ("Got 'ere!!" when empty), and
// with the values of an array joined by " : ". Both return true.
bool Trap(const std::string& text);
bool TrapN(const runtime::Array& values);

}  // namespace peldll
