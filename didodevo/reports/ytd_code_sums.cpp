/*
 * Turns sums kept per code into the rows and columns of a year-to-date grid. A caller gathers
 * figures with Add in a map keyed by code, then AppendYtdCodeRows makes one row of each entry.
 * YtdCodeShape builds the column list separately and drops columns, while the rows keep a value
 * for each column of the full stock sales structure.
 */
#include "didodevo/reports/ytd_code_sums.h"

#include <utility>

#include "didodevo/stock/stock_sales_base.h"
#include "platform/runtime/strfuncs.h"
#include "platform/runtime/value.h"

namespace didodevo::reports {

using runtime::Value;

// month indexes the arrays unchecked, so it must be 0 to 11. Months and totals grow in the same
// call, which keeps them in step.
void YtdCodeSums::Add(int month, double value, double services, double metres, double pieces) {
  val[month] += value;
  serv[month] += services;
  vol[month] += metres;
  unit[month] += pieces;
  valTot += value;
  servTot += services;
  volTot += metres;
  unitTot += pieces;
}

peldll::ReportStructure YtdCodeShape(const char* heading, std::vector<std::string> alsoRemoved) {
  peldll::ReportStructure s = didodevo::stock::StockSalesStructure();
  // A code's row has no client, so no post code either.
  std::vector<std::string> removed = {"high", "low",   "length", "width",  "depart", "pstatus", "pur",
                                      "pro",  "thick", "limit",  "mlimit", "pcent",  "aveunit", "pcode"};
  removed.insert(removed.end(), alsoRemoved.begin(), alsoRemoved.end());
  peldll::StructureRemoveColumns(s, removed);
  for (peldll::ReportColumn& col : s) {
    if (col.name == "PRODUCT") col.closed = true;
    // The key is a code, not a client: nothing to open.
    if (col.name == "SEARCHNAME" || col.name == "CLIENTREF") col.DrillDown("");
  }
  peldll::StructureHeadingChange(s, {{"searchname", heading}});
  return s;
}

// Two passes, as a share needs the grand value first: codes worth 300 and 100 make 400, so their
// shares are 75 and 25, and over 5 months their averages are 60 and 20. months divides as given,
// so it must not be 0. Rows are added after those already in out, by ascending code.
void AppendYtdCodeRows(const std::map<double, YtdCodeSums>& sums, double months, peldll::ReportRows& out) {
  double grand = 0;
  for (const auto& [code, s] : sums) grand += s.valTot;
  for (const auto& [code, s] : sums) {
    peldll::ReportRow row;
    for (const peldll::ReportColumn& col : didodevo::stock::StockSalesStructure()) {
      const std::string& n = col.name;
      // A column that no test below names keeps this blank or zero, so the row's values stay in
      // step with the structure's columns.
      Value v = col.type == 'C' ? Value(std::string()) : Value(0.0);
      if (n == "CLIENTREF") v = Value(code);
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
        const std::string month = runtime::Upper(didodevo::stock::kSalesMonths[m]);
        if (n == "VAL" + month) v = Value(s.val[m]);
        if (n == "SERV" + month) v = Value(s.serv[m]);
        if (n == "VOL" + month) v = Value(s.vol[m]);
        if (n == "UNIT" + month) v = Value(s.unit[m]);
      }
      row.push_back(std::move(v));
    }
    out.rows.push_back(std::move(row));
  }
}

}  // namespace didodevo::reports
