#pragma once
// The Stock module's transfers of every client's pending special prices
// into the prices in force (URSPSTOCKTRANSFER, URSPSERVICETRANSFER). Only a
// user with the Stock right runs them; they ask first with the number of
// pending rows, of clients and of the rows in force they replace, run
// under a progress dialog and say at the end what they changed. A client
// without pending rows keeps the prices in force, and an empty pending
// table changes nothing.
#include <cstddef>
#include <string>

#include "didodevo/pricing/special_transfer.h"

class QWidget;

namespace didodevo::pricing {

struct AllTransferAnswer {
  bool done = false;
  size_t moved = 0;    // pending rows put in force
  size_t removed = 0;  // rows in force replaced
  size_t clients = 0;  // clients whose prices were replaced
  std::string told;    // the last message shown
};

// The transfer for one kind; owner: the progress dialog's owner.
AllTransferAnswer TransferAllPendingPrices(SpecialKind kind, QWidget* owner);

}  // namespace didodevo::pricing
