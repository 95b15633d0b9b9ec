// The client sales reports on a small folder: product sales by product line
// (stock sizes against cut to size, remade items and remake orders only in
// the stock used, a credit line, payments left out, only the client's
// orders invoiced in the range) for the client and for orders chosen in its
// orders page; the annual sales by kind of sale, stock item and service,
// invoiced or into production; the grids against their work tables and
// layouts; and the reports from their menu lines in the running program,
// printed to PDF and read back.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <map>
#include <sstream>
#include <vector>

#include "didodevo/clients/windows/client_details.h"
#include "didodevo/clients/windows/client_list.h"
#include "didodevo/clients/windows/client_orders.h"
#include "didodevo/clients/client_rules.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/reports/repclfig.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/reports/reppsale.h"
#include "didodevo/data/reports/repssale.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/settings/users.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/reports/client_annual_sales_run.h"
#include "didodevo/reports/client_credit_limit_run.h"
#include "didodevo/reports/client_figures_run.h"
#include "didodevo/reports/client_product_sales_run.h"
#include "didodevo/reports/windows/client_annual_sales.h"
#include "didodevo/reports/windows/client_credit_limit.h"
#include "didodevo/reports/windows/client_product_sales.h"
#include "didodevo/reports/windows/client_sales_statistics.h"
#include "helpers/pel3dll/paths.h"
#include "helpers/pel3dll/weight.h"
#include "peldll/app/colour_schemes.h"
#include "peldll/graphs/report_centre_graph.h"
#include "platform/report/layout_json.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/clients/client_tables_fixture.h"
#include "tests/didodevo/app/pdf_text.h"
#include "tests/didodevo/app/shell_fixture.h"
#include "tests/support/failed_read_sweep.h"
#include "tests/didodevo/app/shell_picture.h"
#include "tests/support/test_paths.h"

namespace didodevo::reports {
namespace {

namespace fs = std::filesystem;
using runtime::Date;
using runtime::Value;

using shelltest::PdfText;

using clienttest::Add;

// Formats a cell as text with exactly two decimals, so sums built from doubles are compared to the
// cent without floating-point equality: 133.43 matches even if the stored sum is a hair away. Area
// does the same with four decimals for square metres, as in 3.6111.
std::string Money(const Value& v) { return runtime::AllTrim(runtime::Str(v.number(), 12, 2)); }
std::string Area(const Value& v) { return runtime::AllTrim(runtime::Str(v.number(), 12, 4)); }

// The range most cases run with. Order 103, invoiced on 30/11/2026, falls one day before it and
// payment 3, dated 01/01/2027, one day after it, so a boundary that slipped by a day would change
// the expected rows.
const Date kDecFirst = Date::FromYmd(2026, 12, 1);
const Date kDecLast = Date::FromYmd(2026, 12, 31);

// Client 1 SMITH GLAZING and client 2. Stock 1 a 4 mm sheet sold by sheets,
// 2 a units item, 3 a laminated sheet; services 10 and 11.
//  100: invoiced 10/12/2026 (into production 01/11/2026), delivery 12.50:
//       a stock-size line, a cut-to-size line (cut flag: no weight), a
//       toughened line, a remade line, a payment and a credit line;
//  101: a remake order invoiced 12/12/2026;
//  102: into production 05/12/2026, never invoiced;
//  103: invoiced 30/11/2026;
//  200: client 2's, invoiced 10/12/2026.
class ClientSalesReports : public shelltest::ProgramShell {
 protected:
  void SetUp() override {
    // Set before Start(), so that the program comes up in this edition. A failed ASSERT_TRUE in
    // SetUp makes gtest skip the test body, so no test runs against a program that did not start.
    edition_ = didodevo::kFullEdition;
    ASSERT_TRUE(Start());
    peldll::ModuleID(didodevo::clients::kModuleAccounts);
    // Client 1's sales team member 7 is a user; client 3's member 8 is not.
    Add<CLIENT>({{"CLIENTREF", 1.0},
                 {"SEARCHNAME", std::string("SMITH GLAZING")},
                 {"PAY_NO", 7.0},
                 {"LIMIT", 5000.0},
                 {"MLIMIT", 1000.0}});
    Add<USERS>({{"PAY_NO", 7.0}, {"SURNAME", std::string("Jones")}, {"INSALES", true}});
    // No PAY_NO here: this client has no sales team member and so gets no row in the credit limit
    // report. It has no BRANCHREF either, which the sales statistics match with branch 0.
    Add<CLIENT>({{"CLIENTREF", 2.0}, {"SEARCHNAME", std::string("BAYVIEW WINDOWS")}});
    // The only client with a branch, and its member 8 has no USERS record. Branch 2 therefore
    // selects this client alone in the sales statistics, and choosing member 8 in the credit limit
    // report gives no rows.
    Add<CLIENT>({{"CLIENTREF", 3.0}, {"SEARCHNAME", std::string("ZED GLASS")}, {"BRANCHREF", 2.0}, {"PAY_NO", 8.0}});
    // Dated within December but without PRINTEDI, so it is not an invoice: the sales statistics
    // still list ZED GLASS, with 0.00 and 0 invoices. Its COST of 40.00 would show there if
    // INVDATE were taken for the invoice date.
    Add<INVOICE>({{"ORDER", 300.0}, {"CLIENTREF", 3.0}, {"INVDATE", Date::FromYmd(2026, 12, 2)}, {"COST", 40.0}});
    // Client 1's payments: type 1 on the 10th, one of no type on the
    // 31st, type 2 the day after the month.
    Add<PAYMENT>({{"PAYREF", 1.0},
                  {"CLIENTREF", 1.0},
                  {"PAYDATE", Date::FromYmd(2026, 12, 10)},
                  {"PTYPE", 1.0},
                  {"AMOUNT", 100.10}});
    // No PTYPE is given, and the sales statistics put the amount in the last of their nine payment
    // columns. Its date is the last day of the range, so it also shows that the end date counts.
    Add<PAYMENT>({{"PAYREF", 2.0}, {"CLIENTREF", 1.0}, {"PAYDATE", kDecLast}, {"AMOUNT", 30.05}});
    Add<PAYMENT>({{"PAYREF", 3.0},
                  {"CLIENTREF", 1.0},
                  {"PAYDATE", Date::FromYmd(2027, 1, 1)},
                  {"PTYPE", 2.0},
                  {"AMOUNT", 55.0}});
    // TOUGHNAME gives the one stock record two display names. Product sales split it into an
    // annealed and a toughened row by the line's TOUGHSTAT, while the annual sales by stock item
    // keep both under product 1.
    Add<STOCK>({{"PRODUCTREF", 1.0},
                {"PRODUCT", std::string("Clear Float")},
                {"TOUGHNAME", std::string("Clear Toughened")},
                {"TYPE", 1.0},
                {"PRODTYPE", 1.0},
                {"THICK", 4.0}});
    Add<STOCK>({{"PRODUCTREF", 2.0}, {"PRODUCT", std::string("Hinge Set")}, {"TYPE", 2.0}});
    Add<STOCK>({{"PRODUCTREF", 3.0}, {"PRODUCT", std::string("Lami Clear")}, {"TYPE", 1.0}, {"THICK", 6.38}});
    Add<SERVICE>({{"SERVICEREF", 10.0}, {"TYPE", std::string("Edge Polish")}});
    Add<SERVICE>({{"SERVICEREF", 11.0}, {"TYPE", std::string("Hole")}});
    // COST and STAX stand on the order and are not the sum of its lines. The statistics and credit
    // limit tests read these: 100.00 + 10.00 + 12.50 delivery = 122.50 with tax, 112.50 without.
    // The product and annual sales tests add up the lines below instead.
    Order(100, 1, Date::FromYmd(2026, 12, 10), Date::FromYmd(2026, 11, 1), 12.50, 0, {{"COST", 100.0}, {"STAX", 10.0}});
    // METRES is 2.5 although length by width by pieces gives 1.0 x 1.0 x 2 = 2.0 square metres.
    // The two differ so that a test can tell which one a column uses: the area columns show 2.5,
    // the weight is worked out from 2.0.
    Goods(100, 1, 1, 100.10, 2.5,
          {{"ITEMCODE", 5.0}, {"LENGTH", 1000.0}, {"WIDTH", 1000.0}, {"PIECES", 2.0}, {"SERVICES", 20.05}});
    Goods(100, 2, 1, 33.33, 1.1111, {{"LENGTH", 1000.0}, {"WIDTH", 500.0}, {"PIECES", 1.0}, {"CUTFLAG", true}});
    Goods(100, 3, 1, 50.00, 1.0,
          {{"TOUGHSTAT", 1.0}, {"LENGTH", 1000.0}, {"WIDTH", 1000.0}, {"PIECES", 1.0}, {"SERVICES", 10.00}});
    // REBATCH marks the line as remade. Product sales take only its 0.5 square metres, into the
    // stock used, and leave out its 40.00; the annual sales count the line in full, value, area
    // and unit.
    Goods(100, 4, 1, 40.00, 0.5, {{"REBATCH", 7.0}});
    // Added directly because Goods would give it TRANTYPE 3. With TRANTYPE 1 it is a payment: its
    // 80.00 must not turn up in any expected total.
    Add<DELIVERY>({{"ORDER", 100.0}, {"TRANTYPE", 1.0}, {"PAYREF", 3.0}, {"CREDIT", 80.0}, {"NETT", 80.0}});
    Goods(100, 6, 2, -15.50, -1.0, {});
    Service(1, 10, 20.05, 3);
    Service(3, 11, 10.00, 2);
    // The last argument, 9, goes into NCRREF and makes this a remake order. Its line of 60.00 for
    // 2.0 square metres brings no money into any report here and no area but the stock used of
    // product 3.
    Order(101, 1, Date::FromYmd(2026, 12, 12), Date::FromYmd(2026, 12, 11), 0, 9);
    Goods(101, 7, 3, 60.00, 2.0, {});
    // A blank first date leaves PRINTEDI out, so the order has no invoice. Its 999.00 appears only
    // when the annual sales are run by production date.
    Order(102, 1, Date(), Date::FromYmd(2026, 12, 5), 0);
    Goods(102, 8, 1, 999.00, 4.0, {});
    // The reverse of order 102: invoiced but without a production date, so it counts in the
    // invoiced runs and is missing from those into production. Its delivery charge is 0, yet the
    // annual sales still count one delivery for it.
    Order(103, 1, Date::FromYmd(2026, 11, 30), Date(), 0);
    Goods(103, 9, 1, 888.00, 3.0, {});
    // The same invoice date as order 100, so only the client reference keeps its 777.00 out of
    // client 1's figures.
    Order(200, 2, Date::FromYmd(2026, 12, 10), Date::FromYmd(2026, 12, 1), 5);
    Goods(200, 10, 1, 777.00, 1.0, {});
    // Only these two layouts are put in place for all tests. A test that prints another report has
    // to copy its own layout first, as the one for the sales statistics does.
    CopyLayouts({"reppsale", "repcliann"});
  }
  // The module id is set through a free function and does not belong to the fixture object, so the
  // value from SetUp would otherwise still stand when the next test begins.
  void TearDown() override { peldll::ModuleID(-1); }

  // The path of a layout in the source tree, not of the copy the running program prints with.
  // Tests that compare layouts with grids read the source file directly.
  static std::string Layout(const char* name) {
    return std::string(GLASS_SOURCE_DIR) + "/didodevo/layouts/" + name + ".rpt";
  }
  // Adds one order. The two dates drive different reports: invoiced becomes PRINTEDI, while
  // production becomes both PRINTEDC and INVDATE. So order 100 is booked on 01/11/2026 and
  // invoiced on 10/12/2026. Extra columns such as COST come in through v, which is a copy and may
  // be changed here.
  static void Order(double order, double client, Date invoiced, Date production, double delivery, double ncr = 0,
                    std::map<std::string, Value> v = {}) {
    // map::insert keeps a key that is already there, so a column passed in v wins over the value
    // built from the arguments. Goods works the other way round and overwrites.
    v.insert(
        {{"ORDER", order}, {"CLIENTREF", client}, {"DELIVCHG", delivery}, {"NCRREF", ncr}, {"INVDATE", production}});
    // A blank date leaves the column out altogether instead of writing a blank value; the next
    // line does the same for PRINTEDC. INVDATE above is written either way.
    if (!invoiced.isBlank()) v["PRINTEDI"] = invoiced;
    if (!production.isBlank()) v["PRINTEDC"] = production;
    Add<INVOICE>(v);
  }
  // Adds one product line to an order. delref has to be unique across all orders, because the
  // service records refer to a line by it alone. The plain assignments below replace any of these
  // columns given in more.
  static void Goods(double order, double delref, double product, double nett, double metres,
                    std::map<std::string, Value> more) {
    more["ORDER"] = order;
    more["DELREF"] = delref;
    more["PRODUCTREF"] = product;
    more["NETT"] = nett;
    more["METRES"] = metres;
    // Marks a goods line, in contrast to the payment of order 100, which has 1.
    more["TRANTYPE"] = 3.0;
    Add<DELIVERY>(more);
  }
  static void Service(double delref, double service, double cost, double units) {
    Add<DELSERV>({{"DELREF", delref}, {"SERVICEREF", service}, {"COST", cost}, {"UNITS", units}});
  }
  // Gives the name the program itself shows for a stock item, so expected rows follow the display
  // rules rather than a copied text. thicknessAfter is set only for the annual sales, whose stock
  // rows put the thickness behind the name.
  static std::string StockText(double ref, bool toughened, bool thicknessAfter = false) {
    STOCK s;
    // EXPECT and not ASSERT, since gtest's ASSERT macros return without a value and can stand only
    // in functions that return void. The seek goes by product reference through the PPRODREF
    // order, so that order must be chosen first.
    EXPECT_TRUE(s.setOrder("PPRODREF") && s.seek(Value(ref)));
    return runtime::Trim(s.STOCKDISPLAY(false, toughened, thicknessAfter, false));
  }
  // "product: stock size, cts, stock total, services, total | sizes, cts,
  // metres | stock used".
  static std::vector<std::string> ProductRows(const peldll::ReportRows& r) {
    // Columns are taken by position: 1 to 5 are money, 6 to 8 areas, 10 the stock used. Column 9,
    // the weight, is left out because it depends on WeightCalc and is compared on its own. A
    // column inserted in the shape shifts all of these.
    std::vector<std::string> out;
    for (const peldll::ReportRow& row : r.rows) {
      EXPECT_EQ(row[0].text().size(), 60u) << "the product line is 60 characters";
      out.push_back(runtime::Trim(row[0].text()) + ": " + Money(row[1]) + " " + Money(row[2]) + " " + Money(row[3]) +
                    " " + Money(row[4]) + " " + Money(row[5]) + " | " + Area(row[6]) + " " + Area(row[7]) + " " +
                    Area(row[8]) + " | " + Area(row[10]));
    }
    return out;
  }
  // The rows of a grid table by name: "name: value total, volume total,
  // units, average value, average volume; <month> value/volume/units ...".
  static std::vector<std::string> AnnualRows(const peldll::ReportRows& r) {
    const peldll::ReportStructure& shape = AnnualSalesShape();
    // Column positions by name, taken from the report's own shape, so the rows can be read without
    // counting through the month columns. The names used below must exist in the shape: operator[]
    // gives 0 for an unknown one, which would quietly read the first column.
    std::map<std::string, size_t> at;
    for (size_t i = 0; i < shape.size(); ++i) at[shape[i].name] = i;
    std::vector<std::string> out;
    for (const peldll::ReportRow& row : r.rows) {
      std::string s = row[at["SEARCHNAME"]].text() + " #" + runtime::NTrim(row[at["CLIENTREF"]].number()) + ": " +
                      Money(row[at["VALTOT"]]) + " " + Area(row[at["VOLTOT"]]) + " " +
                      runtime::NTrim(row[at["UNITTOT"]].number()) + " " + Money(row[at["AVEVAL"]]) + " " +
                      Money(row[at["AVEVOL"]]);
      // Only these two months are written out because the sample orders have their dates there.
      // Sales in another month would still show, through the totals at the front of the text.
      for (const char* m : {"NOV", "DEC"}) {
        s += std::string("; ") + m + " " + Money(row[at[std::string("VAL") + m]]) + "/" +
             Area(row[at[std::string("VOL") + m]]) + "/" + runtime::NTrim(row[at[std::string("UNIT") + m]].number());
      }
      out.push_back(s);
    }
    return out;
  }
  template <class T>
  T* Active() {
    // qobject_cast gives null both when no child window is active and when the active one is of
    // another class, so callers check the result before using it.
    return qobject_cast<T*>(Shell().activeChildWindow());
  }
  // Chooses the bar's line, which must be enabled.
  void Choose(const char* symbol) {
    // Fetched on each call rather than kept, since the menu shown belongs to the moment: opening a
    // window or moving the focus can change its lines. A failed ASSERT in here ends only this
    // function; the caller goes on, and its own check of the window it expects then stops the
    // test.
    peldll::CorvanMenu* bar = Shell().Menu();
    ASSERT_NE(bar, nullptr);
    const int id = bar->GetIDByMethod(symbol);
    ASSERT_GT(id, 0) << symbol;
    ASSERT_TRUE(bar->IsItemEnabled(id)) << symbol;
    QAction* line = bar->actionOf(id);
    ASSERT_NE(line, nullptr) << symbol;
    // Runs the action just as a click on the menu line would, so the route from symbol to window
    // is tested too. The events are then processed so that the new window is up and active before
    // the caller asks for it.
    line->trigger();
    QApplication::processEvents();
  }
  // Opens the client list and leaves its table on the wanted client, which is the one the report
  // windows take up. Null comes back if the list is not the active window.
  didodevo::clients::CLIENTLISTBASE* ClientListOn(double clientRef) {
    EXPECT_EQ(Shell().runCommand("CLIENTLIST"), gui::Answered::kCreated);
    auto* list = Active<didodevo::clients::CLIENTLISTBASE>();
    if (list == nullptr) return nullptr;
    // A plain walk through the table, leaving at the match so that the record stays current. With
    // no match the loop ends at the end of the table and the list is returned all the same, so the
    // reference has to be one that SetUp added.
    for (bool more = list->clients().goTop(); more && !list->clients().eof(); more = list->clients().skip(1)) {
      if (list->clients().fieldGet("CLIENTREF").number() == clientRef) break;
    }
    // The record was moved beneath the grid, not through it, so the grid is told to draw itself
    // anew.
    list->oGrid->refresh();
    return list;
  }
  void Picture(const char* name) { shelltest::SavePicture(Shell(), name); }
};

TEST_F(ClientSalesReports, ProductSalesTotalEachProductLineToTheCent) {
  const std::string annealed = StockText(1, false);
  const std::string toughened = StockText(1, true);
  // Guards the expected rows: if both names were the same, mixing up the annealed and toughened
  // rows would be harder to see.
  ASSERT_NE(annealed, toughened);
  const peldll::ReportRows got = RunClientProductSales(1, kDecFirst, kDecLast, peldll::NoProgress);
  EXPECT_FALSE(got.aborted);
  // The remade line counts only in the stock used; the payment is no
  // product; the remake order's line only in the stock used.
  EXPECT_EQ(ProductRows(got),
            (std::vector<std::string>{
                annealed + ": 100.10 33.33 133.43 20.05 153.48 | 2.5000 1.1111 3.6111 | 4.1111",
                toughened + ": 0.00 50.00 50.00 10.00 60.00 | 0.0000 1.0000 1.0000 | 1.0000",
                StockText(2, false) + ": 0.00 -15.50 -15.50 0.00 -15.50 | 0.0000 -1.0000 -1.0000 | -1.0000",
                StockText(3, false) + ": 0.00 0.00 0.00 0.00 0.00 | 0.0000 0.0000 0.0000 | 2.0000",
            }));
  // Has to be an ASSERT, because the rows are indexed below and fewer than four would read past
  // the end.
  ASSERT_EQ(got.rows.size(), 4u);
  // Weight: the sheet sold by sheets, not its cut-flag line; nothing for units.
  EXPECT_DOUBLE_EQ(got.rows[0][9].number(), runtime::Round(pel3dll::WeightCalc(2.0, 4), 4));
  EXPECT_DOUBLE_EQ(got.rows[1][9].number(), runtime::Round(pel3dll::WeightCalc(1.0, 4), 4));
  // The hinge set has neither thickness nor measurements.
  EXPECT_DOUBLE_EQ(got.rows[2][9].number(), 0);
  EXPECT_DOUBLE_EQ(got.rows[3][9].number(), 0) << "a remake order weighs nothing";
}

// The totals are given in row order, which also shows which products appear. In the third case
// 888.00 from order 103 joins 153.48 to give 1041.48, and the laminated row is gone because the
// remake order was invoiced on 12/12, after that range.
TEST_F(ClientSalesReports, ProductSalesTakeOnlyTheClientsOrdersInvoicedInTheRange) {
  const struct {
    const char* name;
    double client;
    Date first, last;
    std::vector<std::string> totals;  // each row's "Total $"
  } cases[] = {
      {"December: 100 and the remake 101", 1, kDecFirst, kDecLast, {"153.48", "60.00", "-15.50", "0.00"}},
      {"the last day of November only: 103", 1, Date::FromYmd(2026, 11, 30), Date::FromYmd(2026, 11, 30), {"888.00"}},
      {"both ends count", 1, Date::FromYmd(2026, 11, 30), Date::FromYmd(2026, 12, 10), {"1041.48", "60.00", "-15.50"}},
      {"the other client's order only", 2, kDecFirst, kDecLast, {"777.00"}},
      {"a month without invoices (102 never invoiced)", 1, Date::FromYmd(2027, 1, 1), Date::FromYmd(2027, 1, 31), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> totals;
    // The loop runs over a member of the returned temporary. Naming the member directly binds the
    // range to it and so keeps the whole temporary alive to the end of the loop; a function call
    // in between would not.
    for (const peldll::ReportRow& row : RunClientProductSales(c.client, c.first, c.last, peldll::NoProgress).rows)
      totals.push_back(Money(row[5]));
    EXPECT_EQ(totals, c.totals);
  }
}

// The orders are handed over as record numbers of a table that the caller has open, as a window
// would do it. So the test checks the caller's table as well as the rows: the run moves through it
// and has to put it back.
TEST_F(ClientSalesReports, ChosenOrdersCountInTheOrderChosenWhenInvoicedInTheRange) {
  INVOICE orders;
  ASSERT_TRUE(orders.setOrder("IORDER"));
  // Record numbers by order number, so that the cases can name orders. Each order used below must
  // exist, or operator[] would hand record number 0 to the run.
  std::map<double, uint32_t> rec;
  for (bool more = orders.goTop(); more && !orders.eof(); more = orders.skip(1))
    rec[orders.fieldGet("ORDER").number()] = orders.recNo();
  // Stands on a record in the middle, neither first nor last, so that a table left at the top or
  // the end would be noticed.
  ASSERT_TRUE(orders.goTo(rec[103]));
  const struct {
    const char* name;
    std::vector<double> chosen;
    std::vector<std::string> rows;  // product and total
  } cases[] = {
      {"the remake first, then 100; 102 and 103 left out",
       {101, 102, 103, 100},
       {StockText(3, false) + " 0.00", StockText(1, false) + " 153.48", StockText(1, true) + " 60.00",
        StockText(2, false) + " -15.50"}},
      {"only orders outside the range", {102, 103}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint32_t> recnos;
    for (double o : c.chosen) recnos.push_back(rec[o]);
    // Rows come in the order in which their products are first met. With the remake order 101
    // chosen first, the laminated sheet leads with 0.00, whereas the run by client puts it last.
    std::vector<std::string> rows;
    for (const peldll::ReportRow& row :
         RunChosenProductSales(orders, recnos, kDecFirst, kDecLast, peldll::NoProgress).rows)
      rows.push_back(runtime::Trim(row[0].text()) + " " + Money(row[5]));
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(orders.recNo(), rec[103]) << "the caller's table stands where it stood";
    // Windows that share the table would no longer follow it if notification stayed suspended
    // after the run.
    EXPECT_FALSE(orders.notificationSuspended());
  }
}

// The progress function is asked as the run goes along, and the first false ends it. It answers
// false from 2 on, so the rows built up to then are annealed, toughened and hinge set, with the
// laminated sheet of order 101 missing.
TEST_F(ClientSalesReports, AnAbortKeepsTheRowsSoFar) {
  const peldll::ReportRows got =
      RunClientProductSales(1, kDecFirst, kDecLast, [](unsigned at, unsigned) { return at < 2; });
  EXPECT_TRUE(got.aborted);
  EXPECT_EQ(got.rows.size(), 3u) << "order 100's rows, not the remake order's";
}

// December by kind: 100.10 + 33.33 + 40.00 annealed = 173.43, then 50.00 toughened, -15.50 units,
// 20.05 and 10.00 services and 12.50 delivery make 250.48. With 888.00 from November the year is
// 1138.48, and the average over twelve months 94.87.
TEST_F(ClientSalesReports, AnnualSalesByKindStockAndService) {
  const Date july = Date::FromYmd(2026, 7, 1);
  const Date june = Date::FromYmd(2027, 6, 30);
  // A stock row is named with the thickness behind.
  const std::string sheet = runtime::Left(StockText(1, false, true), 30);
  // Each case is one choice of grouping and date over the same financial year. By stock item,
  // services and delivery fall away, so December drops from 250.48 to 207.93 = 223.43 - 15.50. By
  // production date, order 100 moves to November and 102 replaces 103.
  struct Case {
    const char* name;
    AnnualData data;
    AnnualDate date;
    std::vector<std::string> rows;
  };
  const std::vector<Case> cases = {
      {"by kind, invoiced: 100 in December, 103 in November; the remake order never",
       AnnualData::kTotals,
       AnnualDate::kInvoiced,
       {"Total Sales #0: 1138.48 14.1111 10 94.87 1.18; NOV 888.00/4.0000/2; DEC 250.48/10.1111/8",
        "Annealed Glass #0: 1061.43 7.1111 4 88.45 0.59; NOV 888.00/3.0000/1; DEC 173.43/4.1111/3",
        "Laminated Glass #0: 0.00 0.0000 0 0.00 0.00; NOV 0.00/0.0000/0; DEC 0.00/0.0000/0",
        "Toughened Glass #0: 50.00 1.0000 1 4.17 0.08; NOV 0.00/0.0000/0; DEC 50.00/1.0000/1",
        "Lengths #0: 0.00 0.0000 0 0.00 0.00; NOV 0.00/0.0000/0; DEC 0.00/0.0000/0",
        "Units #0: -15.50 -1.0000 1 -1.29 -0.08; NOV 0.00/0.0000/0; DEC -15.50/-1.0000/1",
        "Manufactured #0: 0.00 0.0000 0 0.00 0.00; NOV 0.00/0.0000/0; DEC 0.00/0.0000/0",
        "Services #0: 20.05 3.0000 1 1.67 0.25; NOV 0.00/0.0000/0; DEC 20.05/3.0000/1",
        "Toughened Services #0: 10.00 2.0000 1 0.83 0.17; NOV 0.00/0.0000/0; DEC 10.00/2.0000/1",
        "Delivery #0: 12.50 2.0000 2 1.04 0.17; NOV 0.00/1.0000/1; DEC 12.50/1.0000/1"}},
      {"by stock item, invoiced",
       AnnualData::kStock,
       AnnualDate::kInvoiced,
       {" Total Stock #0: 1095.93 7.1111 6 91.33 0.59; NOV 888.00/3.0000/1; DEC 207.93/4.1111/5",
        sheet + " #1: 1111.43 8.1111 5 92.62 0.68; NOV 888.00/3.0000/1; DEC 223.43/5.1111/4",
        StockText(2, false) + " #2: -15.50 -1.0000 1 -1.29 -0.08; NOV 0.00/0.0000/0; DEC -15.50/-1.0000/1"}},
      {"by service, invoiced",
       AnnualData::kServices,
       AnnualDate::kInvoiced,
       {" Total Services #0: 30.05 5.0000 2 2.50 0.42; NOV 0.00/0.0000/0; DEC 30.05/5.0000/2",
        "Edge Polish #10: 20.05 3.0000 1 1.67 0.25; NOV 0.00/0.0000/0; DEC 20.05/3.0000/1",
        "Hole #11: 10.00 2.0000 1 0.83 0.17; NOV 0.00/0.0000/0; DEC 10.00/2.0000/1"}},
      {"by stock item, into production: 100 in November, 102 in December, 103 never",
       AnnualData::kStock,
       AnnualDate::kIntoProduction,
       {" Total Stock #0: 1206.93 8.1111 6 100.58 0.68; NOV 207.93/4.1111/5; DEC 999.00/4.0000/1",
        sheet + " #1: 1222.43 9.1111 5 101.87 0.76; NOV 223.43/5.1111/4; DEC 999.00/4.0000/1",
        StockText(2, false) + " #2: -15.50 -1.0000 1 -1.29 -0.08; NOV -15.50/-1.0000/1; DEC 0.00/0.0000/0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AnnualSalesCriteria criteria;
    criteria.clientRef = 1;
    criteria.data = c.data;
    criteria.date = c.date;
    criteria.start = july;
    criteria.end = june;
    // The whole list is compared at once, so row order matters too: the total comes first, and by
    // kind the rows without sales stay in as zeros, while by stock item and service only what was
    // sold has a row.
    EXPECT_EQ(AnnualRows(RunAnnualSales(criteria, peldll::NoProgress)), c.rows);
  }
}

// Each report's columns are described three times: the grid's shape, the work table and the layout
// file. This test compares them, so a column added or renamed in one place only is reported by
// name.
TEST_F(ClientSalesReports, TheGridsAgreeWithTheirWorkTablesAndLayouts) {
  const struct {
    const char* layout;
    const peldll::ReportStructure& shape;
    const peldll::TableDesc& work;
  } reports[] = {{"reppsale", ProductSalesShape(), REPPSALE::Description()},
                 {"repcliann", AnnualSalesShape(), REPSSALE::Description()}};
  for (const auto& r : reports) {
    SCOPED_TRACE(r.layout);
    report::Layout layout;
    const xbase::Status read = report::ReadLayoutFile(Layout(r.layout), &layout);
    ASSERT_TRUE(read.ok()) << read.message();
    // Gives one text per disagreement. The known one is taken out below by its exact wording, so a
    // change to that message or to the table's name makes it count as a problem again.
    std::vector<std::string> problems = peldll::ReportShapeProblems(r.layout, r.shape, r.work, &layout);
    // STOCK of the product sales has no grid column: it stays 0.
    std::erase(problems, "reppsale: column STOCK of the work table Reppsale.dbf is not in the grid");
    EXPECT_EQ(problems, std::vector<std::string>{});
  }
}

TEST_F(ClientSalesReports, ProductSalesFromTheClientListPrintToPdf) {
  ASSERT_EQ(Shell().runCommand("MODULEAR"), gui::Answered::kShell);
  didodevo::clients::CLIENTLISTBASE* list = ClientListOn(1);
  ASSERT_NE(list, nullptr);
  Choose("REPPRODUCTSALES");
  auto* report = Active<REPCUSTPRODSALES>();
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->windowTitle(), "Client Product Sales");
  EXPECT_EQ(report->clientRef(), 1);
  // Only the day is checked, since the month depends on when the test is run. The dates are then
  // set by hand to the month of the sample orders.
  EXPECT_EQ(report->sDate().day(), 1) << "this month";
  EXPECT_TRUE(report->lNoGraph);
  report->sDate(kDecFirst);
  report->eDate(kDecLast);
  // Runs the report and fills the work table. Table() is looked at only afterwards, and a change
  // of dates has no effect on the rows until this is called again.
  report->ProcessButton();
  ASSERT_NE(report->Table(), nullptr);
  EXPECT_EQ(report->Table()->recCount(), 4u);
  Picture("client-product-sales.png");
  // 3 prints to a PDF in the temporary folder, named after the layout. The file is then read back
  // as text, so the test sees what was printed and not only that a file exists.
  ASSERT_TRUE(report->PrintReport(3)) << "to PDF";
  const std::string pdf = pel3dll::SetTempPath() + "reppsale.pdf";
  ASSERT_TRUE(fs::exists(pdf)) << pdf;
  const std::string text = PdfText(pdf);
  // 197.98 is no row of its own but the sum at the foot: 153.48 + 60.00 - 15.50 + 0.00.
  for (const char* shown : {"SMITH GLAZING", "Client Product Sales", "01/12/2026 to 31/12/2026", "Clear Float",
                            "153.48", "-15.50", "197.98", "Stock Used M2"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in:\n" << text;
  EXPECT_TRUE(sink_.boxes.empty()) << (sink_.texts().empty() ? "" : sink_.texts().front());
  // A month without invoices: nothing to print, and told so.
  report->sDate(Date::FromYmd(2027, 1, 1));
  report->eDate(Date::FromYmd(2027, 1, 31));
  report->ProcessButton();
  // The file of the first print must go first, or the check below that nothing was printed would
  // find it. PrintReport still answers true for an empty report; the message box alone tells the
  // user.
  fs::remove(pdf);
  EXPECT_TRUE(report->PrintReport(3));
  EXPECT_FALSE(fs::exists(pdf));
  ASSERT_EQ(sink_.boxes.size(), 1u);
  EXPECT_EQ(sink_.boxes.back().text, "No Records Found");
  // Escape closes it, as Cancel does.
  QPointer<REPCUSTPRODSALES> open(report);
  QTest::keyClick(report->oBBROWSER1, Qt::Key_Escape);
  QApplication::processEvents();
  // Qt keeps deferred deletes back when processEvents is called outside the event loop that would
  // handle them, so they are sent here by hand. Without this the closed window would still exist
  // and the pointer would not yet be null.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(open.isNull());
}

// Follows the other way into the report: the choice is made in the grid of the client's orders
// page, and the report window takes its orders from there rather than from the client alone.
TEST_F(ClientSalesReports, ProductSalesOfTheOrdersChosenOnTheClientsOrdersPage) {
  ASSERT_EQ(Shell().runCommand("MODULEAR"), gui::Answered::kShell);
  didodevo::clients::CLIENTLISTBASE* list = ClientListOn(1);
  ASSERT_NE(list, nullptr);
  didodevo::clients::CLIENTDETAILS* details = list->DISPLAYTAB(false, didodevo::clients::kTabOrders);
  ASSERT_NE(details, nullptr);
  QApplication::processEvents();
  auto* page = qobject_cast<didodevo::clients::CLIENTORDERBASE*>(details->pageOfId(didodevo::clients::kTabOrders));
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(details->currentPage(), page);
  std::map<double, uint32_t> rec;
  // The page's table holds only this client's orders, so order 200 and order 300 are missing from
  // the map; the cases may name 100 to 103 only.
  for (bool more = page->orders().goTop(); more && !page->orders().eof(); more = page->orders().skip(1))
    rec[page->orders().fieldGet("ORDER").number()] = page->orders().recNo();
  ASSERT_EQ(rec.size(), 4u) << "the client's orders only";
  struct Case {
    const char* name;
    std::vector<double> chosen;
    std::vector<std::string> totals;
  };
  const std::vector<Case> cases = {
      {"the remake and 103 (November) chosen: the remake only", {101, 103}, {"0.00"}},
      {"nothing chosen: every order of the page", {}, {"153.48", "60.00", "-15.50", "0.00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The second pass would otherwise start with the orders chosen in the first one, or by the
    // report itself.
    page->oGrid->selectNone();
    for (double o : c.chosen) page->oGrid->selectRecord(rec[o], true);
    // The page's lines, as a click into its grid sets them.
    details->oTabControl->setFocus();
    QApplication::processEvents();
    // The focus was moved to the tabs first because a widget that already has it gets no focus
    // event. Coming in anew on each pass is what brings up the page's menu lines, which Choose
    // needs to find enabled.
    page->oGrid->setFocus();
    QApplication::processEvents();
    Choose("REPPRODUCTSALESSELECTIVE");
    auto* report = Active<REPCUSTPRODSALESSELECTIVE>();
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->clientRef(), 1);
    // Compares the date with 1 July of its own year, so the check holds whatever the day of the
    // run.
    EXPECT_EQ(report->sDate(), Date::FromYmd(report->sDate().year(), 7, 1)) << "this financial year";
    report->sDate(kDecFirst);
    report->eDate(kDecLast);
    report->ProcessButton();
    ASSERT_NE(report->Table(), nullptr);
    std::vector<std::string> totals;
    for (bool more = report->Table()->goTop(); more && !report->Table()->eof(); more = report->Table()->skip(1))
      totals.push_back(Money(report->Table()->fieldGet("TOTAL")));
    // With nothing chosen the order of the rows is not part of the check, so both sides are
    // sorted. The values are texts and sort as texts, which does no harm as long as both lists are
    // sorted alike.
    if (c.chosen.empty()) {
      std::sort(totals.begin(), totals.end());
      std::vector<std::string> expected = c.totals;
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(totals, expected);
      // The window itself selects all the orders when it finds none chosen, and they stay selected
      // in the page's grid.
      EXPECT_EQ(page->oGrid->selectedRecnos().size(), 4u) << "every order chosen";
    } else {
      EXPECT_EQ(totals, c.totals);
    }
    report->close();
    QApplication::processEvents();
    // Closing the report need not bring the client's window back to the front, and the next pass
    // looks for its menu line on the active window.
    Shell().mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(details->parentWidget()));
    QApplication::processEvents();
  }
  EXPECT_TRUE(sink_.boxes.empty()) << (sink_.texts().empty() ? "" : sink_.texts().front());
}

TEST_F(ClientSalesReports, AnnualSalesFromTheClientListPrintToPdf) {
  ASSERT_EQ(Shell().runCommand("MODULEAR"), gui::Answered::kShell);
  didodevo::clients::CLIENTLISTBASE* list = ClientListOn(1);
  ASSERT_NE(list, nullptr);
  Choose("REPCLIENTANNUALSALES");
  auto* report = Active<REPCASALES>();
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->windowTitle(), "Client Annual Sales - SMITH GLAZING");
  EXPECT_EQ(report->clientRef(), 1);
  // The two lists count from 1: ComboBox2 chooses the grouping (1 totals, 2 stock items, 3
  // services) and ComboBox1 the date (1 invoiced, 2 into production). The test first checks the
  // opening choice, then sets both to 1.
  EXPECT_EQ(report->ComboBox2(), 3) << "Services";
  EXPECT_EQ(report->ComboBox1(), 2) << "Into Production";
  // The financial year runs from July to June, so the start lies in the calendar year before the
  // end's. Checked against the end date, not today's.
  EXPECT_EQ(report->sDate(), Date::FromYmd(report->eDate().year() - 1, 7, 1));
  report->ComboBox2(1);
  report->ComboBox1(1);
  report->sDate(Date::FromYmd(2026, 7, 1));
  report->eDate(Date::FromYmd(2027, 6, 30));
  report->ProcessButton();
  ASSERT_NE(report->Table(), nullptr);
  // One row for each kind and the total, including the kinds without sales.
  EXPECT_EQ(report->Table()->recCount(), 10u);
  EXPECT_EQ(report->aGroupNames.front(), "July, 2026");
  // The first row is the total: no footer sums it a second time.
  for (const peldll::ReportColumn& c : report->aStructure)
    if (c.type == 'N') {
      EXPECT_EQ(c.total, 0) << c.name;
    }
  Picture("client-annual-sales.png");
  ASSERT_TRUE(report->PrintReport(3)) << "to PDF";
  const std::string pdf = pel3dll::SetTempPath() + "repcliann.pdf";
  ASSERT_TRUE(fs::exists(pdf)) << pdf;
  const std::string text = PdfText(pdf);
  // The total is printed with a thousands separator, unlike the texts built by Money.
  for (const char* shown : {"Client Annual Sales - SMITH GLAZING", "Totals - Invoiced", "Total Sales",
                            "Toughened Services", "1,138.48", "250.48", "888.00"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in:\n" << text;
  EXPECT_TRUE(sink_.boxes.empty()) << (sink_.texts().empty() ? "" : sink_.texts().front());
}

// Graph: the chosen rows across the year's months, one measure at a time
// ("Volume" at first); nothing chosen, no chart.
TEST_F(ClientSalesReports, AnnualSalesGraphChartsTheChosenRowsAcrossTheMonths) {
  ASSERT_EQ(Shell().runCommand("MODULEAR"), gui::Answered::kShell);
  ASSERT_NE(ClientListOn(1), nullptr);
  Choose("REPCLIENTANNUALSALES");
  auto* report = Active<REPCASALES>();
  ASSERT_NE(report, nullptr);
  report->ComboBox2(2);  // by stock item
  report->ComboBox1(1);  // invoiced
  report->sDate(Date::FromYmd(2026, 7, 1));
  report->eDate(Date::FromYmd(2027, 6, 30));
  report->ProcessButton();
  ASSERT_NE(report->Table(), nullptr);
  ASSERT_EQ(report->Table()->recCount(), 3u) << "the total, the sheet and the units item";
  EXPECT_TRUE(report->oGraphButtonSuper->isVisible());
  // Looks through the open windows each time it is called, as the chart is a window of its own and
  // not the active one for certain. Null means that no chart is open, which the first attempt
  // without chosen rows relies on.
  const auto chart = [&]() -> peldll::ReportCentreGraph* {
    for (QMdiSubWindow* sub : Shell().mdiArea()->subWindowList())
      if (auto* c = qobject_cast<peldll::ReportCentreGraph*>(sub->widget())) return c;
    return nullptr;
  };
  report->GraphButtonSuper();
  // The message stays in the sink, which is why this test does not end by checking for no boxes as
  // the others do.
  EXPECT_EQ(sink_.texts(), std::vector<std::string>{"No Records - Or No Records Selected To Graph"});
  EXPECT_EQ(chart(), nullptr);

  const std::string sheet = runtime::AllTrim(runtime::Left(StockText(1, false, true), 30));
  const std::string units = StockText(2, false);
  // Record 3, the units item, is selected before record 2, the sheet. The chart lists the rows in
  // that order and not in the table's, so position 0 is the units item.
  report->Browser()->selectRecord(3, true);
  report->Browser()->selectRecord(2, true);
  report->GraphButtonSuper();
  peldll::ReportCentreGraph* c = chart();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->windowTitle(), "Client Annual Sales - SMITH GLAZING");
  EXPECT_EQ(c->oComboBox1->currentText(), "Volume") << "the measure chosen at first";
  EXPECT_EQ(c->oComboBox1->count(), 3);
  ASSERT_EQ(c->oComboXColumn->count(), 2) << "the chosen rows only";
  EXPECT_EQ(c->oComboXColumn->itemText(c->oComboXColumn->findData(0)).toStdString(), units) << "the first chosen";
  EXPECT_EQ(c->oComboXColumn->itemText(c->oComboXColumn->findData(1)).toStdString(), sheet);

  struct Case {
    const char* measure;
    double november, december;
  };
  // The sheet: 888.00 over 3 m2 in one line in November; 223.43 over
  // 5.1111 m2 in four lines in December; cells charted with their decimals.
  for (const Case& k : {Case{"Value $", 888, 223.43}, Case{"Volume", 3, 5.1111}, Case{"Units", 1, 4}}) {
    SCOPED_TRACE(k.measure);
    // Both lists are set by their text, not by position, so the check does not depend on how they
    // are ordered. The new choice is drawn only when GraphButton is called, and the data is read
    // after that.
    c->oComboBox1->setCurrentIndex(c->oComboBox1->findText(k.measure));
    c->oComboXColumn->setCurrentIndex(c->oComboXColumn->findText(QString::fromStdString(sheet)));
    c->GraphButton();
    const peldll::ReportChartData& d = c->data();
    // One bar for each month from July 2026, so November is index 4, December 5 and January 6.
    // ASSERT because these are indexed right below.
    ASSERT_EQ(d.aSeries.bars.size(), 12u);
    EXPECT_EQ(d.aXLabels[4], "Nov 26");
    EXPECT_EQ(d.aXLabels[5], "Dec 26");
    EXPECT_NEAR(d.aSeries.bars[4].value, k.november, 1e-9);
    EXPECT_NEAR(d.aSeries.bars[5].value, k.december, 1e-9);
    EXPECT_EQ(d.aSeries.bars[6].value, 0);
  }
  // Both rows as lines: the units item's credit charts below the origin.
  c->oComboBox1->setCurrentIndex(c->oComboBox1->findText("Value $"));
  c->ComboGraph(peldll::kGraphLine);
  c->SelectAllButton();
  c->GraphButton();
  const peldll::ReportChartData& d = c->data();
  ASSERT_EQ(d.aSeries.lines.size(), 2u);
  ASSERT_TRUE(d.aLegend.has_value());
  for (size_t i = 0; i < 2; ++i) {
    // The lines are told apart by their legend text, so either order is accepted. In December the
    // sheet stands at 223.43 and the units item at -15.50.
    const bool isSheet = (*d.aLegend)[i].text == sheet;
    EXPECT_NEAR(d.aSeries.lines[i][5].value, isSheet ? 223.43 : -15.5, 1e-9) << (*d.aLegend)[i].text;
  }
  c->close();
  report->close();
}

// The first case traced: client 1 has order 100 with 100.00 + 10.00 + 12.50 = 122.50, one invoice,
// since the remake is left out. Client 2 has only its delivery of 5.00. Client 3 has no invoice
// and is listed all the same.
TEST_F(ClientSalesReports, SalesStatisticsListEveryClientOfTheBranchesWithItsInvoicesAndPayments) {
  // "name ref: value invoices | pay1 pay2 ... pay9".
  const auto rows = [](const peldll::ReportRows& r) {
    std::vector<std::string> out;
    for (const peldll::ReportRow& row : r.rows) {
      std::string s = row[0].text() + " " + runtime::NTrim(row[1].number()) + ": " + Money(row[2]) + " " +
                      runtime::NTrim(row[3].number()) + " |";
      // The payment columns run from 4 to the end, so one more or one fewer payment type shows up
      // as a different text.
      for (size_t i = 4; i < row.size(); ++i) s += " " + Money(row[i]);
      out.push_back(s);
    }
    return out;
  };
  const std::string zeros = " 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00";
  // Branch 0 behaves in two ways here. Chosen alone it means every client, ZED GLASS of branch 2
  // included. Chosen together with branch 1 it stands for the clients without a branch, so clients
  // 1 and 2 appear and client 3 does not.
  const struct {
    const char* name;
    Date start, end;
    runtime::Array branches;
    std::vector<std::string> rows;
  } cases[] = {
      {"December, every branch: the remake order and the January payment left out",
       kDecFirst,
       kDecLast,
       {},
       {"BAYVIEW WINDOWS 2: 5.00 1 |" + zeros,
        "SMITH GLAZING 1: 122.50 1 | 100.10 0.00 0.00 0.00 0.00 0.00 0.00 0.00 30.05",
        "ZED GLASS 3: 0.00 0 |" + zeros}},
      {"only \" Not Specified\" chosen: every client",
       kDecFirst,
       kDecLast,
       {Value(0.0)},
       {"BAYVIEW WINDOWS 2: 5.00 1 |" + zeros,
        "SMITH GLAZING 1: 122.50 1 | 100.10 0.00 0.00 0.00 0.00 0.00 0.00 0.00 30.05",
        "ZED GLASS 3: 0.00 0 |" + zeros}},
      {"branch 2 only", kDecFirst, kDecLast, {Value(2.0)}, {"ZED GLASS 3: 0.00 0 |" + zeros}},
      {"November 30 to January 1: 103 counts too, and the type 2 payment",
       Date::FromYmd(2026, 11, 30),
       Date::FromYmd(2027, 1, 1),
       {Value(1.0), Value(0.0)},
       {"BAYVIEW WINDOWS 2: 5.00 1 |" + zeros,
        "SMITH GLAZING 1: 122.50 2 | 100.10 55.00 0.00 0.00 0.00 0.00 0.00 0.00 30.05"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClientFiguresCriteria criteria;
    criteria.start = c.start;
    criteria.end = c.end;
    criteria.branches = c.branches;
    EXPECT_EQ(rows(RunClientFigures(criteria, peldll::NoProgress)), c.rows);
  }
  report::Layout layout;
  ASSERT_TRUE(report::ReadLayoutFile(Layout("repclfig"), &layout).ok());
  // The shape is built from the payment type names, so its payment columns have to fit those fixed
  // in the work table and the layout.
  EXPECT_EQ(
      peldll::ReportShapeProblems("repclfig", ClientFiguresShape(PaymentTypeNames()), REPCLFIG::Description(), &layout),
      std::vector<std::string>{});
}

// Each table the client reports open made unreadable in turn and each of
// its tags damaged each way: a run is refused naming a table, or gives the
// sound folder's rows.
TEST_F(ClientSalesReports, EveryFailedReadOfAClientReportIsRefusedByNameOrReadsAsSound) {
  // Puts a whole run into one text, so that a damaged read which changes a single cell differs
  // from the sound result. Cells that are neither number nor text add only a space. The refusal
  // goes along beside the rows, as the sweep has to tell a refused run from a wrong one.
  const auto text = [](const peldll::ReportRows& r) {
    std::string out;
    for (const peldll::ReportRow& row : r.rows) {
      for (const Value& v : row) out += (v.isNumber() ? Money(v) : v.isText() ? v.text() : std::string()) + " ";
      out += "\n";
    }
    return glass_testing::SweepOutcome{out, r.refused};
  };
  glass_testing::FailedReadSweep sweep(data_);
  for (const AnnualData data : {AnnualData::kTotals, AnnualData::kStock}) {
    // The report runs many times, once for each fault, so the criteria are built inside the
    // function and nothing is carried from one run to the next.
    sweep.Run(data == AnnualData::kTotals ? "annual sales by kind" : "annual sales by stock item", [&] {
      AnnualSalesCriteria criteria;
      criteria.clientRef = 1;
      criteria.data = data;
      criteria.date = AnnualDate::kInvoiced;
      criteria.start = Date::FromYmd(2026, 7, 1);
      criteria.end = Date::FromYmd(2027, 6, 30);
      return text(RunAnnualSales(criteria, peldll::NoProgress));
    });
  }
  sweep.Run("sales statistics", [&] {
    ClientFiguresCriteria criteria;
    criteria.start = Date::FromYmd(2026, 11, 30);
    criteria.end = Date::FromYmd(2027, 1, 1);
    return text(RunClientFigures(criteria, peldll::NoProgress));
  });
}

TEST_F(ClientSalesReports, SalesStatisticsFromTheReportsMenuPrintAndOpenTheAccount) {
  // SetUp does not copy this layout, and without it in the report folder PrintReport would have
  // nothing to print from.
  fs::copy_file(Layout("repclfig"), pel3dll::SetRptPath() + "repclfig.rpt", fs::copy_options::overwrite_existing);
  ASSERT_EQ(Shell().runCommand("MODULEAR"), gui::Answered::kShell);
  Choose("REPCUSTSALES");
  auto* report = Active<REPCUSTSALES>();
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->windowTitle(), "Client Sales Statistics - By Client");
  EXPECT_TRUE(report->lNoGraph);
  report->sDate(kDecFirst);
  report->eDate(kDecLast);
  report->ProcessButton();
  ASSERT_NE(report->Table(), nullptr);
  // The three clients, ZED GLASS without any sales among them.
  EXPECT_EQ(report->Table()->recCount(), 3u);
  ASSERT_TRUE(report->PrintReport(3)) << "to PDF";
  const std::string pdf = pel3dll::SetTempPath() + "repclfig.pdf";
  ASSERT_TRUE(fs::exists(pdf)) << pdf;
  const std::string text = PdfText(pdf);
  // 127.50 is the sum at the foot, 122.50 + 5.00.
  for (const char* shown :
       {"Client Sales Statistics - By Client", "SMITH GLAZING", "ZED GLASS", "122.50", "127.50", "100.10", "30.05"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in:\n" << text;
  // The second row's client on its Account page.
  ASSERT_TRUE(report->Table()->goTop() && report->Table()->skip(1));
  // Opens the client of the table's current record, which is why the table is moved first. Rows go
  // by name, so the second is SMITH GLAZING after BAYVIEW WINDOWS, and the reference checked below
  // is 1.
  report->CDCACCOUNT();
  QApplication::processEvents();
  auto* details = Active<didodevo::clients::CLIENTDETAILS>();
  ASSERT_NE(details, nullptr);
  EXPECT_EQ(details->client().fieldGet("CLIENTREF").number(), 1);
  EXPECT_EQ(details->currentPage(), details->pageOfId(didodevo::clients::kTabAccount));
  EXPECT_TRUE(sink_.boxes.empty()) << (sink_.texts().empty() ? "" : sink_.texts().front());
}

// Order 100 is worth 100.00 + 12.50 = 112.50, or 122.50 with its tax. The same amount appears
// twice: as booked in November by the production date and as invoiced in December by the invoice
// date.
TEST_F(ClientSalesReports, CreditLimitsBesideWhatWasBookedAndInvoiced) {
  // "name limit/monthly: booked total, invoiced total, averages; NOV booked/invoiced; DEC booked/invoiced".
  const auto rows = [](const peldll::ReportRows& r) {
    const peldll::ReportStructure& shape = CreditLimitShape();
    std::map<std::string, size_t> at;
    for (size_t i = 0; i < shape.size(); ++i) at[shape[i].name] = i;
    std::vector<std::string> out;
    for (const peldll::ReportRow& row : r.rows) {
      std::string s = row[at["SEARCHNAME"]].text() + " " + runtime::NTrim(row[at["LIMIT"]].number()) + "/" +
                      runtime::NTrim(row[at["MLIMIT"]].number()) + ": " + Money(row[at["VALTOT"]]) + " " +
                      Money(row[at["SERVTOT"]]) + " " + Money(row[at["AVEVAL"]]) + " " + Money(row[at["AVEVOL"]]);
      // The columns are shared by name with the annual sales: here VAL holds what was booked and
      // SERV what was invoiced, and AVEVAL and AVEVOL are the averages of those two.
      for (const char* m : {"NOV", "DEC"})
        s += std::string("; ") + m + " " + Money(row[at[std::string("VAL") + m]]) + "/" +
             Money(row[at[std::string("SERV") + m]]);
      out.push_back(s);
    }
    return out;
  };
  const Date july = Date::FromYmd(2026, 7, 1);
  const Date june = Date::FromYmd(2027, 6, 30);
  // The start date cuts each side by its own date. From 1 December the booking of 1 November is
  // lost and the invoice stays. The average is still taken over twelve months, 112.50 / 12 = 9.38,
  // although that range has seven.
  const struct {
    const char* name;
    Date start;
    bool withTax;
    runtime::Array reps;
    std::vector<std::string> rows;
  } cases[] = {
      {"the year: 100 booked in November and invoiced in December; no member, or one without a user, no row",
       july,
       false,
       {},
       {"SMITH GLAZING 5000/1000: 112.50 112.50 9.38 9.38; NOV 112.50/0.00; DEC 0.00/112.50"}},
      {"with the tax",
       july,
       true,
       {},
       {"SMITH GLAZING 5000/1000: 122.50 122.50 10.21 10.21; NOV 122.50/0.00; DEC 0.00/122.50"}},
      {"from December: booked before the start, invoiced within",
       Date::FromYmd(2026, 12, 1),
       false,
       {},
       {"SMITH GLAZING 5000/1000: 0.00 112.50 0.00 9.38; NOV 0.00/0.00; DEC 0.00/112.50"}},
      {"only member 8 chosen", july, false, {Value(8.0)}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CreditLimitCriteria criteria;
    criteria.start = c.start;
    criteria.end = june;
    criteria.withTax = c.withTax;
    criteria.reps = c.reps;
    EXPECT_EQ(rows(RunCreditLimit(criteria, peldll::NoProgress)), c.rows);
  }
  const peldll::ReportStructure& shape = CreditLimitShape();
  // Gathers the headings of the columns that stand open outside any group, which are those seen
  // before a month is unfolded. The order is part of the check.
  std::vector<std::string> open;
  for (const peldll::ReportColumn& col : shape)
    if (!col.closed && col.group == 0) open.push_back(col.heading);
  EXPECT_EQ(open, (std::vector<std::string>{"Client", "Department", "Cr Limit", "Mth Limit", "Post Code"}));
}

TEST_F(ClientSalesReports, CreditLimitAnalysisOpensFromItsLineAndIsViewedOnly) {
  ASSERT_EQ(Shell().runCommand("MODULEAR"), gui::Answered::kShell);
  Choose("REPCLIENTCREDITLIMIT");
  auto* report = Active<REPCLIENTCREDITLIMIT>();
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->windowTitle(), "Client Credit Limit Analysis");
  report->sDate(Date::FromYmd(2026, 7, 1));
  report->eDate(Date::FromYmd(2027, 6, 30));
  report->ProcessButton();
  ASSERT_NE(report->Table(), nullptr);
  // Only SMITH GLAZING: the other two clients have no member or one without a user.
  EXPECT_EQ(report->Table()->recCount(), 1u);
  // This report has no print and no preview, so there is no PDF to read back. The test checks the
  // window's state and the way on to the account instead.
  EXPECT_FALSE(report->oPrintButton->isVisible());
  EXPECT_FALSE(report->oPreviewButton->isVisible());
  EXPECT_TRUE(report->lNoGraph);
  // CDCACCOUNT goes by the current record, so the table is placed on its one row first.
  ASSERT_TRUE(report->Table()->goTop());
  report->CDCACCOUNT();
  QApplication::processEvents();
  auto* details = Active<didodevo::clients::CLIENTDETAILS>();
  ASSERT_NE(details, nullptr);
  EXPECT_EQ(details->client().fieldGet("CLIENTREF").number(), 1);
  EXPECT_TRUE(sink_.boxes.empty()) << (sink_.texts().empty() ? "" : sink_.texts().front());
}

}  // namespace
}  // namespace didodevo::reports
