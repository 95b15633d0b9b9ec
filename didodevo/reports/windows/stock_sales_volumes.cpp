/*
 * Gathers the lines sold on orders into rows of twelve calendar months and shows them in four
 * windows that differ by kind. ProcessButton takes a snapshot of the choices with Criteria();
 * RunSalesVolumes walks the orders through EachSoldLine, adds the lines up per key and lays the
 * rows out in the columns of SalesVolumeShape. The kind picks the columns, indexes, filters, key
 * and caption together, so a new kind needs a branch in each of these places. ProcessButton also
 * fills aGroupNames from the end of the period, and GraphButton later takes its month names from
 * there.
 */
#include "didodevo/reports/windows/stock_sales_volumes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "didodevo/business/app_getters.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/reports/repssale.h"
#include "didodevo/data/services/prices.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/orders/common_openers.h"
#include "didodevo/reports/windows/stock_sold_lines.h"
#include "didodevo/stock/windows/stock_report_common.h"
#include "didodevo/stock/stock_sales_base.h"
#include "didodevo/stock/windows/stock_sales_chart.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/report_print.h"
#include "peldll/app/shell_window.h"
#include "peldll/graphs/report_chart_open.h"
#include "peldll/windows/window_services.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

using runtime::Value;

// A row while the run gathers it: its key columns and its months, January first.
struct Gathered {
  std::string product, thick, depart, status, client;
  double productRef = 0, clientRef = 0, itemCode = 0, length = 0, width = 0;
  // Indexed by calendar month less one, whatever the year: a sale in July goes to months[6]. A
  // period of more than twelve months would put two years into the same slot.
  std::array<stock::SaleMonth, 12> months{};
};

// The volumes and the analysis share one print layout. The return after the switch covers a value
// outside the enumeration.
const char* Layout(SalesKind kind) {
  switch (kind) {
    case SalesKind::kVolumes:
    case SalesKind::kAnalysis:
      return "RepSSale";
    case SalesKind::kSpecialRates:
      return "repsspec";
    case SalesKind::kSizes:
      return "repssize";
  }
  return "RepSSale";
}

}  // namespace

// Works on its own copy of the stock sales structure, so closing columns for one kind does not
// touch the others. RunSalesVolumes and ProcessButton both call it with the window's kind, which
// keeps the cells of a row in line with the grid's columns.
peldll::ReportStructure SalesVolumeShape(SalesKind kind) {
  peldll::ReportStructure s = stock::StockSalesStructure();
  switch (kind) {
    case SalesKind::kVolumes:
    case SalesKind::kAnalysis:
      peldll::StructureRemoveColumns(s, {"high", "low", "searchname", "length", "width", "PCent", "limit", "mlimit"});
      break;
    case SalesKind::kSpecialRates:
      peldll::StructureRemoveColumns(s, {"high", "low", "length", "width", "PCent", "limit", "mlimit"});
      peldll::StructureHeadingChange(s, {{"searchname", "Client"}});
      break;
    case SalesKind::kSizes:
      peldll::StructureRemoveColumns(s, {"high", "low", "searchname", "PCent"});
      break;
  }
  // Runs after the closing, so it marks just the columns still there. The text has to match the
  // name of the window's invokable method CDCACCOUNT.
  for (peldll::ReportColumn& c : s) {
    if (c.name == "PRODUCT" || c.name == "SEARCHNAME" || c.name == "CLIENTREF") c.drillDown = "CDCACCOUNT";
  }
  return s;
}

// Date kind 1 reads differently by kind, production for the volumes and creation for the sizes and
// special rates; the analysis caption ignores the date kind.
std::string SalesVolumeCaption(SalesKind kind, int dateKind) {
  const bool first = dateKind == 1;
  switch (kind) {
    case SalesKind::kVolumes:
      return std::string("Stock Sales Volumes ") + (first ? "Into Production Date" : "Invoiced Date");
    case SalesKind::kAnalysis:
      return "Stock Sales Analysis";
    case SalesKind::kSpecialRates:
      return std::string("Stock Sales Special Rates - ") + (first ? "Invoice Creation Date" : "Invoice Printed Date");
    case SalesKind::kSizes:
      return std::string("Stock Sales - Sizes ") + (first ? "Invoice Creation Date" : "Invoice Printed Date");
  }
  return {};
}

// With types {5} a toughened sheet passes at the first test and an annealed one fails them all.
// With {1} both pass, the toughened one at the last test.
bool StockTypeChosen(const std::vector<int>& types, int stockType, bool toughened) {
  if (stockType == 1 && toughened && stock::Chosen(types, 5)) return true;
  if (stockType == 1 && !toughened && stock::Chosen(types, 1)) return true;
  return stock::Chosen(types, stockType);
}

// Adds everything up first and formats afterwards, so rounding never builds up over the lines. A
// table or index that can't be used gives an empty result that is not marked as aborted; a run
// stopped by progress is marked, but still returns the rows gathered so far.
peldll::ReportRows RunSalesVolumes(const SalesVolumeCriteria& c, const peldll::RunProgress& progress) {
  peldll::ReportRows out;
  didodevo::INVOICE orders;
  didodevo::DELIVERYLIST items;
  didodevo::SPECIALPRICE prices;
  didodevo::CLIENT clients;
  // The volumes count an order by its production date, the others by its creation.
  const bool production = c.kind == SalesKind::kVolumes;
  // The index bounds the walk and the date column gives the month of the sale, so the two are
  // chosen by the same conditions and should change together. EachSoldLine passes over an order
  // whose date column is blank.
  const char* order = c.dateKind == 1 ? (production ? "ORDERPC" : "IINVDATE") : "IDATE";
  const char* dateColumn = c.dateKind == 1 ? (production ? "PRINTEDC" : "INVDATE") : "PRINTEDI";
  if (!orders.isOpen() || !items.isOpen() || !orders.setOrder(order) || !items.setOrder("DORDER")) return out;
  const bool special = c.kind == SalesKind::kSpecialRates;
  if (special && (!prices.isOpen() || !prices.setOrder("PREF"))) return out;
  // Client names are optional: without the client table the special rates still run, with the name
  // left empty.
  const bool named = special && clients.isOpen() && clients.setOrder("CLREF");
  std::vector<Gathered> rows;
  // Holds positions in rows, not pointers, because rows may move its elements as it grows. Rows
  // therefore stay in the order first sold, not in key order.
  std::map<std::string, size_t> byKey;
  // The visit reads orders and items where the walk has placed them, so it must not move either.
  // An early return drops the line and the walk goes on.
  out.aborted = !EachSoldLine(orders, items, c.start, c.end, dateColumn, progress, [&](runtime::Date date, double ref) {
    const double clientRef = stock::Number(orders, "CLIENTREF");
    if (c.kind == SalesKind::kVolumes && !stock::Chosen(c.types, static_cast<int>(stock::Number(items, "NTYPE"))))
      return;
    if (!stock::Chosen(c.departments, items.STOCKDEPARTMENT()) || !stock::Chosen(c.statuses, items.STOCKSTATUS()))
      return;
    // The lookup is by stock item alone, not by the client of the order.
    if (special && !prices.seek(Value(ref))) return;
    const double itemCode = c.kind == SalesKind::kSizes ? stock::Number(items, "ITEMCODE") : 0;
    // Item code 0 marks a cut-to-size line, answered by cutToSize; any other code answers to
    // sizes. For the other kinds itemCode stays 0, so their rows carry no length or width.
    if (c.kind == SalesKind::kSizes && (itemCode != 0 ? !c.sizes : !c.cutToSize)) return;
    if (!StockTypeChosen(c.types, items.STOCKTYPE(), stock::Number(items, "TOUGHSTAT") != 0)) return;
    // Fixed widths keep the joined parts apart: item 12 for client 345 gives 12 padded to four
    // places, then 345 padded to six.
    std::string key = runtime::Str(ref, 4);
    if (special) key += runtime::Str(clientRef, 6);
    if (c.kind == SalesKind::kSizes) key += runtime::Str(itemCode, 6);
    // A new key gets the position the next push_back will fill, so a row has to be pushed before
    // rows[at->second] is used below. A known key leads to its existing row, whose names and sizes
    // stay those of the first line.
    auto [at, added] = byKey.try_emplace(key, rows.size());
    if (added) {
      Gathered g;
      g.product = runtime::Trim(items.SHOWSTOCKNAME(0));
      const double thick = items.STOCKTHICKMM();
      // A thickness of 6 shows as "6.00 mm", and 0 as an empty text.
      g.thick = thick == 0 ? std::string() : runtime::AllTrim(runtime::Str(thick, 10, 2)) + " mm";
      g.depart = stock::CodeText(didodevo::ASTOCKDEPARTMENT(), items.STOCKDEPARTMENT());
      g.status = stock::CodeText(didodevo::ASTOCKSTATUS(), items.STOCKSTATUS());
      g.productRef = ref;
      if (special) {
        g.clientRef = clientRef;
        if (named && clients.seek(Value(clientRef)) && !clients.eof())
          g.client = runtime::Trim(clients.fieldGet("SEARCHNAME").text());
      }
      g.itemCode = itemCode;
      if (itemCode != 0) {
        g.length = stock::Number(items, "LENGTH");
        g.width = stock::Number(items, "WIDTH");
      }
      rows.push_back(std::move(g));
    }
    // PIECES 10 with PIECESRB 2 counts as 8 units; a fraction is rounded down when the sale is
    // added, so 7.5 becomes 7.
    const double units = stock::Number(items, "PIECES") - stock::Number(items, "PIECESRB");
    // The month is never blank here, since a date column is always passed and EachSoldLine skips
    // orders without a date in it; otherwise the index could fall outside the array.
    stock::AddSale(rows[at->second].months[date.month() - 1],
                   {stock::Number(items, "METRES"), stock::Number(items, "NETT"), stock::Number(items, "SERVICES"),
                    std::floor(units), items.STOCKPURCHASE()});
  });
  const peldll::ReportStructure shape = SalesVolumeShape(c.kind);
  for (const Gathered& g : rows) {
    peldll::ReportRow row = stock::BlankRow(shape);
    // Numbers rounded to their column once, at the end.
    auto set = [&](const std::string& name, Value v) {
      // The bounds test drops names whose column the kind has closed, so one list of set calls
      // serves all four kinds.
      const size_t i = stock::ColumnAt(shape, name);
      if (i < row.size()) row[i] = v.isNumber() ? Value(runtime::Round(v.number(), shape[i].decimals)) : std::move(v);
    };
    set("PRODUCT", Value(g.product));
    set("THICK", Value(g.thick));
    set("DEPART", Value(runtime::Left(g.depart, 20)));
    set("PSTATUS", Value(runtime::Left(g.status, 20)));
    set("PRODUCTREF", Value(g.productRef));
    set("CLIENTREF", Value(g.clientRef));
    set("SEARCHNAME", Value(runtime::Left(g.client, 30)));
    set("ITEMCODE", Value(g.itemCode));
    set("LENGTH", Value(g.length));
    set("WIDTH", Value(g.width));
    // The averages always divide by twelve months.
    stock::SetSaleYear(g.months, 12, set);
    out.rows.push_back(std::move(row));
  }
  return out;
}

bool ShowReportClient(double clientRef, QObject* owner, peldll::BBROWSERCOLORBASE* caller) {
  // An empty answer from the shell and a null window both count as nothing opened.
  const std::optional<QWidget*> opened =
      gui::Services::shell().ask(didodevo::orders::kOpenClient, clientRef, 1, caller, owner);
  return opened && *opened != nullptr;
}

// Uses the current row of the grid. Only a special rates run stores a client in CLIENTREF; the
// other kinds leave it 0.
bool REPSTOCKSALESVOLUMES::CDCACCOUNT() {
  xbase::MemTable* rows = Table();
  if (rows == nullptr || rows->eof()) return false;
  return ShowReportClient(stock::Number(*rows, "CLIENTREF"), this, oBBROWSER1);
}

REPSTOCKSALESVOLUMES::REPSTOCKSALESVOLUMES(QObject* owner, SalesKind kind) : ReportCentre(owner), kind_(kind) {
  setObjectName("REPSTOCKSALESVOLUMES");
  setWindowTitle("Stock Sales Volumes");
  cReportName = Layout(kind);
  cExportName = "Stock Sales Volumes";
  lNoGraph = false;
  // The number in each pair is the code that ComboBox2() is compared with in Criteria(), where 1
  // is the first date kind and anything else becomes 2.
  runtime::Array dates{Value(runtime::Array{std::string("Into Production"), 1.0}),
                       Value(runtime::Array{std::string("Invoiced"), 2.0})};
  SetComboBox2("Date", dates, 1);
  runtime::Array branches;
  for (const auto& [name, number] : didodevo::GETBRANCHDATAARRAY()) {
    branches.push_back(Value(runtime::Array{Value(name), Value(number)}));
  }
  SetListBox1("Branch", branches, 0);
  runtime::Array types = stock::StockTypeChoices(true);
  SetListBox2("Stock Type", types, 0);
  runtime::Array departments = didodevo::ASTOCKDEPARTMENT();
  SetListBox3("Department", departments, 0);
  runtime::Array statuses = didodevo::ASTOCKSTATUS();
  SetListBox4("Status", statuses, 0);
  SetDatesThisYear();
}

// List boxes 2, 3 and 4 must stay in step with the constructor's type, department and status
// lists. The two boxes matter to the sizes kind alone.
SalesVolumeCriteria REPSTOCKSALESVOLUMES::Criteria() {
  SalesVolumeCriteria c;
  c.kind = kind_;
  c.dateKind = ComboBox2() == 1 ? 1 : 2;
  c.start = sDate();
  c.end = eDate();
  c.types = stock::Codes(ListBoxSelection2());
  c.departments = stock::Codes(ListBoxSelection3());
  c.statuses = stock::Codes(ListBoxSelection4());
  c.sizes = Box1();
  c.cutToSize = Box2();
  return c;
}

void REPSTOCKSALESVOLUMES::ProcessButton() {
  // Read once, so the month names, the caption and the rows come from the same choices. The lambda
  // holds it by reference, so Run has to be done with it before this method returns.
  const SalesVolumeCriteria criteria = Criteria();
  aGroupNames = stock::StockSalesGroups(criteria.end);
  setWindowTitle(QString::fromStdString(SalesVolumeCaption(kind_, criteria.dateKind)));
  (void)Run(SalesVolumeShape(kind_),
            [&](const peldll::RunProgress& progress) { return RunSalesVolumes(criteria, progress); });
}

// The high and low rates are no measures here.
void REPSTOCKSALESVOLUMES::GraphButton() {
  peldll::OpenReportChart(
      *this, peldll::ColumnChoice(*oBBROWSER1, "PRODUCT"), 1,
      stock::ChartPairs(
          {{"Value $", 1}, {"Services $", 2}, {"Volume", 3}, {"Units", 4}, {"Purchase $", 5}, {"Profit $", 6}}),
      1, stock::StockChartMonths(aGroupNames), 0, peldll::kConfigGroup, 0, {}, 0);
}

bool REPSTOCKSALESVOLUMES::PrintReport(int mode) {
  // The REPSSALE server is held through the base class's work and the print call, and both ways
  // out release it.
  oReportServer = std::make_unique<didodevo::REPSSALE>();
  if (!ReportCentre::PrintReport(mode)) {
    oReportServer.reset();
    return false;
  }
  const std::string title = windowTitle().toStdString();
  peldll::AEmailgoprint(
      {Value(title)}, 1, cReportName, mode,
      {Value(peldll::LicenceName()), Value(title), Value(runtime::DTOC(sDate()) + " to " + runtime::DTOC(eDate()))},
      cReportName, 1, false);
  oReportServer.reset();
  return true;
}

// The base constructor runs first and sets the layout from the kind along with the general texts;
// the body then replaces the name, title and export name. The other derived windows work the same
// way.
REPSTOCKSALESRATES::REPSTOCKSALESRATES(QObject* owner) : REPSTOCKSALESVOLUMES(owner, SalesKind::kAnalysis) {
  setObjectName("REPSTOCKSALESRATES");
  setWindowTitle("Stock Sales Analysis");
  cExportName = "Stock Sales Analysis";
}

REPSTOCKSPECIALRATES::REPSTOCKSPECIALRATES(QObject* owner) : REPSTOCKSALESVOLUMES(owner, SalesKind::kSpecialRates) {
  setObjectName("REPSTOCKSPECIALRATES");
  setWindowTitle("Stock Sales Special Rates");
  cExportName = "Stock Sales Special Rates";
}

REPSTOCKSIZEVOLUMES::REPSTOCKSIZEVOLUMES(QObject* owner) : REPSTOCKSALESVOLUMES(owner, SalesKind::kSizes) {
  setObjectName("REPSTOCKSIZEVOLUMES");
  setWindowTitle("Stock Sales - Sizes");
  cExportName = "Stock Sales - Sizes";
  SetCheckBox1("Stock Sizes");
  SetCheckBox2("Cut To Size");
  // Both boxes start ticked so that stock sizes and cut-to-size lines are counted; with both off,
  // RunSalesVolumes would drop every line.
  Box1(true);
  Box2(true);
}

}  // namespace didodevo::reports
