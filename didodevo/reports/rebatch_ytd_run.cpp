/*
 * Walks the re-batch records once, keeps those dated within the criteria, and sums the value,
 * metres and pieces of their remade lines by code and month. The code is the reason or the
 * station, and the same choice sets the row caption through RebatchYtdHeading. The result is empty
 * when a date is blank, the period is reversed, or a table or its REBATCH order cannot be had.
 */
#include "didodevo/reports/rebatch_ytd_run.h"

#include <map>
#include <string>

#include "didodevo/data/column_number.h"
#include "didodevo/data/financial_year.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/production/rebatch.h"
#include "didodevo/reports/ncr_reports_run.h"
#include "didodevo/reports/ytd_code_sums.h"
#include "helpers/pel3dll/code_tables.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

using runtime::Value;

const char* RebatchYtdHeading(RebatchYtdBy by) { return by == RebatchYtdBy::kReason ? "Reason" : "Station"; }

peldll::ReportStructure RebatchYtdShape(RebatchYtdBy by) {
  // A re-batch carries no services.
  return YtdCodeShape(RebatchYtdHeading(by), {"serv"});
}

peldll::ReportRows RunRebatchYtd(const RebatchYtdCriteria& c, const peldll::RunProgress& progress) {
  peldll::ReportRows out;
  if (c.start.isBlank() || c.end.isBlank() || c.end < c.start) return out;
  REBATCH rebatches;
  DELIVERYLISTPROD items;
  if (!rebatches.isOpen() || !items.isOpen() || !items.setOrder("REBATCH")) return out;
  const runtime::Array reasons = pel3dll::TableExpand("REBATCH REASON", 2);
  const bool byReason = c.by == RebatchYtdBy::kReason;
  std::map<double, YtdCodeSums> rows;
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
    // The entry is made before the remade line is looked up, so a code whose re-batches have no
    // remade line is still in the map, with nothing added.
    auto [at, added] = rows.try_emplace(code);
    if (added) {
      at->second.name =
          byReason ? CodeTableText(reasons, code) : runtime::Proper(runtime::AllTrim(items.SHOWSTATIONNAME(code)));
    }
    const bool remade = Num(rebatches, "RBREF") != 0 && items.seek(rebatches.fieldGet("RBREF")) && !items.eof();
    if (!remade) continue;
    const double value = Num(items, "DEBIT"), metres = Num(items, "METRES"), pieces = Num(items, "PIECES");
    at->second.Add(MonthFromJuly(date.date().month()), value, 0, metres, pieces);
  }
  // A stopped run still appends what was summed so far, and out.aborted marks it as partial.
  AppendYtdCodeRows(rows, YtdMonths(c.start, c.end), out);
  return out;
}

}  // namespace didodevo::reports
