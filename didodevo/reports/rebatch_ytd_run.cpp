#include "didodevo/reports/rebatch_ytd_run.h"

#include <map>
#include <string>

#include "didodevo/data/column_number.h"
#include "didodevo/data/financial_year.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/production/rebatch.h"
#include "didodevo/reports/ncr_reports_run.h"
#include "didodevo/stock/stock_sales_base.h"
#include "helpers/pel3dll/code_tables.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

using runtime::Value;

struct Sums {
  std::string name;
  double val[12] = {}, vol[12] = {}, unit[12] = {};
  double valTot = 0, volTot = 0, unitTot = 0;
};

}  // namespace

const char* RebatchYtdHeading(RebatchYtdBy by) { return by == RebatchYtdBy::kReason ? "Reason" : "Station"; }

peldll::ReportStructure RebatchYtdShape(RebatchYtdBy by) {
  peldll::ReportStructure s = stock::StockSalesStructure();
  // A re-batch carries no services.
  peldll::StructureRemoveColumns(s, {"high", "low", "length", "width", "depart", "pstatus", "pur", "pro", "thick",
                                     "limit", "mlimit", "pcent", "aveunit", "serv"});
  for (peldll::ReportColumn& col : s) {
    if (col.name == "PRODUCT") col.closed = true;
    // The key is a reason or a station, not a client: nothing to open.
    if (col.name == "SEARCHNAME" || col.name == "CLIENTREF") col.DrillDown("");
  }
  peldll::StructureHeadingChange(s, {{"searchname", RebatchYtdHeading(by)}});
  return s;
}

peldll::ReportRows RunRebatchYtd(const RebatchYtdCriteria& c, const peldll::RunProgress& progress) {
  peldll::ReportRows out;
  if (c.start.isBlank() || c.end.isBlank() || c.end < c.start) return out;
  REBATCH rebatches;
  DELIVERYLISTPROD items;
  if (!rebatches.isOpen() || !items.isOpen() || !items.setOrder("REBATCH")) return out;
  const runtime::Array reasons = pel3dll::TableExpand("REBATCH REASON", 2);
  const bool byReason = c.by == RebatchYtdBy::kReason;
  std::map<double, Sums> rows;
  (void)rebatches.setOrder(0);
  const unsigned count = rebatches.recCount();
  unsigned position = 0;
  for (bool more = rebatches.goTop(); more && !rebatches.eof(); more = rebatches.skip(1)) {
    if (!progress(++position, count)) {
      out.aborted = true;
      break;
    }
    const Value date = rebatches.fieldGet("RBDATE");
    if (!date.isDate() || date.date().isBlank() || date.date() < c.start || c.end < date.date()) continue;
    const double code = Num(rebatches, byReason ? "RBREASON" : "STATIONREF");
    if (code == 0) continue;
    auto [at, added] = rows.try_emplace(code);
    if (added) {
      at->second.name =
          byReason ? CodeTableText(reasons, code) : runtime::Proper(runtime::AllTrim(items.SHOWSTATIONNAME(code)));
    }
    const bool remade = Num(rebatches, "RBREF") != 0 && items.seek(rebatches.fieldGet("RBREF")) && !items.eof();
    if (!remade) continue;
    const double value = Num(items, "DEBIT"), metres = Num(items, "METRES"), pieces = Num(items, "PIECES");
    Sums& s = at->second;
    const int m = MonthFromJuly(date.date().month());
    s.val[m] += value;
    s.vol[m] += metres;
    s.unit[m] += pieces;
    s.valTot += value;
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
      if (n == "CLIENTREF") v = Value(code);
      if (n == "SEARCHNAME") v = Value(s.name);
      if (n == "VALTOT") v = Value(s.valTot);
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
