/*
 * Adds up the movements of the stock ledger into one row per stock item, with square metres in,
 * out and nett for each calendar month. RunStockUsage works in two passes: it first gathers
 * unrounded areas in UsageRow records, then lays them out in the columns of UsageShape, rounding
 * only there. The window supplies the criteria, and its ProcessButton sets aGroupNames, from which
 * GraphButton later takes its month labels.
 */
#include "didodevo/reports/windows/stock_usage_report.h"

#include <array>
#include <map>

#include "didodevo/data/reports/repssale.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/data/stock/stock_level.h"
#include "didodevo/stock/windows/stock_report_common.h"
#include "didodevo/stock/stock_sales_base.h"
#include "didodevo/stock/windows/stock_sales_chart.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/report_print.h"
#include "peldll/graphs/report_chart_open.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

using runtime::Value;

// Holds the exact areas while the ledger is read, so that rounding errors do not build up from one
// movement to the next.
struct UsageRow {
  double productRef = 0;
  std::string product, thick;
  // By calendar month, January first.
  std::array<double, 12> in{}, out{};
};

}  // namespace

const peldll::ReportStructure& UsageShape() {
  // Built once, on the first call. It starts from the shared stock sales structure and takes
  // columns away, so a column added to that structure shows up here too unless it is also removed
  // below.
  static const peldll::ReportStructure shape = [] {
    peldll::ReportStructure s = stock::StockSalesStructure();
    peldll::StructureRemoveColumns(s, {"high", "low", "vol", "searchname", "depart", "pstatus", "pur", "limit",
                                       "mlimit", "pcent", "aveval", "avevol", "aveunit", "length", "width", "unit"});
    peldll::StructureHeadingChange(
        s, {{"val", "In"}, {"serv", "Out"}, {"pro", "Nett"}, {"searchname", "Stock Item"}, {"product", "Stock Item"}});
    return s;
  }();
  return shape;
}

peldll::ReportRows RunStockUsage(const UsageCriteria& c, const peldll::RunProgress& progress) {
  peldll::ReportRows out;
  didodevo::STOCKLEVEL ledger;
  // Without the ledger or its ITEMDATE order the report is empty. That order also decides the
  // order of the rows, since an item gets its row when it is first met.
  if (!ledger.isOpen() || !ledger.setOrder("ITEMDATE")) return out;
  std::vector<UsageRow> rows;
  std::map<double, size_t> byRef;
  const unsigned count = ledger.keyCount();
  unsigned position = 0;
  for (bool more = ledger.goTop(); more && !ledger.eof(); more = ledger.skip(1)) {
    if (!progress(++position, count)) {
      out.aborted = true;
      break;
    }
    const runtime::Date day = ledger.fieldGet("LEVELDATE").date();
    // Both end dates belong to the period; a movement without a date is left out.
    if (day.isBlank() || day < c.start || day > c.end) continue;
    if (!stock::Chosen(c.departments, static_cast<int>(ledger.SHOWDEPARTMENT())) ||
        !stock::Chosen(c.statuses, static_cast<int>(ledger.SHOWSTATUS())))
      continue;
    const int type = static_cast<int>(stock::Number(ledger, "MOVETYPE"));
    // Skipped before a row is made, so an item with nothing but stock takes in the period does not
    // appear.
    if (type == didodevo::kMoveTake) continue;
    const double ref = stock::Number(ledger, "PRODUCTREF");
    // Maps the item to its place in rows. The first item gets 0 and the second 1; a later movement
    // of the first finds 0 again and adds nothing. An index is kept rather than a pointer because
    // rows may move its contents as it grows.
    auto [at, added] = byRef.try_emplace(ref, rows.size());
    if (added) rows.push_back({ref, runtime::AllTrim(ledger.SHOWSTOCK()), ledger.SHOWTHICK()});
    UsageRow& row = rows[at->second];
    if (type == didodevo::kMoveIn) {
      // Months count from 1 and the array from 0, so July goes to index 6. The year plays no part:
      // the same month of two years would share one slot.
      row.in[day.month() - 1] += ledger.SHOWMETRESIN();
    } else {
      // Every type other than kMoveIn and the skipped kMoveTake counts as out.
      row.out[day.month() - 1] += ledger.SHOWMETRESOUT();
    }
  }
  const peldll::ReportStructure& shape = UsageShape();
  for (const UsageRow& r : rows) {
    peldll::ReportRow row = stock::BlankRow(shape);
    auto set = [&](const std::string& name, Value v) { stock::PutColumn(row, shape, name, std::move(v)); };
    set("PRODUCT", Value(r.product));
    set("THICK", Value(runtime::Left(r.thick, 9)));
    set("PRODUCTREF", Value(r.productRef));
    // The totals add the unrounded months, so they can differ from the sum of the figures shown:
    // three months of 0.004 each show 0.00, but their total of 0.012 shows 0.01. Nett is likewise
    // rounded after the subtraction, not before.
    double in = 0, used = 0;
    for (int m = 1; m <= 12; ++m) {
      set(stock::MonthColumn("VAL", m), Value(runtime::Round(r.in[m - 1], 2)));
      set(stock::MonthColumn("SERV", m), Value(runtime::Round(r.out[m - 1], 2)));
      set(stock::MonthColumn("PRO", m), Value(runtime::Round(r.in[m - 1] - r.out[m - 1], 2)));
      in += r.in[m - 1];
      used += r.out[m - 1];
    }
    set("VALTOT", Value(runtime::Round(in, 2)));
    set("SERVTOT", Value(runtime::Round(used, 2)));
    set("PROTOT", Value(runtime::Round(in - used, 2)));
    out.rows.push_back(std::move(row));
  }
  return out;
}

REPSTOCKUSAGE::REPSTOCKUSAGE(QObject* owner) : ReportCentre(owner) {
  setObjectName("REPSTOCKUSAGE");
  setWindowTitle("Stock Usage");
  cReportName = kUsageLayout;
  cExportName = "Stock Usage";
  lNoGraph = false;
  SetDatesThisYear();
  SetCheckBox2("Include Inactive");
  runtime::Array departments = didodevo::ASTOCKDEPARTMENT();
  SetListBox2("Department", departments, 0);
  runtime::Array statuses = didodevo::ASTOCKSTATUS();
  SetListBox3("Status", statuses, 0);
}

UsageCriteria REPSTOCKUSAGE::Criteria() {
  UsageCriteria c;
  c.start = sDate();
  c.end = eDate();
  c.departments = stock::Codes(ListBoxSelection2());
  c.statuses = stock::Codes(ListBoxSelection3());
  return c;
}

void REPSTOCKUSAGE::ProcessButton() {
  const UsageCriteria criteria = Criteria();
  // The month names follow the end date of this run and stay in place for GraphButton.
  aGroupNames = stock::StockSalesGroups(criteria.end);
  setWindowTitle("Stock Usage");
  (void)Run(UsageShape(), [&](const peldll::RunProgress& progress) { return RunStockUsage(criteria, progress); });
}

void REPSTOCKUSAGE::GraphButton() {
  // The label joins product and thickness, so that items differing only in thickness can be told
  // apart in the chart.
  runtime::Array items = peldll::SelectedRowChoices(*oBBROWSER1, [](xbase::DataServer& s) {
    return stock::ChartRowText(s, "PRODUCT") + " " + stock::ChartRowText(s, "THICK");
  });
  peldll::OpenReportChart(*this, peldll::ColumnChoice(*oBBROWSER1, "PRODUCT"), 1,
                          stock::ChartPairs({{"In", 1}, {"Out", 2}}), 1, stock::StockChartMonths(aGroupNames), 0,
                          peldll::kConfigAnnualRows, 0, items, 0);
}

// The REPSSALE object must be in oReportServer before the base class runs; if that fails, nothing
// is printed and false is returned.
bool REPSTOCKUSAGE::PrintReport(int mode) {
  oReportServer = std::make_unique<didodevo::REPSSALE>();
  if (!ReportCentre::PrintReport(mode)) {
    oReportServer.reset();
    return false;
  }
  const std::string title = windowTitle().toStdString();
  peldll::AEmailgoprint(
      {Value(title)}, 1, cReportName, mode,
      {Value(peldll::LicenceName()), Value(title), Value(runtime::DTOC(sDate()) + " To " + runtime::DTOC(eDate()))},
      cReportName, 1, false);
  oReportServer.reset();
  return true;
}

}  // namespace didodevo::reports
