#pragma once
// REPSERVICEITEM ("Service Items"): each processing service line of the
// orders that went into production (or were invoiced) in the period, by
// station, service, pricing method and stock type; NCR remakes and
// re-batched pieces left out. Printed through REPPRSCH and "repprsc2".
// Reading changes nothing.
#include "didodevo/reports/windows/service_lines.h"
#include "peldll/reports/report_centre.h"
#include "peldll/reports/report_run.h"

namespace didodevo::reports {

inline constexpr char kServiceItemsLayout[] = "repprsc2";

using ServiceItemsCriteria = ServiceLineCriteria;

const peldll::ReportStructure& ServiceItemsShape();
peldll::ReportRows RunServiceItems(const ServiceItemsCriteria& criteria, const peldll::RunProgress& progress);
// The same rows, in the same order, handed to sink one by one as the walk
// meets them; a false from sink stops the walk. True when progress or sink
// stopped it.
bool RunServiceItems(const ServiceItemsCriteria& criteria, const peldll::RunProgress& progress,
                     const peldll::RowSink& sink);

class REPSERVICEITEM : public peldll::ReportCentre {
  Q_OBJECT

 public:
  explicit REPSERVICEITEM(QObject* owner = nullptr);
  void ProcessButton() override;
  bool PrintReport(int mode) override;
  ServiceItemsCriteria Criteria();
};

}  // namespace didodevo::reports
