#pragma once
// The stock request to the suppliers' portal programs: the request each
// supplier gets for the suggested items, the reply's item records, and one
// request sent with time-outs. No Qt: the window runs AskSupplier off its
// own thread.
//
// The request text is "stockrequest=" with "#S" + reference per item, then
// "#U" + user id, "#P" + password and "##"; it goes as a form value,
// percent-encoded, so that "&", "+", "%" and "=" in a password reach the
// portal unchanged. It goes over HTTPS unless the supplier's address says
// "http://" or the port is 80; a plain request is said to be plain. A
// supplier whose peer key this installation holds (helpers/pelweb/
// peer_envelope.h) gets it sealed under that key instead, and only a reply
// sealed for that request counts.
#include <map>
#include <string>
#include <vector>

namespace didodevo::glassselection {

// The prices one reply record gives for an item.
struct ItemPrices {
  double tough = 0, block = 0, sheet = 0, cut = 0;
  bool operator==(const ItemPrices&) const = default;
};

// The request text before encoding.
std::string StockRequestText(const std::vector<int>& refs, const std::string& user, const std::string& password);
// Percent-encoding of a form value: letters, digits and "-._~" stay.
std::string PercentEncode(const std::string& text);
// The path: the folder part, "/tremwick.exe", every "//" made "/".
std::string StockRequestPath(const std::string& folder);
// The reply's records: "R" + reference, then "T", "B", "S", "C" + price;
// a record lacking a marker ends the parse with what was found. Only
// references among refs are kept, each once (the first record).
std::map<int, ItemPrices> ParseStockReply(const std::string& reply, const std::vector<int>& refs);

// One supplier as its record gives it.
struct SupplierAddress {
  std::string address;   // IPADDRESS, trimmed; may start with "http://" or "https://"
  int port = 0;          // IPPORT
  std::string folder;    // WEBEXE, trimmed
  std::string user;      // WEBID, trimmed
  std::string password;  // WEBPWORD in the clear
  double supplier = 0;   // SREFNUM: a supplier whose peer key we hold gets the request sealed under it
};
// True when the supplier is asked at all (user id and port given).
bool SupplierAsked(const SupplierAddress& s);
// Whether the request goes over HTTPS.
bool UsesHttps(const SupplierAddress& s);
// The host without a scheme or a path.
std::string HostOf(const SupplierAddress& s);

struct SupplierAnswer {
  bool ok = false;
  bool plain = false;  // asked over plain HTTP
  std::string error;   // why not, when !ok (never holds the password)
  std::map<int, ItemPrices> prices;
};
// Sends one request and parses the reply; waits at most timeoutMs in all.
SupplierAnswer AskSupplier(const SupplierAddress& s, const std::vector<int>& refs, long timeoutMs = 15000);

}  // namespace didodevo::glassselection
