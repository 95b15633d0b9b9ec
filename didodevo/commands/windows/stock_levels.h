#pragma once
// The rebuild of the stock levels (RESETSTOCKLEVELS): every stock item's
// QUANTITY becomes 0, and the stock-level ledger of each stock size is made
// again from its movements dated after the purge date, posted in date and
// time order as a posting makes them (a stock take a row of its own
// holding the count; other movements added into the size's row of their
// day, which opens with the balance before it, the first at 0), each
// row's balance by the balance rule; the size's QUANTITY takes its last
// balance (0 without rows). Movements on or before the purge date, and
// ledger rows of no stock size, are gone afterwards.
//
// The ledger is rewritten in place under the file locks of the stock, size
// and ledger tables, never emptied and packed: each size's new rows
// overwrite its old ones, further ones are appended and its old ones left
// over are deleted after them, so a size never loses its ledger half way. A
// stop keeps the sizes done and leaves the others with their old ledger.
// The change is committed between sizes every few hundred records, so the
// run's memory does not grow with the ledger; a failure then keeps the
// sizes committed before it (and the stock counts at 0), as a stop does.
#include <functional>

#include "platform/runtime/date.h"
#include "platform/xbase/status.h"

namespace didodevo::commands {

struct LevelCounts {
  xbase::Status status;
  size_t items = 0;      // stock items whose QUANTITY becomes 0
  size_t sizes = 0;      // stock sizes walked
  size_t movements = 0;  // movements posted
  size_t rows = 0;       // ledger rows written
  size_t removed = 0;    // ledger rows deleted
  bool stopped = false;
  bool saved = false;  // a failure came after sizes already committed
};

// With write false it takes no lock and counts. advance runs once per size,
// before it; false stops there.
LevelCounts RebuildStockLevels(runtime::Date purgeDate, bool write, const std::function<bool()>& advance = {});

}  // namespace didodevo::commands
