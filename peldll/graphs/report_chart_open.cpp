/*
 * Builds the choice rows and the window behind a report's chart. ColumnChoice, SelectedRowChoices
 * and MonthLabels turn grid columns, selected records and month headings into arrays of
 * two-element rows, a text first. OpenReportChart then creates the chart, passes it the choices
 * and the report's grid, and shows it.
 */
#include "peldll/graphs/report_chart_open.h"

#include "peldll/app/shell_window.h"
#include "peldll/windows/window_services.h"
#include "platform/runtime/strfuncs.h"

namespace peldll {

runtime::Array ColumnChoice(const BBROWSERCOLORBASE& grid, const std::string& name) {
  grid::GridColumn* column = grid.getOpenColumn(runtime::Upper(name));
  if (!column) return {};
  // The outer array holds one row, so a column captioned "Total" at position 4 gives {{"Total",
  // 4}}, not a flat pair.
  return {runtime::Value(
      runtime::Array{runtime::Value(column->caption().toStdString()), runtime::Value(grid.openColumnNo(column))})};
}

runtime::Array SelectedRowChoices(BBROWSERCOLORBASE& grid, const std::function<std::string(xbase::DataServer&)>& text) {
  runtime::Array out;
  grid.forEachRecord(grid.selectedRecnos(), [&](xbase::DataServer& s) {
    out.emplace_back(runtime::Array{runtime::Value(text(s)), runtime::Value(s.recNo())});
  });
  return out;
}

runtime::Array MonthLabels(const std::vector<std::string>& headings) {
  runtime::Array out;
  for (const std::string& h : headings)
    out.emplace_back(
        runtime::Array{runtime::Value(h), runtime::Value(runtime::Left(h, 3) + " " + runtime::Right(h, 2))});
  return out;
}

ReportCentreGraph* OpenReportChart(ReportCentre& report, runtime::Array choices1, int default1, runtime::Array choices2,
                                   int default2, const runtime::Array& groupLabels, int dateLabels, int configuration,
                                   int splitColumn, runtime::Array listColumns, unsigned maxColumns) {
  auto* chart = new ReportCentreGraph(MainShell(), nullptr, {}, report.windowTitle());
  // Qt deletes the chart once it is closed, so a caller must not use the returned pointer after
  // that.
  chart->setAttribute(Qt::WA_DeleteOnClose);
  chart->SetBrowser(report.oBBROWSER1, choices1, default1, choices2, default2, groupLabels, dateLabels, configuration,
                    splitColumn, std::move(listColumns), maxColumns);
  ShowChildWindow(chart);
  return chart;
}

}  // namespace peldll
