#pragma once
// The supplier web link's parameter channel: a request "Name=Yes&key=value
// ..." (keys and values percent-encoded, so a typed "&" or "=" adds no
// pair), sealed with the web cipher key and posted over HTTPS (certificate
// and host name checked) to "/<server path>/Tremwick.exe" on the
// supplier's host and port, our web user id and password in an
// Authorization header (never in the body, never logged). A reply is data
// only when it opens under the key: a web page (an error page of the
// server) comes back as an error with its text, an altered or foreign reply
// is refused. The old installations' cipher is not spoken.
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "helpers/pelweb/field_record.h"
#include "peldll/tables/supplier.h"
#include "platform/net/http_client.h"
#include "platform/runtime/date.h"

namespace didodevo::purchasing {

using WebPairs = std::vector<std::pair<std::string, std::string>>;

// "Name=Yes" and the pairs, each key and value percent-encoded, joined by "&".
std::string SupplierParameterRequest(const std::string& name, const WebPairs& pairs);
// The pairs of a reply in their order, decoded; a value is all after the
// first "=" of its part.
WebPairs PARAMETERSPLIT(const std::string& reply);
// The value of key in pairs; empty when absent.
std::string WebValue(const WebPairs& pairs, const std::string& key);

// Told for a reply that does not open under the supplier's key: not sealed,
// sealed under another key, or changed on the way.
inline constexpr char kUnsealedReplyText[] =
    "The Supplier's Reply Was Refused - It Is Not Sealed, Or Was Changed On The Way";

struct SupplierWebReply {
  bool ok = false;
  // "Connection Failed", "Request Failed", "Failed", "Reply Too Large",
  // "The Supplier Did Not Answer In Time", kUnsealedReplyText,
  // "The Supplier's Certificate Was Refused - " and why, "Request Failed -
  // The Supplier's Server Answered <status>" (a redirect is not followed),
  // "No Reply From The Supplier", or the page the server sent.
  std::string error;
  WebPairs pairs;
};

// The largest reply taken from a supplier, read as it comes: one past it
// is refused with "Reply Too Large" (a stock list of several thousand
// items fits well inside).
inline constexpr size_t kSupplierReplyLimit = 16u << 20;

// Certificates to trust instead of the system's (a site's own CA, tests);
// when none are set here, those web.ini's TrustCertificate line names.
void SetSupplierWebCaFile(std::string file);

// How an exchange is carried: the windows run it off their thread behind a
// progress bar that can stop it; without one it runs where it is asked.
// A stopped exchange answers "Request Cancelled". Returns the one before.
struct SupplierWebResponse : net::HttpResponse {
  bool cancelled = false;
};
using SupplierWebRunner = std::function<SupplierWebResponse(const net::HttpRequest&)>;
SupplierWebRunner SetSupplierWebRunner(SupplierWebRunner runner);

// Sends request to the supplier the table stands on; timeoutMs bounds the
// whole exchange.
SupplierWebReply SUPPLIERWEBREQUEST(peldll::Supplier& supplier, const std::string& request, long timeoutMs = 30000);

// The element channel: field-encoded records sent the same safe way to
// "/<server path>/CorvanCGI.exe" on the supplier's URL (its IP address when
// the URL is blank); the reply's text when it authenticates.
struct SupplierElementReply {
  bool ok = false;
  std::string error;
  std::string text;
  // Not ok, yet the request went whole: its answer was lost, cut, late or
  // not ours to read, so the supplier may have acted on it.
  bool reached = false;
};
SupplierElementReply SupplierElementRequest(peldll::Supplier& supplier, const std::string& request,
                                            long timeoutMs = 30000);
// The connection test: the action G000 "0" with the header G046
// "Connection Successful!"; what to tell the user (the reply's G046, or why
// it failed).
std::string SupplierConnectionTest(peldll::Supplier& supplier);

// Writes the aged amounts a reply carries (G073 last payment, G074 its
// date, G075 to G078 the aged amounts, G079 booked, G080 balance) into the
// supplier under its lock, with ATBDATE today; a key the reply lacks leaves
// its column as it is. False when the record is held elsewhere, or when a
// value does not fit its column (then nothing is written: see below).
// CheckAccountReply: the first such value, as 'Reply Refused - <key>
// "<value>" Is Not A Valid Value'; empty when all fit.
std::string CheckAccountReply(const WebPairs& pairs);
bool UpdateSupplierAccount(peldll::Supplier& supplier, const WebPairs& pairs);

// "RUVStatementRequest=Yes&G006=<our account>&G045=<dd/mm/yyyy>" sent, the
// aged amounts of the reply kept; the statement will be e-mailed only
// when the reply says so (G072 above 0).
SupplierWebReply RequestSupplierStatement(peldll::Supplier& supplier, runtime::Date asAt);

}  // namespace didodevo::purchasing

namespace didodevo::purchasing {

struct OrderStatusResult {
  bool stored = false;       // the order took the reply's values
  std::string status;        // the supplier's status text (G072)
  std::string told;          // what to show when nothing was stored
  double supplierOrder = 0;  // the supplier's order number the reply gave (G001), stored or not
};
// "Internet Order Status": the action G000 "2" with G006 our account and
// G001 the supplier's order number, over the element channel; a reply
// header with G001 gives the order EXTORDER and each of the dates G002 to
// G005 it carries (eight digits year, month, day), under the order's lock;
// a key the reply lacks leaves its column as it is.
OrderStatusResult RequestOrderStatus(peldll::Supplier& supplier, double prefnum);
// "Request Invoice": the action G000 "6" with G006 and G001, over the
// element channel; what to show (the reply's text, or why it failed).
std::string RequestSupplierInvoice(peldll::Supplier& supplier, double extOrder);
// The same storing, of a reply text already had. Every value of the header
// is checked against where it goes first (G001 a whole number of EXTORDER's
// 8 digits, G002 to G005 empty or eight digits of a real date, G072 at most
// the Status field's 20 characters): one that does not fit refuses the
// whole reply, nothing stored, and told names it. The order's lock is
// tried a few times; an order that cannot be held or found is told with
// the supplier's number. submitted, when given, is written as EXTSUBMIT in
// the same edit as the number.
OrderStatusResult StoreOrderStatus(double prefnum, const std::string& reply, runtime::Date submitted = {});
inline constexpr size_t kStatusTextWidth = 20;
std::string CheckStatusHeader(const pelweb::PairList& header);

// The refresh of an order as it loads: only an order submitted (EXTSUBMIT
// set) with the supplier's number and not yet received asks
// "RUVOrderStatus=Yes&G001=<EXTORDER>"; the dates the reply carries (G002
// to G005, and G045 the ETA) are stored under the order's lock, a key it
// lacks leaving its column. True when something was stored. A reply
// refused (a date that is not one, an amount too wide for its column) or
// not had stores nothing, with why in told.
bool RefreshOrderStatus(peldll::Supplier& supplier, double prefnum, std::string* told = nullptr);

}  // namespace didodevo::purchasing
