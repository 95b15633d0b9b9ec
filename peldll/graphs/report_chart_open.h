#pragma once
// What a report window's Graph button uses to open the chart window on
// its grid: the choice rows of its columns and selected rows, the month
// rows of a grid with a column group per month, and the opening itself.
#include <functional>
#include <string>
#include <vector>

#include "peldll/graphs/report_centre_graph.h"
#include "peldll/reports/report_centre.h"

namespace peldll {

// {caption of the open column of that name, its open position}; empty
// when the column is not shown.
runtime::Array ColumnChoice(const BBROWSERCOLORBASE& grid, const std::string& name);
// One row {text of the row, its record number} per selected grid row, in
// selection order; the grid's table stands on its record again after.
runtime::Array SelectedRowChoices(BBROWSERCOLORBASE& grid, const std::function<std::string(xbase::DataServer&)>& text);
// {heading, its first three characters, a blank and its last two} per
// heading: "July, 2025" gives {"July, 2025", "Jul 25"}.
runtime::Array MonthLabels(const std::vector<std::string>& headings);
// A chart window titled with the report's caption, set up on its grid and
// shown; it closes itself (the report keeps no reference).
ReportCentreGraph* OpenReportChart(ReportCentre& report, runtime::Array choices1, int default1, runtime::Array choices2,
                                   int default2, const runtime::Array& groupLabels, int dateLabels, int configuration,
                                   int splitColumn, runtime::Array listColumns, unsigned maxColumns);

}  // namespace peldll
