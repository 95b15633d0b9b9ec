#pragma once
// The client portal's action table: which form field starts which handler,
// with the right it needs and the menus of the page it answers with.
//
// A handler file adds its rows, one line each, at namespace scope:
//
//   PORTAL_ACTION(130, "G091", SendClientAccountPage, kRightAccountDetails, 0x1, 0);
//
// DESPATCH tests the rows by rank, lowest first, and runs the first whose
// field is present (Present). Before the handler runs it has checked that a
// session is open, its contact still exists and the page has not expired,
// and that the contact holds every bit of right; it then sets topMask and
// bottomMask from the row, unless the row says kUnchanged. A handler may
// change the masks itself (a page whose buttons depend on the outcome).
#include <cstdint>
#include <string>
#include <vector>

namespace didodevo::web {

class PELHTTPGLASS;
using PortalHandler = void (*)(PELHTTPGLASS& portal);

inline constexpr int64_t kUnchanged = -1;

struct PortalAction {
  int rank = 0;
  std::string parameter;  // the form field, matched as Present matches it
  PortalHandler run = nullptr;
  int64_t right = 0;  // NINTERNET bits the contact must hold; 0 none
  int64_t topMask = kUnchanged;
  int64_t bottomMask = kUnchanged;
};

// The requests that are no page: a supplier's stock request ("stockrequest",
// answered in plain text), a trading partner's "RUV" request (the reply text,
// empty for none) and another installation's request. Set once, by the file
// that answers them, at namespace scope:
//   static const bool hooked = (::didodevo::web::PortalHooks().stockRequest = &Answer, true);
// Unset, the request is answered "Request Not Available".
struct PortalReply;
struct PortalRequestHooks {
  std::string (*stockRequest)(PELHTTPGLASS& portal) = nullptr;
  std::string (*glazier)(PELHTTPGLASS& portal) = nullptr;
  PortalReply (*internal)(PELHTTPGLASS& portal) = nullptr;
};
PortalRequestHooks& PortalHooks();

// Adds a row; returns true so it can initialise a static. A second row for
// the same field is refused (false, and logged when the table is read).
bool AddPortalAction(PortalAction action);
// Every row, by rank.
const std::vector<PortalAction>& PortalActions();

#define PORTAL_ACTION_CONCAT2(a, b) a##b
#define PORTAL_ACTION_CONCAT(a, b) PORTAL_ACTION_CONCAT2(a, b)
#define PORTAL_ACTION(rank, parameter, handler, right, top, bottom)                                                    \
  [[maybe_unused]] static const bool PORTAL_ACTION_CONCAT(portalAction_, __LINE__) = ::didodevo::web::AddPortalAction( \
      ::didodevo::web::PortalAction{(rank), (parameter), (handler), (right), (top), (bottom)})

}  // namespace didodevo::web
