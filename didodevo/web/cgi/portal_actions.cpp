/*
 * Keeps the action rows sorted by rank as handler files register them during static
 * initialisation, and holds the one shared set of request hooks.
 */
#include "didodevo/web/cgi/portal_actions.h"

#include <algorithm>

#include "helpers/pel3dll/log_file.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::web {

namespace {
// Built on the first call, so a static in another file can add its row whatever the initialisation
// order.
std::vector<PortalAction>& Table() {
  static std::vector<PortalAction> table;
  return table;
}
}  // namespace

bool AddPortalAction(PortalAction action) {
  std::vector<PortalAction>& table = Table();
  const std::string name = runtime::Upper(action.parameter);
  for (const PortalAction& row : table) {
    if (runtime::Upper(row.parameter) == name) {
      pel3dll::LogMessage("Portal action registered twice : " + action.parameter);
      return false;
    }
  }
  // upper_bound places a row after those of equal rank, so ties keep their order of registration.
  auto at = std::upper_bound(table.begin(), table.end(), action.rank,
                             [](int rank, const PortalAction& row) { return rank < row.rank; });
  table.insert(at, std::move(action));
  return true;
}

const std::vector<PortalAction>& PortalActions() { return Table(); }

PortalRequestHooks& PortalHooks() {
  static PortalRequestHooks hooks;
  return hooks;
}

}  // namespace didodevo::web
