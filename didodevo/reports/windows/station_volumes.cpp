/*
 * Feeds the window's choices into RunStationVolumes for two windows that differ in the perStation_
 * flag and in how they pick the rows to chart. Control passes from the lists filled in the
 * constructor through Criteria to ProcessButton. Charting has to follow processing, because both
 * graph methods label their months from aGroupNames, which ProcessButton sets. Printing goes
 * through a REPSSALE work table that lives for one call.
 */
#include "didodevo/reports/windows/station_volumes.h"

#include "didodevo/business/app_getters.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/data/reports/repssale.h"
#include "didodevo/stock/stock_sales_base.h"
#include "didodevo/stock/windows/stock_sales_chart.h"
#include "helpers/pel2dll/message_sink.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/report_print.h"
#include "peldll/graphs/report_chart_open.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

using runtime::Value;

REPSTATVOLUMES::REPSTATVOLUMES(QObject* owner) : REPSTATIONBASE(owner) {
  setObjectName("REPSTATVOLUMES");
  setWindowTitle("Station Volumes - Financials");
  cExportName = "Station Volumes - Financials";
  cReportName = kStationVolumesLayout;
  // The base constructor has already set this to true; this body runs after it, so false stands.
  lNoGraph = false;
  SetDatesThisYear();
  runtime::Array stations = STATIONFILL("");
  SetListBox2("Station", stations, 0);
  runtime::Array departments = ASTOCKDEPARTMENT();
  // "Department": the list's caption room holds no longer word.
  SetListBox3("Department", departments, 0);
  // The numbers 1 and 2 are the codes that Criteria tests, so the two places must change together.
  SetComboBox2("Date",
               {Value(runtime::Array{Value(std::string("Scheduled Date")), Value(1.0)}),
                Value(runtime::Array{Value(std::string("Processed Date")), Value(2.0)})},
               1);
}

StationVolumesCriteria REPSTATVOLUMES::Criteria() {
  StationVolumesCriteria c;
  c.start = sDate();
  c.end = eDate();
  // Everything but 2 falls back to 1, the scheduled date, so a missing choice still gives a valid
  // basis.
  c.basis = ComboBox2() == 2 ? 2 : 1;
  c.stations = ListBoxSelection2();
  c.departments = ListBoxSelection3();
  c.perStation = perStation_;
  return c;
}

void REPSTATVOLUMES::ProcessButton() {
  cReportName = kStationVolumesLayout;
  const StationVolumesCriteria c = Criteria();
  // The month names are kept from this run and not worked out again when graphing, so changing the
  // dates afterwards does not relabel a chart of the rows already listed.
  aGroupNames = didodevo::stock::StockSalesGroups(c.end);
  (void)RunStreamed(StationVolumesShape(perStation_),
                    [&](const peldll::RunProgress& progress, const peldll::RowSink& sink) {
                      // c carries the same perStation_ that chose the shape, which keeps the rows
                      // and their columns in the same grouping.
                      return RunStationVolumes(c, progress, sink);
                    });
}

void REPSTATVOLUMES::GraphButton() {
  peldll::OpenReportChart(*this, peldll::ColumnChoice(*oBBROWSER1, "DEPART"), 1,
                          didodevo::stock::ChartPairs({{"Value $", 1}, {"Volume", 3}, {"Units", 4}}), 1,
                          didodevo::stock::StockChartMonths(aGroupNames), 0, peldll::kConfigGroup, 0, {}, 0);
}

bool REPSTATVOLUMES::PrintReport(int mode) {
  oReportServer = std::make_unique<REPSSALE>();
  if (ReportCentre::PrintReport(mode)) {
    const std::string caption = windowTitle().toStdString();
    peldll::AEmailgoprint(
        {Value(caption)}, 1, kStationVolumesLayout, mode,
        {Value(peldll::LicenceName()), Value(caption), Value(runtime::DTOC(sDate()) + " to " + runtime::DTOC(eDate()))},
        kStationVolumesLayout, 1, false);
  }
  oReportServer.reset();
  return true;
}

REPSTATIONYTD::REPSTATIONYTD(QObject* owner) : REPSTATVOLUMES(owner) {
  setObjectName("REPSTATIONYTD");
  // The base constructor has finished with the flag still false, which does no harm because it is
  // first read when a run starts.
  perStation_ = true;
}

// The selected stations' rows, each by its name.
void REPSTATIONYTD::GraphButton() {
  runtime::Array rows = peldll::SelectedRowChoices(
      *oBBROWSER1, [](xbase::DataServer& s) { return didodevo::stock::ChartRowText(s, "DEPART"); });
  // With no row to chart, the message replaces the chart window.
  if (rows.empty()) {
    pel2dll::InfoMessage("No Records - Or No Records Selected To Graph");
    return;
  }
  peldll::OpenReportChart(*this, rows, 1, didodevo::stock::ChartPairs({{"Value $", 1}, {"Volume", 3}, {"Units", 4}}), 1,
                          didodevo::stock::StockChartMonths(aGroupNames), 0, peldll::kConfigGroup, 0, {}, 0);
}

}  // namespace didodevo::reports
