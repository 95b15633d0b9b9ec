/*
 * Gathers sales figures by day, week or month for a date range and charts the numeric columns of
 * the result. The criteria are read from the controls at each run, and the span used is remembered
 * for the chart. The graph works on the open grid, so it does nothing before there is one.
 */
#include "didodevo/reports/windows/periodic_statistics.h"

#include <array>
#include <map>

#include "didodevo/business/app_getters.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/reports/windows/criteria_label.h"
#include "peldll/graphs/report_chart_data.h"
#include "peldll/graphs/report_chart_open.h"
#include "peldll/tables/column_formats.h"

namespace didodevo::reports {

namespace {

using runtime::Value;

}  // namespace

REPSTATISTICSCALC::REPSTATISTICSCALC(QObject* owner) : SalesReportBase(owner) {
  setObjectName("REPSTATISTICSCALC");
  lNoPrint = true;  // no layout of its own
  const auto pair = [](const char* text, double value) { return Value(runtime::Array{Value(text), Value(value)}); };
  SetComboBox2("Statistics Span", {pair("Day", 3), pair("Week", 1), pair("Month", 2)}, 2);
  FitCriteriaLabel(oCOMBOTEXT2, oComboBox2);
  SetDatesThisYear();
  setWindowTitle("Periodic Sales Statistics");
  cExportName = "Periodic Sales Statistics";
}

PeriodicCriteria REPSTATISTICSCALC::Criteria() {
  PeriodicCriteria c;
  c.first = sDate();
  c.last = eDate();
  const int span = ComboBox2();
  // The combo's values are 3 for day and 1 for week; anything else, including its 2, gives month.
  c.span = span == 3 ? StatisticsSpan::kDay : span == 1 ? StatisticsSpan::kWeek : StatisticsSpan::kMonth;
  c.taxRate = GSTRATE();
  return c;
}

void REPSTATISTICSCALC::ProcessButton() {
  const PeriodicCriteria c = Criteria();
  span_ = c.span;
  (void)RunReport(PeriodicStatisticsShape(c.span),
                  [&](const peldll::RunProgress& progress) { return RunPeriodicStatistics(c, progress); });
}

void REPSTATISTICSCALC::GraphButton() {
  if (!oBBROWSER1) return;
  runtime::Array figures;
  // Column positions count from 1. Each numeric column is offered as a pair of caption and
  // position, so a numeric column added to the shape becomes chartable without a change here.
  for (int pos = 1; pos <= oBBROWSER1->openColumnCount(); ++pos) {
    const grid::GridColumn* col = oBBROWSER1->getOpenColumn(pos);
    if (col->valType() == 'N') {
      figures.emplace_back(runtime::Array{Value(col->caption().toStdString()), Value(static_cast<double>(pos))});
    }
  }
  const runtime::Array dates{Value(runtime::Array{Value(oComboBox2->currentText().toStdString()), Value(1.0)})};
  peldll::OpenReportChart(*this, dates, 1, figures, 1, {}, static_cast<int>(span_), peldll::kConfigSimple, 0, {}, 0);
}

}  // namespace didodevo::reports
