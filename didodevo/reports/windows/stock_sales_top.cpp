/*
 * Totals the sold lines of a period by stock item and month, then works out each item's share of
 * one chosen quantity. RunTopSales does this in two passes: the walk over the lines adds up every
 * measure, and a second pass over the finished rows computes the shares and copies the chosen
 * quantity into the value columns. The window supplies the criteria, and its title, set at each
 * run, is also the printed title. Charts use the group names set by ProcessButton.
 */
#include "didodevo/reports/windows/stock_sales_top.h"

#include <map>

#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/reports/repssale.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/reports/windows/stock_sold_lines.h"
#include "didodevo/stock/windows/stock_report_common.h"
#include "didodevo/stock/stock_sales_base.h"
#include "didodevo/stock/windows/stock_sales_chart.h"
#include "didodevo/reports/windows/stock_sales_volumes.h"
#include "peldll/graphs/report_chart_open.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/report_print.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

struct Sums {
  double value = 0, metres = 0, units = 0;
};

}  // namespace

// Built once, on the first call. RunTopSales finds cells by looking names up in this shape, so
// rows and grid must both use it.
const peldll::ReportStructure& TopSalesShape() {
  static const peldll::ReportStructure shape = [] {
    peldll::ReportStructure s = stock::StockSalesStructure();
    peldll::StructureRemoveColumns(s, {"high", "low", "serv", "pur", "pro", "searchname"});
    return s;
  }();
  return shape;
}

peldll::ReportRows RunTopSales(const TopSalesCriteria& c, const peldll::RunProgress& progress) {
  peldll::ReportRows out;
  const peldll::ReportStructure& shape = TopSalesShape();
  didodevo::INVOICE orders;
  didodevo::DELIVERYLIST items;
  // The order chosen here and the date column below belong together: IDATE goes with PRINTEDI,
  // IINVDATE with INVDATE. A failed open or order returns no rows.
  if (!orders.isOpen() || !items.isOpen() || !orders.setOrder(c.invoiced ? "IDATE" : "IINVDATE") ||
      !items.setOrder("DORDER")) {
    return out;
  }
  const char* dateColumn = c.invoiced ? "PRINTEDI" : "INVDATE";
  // Maps an item's reference to its row number. A number stays good when the vector of rows grows,
  // where a pointer or reference would not.
  std::map<double, size_t> byItem;
  std::vector<std::array<Sums, 12>> months;
  std::vector<Sums> totals;
  auto put = [&](peldll::ReportRow& row, const std::string& name, runtime::Value v) {
    stock::PutColumn(row, shape, name, std::move(v));
  };
  // Adds to what the cell holds, so the cell must already be numeric. An index beyond the row is
  // ignored.
  auto add = [&](peldll::ReportRow& row, const std::string& name, double v) {
    const size_t i = stock::ColumnAt(shape, name);
    if (i < row.size()) row[i] = runtime::Value(row[i].number() + v);
  };
  // When the walk is stopped the rows so far are kept, and the second pass computes their shares
  // among themselves.
  out.aborted = !EachSoldLine(orders, items, c.start, c.end, dateColumn, progress, [&](runtime::Date date, double ref) {
    // All the filters return before byItem is touched, so an item whose lines are all rejected
    // gets no row.
    if (!stock::Chosen(c.types, static_cast<int>(stock::Number(items, "NTYPE")))) return;
    if (!stock::Chosen(c.departments, items.STOCKDEPARTMENT()) || !stock::Chosen(c.statuses, items.STOCKSTATUS()))
      return;
    // The stock's own type must be chosen too; a sheet sold toughened
    // is also a tough sheet.
    if (!StockTypeChosen(c.types, items.STOCKTYPE(), stock::Number(items, "TOUGHSTAT") != 0)) return;
    // The row number is stored before the row is added, so it equals the index the new row is
    // about to take. Rows therefore stand in the order their items were first met.
    auto [at, added] = byItem.try_emplace(ref, out.rows.size());
    if (added) {
      peldll::ReportRow row = stock::BlankRow(shape);
      const std::string name = runtime::Trim(items.SHOWSTOCKNAME(0));
      const double thick = items.STOCKTHICKMM();
      put(row, "PRODUCT", runtime::Value(name));
      put(row, "SEARCHNAME", runtime::Value(name));
      put(row, "THICK", runtime::Value(thick == 0 ? std::string() : runtime::NTrim(thick) + " mm"));
      put(row, "PRODUCTREF", runtime::Value(ref));
      put(row, "DEPART", runtime::Value(stock::CodeText(didodevo::ASTOCKDEPARTMENT(), items.STOCKDEPARTMENT())));
      put(row, "PSTATUS", runtime::Value(stock::CodeText(didodevo::ASTOCKSTATUS(), items.STOCKSTATUS())));
      out.rows.push_back(std::move(row));
      months.emplace_back();
      totals.emplace_back();
    }
    // Taken only after any push_back, which could move the rows and leave the reference dangling.
    peldll::ReportRow& row = out.rows[at->second];
    // Only the month counts, not the year: sales of March in two different years add into the same
    // column.
    const int month = date.month();
    const double value = stock::Number(items, "NETT");
    const double metres = stock::Number(items, "METRES");
    const double units = stock::Number(items, "PIECES");
    // Cost is rounded for each line before it is summed. A line of 4 metres at 15.50 with a NETT
    // of 100 costs 62.00 and adds 38.00 to the profit.
    const double purchase = runtime::Round(items.STOCKPURCHASE() * metres, 2);
    // The fourth character tells the two apart: "VAL" ends there and becomes the month's column,
    // while "VALTOT" goes on and is used as it stands.
    for (const char* m : {"VAL", "VALTOT"}) add(row, m[3] ? m : stock::MonthColumn(m, month), value);
    add(row, stock::MonthColumn("VOL", month), metres);
    add(row, "VOLTOT", metres);
    add(row, stock::MonthColumn("SERV", month), stock::Number(items, "SERVICES"));
    add(row, "SERVTOT", stock::Number(items, "SERVICES"));
    add(row, stock::MonthColumn("UNIT", month), units);
    add(row, "UNITTOT", units);
    add(row, stock::MonthColumn("PUR", month), purchase);
    add(row, "PURTOT", purchase);
    add(row, stock::MonthColumn("PRO", month), value - purchase);
    add(row, "PROTOT", value - purchase);
    Sums& s = months[at->second][static_cast<size_t>(month - 1)];
    s.value += value;
    s.metres += metres;
    s.units += units;
    // The month's rates: the highest and lowest value a square metre.
    if (value != 0 && metres != 0) {
      const double rate = runtime::Round(value / metres, 2);
      const size_t hi = stock::ColumnAt(shape, stock::MonthColumn("HIGH", month)),
                   lo = stock::ColumnAt(shape, stock::MonthColumn("LOW", month));
      if (row[hi].number() == 0 || rate > row[hi].number()) row[hi] = runtime::Value(rate);
      if (row[lo].number() == 0 || rate < row[lo].number()) row[lo] = runtime::Value(rate);
    }
  });
  // The shares of the chosen quantity, which the value columns then carry.
  const char* measure = c.quantity == 1 ? "VOL" : c.quantity == 2 ? "VAL" : "UNIT";
  // Quantity 1 gives VOLTOT, 2 gives VALTOT and any other number UNITTOT.
  const std::string total = std::string(measure) + "TOT";
  // The grand total needs every row, so it is summed in a loop of its own before any share is
  // worked out.
  double grand = 0;
  for (const peldll::ReportRow& row : out.rows) grand += row[stock::ColumnAt(shape, total)].number();
  for (peldll::ReportRow& row : out.rows) {
    const double q = row[stock::ColumnAt(shape, total)].number();
    // An item with 10 of a total of 40 gets 25. With a grand total of zero the division is skipped
    // and the cell keeps its blank value.
    if (grand != 0) put(row, "PCENT", runtime::Value(runtime::Round(q * 100 / grand, 3)));
    // After this the VAL columns hold the chosen quantity, not always money. With "Units" chosen,
    // each month's VAL equals its UNIT; with "Value $" nothing changes.
    for (int m = 1; m <= 12; ++m) {
      put(row, stock::MonthColumn("VAL", m),
          runtime::Value(row[stock::ColumnAt(shape, stock::MonthColumn(measure, m))].number()));
    }
    put(row, "VALTOT", runtime::Value(q));
    // Averages divide by 12 whatever the length of the period, so 120 gives 10 a month. AVEVAL
    // reads VALTOT after its replacement, so it averages the chosen quantity.
    for (const auto& [name, from] : {std::pair{"AVEVAL", "VALTOT"}, {"AVEVOL", "VOLTOT"}, {"AVEUNIT", "UNITTOT"}}) {
      put(row, name, runtime::Value(runtime::Round(row[stock::ColumnAt(shape, from)].number() / 12, 2)));
    }
    // Rounding comes after the shares and averages, which use the unrounded sums. With "Volume"
    // chosen, a total of 1.2345 shows as 1.23 in VALTOT and stays 1.2345 in VOLTOT.
    for (const char* name : {"VALTOT", "SERVTOT", "PURTOT", "PROTOT"}) {
      put(row, name, runtime::Value(runtime::Round(row[stock::ColumnAt(shape, name)].number(), 2)));
    }
    put(row, "VOLTOT", runtime::Value(runtime::Round(row[stock::ColumnAt(shape, "VOLTOT")].number(), 4)));
  }
  return out;
}

REPSTOCKSALESTOPNN::REPSTOCKSALESTOPNN(QObject* owner) : ReportCentre(owner) {
  setObjectName("REPSTOCKSALESTOPNN");
  setWindowTitle("Stock Sales Top NN");
  cReportName = kTopLayout;
  cExportName = "Stock Sales Top NN";
  lNoGraph = false;
  runtime::Array types = stock::StockTypeChoices(true);
  SetListBox2("Stock Type", types, 0);
  runtime::Array departments = didodevo::ASTOCKDEPARTMENT();
  SetListBox3("Department", departments, 0);
  runtime::Array statuses = didodevo::ASTOCKSTATUS();
  SetListBox4("Status", statuses, 0);
  // The codes 1 to 3 are the ones RunTopSales turns into VOL, VAL and UNIT, and GraphButton offers
  // its measures under the same numbers.
  SetComboBox1("Quantity",
               runtime::Array{runtime::Value(runtime::Array{std::string("Volume"), 1.0}),
                              runtime::Value(runtime::Array{std::string("Value $"), 2.0}),
                              runtime::Value(runtime::Array{std::string("Units"), 3.0})},
               3);
  SetComboBox2("Date",
               runtime::Array{runtime::Value(runtime::Array{std::string("Into Production"), 1.0}),
                              runtime::Value(runtime::Array{std::string("Invoiced"), 2.0})},
               1);
  SetDatesThisYear();
}

TopSalesCriteria REPSTOCKSALESTOPNN::Criteria() {
  TopSalesCriteria c;
  c.start = sDate();
  c.end = eDate();
  // 2 is the code of "Invoiced" in the Date box; any other choice runs on the production date.
  c.invoiced = ComboBox2() == 2;
  c.types = stock::Codes(ListBoxSelection2());
  c.departments = stock::Codes(ListBoxSelection3());
  c.statuses = stock::Codes(ListBoxSelection4());
  c.quantity = ComboBox1();
  return c;
}

void REPSTOCKSALESTOPNN::ProcessButton() {
  const TopSalesCriteria criteria = Criteria();
  aGroupNames = stock::StockSalesGroups(criteria.end);
  // The title records which date the run used, and PrintReport takes its heading from it.
  setWindowTitle(QString("Stock Sales Top NN ") + (criteria.invoiced ? "Invoiced Date" : "Into Production Date"));
  (void)Run(TopSalesShape(), [&](const peldll::RunProgress& progress) { return RunTopSales(criteria, progress); });
}

// The chosen items across the months, one quantity at a time.
void REPSTOCKSALESTOPNN::GraphButton() {
  // Each selected row is labelled with its name and thickness, since the name alone may not tell
  // two items apart.
  runtime::Array rows = peldll::SelectedRowChoices(*oBBROWSER1, [](xbase::DataServer& s) {
    return stock::ChartRowText(s, "PRODUCT") + " " + stock::ChartRowText(s, "THICK");
  });
  peldll::OpenReportChart(*this, peldll::ColumnChoice(*oBBROWSER1, "PRODUCT"), 1,
                          stock::ChartPairs({{"Volume", 1}, {"Value $", 2}, {"Units", 3}}), 2,
                          stock::StockChartMonths(aGroupNames), 0, peldll::kConfigAnnualRows, 0, rows, 0);
}

bool REPSTOCKSALESTOPNN::PrintReport(int mode) {
  // The base call comes with the server already set, and both returns release it.
  oReportServer = std::make_unique<didodevo::REPSSALE>();
  if (!ReportCentre::PrintReport(mode)) {
    oReportServer.reset();
    return false;
  }
  const std::string title = windowTitle().toStdString();
  // The quantity's name is read from the box at print time, while the title comes from the last
  // run.
  peldll::AEmailgoprint({runtime::Value(title)}, 1, cReportName, mode,
                        {runtime::Value(peldll::LicenceName()), runtime::Value(title), runtime::Value(DateRangeLabel()),
                         runtime::Value(oComboBox1->currentText().toStdString()), runtime::Value(std::string()),
                         runtime::Value(std::string("Stock"))},
                        cReportName, 1, false);
  oReportServer.reset();
  return true;
}

}  // namespace didodevo::reports
