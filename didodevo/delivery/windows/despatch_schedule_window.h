#pragma once
// "Despatch Schedule - Orders": the report window over the despatch
// schedule's run (required-date range, delivery areas, scope, delivered
// orders left out or not). Print copies the rows on show into the order
// work table for "repdesp"; the grid's context menu opens a row's order.
#include "didodevo/delivery/despatch_schedule.h"
#include "peldll/reports/report_centre.h"

namespace didodevo::delivery {

// The fourteen result columns; Balance and Invoiced stay empty here.
const peldll::ReportStructure& DespatchScheduleShape();

class DESPATCHSCHEDULE : public peldll::ReportCentre {
  Q_OBJECT

 public:
  explicit DESPATCHSCHEDULE(QObject* owner = nullptr);

  // The criteria as the controls stand.
  DespatchCriteria Criteria();
  Q_INVOKABLE void ProcessButton() override;
  bool PrintReport(int mode) override;
  // The current row's order on its items.
  Q_INVOKABLE void CDCORDER();
  // {company, caption - scope, start to end}.
  runtime::Array Headings();
  // Where an export goes; the layout's name when empty.
  std::string outputName;
};

}  // namespace didodevo::delivery
