/*
 * Shows service amounts and volumes by month, with a chart, on top of the stock sales volumes
 * window. The base constructor runs first, so the names, layout and choices set here replace what
 * it set. ProcessButton works out the group names from the end date and then runs the report.
 * GraphButton takes its months from those same names, so the chart follows the last processed
 * period.
 */
#include "didodevo/reports/windows/service_volumes.h"

#include "didodevo/stock/stock_sales_base.h"
#include "didodevo/stock/windows/stock_sales_chart.h"
#include "peldll/graphs/report_chart_open.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

using runtime::Value;

REPSERVICES::REPSERVICES(QObject* owner) : REPSTOCKSALESVOLUMES(owner) {
  setObjectName("REPSERVICES");
  setWindowTitle("Service Volumes");
  cExportName = "Service Volumes";
  cReportName = kServiceVolumesLayout;
  lNoGraph = false;
  SetServiceLineChoices(*this);
}

ServiceVolumesCriteria REPSERVICES::ServiceCriteria() { return ServiceLineCriteriaOf(*this); }

void REPSERVICES::ProcessButton() {
  cReportName = kServiceVolumesLayout;
  const ServiceVolumesCriteria c = ServiceCriteria();
  // Kept in the window rather than in a local because GraphButton reads it later; changing the end
  // date without processing again leaves the chart's months as they were.
  aGroupNames = didodevo::stock::StockSalesGroups(c.end);
  setWindowTitle(c.dateBasis == 1 ? QStringLiteral("Service Volumes Into Production Date")
                                  : QStringLiteral("Service Volumes Invoice Printed Date"));
  (void)Run(ServiceVolumesShape(), [&](const peldll::RunProgress& progress) { return RunServiceVolumes(c, progress); });
}

void REPSERVICES::GraphButton() {
  peldll::OpenReportChart(
      *this, peldll::ColumnChoice(*oBBROWSER1, "PRODUCT"), 1,
      didodevo::stock::ChartPairs({{"$ Ann", 1}, {"$ Tough", 2}, {"Volume Ann", 3}, {"Volume Tough", 4}}), 1,
      didodevo::stock::StockChartMonths(aGroupNames), 0, peldll::kConfigGroup, 0, {}, 0);
}

}  // namespace didodevo::reports
