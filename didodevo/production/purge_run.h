#pragma once
// The purge of aged records: settled payments with the orders they paid,
// aged orders, running sheets, NCRs, production movements and batches up to
// and including the purge date, and client history 1416 days older.
//
// It runs while other workstations work: each payment goes with its
// allocation lines and the orders it paid, each order with its items and
// their services, in one change of its own. The services go first, then the
// items, then the order header, then the payment, so a run killed part way
// never leaves an item without its order or a service without its item: it
// may leave an order short of items, which the next run with the same date
// takes. Items whose order header is gone (left by an older run) are taken
// before anything else.
#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/date.h"

namespace didodevo::production {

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
  bool stopped = false;
};

// With write false only counts what a purge would delete. advance runs
// before each payment, order and record it examines, with a caption;
// false stops the purge there (every order whole).
PurgeCounts PurgeAged(const PurgeCriteria& criteria, bool write,
                      const std::function<bool(const std::string&)>& advance = {});

// The question asked before a purge: the date and what it will delete.
std::string PurgeQuestion(const PurgeCriteria& criteria, const PurgeCounts& plan);

// The day before which client history goes (1416 days before the purge date).
runtime::Date HistoryCutOff(runtime::Date purgeDate);

}  // namespace didodevo::production
