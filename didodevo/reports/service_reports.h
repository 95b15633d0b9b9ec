#pragma once
// REPSERVICEITEM ("Service Items"): each processing service line of the
// orders that went into production (or were invoiced) in the period, by
// station, service, pricing method and stock type; NCR remakes and
// re-batched pieces left out. Printed through REPPRSCH and "repprsc2".
// Reading changes nothing.
#include "peldll/reports/report_centre.h"
#include "peldll/reports/report_run.h"
#include "platform/runtime/date.h"

namespace didodevo::reports {

inline constexpr char kServiceItemsLayout[] = "repprsc2";

struct ServiceItemsCriteria {
  runtime::Date start, end;
  int dateBasis = 1;                                       // 1 into production (PRINTEDC), 2 invoiced (PRINTEDI)
  runtime::Array stations, services, pricing, stockTypes;  // the ticked codes; empty: all
};

const peldll::ReportStructure& ServiceItemsShape();
peldll::ReportRows RunServiceItems(const ServiceItemsCriteria& criteria, const peldll::RunProgress& progress);

class REPSERVICEITEM : public peldll::ReportCentre {
  Q_OBJECT

 public:
  explicit REPSERVICEITEM(QObject* owner = nullptr);
  void ProcessButton() override;
  bool PrintReport(int mode) override;
  ServiceItemsCriteria Criteria();
};

}  // namespace didodevo::reports
