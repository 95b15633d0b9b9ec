#pragma once
// The numbers of new stock items and stock sizes, from the counters
// GCP.PRODUCTREF (4 digits) and GCP.ITEMCODE (6 digits).
#include <cstdint>
#include <string>
#include <string_view>

#include "helpers/pel3dll/record_lock.h"

namespace didodevo {

// The next number of counter `field` of the counter table (its current
// record) that no row of `numbered` holds in its order `tag`: numbers a
// row already holds are passed over, so a counter that an older program
// started again at 1 catches up instead of giving a number twice. Takes
// and releases the counter record's lock itself; `numbered` stays on its
// row. 0, with the reason in *refusal (and the log), when the counter is
// full (it never starts again at 1: "Counter PRODUCTREF - File : GCP is
// full: its largest number 9999 is given out"), its record cannot be
// locked or written, or the tag is missing.
int64_t NextFreeNumber(const pel3dll::TableRef& counters, std::string_view field, const pel3dll::TableRef& numbered,
                       std::string_view tag, std::string* refusal = nullptr);
// A new stock item's PRODUCTREF (STOCK order "PPRODREF") and a new stock
// size's ITEMCODE (STOCKSIZE order "ITEMCODE"), as NextFreeNumber gives them.
int64_t NEWPRODUCTREF(const pel3dll::TableRef& gcp, const pel3dll::TableRef& stock, std::string* refusal = nullptr);
int64_t NEWITEMCODE(const pel3dll::TableRef& gcp, const pel3dll::TableRef& sizes, std::string* refusal = nullptr);

}  // namespace didodevo
