#include "didodevo/reports/daily_production_run.h"

#include <array>
#include <map>

#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/stock/stock.h"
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
  peldll::ReportRows out;
  std::map<runtime::Date, Day> days;
  INVOICE orders;
  DELIVERY items;
  STOCKLOOKUP stock;
  if (orders.isOpen() && orders.setOrder("IDATE")) {
    const bool itemsOpen = items.isOpen() && items.setOrder("DORDER");
    const bool stockOpen = stock.isOpen() && stock.setOrder("PPRODREF");
    std::map<double, bool> laminated;  // stock reference: a laminate
    (void)orders.table().setScope(xbase::ScopeEnd::kTop, Value(first));
    (void)orders.table().setScope(xbase::ScopeEnd::kBottom, Value(last));
    const unsigned count = orders.keyCount();
    unsigned at = 0;
    for (bool more = orders.goTop(); more && !orders.eof(); more = orders.skip(1)) {
      if (progress && !progress(++at, count)) {
        out.aborted = true;
        break;
      }
      if (Num(orders, "NCRREF") != 0) continue;
      Day& day = days[orders.fieldGet("PRINTEDI").date()];
      const Value order = orders.fieldGet("ORDER");
      if (!itemsOpen || !items.seek(order)) continue;
      for (; !items.eof() && Num(items, "ORDER") == order.number(); (void)items.skip(1)) {
        if (!items.ISMERCHCONTRACT()) continue;
        Kind kind = kAnnealed;
        if (Num(items, "TOUGHSTAT") != 0) {
          kind = kToughened;
        } else {
          const double ref = Num(items, "PRODUCTREF");
          auto lami = laminated.find(ref);
          if (lami == laminated.end()) {
            const bool isLami = stockOpen && stock.seek(Value(ref)) && !stock.eof() && stock.ISLAMI();
            lami = laminated.emplace(ref, isLami).first;
          }
          if (lami->second) kind = kLaminated;
        }
        auto& f = day[kind];
        f[0] += items.PRODUCTIONPIECES(false);
        f[1] += Num(items, "METRES");
        f[2] += Num(items, "NETT");
        f[3] += Num(items, "SERVICES");
      }
    }
  }
  for (const auto& [date, day] : days) {
    peldll::ReportRow row{Value(date)};
    for (const auto& f : day) {
      row.emplace_back(f[0]);
      row.emplace_back(runtime::Round(f[1], 4));
      row.emplace_back(runtime::Round(f[2], 2));
      row.emplace_back(runtime::Round(f[3], 2));
    }
    out.rows.push_back(std::move(row));
  }
  return out;
}

}  // namespace didodevo::reports
