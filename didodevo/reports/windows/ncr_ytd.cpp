/*
 * Runs and charts the year-to-date remake windows, which differ in the NcrYtdBy value passed to
 * the constructor. That value picks the object name, the grid's shape, the title and the chart's
 * group caption. ProcessButton fills aGroupNames, from which GraphButton later makes its series.
 */
#include "didodevo/reports/windows/ncr_ytd.h"

#include "didodevo/stock/stock_sales_base.h"
#include "didodevo/stock/windows/stock_sales_chart.h"
#include "peldll/graphs/report_chart_open.h"

namespace didodevo::reports {

namespace {

using runtime::Value;

const char* Group(NcrYtdBy by) {
  return by == NcrYtdBy::kReason ? "NCR Reason" : by == NcrYtdBy::kOrigin ? "NCR Origin" : "NCR Action";
}

}  // namespace

REPNCRYTD::REPNCRYTD(QObject* owner, NcrYtdBy by) : REPYTDVOLUMESBASE(owner, YtdGroup::kClient), by_(by) {
  setObjectName(by == NcrYtdBy::kReason ? "REPNCRYTDR" : by == NcrYtdBy::kOrigin ? "REPNCRYTDO" : "REPNCRYTDA");
  layout_ = "repncrytd";
  SetComboBox2("Date",
               {Value(runtime::Array{Value("Into Production"), Value(1.0)}),
                Value(runtime::Array{Value("Invoiced"), Value(2.0)})},
               2);
  SetDatesThisYear();
  setWindowTitle("NCR YTD");
  cExportName = "NCR YTD";
}

NcrYtdCriteria REPNCRYTD::NcrCriteria() {
  NcrYtdCriteria c;
  c.by = by_;
  c.start = sDate();
  c.end = eDate();
  // 1 is "Into Production"; any other value means the invoice date.
  c.intoProduction = ComboBox2() == 1;
  return c;
}

void REPNCRYTD::ProcessButton() {
  const NcrYtdCriteria c = NcrCriteria();
  setWindowTitle(QString("NCR YTD - ") + NcrYtdHeading(by_));
  cExportName = windowTitle().toStdString();
  // Only title_ carries the date basis; the window title and export name stop at the heading.
  title_ = windowTitle().toStdString() + (c.intoProduction ? " - Into Production Date" : " - Invoiced Date");
  // Worked out from the end of the period, so the names have to be renewed at each run.
  aGroupNames = didodevo::stock::StockSalesGroups(c.end);
  (void)Run(NcrYtdShape(by_), [&](const peldll::RunProgress& progress) { return RunNcrYtd(c, progress); });
}

void REPNCRYTD::GraphButton() {
  runtime::Array rows = peldll::SelectedRowChoices(
      *oBBROWSER1, [](xbase::DataServer& s) { return didodevo::stock::ChartRowText(s, "SEARCHNAME"); });
  int configuration = peldll::kConfigAnnual;
  // Up to ten rows are charted one by one. With eleven or more, a single entry named by Group
  // replaces them and the chart changes to the group configuration.
  if (rows.size() > 10) {
    rows = didodevo::stock::ChartPairs({{Group(by_), 1}});
    configuration = peldll::kConfigGroup;
  }
  peldll::OpenReportChart(*this, rows, 1,
                          didodevo::stock::ChartPairs({{"Value $", 1}, {"Volume", 2}, {"Services", 3}, {"Units", 4}}),
                          2, didodevo::stock::StockChartMonths(aGroupNames), 0, configuration, 0, {}, 0);
}

}  // namespace didodevo::reports
