#include "peldll/windows/server_tables.h"

#include "peldll/tables/table_object.h"
#include "platform/grid/server_context.h"
#include "platform/xbase/table.h"

namespace peldll {

std::optional<pel3dll::TableRef> LockTargetOf(xbase::DataServer& server) {
  if (auto* object = dynamic_cast<TableObject*>(&server)) return pel3dll::TableRef(*object);
  if (auto* table = dynamic_cast<xbase::Table*>(&server)) return pel3dll::TableRef(*table);
  return std::nullopt;
}

void RegisterTableObjectsWithGrids() {
  static const bool registered = [] {
    grid::RegisterEngineResolver([](xbase::DataServer& s) {
      grid::Engine e;
      if (auto* object = dynamic_cast<TableObject*>(&s)) e.table = &object->table();
      return e;
    });
    return true;
  }();
  (void)registered;
}

bool GoQuietly(xbase::DataServer& server, uint32_t recno) {
  const bool suspended = server.notificationSuspended();
  server.suspendNotification();
  const bool moved = server.goTo(recno) && !server.eof();
  if (!suspended) server.resetNotification();
  return moved;
}

}  // namespace peldll
