#pragma once
// REPORTSTATIONCAPACITY, "Station Capacity": a report window of the
// production reports. The user picks the first day ("As At :", tomorrow at
// first) and stations; "Process" lists each station's daily capacity and
// its pending work on each of fourteen days (capacity_report_run.h). Print
// and Preview go through the report's own work table (REPSTATIONCAPACITY)
// and layout "RepStCap", which carry every column of the grid, the day
// headings as head5 to head18; "Graph" charts the selected rows by day.
#include <QPointer>
#include <string>
#include <vector>

#include "peldll/graphs/report_centre_graph.h"
#include "peldll/reports/report_centre.h"

namespace didodevo::production {

class REPORTSTATIONCAPACITY : public peldll::ReportCentre {
  Q_OBJECT

 public:
  explicit REPORTSTATIONCAPACITY(QObject* owner, const runtime::Array& extra = {});
  ~REPORTSTATIONCAPACITY() override;

  runtime::Date firstDay() const { return first_; }
  // The chart last opened, while it is open.
  peldll::ReportCentreGraph* graph() const { return graph_; }

  void ProcessButton() override;
  bool PrintReport(int mode) override;
  void GraphButton() override;
  // The heading values the print hands the layout.
  runtime::Array PrintHeadings() const;

 private:
  runtime::Date first_;
  QPointer<peldll::ReportCentreGraph> graph_;
};

}  // namespace didodevo::production
