/*
 * Asks one supplier for the prices of a list of items over HTTP or HTTPS and turns the reply text
 * into prices by item reference. AskSupplier drives the rest: it builds and encodes the request,
 * seals it when a peer key is held, sends it, opens the reply and hands it to ParseStockReply.
 * Each failure comes back as text in the answer's error, with ok left false.
 */
#include "didodevo/glassselection/stock_request.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>

#include "helpers/pelweb/peer_envelope.h"
#include "platform/net/http_client.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::glassselection {

// For the items 12 and 7 the text is "stockrequest=#S12#S7#U", the user, "#P", the password and
// "##".
std::string StockRequestText(const std::vector<int>& refs, const std::string& user, const std::string& password) {
  std::string text = "stockrequest=";
  for (int r : refs) text += "#S" + std::to_string(r);
  return text + "#U" + user + "#P" + password + "##";
}

std::string PercentEncode(const std::string& text) {
  std::string out;
  // The unsigned type matters: isalnum is undefined for negative values, and a signed byte above
  // 127 would print as more than two hex digits.
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

std::string StockRequestPath(const std::string& folder) {
  const std::string joined = folder + "/tremwick.exe";
  std::string out;
  // A folder "/shop/" joins to "/shop//tremwick.exe" and comes out as "/shop/tremwick.exe"; an
  // empty folder gives "/tremwick.exe".
  for (size_t i = 0; i < joined.size(); ++i) {
    if (joined[i] == '/' && i + 1 < joined.size() && joined[i + 1] == '/') {
      out += '/';
      ++i;
      continue;
    }
    out += joined[i];
  }
  return out;
}

namespace {
// The number right after position p: the longest run of sign, digits and
// one point; 0 when none.
double NumberAt(const std::string& s, size_t p) { return runtime::Val(s.substr(std::min(p, s.size()))); }
}  // namespace

std::map<int, ItemPrices> ParseStockReply(const std::string& reply, const std::vector<int>& refs) {
  std::map<int, ItemPrices> out;
  size_t p = reply.find('R');
  while (p != std::string::npos) {
    const int ref = static_cast<int>(NumberAt(reply, p + 1));
    // NumberAt gives 0 for an R inside ordinary text, so reference 0 is not accepted as an item.
    const bool wanted = std::find(refs.begin(), refs.end(), ref) != refs.end() && ref != 0;
    if (wanted) {
      ItemPrices prices;
      double* fields[] = {&prices.tough, &prices.block, &prices.sheet, &prices.cut};
      const char markers[] = {'T', 'B', 'S', 'C'};
      bool complete = true;
      // Each marker is searched after the one before, so the order T, B, S, C is binding.
      // "R12T10B20" stores 10 and 20, leaves sheet and cut at 0 and ends the parse.
      for (int i = 0; i < 4; ++i) {
        const size_t m = reply.find(markers[i], p + 1);
        if (m == std::string::npos) {
          complete = false;
          break;
        }
        p = m;
        *fields[i] = NumberAt(reply, m + 1);
      }
      if (!out.count(ref)) out[ref] = prices;
      if (!complete) break;
    }
    p = reply.find('R', p + 1);
  }
  return out;
}

bool SupplierAsked(const SupplierAddress& s) { return !s.user.empty() && s.port != 0; }

bool UsesHttps(const SupplierAddress& s) {
  const std::string a = runtime::Lower(s.address);
  if (a.rfind("https://", 0) == 0) return true;
  if (a.rfind("http://", 0) == 0) return false;
  return s.port != 80;
}

std::string HostOf(const SupplierAddress& s) {
  std::string host = s.address;
  const size_t scheme = host.find("://");
  if (scheme != std::string::npos) host = host.substr(scheme + 3);
  const size_t slash = host.find('/');
  if (slash != std::string::npos) host = host.substr(0, slash);
  return runtime::AllTrim(host);
}

SupplierAnswer AskSupplier(const SupplierAddress& s, const std::vector<int>& refs, long timeoutMs) {
  SupplierAnswer answer;
  // "#" separates the fields of the request text, so one inside a value would start a new field.
  if (s.user.find('#') != std::string::npos || s.password.find('#') != std::string::npos) {
    answer.error = "the user id or password holds \"#\", which the stock request cannot carry";
    return answer;
  }
  const std::string text = StockRequestText(refs, s.user, s.password);
  net::HttpRequest request;
  request.method = "POST";
  request.host = HostOf(s);
  request.port = s.port;
  request.path = StockRequestPath(s.folder);
  request.https = UsesHttps(s);
  request.headers = "Content-Type: application/x-www-form-urlencoded\r\nAccept: */*\r\nUser-Agent: Corvan\r\n";
  // Only the value is encoded; the field name and its "=" must stay literal for the form to be
  // read.
  request.body = "stockrequest=" + PercentEncode(text.substr(std::string("stockrequest=").size()));
  request.timeoutMs = timeoutMs;
  const pelweb::SupplierPeer* peer = pelweb::CurrentPeerSettings().FindSupplier(s.supplier);
  std::string nonce;
  if (peer) {
    // Sealing takes the encoded form body as its content and replaces both body and headers. The
    // nonce is kept because OpenPeerReply needs it to tie the reply to this request.
    pelweb::SealedRequest sealed = pelweb::SealPeerRequest(peer->id, peer->key, request.body);
    request.headers = "Content-Type: application/octet-stream\r\nAccept: */*\r\nUser-Agent: Corvan\r\n";
    request.body = std::move(sealed.body);
    nonce = std::move(sealed.nonce);
  }
  answer.plain = !request.https;
  const net::HttpResponse response = net::HttpSend(request);
  if (!response.ok) {
    answer.error = response.error;
    return answer;
  }
  if (response.status != 200) {
    answer.error = "the supplier's server answered " + std::to_string(response.status);
    return answer;
  }
  std::string body = response.body;
  if (peer) {
    std::optional<std::string> opened = pelweb::OpenPeerReply(response.body, peer->key, nonce);
    if (!opened) {
      answer.error = "the supplier's reply is not sealed for this request";
      return answer;
    }
    body = std::move(*opened);
  }
  answer.prices = ParseStockReply(body, refs);
  // A supplier that refuses the log-on answers with a line of text and no
  // price record: said, never shown as a supplier without prices.
  if (answer.prices.empty() && !refs.empty() && body.find('R') != 0) {
    // Quotes the first line only, at most 60 characters. When there is no line break,
    // find_first_of gives npos and the 60 applies.
    std::string said = body.substr(0, std::min<size_t>(body.find_first_of("\r\n"), 60));
    const bool printable = std::all_of(said.begin(), said.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
    if (!printable || (!s.password.empty() && said.find(s.password) != std::string::npos)) said.clear();
    answer.error = said.empty() ? "it answered without prices" : "it answered \"" + said + "\"";
    return answer;
  }
  // Also reached with no prices, when no items were asked for or the reply starts with "R" but has
  // no wanted item.
  answer.ok = true;
  return answer;
}

}  // namespace didodevo::glassselection
