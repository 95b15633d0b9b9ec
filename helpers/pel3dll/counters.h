#pragma once
// Reference counters, the user number and the rights test.
//
// A counter is a numeric field of a record holding the last number handed
// out (0 when never used). Its width w bounds the numbers: the largest is
// 10^w - 1. The caller locks the counter's record first (WebRecLockNS or
// RecLockNS), takes the number, and releases the record afterwards, which
// commits the new value; these helpers neither lock nor commit.
#include <cstdint>
#include <string_view>

#include "helpers/pel3dll/record_lock.h"

namespace pel3dll {

// Reserves count numbers and returns the first of them; the field then
// holds the last. When the current value c is at least 10^w - count, the
// counter restarts so that the block is 1 to count. A count of 0 returns
// c + 1 and leaves the field as it is.
// Returns 0 (and logs "Unable to Update Counter <field> - File : <name>")
// when the field is missing or not numeric, the count is negative or wider
// than the field, or the new value did not take after a few writes (the
// record is not locked, the table is read-only).
int64_t WebGetNextBulkReference(const TableRef& t, std::string_view field, int64_t count);
// WebGetNextBulkReference with a count of 1.
int64_t WebGetNextReference(const TableRef& t, std::string_view field);
// The same counter, under the name the program's numbering routines call.
int64_t GetNextReference(const TableRef& t, std::string_view field);

// The logged-on user's number (the pay number), 0 at start: a non-zero
// argument, negative ones included, is stored; 0 only reads.
int64_t SetPayno(int64_t number = 0);

// True when the rights word and the right share at least one set bit.
bool SecurityExpand(int64_t rights, int64_t right);

}  // namespace pel3dll
