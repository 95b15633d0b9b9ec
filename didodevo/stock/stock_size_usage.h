#pragma once
// The usage of the stock sizes over a period (what the "Stock Size Usage"
// report shows) and the re-order quantities saved from it. A size's usage
// is what its daily ledger rows sent out, cut and broke; its square metres
// are the real area of the pieces (a 1200 x 800 sheet is 0.96 m2), rounded
// only in the totals, and its value those square metres at the row's rate.
// Reading the ledger changes nothing.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/date.h"

namespace didodevo::stock {

struct SizeUsageCriteria {
  runtime::Date start, end;
  std::vector<int> departments, statuses;  // empty: every one
};

struct SizeUsageRow {
  double itemCode = 0, productRef = 0;
  std::string product, thick;
  double length = 0, width = 0;
  // By calendar month, January first (the year is not looked at).
  std::array<double, 12> val{}, vol{}, unit{};
  double valtot = 0, voltot = 0, unittot = 0;
  double aveVal = 0, aveVol = 0, aveUnit = 0;  // totals / 12; units / whole weeks
};

// One row per size used in the period, in the order first used; advance
// (when given) is asked once per ledger row and stops the reading when it
// answers false (the rows so far are kept).
std::vector<SizeUsageRow> StockSizeUsage(const SizeUsageCriteria& criteria, const std::function<bool()>& advance = {});

inline constexpr const char* kLeadTimesNotSet = "Stock Lead Times Not Set - Cannot Save";

struct ReorderLevels {
  double weekAve = 0, minQty = 0, maxQty = 0, reorder = 0;
  bool operator==(const ReorderLevels&) const = default;
};
// From a weekly average (rounded to whole units) and the lead times in
// weeks: minimum = lead x average, re-order point = lead x average +
// margin (the margin in units, as stored), maximum = maximum lead x average.
ReorderLevels ReorderFor(double aveUnit, double leadTime, double margin, double maximum);

struct ReorderSave {
  bool refused = false;  // the lead times are not set: nothing written
  int written = 0;
  int passedOver = 0;  // size not found, held elsewhere, or an average of 0
};
// Writes WEEKAVE, MINQTY, MAXQTY and REORDER of each row's size (each size
// its own change; one held elsewhere is told and passed over).
ReorderSave SaveWeeklyAverages(const std::vector<SizeUsageRow>& rows);

}  // namespace didodevo::stock

namespace didodevo::stock {

// The receipts into stock of each sheet size (Sheets and Tough Sheets) in
// the period, by month, with their real square metres and value at the
// movement's rate; every such size has a row, received or not. monthlyAverage
// is the units received over the calendar months the period touches (a
// quarter's receipts are averaged over 3 months, not 12) and balanceAfter the size's ledger balance on
// the day after the period. Reading changes nothing (no ledger row is
// locked or posted again).
struct PurchasingRow {
  double itemCode = 0, productRef = 0;
  std::string product, thick;
  double length = 0, width = 0;
  double depart = 0, status = 0;
  std::array<double, 12> val{}, vol{}, unit{};
  double valtot = 0, voltot = 0, unittot = 0;
  double monthlyAverage = 0, balanceAfter = 0;
};
// The calendar months from start's to end's, both counted; 1 for an empty
// or reversed period.
int MonthsSpanned(const runtime::Date& start, const runtime::Date& end);
std::vector<PurchasingRow> StockPurchasing(const SizeUsageCriteria& criteria,
                                           const std::function<bool()>& advance = {});

}  // namespace didodevo::stock
