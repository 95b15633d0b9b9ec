#pragma once
// The engine table behind a window's data server: what the record helpers
// lock and release, and what the grid kit asks for filters and direction.
// A server that is an engine table or a table object of the table library
// has one; an in-memory table has none (nothing to lock).
#include <optional>

#include "helpers/pel3dll/record_lock.h"
#include "platform/xbase/data_server.h"

namespace peldll {

// The helpers' reference to the server's table; nullopt for a server
// without one.
std::optional<pel3dll::TableRef> LockTargetOf(xbase::DataServer& server);

// Moves the server to recno without telling its clients: a window's save
// visits the record it loaded and comes back, the list need not follow.
bool GoQuietly(xbase::DataServer& server, uint32_t recno);

// Teaches the grid kit the table objects of the table library (idempotent).
void RegisterTableObjectsWithGrids();

}  // namespace peldll
