// The year-to-date volume windows on a small folder: which orders count
// (year edges, the date basis, remakes, a client without a rep, an inactive
// rep, an order without an area), each window's rows and totals counted by
// hand, the averages over the months of the range, and each window from its
// menu line processed, previewed and printed to PDF and read back.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <vector>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/production/runarea.h"
#include "didodevo/data/reports/repssale.h"
#include "didodevo/data/settings/users.h"
#include "didodevo/business/lookup_lists.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/production/ncr.h"
#include "didodevo/reports/table_scan.h"
#include "didodevo/reports/ncr_ytd_run.h"
#include "didodevo/reports/windows/ncr_ytd.h"
#include "didodevo/reports/windows/ytd_volumes.h"
#include "didodevo/reports/ytd_volumes_run.h"
#include "didodevo/stock/stock_sales_base.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/app/corvan_menu.h"
#include "peldll/tables/tables.h"
#include "platform/report/layout_json.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/app/pdf_text.h"
#include "tests/didodevo/app/shell_fixture.h"
#include "tests/didodevo/app/shell_picture.h"
#include "tests/didodevo/clients/client_tables_fixture.h"
#include "tests/support/test_paths.h"

namespace didodevo::reports {
namespace ytd_volumes_test {

namespace fs = std::filesystem;
using clienttest::Add;
using runtime::Date;
using runtime::Value;

// The year runs from July to June, so the first and last months belong to different calendar
// years. Both days are inside the range: order 102 is invoiced on the first and order 101 on the
// last, and both are counted.
const Date kYearStart = Date::FromYmd(2026, 7, 1);
const Date kYearEnd = Date::FromYmd(2027, 6, 30);

// Fixes the value at two decimals in a width of 12 and trims the padding, so the expected rows can
// be written as plain text: 1300 / 12 becomes "108.33".
std::string Money(const Value& v) { return runtime::AllTrim(runtime::Str(v.number(), 12, 2)); }

// Users 10 SMITH, Jo and 12 KING (no names) in sales, 11 BROWN inactive.
// Areas 1 North, 2 South; sectors 1 Builders, 2 Glaziers.
// Clients: 1 ALPHA (rep 10, North, Builders), 2 BETA (rep 10, South,
// Glaziers), 3 GAMMA (rep 11, North, no sector), 4 DELTA (no rep, no area,
// Builders).
// Orders, invoiced / into production, value without tax (tax 10 %):
//  100 ALPHA 15/07/26 / 10/07/26  1,100 (1,000 + 100 delivery), area 1, by 12
//  101 ALPHA 30/06/27 / 20/06/27    200, area 2, by 10
//  102 BETA  01/07/26 / 28/06/26    300, no area, by 10
//  103 GAMMA 10/03/27 / 01/03/27    400, area 2, by 11
//  104 DELTA 05/08/26 / -            50, area 1, by 99 (no user)
//  105 ALPHA 01/07/27 / -           999 (after the year)
//  106 BETA  10/08/26 / -            70, a remake: never counted
//  107 BETA  -        / 01/09/26     80
class YtdVolumes : public shelltest::ProgramShell {
 protected:
  // The edition is set before Start, and a failed start leaves SetUp at the ASSERT before a single
  // row is added. The rest fills the tables with the users, lists, clients and orders tabled above
  // the class.
  void SetUp() override {
    edition_ = didodevo::kFullEdition;
    ASSERT_TRUE(Start());
    Add<USERS>({{"PAY_NO", 10.0}, {"SURNAME", Value("SMITH")}, {"CNAMES", Value("Jo")}, {"INSALES", Value(true)}});
    Add<USERS>({{"PAY_NO", 11.0},
                {"SURNAME", Value("BROWN")},
                {"CNAMES", Value("Al")},
                {"INSALES", Value(true)},
                {"INACTIVE", Value(true)}});
    Add<USERS>({{"PAY_NO", 12.0}, {"SURNAME", Value("KING")}, {"INSALES", Value(true)}});
    Add<RUNAREA>({{"AREAREF", 1.0}, {"AREANAME", std::string("North")}});
    Add<RUNAREA>({{"AREAREF", 2.0}, {"AREANAME", std::string("South")}});
    // The position in the list is the code: a client with ISECTOR 2 belongs to A2, Glaziers.
    // ELEMENTS gives the length of the list.
    Add<peldll::Tables>({{"TITLE", std::string("INDUSTRY SECTOR")},
                         {"ELEMENTS", 2.0},
                         {"A1", std::string("Builders")},
                         {"A2", std::string("Glaziers")}});
    Client(1, "ALPHA", 10, 1, 1);
    Client(2, "BETA", 10, 2, 2);
    Client(3, "GAMMA", 11, 1, 0);
    Client(4, "DELTA", 0, 0, 1);
    // The rep and the area of the client differ on purpose from the user and the area of the
    // order. Order 100 belongs to rep 10 through ALPHA but was entered by 12, and order 101 goes
    // to area 2 although ALPHA is in area 1. A window that grouped by the wrong one of the two
    // would show other totals.
    Order(100, 1, Date::FromYmd(2026, 7, 15), Date::FromYmd(2026, 7, 10), 1000, 100, 1, 12);
    Order(101, 1, kYearEnd, Date::FromYmd(2027, 6, 20), 200, 0, 2, 10);
    Order(102, 2, kYearStart, Date::FromYmd(2026, 6, 28), 300, 0, 0, 10);
    Order(103, 3, Date::FromYmd(2027, 3, 10), Date::FromYmd(2027, 3, 1), 400, 0, 2, 11);
    Order(104, 4, Date::FromYmd(2026, 8, 5), Date(), 50, 0, 1, 99);
    Order(105, 1, Date::FromYmd(2027, 7, 1), Date(), 999, 0, 1, 10);
    // The last argument is the NCR number, and a number other than zero makes the order a remake.
    // It is invoiced well inside the year, so only that number keeps its 70 out of BETA's 300.
    Order(106, 2, Date::FromYmd(2026, 8, 10), Date(), 70, 0, 2, 10, 5);
    Order(107, 2, Date(), Date::FromYmd(2026, 9, 1), 80, 0, 2, 10);
    // The shell prints from its own report folder, so the layouts under test are copied there from
    // the source tree. Overwriting lets the copy succeed where a layout of that name is already
    // present.
    for (const char* name : {"repytdv", "repytdv2", "repytdv3", "reptop50"}) {
      const std::string from = std::string(GLASS_SOURCE_DIR) + "/didodevo/layouts/" + name + ".rpt";
      fs::copy_file(from, pel3dll::SetRptPath() + name + ".rpt", fs::copy_options::overwrite_existing);
    }
  }
  // The area of the client is kept in POINTS, the rep in PAY_NO and the sector in ISECTOR. Zero in
  // one of them means the client has none.
  static void Client(double ref, const char* name, double rep, double area, double sector) {
    Add<CLIENT>({{"CLIENTREF", ref},
                 {"SEARCHNAME", std::string(name)},
                 {"PAY_NO", rep},
                 {"POINTS", area},
                 {"ISECTOR", sector},
                 {"LIMIT", 5000.0}});
  }
  static void Order(double order, double client, Date invoiced, Date production, double cost, double delivery,
                    double area, double user, double ncr = 0) {
    // Tax is a tenth of cost and delivery together: order 100 has (1000 + 100) / 10 = 110, which
    // makes the 1210.00 of the GST case. INVDATE takes the production date when there is no
    // invoice, so order 107 carries an INVDATE inside the year. It must still stay out of the
    // invoiced windows, which shows that they don't go by INVDATE.
    std::map<std::string, Value> v{{"ORDER", order},
                                   {"CLIENTREF", client},
                                   {"COST", cost},
                                   {"DELIVCHG", delivery},
                                   {"STAX", (cost + delivery) / 10},
                                   {"AREAREF", area},
                                   {"DEUSER", user},
                                   {"NCRREF", ncr},
                                   {"INVDATE", invoiced.isBlank() ? production : invoiced}};
    // A blank date is left out of the record altogether, so the order has no PRINTEDI or PRINTEDC
    // and is absent from the windows on that date basis.
    if (!invoiced.isBlank()) v["PRINTEDI"] = invoiced;
    if (!production.isBlank()) v["PRINTEDC"] = production;
    Add<INVOICE>(v);
  }
  // Sets the group and the full year and leaves the other criteria at their defaults; a case then
  // changes just the one it is about.
  static YtdCriteria Year(YtdGroup group) {
    YtdCriteria c;
    c.group = group;
    c.start = kYearStart;
    c.end = kYearEnd;
    return c;
  }
  // "key name [depart|rep] | Jul Aug ... non-zero months | value orders ave share".
  static std::vector<std::string> Rows(const peldll::ReportRows& r) {
    // Cells are found through the position of their column in StockSalesStructure, so the rows
    // must have their cells in that order. Spell the names exactly: operator[] on an unknown name
    // adds it with index 0 and would quietly read the first column.
    std::map<std::string, size_t> at;
    size_t n = 0;
    for (const peldll::ReportColumn& col : didodevo::stock::StockSalesStructure()) at[col.name] = n++;
    std::vector<std::string> out;
    for (const peldll::ReportRow& row : r.rows) {
      std::string t = runtime::NTrim(row[at["CLIENTREF"]].number()) + " " + row[at["SEARCHNAME"]].text();
      const std::string depart = runtime::AllTrim(row[at["DEPART"]].text());
      const std::string rep = runtime::AllTrim(row[at["PSTATUS"]].text());
      if (!depart.empty() || !rep.empty()) t += " [" + depart + "|" + rep + "]";
      t += " |";
      for (const char* m : didodevo::stock::kSalesMonths) {
        const std::string month = runtime::Upper(m);
        const double v = row[at["VAL" + month]].number(), u = row[at["UNIT" + month]].number();
        // A month is listed by its order count and not by its value, so an order worth nothing
        // would still show its month.
        if (u != 0) t += " " + std::string(m) + " " + Money(Value(v)) + "/" + runtime::NTrim(u);
      }
      // After the totals come the value and the orders per month of the range, then the percentage
      // of the value of all rows, which sits in HIGHAUG. For ALPHA: 1300 / 12 = 108.33, 2 / 12 =
      // 0.17 and 1300 / 2050 = 63.41 %.
      t += " | " + Money(row[at["VALTOT"]]) + " " + runtime::NTrim(row[at["UNITTOT"]].number()) + " " +
           Money(row[at["AVEVAL"]]) + " " + Money(row[at["AVEVOL"]]) + " " + Money(row[at["HIGHAUG"]]);
      out.push_back(t);
    }
    return out;
  }
  // Opens a window the way a user does, through the enabled menu line bound to the symbol. An
  // ASSERT here leaves only this helper and not the test, so the callers check the active window
  // again before they use it.
  void Choose(const char* symbol) {
    peldll::CorvanMenu* bar = Shell().Menu();
    ASSERT_NE(bar, nullptr);
    const int id = bar->GetIDByMethod(symbol);
    ASSERT_GT(id, 0) << symbol;
    ASSERT_TRUE(bar->IsItemEnabled(id)) << symbol;
    QAction* line = bar->actionOf(id);
    ASSERT_NE(line, nullptr) << symbol;
    line->trigger();
    QApplication::processEvents();
  }
  // With GLASS_SCREENSHOT_DIR set: the window and the first printed page.
  void Pictures(const std::string& name, const std::string& pdf) {
    const char* dir = std::getenv("GLASS_SCREENSHOT_DIR");
    if (dir == nullptr) return;
    shelltest::SavePicture(Shell(), (name + ".png").c_str());
    // The -singlefile option keeps a page number out of the picture's name. The PDF has to exist
    // still, so this is called before the tests remove it.
    const std::string command = "pdftoppm -png -singlefile -r 70 -f 1 -l 1 '" + pdf + "' '" + std::string(dir) + "/" +
                                name + "-page' 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
  }
  // The preview is modal, so f doesn't return until it is closed. The timer keeps firing inside
  // the preview's own event loop, finds the window by its class name, counts it and closes it,
  // which lets f go on. The result is the number of previews closed; the callers expect exactly
  // one.
  static int Previewed(const std::function<void()>& f) {
    QTimer watch;
    int shown = 0;
    QObject::connect(&watch, &QTimer::timeout, [&shown] {
      QWidget* w = QApplication::activeModalWidget();
      if (w && w->inherits("report::PreviewWindow")) {
        ++shown;
        w->close();
      }
    });
    watch.start(20);
    f();
    watch.stop();
    return shown;
  }
};

TEST_F(YtdVolumes, EachWindowCountsTheOrdersOfItsRowsByHand) {
  // The tax raises each value by the same tenth, so the shares stay as they were: 1430 / 2255 is
  // 63.41 %, just like 1300 / 2050.
  YtdCriteria tax = Year(YtdGroup::kClient);
  tax.withTax = true;
  // On this basis order 104 falls out with DELTA's whole row, as it has no production date. The
  // shares are then taken of 1300 + 80 + 400 = 1780, which gives ALPHA 73.03.
  YtdCriteria production = Year(YtdGroup::kClient);
  production.intoProduction = true;
  // The share is of the rows shown and not of all orders. SMITH's 1600 is 100 % when BROWN is left
  // out, and 1600 / 2000 = 80 % when he is included.
  YtdCriteria inactive = Year(YtdGroup::kSalesRep);
  inactive.includeInactive = true;
  // The area chosen for the reps is that of the client. Order 101 is delivered to area 2 but stays
  // under North with ALPHA, hence 1300 and not 1100 for North.
  YtdCriteria oneArea = Year(YtdGroup::kSalesRep);
  oneArea.areas = {Value(1.0)};
  YtdCriteria twoAreas = Year(YtdGroup::kSalesRep);
  twoAreas.areas = {Value(1.0), Value(2.0)};
  // Rows go by the user on the order, whoever the client's rep is. SMITH entered 101 and 102, 200
  // + 300 = 500, and KING gets the 1100 of order 100. BROWN needs includeInactive here too.
  YtdCriteria entry = Year(YtdGroup::kOrderEntry);
  entry.includeInactive = true;
  // Only BETA is in South, but DELTA has no area and is kept for every choice, so the shares are
  // of 300 + 50: 85.71 and 14.29.
  YtdCriteria repClients = Year(YtdGroup::kRepClients);
  repClients.areas = {Value(2.0)};
  // Orders 100 and 102 are the only ones of July, and the divisor becomes 1, so averages and
  // totals are equal. ALPHA's share is 1100 / 1400 = 78.57 %.
  YtdCriteria firstMonth = Year(YtdGroup::kClient);
  firstMonth.end = Date::FromYmd(2026, 7, 31);
  const struct {
    const char* name;
    YtdCriteria criteria;
    std::vector<std::string> rows;
  } cases[] = {
      {"client, invoiced: both year ends, no remake, nothing after the year, averages of twelve months",
       Year(YtdGroup::kClient),
       {"1 ALPHA | Jul 1100.00/1 Jun 200.00/1 | 1300.00 2 108.33 0.17 63.41",
        "2 BETA | Jul 300.00/1 | 300.00 1 25.00 0.08 14.63", "3 GAMMA | Mar 400.00/1 | 400.00 1 33.33 0.08 19.51",
        "4 DELTA | Aug 50.00/1 | 50.00 1 4.17 0.08 2.44"}},
      {"with GST",
       tax,
       {"1 ALPHA | Jul 1210.00/1 Jun 220.00/1 | 1430.00 2 119.17 0.17 63.41",
        "2 BETA | Jul 330.00/1 | 330.00 1 27.50 0.08 14.63", "3 GAMMA | Mar 440.00/1 | 440.00 1 36.67 0.08 19.51",
        "4 DELTA | Aug 55.00/1 | 55.00 1 4.58 0.08 2.44"}},
      {"into production: 102 went in before the year, 107 was never invoiced",
       production,
       {"1 ALPHA | Jul 1100.00/1 Jun 200.00/1 | 1300.00 2 108.33 0.17 73.03",
        "2 BETA | Sep 80.00/1 | 80.00 1 6.67 0.08 4.49", "3 GAMMA | Mar 400.00/1 | 400.00 1 33.33 0.08 22.47"}},
      {"a range of one month averages over that month",
       firstMonth,
       {"1 ALPHA | Jul 1100.00/1 | 1100.00 1 1100.00 1.00 78.57",
        "2 BETA | Jul 300.00/1 | 300.00 1 300.00 1.00 21.43"}},
      {"sales rep: the inactive rep and the client without a rep not counted",
       Year(YtdGroup::kSalesRep),
       {"10 SMITH, Jo [All Areas|] | Jul 1400.00/2 Jun 200.00/1 | 1600.00 3 133.33 0.25 100.00"}},
      {"sales rep with the inactive ones",
       inactive,
       {"10 SMITH, Jo [All Areas|] | Jul 1400.00/2 Jun 200.00/1 | 1600.00 3 133.33 0.25 80.00",
        "11 BROWN, Al [All Areas|] | Mar 400.00/1 | 400.00 1 33.33 0.08 20.00"}},
      {"sales rep, one area: only its clients' orders",
       oneArea,
       {"10 SMITH, Jo [North|] | Jul 1100.00/1 Jun 200.00/1 | 1300.00 2 108.33 0.17 100.00"}},
      {"sales rep, two areas: a row per area",
       twoAreas,
       {"10 SMITH, Jo [North|] | Jul 1100.00/1 Jun 200.00/1 | 1300.00 2 108.33 0.17 81.25",
        "10 SMITH, Jo [South|] | Jul 300.00/1 | 300.00 1 25.00 0.08 18.75"}},
      {"industry: the client without a sector not counted",
       Year(YtdGroup::kIndustry),
       {"1 Builders | Jul 1100.00/1 Aug 50.00/1 Jun 200.00/1 | 1350.00 3 112.50 0.25 81.82",
        "2 Glaziers | Jul 300.00/1 | 300.00 1 25.00 0.08 18.18"}},
      {"delivery area of the order: the order without one not counted",
       Year(YtdGroup::kDelivery),
       {"1 North | Jul 1100.00/1 Aug 50.00/1 | 1150.00 2 95.83 0.17 65.71",
        "2 South | Mar 400.00/1 Jun 200.00/1 | 600.00 2 50.00 0.17 34.29"}},
      {"order entry: a user with no names, the one not in the users table not counted",
       entry,
       {"10 SMITH, Jo | Jul 300.00/1 Jun 200.00/1 | 500.00 2 41.67 0.17 25.00",
        "11 BROWN, Al | Mar 400.00/1 | 400.00 1 33.33 0.08 20.00",
        "12 KING,  | Jul 1100.00/1 | 1100.00 1 91.67 0.08 55.00"}},
      {"rep clients, South: the client without an area whatever is chosen",
       repClients,
       {"2 BETA [South|SMITH, Jo] | Jul 300.00/1 | 300.00 1 25.00 0.08 85.71",
        "4 DELTA [Not Specified|] | Aug 50.00/1 | 50.00 1 4.17 0.08 14.29"}},
  };
  // Met through the tag's walk or found in a pass of the orders: the same rows.
  for (const double share : {0.0, 2.0}) {
    // The setting outlives the call, so the former one is kept and put back after the cases. The
    // checks in between are EXPECT and not ASSERT, because leaving the test early would skip
    // putting it back and change the way later tests find their orders.
    const WalkThenPass was = SetWalkThenPass({0, share});
    for (const auto& c : cases)
      EXPECT_EQ(Rows(RunYtdVolumes(c.criteria, peldll::NoProgress)), c.rows) << c.name << ", share " << share;
    SetWalkThenPass(was);
  }
  // The callback answers true the first time and false the second, which asks the run to stop. The
  // result must then be marked as aborted, so that it can't be taken for complete totals; even
  // this small folder has to report progress at least twice.
  int calls = 0;
  const peldll::ReportRows cut =
      RunYtdVolumes(Year(YtdGroup::kClient), [&](unsigned, unsigned) { return ++calls < 2; });
  EXPECT_TRUE(cut.aborted);
}

// Each grid reaches the work table's columns by name, and each layout
// prints only fields the work table has.
TEST(YtdLayouts, TheGridsAgreeWithTheWorkTableAndTheLayouts) {
  // Pairs a layout with the shape of a grid printed through it. The industry, delivery and order
  // entry windows also print repytdv2, which is checked here with the sales rep grid only; the
  // test from the menu lines prints it for the others.
  const struct {
    const char* layout;
    peldll::ReportStructure shape;
  } reports[] = {{"repytdv", YtdShape(YtdGroup::kClient)},
                 {"repytdv2", YtdShape(YtdGroup::kSalesRep)},
                 {"repytdv3", YtdShape(YtdGroup::kRepClients)},
                 {"repncrytd", NcrYtdShape(NcrYtdBy::kOrigin)}};
  for (const auto& r : reports) {
    SCOPED_TRACE(r.layout);
    report::Layout layout;
    const xbase::Status read =
        report::ReadLayoutFile(std::string(GLASS_SOURCE_DIR) + "/didodevo/layouts/" + r.layout + ".rpt", &layout);
    ASSERT_TRUE(read.ok()) << read.message();
    // The check gives back a list of problems, so comparing it with an empty list makes a failure
    // print each mismatch by name.
    EXPECT_EQ(peldll::ReportShapeProblems(r.layout, r.shape, REPSSALE::Description(), &layout),
              std::vector<std::string>{});
  }
}

TEST(YtdMonthsTest, TheMonthsOfTheRange) {
  // Calendar months touched are counted, whatever the days: 31 January 2026 to 1 June 2027 is 12 +
  // 5 + 1 = 18, and two days of July are 1. A range that ends before it starts also gives 1, so
  // the averages never divide by zero or a negative number in that case.
  EXPECT_EQ(YtdMonths(kYearStart, kYearEnd), 12);
  EXPECT_EQ(YtdMonths(kYearStart, Date::FromYmd(2026, 7, 2)), 1);
  EXPECT_EQ(YtdMonths(Date::FromYmd(2026, 1, 31), Date::FromYmd(2027, 6, 1)), 18);
  EXPECT_EQ(YtdMonths(kYearEnd, kYearStart), 1);
}

TEST_F(YtdVolumes, EachWindowFromItsMenuLineProcessesPreviewsAndPrintsToPdf) {
  // The module is opened first, since Choose needs its report lines present and enabled on the
  // menu bar.
  ASSERT_EQ(Shell().runCommand("MODULEAR"), gui::Answered::kShell);
  // The expected rows and totals are those of the windows as they open, with the inactive reps
  // left out and no area chosen. Order entry thus has 2 rows, 500 + 1100 = 1,600.00. The rep
  // clients window still counts GAMMA, whose rep is inactive, and reaches all 4 clients and
  // 2,050.00.
  const struct {
    const char* symbol;
    const char* caption;
    int rows;
    const char* layout;
    std::vector<const char*> shown;
  } windows[] = {
      {"REPYTDVOLUMESCLIENT",
       "Client YTD Volumes",
       4,
       "repytdv",
       {"ALPHA", "DELTA", "Client", "Grand Total", "2,050.00"}},
      {"REPYTDVOLUMESSALESREP",
       "Sales Rep YTD Volumes",
       1,
       "repytdv2",
       {"SMITH, Jo", "All Areas", "Sales Rep", "1,600.00"}},
      {"REPYTDVOLUMESINDUSTRY",
       "Industry YTD Volumes",
       2,
       "repytdv2",
       {"Builders", "Glaziers", "Industry", "1,650.00"}},
      {"REPYTDVOLUMESDELIVERY",
       "Delivery Area YTD Volumes",
       2,
       "repytdv2",
       {"North", "South", "Delivery Area", "1,750.00"}},
      {"REPYTDVOLUMESORDERENTRY",
       "Order Entry YTD Volumes",
       2,
       "repytdv2",
       {"SMITH, Jo", "KING,", "Team Member", "1,600.00"}},
      {"REPYTDVOLUMESREPCLIENTS",
       "Sales Rep Client YTD Volumes",
       4,
       "repytdv2",
       {"ALPHA", "BETA", "Not Specified", "2,050.00"}},
  };
  for (const auto& w : windows) {
    SCOPED_TRACE(w.symbol);
    Choose(w.symbol);
    // The cast gives null when no window opened or when the active one is of another kind, and the
    // ASSERT then ends the test before the pointer is used.
    auto* report = qobject_cast<REPYTDVOLUMESBASE*>(Shell().activeChildWindow());
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->windowTitle(), w.caption);
    EXPECT_EQ(report->ComboBox2(), 2) << "by the invoice date";
    const std::string symbol = w.symbol;
    // "Totals" only where the window has its layout.
    EXPECT_EQ(report->oComboBox1->count(),
              symbol == "REPYTDVOLUMESSALESREP" || symbol == "REPYTDVOLUMESREPCLIENTS" ? 3 : 2);
    // The dates go in before ProcessButton, which fills the window's table for the range; the row
    // count, preview and PDF below all rest on that table.
    report->sDate(kYearStart);
    report->eDate(kYearEnd);
    report->ProcessButton();
    ASSERT_NE(report->Table(), nullptr);
    EXPECT_EQ(report->Table()->recCount(), static_cast<unsigned>(w.rows));
    EXPECT_EQ(report->PrintLayout(), w.layout);
    EXPECT_EQ(Previewed([&] { EXPECT_TRUE(report->PreviewButton()); }), 1);
    // Printing with 3 writes a PDF to the temp folder, named after the layout and not after the
    // window.
    ASSERT_TRUE(report->PrintReport(3)) << "to PDF";
    const std::string pdf = pel3dll::SetTempPath() + w.layout + ".pdf";
    ASSERT_TRUE(fs::exists(pdf)) << pdf;
    // Cuts the 13 letters of REPYTDVOLUMES off the symbol, so REPYTDVOLUMESCLIENT gives
    // "report-ytd-client".
    Pictures("report-ytd-" + runtime::Lower(std::string(w.symbol).substr(13)), pdf);
    const std::string text = shelltest::PdfText(pdf);
    EXPECT_NE(text.find(std::string(w.caption) + " - Invoiced Date"), std::string::npos) << text;
    EXPECT_NE(text.find("01/07/2026 to 30/06/2027"), std::string::npos) << text;
    for (const char* shown : w.shown) EXPECT_NE(text.find(shown), std::string::npos) << shown << " in:\n" << text;
    // Five of the six windows print to the same repytdv2.pdf. Without the removal a window that
    // printed nothing would pass on the file of the one before it.
    fs::remove(pdf);
    // The window is closed and the events are run before the next round, so that activeChildWindow
    // finds the newly opened window and not this one.
    report->close();
    QApplication::processEvents();
  }
  // The sink gathers the message boxes of the whole run; an unexpected one fails the test with its
  // text.
  EXPECT_TRUE(sink_.boxes.empty()) << (sink_.texts().empty() ? "" : sink_.texts().front());
}

TEST_F(YtdVolumes, TheTotalsReportTypePrintsEachRowsShare) {
  ASSERT_EQ(Shell().runCommand("MODULEAR"), gui::Answered::kShell);
  Choose("REPYTDVOLUMESREPCLIENTS");
  auto* report = qobject_cast<REPYTDVOLUMESREPCLIENTS*>(Shell().activeChildWindow());
  ASSERT_NE(report, nullptr);
  // The report type decides the layout: 3 prints repytdv3, and 2, chosen further down, prints
  // reptop50.
  report->ComboBox1(3);
  EXPECT_EQ(report->PrintLayout(), "repytdv3");
  report->sDate(kYearStart);
  report->eDate(kYearEnd);
  report->ProcessButton();
  ASSERT_TRUE(report->PrintReport(3));
  const std::string pdf = pel3dll::SetTempPath() + "repytdv3.pdf";
  ASSERT_TRUE(fs::exists(pdf)) << pdf;
  Pictures("report-ytd-totals", pdf);
  const std::string text = shelltest::PdfText(pdf);
  // 63.41 is ALPHA's share, 1300 of 2050. BROWN appears although he is inactive, because this
  // window lists clients and GAMMA is one of his.
  for (const char* shown : {"Sales Rep Client YTD Volumes - Invoiced Date", "Client", "Sales Rep", "Share %",
                            "SMITH, Jo", "BROWN, Al", "63.41", "Grand Total", "2,050.00"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in:\n" << text;
  report->ComboBox1(2);
  EXPECT_EQ(report->PrintLayout(), "reptop50");
  // Nothing is read back from the graph; the test asks only that selecting and graphing the
  // processed rows raises no message box.
  report->SELECTAll();
  report->GraphButton();
  EXPECT_TRUE(sink_.boxes.empty()) << (sink_.texts().empty() ? "" : sink_.texts().front());
}

// NCR 1 chipped at toughening, remade; NCR 2 wrong size at toughening, no
// action; NCR 3 without a reason, at despatch. Invoiced remake orders, with
// value first sold at / services / m2 / pieces of their items:
//  700 NCR 1 01/07/26 100/10/2/3; 701 NCR 1 30/06/27 40/0/1/1;
//  702 NCR 2 15/03/27 60/5/0.5/2; 703 NCR 3 10/10/26 30/0/1/1.
// Not counted: 704 (NCR 9 missing), 705 (no NCR), 706 (NCR 1, 01/07/27).
class NcrYtd : public YtdVolumes {
 protected:
  // The orders of the base fixture are present here as well and must not disturb the NCR totals.
  // The only one with an NCR number is 106, and its NCR 5 has no record.
  void SetUp() override {
    YtdVolumes::SetUp();
    Add<peldll::Tables>({{"TITLE", std::string("NCR REASON")},
                         {"ELEMENTS", 2.0},
                         {"A1", std::string("Chipped")},
                         {"A2", std::string("Wrong size")}});
    // Codes are positions, so the list needs 5 elements to reach Despatch at A5; the unused places
    // between are left unset.
    Add<peldll::Tables>({{"TITLE", std::string("NCR ORIGIN")},
                         {"ELEMENTS", 5.0},
                         {"A2", std::string("Toughening")},
                         {"A5", std::string("Despatch")}});
    Add<peldll::Tables>({{"TITLE", std::string("NCR ACTION")}, {"ELEMENTS", 1.0}, {"A1", std::string("Remake")}});
    (void)ANCRREASON(0);
    (void)ANCRORIGIN(0);
    (void)ANCRACTION(0);
    Add<NCR>({{"NCRREF", 1.0}, {"NCRREASON", 1.0}, {"NCRORIGIN", 2.0}, {"NCRACTION", 1.0}});
    // Without an action this NCR is missing from the action rows but still counts by reason and by
    // origin. The next one lacks a reason and an action and counts by origin only.
    Add<NCR>({{"NCRREF", 2.0}, {"NCRREASON", 2.0}, {"NCRORIGIN", 2.0}});
    Add<NCR>({{"NCRREF", 3.0}, {"NCRORIGIN", 5.0}});
    Remake(700, 1, kYearStart, 100, 10, 2, 3);
    Remake(701, 1, kYearEnd, 40, 0, 1, 1);
    Remake(702, 2, Date::FromYmd(2027, 3, 15), 60, 5, 0.5, 2);
    Remake(703, 3, Date::FromYmd(2026, 10, 10), 30, 0, 1, 1);
    // These three differ from the counted orders in one respect each: an NCR without a record, no
    // NCR at all, and a date one day after the year. The 99 would stand out in a total if one of
    // them were let in.
    Remake(704, 9, Date::FromYmd(2026, 10, 10), 99, 0, 1, 1);
    Remake(705, 0, Date::FromYmd(2026, 10, 10), 99, 0, 1, 1);
    Remake(706, 1, Date::FromYmd(2027, 7, 1), 99, 0, 1, 1);
    fs::copy_file(std::string(GLASS_SOURCE_DIR) + "/didodevo/layouts/repncrytd.rpt",
                  pel3dll::SetRptPath() + "repncrytd.rpt", fs::copy_options::overwrite_existing);
  }
  // The money and quantities are put on the order's DELIVERY item, and the invoice gets no cost,
  // so the totals can only come from the items.
  static void Remake(double order, double ncr, Date invoiced, double value, double services, double metres,
                     double pieces) {
    Add<INVOICE>(
        {{"ORDER", order}, {"CLIENTREF", 1.0}, {"NCRREF", ncr}, {"PRINTEDI", invoiced}, {"INVDATE", invoiced}});
    Add<DELIVERY>({{"ORDER", order},
                   {"NCRVALUE", value},
                   {"SERVICES", services},
                   {"METRES", metres},
                   {"PIECES", pieces},
                   {"TRANTYPE", 3.0}});
  }
  // "code name | month value/services/volume/units ... | totals ave share".
  static std::vector<std::string> NcrRows(const peldll::ReportRows& r) {
    // Reads the same work table as Rows but also the service and volume columns. UNIT holds pieces
    // here, not orders, and AVEVOL is the square metres per month: for Chipped 3.00 / 12 = 0.25,
    // where its 4 pieces would give 0.33.
    std::map<std::string, size_t> at;
    size_t n = 0;
    for (const peldll::ReportColumn& col : didodevo::stock::StockSalesStructure()) at[col.name] = n++;
    std::vector<std::string> out;
    for (const peldll::ReportRow& row : r.rows) {
      std::string t = runtime::NTrim(row[at["CLIENTREF"]].number()) + " " + row[at["SEARCHNAME"]].text() + " |";
      for (const char* m : didodevo::stock::kSalesMonths) {
        const std::string k = runtime::Upper(m);
        if (row[at["UNIT" + k]].number() == 0) continue;
        t += " " + std::string(m) + " " + Money(row[at["VAL" + k]]) + "/" + Money(row[at["SERV" + k]]) + "/" +
             Money(row[at["VOL" + k]]) + "/" + runtime::NTrim(row[at["UNIT" + k]].number());
      }
      t += " | " + Money(row[at["VALTOT"]]) + "/" + Money(row[at["SERVTOT"]]) + "/" + Money(row[at["VOLTOT"]]) + "/" +
           runtime::NTrim(row[at["UNITTOT"]].number()) + " " + Money(row[at["AVEVAL"]]) + " " +
           Money(row[at["AVEVOL"]]) + " " + Money(row[at["HIGHAUG"]]);
      out.push_back(t);
    }
    return out;
  }
};

TEST_F(NcrYtd, EachCodeTotalsItsRemakeOrdersMonthByMonth) {
  // The share is of the value alone, services left out: Chipped has 140 / 200 = 70 %. By origin
  // NCR 3 counts too, so the whole is 230 and Toughening has 200 / 230 = 86.96 %.
  const struct {
    const char* name;
    NcrYtdBy by;
    std::vector<std::string> rows;
  } cases[] = {
      {"by reason: both year ends, NCR 3 without a reason and the missing NCR left out",
       NcrYtdBy::kReason,
       {"1 Chipped | Jul 100.00/10.00/2.00/3 Jun 40.00/0.00/1.00/1 | 140.00/10.00/3.00/4 11.67 0.25 70.00",
        "2 Wrong size | Mar 60.00/5.00/0.50/2 | 60.00/5.00/0.50/2 5.00 0.04 30.00"}},
      {"by origin: two NCRs share a row",
       NcrYtdBy::kOrigin,
       {"2 Toughening | Jul 100.00/10.00/2.00/3 Mar 60.00/5.00/0.50/2 Jun 40.00/0.00/1.00/1 | "
        "200.00/15.00/3.50/6 16.67 0.29 86.96",
        "5 Despatch | Oct 30.00/0.00/1.00/1 | 30.00/0.00/1.00/1 2.50 0.08 13.04"}},
      {"by action: only NCR 1 has one",
       NcrYtdBy::kAction,
       {"1 Remake | Jul 100.00/10.00/2.00/3 Jun 40.00/0.00/1.00/1 | 140.00/10.00/3.00/4 11.67 0.25 100.00"}},
  };
  // Found through the tag's walk or in a pass of the orders: the same rows.
  for (const double share : {0.0, 2.0}) {
    const WalkThenPass was = SetWalkThenPass({0, share});
    for (const auto& c : cases)
      EXPECT_EQ(NcrRows(RunNcrYtd({c.by, kYearStart, kYearEnd, false}, peldll::NoProgress)), c.rows)
          << c.name << ", share " << share;
    SetWalkThenPass(was);
  }
  EXPECT_EQ(NcrRows(RunNcrYtd({NcrYtdBy::kAction, kYearStart, Date::FromYmd(2026, 7, 31), false}, peldll::NoProgress)),
            std::vector<std::string>{"1 Remake | Jul 100.00/10.00/2.00/3 | 100.00/10.00/2.00/3 100.00 2.00 100.00"})
      << "a month's range averages over that month";
}

// An order of several items, one of them deleted, among other orders' items:
// the walk and the pass count its live items alone, alike.
TEST_F(NcrYtd, ARemakeCountsEachOfItsLiveItems) {
  // This item belongs to order 1, which has no invoice record, so its 500 must not reach any row.
  Add<DELIVERY>({{"ORDER", 1.0}, {"NCRVALUE", 500.0}, {"PIECES", 9.0}, {"TRANTYPE", 3.0}});
  // The new item is stored after those of the other orders, so the items of 700 don't lie together
  // and a reader can't stop at the first change of order. It has no TRANTYPE and is counted all
  // the same: 100 + 5 = 105 and 3 + 1 = 4 pieces.
  Add<DELIVERY>({{"ORDER", 700.0}, {"NCRVALUE", 5.0}, {"SERVICES", 1.0}, {"METRES", 0.5}, {"PIECES", 1.0}});
  Add<DELIVERY>({{"ORDER", 700.0}, {"NCRVALUE", 1000.0}, {"PIECES", 50.0}});
  {
    // The last record is the 1000.00 item just added, so no other item may be added between that
    // line and this block. The record is locked for the deletion, and the table object goes out of
    // scope before the reports run.
    DELIVERY items;
    ASSERT_TRUE(items.goTo(items.recCount()));
    auto& table = items.table();
    ASSERT_TRUE(table.lockRecord());
    ASSERT_TRUE(table.deleteRecord());
    ASSERT_TRUE(table.commit().ok());
    ASSERT_TRUE(table.unlock());
  }
  // Added only after the deletion, which goes by the last record. It brings order 702 to 67.00 and
  // 3 pieces.
  Add<DELIVERY>({{"ORDER", 702.0}, {"NCRVALUE", 7.0}, {"PIECES", 1.0}});
  std::vector<std::vector<std::string>> found;
  for (const double share : {0.0, 2.0}) {
    const WalkThenPass was = SetWalkThenPass({0, share});
    found.push_back(NcrRows(RunNcrYtd({NcrYtdBy::kReason, kYearStart, kYearEnd, false}, peldll::NoProgress)));
    SetWalkThenPass(was);
  }
  // An ASSERT, because the checks below index both rows.
  ASSERT_EQ(found[0].size(), 2u);
  // Searching backwards from position 0 can match only at the start, so this tests the beginning
  // of the row and leaves the averages and share open. July is 105 with the live item; the deleted
  // one would have made it 1105.
  EXPECT_EQ(found[0][0].rfind("1 Chipped | Jul 105.00/11.00/2.50/4 Jun 40.00/0.00/1.00/1 | 145.00/11.00/3.50/5", 0), 0u)
      << found[0][0];
  EXPECT_EQ(found[0][1].rfind("2 Wrong size | Mar 67.00/5.00/0.50/3 |", 0), 0u) << found[0][1];
  EXPECT_EQ(found[1], found[0]) << "the pass of the orders";
}

TEST_F(NcrYtd, EachWindowFromItsMenuLinePrintsToPdf) {
  ASSERT_EQ(Shell().runCommand("MODULEAR"), gui::Answered::kShell);
  const struct {
    const char* symbol;
    const char* caption;
    std::vector<const char*> shown;
  } windows[] = {{"REPNCRYTDR", "NCR YTD - Reason", {"Chipped", "Wrong size", "200.00"}},
                 {"REPNCRYTDO", "NCR YTD - Origin", {"Toughening", "Despatch", "230.00"}},
                 {"REPNCRYTDA", "NCR YTD - Action", {"Remake", "140.00"}}};
  for (const auto& w : windows) {
    SCOPED_TRACE(w.symbol);
    Choose(w.symbol);
    auto* report = qobject_cast<REPNCRYTD*>(Shell().activeChildWindow());
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->windowTitle(), "NCR YTD");
    report->sDate(kYearStart);
    report->eDate(kYearEnd);
    report->ProcessButton();
    // Processed a second time on purpose: the caption starts as "NCR YTD" and gets its suffix on
    // processing, which must not be added again to a caption that already has it.
    report->ProcessButton();
    EXPECT_EQ(report->windowTitle(), w.caption) << "the suffix once";
    EXPECT_EQ(Previewed([&] { EXPECT_TRUE(report->PreviewButton()); }), 1);
    ASSERT_TRUE(report->PrintReport(3));
    const std::string pdf = pel3dll::SetTempPath() + "repncrytd.pdf";
    ASSERT_TRUE(fs::exists(pdf)) << pdf;
    Pictures("report-" + runtime::Lower(std::string(w.symbol)), pdf);
    const std::string text = shelltest::PdfText(pdf);
    EXPECT_NE(text.find(std::string(w.caption) + " - Invoiced Date"), std::string::npos) << text;
    for (const char* shown : w.shown) EXPECT_NE(text.find(shown), std::string::npos) << shown << " in:\n" << text;
    EXPECT_NE(text.find("Grand Total"), std::string::npos) << text;
    // All three windows print to repncrytd.pdf, so the file is removed to make the next window
    // prove its own print.
    fs::remove(pdf);
    report->SELECTAll();
    report->GraphButton();
    report->close();
    QApplication::processEvents();
  }
  EXPECT_TRUE(sink_.boxes.empty()) << (sink_.texts().empty() ? "" : sink_.texts().front());
}

}  // namespace ytd_volumes_test
}  // namespace didodevo::reports
