#pragma once
// The requests of peers without pages: trading partners' "RUV" requests
// (DESPATCHGLAZIER), the requests of other installations of this system
// (DESPATCHINTERNAL) and the supplier stock request. Each request has been
// opened from its peer envelope (helpers/pelweb/peer_envelope.h) by the
// handler, which seals the text answered here for the same peer; nothing
// here reads the CGI request or writes a page.
//
// Beyond the logon of each protocol, the peer's grant decides: the client
// account a request acts for must be one the peer's key is bound to, and
// the action one the peer may do; a stopped, closed or on-refer account
// places nothing. Orders are written by the web order writer, all or
// nothing: a request whose item cannot be saved creates no order and the
// reply says why.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "helpers/pelweb/field_record.h"
#include "helpers/pelweb/peer_envelope.h"
#include "platform/runtime/date.h"

namespace didodevo::web {

using FormPairs = std::vector<std::pair<std::string, std::string>>;

// The first value of a parameter, the name matched without regard to case;
// empty when absent.
std::string FormValue(const FormPairs& form, std::string_view name);

// The statement and invoice e-mail requests are the portal's own (the
// handler marks them for the web scanner); DESPATCHGLAZIER calls them for
// the logged-on partner's client once the request is allowed.
struct GlazierRequests {
  std::function<void(double clientRef)> statement;
  std::function<void(double clientRef)> invoice;
  // The portal's count of failed log-ons: whether the user id (or the
  // caller) is locked out now, and each log-on's outcome counted.
  std::function<bool(const std::string& userId)> lockedOut;
  std::function<void(const std::string& userId, bool verified)> counted;
};

// DESPATCHGLAZIER: the reply text before sealing.
std::string DESPATCHGLAZIER(const FormPairs& form, const pelweb::PeerGrant& peer, runtime::Date today = {},
                            const GlazierRequests& requests = {});

// The actions, each for a logged-on partner's client (clientRef, the
// rights of its contact). Exposed for the tests.
std::string GGGDOWNLOADSTOCK(double clientRef);
std::string GGGDOWNLOADSERVICES(double clientRef);
std::string GGGORDERSTATUS(double clientRef, const FormPairs& form);
// sender names who sent it (the key's id and the contact's): the same
// order sent again by the same sender is answered with the order it made.
std::string GGGORDERPUT(double clientRef, int64_t rights, const std::string& contactName, const FormPairs& form,
                        runtime::Date today = {}, const std::string& sender = {});

// DESPATCHINTERNAL: method is the request's; message the opened body.
std::string DESPATCHINTERNAL(const std::string& method, const std::string& message, const pelweb::PeerGrant& peer,
                             runtime::Date today = {});

// PERFORMSTOCKREQUEST: the plain-text reply to "stockrequest".
std::string PERFORMSTOCKREQUEST(const std::string& request, const pelweb::PeerGrant& peer,
                                const GlazierRequests& requests = {});

// The unit price of a stock item for a client as the item form proposes
// it (GETCLIENTPRICE): the client's special price first, else the price
// book at the client's level. priceType 5 toughened, 7 IGU, else cut to
// size; the flags as the callers name them.
double ClientStockPrice(double clientRef, double productRef, int priceType, bool stockSize, bool block,
                        bool toughenedIgu);

// The pair list encoders: key "=" trimmed value, joined by sep.
std::string EncodePairs(const pelweb::PairList& pairs, char sep);
// HTMLEncodeError.
std::string EncodeError(int code, const std::string& message, const std::string& detail = {});

}  // namespace didodevo::web
