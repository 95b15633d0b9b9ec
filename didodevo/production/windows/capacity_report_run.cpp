/*
 * Builds one row per chosen station, holding its daily capacity and the amounts dated within
 * fourteen days of the first day. RunCapacityReport creates the zero rows first, then looks up
 * each station, picks the table and order for its kind and lets AddDays sum into the row. EmptyRow
 * and CapacityReportShape must agree on the column order, because cells are addressed by position.
 */
#include "didodevo/production/windows/capacity_report_run.h"

#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/production/station.h"
#include "didodevo/production/station_capacity.h"
#include "didodevo/production/station_kinds.h"
#include "didodevo/production/station_rules.h"
#include "peldll/tables/column_formats.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::production {

namespace {

// A value that is not a number counts as zero, so it cannot upset a sum or match a real station.
double Number(xbase::DataServer& s, int pos) {
  const runtime::Value v = s.fieldGet(pos);
  return v.isNumber() ? v.number() : 0;
}

// Adds the station's rows of the order the table stands in, from its first
// key on, to the day columns of row (2 is Day1).
void AddDays(xbase::DataServer& rows, const LoadMeasure& m, double station, runtime::Date first,
             peldll::ReportRow& row) {
  // If the table lacks one of the measure's fields, the day cells stay zero.
  const int stationPos = rows.fieldPos(m.station);
  const int datePos = rows.fieldPos(m.date);
  const int amountPos = rows.fieldPos(m.amount);
  if (stationPos <= 0 || datePos <= 0 || amountPos <= 0) return;
  (void)rows.seek(runtime::Value(runtime::Str(station, 6)), true);
  // The seek's result is ignored because this condition decides: if the table stands on another
  // station's row or at the end, nothing is added. The loop relies on the order keeping a
  // station's rows together.
  for (; !rows.eof() && Number(rows, stationPos) == station; rows.skip()) {
    const runtime::Value d = rows.fieldGet(datePos);
    if (!d.isDate() || d.date().isBlank()) continue;
    // Whole days from the first day: with 5 January first, a row dated 7 January gives n = 2 and
    // adds to row[4], the Day3 column. Earlier dates and those from day 15 on are left out.
    const int n = d.date().julian() - first.julian();
    if (n < 0 || n >= kReportDays) continue;
    row[2 + n] = runtime::Value(row[2 + n].number() + Number(rows, amountPos));
  }
}

// Seventeen cells: text at 0, capacity at 1, days at 2 to 15 and the station reference last, where
// the run reads it back with row.back().
peldll::ReportRow EmptyRow(const std::string& text, double ref) {
  peldll::ReportRow row;
  row.push_back(runtime::Value(text));
  row.push_back(runtime::Value(0.0));
  for (int n = 0; n < kReportDays; ++n) row.push_back(runtime::Value(0.0));
  row.push_back(runtime::Value(ref));
  return row;
}

}  // namespace

// Day n lies n - 1 days after the first, so day 1 is the first day itself.
std::string CapacityDayHeading(runtime::Date first, int n) { return DayCaption(first.addDays(n - 1)); }

std::string DATEHEADINGSET(runtime::Date first, int n) {
  const runtime::Date d = first.addDays(n - 1);
  if (d.isBlank()) return {};
  return runtime::CDow(d.dayOfWeek()).substr(0, 3) + " " + std::to_string(d.day()) + " " +
         runtime::CMonth(d.month()).substr(0, 3);
}

peldll::ReportStructure CapacityReportShape(runtime::Date first) {
  peldll::ReportStructure s;
  s.push_back(peldll::ReportColumn("Station", 'C', 40, 0, "Station").Total(0));
  s.push_back(peldll::ReportColumn("Capacity", 'N', 12, 0, "Capacity").Spec(peldll::NUMERIC10).Total(0));
  for (int n = 1; n <= kReportDays; ++n)
    s.push_back(peldll::ReportColumn("Day" + std::to_string(n), 'N', 12, 2, CapacityDayHeading(first, n))
                    .Spec(peldll::Dollar12)
                    .Total(1));
  s.push_back(peldll::ReportColumn("Ref", 'N', 6, 0, "Ref").Spec(peldll::Numeric6).Total(0).Closed());
  return s;
}

peldll::ReportRows RunCapacityReport(const CapacityReportCriteria& c, const peldll::RunProgress& progress) {
  peldll::ReportRows out;
  // All rows exist before any work starts, so a stopped run still returns every station.
  for (const auto& [text, ref] : c.stations) out.rows.push_back(EmptyRow(text, ref));
  if (out.rows.empty()) return out;
  STATIONLOOKUP stations;
  DELIVERY items;
  DELSERV services;
  const auto count = static_cast<unsigned>(out.rows.size());
  for (unsigned i = 0; i < count; ++i) {
    if (!progress(i + 1, count)) {
      out.aborted = true;
      break;
    }
    peldll::ReportRow& row = out.rows[i];
    const double ref = row.back().number();
    if (!stations.isOpen() || !stations.seek(runtime::Value(ref)) || !stations.found()) continue;
    StationRates rates;
    for (int r = 0; r < 5; ++r) rates.upd[r] = stations.fieldGet("UPD" + std::to_string(r + 1)).number();
    rates.shiftDay = stations.fieldGet("SHIFTDAY").number();
    rates.shiftHours = stations.fieldGet("SHIFTHOURS").number();
    row[1] = runtime::Value(static_cast<double>(DAILYCAPACITY(rates)));
    LoadMeasure m = LoadMeasureOf(stations.fieldGet("STATTYPE").text());
    // A kind without an order has no load to sum; its row keeps the capacity just set and zero
    // days.
    if (*m.order == 0) continue;
    // The report counts the service lines whose pieces are waiting at the
    // station, as its items are counted by their pending tags.
    if (m.services) m.order = "statpend";
    // The cast gives both branches a common base type, since DELSERV and DELIVERY are different
    // classes.
    xbase::DataServer& table = m.services ? static_cast<xbase::DataServer&>(services) : items;
    if (!table.isOpen() || !table.setOrder(m.order)) continue;
    AddDays(table, m, ref, c.first, row);
  }
  return out;
}

}  // namespace didodevo::production
