/*
 * Shows daily invoiced volumes for a date range, with printing and a chart. ProcessButton streams
 * rows into the grid as the run delivers them; the chart is built from the columns that grid has
 * open, so without a grid there is none.
 */
#include "didodevo/reports/windows/daily_production.h"

#include <array>
#include <map>

#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/reports/repdayp.h"
#include "didodevo/data/stock/stock.h"
#include "peldll/app/app_accessors.h"
#include "peldll/graphs/report_chart_data.h"
#include "peldll/graphs/report_chart_open.h"
#include "peldll/tables/column_formats.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

using runtime::Value;

}  // namespace

REPDAYINVOICE::REPDAYINVOICE(QObject* owner) : SalesReportBase(owner) {
  setObjectName("REPDAYINVOICE");
  setWindowTitle("Daily Production - Invoiced Volumes");
  cExportName = "Daily Production - Invoiced Volumes";
  cReportName = kDailyProductionLayout;
  SetDatesLastMonth();
}

void REPDAYINVOICE::ProcessButton() {
  const runtime::Date first = sDate(), last = eDate();
  aGroupNames = {"Toughened", "Laminated", "Annealed"};
  (void)RunReportStreamed(DailyProductionShape(),
                          [&](const peldll::RunProgress& progress, const peldll::RowSink& sink) {
                            return RunDailyProduction(first, last, progress, sink);
                          });
}

runtime::Array REPDAYINVOICE::PrintHeadings() const {
  return {Value(peldll::LicenceName()), Value(windowTitle().toStdString()),
          Value(runtime::DTOC(sDate()) + " to " + runtime::DTOC(eDate()))};
}

bool REPDAYINVOICE::PrintReport(int mode) {
  (void)PrintThrough<REPDAYP>(kDailyProductionLayout, mode, {Value(windowTitle().toStdString())}, PrintHeadings(), "");
  // The result is true whatever PrintThrough returns.
  return true;
}

void REPDAYINVOICE::GraphButton() {
  if (!oBBROWSER1) return;
  runtime::Array values;
  // Column positions count from 1, so the last one is included.
  for (int pos = 1; pos <= oBBROWSER1->openColumnCount(); ++pos) {
    const grid::GridColumn* col = oBBROWSER1->getOpenColumn(pos);
    // Only numeric columns become chart values; the date is offered separately below, as column 1.
    if (col->valType() != 'N') continue;
    const std::string group = col->groupCaption().toStdString();
    // A column "M2" in group "Toughened" is offered as "Toughened - M2", one without a group as
    // just "M2".
    const std::string caption = (group.empty() ? "" : group + " - ") + col->caption().toStdString();
    // pos is the position among all open columns, not among the numeric ones: if column 1 is
    // skipped, the first value offered carries 2.
    values.emplace_back(runtime::Array{Value(caption), Value(static_cast<double>(pos))});
  }
  peldll::OpenReportChart(*this, {Value(runtime::Array{Value("Date"), Value(1.0)})}, 1, values, 2, {}, 3,
                          peldll::kConfigSimple, 0, {}, 12);
}

}  // namespace didodevo::reports
