#include "didodevo/reports/ncr_ytd_run.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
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
  if (!c.start.isBlank() && !c.end.isBlank()) {
    // The remakes met in the tag's order (by date, then record): found in a
    // pass of the orders when the period holds many, else through the tag
    // alone and read where they lie, in file order. Their items are found
    // through the items' tag alone and read so too, rather than a seek into
    // the items a remake.
    struct Remake {
      int32_t julian = 0;
      uint32_t recno = 0;
      double ncr = 0, order = 0;
      int code = 0;
    };
    std::vector<Remake> remakes;
    TableScan scan(orders.table(), {dateColumn, "NCRREF", "ORDER"});
    const auto keep = [&] {
      const Date on = scan.DateOf(0);
      if (!on.isBlank() && !(on < c.start) && !(c.end < on) && scan.Num(1) != 0)
        remakes.push_back({on.julian(), scan.recNo(), scan.Num(1), scan.Num(2)});
      return true;
    };
    bool read = false;
    if (PassBetter(orders.table(), 1, count)) {
      read = scan.Each(
          [&] {
            return progress(1 + static_cast<unsigned>(static_cast<double>(scan.read()) /
                                                      std::max(1u, orders.recCount()) * (count / 2)),
                            count);
          },
          keep);
    } else {
      std::vector<uint32_t> recnos;
      xbase::Table& t = orders.table();
      t.setDeletedHidden(false);
      read = true;
      for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1)) {
        if (recnos.size() % 4096 == 0 && !progress(1 + static_cast<unsigned>(recnos.size() / 2), count)) {
          read = false;
          break;
        }
        recnos.push_back(t.recNo());
      }
      t.setDeletedHidden(std::nullopt);
      std::sort(recnos.begin(), recnos.end());
      read = read && scan.EachOf(recnos, keep);
    }
    if (!read) {
      out.aborted = true;
      return out;
    }
    std::sort(remakes.begin(), remakes.end(), [](const Remake& a, const Remake& b) {
      return std::tie(a.julian, a.recno) < std::tie(b.julian, b.recno);
    });
    // Each remake's code; the items of those with one.
    struct Sums {
      double metres = 0, value = 0, services = 0, pieces = 0;
    };
    std::map<double, Sums> sums;
    for (Remake& r : remakes) {
      r.code = ncrOpen && ncrs.seek(Value(r.ncr)) && !ncrs.eof() ? static_cast<int>(Num(ncrs, Field(c.by))) : 0;
      if (r.code != 0) sums.try_emplace(r.order);
    }
    if (itemsOpen && !sums.empty()) {
      // Rising order numbers walk the tag's pages in turn; the records are
      // not read until every number is known (deleted ones are left out by
      // the read).
      std::vector<uint32_t> recnos;
      xbase::Table& t = items.table();
      t.setDeletedHidden(false);
      for (const auto& [order, unused] : sums) {
        if (!t.setScope(xbase::ScopeEnd::kTop, Value(order)) || !t.setScope(xbase::ScopeEnd::kBottom, Value(order)))
          continue;
        for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1)) recnos.push_back(t.recNo());
      }
      t.clearScope();
      t.setDeletedHidden(std::nullopt);
      std::sort(recnos.begin(), recnos.end());
      recnos.erase(std::unique(recnos.begin(), recnos.end()), recnos.end());
      TableScan itemScan(t, {"ORDER", "METRES", "NCRVALUE", "SERVICES", "PIECES"});
      (void)itemScan.EachOf(recnos, [&] {
        auto at = sums.find(itemScan.Num(0));
        if (at == sums.end()) return true;
        Sums& s = at->second;
        s.metres += itemScan.Num(1);
        s.value += itemScan.Num(2);
        s.services += itemScan.Num(3);
        s.pieces += static_cast<int>(itemScan.Num(4));
        return true;
      });
    }
    for (size_t i = 0; i < remakes.size(); ++i) {
      if (!progress(count / 2 + static_cast<unsigned>(i * (count - count / 2) / remakes.size()) + 1, count)) {
        out.aborted = true;
        break;
      }
      const Remake& r = remakes[i];
      if (r.code == 0) continue;
      auto [at, added] = rows.try_emplace(r.code);
      if (added) at->second.name = pel3dll::TableGet(codes, r.code);
      const Date date(r.julian);
      if (date.isBlank()) continue;
      const Sums& s = sums[r.order];
      at->second.Add(MonthFromJuly(date.month()), s.value, s.services, s.metres, s.pieces);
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
