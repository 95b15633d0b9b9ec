#include "didodevo/purchasing/supplier_web.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "didodevo/data/column_number.h"
#include "didodevo/data/purchasing/purchase_order.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pelweb/field_record.h"
#include "helpers/pelweb/peer_envelope.h"
#include "peldll/app/web_engine_request.h"
#include "platform/net/cgi_context.h"
#include "platform/net/http_client.h"
#include "platform/runtime/crypt.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo {

namespace {

std::string& CaFile() {
  static std::string file;
  return file;
}

std::string PercentEncode(const std::string& text) {
  std::string out;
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
    const unsigned v = (static_cast<unsigned char>(in[i]) << 16) | (static_cast<unsigned char>(in[i + 1]) << 8) |
                       static_cast<unsigned char>(in[i + 2]);
    for (int s = 18; s >= 0; s -= 6) out += k[(v >> s) & 63];
  }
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
  return v.isText() ? runtime::AllTrim(v.text()) : std::string();
}

}  // namespace

std::string SupplierParameterRequest(const std::string& name, const WebPairs& pairs) {
  std::string out = PercentEncode(name) + "=Yes";
  for (const auto& [key, value] : pairs) out += "&" + PercentEncode(key) + "=" + PercentEncode(value);
  return out;
}

WebPairs PARAMETERSPLIT(const std::string& reply) { return net::ParseUrlEncoded(reply); }

std::string WebValue(const WebPairs& pairs, const std::string& key) {
  for (const auto& [k, v] : pairs) {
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

SupplierWebRunner SetSupplierWebRunner(SupplierWebRunner runner) {
  SupplierWebRunner old = std::move(Runner());
  Runner() = std::move(runner);
  return old;
}

namespace {

struct Sent {
  bool ok = false;
  std::string error, text;
};

// One sealed request over HTTPS with the credentials in the header.
Sent SendSealed(peldll::Supplier& supplier, const std::string& host, const char* program, const std::string& request,
                long timeoutMs) {
  Sent sent;
  net::HttpRequest http;
  http.method = "POST";
  http.https = true;
  http.host = host;
  http.port = static_cast<int>(Num(supplier, "IPPORT"));
  if (http.port == 0) http.port = 443;
  std::string exe = Text(supplier, "WEBEXE");
  exe.erase(std::remove(exe.begin(), exe.end(), '\\'), exe.end());
  std::string path = "/" + exe + "/" + program;
  for (size_t at; (at = path.find("//")) != std::string::npos;) path.erase(at, 1);
  http.path = path;
  http.timeoutMs = timeoutMs;
  http.caFile = CaFile();
  const peldll::SecretResult password = supplier.WebPassword();
  const std::string secret = password.ok ? password.text : std::string();
  // A supplier whose key we hold gets the request sealed under it, fresh,
  // with our logon inside; the key itself never travels.
  const pelweb::SupplierPeer* peer = pelweb::CurrentPeerSettings().FindSupplier(Num(supplier, "SREFNUM"));
  std::string nonce;
  if (peer) {
    std::string message = request;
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
  if (Runner())
    got = Runner()(http);
  else
    static_cast<net::HttpResponse&>(got) = net::HttpSend(http);
  if (!got.ok && got.cancelled) {
    sent.error = "Request Cancelled";
    return sent;
  }
  if (!got.ok) {
    sent.error = got.failedAt == net::HttpStep::kConnect   ? "Connection Failed"
                 : got.failedAt == net::HttpStep::kRequest ? "Request Failed"
                                                           : "Failed";
    return sent;
  }
  // An error page of the server is shown as it came, never read as data.
  if (peldll::IsPageReply(got.status, got.contentType, got.body)) {
    sent.error = got.body;
    return sent;
  }
  runtime::CryptOpened opened;
  if (peer) {
    std::optional<std::string> reply = pelweb::OpenPeerReply(got.body, peer->key, nonce);
    opened.ok = reply.has_value();
    if (reply) opened.text = std::move(*reply);
  } else {
    opened = runtime::CryptOpen(got.body, peldll::WebCipherKey());
  }
  if (!opened.ok) {
    sent.error = "Failed";
    return sent;
  }
  sent.ok = true;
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
  if (sent.ok) reply.pairs = PARAMETERSPLIT(sent.text);
  return reply;
}

SupplierElementReply SupplierElementRequest(peldll::Supplier& supplier, const std::string& request, long timeoutMs) {
  SupplierElementReply reply;
  if (supplier.eof()) {
    reply.error = "Request Failed";
    return reply;
  }
  std::string host = Text(supplier, "WEBURL");
  if (host.empty()) host = Text(supplier, "IPADDRESS");
  Sent sent = SendSealed(supplier, host, "CorvanCGI.exe", request, timeoutMs);
  reply.ok = sent.ok;
  reply.error = std::move(sent.error);
  reply.text = std::move(sent.text);
  return reply;
}

std::string SupplierConnectionTest(peldll::Supplier& supplier) {
  const std::optional<std::string> action = pelweb::EncodeAction({{"G000", "0"}});
  const std::optional<std::string> header = pelweb::EncodeHeader({{"G046", "Connection Successful!"}});
  if (!action || !header) return "Request Failed";
  const SupplierElementReply r = SupplierElementRequest(supplier, *action + *header);
  if (!r.ok) return r.error;
  const std::string answer = pelweb::DeCodeValue("G046", pelweb::DeCodeElements(r.text, "GHeader"));
  return answer.empty() ? std::string("Failed") : answer;
}

bool UpdateSupplierAccount(peldll::Supplier& supplier, const WebPairs& pairs) {
  if (supplier.eof()) return false;
  pel2dll::RecordEdit edit(supplier, pel2dll::EditMode::kLock);
  if (!edit) return false;
  const std::pair<const char*, const char*> amounts[] = {{"G073", "LASTPAY"}, {"G075", "DAYS90"},  {"G076", "DAYS60"},
                                                         {"G077", "DAYS30"},  {"G078", "CURRENT"}, {"G079", "BOOKED"},
                                                         {"G080", "BALANCE"}};
  bool ok = true;
  for (const auto& [key, column] : amounts) {
    bool present = false;
    for (const auto& p : pairs) present = present || p.first == key;
    if (present) ok = edit.put(column, runtime::Value(runtime::Round(runtime::Val(WebValue(pairs, key)), 2))) && ok;
  }
  for (const auto& p : pairs) {
    if (p.first == "G074") ok = edit.put("LPAYDATE", runtime::Value(runtime::CTOD(p.second))) && ok;
  }
  ok = edit.put("ATBDATE", runtime::Value(runtime::Date::Today())) && ok;
  return ok && edit.commit(xbase::kNotifyRecordChange);
}

SupplierWebReply RequestSupplierStatement(peldll::Supplier& supplier, runtime::Date asAt) {
  const std::string request = SupplierParameterRequest(
      "RUVStatementRequest", {{"G006", runtime::NTrim(Num(supplier, "EXTREF"))}, {"G045", runtime::DTOC(asAt)}});
  SupplierWebReply reply = SUPPLIERWEBREQUEST(supplier, request);
  if (reply.ok) (void)UpdateSupplierAccount(supplier, reply.pairs);
  return reply;
}

}  // namespace didodevo

namespace didodevo {

OrderStatusResult StoreOrderStatus(double prefnum, const std::string& reply) {
  OrderStatusResult result;
  const pelweb::PairList header = pelweb::DeCodeElements(reply, "GHeader");
  const std::string number = pelweb::DeCodeValue("G001", header);
  if (number.empty()) {
    result.told = reply;
    return result;
  }
  result.status = pelweb::DeCodeValue("G072", header);
  PURCHASEORDER order;
  if (!order.isOpen() || !order.setOrder("PPREFNUM") || !order.seek(runtime::Value(prefnum))) return result;
  pel2dll::RecordEdit edit(order, pel2dll::EditMode::kLock);
  if (!edit) return result;
  bool ok = edit.put("EXTORDER", runtime::Value(runtime::Val(number)));
  const std::pair<const char*, const char*> dates[] = {
      {"G002", "EXTREC"}, {"G003", "EXTPROD"}, {"G004", "EXTDESP"}, {"G005", "EXTDELIV"}};
  for (const auto& [key, column] : dates) {
    bool present = false;
    for (const auto& p : header) present = present || p.first == key;
    if (present) ok = edit.put(column, runtime::Value(runtime::STOD(pelweb::DeCodeValue(key, header)))) && ok;
  }
  result.stored = ok && edit.commit(xbase::kNotifyFileChange);
  return result;
}

std::string RequestSupplierInvoice(peldll::Supplier& supplier, double extOrder) {
  pelweb::PairList pairs = {{"G000", "6"}};
  const std::optional<std::string> action = pelweb::EncodeAction(pairs);
  pairs.emplace_back("G006", runtime::NTrim(Num(supplier, "EXTREF")));
  pairs.emplace_back("G001", runtime::NTrim(extOrder));
  const std::optional<std::string> header = pelweb::EncodeHeader(pairs);
  if (!action || !header) return "Request Failed";
  const SupplierElementReply r = SupplierElementRequest(supplier, *action + *header);
  return r.ok ? r.text : r.error;
}

OrderStatusResult RequestOrderStatus(peldll::Supplier& supplier, double prefnum) {
  OrderStatusResult result;
  PURCHASEORDER order;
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
  return StoreOrderStatus(prefnum, r.text);
}

bool RefreshOrderStatus(peldll::Supplier& supplier, double prefnum) {
  PURCHASEORDER order;
  if (supplier.eof() || !order.isOpen() || !order.setOrder("PPREFNUM") || !order.seek(runtime::Value(prefnum)))
    return false;
  const runtime::Value received = order.fieldGet("RECDATE"), submitted = order.fieldGet("EXTSUBMIT");
  const double number = Num(order, "EXTORDER");
  if (!received.isEmpty() || submitted.isEmpty() || number == 0) return false;
  const SupplierWebReply reply = SUPPLIERWEBREQUEST(supplier, "RUVOrderStatus=Yes&G001=" + runtime::NTrim(number));
  if (!reply.ok || reply.pairs.empty()) return false;
  pel2dll::RecordEdit edit(order, pel2dll::EditMode::kLock);
  if (!edit) return false;
  const std::pair<const char*, const char*> dates[] = {
      {"G002", "EXTREC"}, {"G003", "EXTPROD"}, {"G004", "EXTDESP"}, {"G005", "EXTDELIV"}, {"G045", "ETA"}};
  bool ok = true, any = false;
  for (const auto& [key, column] : dates) {
    for (const auto& p : reply.pairs) {
      if (p.first != key) continue;
      ok = edit.put(column, runtime::Value(runtime::CTOD(p.second))) && ok;
      any = true;
    }
  }
  return any && ok && edit.commit(0);
}

}  // namespace didodevo
