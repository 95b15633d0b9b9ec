/*
 * Drives three kinds of rebatch report: volumes, statistics by reason and station, and
 * year-to-date figures by reason or by station. Each reads its dates when processed, chooses a
 * table shape and hands both to a run that fills the grid. Captions worked out during processing
 * are kept in aGroupNames, and the statistics print and the year-to-date graph read them later, so
 * processing must come first.
 */
#include "didodevo/reports/windows/rebatch_reports.h"

#include <algorithm>

#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/invoice_lists.h"
#include "didodevo/data/production/rebatch.h"
#include "didodevo/data/production/station.h"
#include "didodevo/data/reports/repncrs.h"
#include "didodevo/data/reports/repncrv.h"
#include "didodevo/reports/windows/ncr_reports.h"
#include "didodevo/stock/stock_sales_base.h"
#include "didodevo/stock/windows/stock_sales_chart.h"
#include "peldll/graphs/report_chart_open.h"
#include "helpers/pel3dll/code_tables.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/report_print.h"
#include "peldll/tables/column_formats.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

using runtime::Value;

}  // namespace

REPREBATCHVOL::REPREBATCHVOL(QObject* owner) : ReportCentre(owner) {
  setObjectName("REPREBATCHVOL");
  setWindowTitle("Rebatch Volumes");
  cExportName = "Rebatch Volumes";
  lNoGraph = true;
  SetDatesThisMOnth();
}

void REPREBATCHVOL::ProcessButton() {
  cReportName = kRebatchVolumesLayout;
  RebatchCriteria c{sDate(), eDate()};
  (void)Run(RebatchVolumesShape(), [&](const peldll::RunProgress& progress) { return RunRebatchVolumes(c, progress); });
}

bool REPREBATCHVOL::PrintReport(int mode) {
  // The print table has to exist before the base PrintReport is called, and is released afterwards
  // whether or not that succeeded. The method answers true in both cases.
  oReportServer = std::make_unique<REPNCRV>();
  if (ReportCentre::PrintReport(mode)) {
    const std::string caption = windowTitle().toStdString();
    peldll::AEmailgoprint({Value(caption)}, 1, kRebatchVolumesLayout, mode,
                          {Value(peldll::LicenceName()), Value(caption), Value(caption),
                           Value(runtime::DTOC(sDate()) + " to " + runtime::DTOC(eDate()))},
                          kRebatchVolumesLayout, 1, false);
  }
  oReportServer.reset();
  return true;
}

REPREBATCHSTATS::REPREBATCHSTATS(QObject* owner) : ReportCentre(owner) {
  setObjectName("REPREBATCHSTATS");
  setWindowTitle("Rebatch Statistics");
  cExportName = "Rebatch Statistics";
  lNoGraph = true;
  SetDatesThisYear();
}

void REPREBATCHSTATS::ProcessButton() {
  const std::vector<std::pair<std::string, double>> stations = MonitoredStations();
  // Positions 0 and 1 are fixed captions and the stations start at 2, which the print loop relies
  // on. Captions, shape and run all use the one station list, so they stay in step.
  aGroupNames = {"Re Batch Reason", "Totals"};
  for (const auto& [name, ref] : stations) aGroupNames.push_back(name);
  cReportName = "RepNCRS";
  RebatchCriteria c{sDate(), eDate()};
  (void)Run(RebatchStatsShape(stations.size()),
            [&](const peldll::RunProgress& progress) { return RunRebatchStats(c, stations, progress); });
}

bool REPREBATCHSTATS::PrintReport(int mode) {
  oReportServer = std::make_unique<REPNCRS>();
  if (ReportCentre::PrintReport(mode)) {
    const std::string caption = windowTitle().toStdString();
    runtime::Array headings = {Value(peldll::LicenceName()), Value(caption), Value(caption),
                               Value(runtime::DTOC(sDate()) + " to " + runtime::DTOC(eDate()))};
    // Fills exactly nine station headings, padding with blanks. With four stations aGroupNames
    // holds six entries: 2 to 5 give names and 6 to 10 are empty. A tenth station gets no heading.
    for (size_t i = 2; i < 11; ++i) headings.push_back(Value(i < aGroupNames.size() ? aGroupNames[i] : std::string()));
    headings.push_back(Value(0.0));
    headings.push_back(Value(0.0));
    peldll::AEmailgoprint({Value(caption)}, 1, "RepNCRS", mode, headings, "RepNCRS", 1, false);
  }
  oReportServer.reset();
  return true;
}

REPRBYTD::REPRBYTD(QObject* owner, RebatchYtdBy by) : REPYTDVOLUMESBASE(owner, YtdGroup::kClient), by_(by) {
  // One class serves both reports; the choice made here fixes the object name, row caption and
  // title, and by_ carries it to the criteria and the graph.
  const bool reason = by == RebatchYtdBy::kReason;
  setObjectName(reason ? "REPRBYTDREASON" : "REPRBYTDSTATION");
  layout_ = "reprbytd";
  rowCaption_ = RebatchYtdHeading(by);
  setWindowTitle(reason ? "Rebatch YTD By Reason" : "Rebatch YTD By Station");
  cExportName = windowTitle().toStdString();
  SetDatesThisYear();
}

// Inside this class the name RebatchCriteria means this method and hides the struct that the other
// two windows fill.
RebatchYtdCriteria REPRBYTD::RebatchCriteria() {
  RebatchYtdCriteria c;
  c.by = by_;
  c.start = sDate();
  c.end = eDate();
  return c;
}

void REPRBYTD::ProcessButton() {
  const RebatchYtdCriteria c = RebatchCriteria();
  title_ = windowTitle().toStdString();
  // The captions follow the end date of this run, and the graph takes its months from them.
  aGroupNames = didodevo::stock::StockSalesGroups(c.end);
  (void)Run(RebatchYtdShape(by_), [&](const peldll::RunProgress& progress) { return RunRebatchYtd(c, progress); });
}

void REPRBYTD::GraphButton() {
  runtime::Array rows = peldll::SelectedRowChoices(
      *oBBROWSER1, [](xbase::DataServer& s) { return didodevo::stock::ChartRowText(s, "SEARCHNAME"); });
  int configuration = peldll::kConfigAnnual;
  // Up to ten selected rows are charted one by one; from eleven on, a single choice on column 1
  // replaces them and the chart switches to the group configuration.
  if (rows.size() > 10) {
    rows = didodevo::stock::ChartPairs({{by_ == RebatchYtdBy::kReason ? "Re-Batch Reason" : "Station", 1}});
    configuration = peldll::kConfigGroup;
  }
  peldll::OpenReportChart(*this, rows, 1, didodevo::stock::ChartPairs({{"Value $", 1}, {"Volume", 2}, {"Units", 4}}), 2,
                          didodevo::stock::StockChartMonths(aGroupNames), 0, configuration, 0, {}, 0);
}

}  // namespace didodevo::reports
