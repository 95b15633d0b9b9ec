#pragma once
// The purge of aged records: settled payments with the orders they paid,
// aged orders, running sheets, NCRs, production movements and batches up to
// and including the purge date, and client history 1416 days older.
//
// It runs while other workstations work: each payment goes with its
// allocation lines and the orders it paid, each order with its items and
// their services, in one change of its own, whole after a kill through the
// change's rollback journal (helpers/pel3dll/scoped_change.h): a run, and
// the purge window, first put back what a killed change left half made, so
// after a kill every order is whole or gone. A purge journal "Purge.jnl"
// that a run of an older version left in the data folder is finished first:
// the orders it names lose what they have left in one change. Items whose
// order header is gone (left by an older run) are taken next.
//
// An order that goes takes its money off the account that pays for it in
// the same change (orders::TakeOrderOffAccount): what its client still owed
// on it, or was owed, leaves the client's figures and its head office's
// with the invoice. An order changed since it was judged (paid meanwhile)
// is left, as one held is. A credit balance owed to the client goes only
// when it lies in the balance range, else it and its payments stay
// (PurgeCounts::credits). A payment whose amount its allocation lines do
// not all take (one with no lines, one with money left) is money owed to
// its client: it stays (PurgeCounts::unallocated); so does an order never
// invoiced with money paid on it, with its payments.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/date.h"

namespace didodevo::production {

inline constexpr const char* kNoPurgeDateText = "Purge Date Not Entered - Enter The Last Date To Purge";

struct PurgeCriteria {
  runtime::Date date;             // records up to and including this day
  double minBal = 0, maxBal = 0;  // the balance range of aged orders, inclusive
  bool rebalance = false;         // re-total every order first
};

struct PurgeCounts {
  size_t payments = 0, orders = 0, items = 0, services = 0;
  size_t runningSheets = 0, ncrs = 0, movements = 0, batches = 0, history = 0;
  size_t orphans = 0;             // items of orders gone, left by a run that was stopped
  std::vector<std::string> held;  // "Order n": held on another workstation, left
  // "Order n ($x)": a credit owed to the client below the range, kept.
  std::vector<std::string> credits;
  // "Payment n ($x)": a payment with money no invoice took (owed to its
  // client), kept with the orders it paid; "Order n ($x Paid, Not
  // Invoiced)": an order never invoiced carrying money paid on it (a
  // deposit), kept with its payments.
  std::vector<std::string> unallocated;
  // What the purged orders weighed on their paying accounts, taken off them
  // with the orders (below 0: credits owed to clients), and how many of the
  // orders carried any.
  double takenOff = 0;
  size_t ordersWithMoney = 0;
  bool stopped = false;
  bool journalFailed = false;  // a change's journal could not be written: stopped there
  // A table the run read could not be read (held elsewhere, its index
  // damaged): why, naming it; stopped, nothing deleted from then on.
  std::string refused;
};

// With write false only counts what a purge would delete. advance runs
// before each payment, order and record it examines, with a caption;
// false stops the purge there (every order whole). A blank date purges
// nothing (stopped).
PurgeCounts PurgeAged(const PurgeCriteria& criteria, bool write,
                      const std::function<bool(const std::string&)>& advance = {});

// The change a run of an older version was making, as its journal names it.
struct PurgeJournal {
  std::vector<double> orders;
  double payment = 0;  // 0: none
};

// The journal in the data folder, as an older run wrote it: whole to
// "Purge.jnl.tmp", flushed to disk and renamed into place; a temporary file
// left behind is never read. A run no longer writes one (its changes have
// their rollback journals); WritePurgeJournal makes one as the older run did.
std::string PurgeJournalPath();
// False when it could not be written and flushed, or when its place holds
// anything but a plain file.
bool WritePurgeJournal(const PurgeJournal& journal);
// The journal a killed run left; none when there is none or it does not
// read whole.
std::optional<PurgeJournal> ReadPurgeJournal();

// Puts back what a killed change left half made, then finishes the change
// an older run left in its purge journal and removes that journal. Records
// held on another workstation keep the purge journal (held, and stopped:
// the run goes no further until it is finished).
PurgeCounts FinishPurgeJournal();

// The question asked before a purge: the date and what it will delete.
std::string PurgeQuestion(const PurgeCriteria& criteria, const PurgeCounts& plan);

// "Purged N Invoices - $X Taken Off Client Accounts": what the purge's
// orders took off their accounts.
std::string PurgedMoneyText(const PurgeCounts& n);

// The day before which client history goes (1416 days before the purge date).
runtime::Date HistoryCutOff(runtime::Date purgeDate);

}  // namespace didodevo::production
