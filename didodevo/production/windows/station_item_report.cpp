/*
 * Builds and prints the list of items at one station in one state. StationItemWalkOf turns the
 * station's kind and the state into an index order, a date field, a station field and a layout;
 * RunStationItems follows that order from the start date until the station or the period ends.
 * ProcessButton reads the station afresh, runs the walk and stores the layout name in cReportName,
 * which PrintReport then uses, so the run has to come before the print for the two to agree.
 */
#include "didodevo/production/windows/station_item_report.h"

#include "didodevo/data/clients/client.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/production/station.h"
#include "didodevo/data/reports/repprsch.h"
#include "didodevo/data/services/service.h"
#include "didodevo/orders/edge_metres.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/report_print.h"
#include "peldll/tables/column_formats.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::production {

namespace {

using peldll::ReportColumn;
using runtime::Value;

}  // namespace

double EdgeMetres(double length, double width, int edges) {
  // No edges named: the station edges the whole piece.
  return ::didodevo::orders::EdgeMetres(edges == 0 ? 8 : edges, length, width);
}

// A result whose order is null means there is nothing to walk, and callers test for that. Kind "7"
// and states outside 4 to 6 end that way.
StationItemWalk StationItemWalkOf(const std::string& kind, int state) {
  if (state < 4 || state > 6) return {};
  const bool done = state == 6;
  // Cutting has two walks rather than three: states 4 and 5 both follow CUTPEND by CUTSCHED, and
  // state 6 follows CUTACTUAL by CUTDATE.
  if (kind == "1")
    return done ? StationItemWalk{"CUTACTUAL", "CUTDATE", "CUTSTAT", " - Completed", "repprsc4"}
                : StationItemWalk{"CUTPEND", "CUTSCHED", "CUTSTAT", " - Available", "repprsc4"};
  // The pending, available and actual names are index orders; the last three are fields. A name
  // can be both: kind "3" in state 4 walks the order TOUGHSCHED and reads its date from the field
  // TOUGHSCHED.
  struct Kind {
    const char* kind;
    const char* pending;
    const char* available;
    const char* actual;
    const char* sched;
    const char* doneDate;
    const char* station;
  };
  static const Kind kinds[] = {
      {"3", "TOUGHSCHED", "TOUGHPEND", "TOUGHACTUA", "TOUGHSCHED", "TOUGHDATE", "TOUGHSTAT"},
      {"5", "ASSEMSCHED", "ASSEMPEND", "ASSEMACTUA", "ASSEMSCHED", "ASSEMDATE", "ASSEMSTAT"},
      {"4", "DELSCHED", "DELPEND", "DELACTUAL", "DESSCHED", "DELDATE", "DESSTAT"},
      {"2", "STATSCHED", "STATPEND", "STATACTUAL", "SCHEDULED", "ACTUAL", "STATIONREF"},
      {"6", "STATSCHED", "STATPEND", "STATACTUAL", "SCHEDULED", "ACTUAL", "STATIONREF"},
  };
  for (const Kind& k : kinds) {
    if (kind != k.kind) continue;
    const bool service = kind == "2" || kind == "6";
    const char* layout = service ? "repprsc2" : "repprsc4";
    if (state == 4) return {k.pending, k.sched, k.station, " - Pending", layout, service};
    if (state == 5) return {k.available, k.sched, k.station, " - Available", layout, service};
    return {k.actual, k.doneDate, k.station, " - Completed", layout, service};
  }
  return {};
}

// The columns are matched by position with the values RunStationItems pushes, so a column added or
// moved here needs the same change there. The structure is one shared static; a caller that wants
// to alter it takes a copy.
const peldll::ReportStructure& StationItemShape() {
  static const peldll::ReportStructure shape = {
      ReportColumn("SERVICE", 'C', 100, 0, "Service").Width(150),
      ReportColumn("SCHEDDATE", 'D', 8, 0, "Scheduled"),
      // Text, as the work table holds it.
      ReportColumn("THICK", 'C', 9, 0, "Thick"),
      ReportColumn("PRODUCT", 'C', 60, 0, "Stock").Width(150),
      ReportColumn("QUANTITY", 'N', 4, 0, "Quantity").Spec(peldll::Numeric8).Width(150).Total(1),
      ReportColumn("ORDER", 'C', 12, 0, "Order"),
      ReportColumn("CLIENT", 'C', 40, 0, "Client"),
      ReportColumn("METRES", 'N', 12, 4, "Metres").Spec(peldll::Percent12).Total(1),
  };
  return shape;
}

peldll::ReportRows RunStationItems(const StationItemCriteria& c, const peldll::RunProgress& progress) {
  peldll::ReportRows out;
  const StationItemWalk walk = StationItemWalkOf(c.kind, c.state);
  if (walk.order == nullptr) return out;
  DELIVERYLISTPROD items;
  DELSERV lines;
  SERVICE services;
  CLIENT clients;
  if (!items.isOpen()) return out;
  // At a service station the service lines are walked and each one looks up its item through
  // DELREF and its service through servref. Elsewhere the items are walked directly, and the lines
  // and services need not open.
  if (walk.serviceLines ? (!lines.isOpen() || !lines.setOrder(walk.order) || !items.setOrder("DELREF") ||
                           !services.isOpen() || !services.setOrder("servref"))
                        : !items.setOrder(walk.order))
    return out;
  // Client names are optional: without the table or its order the report still runs, with the
  // client column empty.
  const bool named = clients.isOpen() && clients.setOrder("CLREF");
  xbase::DataServer& walked = walk.serviceLines ? static_cast<xbase::DataServer&>(lines) : items;
  const unsigned count = walked.keyCount();
  unsigned position = 0;
  (void)walked.seek(Value(runtime::Str(c.station, 6) + (c.start.isBlank() ? std::string() : runtime::DTOS(c.start))),
                    true);
  // The key is the station padded to six characters followed by the date, so station 12 from 3 May
  // 2024 seeks "    12" + "20240503". A blank start leaves only the station part, and the walk
  // begins at its earliest row.
  for (; !walked.eof(); (void)walked.skip(1)) {
    // The order groups rows by station and then by date, which is why the first row of another
    // station, or the first one past the end date, can stop the walk instead of being skipped. A
    // blank end date sets no limit.
    if (Num(walked, walk.station) != c.station) break;
    const runtime::Date date = DateOf(walked, walk.date);
    if (!c.end.isBlank() && c.end < date) break;
    // The count covers the whole order, not just this station, so the position may stop well short
    // of it. A refusal keeps the rows gathered so far and marks the result aborted.
    if (!progress(++position, count)) {
      out.aborted = true;
      break;
    }
    // This seek also places items on the line's own record, which the fields read further down
    // depend on. A line without an item gives no row.
    if (walk.serviceLines && (!items.seek(lines.fieldGet("DELREF")) || items.eof())) continue;
    const double pieces = Num(items, "PIECES");
    std::string service;
    bool serviceKnown = false;
    if (walk.serviceLines) {
      serviceKnown = services.seek(lines.fieldGet("SERVICEREF")) && !services.eof();
      if (serviceKnown) service = runtime::Left(runtime::Trim(services.fieldGet("TYPE").text()), 25);
    }
    double metres = 0;
    // Unit type 2 takes the item's VOLUME and type 3 the edge of a single piece, not multiplied by
    // the quantity. Otherwise pieces count, times the line's UNITS when its service is known: 4
    // pieces at 3 units give 12, but 4 if the service is not found.
    if (c.unitType == 2) {
      metres = items.VOLUME();
    } else if (c.unitType == 3) {
      metres = EdgeMetres(Num(items, "LENGTH"), Num(items, "WIDTH"),
                          walk.serviceLines ? static_cast<int>(Num(lines, "EDGES")) : 0);
    } else {
      metres = walk.serviceLines && serviceKnown ? pieces * Num(lines, "UNITS") : pieces;
    }
    std::string client;
    if (named && clients.seek(Value(items.SHOWCLIENTREFERENCE())) && !clients.eof())
      client = runtime::Trim(clients.fieldGet("SEARCHNAME").text());
    const double thick = items.STOCKTHICKMM();
    out.rows.push_back({
        Value(service),
        Value(date),
        Value(thick == 0 ? std::string() : runtime::AllTrim(runtime::Str(thick, 9, 2))),
        Value(runtime::Left(runtime::Trim(items.STOCKDISPLAY(true, Num(items, "TOUGHSTAT") != 0, false, false)), 60)),
        Value(pieces),
        Value(runtime::NTrim(Num(items, "ORDER"))),
        Value(runtime::Left(client, 40)),
        Value(runtime::Round(metres, 4)),
    });
  }
  return out;
}

// The description is looked up once and kept apart from the window title, which gains a suffix at
// each run. A station that is not found leaves it empty.
STATIONREPORT::STATIONREPORT(QObject* owner, double station, int state)
    : ReportCentre(owner), station_(station), state_(state) {
  setObjectName("STATIONREPORT");
  {
    STATIONLOOKUP s;
    if (s.isOpen() && s.seek(Value(station)) && !s.eof()) caption_ = runtime::AllTrim(s.fieldGet("DESCRIPT").text());
  }
  setWindowTitle(QString::fromStdString(caption_));
  cExportName = "Station Volumes";
  cReportName = "repprsc4";
  lNoGraph = true;
  SetDatesThisMOnth();
}

// Kind and unit type are read again at each call, so a change to the station shows in the next
// run. If the station cannot be found the kind stays empty, which leads to no walk and no rows.
StationItemCriteria STATIONREPORT::Criteria() const {
  StationItemCriteria c;
  c.station = station_;
  c.state = state_;
  c.start = sDate();
  c.end = eDate();
  STATIONLOOKUP s;
  if (s.isOpen() && s.seek(Value(station_)) && !s.eof()) {
    c.kind = runtime::AllTrim(s.fieldGet("STATTYPE").text());
    c.unitType = static_cast<int>(Num(s, "UNITTYPE"));
  }
  return c;
}

void STATIONREPORT::ProcessButton() {
  const StationItemCriteria c = Criteria();
  const StationItemWalk walk = StationItemWalkOf(c.kind, c.state);
  if (walk.layout != nullptr) cReportName = walk.layout;
  // Built from caption_ rather than the present title, so repeated runs do not pile up suffixes.
  setWindowTitle(QString::fromStdString(caption_ + walk.suffix));
  // A copy, because closing the first column on the shared structure would hide it for service
  // stations too.
  peldll::ReportStructure shape = StationItemShape();
  // An item station shows no service; the work table still takes the column, empty.
  if (!walk.serviceLines) shape.front().closed = true;
  (void)Run(shape, [&](const peldll::RunProgress& progress) { return RunStationItems(c, progress); });
}

// The report server exists only for the length of this call. The title is passed as the caption,
// so after a run it carries the state's suffix as well as the station's name.
bool STATIONREPORT::PrintReport(int mode) {
  oReportServer = std::make_unique<REPPRSCH>();
  if (ReportCentre::PrintReport(mode)) {
    const std::string caption = windowTitle().toStdString();
    peldll::AEmailgoprint({Value(caption)}, 1, cReportName, mode,
                          {Value(peldll::LicenceName()), Value(caption),
                           Value(runtime::DTOC(sDate()) + " to " + runtime::DTOC(eDate())), Value(caption)},
                          cReportName, 1, false);
  }
  oReportServer.reset();
  return true;
}

}  // namespace didodevo::production
