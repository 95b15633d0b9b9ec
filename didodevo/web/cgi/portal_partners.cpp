// The requests of peers: trading partners' "RUV" requests (Tremwick.exe),
// other installations' requests (CorvanCGI.exe) and supplier stock
// requests. Each must come sealed under the key this installation holds
// for its peer (helpers/pelweb/peer_envelope.h), fresh and not seen
// before; the reply is sealed for the same peer. A request that is not is
// refused with one short text and a log line that says why.
#include <algorithm>
#include <ctime>
#include <filesystem>

#include "didodevo/web/cgi/portal.h"
#include "didodevo/web/cgi/portal_actions.h"
#include "didodevo/web/partner_protocol.h"
#include "helpers/pel3dll/log_file.h"
#include "helpers/pel3dll/paths.h"
#include "helpers/pelweb/peer_envelope.h"
#include "platform/net/cgi_context.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::web {

namespace {

constexpr char kRefused[] = "Request Refused";

std::string NonceFolder() { return (std::filesystem::path(pel3dll::SetDataPath()) / "portal" / "nonces").string(); }

struct Opened {
  pelweb::OpenedRequest request;
  bool ok() const { return request.ok; }
};

Opened Open(PELHTTPGLASS& p, const char* entry) {
  Opened o;
  o.request = pelweb::OpenPeerRequest(p.rawData(), pelweb::CurrentPeerSettings(), NonceFolder(), std::time(nullptr));
  if (!o.ok())
    pel3dll::LogMessage(std::string("Portal: ") + entry + " request from " + p.request().remoteAddr + " refused - " +
                        o.request.error);
  return o;
}

// The failed log-ons of partners count with the portal's own: a user id is
// locked out, its caller's address only counted (the portal slows it).
void CountLogons(PELHTTPGLASS& p, GlazierRequests& requests) {
  const auto idKey = [](const std::string& id) { return "id:" + runtime::Upper(runtime::AllTrim(id)); };
  const std::string addressKey = "ip:" + p.request().remoteAddr;
  requests.lockedOut = [&p, idKey](const std::string& id) {
    const bool locked = p.sessions().LockedOut(idKey(id), p.now());
    if (locked) pel3dll::LogMessage("Portal: partner log-on refused while locked out from " + p.request().remoteAddr);
    return locked;
  };
  requests.counted = [&p, idKey, addressKey](const std::string& id, bool verified) {
    if (verified) {
      p.sessions().ClearFailures(idKey(id));
      return;
    }
    // The store counts nothing beside a read that failed (its door): the
    // request is answered as the door answers and the count stays.
    const int failures = p.sessions().CountFailure(idKey(id), p.now());
    if (failures == SessionStore::kNotCounted) return;
    (void)p.sessions().CountFailure(addressKey, p.now());
    pel3dll::LogMessage("Portal: failed partner log-on " + std::to_string(failures) + " from " +
                        p.request().remoteAddr);
  };
}

std::string Glazier(PELHTTPGLASS& p) {
  const Opened o = Open(p, "partner");
  if (!o.ok()) return kRefused;
  const FormPairs form = net::ParseUrlEncoded(o.request.message);
  std::string reply;
  GlazierRequests requests;
  CountLogons(p, requests);
  if (!FormValue(form, "stockrequest").empty())
    reply = PERFORMSTOCKREQUEST(FormValue(form, "stockrequest"), *o.request.peer, requests);
  else {
    // The portal's own statement and invoice requests read the opened
    // request's fields, for the partner's client only.
    p.aParams = form;
    requests.statement = [&p](double client) {
      p.NCLIENTREF = client;
      (void)p.GGGSTATEMENTREQUEST();
    };
    requests.invoice = [&p](double client) {
      p.NCLIENTREF = client;
      (void)p.GGGINVOICEREQUEST();
    };
    reply = DESPATCHGLAZIER(form, *o.request.peer, {}, requests);
  }
  return pelweb::SealPeerReply(*o.request.peer, o.request.nonce, reply);
}

PortalReply Internal(PELHTTPGLASS& p) {
  const Opened o = Open(p, "installation");
  if (!o.ok()) return PlainReply(403, kRefused);
  PortalReply r;
  r.contentType = "application/octet-stream";
  r.body = pelweb::SealPeerReply(*o.request.peer, o.request.nonce,
                                 DESPATCHINTERNAL(p.method(), o.request.message, *o.request.peer));
  return r;
}

// The plain form of the stock request carries the buyer's password and
// prices without a peer key: it is answered only sealed (through
// Tremwick.exe).
std::string StockRequest(PELHTTPGLASS& p) {
  if (pelweb::IsPeerEnvelope(p.rawData())) return Glazier(p);
  pel3dll::LogMessage("Portal: a stock request without its peer key from " + p.request().remoteAddr + " refused");
  return kRefused;
}

[[maybe_unused]] const bool hooked = [] {
  PortalRequestHooks& h = PortalHooks();
  h.glazier = &Glazier;
  h.internal = &Internal;
  h.stockRequest = &StockRequest;
  return true;
}();

}  // namespace

}  // namespace didodevo::web
