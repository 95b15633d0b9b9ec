#include "didodevo/reports/daily_production_run.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/orders/item_rules.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/reports/order_items_pass.h"
#include "didodevo/reports/table_scan.h"
#include "peldll/tables/column_formats.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

using peldll::ReportColumn;
using runtime::Value;

enum Kind { kToughened, kLaminated, kAnnealed };
// Per kind: pieces, metres, value, services.
using Day = std::array<std::array<double, 4>, 3>;

}  // namespace

const peldll::ReportStructure& DailyProductionShape() {
  static const peldll::ReportStructure shape = [] {
    peldll::ReportStructure s{ReportColumn("DAY", 'D', 8, 0, "Date").Width(84)};
    const char* letters[3] = {"T", "L", "A"};
    for (int k = 0; k < 3; ++k) {
      const std::string l = letters[k];
      s.push_back(ReportColumn(l + "PIECES", 'N', 8, 0, "Sqs").Spec(peldll::Numeric8).Group(k + 1).Total(1));
      s.push_back(ReportColumn(l + "METRES", 'N', 12, 4, "Metres").Spec(peldll::Percent12).Group(k + 1).Total(1));
      s.push_back(ReportColumn(l + "VALUE", 'N', 12, 2, "Value $").Spec(peldll::Dollar12).Group(k + 1).Total(1));
      s.push_back(ReportColumn(l + "SERVICE", 'N', 12, 2, "Services $").Spec(peldll::Dollar12).Group(k + 1).Total(1));
    }
    return s;
  }();
  return shape;
}

peldll::ReportRows RunDailyProduction(runtime::Date first, runtime::Date last, const peldll::RunProgress& progress) {
  return peldll::HoldRows([&](const peldll::RowSink& sink) { return RunDailyProduction(first, last, progress, sink); });
}

namespace {

peldll::ReportRow RowOf(runtime::Date date, const Day& day) {
  peldll::ReportRow row{Value(date)};
  for (const auto& f : day) {
    row.emplace_back(f[0]);
    row.emplace_back(runtime::Round(f[1], 4));
    row.emplace_back(runtime::Round(f[2], 2));
    row.emplace_back(runtime::Round(f[3], 2));
  }
  return row;
}

void Add(Day& to, const Day& from) {
  for (size_t k = 0; k < to.size(); ++k)
    for (size_t i = 0; i < to[k].size(); ++i) to[k][i] += from[k][i];
}

}  // namespace

bool RunDailyProduction(runtime::Date first, runtime::Date last, const peldll::RunProgress& progress,
                        const peldll::RowSink& sink) {
  INVOICE orders;
  DELIVERY items;
  STOCKLOOKUP stock;
  if (!orders.isOpen() || !orders.setOrder("IDATE")) return false;
  const bool itemsOpen = items.isOpen() && items.setOrder("DORDER");
  const bool stockOpen = stock.isOpen() && stock.setOrder("PPRODREF");
  std::map<double, bool> laminated;  // stock reference: a laminate
  auto isLaminated = [&](double ref) {
    auto lami = laminated.find(ref);
    if (lami == laminated.end()) {
      const bool isLami = stockOpen && stock.seek(Value(ref)) && !stock.eof() && stock.ISLAMI();
      lami = laminated.emplace(ref, isLami).first;
    }
    return lami->second;
  };
  (void)orders.table().setScope(xbase::ScopeEnd::kTop, Value(first));
  (void)orders.table().setScope(xbase::ScopeEnd::kBottom, Value(last));
  // The orders come by their invoice date: a day's row is whole, and handed
  // on, once the walk has passed it.
  runtime::Date on;
  Day day{};
  bool open = false;
  auto dayOf = [&](runtime::Date date) -> Day* {
    if (open && date == on) return &day;
    if (open && !sink(RowOf(on, day))) return nullptr;
    on = date;
    day = Day{};
    open = true;
    return &day;
  };
  // A stop keeps the days so far, the last as far as it went.
  auto stop = [&] {
    if (open) (void)sink(RowOf(on, day));
    return true;
  };
  const unsigned count = orders.keyCount();
  // Many orders: the first page's days through the tag, the rest in passes.
  const bool pass = itemsOpen && !first.isBlank() && !last.isBlank() && PassBetter(orders.table(), 1, count);
  const uint32_t walkRows = pass ? WalkThenPassNow().firstRows : UINT32_MAX;
  unsigned at = 0;
  bool ended = true;
  for (bool more = orders.goTop(); more && !orders.eof(); more = orders.skip(1)) {
    // The walk ends where a day does, so that the first day's row shows at once.
    if (at >= walkRows && !(open && orders.fieldGet("PRINTEDI").date() == on)) {
      ended = false;
      // The day walked is whole: no later order is of it.
      if (open && !sink(RowOf(on, day))) return true;
      open = false;
      break;
    }
    if (progress && !progress(++at, count)) return stop();
    if (Num(orders, "NCRREF") != 0) continue;
    Day* d = dayOf(orders.fieldGet("PRINTEDI").date());
    if (d == nullptr) return true;
    const Value order = orders.fieldGet("ORDER");
    if (!itemsOpen || !items.seek(order)) continue;
    for (; !items.eof() && Num(items, "ORDER") == order.number(); (void)items.skip(1)) {
      if (!items.ISMERCHCONTRACT()) continue;
      Kind kind = kAnnealed;
      if (Num(items, "TOUGHSTAT") != 0) {
        kind = kToughened;
      } else if (isLaminated(Num(items, "PRODUCTREF"))) {
        kind = kLaminated;
      }
      auto& f = (*d)[kind];
      f[0] += items.PRODUCTIONPIECES(false);
      f[1] += Num(items, "METRES");
      f[2] += Num(items, "NETT");
      f[3] += Num(items, "SERVICES");
    }
  }
  if (!ended) {
    // The tag's entries from the order the walk stopped on (by date, then
    // record), found in a pass of the orders, their items in a pass of the items.
    const OrderPlace from{DateOf(orders, "PRINTEDI").julian(), orders.recNo()};
    const double total = static_cast<double>(orders.recCount()) + items.recCount();
    std::vector<OrderPlace> rest;
    std::vector<Day> sums;
    if (!SumOrdersFrom(
            orders.table(), items.table(), from, {"PRINTEDI", "NCRREF"},
            [&](const TableScan& scan) {
              const runtime::Date date = scan.DateOf(0);
              if (date.isBlank() || date < first || last < date || scan.Num(1) != 0) return runtime::Date();
              return date;
            },
            {"TRANTYPE", "TOUGHSTAT", "PRODUCTREF", "PIECES", "PIECESRB", "METRES", "NETT", "SERVICES"},
            [&](double read) {
              const double share = read / std::max(1.0, total);
              return !progress || progress(at + static_cast<unsigned>(share * (count - std::min(count, at))), count);
            },
            [&](Day& sum, const TableScan& item) {
              const auto type = static_cast<int>(std::llround(item.Num(0)));
              if (type != didodevo::orders::kOrderGoods && type != didodevo::orders::kContractGoods) return;
              const Kind kind = item.Num(1) != 0 ? kToughened : isLaminated(item.Num(2)) ? kLaminated : kAnnealed;
              auto& f = sum[kind];
              f[0] += didodevo::orders::ProductionPieces(static_cast<int>(std::llround(item.Num(3))),
                                                         static_cast<int>(std::llround(item.Num(4))), false);
              f[1] += item.Num(5);
              f[2] += item.Num(6);
              f[3] += item.Num(7);
            },
            &rest, &sums))
      return true;
    for (size_t i = 0; i < rest.size(); ++i) {
      if (progress && !progress(at, count)) return stop();
      Day* d = dayOf(runtime::Date(rest[i].day));
      if (d == nullptr) return true;
      Add(*d, sums[i]);
    }
  }
  return open && !sink(RowOf(on, day));
}

}  // namespace didodevo::reports
