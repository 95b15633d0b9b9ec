#pragma once
// STATIONREPORT: one station's items in one state of its schedule pages
// (4 pending, 5 available, 6 completed in the period, which defaults to
// this month): one row per order item, at a servicing or painting station
// one per service line, with the work it means in the station's own unit
// (square metres, metres of edge of one piece, or pieces). Printed through
// REPPRSCH and "repprsc4" (item stations) or "repprsc2" (service
// stations). Reading changes nothing.
#include <string>

#include "peldll/reports/report_centre.h"
#include "peldll/reports/report_run.h"
#include "platform/runtime/date.h"

namespace didodevo::production {

// Metres of edge of one piece (millimetres in, metres out) for an edges
// code as ::didodevo::orders::EdgeMetres counts them, 0 (no service line's code) being
// all four sides.
double EdgeMetres(double length, double width, int edges);

struct StationItemCriteria {
  double station = 0;
  std::string kind;  // the station's STATTYPE
  int unitType = 0;  // the station's UNITTYPE (2 area, 3 lineal, else pieces)
  int state = 4;
  runtime::Date start, end;
};

// The caption's suffix and the layout of a kind and state; no layout for a
// kind or state the report has no walk for.
struct StationItemWalk {
  const char* order = nullptr;
  const char* date = nullptr;
  const char* station = nullptr;
  const char* suffix = "";
  const char* layout = nullptr;
  bool serviceLines = false;
};
StationItemWalk StationItemWalkOf(const std::string& kind, int state);

const peldll::ReportStructure& StationItemShape();
peldll::ReportRows RunStationItems(const StationItemCriteria& criteria, const peldll::RunProgress& progress);

class STATIONREPORT : public peldll::ReportCentre {
  Q_OBJECT

 public:
  STATIONREPORT(QObject* owner, double station, int state);
  void ProcessButton() override;
  bool PrintReport(int mode) override;

 private:
  StationItemCriteria Criteria() const;
  double station_;
  int state_;
  std::string caption_;
};

}  // namespace didodevo::production
