// The client sales analysis: the run over orders, items and services of a
// fiscal year (the month columns, the year's edges, remakes, kinds of sale,
// the averages, money to the cent and quantities), its work-table rows, and
// the page of the client window with its Print.
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <cstdlib>
#include <filesystem>

#include "didodevo/clients/windows/client_details.h"
#include "didodevo/clients/windows/client_form.h"
#include "didodevo/clients/windows/client_list.h"
#include "didodevo/clients/client_rules.h"
#include "didodevo/clients/windows/client_sales_analysis.h"
#include "didodevo/data/financial_year.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/reports/repssale.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/stock/stock.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/app/colour_schemes.h"
#include "peldll/windows/standard_buttons.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/app/shell_fixture.h"
#include "tests/support/test_paths.h"
#include "tests/support/account_check.h"

namespace didodevo::clients {
namespace {

using runtime::Date;

// Checks the sales analysis in three layers: the month arithmetic alone, the run over rows written
// straight to the tables, and the client window's page with its grids and Print. The fixture
// appends stock and services first. The tests then add orders, with items tied to them by ORDER
// and service lines tied to items by DELREF, and call the run with a fixed date for today. Years
// are named by the June that closes them, so 2026 covers 1 July 2025 to 30 June 2026 and column 0
// is July.
TEST(SalesAnalysisRules, MonthsFallInTheirFiscalColumns) {
  const struct { int month, column; } cases[] = {{7, 0}, {8, 1}, {12, 5}, {1, 6}, {6, 11}};
  for (const auto& c : cases) EXPECT_EQ(didodevo::MonthFromJuly(c.month), c.column) << c.month;
}

// The divisor counts July as month one and includes today's month however early the day is: 1 July
// 2025 gives 1 and 15 September gives 3. A year already over gives 12. The year 2028 has not begun
// on 1 February 2026, so the months since the last July are counted, which gives 8.
TEST(SalesAnalysisRules, TheAverageDividesByTheMonthsElapsed) {
  const struct {
    const char* name;
    int year;
    Date today;
    int months;
  } cases[] = {
      {"a completed year", 2025, Date::FromYmd(2026, 3, 1), 12},
      {"its last day", 2026, Date::FromYmd(2026, 6, 30), 12},
      {"September of the year", 2026, Date::FromYmd(2025, 9, 15), 3},
      {"July of the year", 2026, Date::FromYmd(2025, 7, 1), 1},
      {"March of the year", 2026, Date::FromYmd(2026, 3, 31), 9},
      {"a later year counts from today", 2028, Date::FromYmd(2026, 2, 1), 8},
  };
  for (const auto& c : cases) EXPECT_EQ(AverageMonths(c.year, c.today), c.months) << c.name;
}

// The helpers append one row each with the fields the run reads. Their ASSERTs leave the helper
// and not the calling test, so a row that could not be written may show up again further down as
// wrong sums.
class SalesAnalysisRun : public shelltest::ProgramShell {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Start());
    peldll::ModuleID(kModuleAccounts);
    // Stock: 1 annealed sheet, 2 units, 3 laminated sheet, 4 a name that
    // only lengthens the first one's.
    Stock(1, "Clear Float", 1, 4);
    Stock(2, "Hinge Set", 2, 0);
    Stock(3, "Lami Clear", 1, 6.38);
    Stock(4, "Clear Float Low Iron", 1, 4);
    Service(10, "Edge Polish");
    Service(11, "Hole");
  }
  // The module number is not held by the fixture object, so it would outlast the test. It is put
  // back to -1 for whatever runs next in the same process.
  void TearDown() override { peldll::ModuleID(-1); }

  // The table is declared before the edit built on it, so the edit is destroyed first. The other
  // row helpers keep this order too.
  void Stock(double ref, const char* name, double type, double thick) {
    didodevo::STOCK s;
    pel2dll::RecordEdit e(s, pel2dll::EditMode::kAppend);
    ASSERT_TRUE(e && e.put("PRODUCTREF", ref) && e.put("PRODUCT", runtime::Value(name)) && e.put("TYPE", type) &&
                e.put("THICK", thick));
    ASSERT_TRUE(e.commit(0));
  }
  void Service(double ref, const char* name) {
    didodevo::SERVICE s;
    pel2dll::RecordEdit e(s, pel2dll::EditMode::kAppend);
    ASSERT_TRUE(e && e.put("SERVICEREF", ref) && e.put("TYPE", runtime::Value(name)));
    ASSERT_TRUE(e.commit(0));
  }
  // A blank invoiced date leaves PRINTEDI unset, which is how a test makes an order that is not
  // invoiced. A value other than 0 in ncr makes the order a remake.
  void Order(double order, double client, Date invoiced, double delivery, double ncr = 0) {
    // The guard lives until the function returns, so it covers the commit as well as the puts.
    glass_test::AccountsLeftOff byHand("The report's orders are written as rows.");
    didodevo::INVOICE o;
    pel2dll::RecordEdit e(o, pel2dll::EditMode::kAppend);
    ASSERT_TRUE(e && e.put("ORDER", order) && e.put("CLIENTREF", client) && e.put("DELIVCHG", delivery) &&
                e.put("NCRREF", ncr));
    if (!invoiced.isBlank()) {
      ASSERT_TRUE(e.put("PRINTEDI", runtime::Value(invoiced)));
    }
    ASSERT_TRUE(e.commit(0));
  }
  // The default trantype of 3 makes a sale line, and the payment case passes 1 instead. The tests
  // pass 7 as tough for toughened glass and leave it at 0 otherwise.
  void Item(double order, double delref, double product, double nett, double metres, double tough = 0,
            double trantype = 3) {
    glass_test::AccountsLeftOff byHand("The report's orders are written as rows.");
    didodevo::DELIVERY d;
    pel2dll::RecordEdit e(d, pel2dll::EditMode::kAppend);
    ASSERT_TRUE(e && e.put("ORDER", order) && e.put("DELREF", delref) && e.put("PRODUCTREF", product) &&
                e.put("NETT", nett) && e.put("METRES", metres) && e.put("TOUGHSTAT", tough) &&
                e.put("TRANTYPE", trantype));
    ASSERT_TRUE(e.commit(0));
  }
  // COST is the money of the whole line and is not multiplied by UNITS: a cost of 0.10 with 3
  // units adds 0.10 to the money figures. A quantity run adds the units and ignores the cost.
  void Line(double delref, double service, double cost, double units) {
    glass_test::AccountsLeftOff byHand("The report's orders are written as rows.");
    didodevo::DELSERV s;
    pel2dll::RecordEdit e(s, pel2dll::EditMode::kAppend);
    ASSERT_TRUE(e && e.put("DELREF", delref) && e.put("SERVICEREF", service) && e.put("COST", cost) &&
                e.put("UNITS", units));
    ASSERT_TRUE(e.commit(0));
  }
  // The pointer leads into the caller's vector, so it holds only while that vector lives
  // unchanged. A label that is absent gives null, which the caller must check.
  static const SalesRow* Find(const std::vector<SalesRow>& rows, const std::string& label) {
    for (const SalesRow& r : rows) {
      if (r.label == label) return &r;
    }
    return nullptr;
  }
};

// The ten total rows and the heading row of both lists come back even when nothing was sold, so
// the page can index totals[0] to totals[9], stock[0] and services[0] without looking at the sizes
// first.
TEST_F(SalesAnalysisRun, AYearWithoutInvoicedOrdersGivesTheEmptyRows) {
  Order(100, 1, Date(), 50);  // not invoiced
  const SalesAnalysis a = ClientSalesAnalysisRun(1, 2026, true, Date::FromYmd(2026, 8, 1));
  ASSERT_EQ(a.totals.size(), 10u);
  EXPECT_EQ(a.totals[0].label, "Total Sales $");
  EXPECT_EQ(a.totals[9].label, "Delivery");
  ASSERT_EQ(a.stock.size(), 1u);
  EXPECT_EQ(a.stock[0].label, "Total Stock $");
  ASSERT_EQ(a.services.size(), 1u);
  EXPECT_EQ(a.services[0].label, "Total Services $");
  for (const auto* rows : {&a.totals, &a.stock, &a.services}) {
    for (const SalesRow& r : *rows) {
      EXPECT_EQ(r.annual, 0) << r.label;
      EXPECT_EQ(r.average, 0) << r.label;
    }
  }
}

TEST_F(SalesAnalysisRun, SalesAddUpByMonthKindStockAndServiceToTheCent) {
  // The year ending June 2026: its first and last days count, the days
  // around it do not; a remake and another client's order count nothing.
  Order(1, 1, Date::FromYmd(2025, 7, 1), 10.10);
  Item(1, 11, 1, 100.10, 1.5);
  Item(1, 12, 3, 0.20, 0.25);
  Line(11, 10, 0.10, 3);
  Order(2, 1, Date::FromYmd(2026, 6, 30), 0);
  Item(2, 21, 1, 0.10, 0.5, 7);  // toughened annealed
  Line(21, 11, 5.05, 2);
  Item(2, 22, 2, 19.99, 4, 7);  // units, toughened or not
  Line(22, 10, 1.01, 1);
  Item(2, 23, 4, 0.30, 1);  // the longer name: a row of its own
  Order(3, 1, Date::FromYmd(2026, 7, 1), 99);
  Item(3, 31, 1, 500, 5);
  Order(4, 1, Date::FromYmd(2025, 6, 30), 99);
  Order(5, 1, Date::FromYmd(2025, 12, 24), 7, 12);  // remake
  Item(5, 51, 1, 300, 3);
  Order(6, 2, Date::FromYmd(2025, 12, 24), 8);
  Item(6, 61, 1, 400, 4);
  Order(7, 1, Date::FromYmd(2026, 1, 10), 0);
  Item(7, 71, 1, 1000, 1, 0, 1);  // a payment line is no sale

  const SalesAnalysis a = ClientSalesAnalysisRun(1, 2026, true, Date::FromYmd(2026, 8, 1));
  EXPECT_FALSE(a.aborted);
  const SalesRow& all = a.totals[0];
  // July takes the delivery 10.10, the items 100.10 and 0.20 and the service 0.10, together
  // 110.50. June takes 0.10, 5.05, 19.99, 1.01 and 0.30, together 26.45.
  EXPECT_DOUBLE_EQ(all.months[0], 10.10 + 100.10 + 0.20 + 0.10);
  EXPECT_DOUBLE_EQ(all.months[11], 0.10 + 5.05 + 19.99 + 1.01 + 0.30);
  EXPECT_DOUBLE_EQ(all.annual, 136.95);
  EXPECT_DOUBLE_EQ(all.average, 11.41) << "136.95 / 12 to the cent";
  for (int m = 1; m < 11; ++m) EXPECT_EQ(all.months[m], 0) << m;
  // The kind rows split the total without overlap: 100.40 + 0.20 + 0.10 + 19.99 + 1.11 + 5.05 +
  // 10.10 = 136.95. Item 22 stays in row 5 although its tough is 7, and the item of stock 4 joins
  // that of stock 1 in row 1.
  const struct {
    int row;
    double annual;
  } kinds[] = {{1, 100.10 + 0.30}, {2, 0.20}, {3, 0.10}, {4, 0}, {5, 19.99}, {6, 0},
               {7, 0.10 + 1.01},   {8, 5.05}, {9, 10.10}};
  for (const auto& k : kinds) EXPECT_DOUBLE_EQ(a.totals[k.row].annual, k.annual) << a.totals[k.row].label;

  // One total and five products: the toughened Clear Float has a row apart from the annealed one.
  // That is why stock[1] must be exactly 100.10 and not 100.20.
  ASSERT_EQ(a.stock.size(), 6u);
  EXPECT_DOUBLE_EQ(a.stock[0].annual, 100.10 + 0.20 + 0.10 + 19.99 + 0.30);
  // The comparison starts at 2 because row 0 is the total and takes no part in the sorting.
  for (size_t i = 2; i < a.stock.size(); ++i) EXPECT_GE(a.stock[i - 1].annual, a.stock[i].annual) << "largest first";
  EXPECT_EQ(a.stock[1].annual, 100.10);
  ASSERT_EQ(a.services.size(), 3u);
  const SalesRow* polish = Find(a.services, "Edge Polish");
  ASSERT_NE(polish, nullptr);
  EXPECT_DOUBLE_EQ(polish->annual, 1.11);
  EXPECT_DOUBLE_EQ(polish->months[0], 0.10);
  EXPECT_EQ(a.services[1].label, "Hole") << "the larger service first";

  // The work table takes the rows as the grids show them.
  didodevo::REPSSALE work;
  ASSERT_TRUE(work.isOpen());
  EXPECT_EQ(FillSalesWorkTable(work, a), 10 + 6 + 3);
  ASSERT_TRUE(work.goTop());
  EXPECT_EQ(runtime::Trim(work.fieldGet("PRODUCT").text()), "Total Sales $");
  // The work table's columns are reused: LOWJUL carries the annual figure and SERVJUL the average,
  // while VALJUL to VALJUN carry the months.
  EXPECT_DOUBLE_EQ(work.fieldGet("LOWJUL").number(), 136.95);
  EXPECT_DOUBLE_EQ(work.fieldGet("SERVJUL").number(), 11.41);
  EXPECT_DOUBLE_EQ(work.fieldGet("VALJUL").number(), 110.50);
  EXPECT_DOUBLE_EQ(work.fieldGet("VALJUN").number(), 26.45);
}

TEST_F(SalesAnalysisRun, QuantitiesSumAreasAndUnitsButDeliveryStaysMoney) {
  Order(1, 1, Date::FromYmd(2025, 9, 3), 12.50);
  Item(1, 11, 1, 100, 1.25);
  Line(11, 10, 30, 4);
  const SalesAnalysis a = ClientSalesAnalysisRun(1, 2026, false, Date::FromYmd(2025, 9, 20));
  EXPECT_EQ(a.totals[0].label, "Total Sales Sq Metres");
  EXPECT_EQ(a.stock[0].label, "Total Stock Sq Metres");
  EXPECT_EQ(a.services[0].label, "Total Services $");
  EXPECT_DOUBLE_EQ(a.totals[9].annual, 12.50);
  EXPECT_DOUBLE_EQ(a.totals[1].annual, 1.25);
  EXPECT_DOUBLE_EQ(a.totals[7].annual, 4);
  // With quantities the total adds unlike things: 12.50 of delivery money, 1.25 square metres and
  // 4 service units make 17.75. Over the three months to September that is 5.91667, kept to four
  // decimals as 5.9167 and not to the cent.
  EXPECT_DOUBLE_EQ(a.totals[0].months[2], 12.50 + 1.25 + 4);
  EXPECT_DOUBLE_EQ(a.totals[0].average, runtime::Round(17.75 / 3, 4)) << "September: three months";
}

TEST_F(SalesAnalysisRun, AnAbortKeepsTheFiguresGatheredSoFar) {
  Order(1, 1, Date::FromYmd(2025, 7, 10), 0);
  Item(1, 11, 1, 10, 1);
  Order(2, 1, Date::FromYmd(2025, 8, 10), 0);
  Item(2, 21, 1, 20, 1);
  int steps = 0;
  // The callback answers true on its first call and false on its second, so the run stops between
  // the two orders. The 10 gathered by then is still divided by the twelve months of a finished
  // year: 0.8333, kept as 0.83.
  const SalesAnalysis a =
      ClientSalesAnalysisRun(1, 2026, true, Date::FromYmd(2026, 8, 1), [&steps] { return ++steps < 2; });
  EXPECT_TRUE(a.aborted);
  EXPECT_DOUBLE_EQ(a.totals[0].annual, 10) << "the second order is not reached";
  EXPECT_DOUBLE_EQ(a.totals[0].average, 0.83) << "averaged all the same";
}

TEST_F(SalesAnalysisRun, ThePageCalculatesAndPrintsNothingBeforeItHasRows) {
  EXPECT_EQ(Shell().runCommand("CLIENTLIST"), gui::Answered::kCreated);
  auto* list = qobject_cast<CLIENTLISTBASE*>(Shell().mdiArea()->activeSubWindow()->widget());
  ASSERT_NE(list, nullptr);
  list->ADDRECORD();
  CLIENTDETAILS* details = list->lastDetails();
  ASSERT_NE(details, nullptr);
  QTest::keyClicks(qobject_cast<CLIENTFORM*>(details->pageOfId(kTabAddress))->Edit("MNAME"), "Harbour Glaziers");
  ASSERT_TRUE(details->ApplyButton());
  details->ShowPage(kTabSalesAnalysis);
  auto* page = qobject_cast<CLIENTSALESANALYSIS*>(details->pageOfId(kTabSalesAnalysis));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->DOLLARBOX->currentText(), "$ Value");
  // Print comes before Calculate here on purpose: the page has no rows yet, so it must refuse and
  // say so.
  EXPECT_FALSE(page->PRINTBUTTON(3));
  EXPECT_EQ(sink_.texts().back(), "No Data Found.");

  // The order is for client 1, the number given to the client just entered, as it is the first in
  // the table. Its date of 5 August 2025 falls in the year ending June 2026, hence the year set on
  // the page.
  Order(1, 1, Date::FromYmd(2025, 8, 5), 0);
  Item(1, 11, 1, 250.25, 2);
  page->YEARVAR->setDate(QDate(2026, 1, 1));
  page->CALCULATEBUTTON();
  EXPECT_EQ(page->BAGG->server()->recCount(), 10u);
  EXPECT_EQ(page->BSTOCK->server()->recCount(), 2u);
  ASSERT_EQ(page->analysis().stock.size(), 2u);
  EXPECT_DOUBLE_EQ(page->analysis().stock[1].annual, 250.25);
  EXPECT_EQ(page->BAGG->getColumn("VALAUG")->caption(), "August");
  // Printed through its layout: exported as a PDF here.
  std::filesystem::create_directories(pel3dll::SetRptPath());
  std::filesystem::copy_file(std::string(GLASS_SOURCE_DIR) + "/didodevo/layouts/repcanal.rpt",
                             pel3dll::SetRptPath() + "repcanal.rpt", std::filesystem::copy_options::overwrite_existing);
  EXPECT_TRUE(page->PRINTBUTTON(9));
  ASSERT_FALSE(sink_.texts().empty());
  EXPECT_NE(sink_.texts().back().find(" Exported."), std::string::npos) << sink_.texts().back();
  // Changing the value box and the year sends real key presses, since those are what could mark
  // the window as edited.
  QTest::keyClick(page->DOLLARBOX, Qt::Key_Down);
  QTest::keyClick(page->YEARVAR, Qt::Key_Up);
  EXPECT_TRUE(details->saveExitButton()->isHidden()) << "choosing the criteria offers no save";
}

TEST_F(SalesAnalysisRun, Screenshots) {
  const char* dir = std::getenv("GLASS_SCREENSHOT_DIR");
  if (dir == nullptr) GTEST_SKIP() << "GLASS_SCREENSHOT_DIR is not set";
  EXPECT_EQ(Shell().runCommand("CLIENTLIST"), gui::Answered::kCreated);
  auto* list = qobject_cast<CLIENTLISTBASE*>(Shell().mdiArea()->activeSubWindow()->widget());
  ASSERT_NE(list, nullptr);
  list->ADDRECORD();
  CLIENTDETAILS* details = list->lastDetails();
  ASSERT_NE(details, nullptr);
  QTest::keyClicks(qobject_cast<CLIENTFORM*>(details->pageOfId(kTabAddress))->Edit("MNAME"), "Harbour Glaziers");
  ASSERT_TRUE(details->ApplyButton());
  const struct {
    double order;
    Date day;
    double product, nett, metres, tough;
  } sales[] = {{1, Date::FromYmd(2025, 7, 14), 1, 412.50, 5.5, 0}, {2, Date::FromYmd(2025, 8, 2), 3, 960.00, 6.4, 0},
               {3, Date::FromYmd(2025, 9, 20), 1, 233.10, 2.2, 7}, {4, Date::FromYmd(2025, 11, 5), 2, 89.95, 1, 0},
               {5, Date::FromYmd(2026, 2, 11), 1, 1250.00, 12, 0}, {6, Date::FromYmd(2026, 4, 30), 3, 540.25, 3.6, 0}};
  // The counter is raised before use, so the items get 101 to 106, and the service line that
  // follows uses the same number to hang on its item.
  double delref = 100;
  for (const auto& s : sales) {
    Order(s.order, 1, s.day, 35);
    Item(s.order, ++delref, s.product, s.nett, s.metres, s.tough);
    Line(delref, s.tough != 0 ? 11 : 10, 24.60, 3);
  }
  details->ShowPage(kTabSalesAnalysis);
  auto* page = qobject_cast<CLIENTSALESANALYSIS*>(details->pageOfId(kTabSalesAnalysis));
  ASSERT_NE(page, nullptr);
  page->YEARVAR->setDate(QDate(2026, 1, 1));
  page->CALCULATEBUTTON();
  QTest::qWait(300);
  Shell().grab().save(QString::fromStdString(std::string(dir) + "/client-sales-analysis.png"));
}

}  // namespace
}  // namespace didodevo::clients
