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
#include "didodevo/reports/station_reports_run.h"
#include "peldll/reports/report_centre.h"

namespace didodevo::reports {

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
