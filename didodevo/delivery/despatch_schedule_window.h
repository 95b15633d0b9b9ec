#pragma once
// "Despatch Schedule - Orders": the report window over the despatch
// schedule's run (required-date range, delivery areas, scope, delivered
// orders left out or not).
#include "didodevo/delivery/despatch_schedule.h"
#include "peldll/reports/report_centre.h"

namespace delivery {

// The fourteen result columns; Balance and Invoiced stay empty here.
const peldll::ReportStructure& DespatchScheduleShape();

class DESPATCHSCHEDULE : public peldll::ReportCentre {
  Q_OBJECT

 public:
  explicit DESPATCHSCHEDULE(QObject* owner = nullptr);

  // The criteria as the controls stand.
  DespatchCriteria Criteria();
  Q_INVOKABLE void ProcessButton() override;
};

}  // namespace delivery
