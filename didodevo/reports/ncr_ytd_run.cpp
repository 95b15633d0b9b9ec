#include "didodevo/reports/ncr_ytd_run.h"

#include <map>
#include <string>

#include "didodevo/business/lookup_lists.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/financial_year.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/production/ncr.h"
#include "didodevo/stock/stock_sales_base.h"
#include "helpers/pel3dll/code_tables.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

using runtime::Date;
using runtime::Value;

struct Sums {
  std::string name;
  double val[12] = {}, serv[12] = {}, vol[12] = {}, unit[12] = {};
  double valTot = 0, servTot = 0, volTot = 0, unitTot = 0;
};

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

peldll::ReportStructure NcrYtdShape(NcrYtdBy by) {
  peldll::ReportStructure s = stock::StockSalesStructure();
  peldll::StructureRemoveColumns(s, {"high", "low", "length", "width", "depart", "pstatus", "pur", "pro", "thick",
                                     "limit", "mlimit", "pcent", "aveunit"});
  for (peldll::ReportColumn& col : s) {
    if (col.name == "PRODUCT") col.closed = true;
    // The key is a code, not a client: nothing to open.
    if (col.name == "SEARCHNAME" || col.name == "CLIENTREF") col.DrillDown("");
  }
  peldll::StructureHeadingChange(s, {{"searchname", NcrYtdHeading(by)}});
  return s;
}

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
  std::map<int, Sums> rows;
  const unsigned count = orders.keyCount();
  unsigned position = 0;
  for (bool more = orders.goTop(); more && !orders.eof(); more = orders.skip(1)) {
    if (!progress(++position, count)) {
      out.aborted = true;
      break;
    }
    const double ncr = Num(orders, "NCRREF");
    if (ncr == 0) continue;
    const int code = ncrOpen && ncrs.seek(Value(ncr)) && !ncrs.eof() ? static_cast<int>(Num(ncrs, Field(c.by))) : 0;
    if (code == 0) continue;
    const Date date = orders.fieldGet(dateColumn).date();
    auto [at, added] = rows.try_emplace(code);
    if (added) at->second.name = pel3dll::TableGet(codes, code);
    if (date.isBlank()) continue;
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
    Sums& s = at->second;
    const int m = MonthFromJuly(date.month());
    s.val[m] += value;
    s.serv[m] += services;
    s.vol[m] += metres;
    s.unit[m] += pieces;
    s.valTot += value;
    s.servTot += services;
    s.volTot += metres;
    s.unitTot += pieces;
  }
  double grand = 0;
  for (const auto& [code, s] : rows) grand += s.valTot;
  const double months = YtdMonths(c.start, c.end);
  for (const auto& [code, s] : rows) {
    peldll::ReportRow row;
    for (const peldll::ReportColumn& col : stock::StockSalesStructure()) {
      const std::string& n = col.name;
      Value v = col.type == 'C' ? Value(std::string()) : Value(0.0);
      if (n == "CLIENTREF") v = Value(static_cast<double>(code));
      if (n == "SEARCHNAME") v = Value(s.name);
      if (n == "VALTOT") v = Value(s.valTot);
      if (n == "SERVTOT") v = Value(s.servTot);
      if (n == "VOLTOT") v = Value(s.volTot);
      if (n == "UNITTOT") v = Value(s.unitTot);
      // Averages over the months of the chosen range, as the other year-to-date reports.
      if (n == "AVEVAL") v = Value(s.valTot / months);
      if (n == "AVEVOL") v = Value(s.volTot / months);
      if (n == "HIGHJUL") v = Value(s.valTot);
      if (n == "HIGHAUG") v = Value(grand == 0 ? 0.0 : s.valTot / grand * 100);
      for (int m = 0; m < 12; ++m) {
        const std::string month = runtime::Upper(stock::kSalesMonths[m]);
        if (n == "VAL" + month) v = Value(s.val[m]);
        if (n == "SERV" + month) v = Value(s.serv[m]);
        if (n == "VOL" + month) v = Value(s.vol[m]);
        if (n == "UNIT" + month) v = Value(s.unit[m]);
      }
      row.push_back(std::move(v));
    }
    out.rows.push_back(std::move(row));
  }
  return out;
}

}  // namespace didodevo::reports
