/*
 * Produces two views of the re-batches in a date range: a list with client, stock and reason, and
 * a table of value, quantity and volume by station. Both walk all the re-batch records, keep those
 * in the period, find the remade item through RBREF and sort by date and time at the end. For the
 * station table, MonitoredStations supplies the list; its size goes to RebatchStatsShape and the
 * list itself to RunRebatchStats, so that columns and row cells line up.
 */
#include "didodevo/reports/rebatch_reports_run.h"

#include <algorithm>

#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/invoice_lists.h"
#include "didodevo/data/production/rebatch.h"
#include "didodevo/data/production/station.h"
#include "didodevo/data/reports/repncrs.h"
#include "didodevo/data/reports/repncrv.h"
#include "didodevo/reports/ncr_reports_run.h"
#include "helpers/pel3dll/code_tables.h"
#include "peldll/tables/column_formats.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

using peldll::ReportColumn;
using runtime::Value;

}  // namespace

const peldll::ReportStructure& RebatchVolumesShape() {
  static const peldll::ReportStructure shape = {
      ReportColumn("CLIENT", 'C', 40, 0, "Client"),
      ReportColumn("ORDER", 'N', 8, 0, "Invoice").Total(0),
      ReportColumn("STOCK", 'C', 50, 0, "Stock"),
      ReportColumn("STATION", 'C', 25, 0, "Station"),
      ReportColumn("RBDATE", 'D', 8, 0, "Date"),
      ReportColumn("RBTIME", 'C', 8, 0, "Time"),
      ReportColumn("REASON", 'C', 25, 0, "Reason"),
      ReportColumn("UNITS", 'N', 12, 4, "Units").Spec(peldll::Percent12).Total(1),
      ReportColumn("VOLUME", 'N', 12, 2, "Volume").Spec(peldll::Dollar12).Total(1),
      ReportColumn("VALUE", 'N', 12, 2, "Value").Spec(peldll::Dollar12).Total(1),
  };
  return shape;
}

peldll::ReportRows RunRebatchVolumes(const RebatchCriteria& c, const peldll::RunProgress& progress) {
  peldll::ReportRows out;
  REBATCH rebatches;
  DELIVERYLISTPROD items;
  INVOICEBLIST orders;
  // Setting the orders is part of the test, because the seeks below depend on them: items by
  // re-batch reference, orders by order number.
  if (!rebatches.isOpen() || !items.isOpen() || !items.setOrder("REBATCH") || !orders.isOpen() ||
      !orders.setOrder("IORDER") || c.start.isBlank() || c.end.isBlank() || c.end < c.start)
    return out;
  const runtime::Array reasons = pel3dll::TableExpand("REBATCH REASON", 2);
  struct Found {
    std::string key;
    peldll::ReportRow row;
  };
  std::vector<Found> found;
  const unsigned count = rebatches.recCount();
  unsigned position = 0;
  // In record order, each kept by its date: the rows are put in date and
  // time order after.
  (void)rebatches.setOrder(0);
  for (bool more = rebatches.goTop(); more && !rebatches.eof(); more = rebatches.skip(1)) {
    // progress is called without a test for an empty one, so the caller must supply it.
    if (!progress(++position, count)) {
      out.aborted = true;
      break;
    }
    const Value date = rebatches.fieldGet("RBDATE");
    if (!date.isDate() || date.date() < c.start || c.end < date.date()) continue;
    const std::string time = runtime::Trim(rebatches.fieldGet("RBTIME").text());
    // The seek happens only for a nonzero RBREF, and the item's fields count only if it succeeds.
    // Without an item, order stays 0, no order is sought and the client is left blank.
    const bool remade = Num(rebatches, "RBREF") != 0 && items.seek(rebatches.fieldGet("RBREF")) && !items.eof();
    const double order = remade ? Num(items, "ORDER") : 0;
    const bool hasOrder = order != 0 && orders.seek(Value(order)) && !orders.eof();
    found.push_back(
        {runtime::DTOS(date.date()) + time,
         {
             Value(hasOrder ? runtime::Left(runtime::AllTrim(orders.SHOWCLIENTNAME()), 40) : ""),
             Value(order),
             Value(remade ? runtime::Left(runtime::AllTrim(items.SHOWSTOCKRAW()), 50) : std::string("Adjustment")),
             Value(runtime::Left(runtime::AllTrim(items.SHOWSTATIONNAME(Num(rebatches, "STATIONREF"))), 25)),
             date,
             Value(time),
             Value(CodeTableText(reasons, Num(rebatches, "RBREASON"))),
             Value(remade ? Num(items, "PIECES") : 0.0),
             Value(remade ? runtime::Round(Num(items, "METRES"), 2) : 0.0),
             Value(remade ? Num(items, "DEBIT") : 0.0),
         }});
  }
  // The key is yyyymmdd followed by the time, so comparing text compares dates first. The stable
  // sort leaves re-batches with the same date and time in record order.
  std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.key < b.key; });
  for (Found& f : found) out.rows.push_back(std::move(f.row));
  return out;
}

// Gives each station's name and number in the sequence of the "monitor" order. No field is tested
// here, so that order alone decides which stations appear. An empty list makes RunRebatchStats
// return no rows.
std::vector<std::pair<std::string, double>> MonitoredStations() {
  std::vector<std::pair<std::string, double>> out;
  STATION stations;
  if (!stations.isOpen() || !stations.setOrder("monitor")) return out;
  for (bool more = stations.goTop(); more && !stations.eof(); more = stations.skip(1))
    out.emplace_back(runtime::Proper(runtime::AllTrim(stations.fieldGet("DESCRIPT").text())),
                     Num(stations, "STATIONREF"));
  return out;
}

// Five leading columns, then three for each station: 2 stations give 5 + 2 * 3 = 11. The count
// must be the size of the list given to RunRebatchStats, which fills its cells in this same
// sequence.
peldll::ReportStructure RebatchStatsShape(size_t stations) {
  peldll::ReportStructure s = {
      ReportColumn("ORDER", 'N', 8, 0, "Order").Closed().Total(0),
      ReportColumn("REASON", 'C', 25, 0, "Reason").Group(1),
      ReportColumn("DT", 'N', 12, 2, "Value $").Spec(peldll::Dollar12).Group(2).Total(1),
      ReportColumn("QT", 'N', 6, 0, "Qty").Spec(peldll::Numeric6).Group(2).Total(1),
      ReportColumn("VT", 'N', 12, 4, "Volume").Spec(peldll::Percent12).Group(2).Total(1),
  };
  for (size_t i = 1; i <= stations; ++i) {
    const std::string n = std::to_string(i);
    // Groups 1 and 2 are taken by the reason and the overall figures, so the first station is
    // group 3.
    const int group = static_cast<int>(i) + 2;
    s.push_back(ReportColumn("D" + n, 'N', 12, 2, "Value $").Spec(peldll::Dollar12).Group(group).Total(1));
    s.push_back(ReportColumn("Q" + n, 'N', 6, 0, "Qty").Spec(peldll::Numeric6).Group(group).Total(1));
    s.push_back(ReportColumn("V" + n, 'N', 12, 4, "Volume").Spec(peldll::Percent12).Group(group).Total(1));
  }
  return s;
}

peldll::ReportRows RunRebatchStats(const RebatchCriteria& c,
                                   const std::vector<std::pair<std::string, double>>& stations,
                                   const peldll::RunProgress& progress) {
  peldll::ReportRows out;
  // Tested before the tables are used: without stations no re-batch could be placed in a column.
  if (stations.empty() || c.start.isBlank() || c.end.isBlank() || c.end < c.start) return out;
  REBATCH rebatches;
  DELIVERYLISTPROD items;
  if (!rebatches.isOpen() || !items.isOpen() || !items.setOrder("REBATCH")) return out;
  const runtime::Array reasons = pel3dll::TableExpand("REBATCH REASON", 2);
  struct Found {
    std::string key;
    peldll::ReportRow row;
  };
  std::vector<Found> found;
  (void)rebatches.setOrder(0);
  unsigned position = 0;
  const unsigned count = rebatches.recCount();
  for (bool more = rebatches.goTop(); more && !rebatches.eof(); more = rebatches.skip(1)) {
    if (!progress(++position, count)) {
      out.aborted = true;
      break;
    }
    const Value date = rebatches.fieldGet("RBDATE");
    if (!date.isDate() || date.date() < c.start || c.end < date.date()) continue;
    const double station = Num(rebatches, "STATIONREF");
    // Finds the station's place in the list, which is also its place among the column triples. A
    // re-batch at a station outside the list is dropped, so the overall figures cover the listed
    // stations only.
    size_t at = 0;
    while (at < stations.size() && stations[at].second != station) ++at;
    if (at == stations.size()) continue;
    const bool remade = Num(rebatches, "RBREF") != 0 && items.seek(rebatches.fieldGet("RBREF")) && !items.eof();
    // A re-batch without a remade item still gets a row with its reason, but all its figures are
    // 0. Metres keep four decimals to match the volume columns here, where the list above rounds
    // to two.
    const double value = remade ? Num(items, "DEBIT") : 0, pieces = remade ? Num(items, "PIECES") : 0,
                 metres = remade ? runtime::Round(Num(items, "METRES"), 4) : 0;
    peldll::ReportRow row = {Value(remade ? Num(items, "ORDER") : 0.0),
                             Value(CodeTableText(reasons, Num(rebatches, "RBREASON"))), Value(value), Value(pieces),
                             Value(metres)};
    // The figures are repeated under the re-batch's own station and the others get zeros. With 2
    // stations and at = 1, a value of 50, 2 pieces and 1.5 metres give 50, 2, 1.5, then 0, 0, 0,
    // then 50, 2, 1.5.
    for (size_t i = 0; i < stations.size(); ++i) {
      row.push_back(Value(i == at ? value : 0.0));
      row.push_back(Value(i == at ? pieces : 0.0));
      row.push_back(Value(i == at ? metres : 0.0));
    }
    // This row has no date or time column, so the key has to carry both until the sort.
    found.push_back({runtime::DTOS(date.date()) + runtime::Trim(rebatches.fieldGet("RBTIME").text()), std::move(row)});
  }
  std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.key < b.key; });
  // The keys are dropped here and only the rows move on, including those gathered before a stop.
  for (Found& f : found) out.rows.push_back(std::move(f.row));
  return out;
}

}  // namespace didodevo::reports
