/*
 * Shows how much of each stock size was used in a period and can write the weekly averages back to
 * stock. ProcessButton passes Criteria() to RunSizeUse, which leaves the calculation to
 * stock::StockSizeUsage and copies its figures into the columns of SizeUseShape. Saving runs the
 * other way: SizeUseRows reads sizes and averages from the window's table and SaveWeeklyAverages
 * takes them, so the figures come from the rows on show and not from choices changed since.
 * ProcessButton also sets aGroupNames, from which the chart takes its months.
 */
#include "didodevo/reports/windows/stock_size_use_report.h"

#include "didodevo/data/reports/repssale.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/data/stock/stock_level.h"
#include "didodevo/stock/windows/stock_report_common.h"
#include "didodevo/stock/stock_sales_base.h"
#include "helpers/pel2dll/message_sink.h"
#include "didodevo/stock/windows/stock_sales_chart.h"
#include "peldll/graphs/report_chart_open.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/decision.h"
#include "peldll/app/report_print.h"
#include "peldll/windows/window_services.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

const peldll::ReportStructure& SizeUseShape() {
  // Built on the first call and shared from then on, which is why callers get it as const; a
  // window that needs other columns has to copy it.
  static const peldll::ReportStructure shape = [] {
    peldll::ReportStructure s = stock::StockSalesStructure();
    peldll::StructureRemoveColumns(s, {"high", "low", "searchname", "depart", "pstatus", "serv", "pur", "pro", "pcode",
                                       "limit", "mlimit", "pcent"});
    peldll::StructureHeadingChange(s,
                                   {{"searchname", "Stock Item"}, {"AveUnit", "Ave Week Unit"}, {"product", "Stock"}});
    return s;
  }();
  return shape;
}

peldll::ReportRows RunSizeUse(const stock::SizeUsageCriteria& criteria, const peldll::RunProgress& progress) {
  peldll::ReportRows out;
  unsigned count = 0;
  {
    // Opened just to count its records for the progress display, in a block of its own so that it
    // is gone before the calculation starts. If it does not open, the total stays 0 and the run
    // still goes ahead.
    didodevo::STOCKLEVEL ledger;
    if (ledger.isOpen()) count = ledger.recCount();
  }
  unsigned position = 0;
  // The callback counts its own calls from 1 and returns false to stop the calculation. A stopped
  // run is marked as aborted, but whatever rows come back are still laid out below.
  const std::vector<stock::SizeUsageRow> rows = stock::StockSizeUsage(criteria, [&] {
    if (progress(++position, count)) return true;
    out.aborted = true;
    return false;
  });
  const peldll::ReportStructure& shape = SizeUseShape();
  for (const stock::SizeUsageRow& r : rows) {
    peldll::ReportRow row = stock::BlankRow(shape);
    // Places a value by column name, so the order of the calls below is free and the shape alone
    // decides the order of the cells.
    auto set = [&](const std::string& name, runtime::Value v) { stock::PutColumn(row, shape, name, std::move(v)); };
    set("PRODUCT", runtime::Value(runtime::Trim(r.product)));
    set("THICK", runtime::Value(r.thick));
    set("LENGTH", runtime::Value(r.length));
    set("WIDTH", runtime::Value(r.width));
    set("PRODUCTREF", runtime::Value(r.productRef));
    set("ITEMCODE", runtime::Value(r.itemCode));
    // Month columns are numbered from 1 and the arrays from 0: month 3 takes r.val[2], r.vol[2]
    // and r.unit[2].
    for (int m = 1; m <= 12; ++m) {
      set(stock::MonthColumn("VAL", m), runtime::Value(r.val[m - 1]));
      set(stock::MonthColumn("VOL", m), runtime::Value(r.vol[m - 1]));
      set(stock::MonthColumn("UNIT", m), runtime::Value(r.unit[m - 1]));
    }
    set("VALTOT", runtime::Value(r.valtot));
    set("VOLTOT", runtime::Value(r.voltot));
    set("UNITTOT", runtime::Value(r.unittot));
    set("AVEVAL", runtime::Value(r.aveVal));
    set("AVEVOL", runtime::Value(r.aveVol));
    set("AVEUNIT", runtime::Value(r.aveUnit));
    out.rows.push_back(std::move(row));
  }
  return out;
}

// Fills the item code and the unit average and leaves the other fields at their defaults, so the
// result serves the saving of averages and not a new display. An empty table gives an empty list.
std::vector<stock::SizeUsageRow> SizeUseRows(xbase::MemTable& rows) {
  std::vector<stock::SizeUsageRow> out;
  // The walk moves the table's own record position, so it is kept here and put back afterwards.
  const uint32_t back = rows.recNo();
  for (bool more = rows.goTop(); more && !rows.eof(); more = rows.skip(1)) {
    stock::SizeUsageRow r;
    r.itemCode = stock::Number(rows, "ITEMCODE");
    r.aveUnit = stock::Number(rows, "AVEUNIT");
    out.push_back(r);
  }
  (void)rows.goTo(back);
  return out;
}

REPSTOCKSIZEUSE::REPSTOCKSIZEUSE(QObject* owner) : ReportCentre(owner) {
  setObjectName("REPSTOCKSIZEUSE");
  setWindowTitle("Stock Sales - Sizes");
  cReportName = kSizeUseLayout;
  cExportName = "Stock Size Usage";
  lNoGraph = false;
  runtime::Array departments = didodevo::ASTOCKDEPARTMENT();
  SetListBox2("Department", departments, 0);
  runtime::Array statuses = didodevo::ASTOCKSTATUS();
  SetListBox3("Status", statuses, 0);
  SetDatesThisYear();
  // The last text names the method to call and must match the invokable SAVEWEEKLYAVERAGE.
  SetSpareButton(1, "Save Ave Ms", "SAVEWEEKLYAVERAGE");
}

// List boxes 2 and 3 are the department and status lists set up in the constructor; this window
// sets no stock type list.
stock::SizeUsageCriteria REPSTOCKSIZEUSE::Criteria() {
  stock::SizeUsageCriteria c;
  c.start = sDate();
  c.end = eDate();
  c.departments = stock::Codes(ListBoxSelection2());
  c.statuses = stock::Codes(ListBoxSelection3());
  return c;
}

void REPSTOCKSIZEUSE::ProcessButton() {
  const stock::SizeUsageCriteria criteria = Criteria();
  // Taken from the same criteria as the rows, so the month names belong to the period being run.
  aGroupNames = stock::StockSalesGroups(criteria.end);
  setWindowTitle("Stock Size Usage");
  (void)Run(SizeUseShape(), [&](const peldll::RunProgress& progress) { return RunSizeUse(criteria, progress); });
}

bool REPSTOCKSIZEUSE::PrintReport(int mode) {
  // Must outlive the print call below; it is released on both ways out, also when the base class
  // declines to print.
  oReportServer = std::make_unique<didodevo::REPSSALE>();
  if (!ReportCentre::PrintReport(mode)) {
    oReportServer.reset();
    return false;
  }
  const std::string title = windowTitle().toStdString();
  peldll::AEmailgoprint(
      {runtime::Value(title)}, 1, cReportName, mode,
      {runtime::Value(peldll::LicenceName()), runtime::Value(std::string()), runtime::Value(DateRangeLabel()),
       runtime::Value(cListBoxReportLabel), runtime::Value(std::string()), runtime::Value(std::string())},
      cReportName, 1, false);
  oReportServer.reset();
  return true;
}

// The chosen rows across the months, one quantity at a time.
void REPSTOCKSIZEUSE::GraphButton() {
  runtime::Array rows =
      peldll::SelectedRowChoices(*oBBROWSER1, [](xbase::DataServer& s) { return stock::ChartRowText(s, "PRODUCT"); });
  // The three measures match the grid, whose shape has the services, purchase and profit columns
  // closed.
  peldll::OpenReportChart(*this, rows, 1, stock::ChartPairs({{"Value $", 1}, {"Volume", 2}, {"Units", 3}}), 2,
                          stock::StockChartMonths(aGroupNames), 0, peldll::kConfigAnnual, 0, {}, 0);
}

void REPSTOCKSIZEUSE::SAVEWEEKLYAVERAGE() {
  // Asked before anything is read, so a refusal by the user leaves the stock as it was.
  if (!peldll::IfDecision("Save Weekly Average Sq. Metres Usage", "Confirm Save Averages To Stock?")) return;
  xbase::MemTable* rows = Table();
  // Without a table an empty list is passed on. The message appears only if the save was not
  // refused.
  const stock::ReorderSave saved =
      stock::SaveWeeklyAverages(rows ? SizeUseRows(*rows) : std::vector<stock::SizeUsageRow>{});
  if (!saved.refused) pel2dll::InfoMessage("Weekly Average Useage Saved.");
}

}  // namespace didodevo::reports
