#pragma once
// REPSERVICES ("Service Volumes"): per processing service, the amount
// charged and the volume of work (units x pieces) of its service lines,
// annealed and toughened items apart, month by month over a July to June
// year, of the orders that went into production (or were invoiced) in the
// period; NCR orders and re-batched items left out. It stands on the stock
// sales volumes window: its column set, graph and print through REPSSALE,
// here with the layout "repserv". Reading changes nothing.
#include <string>

#include "didodevo/reports/windows/service_lines.h"
#include "didodevo/stock/windows/stock_sales_volumes.h"
#include "peldll/reports/report_run.h"
#include "platform/runtime/date.h"

namespace didodevo::reports {

inline constexpr char kServiceVolumesLayout[] = "repserv";

using ServiceVolumesCriteria = ServiceLineCriteria;

// What one service line adds to its month: the amount and the volume go
// to the annealed or the toughened columns; the rate (amount / volume to
// cents, 0 when either is 0) moves the month's high and low, line by line.
struct ServiceMonth {
  double annealed = 0, toughened = 0, volumeAnnealed = 0, volumeToughened = 0, high = 0, low = 0;
};
void AddServiceLine(ServiceMonth& month, double amount, double volume, bool toughened);

// The stock sales column set as this report shows it.
peldll::ReportStructure ServiceVolumesShape();
// One row per service met, in service order.
peldll::ReportRows RunServiceVolumes(const ServiceVolumesCriteria& criteria, const peldll::RunProgress& progress);

class REPSERVICES : public stock::REPSTOCKSALESVOLUMES {
  Q_OBJECT

 public:
  explicit REPSERVICES(QObject* owner = nullptr);
  void ProcessButton() override;
  void GraphButton() override;
  ServiceVolumesCriteria ServiceCriteria();
};

}  // namespace didodevo::reports
