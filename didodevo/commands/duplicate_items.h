#pragma once
// The repair of duplicated stock item codes (FIXDUPLICATESTOCKITEM): of the
// stock sizes that share an item code, the first (in record order) keeps
// it and each other one gets a new code of its own from the company
// counter GCP.ITEMCODE. The rows that name a re-coded size follow it: the
// stock-level ledger, the stock movements, the order items and the purchase
// lines, each by its PRODUCTREF and ITEMCODE. A row whose product has two of the sizes that
// shared the code cannot tell which it meant; it keeps the code and is
// counted as unsure.
//
// One change under the file locks of the sizes, the ledger, the movements,
// the order items and the purchase lines and the lock of the settings record; the counter
// commits first, so a number given out is never given again. A table held
// elsewhere stops the run before any write.
#include <string>

#include "platform/xbase/status.h"

namespace didodevo::commands {

struct DuplicateFix {
  xbase::Status status;
  size_t codes = 0;       // item codes that were shared
  size_t recoded = 0;     // sizes given a new code
  size_t references = 0;  // ledger, movement, order and purchase rows moved to a new code
  size_t unsure = 0;      // rows left on the shared code: their product had two of its sizes
};

// With write false it takes no lock and counts what a run would change
// (references and unsure included).
DuplicateFix FixDuplicateItemCodes(bool write);

}  // namespace didodevo::commands
