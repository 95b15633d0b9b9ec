#pragma once
// REPORTSTATIONSCHEDULE: one station's schedule for the dates and
// priorities of its Statistics page's last calculation: one row per order
// item still to be processed there (scheduled there, or with pieces
// available there; at a servicing or painting station, whose service lines
// are scheduled there), each item once, in date and priority order.
// Printed through REPPRSCH and "RepStSch". Reading changes nothing.
#include <string>

#include "peldll/reports/report_centre.h"
#include "peldll/reports/report_run.h"
#include "platform/runtime/date.h"

namespace didodevo::production {

inline constexpr char kStationScheduleLayout[] = "RepStSch";

struct StationScheduleCriteria {
  double station = 0;
  std::string kind;  // the station's STATTYPE
  runtime::Date start, end;
  int lowest = 0, highest = 99;  // priority numbers, both included
};

// "<station> - <start>[ to <end>] - Priority : <lowest>[ to <highest>]".
std::string StationScheduleCaption(const std::string& station, const StationScheduleCriteria& criteria);
const peldll::ReportStructure& StationScheduleShape();
peldll::ReportRows RunStationSchedule(const StationScheduleCriteria& criteria, const peldll::RunProgress& progress);

class REPORTSTATIONSCHEDULE : public peldll::ReportCentre {
  Q_OBJECT

 public:
  // criteria.kind is read from the station again at each Process.
  REPORTSTATIONSCHEDULE(QObject* owner, const StationScheduleCriteria& criteria);
  void ProcessButton() override;
  bool PrintReport(int mode) override;

 private:
  StationScheduleCriteria criteria_;
};

}  // namespace didodevo::production
