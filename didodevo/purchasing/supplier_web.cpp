/*
 * Exchanges requests with a supplier's web programs and stores what the replies say. SendSealed
 * carries one exchange from building to opening; SUPPLIERWEBREQUEST wraps it for replies made of
 * name=value pairs, SupplierElementRequest for replies made of coded elements. A reply's values
 * are checked before any column is put, so one bad value leaves the supplier or purchase-order
 * record as it was. Callers pass a Supplier already positioned on its record, because host, port,
 * path and logon are read from there. The certificate file and the runner are shared by the whole
 * program and affect every later exchange.
 */
#include "didodevo/purchasing/supplier_web.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "didodevo/data/column_number.h"
#include "didodevo/data/purchasing/purchase_order.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel3dll/record_edit.h"
#include "helpers/pel3dll/output_door.h"
#include "helpers/pelweb/field_record.h"
#include "helpers/pelweb/peer_envelope.h"
#include "peldll/app/app_state.h"
#include "peldll/app/web_engine_request.h"
#include "platform/net/cgi_context.h"
#include "platform/net/http_client.h"
#include "platform/os/file_spec.h"
#include "platform/runtime/crypt.h"
#include "helpers/pel3dll/log_file.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::purchasing {

namespace {

// Empty until SetSupplierWebCaFile is called; while empty, SendSealed takes the certificate file
// from the web settings instead.
std::string& CaFile() {
  static std::string file;
  return file;
}

std::string PercentEncode(const std::string& text) {
  std::string out;
  // The byte is taken as unsigned because isalnum needs a non-negative value and a negative one
  // would print as more than two hex digits. "A&B 5" becomes "A%26B%205"; a slash stays as it is.
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || c == '/') {
      out += static_cast<char>(c);
    } else {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    }
  }
  return out;
}

std::string Base64(const std::string& in) {
  static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  for (; i + 2 < in.size(); i += 3) {
    // Three bytes make a 24-bit number, which is read off as four groups of six bits, highest
    // first.
    const unsigned v = (static_cast<unsigned char>(in[i]) << 16) | (static_cast<unsigned char>(in[i + 1]) << 8) |
                       static_cast<unsigned char>(in[i + 2]);
    for (int s = 18; s >= 0; s -= 6) out += k[(v >> s) & 63];
  }
  // One or two bytes left over are filled up with zero bits, and "=" takes the place of each
  // missing byte: "Ma" gives "TWE=".
  if (i < in.size()) {
    unsigned v = static_cast<unsigned char>(in[i]) << 16;
    if (i + 1 < in.size()) v |= static_cast<unsigned char>(in[i + 1]) << 8;
    out += k[(v >> 18) & 63];
    out += k[(v >> 12) & 63];
    out += i + 1 < in.size() ? k[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::string Text(xbase::DataServer& s, const char* field) {
  const runtime::Value v = s.fieldGet(field);
  // A field that does not hold text reads as empty, and the column's padding is trimmed so that it
  // does not end up in a host name or a logon.
  return v.isText() ? runtime::AllTrim(v.text()) : std::string();
}

// A reply's value as a message shows it: quoted, a long one cut.
std::string Shown(const std::string& value) {
  return "\"" + (value.size() > 40 ? value.substr(0, 40) + "..." : value) + "\"";
}

std::string Refused(const std::string& key, const std::string& value) {
  return "Reply Refused - " + key + " " + Shown(value) + " Is Not A Valid Value";
}

// A whole number of at most width digits.
bool WholeFits(const std::string& raw, size_t width) {
  const std::string t = runtime::AllTrim(raw);
  // The width is measured after trimming. Only digits pass below, so "-5" and "1.0" are both
  // refused.
  if (t.empty() || t.size() > width) return false;
  for (unsigned char c : t)
    if (!std::isdigit(c)) return false;
  return true;
}

// A money value of a N 12,2 column.
bool AmountFits(const std::string& raw) {
  const std::string t = runtime::AllTrim(raw);
  size_t i = !t.empty() && t[0] == '-' ? 1 : 0;
  int whole = 0, fraction = 0;
  bool point = false;
  for (; i < t.size(); ++i) {
    // Only the first point is taken here; a second one is no digit either and so refuses the
    // value.
    if (t[i] == '.' && !point)
      point = true;
    else if (std::isdigit(static_cast<unsigned char>(t[i])))
      (point ? fraction : whole)++;
    else
      return false;
  }
  // Of the 12 places, 3 go to the point and two decimals and one more to a minus sign.
  // "-12345678.90" has 8 whole digits and fits, "-123456789.00" has 9 and does not. At least one
  // digit is needed, so "-" and "." fail.
  return whole + fraction > 0 && fraction <= 2 && whole <= 12 - 3 - (t[0] == '-' ? 1 : 0);
}

// A date as eight digits year, month, day, or empty.
bool Date8Fits(const std::string& raw) {
  const std::string t = runtime::AllTrim(raw);
  if (t.empty()) return true;
  // Turning the date back into text catches days that do not exist: "20230230" does not come back
  // as the same eight digits and is refused.
  return WholeFits(t, 8) && t.size() == 8 && runtime::DTOS(runtime::STOD(t)) == t;
}

// A date in the system's format, or empty.
bool DateTextFits(const std::string& raw) {
  const std::string t = runtime::AllTrim(raw);
  return t.empty() || !runtime::CTOD(t).isBlank();
}

}  // namespace

std::string SupplierParameterRequest(const std::string& name, const WebPairs& pairs) {
  // The request's name goes first, as a flag with the value Yes. Keys and values are encoded one
  // by one, so an "&" inside a value cannot begin a new pair.
  std::string out = PercentEncode(name) + "=Yes";
  for (const auto& [key, value] : pairs) out += "&" + PercentEncode(key) + "=" + PercentEncode(value);
  return out;
}

WebPairs PARAMETERSPLIT(const std::string& reply) { return net::ParseUrlEncoded(reply); }

std::string WebValue(const WebPairs& pairs, const std::string& key) {
  for (const auto& [k, v] : pairs) {
    // The first of several equal keys wins. A missing key and an empty value both answer empty, so
    // a caller who must tell them apart has to look through the pairs itself.
    if (k == key) return v;
  }
  return {};
}

void SetSupplierWebCaFile(std::string file) { CaFile() = std::move(file); }

namespace {
SupplierWebRunner& Runner() {
  static SupplierWebRunner runner;
  return runner;
}
}  // namespace

// The runner in use until now is handed back so that the caller can restore it. Setting an empty
// one returns SendSealed to net::HttpSend.
SupplierWebRunner SetSupplierWebRunner(SupplierWebRunner runner) {
  SupplierWebRunner old = std::move(Runner());
  Runner() = std::move(runner);
  return old;
}

namespace {

// reached matters when ok is false: it says that the supplier may already have acted on the
// request, so sending it again could repeat its effect.
struct Sent {
  bool ok = false;
  std::string error, text;
  bool reached = false;  // see SupplierElementReply
};

// What a failed exchange tells.
std::string TransportFailure(const net::HttpResponse& got) {
  // Size, time and certificate are asked about before the step, as they say more. A failure in
  // another step than connecting or requesting is told only as "Failed".
  if (got.tooLarge) return "Reply Too Large";
  if (got.timedOut) return "The Supplier Did Not Answer In Time";
  switch (got.certificate) {
    case net::CertificateProblem::kUntrusted:
      return "The Supplier's Certificate Was Refused - It Is Not Signed By A Trusted Authority";
    case net::CertificateProblem::kWrongHost:
      return "The Supplier's Certificate Was Refused - It Is Made Out To Another Host";
    case net::CertificateProblem::kExpired:
      return "The Supplier's Certificate Was Refused - It Has Expired Or Is Not Yet Valid";
    case net::CertificateProblem::kNone:
      break;
  }
  return got.failedAt == net::HttpStep::kConnect   ? "Connection Failed"
         : got.failedAt == net::HttpStep::kRequest ? "Request Failed"
                                                   : "Failed";
}

// One sealed request over HTTPS with the credentials in the header.
Sent SendSealed(peldll::Supplier& supplier, const std::string& host, const char* program, const std::string& request,
                long timeoutMs) {
  Sent sent;
  // Any text from OutputRefused ends the exchange before a request is built, with reached still
  // false.
  if (sent.error = pel3dll::OutputRefused(); !sent.error.empty()) return sent;
  net::HttpRequest http;
  http.method = "POST";
  http.https = true;
  http.host = host;
  http.port = static_cast<int>(Num(supplier, "IPPORT"));
  // A supplier record without a port uses the standard HTTPS port.
  if (http.port == 0) http.port = 443;
  std::string exe = Text(supplier, "WEBEXE");
  // Backslashes are dropped, not turned into slashes, and the loop below then shortens each run of
  // slashes to one. "\bin\" gives "/bin/Tremwick.exe"; a blank WEBEXE gives "/Tremwick.exe".
  exe.erase(std::remove(exe.begin(), exe.end(), '\\'), exe.end());
  std::string path = "/" + exe + "/" + program;
  for (size_t at; (at = path.find("//")) != std::string::npos;) path.erase(at, 1);
  http.path = path;
  http.timeoutMs = timeoutMs;
  http.caFile =
      CaFile().empty()
          ? pel3dll::TrustedCertificateFile(os::ResolveInside(peldll::ProgramFolder(), pel3dll::kWebSettingsFile))
          : CaFile();
  http.maxBody = kSupplierReplyLimit;
  const peldll::SecretResult password = supplier.WebPassword();
  const std::string secret = password.ok ? password.text : std::string();
  // A supplier whose key we hold gets the request sealed under it, fresh,
  // with our logon inside; the key itself never travels.
  const pelweb::SupplierPeer* peer = pelweb::CurrentPeerSettings().FindSupplier(Num(supplier, "SREFNUM"));
  // Filled only when the request is sealed under a peer's key; OpenPeerReply needs it again to
  // open the answer.
  std::string nonce;
  if (peer) {
    std::string message = request;
    // Only this program's requests are name=value pairs, so only they can have the logon added as
    // further pairs. Our number G006 is added when the request lacks it: RequestSupplierStatement
    // already sends it, RefreshOrderStatus does not.
    if (std::string(program) == "Tremwick.exe") {
      message += "&nuserid=" + PercentEncode(Text(supplier, "WEBID")) + "&npassword=" + PercentEncode(secret);
      if (message.find("&G006=") == std::string::npos)
        message += "&G006=" + PercentEncode(runtime::NTrim(Num(supplier, "EXTREF")));
    }
    pelweb::SealedRequest sealed = pelweb::SealPeerRequest(peer->id, peer->key, message);
    http.headers = "Content-Type: application/octet-stream\r\n";
    http.body = std::move(sealed.body);
    nonce = std::move(sealed.nonce);
  } else {
    http.headers = "Content-Type: application/octet-stream\r\nAuthorization: Basic " +
                   Base64(Text(supplier, "WEBID") + ":" + secret) + "\r\n";
    http.body = runtime::CryptSeal(request, peldll::WebCipherKey());
  }
  SupplierWebResponse got;
  // A runner that has been set takes the place of the network and receives the finished request,
  // already sealed.
  if (Runner())
    got = Runner()(http);
  else
    static_cast<net::HttpResponse&>(got) = net::HttpSend(http);
  if (!got.ok && got.cancelled) {
    sent.error = "Request Cancelled";
    return sent;
  }
  if (!got.ok) {
    sent.error = TransportFailure(got);
    // A timeout or a break while sending leaves open whether the supplier got the request, so it
    // counts as reached. A failed connection does not.
    sent.reached = got.timedOut || got.failedAt == net::HttpStep::kSend;
    return sent;
  }
  // From here the supplier's side answered: whatever it said, the request
  // may have been acted on.
  sent.reached = true;
  // An error page of the server is shown as it came, never read as data.
  if (!got.body.empty() && peldll::IsPageReply(got.status, got.contentType, got.body)) {
    sent.error = got.body;
    return sent;
  }
  // Anything but an answer (a redirect, which is never followed, or an
  // error without a page) and an empty answer are told, not opened.
  if (got.status < 200 || got.status > 299) {
    sent.error = "Request Failed - The Supplier's Server Answered " + std::to_string(got.status);
    if (got.status >= 300 && got.status <= 399) sent.error += " (A Redirect, Not Followed)";
    return sent;
  }
  if (got.body.empty()) {
    sent.error = "No Reply From The Supplier";
    return sent;
  }
  runtime::CryptOpened opened;
  // The reply is opened the same way the request was sealed: with the peer's key and this
  // request's nonce, or else with the common web key.
  if (peer) {
    std::optional<std::string> reply = pelweb::OpenPeerReply(got.body, peer->key, nonce);
    opened.ok = reply.has_value();
    if (reply) opened.text = std::move(*reply);
  } else {
    opened = runtime::CryptOpen(got.body, peldll::WebCipherKey());
  }
  if (!opened.ok) {
    sent.error = kUnsealedReplyText;
    return sent;
  }
  sent.ok = true;
  // Cleared again because reached only qualifies a failure; after success, ok says enough.
  sent.reached = false;
  sent.text = std::move(opened.text);
  return sent;
}

}  // namespace

SupplierWebReply SUPPLIERWEBREQUEST(peldll::Supplier& supplier, const std::string& request, long timeoutMs) {
  SupplierWebReply reply;
  if (supplier.eof()) {
    reply.error = "Request Failed";
    return reply;
  }
  Sent sent = SendSealed(supplier, Text(supplier, "IPADDRESS"), "Tremwick.exe", request, timeoutMs);
  reply.ok = sent.ok;
  reply.error = std::move(sent.error);
  // The pairs are filled only after a good exchange. They may still be empty with ok true, which
  // RefreshOrderStatus tests for.
  if (sent.ok) reply.pairs = PARAMETERSPLIT(sent.text);
  return reply;
}

SupplierElementReply SupplierElementRequest(peldll::Supplier& supplier, const std::string& request, long timeoutMs) {
  SupplierElementReply reply;
  if (supplier.eof()) {
    reply.error = "Request Failed";
    return reply;
  }
  // Element requests go to WEBURL when it is filled in and fall back to IPADDRESS; parameter
  // requests use IPADDRESS only.
  std::string host = Text(supplier, "WEBURL");
  if (host.empty()) host = Text(supplier, "IPADDRESS");
  Sent sent = SendSealed(supplier, host, "CorvanCGI.exe", request, timeoutMs);
  reply.ok = sent.ok;
  reply.reached = sent.reached;
  reply.error = std::move(sent.error);
  reply.text = std::move(sent.text);
  return reply;
}

std::string SupplierConnectionTest(peldll::Supplier& supplier) {
  const std::optional<std::string> action = pelweb::EncodeAction({{"G000", "0"}});
  // The success text is itself the value sent in G046. The user is shown whatever G046 the
  // supplier returns, so the words appear only when they come back in a reply that could be
  // opened.
  const std::optional<std::string> header = pelweb::EncodeHeader({{"G046", "Connection Successful!"}});
  if (!action || !header) return "Request Failed";
  const SupplierElementReply r = SupplierElementRequest(supplier, *action + *header);
  if (!r.ok) return r.error;
  const std::string answer = pelweb::DeCodeValue("G046", pelweb::DeCodeElements(r.text, "GHeader"));
  return answer.empty() ? std::string("Failed") : answer;
}

std::string CheckAccountReply(const WebPairs& pairs) {
  for (const auto& [key, value] : pairs) {
    // The keys are compared as text, so the length test is needed to keep out a longer key such as
    // "G0755", which sorts inside the range. An empty amount is refused, an empty G074 date is
    // accepted, and other keys are not checked.
    const bool amount = key == "G073" || (key >= "G075" && key <= "G080" && key.size() == 4);
    if (amount && !AmountFits(value)) return Refused(key, value);
    if (key == "G074" && !DateTextFits(value)) return Refused(key, value);
  }
  return {};
}

bool UpdateSupplierAccount(peldll::Supplier& supplier, const WebPairs& pairs) {
  if (supplier.eof()) return false;
  // A value its column cannot hold refuses the whole account.
  if (const std::string bad = CheckAccountReply(pairs); !bad.empty()) {
    pel3dll::LogMessage("Supplier Account Not Updated: " + bad);
    return false;
  }
  pel2dll::RecordEdit edit(supplier, pel2dll::EditMode::kLock);
  if (!edit) return false;
  const std::pair<const char*, const char*> amounts[] = {{"G073", "LASTPAY"}, {"G075", "DAYS90"},  {"G076", "DAYS60"},
                                                         {"G077", "DAYS30"},  {"G078", "CURRENT"}, {"G079", "BOOKED"},
                                                         {"G080", "BALANCE"}};
  // Each put stands before "&& ok" so that it runs even after an earlier one was refused; one
  // refusal is enough to skip the commit at the end.
  bool ok = true;
  for (const auto& [key, column] : amounts) {
    bool present = false;
    // Presence is looked up apart from the value: a figure the reply leaves out keeps its old
    // column instead of becoming 0.
    for (const auto& p : pairs) present = present || p.first == key;
    if (present) ok = edit.put(column, runtime::Value(runtime::Round(runtime::Val(WebValue(pairs, key)), 2))) && ok;
  }
  for (const auto& p : pairs) {
    if (p.first == "G074") ok = edit.put("LPAYDATE", runtime::Value(runtime::CTOD(p.second))) && ok;
  }
  // The date of the balances is set to today even when the reply brought only some of the figures.
  ok = edit.put("ATBDATE", runtime::Value(runtime::Date::Today())) && ok;
  return ok && edit.commit(xbase::kNotifyRecordChange);
}

SupplierWebReply RequestSupplierStatement(peldll::Supplier& supplier, runtime::Date asAt) {
  const std::string request = SupplierParameterRequest(
      "RUVStatementRequest", {{"G006", runtime::NTrim(Num(supplier, "EXTREF"))}, {"G045", runtime::DTOC(asAt)}});
  SupplierWebReply reply = SUPPLIERWEBREQUEST(supplier, request);
  if (!reply.ok) return reply;
  // UpdateSupplierAccount makes the same check but only logs a bad value. Checking here as well
  // gives the caller the text and turns ok to false.
  if (std::string bad = CheckAccountReply(reply.pairs); !bad.empty()) {
    reply.ok = false;
    reply.error = std::move(bad);
    return reply;
  }
  (void)UpdateSupplierAccount(supplier, reply.pairs);
  // The statement is returned as good even when the account could not be written, for example
  // while the supplier's record is locked elsewhere.
  return reply;
}

}  // namespace didodevo::purchasing

namespace didodevo::purchasing {

std::string CheckStatusHeader(const pelweb::PairList& header) {
  for (const auto& [key, value] : header) {
    bool fits = true;
    if (key == "G001") fits = WholeFits(value, 8);  // EXTORDER N 8
    // Element replies carry their dates as eight digits, unlike the parameter replies checked in
    // CheckStatusRefresh, whose dates are in the system's format.
    if (key == "G002" || key == "G003" || key == "G004" || key == "G005") fits = Date8Fits(value);
    if (key == "G072") fits = runtime::AllTrim(value).size() <= kStatusTextWidth;
    if (!fits) return Refused(key, value);
  }
  return {};
}

std::string CheckStatusRefresh(const WebPairs& pairs) {
  for (const auto& [key, value] : pairs) {
    const bool date = key == "G002" || key == "G003" || key == "G004" || key == "G005" || key == "G045";
    if (date && !DateTextFits(value)) return Refused(key, value);
  }
  // Account figures are checked too, although RefreshOrderStatus writes only dates: a bad amount
  // refuses the whole refresh.
  return CheckAccountReply(pairs);
}

OrderStatusResult StoreOrderStatus(double prefnum, const std::string& reply, runtime::Date submitted) {
  OrderStatusResult result;
  const pelweb::PairList header = pelweb::DeCodeElements(reply, "GHeader");
  const std::string number = pelweb::DeCodeValue("G001", header);
  // Without a supplier order number there is nothing to store, so the reply itself is passed on as
  // the message.
  if (number.empty()) {
    result.told = reply;
    return result;
  }
  if (std::string bad = CheckStatusHeader(header); !bad.empty()) {
    result.told = std::move(bad);
    return result;
  }
  // Status and number are filled in before the order is looked up, so the caller has them even
  // when storing fails.
  result.status = pelweb::DeCodeValue("G072", header);
  result.supplierOrder = runtime::Val(number);
  const std::string notStored =
      "Supplier Order " + runtime::AllTrim(number) + " Not Stored On Purchase Order " + runtime::NTrim(prefnum) + " - ";
  PURCHASEORDER order;
  // The number found is compared with the one sought, so a seek that stops on another order writes
  // nothing there.
  if (!order.isOpen() || !order.setOrder("PPREFNUM") || !order.seek(runtime::Value(prefnum)) || order.eof() ||
      Num(order, "PREFNUM") != prefnum) {
    result.told = notStored + "Purchase Order Not Found";
    return result;
  }
  // Another workstation saving the order holds it a moment: the reply is
  // worth a few tries, the supplier's number being known nowhere else.
  std::string why;
  // Only a failed lock is tried again. A refused value or a failed commit leaves the loop at once,
  // with its reason in why.
  for (int attempt = 0; attempt < 3 && !result.stored; ++attempt) {
    pel3dll::RecordEdit edit(order, pel3dll::EditMode::kLock, [](const std::string&, bool) {});
    if (!edit) {
      why = "Record In Use On Another Workstation";
      continue;
    }
    bool ok = edit.put("EXTORDER", runtime::Value(result.supplierOrder));
    // Without a submission date, as when RequestOrderStatus calls, EXTSUBMIT keeps what it holds.
    if (!submitted.isBlank()) ok = edit.put("EXTSUBMIT", runtime::Value(submitted)) && ok;
    const std::pair<const char*, const char*> dates[] = {
        {"G002", "EXTREC"}, {"G003", "EXTPROD"}, {"G004", "EXTDESP"}, {"G005", "EXTDELIV"}};
    for (const auto& [key, column] : dates) {
      bool present = false;
      for (const auto& p : header) present = present || p.first == key;
      // A key that is present but empty clears its date; a key that is absent leaves the column
      // alone.
      if (present) ok = edit.put(column, runtime::Value(runtime::STOD(pelweb::DeCodeValue(key, header)))) && ok;
    }
    if (!ok) {
      why = edit.refused().message();
      break;
    }
    result.stored = edit.commit(xbase::kNotifyFileChange);
    if (!result.stored) {
      why = edit.commitFailure().ok() ? std::string("Not Saved") : edit.commitFailure().message();
      break;
    }
  }
  if (!result.stored) result.told = notStored + why;
  return result;
}

std::string RequestSupplierInvoice(peldll::Supplier& supplier, double extOrder) {
  pelweb::PairList pairs = {{"G000", "6"}};
  // The action is encoded while pairs holds G000 alone; the header, encoded after the next two
  // additions, carries all three.
  const std::optional<std::string> action = pelweb::EncodeAction(pairs);
  pairs.emplace_back("G006", runtime::NTrim(Num(supplier, "EXTREF")));
  pairs.emplace_back("G001", runtime::NTrim(extOrder));
  const std::optional<std::string> header = pelweb::EncodeHeader(pairs);
  if (!action || !header) return "Request Failed";
  const SupplierElementReply r = SupplierElementRequest(supplier, *action + *header);
  // Invoice and failure text come back in the same string, with no flag to tell them apart.
  return r.ok ? r.text : r.error;
}

OrderStatusResult RequestOrderStatus(peldll::Supplier& supplier, double prefnum) {
  OrderStatusResult result;
  PURCHASEORDER order;
  // When the order is not found, the result is returned with no message and nothing is sent.
  if (!order.isOpen() || !order.setOrder("PPREFNUM") || !order.seek(runtime::Value(prefnum))) return result;
  pelweb::PairList pairs = {{"G000", "2"}};
  const std::optional<std::string> action = pelweb::EncodeAction(pairs);
  pairs.emplace_back("G006", runtime::NTrim(Num(supplier, "EXTREF")));
  pairs.emplace_back("G001", runtime::NTrim(Num(order, "EXTORDER")));
  const std::optional<std::string> header = pelweb::EncodeHeader(pairs);
  if (!action || !header) {
    result.told = "Request Failed";
    return result;
  }
  const SupplierElementReply r = SupplierElementRequest(supplier, *action + *header);
  if (!r.ok) {
    result.told = r.error;
    return result;
  }
  // StoreOrderStatus finds the order again by its number, through a table of its own, and does the
  // checking and locking.
  return StoreOrderStatus(prefnum, r.text);
}

bool RefreshOrderStatus(peldll::Supplier& supplier, double prefnum, std::string* told) {
  PURCHASEORDER order;
  if (supplier.eof() || !order.isOpen() || !order.setOrder("PPREFNUM") || !order.seek(runtime::Value(prefnum)))
    return false;
  const runtime::Value received = order.fieldGet("RECDATE"), submitted = order.fieldGet("EXTSUBMIT");
  const double number = Num(order, "EXTORDER");
  // Only an order that was submitted, has a supplier number and is not yet received is asked
  // about. For others the answer is false and told stays untouched.
  if (!received.isEmpty() || submitted.isEmpty() || number == 0) return false;
  const SupplierWebReply reply = SUPPLIERWEBREQUEST(supplier, "RUVOrderStatus=Yes&G001=" + runtime::NTrim(number));
  if (!reply.ok || reply.pairs.empty()) {
    if (told) *told = reply.ok ? std::string("No Reply From The Supplier") : reply.error;
    return false;
  }
  if (std::string bad = CheckStatusRefresh(reply.pairs); !bad.empty()) {
    if (told) *told = std::move(bad);
    return false;
  }
  pel2dll::RecordEdit edit(order, pel2dll::EditMode::kLock);
  if (!edit) return false;
  const std::pair<const char*, const char*> dates[] = {
      {"G002", "EXTREC"}, {"G003", "EXTPROD"}, {"G004", "EXTDESP"}, {"G005", "EXTDELIV"}, {"G045", "ETA"}};
  bool ok = true, any = false;
  for (const auto& [key, column] : dates) {
    for (const auto& p : reply.pairs) {
      if (p.first != key) continue;
      // Each matching pair is put in turn, so the last of several equal keys remains, and an empty
      // date clears its column.
      ok = edit.put(column, runtime::Value(runtime::CTOD(p.second))) && ok;
      any = true;
    }
  }
  // A reply without any of the five dates commits nothing and answers false, even though the
  // exchange itself went well.
  return any && ok && edit.commit(0);
}

}  // namespace didodevo::purchasing
