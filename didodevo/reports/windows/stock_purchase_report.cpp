/*
 * Builds the purchase history grid from the receipts that StockPurchasing returns, one grid row
 * for each of its rows, and drives its window. ProcessButton reads the criteria and hands
 * RunPurchase to the base class, which supplies the progress callback. PurchaseShape fixes the
 * column order, and cells are then filled by column name. GraphButton depends on the group names
 * set by ProcessButton, and PrintReport on the dates and title held by the window.
 */
#include "didodevo/reports/windows/stock_purchase_report.h"

#include "didodevo/data/reports/repssale.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/data/stock/stock_size.h"
#include "didodevo/stock/stock_sales_base.h"
#include "didodevo/stock/windows/stock_sales_chart.h"
#include "peldll/graphs/report_chart_open.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/report_print.h"
#include "platform/runtime/date.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

// Entries that are not numbers, or are zero, are dropped, so a selection of 0, 3, 7 gives {3, 7}
// and one of only 0 gives an empty vector. A fraction is cut towards zero.
std::vector<int> Codes(const runtime::Array& selection) {
  std::vector<int> codes;
  for (const runtime::Value& v : selection) {
    if (v.isNumber() && v.number() != 0) codes.push_back(static_cast<int>(v.number()));
  }
  return codes;
}

// Each pair is {text, code}. Short or mistyped entries are passed over, the first match wins, and
// an unknown code gives an empty string.
std::string CodeText(const runtime::Array& pairs, double code) {
  for (const runtime::Value& p : pairs) {
    if (!p.isArray() || p.array().size() < 2 || !p.array()[1].isNumber()) continue;
    if (p.array()[1].number() == code && p.array()[0].isText()) return runtime::Trim(p.array()[0].text());
  }
  return {};
}

}  // namespace

const peldll::ReportStructure& PurchaseShape() {
  // Built on the first call and shared afterwards, so the grid and the rows of RunPurchase agree
  // on column positions.
  static const peldll::ReportStructure shape = [] {
    peldll::ReportStructure s = stock::StockSalesStructure();
    peldll::StructureRemoveColumns(s, {"ave", "pro", "pur", "serv", "searchname"});
    return s;
  }();
  return shape;
}

peldll::ReportRows RunPurchase(const stock::SizeUsageCriteria& criteria, const peldll::RunProgress& progress) {
  peldll::ReportRows out;
  unsigned count = 0;
  {
    // The table is opened only to size the progress display, and is destroyed at the end of this
    // block, before StockPurchasing starts. If it does not open, the count stays 0.
    didodevo::STOCKSIZE sizes;
    if (sizes.isOpen()) count = sizes.recCount();
  }
  unsigned position = 0;
  // Returning false asks StockPurchasing to stop. The rows it still hands back are laid out below,
  // with aborted set.
  const std::vector<stock::PurchasingRow> rows = stock::StockPurchasing(criteria, [&] {
    if (progress(++position, count)) return true;
    out.aborted = true;
    return false;
  });
  const peldll::ReportStructure& shape = PurchaseShape();
  for (const stock::PurchasingRow& r : rows) {
    peldll::ReportRow row;
    // Every cell gets a value of its column's type first, so columns not set below show blank text
    // or zero.
    for (const peldll::ReportColumn& c : shape) {
      row.push_back(c.type == 'C' ? runtime::Value(std::string()) : runtime::Value(0.0));
    }
    // A name absent from the shape is ignored. The value is moved into the matching cell, so a
    // column name must occur only once.
    auto set = [&](const std::string& name, runtime::Value v) {
      for (size_t i = 0; i < shape.size(); ++i) {
        if (shape[i].name == name) row[i] = std::move(v);
      }
    };
    set("PRODUCT", runtime::Value(runtime::Trim(r.product)));
    set("THICK", runtime::Value(r.thick));
    set("LENGTH", runtime::Value(r.length));
    set("WIDTH", runtime::Value(r.width));
    set("DEPART", runtime::Value(CodeText(didodevo::ASTOCKDEPARTMENT(), r.depart)));
    set("PSTATUS", runtime::Value(CodeText(didodevo::ASTOCKSTATUS(), r.status)));
    set("PRODUCTREF", runtime::Value(r.productRef));
    set("ITEMCODE", runtime::Value(r.itemCode));
    // Months count from 1 in the column names but from 0 in the arrays: January's value is
    // r.val[0].
    for (int m = 1; m <= 12; ++m) {
      set(stock::MonthColumn("VAL", m), runtime::Value(r.val[m - 1]));
      set(stock::MonthColumn("VOL", m), runtime::Value(r.vol[m - 1]));
      set(stock::MonthColumn("UNIT", m), runtime::Value(r.unit[m - 1]));
    }
    set("VALTOT", runtime::Value(r.valtot));
    set("VOLTOT", runtime::Value(r.voltot));
    set("UNITTOT", runtime::Value(r.unittot));
    // Two of the base's rate columns carry the average and the balance.
    set("HIGHAUG", runtime::Value(r.monthlyAverage));
    set("HIGHJUL", runtime::Value(r.balanceAfter));
    out.rows.push_back(std::move(row));
  }
  return out;
}

REPSTOCKPURCHASE::REPSTOCKPURCHASE(QObject* owner) : ReportCentre(owner) {
  setObjectName("REPSTOCKPURCHASE");
  setWindowTitle("Stock Sheet Purchase History - (Into Stock)");
  cReportName = kPurchaseLayout;
  cExportName = "Stock Sheet Purchase History";
  lNoGraph = false;
  runtime::Array departments = didodevo::ASTOCKDEPARTMENT();
  SetListBox2("Department", departments, 0);
  runtime::Array statuses = didodevo::ASTOCKSTATUS();
  SetListBox3("Status", statuses, 0);
  SetDatesThisYear();
}

stock::SizeUsageCriteria REPSTOCKPURCHASE::Criteria() {
  stock::SizeUsageCriteria c;
  c.start = sDate();
  c.end = eDate();
  // Boxes 2 and 3 are the departments and statuses set up in the constructor; the numbers must
  // stay in step.
  c.departments = Codes(ListBoxSelection2());
  c.statuses = Codes(ListBoxSelection3());
  return c;
}

void REPSTOCKPURCHASE::ProcessButton() {
  const stock::SizeUsageCriteria criteria = Criteria();
  // The headings follow the end date, and GraphButton builds its month choices from them.
  aGroupNames = stock::StockSalesGroups(criteria.end);
  (void)Run(PurchaseShape(), [&](const peldll::RunProgress& progress) { return RunPurchase(criteria, progress); });
}

// The selected rows' totals of a measure per month.
void REPSTOCKPURCHASE::GraphButton() {
  peldll::OpenReportChart(*this, peldll::ColumnChoice(*oBBROWSER1, "PRODUCT"), 1, stock::StockSalesMeasures(), 1,
                          stock::StockChartMonths(aGroupNames), 0, peldll::kConfigGroup, 0, {}, 0);
}

bool REPSTOCKPURCHASE::PrintReport(int mode) {
  // The server is in place before the base call and released on both returns.
  oReportServer = std::make_unique<didodevo::REPSSALE>();
  if (!ReportCentre::PrintReport(mode)) {
    oReportServer.reset();
    return false;
  }
  const std::string title = windowTitle().toStdString();
  peldll::AEmailgoprint({runtime::Value(title)}, 1, cReportName, mode,
                        {runtime::Value(peldll::LicenceName()), runtime::Value(title),
                         runtime::Value(runtime::DTOC(sDate()) + " - " + runtime::DTOC(eDate()))},
                        cReportName, 1, false);
  oReportServer.reset();
  return true;
}

}  // namespace didodevo::reports
