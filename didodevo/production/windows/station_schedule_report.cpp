/*
 * Collects a station's scheduled and pending items within a date and priority range and prints
 * them as a report. RunStationSchedule picks index orders and fields by the kind of station, walks
 * each order from the station's key and adds one row per item reference. ProcessButton looks up
 * the kind and gives the report centre the column shape together with this row source. PrintReport
 * holds a work table for the length of one print. The cells of a row must keep the number and
 * order of the columns in StationScheduleShape.
 */
#include "didodevo/production/windows/station_schedule_report.h"

#include <set>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/production/station.h"
#include "didodevo/data/reports/repprsch.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/report_print.h"
#include "peldll/tables/column_formats.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::production {

namespace {

using peldll::ReportColumn;
using runtime::Value;

// A thickness of 0 is left blank; 6 becomes "6.00".
std::string ThickText(double t) { return t == 0 ? std::string() : runtime::AllTrim(runtime::Str(t, 9, 2)); }

// Equal ends are shown once: 3 and 3 give "3", 1 and 5 give "1 to 5".
std::string Range(const std::string& from, const std::string& to) { return from == to ? from : from + " to " + to; }

// An empty result, for a station that cannot be found, matches no walk in RunStationSchedule and
// so leads to an empty report.
std::string StationKind(double station) {
  STATIONLOOKUP s;
  if (!s.isOpen() || !s.seek(Value(station)) || s.eof()) return {};
  return runtime::AllTrim(s.fieldGet("STATTYPE").text());
}

}  // namespace

std::string StationScheduleCaption(const std::string& station, const StationScheduleCriteria& c) {
  return runtime::AllTrim(station) + " - " + Range(runtime::DTOC(c.start), runtime::DTOC(c.end)) +
         " - Priority : " + Range(std::to_string(c.lowest), std::to_string(c.highest));
}

// Built on the first call and shared afterwards. The widths of the client, size, location and
// stock columns equal the lengths to which RunStationSchedule cuts those texts, so change both
// together.
const peldll::ReportStructure& StationScheduleShape() {
  static const peldll::ReportStructure shape = {
      ReportColumn("QUANTITY", 'N', 8, 0, "Quantity").Spec(peldll::Numeric8).Total(1),
      ReportColumn("ORDER", 'C', 12, 0, "Invoice"),
      ReportColumn("SCHEDDATE", 'D', 8, 0, "Scheduled"),
      ReportColumn("CLIENT", 'C', 50, 0, "Client"),
      ReportColumn("SIZE", 'C', 11, 0, "Size"),
      ReportColumn("LOCATION1", 'C', 25, 0, "Current"),
      ReportColumn("LOCATION2", 'C', 25, 0, "Next"),
      ReportColumn("DELREF", 'N', 10, 0, "Ref.").Total(0),
      ReportColumn("PRIORITY", 'N', 3, 0, "Priority").Total(0),
      // Text, as the work table holds it.
      ReportColumn("THICK", 'C', 9, 0, "Thick"),
      ReportColumn("PRODUCT", 'C', 25, 0, "Stock"),
  };
  return shape;
}

peldll::ReportRows RunStationSchedule(const StationScheduleCriteria& c, const peldll::RunProgress& progress) {
  peldll::ReportRows out;
  struct Walk {
    std::vector<const char*> orders;
    const char* date = nullptr;
    const char* station = nullptr;
  };
  Walk walk;
  // Servicing stations are walked through their service lines, which carry their own station, date
  // and priority; the others through the items.
  const bool servicing = c.kind == "2" || c.kind == "6";
  if (c.kind == "1") walk = {{"CUTPEND"}, "CUTSCHED", "CUTSTAT"};
  if (c.kind == "3") walk = {{"TOUGHSCHED", "TOUGHPEND"}, "TOUGHSCHED", "TOUGHSTAT"};
  if (c.kind == "5") walk = {{"ASSEMSCHED", "ASSEMPEND"}, "ASSEMSCHED", "ASSEMSTAT"};
  if (c.kind == "4") walk = {{"DELSCHED", "DELPEND"}, "DESSCHED", "DESSTAT"};
  if (servicing) walk = {{"STATPEND", "STATSCHED"}, "SCHEDULED", "STATIONREF"};
  // A kind without a walk, such as "7", ends here with no rows.
  if (walk.orders.empty()) return out;
  DELIVERYLISTPROD items;
  DELSERV lines;
  CLIENT clients;
  // The DELREF order is needed only for servicing, where each line seeks its item. In the other
  // walks the item table takes the walk's own order.
  if (!items.isOpen() || (servicing && (!lines.isOpen() || !items.setOrder("DELREF")))) return out;
  // The client table is optional: without it the report still runs, with the client column blank.
  const bool named = clients.isOpen() && clients.setOrder("CLREF");
  // An item can turn up in both orders of a walk or under several service lines; this set lets it
  // be listed once.
  std::set<double> listed;
  unsigned position = 0;
  const std::string key = runtime::Str(c.station, 6);
  // Both ends count as inside: with priorities 2 to 4, items of 2, 3 and 4 are taken.
  auto inRange = [&](runtime::Date d, double priority) {
    return !(d < c.start) && !(c.end < d) && priority >= c.lowest && priority <= c.highest;
  };
  for (const char* order : walk.orders) {
    xbase::DataServer& walked = servicing ? static_cast<xbase::DataServer&>(lines) : items;
    if (!walked.setOrder(order)) continue;
    // This counts the whole order and not just the station's rows, because no scope is set here.
    const unsigned count = walked.keyCount();
    // An abort ends every walk left.
    for (bool on = !out.aborted && walked.seek(Value(key)); on && !walked.eof(); on = walked.skip(1)) {
      // The seek lands on the station's first key and its rows stand together, so the first row of
      // another station ends the walk.
      if (Num(walked, walk.station) != c.station) break;
      // A false answer from progress is the user's abort; rows gathered so far stay in the result.
      if (!progress(++position, count)) {
        out.aborted = true;
        break;
      }
      const runtime::Date date = DateOf(walked, walk.date);
      // The service line's own priority decides; the item's is shown.
      if (!inRange(date, Num(walked, "PRIORITY"))) continue;
      const double delref = Num(walked, "DELREF");
      // For servicing this seek also places the item table on the line's item, which the cells
      // below read. A line whose item is missing is left out.
      if (servicing && (!items.seek(Value(delref)) || items.eof())) continue;
      // The reference is recorded only after the range test. With priorities 1 to 5, an item whose
      // first line has 9 and second has 2 is still listed through the second.
      if (!listed.insert(delref).second) continue;
      std::string client;
      if (named && clients.seek(Value(items.SHOWCLIENTREFERENCE())) && !clients.eof())
        client = runtime::Trim(clients.fieldGet("SEARCHNAME").text());
      out.rows.push_back({
          Value(static_cast<double>(items.PRODUCTIONPIECES(false))),
          Value(runtime::NTrim(Num(items, "ORDER"))),
          Value(date),
          Value(runtime::Left(client, 50)),
          Value(runtime::Left(items.SHOWSIZE(), 11)),
          Value(runtime::Left(runtime::Trim(items.SHOWSTATION("STATCURR")), 25)),
          Value(runtime::Left(runtime::Trim(items.SHOWSTATION("STATNEXT")), 25)),
          Value(delref),
          Value(Num(items, "PRIORITY")),
          Value(ThickText(items.STOCKTHICKMM())),
          Value(runtime::Left(runtime::Trim(items.SHOWSTOCKRAW()), 25)),
      });
    }
  }
  return out;
}

REPORTSTATIONSCHEDULE::REPORTSTATIONSCHEDULE(QObject* owner, const StationScheduleCriteria& criteria)
    : ReportCentre(owner), criteria_(criteria) {
  setObjectName("REPORTSTATIONSCHEDULE");
  std::string name;
  {
    STATIONLOOKUP s;
    if (s.isOpen() && s.seek(Value(criteria.station)) && !s.eof()) name = s.fieldGet("DESCRIPT").text();
  }
  // The title doubles as the caption that PrintReport sends to the layout.
  setWindowTitle(QString::fromStdString(StationScheduleCaption(name, criteria)));
  cExportName = "Station Schedule";
  cReportName = kStationScheduleLayout;
  lNoGraph = true;
}

void REPORTSTATIONSCHEDULE::ProcessButton() {
  // The kind is read again for each run and replaces whatever the caller put into the criteria.
  criteria_.kind = StationKind(criteria_.station);
  (void)Run(StationScheduleShape(),
            [&](const peldll::RunProgress& progress) { return RunStationSchedule(criteria_, progress); });
}

bool REPORTSTATIONSCHEDULE::PrintReport(int mode) {
  // The work table must be in place before the base class prints and stay until the layout has
  // been sent; it is released whether or not the base call succeeds.
  oReportServer = std::make_unique<REPPRSCH>();
  if (ReportCentre::PrintReport(mode)) {
    const std::string caption = windowTitle().toStdString();
    peldll::AEmailgoprint({Value(caption)}, 1, kStationScheduleLayout, mode,
                          {Value(peldll::LicenceName()), Value(caption),
                           Value(runtime::DTOC(criteria_.start) + " to " + runtime::DTOC(criteria_.end)), Value(1.0)},
                          kStationScheduleLayout, 1, false);
  }
  oReportServer.reset();
  return true;
}

}  // namespace didodevo::production
