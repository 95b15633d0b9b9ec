#pragma once
// The station volume windows, over the stock sales column set and the
// work table REPSSALE with the layout "RepStatVol":
//  - REPSTATVOLUMES ("Station Volumes - Financials"): per station and stock
//    product, the value, square metres and pieces of the order items the
//    station handled (by the date it is scheduled there or the date it
//    processed them), month by month over a July to June year. Only the
//    stations that monitor their items count.
//  - REPSTATIONYTD: the same summed per station, every chosen station read.
// A servicing or painting station counts the whole item once per service
// line it holds there; re-batched lines count nothing. Reading changes
// nothing.
#include <string>

#include "didodevo/reports/station_volumes_run.h"
#include "didodevo/reports/windows/station_reports.h"
#include "didodevo/reports/windows/stock_sales_volumes.h"

namespace didodevo::reports {

class REPSTATVOLUMES : public REPSTATIONBASE {
  Q_OBJECT

 public:
  explicit REPSTATVOLUMES(QObject* owner = nullptr);
  void ProcessButton() override;
  bool PrintReport(int mode) override;
  void GraphButton() override;
  StationVolumesCriteria Criteria();

 protected:
  bool perStation_ = false;
};

class REPSTATIONYTD : public REPSTATVOLUMES {
  Q_OBJECT

 public:
  explicit REPSTATIONYTD(QObject* owner = nullptr);
  void GraphButton() override;
};

}  // namespace didodevo::reports
