#pragma once
// An order is written only for a client that is there when it is written:
// whatever writes an order for a client (a new order, an item's save, a
// quote made into an order, a contract's new order, the portal and the
// links) holds the client's record in the same change and refuses a client
// deleted meanwhile, read under that lock, never from a record a window
// read before. The client list's Delete takes the same record's lock, so a
// delete waits for the change and then finds its order.
#include <cstdint>
#include <string>

#include "helpers/pel3dll/scoped_change.h"

namespace didodevo {

class CLIENTLOOKUP;

// "Client N Has Been Deleted": no retry mends it.
std::string ClientDeletedText(double clientRef);

// Holds client clientRef in change (Rank::kBalance): through `through` when
// it stands on that client (a client table the change may hold the record
// of already), else through a client table the change keeps. 0, the
// change ended with ClientDeletedText, when the client is not on file or
// its record, as held, is deleted; 0 too when the lock was refused (told as
// the lock). Else the record number held.
uint32_t HoldLiveClient(pel3dll::ScopedChange& change, double clientRef, CLIENTLOOKUP* through = nullptr);

// Whether client clientRef is on file and not deleted, read without its
// lock: for a client whose record the writer does not hold (a branch whose
// head office pays, held by the caller's change through a table of its own).
bool ClientOnFile(double clientRef);

}  // namespace didodevo
