#include "didodevo/reports/ncr_ytd_run.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "didodevo/business/lookup_lists.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/financial_year.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/production/ncr.h"
#include "didodevo/reports/table_scan.h"
#include "didodevo/reports/ytd_code_sums.h"
#include "helpers/pel3dll/code_tables.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

using runtime::Date;
using runtime::Value;

const char* Field(NcrYtdBy by) {
  return by == NcrYtdBy::kReason ? "NCRREASON" : by == NcrYtdBy::kOrigin ? "NCRORIGIN" : "NCRACTION";
}
const runtime::Array& Codes(NcrYtdBy by) {
  return by == NcrYtdBy::kReason ? ANCRREASON(2) : by == NcrYtdBy::kOrigin ? ANCRORIGIN(2) : ANCRACTION(2);
}

}  // namespace

const char* NcrYtdHeading(NcrYtdBy by) {
  return by == NcrYtdBy::kReason ? "Reason" : by == NcrYtdBy::kOrigin ? "Origin" : "Action";
}

peldll::ReportStructure NcrYtdShape(NcrYtdBy by) { return YtdCodeShape(NcrYtdHeading(by)); }

peldll::ReportRows RunNcrYtd(const NcrYtdCriteria& c, const peldll::RunProgress& progress) {
  peldll::ReportRows out;
  INVOICE orders;
  NCR ncrs;
  DELIVERY items;
  if (!orders.isOpen() || !orders.setOrder(c.intoProduction ? "ORDERPC" : "IDATE")) return out;
  const bool ncrOpen = ncrs.isOpen() && ncrs.setOrder("NCRREF");
  const bool itemsOpen = items.isOpen() && items.setOrder("DORDER");
  const runtime::Array& codes = Codes(c.by);
  (void)orders.table().setScope(xbase::ScopeEnd::kTop, Value(c.start));
  (void)orders.table().setScope(xbase::ScopeEnd::kBottom, Value(c.end));
  const char* dateColumn = c.intoProduction ? "PRINTEDC" : "PRINTEDI";
  std::map<double, YtdCodeSums> rows;
  const unsigned count = orders.keyCount();
  // The order orders stands on, of NCR ncr, into its code's month.
  auto add = [&](double ncr) {
    const int code = ncrOpen && ncrs.seek(Value(ncr)) && !ncrs.eof() ? static_cast<int>(Num(ncrs, Field(c.by))) : 0;
    if (code == 0) return;
    const Date date = orders.fieldGet(dateColumn).date();
    auto [at, added] = rows.try_emplace(code);
    if (added) at->second.name = pel3dll::TableGet(codes, code);
    if (date.isBlank()) return;
    double metres = 0, value = 0, services = 0, pieces = 0;
    const Value order = orders.fieldGet("ORDER");
    if (itemsOpen && items.seek(order)) {
      for (; !items.eof() && Num(items, "ORDER") == order.number(); (void)items.skip(1)) {
        metres += Num(items, "METRES");
        value += Num(items, "NCRVALUE");
        services += Num(items, "SERVICES");
        pieces += static_cast<int>(Num(items, "PIECES"));
      }
    }
    at->second.Add(MonthFromJuly(date.month()), value, services, metres, pieces);
  };
  if (!c.start.isBlank() && !c.end.isBlank() && PassBetter(count, orders.recCount())) {
    // Many orders, few of them remakes: the remakes are found in a pass of
    // the orders and met in the tag's order (by date, then record).
    std::vector<std::pair<int32_t, uint32_t>> remakes;
    TableScan scan(orders.table(), {dateColumn, "NCRREF"});
    if (!scan.Each(
            [&] {
              return progress(1 + static_cast<unsigned>(static_cast<double>(scan.read()) /
                                                        std::max(1u, orders.recCount()) * (count / 2)),
                              count);
            },
            [&] {
              const Date on = scan.DateOf(0);
              if (!on.isBlank() && !(on < c.start) && !(c.end < on) && scan.Num(1) != 0)
                remakes.emplace_back(on.julian(), scan.recNo());
              return true;
            })) {
      out.aborted = true;
      return out;
    }
    std::sort(remakes.begin(), remakes.end());
    for (size_t i = 0; i < remakes.size(); ++i) {
      if (!progress(count / 2 + static_cast<unsigned>(i * (count - count / 2) / remakes.size()) + 1, count)) {
        out.aborted = true;
        break;
      }
      if (orders.goTo(remakes[i].second)) add(Num(orders, "NCRREF"));
    }
  } else {
    unsigned position = 0;
    for (bool more = orders.goTop(); more && !orders.eof(); more = orders.skip(1)) {
      if (!progress(++position, count)) {
        out.aborted = true;
        break;
      }
      const double ncr = Num(orders, "NCRREF");
      if (ncr != 0) add(ncr);
    }
  }
  AppendYtdCodeRows(rows, YtdMonths(c.start, c.end), out);
  return out;
}

}  // namespace didodevo::reports
