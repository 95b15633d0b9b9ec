#pragma once
// Reference counters, the user number and the rights test.
//
// A counter is a numeric field of a record holding the last number handed
// out (0 when never used). Its width w bounds the numbers: the largest is
// 10^w - 1, after which the counter refuses to give out more. The caller locks the counter's record first (WebRecLockNS
// or RecLockNS), takes the number, and releases the record afterwards, which commits the new value; these helpers
// neither lock nor commit; TakeReference does both, holding the record only
// for the take.
//
// A number a record holds already is never given out: the counters of the
// numbers kept in tables (orders, items, stock items, services, clients and
// the rest) look each number up in their tables' index (deleted records
// hold none) and pass over those in use, so a folder whose counters stand
// behind its data (brought from another system, put back from a backup)
// gives out free numbers only.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "helpers/pel3dll/record_lock.h"

namespace pel3dll {

// Reserves count numbers and returns the first of them; the field then
// holds the last. A count of 0 returns c + 1 and leaves the field as it is.
// Returns 0 (and logs "Unable to Update Counter <field> - File : <name>")
// when the field is missing or not numeric, the count is negative or wider
// than the field, or the new value did not take after a few writes (the
// record is not locked, the table is read-only).
// A counter never restarts, since the numbers from 1 are in use: when the
// block would pass the largest number its width holds (10^w - 1), nothing
// is given out, the field stays, and it returns 0 with the refusal
// (CounterFullMessage) logged and put in *refusal when given.
// The tables a counter's numbers are looked up in, opened at the first take
// and kept for the next ones (a form that saves item after item): opening
// them is most of a take's cost. Each lookup still reads what other users
// wrote since; a table with no tag that another program put in its place
// (another file under its name) is opened and read again, and one not there
// is looked for at every take. Kept for one counter of one folder; another
// is opened anew.
class NumberTables {
 public:
  NumberTables();
  ~NumberTables();
  NumberTables(const NumberTables&) = delete;
  NumberTables& operator=(const NumberTables&) = delete;
  // The first number the last take found held in one of these tables (0:
  // none), which it passed over: a caller that moves its counter past the
  // numbers on file learns from it that the counter stood behind them
  // without looking them up again.
  int64_t firstHeld() const;

 private:
  friend int64_t WebGetNextBulkReference(const TableRef&, std::string_view, int64_t, std::string*, NumberTables*);
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// held: the tables kept between takes (nullptr: opened for this take alone).
int64_t WebGetNextBulkReference(const TableRef& t, std::string_view field, int64_t count,
                                std::string* refusal = nullptr, NumberTables* held = nullptr);
// "Counter <FIELD> - File : <name> is full: its largest number <n> is given
// out", the refusal of a counter with no number left.
std::string CounterFullMessage(const TableRef& t, std::string_view field, int64_t largest);
// How long TakeReference waits for a counter another holds: each holder
// keeps it for one take only, so this is a queue of many short holds.
inline constexpr std::chrono::seconds kCounterWait{10};
// Locks the counter's current record (its first when none is current),
// waiting its turn up to kCounterWait, takes count numbers as
// WebGetNextBulkReference does, commits and unlocks at once. A record the
// object holds locked already is the caller's: the numbers are taken under
// that lock and left to the caller's commit. 0 when the record stayed held
// ("Unable to Lock Record - File : <name>: Record In Use", logged and put in
// *refusal) or the counter refused.
int64_t TakeReference(const TableRef& t, std::string_view field, int64_t count = 1, std::string* refusal = nullptr);
// WebGetNextBulkReference with a count of 1.
int64_t WebGetNextReference(const TableRef& t, std::string_view field, std::string* refusal = nullptr);
// The same counter, under the name the program's numbering routines call.
int64_t GetNextReference(const TableRef& t, std::string_view field, std::string* refusal = nullptr);

// The logged-on user's number (the pay number), 0 at start: a non-zero
// argument, negative ones included, is stored; 0 only reads.
int64_t SetPayno(int64_t number = 0);

// True when the rights word and the right share at least one set bit.
bool SecurityExpand(int64_t rights, int64_t right);

}  // namespace pel3dll
