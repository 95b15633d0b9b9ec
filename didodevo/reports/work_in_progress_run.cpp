#include "didodevo/reports/work_in_progress_run.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice_lists.h"
#include "didodevo/data/reports/repsales.h"
#include "didodevo/reports/order_items_pass.h"
#include "didodevo/reports/report_fields.h"
#include "didodevo/reports/table_scan.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

using runtime::Date;
using runtime::Value;

}  // namespace

peldll::ReportRows RunWorkInProgress(const WipCriteria& c, const peldll::RunProgress& progress) {
  return peldll::HoldRows([&](const peldll::RowSink& sink) { return RunWorkInProgress(c, progress, sink); });
}

namespace {

// An order's place in the basis's tag: its key's parts, then its record
// (all three negated in a descending tag).
struct TagPlace {
  double a = 0, b = 0, at = 0;
  uint32_t recno = 0;
  double order = 0;
  bool operator<(const TagPlace& o) const { return a != o.a ? a < o.a : b != o.b ? b < o.b : at < o.at; }
};

}  // namespace

bool RunWorkInProgress(const WipCriteria& c, const peldll::RunProgress& progress, const peldll::RowSink& sink) {
  INVOICEBLIST orders;
  DELIVERY items;
  if (!orders.isOpen()) return false;
  const bool itemsOpen = items.isOpen() && items.setOrder("DORDER");
  bool ordered = false;
  switch (c.basis) {
    case WipBasis::kIntoProduction:
      ordered = orders.setOrder("ORDERPC");
      (void)orders.table().setScope(xbase::ScopeEnd::kTop, Value(c.first));
      (void)orders.table().setScope(xbase::ScopeEnd::kBottom, Value(c.last));
      break;
    case WipBasis::kRequired:
      // Every order number of the last day sorts before the tildes.
      ordered = orders.setOrder("SCHEDDEL");
      (void)orders.table().setScope(xbase::ScopeEnd::kTop, Value(runtime::DTOS(c.first)));
      (void)orders.table().setScope(xbase::ScopeEnd::kBottom, Value(runtime::DTOS(c.last) + "~~~~~~~~"));
      break;
    case WipBasis::kNotInvoiced:
      ordered = orders.setOrder("NOTINV");
      break;
  }
  if (!ordered) return false;
  // The team member's name, once a pay number: finding it opens the users.
  std::map<double, std::string> members;
  auto member = [&] {
    const double payNo = Num(orders.GETCLIENT(), "PAY_NO");
    auto [at, added] = members.try_emplace(payNo);
    if (added) at->second = runtime::Left(runtime::Trim(orders.SHOWUSER(true)), 25);
    return at->second;
  };
  const char* dateColumn = c.basis == WipBasis::kRequired ? "TOBEDEL" : "PRINTEDC";
  auto inPeriod = [&](Date on) {
    return c.basis == WipBasis::kNotInvoiced || !(on.isBlank() || on < c.first || c.last < on);
  };
  auto rowOf = [&](double volume, double units) {
    return peldll::ReportRow{Value(runtime::Left(orders.SHOWCLIENTNAME(), 40)),
                             Value(std::string()),
                             orders.fieldGet("INVDATE"),
                             orders.fieldGet("PRINTEDC"),
                             orders.fieldGet("TOBEDEL"),
                             orders.fieldGet("PRINTEDI"),
                             orders.fieldGet("DINDESP"),
                             Value(orders.DEBITNETT()),
                             Value(Num(orders, "STAX")),
                             orders.fieldGet("ORDER"),
                             Value(runtime::Round(volume, 4)),
                             Value(runtime::Round(units, 4)),
                             Value(member())};
  };
  // The order's volume and units, remakes left out.
  auto itemsOf = [&](double order) {
    std::pair<double, double> sum{0, 0};
    if (itemsOpen && items.seek(Value(order))) {
      for (; !items.eof() && Num(items, "ORDER") == order; (void)items.skip(1)) {
        if (Num(items, "REBATCH") != 0) continue;
        sum.first += Num(items, "METRES");
        sum.second += Num(items, "PIECES");
      }
    }
    return sum;
  };
  // Whether the order orders stands on is one of the run's: the tag's
  // condition, then the walk's.
  auto listed = [&] {
    const Date printed = DateOf(orders, "PRINTEDC"), toBeDel = DateOf(orders, "TOBEDEL");
    if (printed.isBlank() || !DateOf(orders, "DELDATE").isBlank()) return false;
    if (c.basis == WipBasis::kRequired && toBeDel.isBlank()) return false;
    if (c.basis == WipBasis::kNotInvoiced && !DateOf(orders, "PRINTEDI").isBlank()) return false;
    return inPeriod(c.basis == WipBasis::kRequired ? toBeDel : printed);
  };
  const unsigned count = orders.keyCount();
  // Many orders: the first page's through the tag, the rest in passes.
  const uint32_t walkRows =
      itemsOpen && PassBetter(orders.table(), 1, count) ? WalkThenPassNow().firstRows : UINT32_MAX;
  unsigned position = 0;
  uint32_t walked = 0;
  bool ended = true;
  for (bool more = orders.goTop(); more && !orders.eof(); more = orders.skip(1)) {
    if (walked == walkRows) {
      ended = false;
      break;
    }
    if (progress && !progress(++position, count)) return true;
    if (!orders.fieldGet("DELDATE").date().isBlank()) continue;
    if (!inPeriod(orders.fieldGet(dateColumn).date())) continue;
    ++walked;
    const auto [volume, units] = itemsOf(Num(orders, "ORDER"));
    if (!sink(rowOf(volume, units))) return true;
  }
  if (ended) return false;
  // The tag's entries from the order the walk stopped on, found in a pass
  // of the orders, their items in a pass of the items.
  // Keys by date alone (into production), date and order (required), or
  // client and order, descending (not invoiced); the numbers as their
  // texts sort.
  auto placeOf = [&](double client, double order, Date printed, Date toBeDel, uint32_t recno) {
    const double at = recno;
    switch (c.basis) {
      case WipBasis::kIntoProduction:
        return TagPlace{static_cast<double>(printed.julian()), 0, at, recno, order};
      case WipBasis::kRequired:
        return TagPlace{static_cast<double>(toBeDel.julian()), order, at, recno, order};
      case WipBasis::kNotInvoiced:
        break;
    }
    return TagPlace{-client, -order, -at, recno, order};
  };
  const TagPlace from = placeOf(Num(orders, "CLIENTREF"), Num(orders, "ORDER"), DateOf(orders, "PRINTEDC"),
                                DateOf(orders, "TOBEDEL"), orders.recNo());
  const double total = static_cast<double>(orders.recCount()) + items.recCount();
  PassMoment moment(orders.table(), items.table());
  double before = 0;
  bool stopped = false;
  auto going = [&](const TableScan& scan) {
    const double share = (before + static_cast<double>(scan.read())) / std::max(1.0, total);
    stopped =
        progress && !progress(position + static_cast<unsigned>(share * (count - std::min(count, position))), count);
    return !stopped;
  };
  std::vector<TagPlace> rest;
  {
    TableScan scan(orders.table(), {"CLIENTREF", "ORDER", "PRINTEDC", "TOBEDEL", "DELDATE", "PRINTEDI"});
    if (!scan.Each([&] { return going(scan); },
                   [&] {
                     const Date printed = scan.DateOf(2), toBeDel = scan.DateOf(3);
                     // The tag's condition, then the walk's.
                     if (printed.isBlank() || !scan.DateOf(4).isBlank()) return true;
                     if (c.basis == WipBasis::kRequired && toBeDel.isBlank()) return true;
                     if (c.basis == WipBasis::kNotInvoiced && !scan.DateOf(5).isBlank()) return true;
                     if (!inPeriod(c.basis == WipBasis::kRequired ? toBeDel : printed)) return true;
                     const TagPlace p = placeOf(scan.Num(0), scan.Num(1), printed, toBeDel, scan.recNo());
                     if (!(p < from)) rest.push_back(p);
                     return true;
                   }))
      return true;
    before += static_cast<double>(scan.read());
  }
  std::sort(rest.begin(), rest.end());
  std::vector<double> numbers(rest.size());
  for (size_t i = 0; i < rest.size(); ++i) numbers[i] = rest[i].order;
  std::vector<std::pair<double, double>> sums(rest.size());  // volume, units
  if (!EachItemOfOrders(items.table(), numbers, {"REBATCH", "METRES", "PIECES"}, going,
                        [&](uint32_t at, const TableScan& item) {
                          if (item.Num(0) != 0) return;
                          sums[at].first += item.Num(1);
                          sums[at].second += item.Num(2);
                        }))
    return true;
  for (size_t i = 0; i < rest.size(); ++i) {
    if (progress && !progress(position, count)) return true;
    if (!orders.goTo(rest[i].recno)) continue;
    if (moment.held()) {
      if (!sink(rowOf(sums[i].first, sums[i].second))) return true;
      continue;
    }
    // Written since the passes: the order as it stands now, if it is still
    // one of the period's, with its items as they stand.
    if (Num(orders, "ORDER") != rest[i].order || !listed()) continue;
    const auto [volume, units] = itemsOf(rest[i].order);
    if (!sink(rowOf(volume, units))) return true;
  }
  return false;
}

}  // namespace didodevo::reports
