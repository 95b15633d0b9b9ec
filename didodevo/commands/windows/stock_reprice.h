#pragma once
// The re-price of manufactured stock (STOCKREPRICE): every made-up product
// (stock type 3) costs the sum of its components, each component the cost
// of its stock product times its quantity plus its processing services.
//   quantity by the component product's PRODTYPE: 1 pieces x m x m,
//   2 pieces, 3 pieces x m, other 0 (4 decimals);
//   component COST = (PURCHASE + CUTTING + WASTE + MANT when toughened,
//   else MANUF) x quantity (2 decimals) + its services' COST;
//   service COST = SERVCOST x UNITS x the component's PIECES (0 without
//   units).
// A component whose stock product is missing keeps its COST and adds
// nothing. Only values that change are written.
//
// The run holds the file locks of the stock, component and service tables
// in one change and commits before it unlocks: services first, then the
// components, then the products, so a process killed between two commits
// leaves totals not yet updated over lines that are, which the next run
// mends. A table held elsewhere stops the run before any write. The change
// commits the products done (each whole, with its lines) once it holds
// kRecordsPerCheckpoint records, the files still held, so its memory does
// not grow with the tables; a failure half way keeps those products, as a
// stop does, and says so.
#include <functional>

#include "platform/xbase/status.h"

namespace didodevo::commands {

struct RepriceCounts {
  xbase::Status status;   // a table that could not be opened, locked or written
  size_t walked = 0;      // products walked
  size_t products = 0;    // products whose PURCHASE changes
  size_t components = 0;  // component lines whose COST changes
  size_t services = 0;    // service lines whose COST changes
  bool stopped = false;   // advance() said stop: the products before stay re-priced
  bool saved = false;     // a failure came after products were committed (counted above)
};

// With write false it takes no lock and counts what a run would change.
// advance runs once per product before it is re-priced; false stops there.
RepriceCounts RepriceManufactured(bool write, const std::function<bool()>& advance = {});

}  // namespace didodevo::commands
