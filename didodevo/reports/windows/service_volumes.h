#pragma once
// REPSERVICES ("Service Volumes"): per processing service, the amount
// charged and the volume of work (units x pieces) of its service lines,
// annealed and toughened items apart, month by month over a July to June
// year, of the orders that went into production (or were invoiced) in the
// period; NCR orders and re-batched items left out. It stands on the stock
// sales volumes window: its column set, graph and print through REPSSALE,
// here with the layout "repserv". Reading changes nothing.
#include <string>

#include "didodevo/reports/service_volumes_run.h"
#include "didodevo/reports/windows/service_lines.h"
#include "didodevo/reports/windows/stock_sales_volumes.h"

namespace didodevo::reports {

class REPSERVICES : public REPSTOCKSALESVOLUMES {
  Q_OBJECT

 public:
  explicit REPSERVICES(QObject* owner = nullptr);
  void ProcessButton() override;
  void GraphButton() override;
  ServiceVolumesCriteria ServiceCriteria();
};

}  // namespace didodevo::reports
