/*
 * Shows one client's sales by month and hands the same grid to the print and the chart. SETCLIENT
 * comes first: it sets the client and fills the two choice boxes that the criteria and the
 * headings read. ProcessButton then names the month groups and fills the grid. The chart takes its
 * months from the aGroupNames of that run, so it also depends on Process.
 */
#include "didodevo/reports/windows/client_annual_sales.h"

#include "didodevo/data/reports/repssale.h"
#include "didodevo/stock/stock_sales_base.h"
#include "didodevo/stock/windows/stock_sales_chart.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/report_print.h"
#include "peldll/graphs/report_chart_open.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

using runtime::Value;

REPCASALES::REPCASALES(QObject* owner) : ReportCentre(owner) {
  setObjectName("REPCASALES");
  setWindowTitle("Client Annual Sales");
  cReportName = kAnnualSalesLayout;
  cExportName = "Client Annual Sales";
  cFreezeColumn = "SEARCHNAME";
  lNoGraph = false;
  SetDatesThisYear();
}

void REPCASALES::SETCLIENT(const std::string& clientName, double clientRef) {
  clientName_ = runtime::Trim(clientName);
  clientRef_ = clientRef;
  setWindowTitle(QString::fromStdString("Client Annual Sales - " + clientName_));
  cExportName = windowTitle().toStdString();
  const auto pair = [](const char* text, double value) { return Value(runtime::Array{Value(text), Value(value)}); };
  SetComboBox2("Data Type", {pair("Totals", 1), pair("Stock", 2), pair("Services", 3)}, 3);
  SetComboBox1("Report Type", {pair("Invoiced", 1), pair("Into Production", 2)}, 2);
}

// A box value outside its range, such as 0, is not cast; the field then keeps the default of
// AnnualSalesCriteria, so no invalid enum value reaches the run.
AnnualSalesCriteria REPCASALES::Criteria() const {
  AnnualSalesCriteria c;
  c.clientRef = clientRef_;
  if (const int data = ComboBox2(); data >= 1 && data <= 3) c.data = static_cast<AnnualData>(data);
  if (const int date = ComboBox1(); date >= 1 && date <= 2) c.date = static_cast<AnnualDate>(date);
  c.start = sDate();
  c.end = eDate();
  return c;
}

void REPCASALES::ProcessButton() {
  const AnnualSalesCriteria criteria = Criteria();
  // The groups come from the end of the period, not its start. "Category" goes on the end so that
  // the places of the groups before it do not shift.
  aGroupNames = didodevo::stock::StockSalesGroups(criteria.end);
  aGroupNames.push_back("Category");
  (void)Run(AnnualSalesShape(),
            [&](const peldll::RunProgress& progress) { return RunAnnualSales(criteria, progress); });
}

void REPCASALES::GraphButton() {
  // Each selected row becomes one choice in the chart, labelled with its SEARCHNAME text.
  runtime::Array rows = peldll::SelectedRowChoices(
      *oBBROWSER1, [](xbase::DataServer& s) { return didodevo::stock::ChartRowText(s, "SEARCHNAME"); });
  peldll::OpenReportChart(*this, rows, 1, didodevo::stock::ChartPairs({{"Value $", 1}, {"Volume", 2}, {"Units", 3}}), 2,
                          didodevo::stock::StockChartMonths(aGroupNames), 0, peldll::kConfigAnnual, 0, {}, 10);
}

// The fourth value joins both choices, for example "Services - Into Production". The fifth is an
// empty placeholder that keeps "Client" in sixth place.
runtime::Array REPCASALES::PrintHeadings() const {
  return {Value(peldll::LicenceName()),
          Value(windowTitle().toStdString()),
          Value(runtime::DTOC(sDate()) + " to " + runtime::DTOC(eDate())),
          Value(oComboBox2->currentText().toStdString() + " - " + oComboBox1->currentText().toStdString()),
          Value(std::string()),
          Value("Client")};
}

// The REPSSALE table must be in place before the base class is called, because the grid is copied
// into it, and it is released only after the layout has printed. The result is true even when the
// base class declines and nothing is printed.
bool REPCASALES::PrintReport(int mode) {
  oReportServer = std::make_unique<REPSSALE>();
  if (ReportCentre::PrintReport(mode)) {
    // The layout's name also names an exported file.
    peldll::AEmailgoprint({Value(windowTitle().toStdString())}, 1, kAnnualSalesLayout, mode, PrintHeadings(),
                          kAnnualSalesLayout, 1, false);
  }
  oReportServer.reset();
  return true;
}

}  // namespace didodevo::reports
