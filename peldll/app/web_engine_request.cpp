/*
 * Sends a request as the sealed body of an HTTP POST and returns the opened reply. The caller gets
 * a string in every case: the answer, a web page passed on as received, a refusal text or a short
 * failure message. One key, held for the whole process, seals the request and opens the reply, so
 * LoadWebCipherKey must run before the first request if a configured key is to be used.
 */
#include "peldll/app/web_engine_request.h"

#include <filesystem>

#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/log_file.h"
#include "helpers/pel3dll/output_door.h"
#include "helpers/pel3dll/trace.h"
#include "platform/os/file_mode.h"
#include "platform/runtime/crypt.h"
#include "platform/runtime/strfuncs.h"

namespace peldll {

namespace {

constexpr char kHeaders[] = "Content-Type: application/x-www-form-urlencoded\r\nAccept: */*\r\n\r\n\r\n";
constexpr int kHttpsPort = 443;

// Held inside a function so that the key is built on first use, whatever the order in which
// globals are set up.
std::string& Key() {
  static std::string key = kDefaultWebCipherKey;
  return key;
}

WebTransport& Transport() {
  static WebTransport transport;
  return transport;
}

WebReply SendOverHttp(const net::HttpRequest& request) {
  net::HttpResponse r = net::HttpSend(request);
  return WebReply{r.ok, r.failedAt, r.status, r.contentType, r.body};
}

// Only the text is lowered, so the prefix must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && runtime::Lower(text.substr(0, prefix.size())) == prefix;
}

}  // namespace

// An empty argument just reads the key, so an empty setting cannot replace the one in force.
std::string WebCipherKey(std::string_view key) {
  if (!key.empty()) Key() = std::string(key);
  return Key();
}

std::string LoadWebCipherKey(const std::string& settingsFile, std::string* refused) {
  if (refused != nullptr) {
    // With the error code the file test does not throw; a path that cannot be examined counts as
    // absent, and the refusal text is then cleared.
    std::error_code ec;
    const bool there = std::filesystem::is_regular_file(settingsFile, ec);
    *refused = there && os::OthersMayUse(settingsFile) ? "Web Settings " + settingsFile + pel3dll::kWebSettingsOpenText
                                                       : std::string();
  }
  // When the file has no key setting the previous key stays. The warning is decided afterwards, so
  // it concerns the key now in force.
  if (std::optional<std::string> key = pel3dll::ReadCipherKeySetting(settingsFile)) WebCipherKey(*key);
  return pel3dll::WarnDefaultCipherKey(WebCipherKey()) ? pel3dll::kDefaultCipherKeyWarning : std::string();
}

void SetWebTransport(WebTransport transport) { Transport() = std::move(transport); }

// A non-zero status outside 200 to 299 is enough, so a 404 counts as a page whatever its type.
// Otherwise the type must be text/html, compared without parameters such as a charset, and the
// body must begin like a markup declaration.
bool IsPageReply(long status, std::string_view contentType, std::string_view body) {
  if (status != 0 && (status < 200 || status > 299)) return true;
  const std::string_view type = contentType.substr(0, contentType.find(';'));
  if (runtime::Lower(runtime::AllTrim(type)) != "text/html") return false;
  const std::string_view start = body.substr(0, 2);
  // Compares only as many characters as the body has: a body of just "<" passes, an empty one does
  // not.
  return !start.empty() && std::string_view("<!").substr(0, start.size()) == start;
}

std::string WebEngineRequest(const std::string& request, const std::string& programPath, int port,
                             const std::string& host, WebScheme scheme) {
  // Tested first, so that a refused request is neither sealed nor sent.
  if (std::string refused = pel3dll::OutputRefused(); !refused.empty()) return refused;
  net::HttpRequest http;
  http.method = "POST";
  std::string address = runtime::AllTrim(host);
  // Port 443, an https prefix or kHttpsOnly each turn HTTPS on. An http prefix is only removed and
  // does not turn it off again.
  http.https = port == kHttpsPort;
  if (StartsWithNoCase(address, "https://")) {
    http.https = true;
    address.erase(0, 8);
  } else if (StartsWithNoCase(address, "http://")) {
    address.erase(0, 7);
  }
  if (scheme == WebScheme::kHttpsOnly) http.https = true;
  // Must follow the removal of the prefix, whose own slashes would otherwise be found first.
  // "server/app" becomes "server"; the path comes from programPath alone.
  if (size_t slash = address.find('/'); slash != std::string::npos) address.erase(slash);
  http.host = address;
  http.port = port;
  http.path = programPath;
  http.headers = kHeaders;
  http.body = runtime::CryptSeal(request, WebCipherKey());

  // A transport that was set takes the place of the HTTP call; setting an empty one brings the
  // HTTP call back.
  WebReply reply = Transport() ? Transport()(http) : SendOverHttp(http);
  if (!reply.ok) {
    switch (reply.failedAt) {
      case net::HttpStep::kConnect:
        return "Connection Failed";
      case net::HttpStep::kRequest:
        return "Request Failed";
      default:
        return "Failed";
    }
  }
  // Pages are not sealed, so they are returned before the opening step, which would turn them into
  // "Failed".
  if (IsPageReply(reply.status, reply.contentType, reply.body)) return reply.body;
  runtime::CryptOpened opened = runtime::CryptOpen(reply.body, WebCipherKey());
  if (!opened.ok) {
    // The reason goes to the log only; the caller sees the same word as for other failures.
    pel3dll::LogMessage("Web Engine Reply Refused : " + http.host + ": " + opened.error);
    return "Failed";
  }
  return std::move(opened.text);
}

// Returns true whatever is shown, so a call can stand inside a condition.
bool Trap(const std::string& text) {
  pel2dll::CurrentMessageSink().ShowMessage(pel2dll::MessageKind::kSuccess, "Trap", text.empty() ? "Got 'ere!!" : text);
  return true;
}

bool TrapN(const runtime::Array& values) { return Trap(pel3dll::TrapCompose(values)); }

}  // namespace peldll
