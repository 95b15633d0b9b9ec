/*
 * Totals what each stock size used or received over a period, and turns weekly usage into reorder
 * levels. StockSizeUsage reads the daily ledger, and the weekly average in each of its rows is
 * what SaveWeeklyAverages passes to ReorderFor and writes to the size. StockPurchasing starts from
 * the other end: it walks the sizes and looks up the receipts of each. Both listings round only
 * after summing, and when advance answers false they stop and return the rows gathered so far.
 */
#include "didodevo/stock/stock_size_usage.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/stock/stock_level.h"
#include "didodevo/data/stock/stock_size.h"
#include "didodevo/data/stock/store.h"
#include "didodevo/data/stock/stock.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::stock {

namespace {

double Number(xbase::DataServer& s, const char* column) {
  const runtime::Value v = s.fieldGet(column);
  return v.isNumber() ? v.number() : 0;
}

bool Chosen(const std::vector<int>& list, double code) {
  // An empty list sets no limit and lets every code through.
  return list.empty() || std::find(list.begin(), list.end(), static_cast<int>(code)) != list.end();
}

}  // namespace

std::vector<SizeUsageRow> StockSizeUsage(const SizeUsageCriteria& c, const std::function<bool()>& advance) {
  std::vector<SizeUsageRow> rows;
  // Holds positions in rows, not pointers, since a growing vector may move its elements.
  std::map<double, size_t> byItem;
  didodevo::STOCKLEVEL ledger;
  if (!ledger.isOpen() || !ledger.setOrder("ITEMDATE")) return rows;
  // Both end days count: 1 to 28 January is 28 days, so 4 weeks. Days beyond the last whole week
  // are dropped, and a period under 7 days has 0 weeks.
  const int days = c.end.julian() - c.start.julian() + 1;
  const int weeks = days > 0 ? days / 7 : 0;
  for (bool more = ledger.goTop(); more && !ledger.eof(); more = ledger.skip(1)) {
    if (advance && !advance()) break;
    const runtime::Date date = ledger.fieldGet("LEVELDATE").date();
    if (date < c.start || date > c.end) continue;
    const double usage = ledger.GETUSAGE();
    if (usage <= 0) continue;
    if (!Chosen(c.departments, ledger.SHOWDEPARTMENT()) || !Chosen(c.statuses, ledger.SHOWSTATUS())) continue;
    const double item = Number(ledger, "ITEMCODE");
    // rows.size() is the position a new row is about to take; for an item already met the stored
    // position stands.
    auto [at, added] = byItem.try_emplace(item, rows.size());
    if (added) {
      SizeUsageRow r;
      r.itemCode = item;
      r.productRef = Number(ledger, "PRODUCTREF");
      r.product = ledger.SHOWSTOCK() + " " + ledger.SHOWSIZE();
      r.thick = ledger.SHOWTHICK();
      r.length = ledger.SHOWLENGTH();
      r.width = ledger.SHOWWIDTH();
      rows.push_back(std::move(r));
    }
    SizeUsageRow& r = rows[at->second];
    // The pieces' real area; rounding waits for the totals.
    const double metres = usage * r.length * r.width / 1'000'000;
    // Lengths and widths are in millimetres: ten pieces of 2400 by 1200 make 28.8 square metres.
    const double value = metres * Number(ledger, "STOCKPRICE");
    // The slots are calendar months, January at 0, so the same month of two years would share one.
    const int month = date.month() - 1;
    r.val[month] += value;
    r.vol[month] += metres;
    r.unit[month] += usage;
    r.valtot += value;
    r.voltot += metres;
    r.unittot += usage;
  }
  for (SizeUsageRow& r : rows) {
    for (int m = 0; m < 12; ++m) {
      r.val[m] = runtime::Round(r.val[m], 2);
      r.vol[m] = runtime::Round(r.vol[m], 4);
    }
    r.valtot = runtime::Round(r.valtot, 2);
    r.voltot = runtime::Round(r.voltot, 4);
    // Value and area are averaged over twelve months, but units over the whole weeks of the
    // period.
    r.aveVal = runtime::Round(r.valtot / 12, 2);
    r.aveVol = runtime::Round(r.voltot / 12, 2);
    r.aveUnit = weeks > 0 ? runtime::Round(r.unittot / weeks, 2) : 0;
  }
  return rows;
}

// An average of 7.6 with a lead time of 2, a margin of 5 and a maximum of 6 gives 8, 16, 48 and
// 21. The average is rounded first, so the levels follow the whole number; the margin is added as
// pieces, not multiplied.
ReorderLevels ReorderFor(double aveUnit, double leadTime, double margin, double maximum) {
  const double average = runtime::Round(aveUnit, 0);
  return {average, leadTime * average, maximum * average, margin + leadTime * average};
}

ReorderSave SaveWeeklyAverages(const std::vector<SizeUsageRow>& rows) {
  ReorderSave out;
  double lead = 0, margin = 0, maximum = 0;
  {
    didodevo::GCP gcp;
    if (gcp.isOpen() && !gcp.eof()) {
      // Cut to whole numbers before the test below, so a setting of 0.5 counts as not set.
      lead = std::trunc(Number(gcp, "STLEADTIME"));
      margin = std::trunc(Number(gcp, "STMARGIN"));
      maximum = std::trunc(Number(gcp, "STMAXIMUM"));
    }
  }
  if (lead == 0 || margin == 0 || maximum == 0) {
    pel2dll::InfoMessage(kLeadTimesNotSet);
    out.refused = true;
    return out;
  }
  didodevo::STOCKSIZE sizes;
  if (!sizes.isOpen() || !sizes.setOrder("ITEMCODE")) return out;
  for (const SizeUsageRow& row : rows) {
    const ReorderLevels levels = ReorderFor(row.aveUnit, lead, margin, maximum);
    // An average that rounds to 0, such as 0.4 a week, leaves the size's present levels alone.
    if (levels.weekAve <= 0 || !sizes.seek(runtime::Value(row.itemCode)) || sizes.eof()) {
      ++out.passedOver;
      continue;
    }
    // Each size is an edit of its own: a refused one is counted as passed over, and sizes already
    // written stay written.
    pel2dll::RecordEdit edit(sizes, pel2dll::EditMode::kLock);
    const bool ok = edit && edit.put("WEEKAVE", runtime::Value(levels.weekAve)) &&
                    edit.put("MINQTY", runtime::Value(levels.minQty)) &&
                    edit.put("MAXQTY", runtime::Value(levels.maxQty)) &&
                    edit.put("REORDER", runtime::Value(levels.reorder)) && edit.commit(xbase::kNotifyRecordChange);
    ok ? ++out.written : ++out.passedOver;
  }
  return out;
}

}  // namespace didodevo::stock

namespace didodevo::stock {

int MonthsSpanned(const runtime::Date& start, const runtime::Date& end) {
  if (start.isBlank() || end.isBlank() || end < start) return 1;
  // From 15 November 2023 to 2 February 2024 this is 12 + 2 - 11 + 1 = 4, the months touched
  // rather than full months. It is at least 1, so callers can divide by it.
  return (end.year() - start.year()) * 12 + end.month() - start.month() + 1;
}

std::vector<PurchasingRow> StockPurchasing(const SizeUsageCriteria& c, const std::function<bool()>& advance) {
  std::vector<PurchasingRow> rows;
  didodevo::STOCKSIZESI sizes;
  didodevo::STORES receipts;
  didodevo::STOCKLEVEL ledger;
  if (!sizes.isOpen() || !receipts.isOpen() || !receipts.setOrder("STOCKITEMI")) return rows;
  (void)sizes.setOrder(0);
  // The closing balance is asked for the day after the period ends.
  const runtime::Date after(c.end.julian() + 1);
  for (bool more = sizes.goTop(); more && !sizes.eof(); more = sizes.skip(1)) {
    if (advance && !advance()) break;
    if (sizes.SHOWSTOCKEOF()) continue;
    const double type = sizes.SHOWTYPE();
    // "Sheets" and "Tough Sheets", as ASTOCKTYPES numbers them.
    if (type != 1 && type != 5) continue;
    const double depart = Number(sizes.stock(), "DEPART"), status = Number(sizes.stock(), "PSTATUS");
    if (!Chosen(c.departments, depart) || !Chosen(c.statuses, status)) continue;
    PurchasingRow r;
    r.itemCode = Number(sizes, "ITEMCODE");
    r.productRef = Number(sizes, "PRODUCTREF");
    r.product = sizes.SHOWSTOCK();
    r.thick = sizes.SHOWTHICKSTRING();
    r.length = Number(sizes, "HEIGHT");
    r.width = Number(sizes, "WIDTH");
    r.depart = depart;
    r.status = status;
    bool received = false;
    // The seek with this key is soft: without receipts for the item it stops at a later one or the
    // end, and the loop's test ends it at once.
    const std::string key = runtime::Str(r.itemCode, 6);
    (void)receipts.seek(runtime::Value(key), true);
    for (; !receipts.eof() && Number(receipts, "ITEMCODE") == r.itemCode; (void)receipts.skip(1)) {
      const runtime::Date date = receipts.fieldGet("MOVEDATE").date();
      // Relies on an item's receipts coming in date order; otherwise this would cut off some that
      // belong to the period.
      if (date > c.end) break;
      if (date < c.start) continue;
      const double metres = receipts.SHOWVOLUME();
      const int month = date.month() - 1;
      const double quantity = Number(receipts, "QUANTITY");
      r.unit[month] += quantity;
      r.vol[month] += metres;
      r.val[month] += metres * Number(receipts, "STOCKRATE");
      r.unittot += quantity;
      r.voltot += metres;
      r.valtot += metres * Number(receipts, "STOCKRATE");
      received = true;
    }
    // A size without receipts is still listed, but no average or balance is worked out for it.
    if (received) {
      r.monthlyAverage = runtime::Round(r.unittot / MonthsSpanned(c.start, c.end), 2);
      // The balance as the ledger holds it: read, never posted again.
      r.balanceAfter = ledger.isOpen() ? ledger.GETBALANCE(after, r.itemCode).first : 0;
    }
    for (int m = 0; m < 12; ++m) {
      r.val[m] = runtime::Round(r.val[m], 2);
      r.vol[m] = runtime::Round(r.vol[m], 4);
    }
    // Rounded from its own full sum, so it can differ slightly from the rounded months added up.
    r.valtot = runtime::Round(r.valtot, 2);
    r.voltot = runtime::Round(r.voltot, 4);
    rows.push_back(std::move(r));
  }
  return rows;
}

}  // namespace didodevo::stock
