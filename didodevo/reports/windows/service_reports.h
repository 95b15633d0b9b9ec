#pragma once
// REPSERVICEITEM ("Service Items"): each processing service line of the
// orders that went into production (or were invoiced) in the period, by
// station, service, pricing method and stock type; NCR remakes and
// re-batched pieces left out. Printed through REPPRSCH and "repprsc2".
// Reading changes nothing.
#include "didodevo/reports/service_items_run.h"
#include "didodevo/reports/windows/service_lines.h"
#include "peldll/reports/report_centre.h"

namespace didodevo::reports {

class REPSERVICEITEM : public peldll::ReportCentre {
  Q_OBJECT

 public:
  explicit REPSERVICEITEM(QObject* owner = nullptr);
  void ProcessButton() override;
  bool PrintReport(int mode) override;
  ServiceItemsCriteria Criteria();
};

}  // namespace didodevo::reports
