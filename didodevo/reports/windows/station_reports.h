#pragma once
// The report windows over production stations.
//  - REPSTATIONBASE: a station table for the window's life, the stations'
//    pick list, no Graph button.
//  - REPPRODVOLBASE: adds this month's period.
//  - REPPRODVOL ("Client Production Volumes Via Station "): each order item
//    line (a servicing station: each service line) completed at the chosen
//    station in the period, with its client, order, pieces, square metres and
//    nett value (0 for an NCR remake), the metres and value again in the
//    column of its glass-thickness band; printed through REPPVOL and
//    "reppvol". Reading changes nothing.
#include <string>

#include "didodevo/data/production/station.h"
#include "peldll/reports/report_centre.h"
#include "peldll/reports/report_run.h"
#include "platform/runtime/date.h"

namespace didodevo::reports {

inline constexpr char kProductionVolumesLayout[] = "reppvol";

// The thickness band of t millimetres: 4, 5, 6, 8, 10, 12, 15 or 19 (each
// takes what is over the band before it, up to its own bound; 19 all above 15).
int ThicknessBand(double t);

struct StationVolumeCriteria {
  double station = 0;
  runtime::Date start, end;
};

const peldll::ReportStructure& ProductionVolumesShape();
// Nothing for a station not found or of a kind that is not cutting,
// toughening, despatch or servicing.
peldll::ReportRows RunProductionVolumes(const StationVolumeCriteria& criteria, const peldll::RunProgress& progress);

class REPSTATIONBASE : public peldll::ReportCentre {
  Q_OBJECT

 public:
  explicit REPSTATIONBASE(QObject* owner = nullptr);
  // {DESCRIPT, STATIONREF} of each station of the type (every station when
  // empty), in station order.
  runtime::Array STATIONFILL(const std::string& type);

 protected:
  STATIONLOOKUP oStation;
};

class REPPRODVOLBASE : public REPSTATIONBASE {
  Q_OBJECT

 public:
  explicit REPPRODVOLBASE(QObject* owner = nullptr);
};

class REPPRODVOL : public REPPRODVOLBASE {
  Q_OBJECT

 public:
  explicit REPPRODVOL(QObject* owner = nullptr);
  void ProcessButton() override;
  bool PrintReport(int mode) override;
};

}  // namespace didodevo::reports
