// The sales, banking and volume reports in the running program on a folder
// the setup tool made: the rows each run lists over a small fixture against
// totals counted by hand (period edges, remakes, credit notes, a row another
// workstation holds), the grids against their work tables and layouts, the
// windows from their menu lines, a print read back from its PDF, a stopped
// run and a work table in use elsewhere. With GLASS_SCREENSHOT_DIR set, a
// picture of each window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/reports/repbank.h"
#include "didodevo/reports/banking_sheet_run.h"
#include "didodevo/reports/daily_production_run.h"
#include "didodevo/reports/invoice_volumes_run.h"
#include "didodevo/reports/table_scan.h"
#include "didodevo/reports/payment_allocation_run.h"
#include "didodevo/reports/payment_days_run.h"
#include "didodevo/reports/periodic_statistics_run.h"
#include "didodevo/reports/sales_performance_run.h"
#include "didodevo/reports/sales_team_summary_run.h"
#include "didodevo/reports/sales_totals_run.h"
#include "didodevo/reports/windows/banking_sheet.h"
#include "didodevo/reports/windows/browser_export.h"
#include "didodevo/reports/windows/payment_allocation.h"
#include "didodevo/reports/windows/payment_days.h"
#include "didodevo/data/reports/repatb.h"
#include "didodevo/reports/windows/periodic_statistics.h"
#include "didodevo/reports/windows/sales_performance.h"
#include "didodevo/reports/windows/daily_production.h"
#include "didodevo/data/reports/repdayp.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/reports/windows/sales_team_summary.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/quotes/delservquote.h"
#include "didodevo/data/quotes/qdelivery.h"
#include "didodevo/data/quotes/qinvoice.h"
#include "didodevo/data/reports/repsppr.h"
#include "didodevo/reports/windows/sales_totals.h"
#include "didodevo/data/reports/reptop50.h"
#include "quillet/date_edits.h"
#include <QLineEdit>
#include "peldll/tables/row_lock.h"
#include "peldll/tables/tables.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/reports/repsales.h"
#include "didodevo/data/settings/users.h"
#include "didodevo/orders/windows/order_details.h"
#include "didodevo/reports/windows/invoice_volumes.h"
#include "helpers/pel3dll/paths.h"
#include "helpers/pel3dll/record_lock.h"
#include "peldll/app/corvan_menu.h"
#include "peldll/app/report_kit.h"
#include "peldll/app/report_print.h"
#include "peldll/reports/email_send.h"
#include "tests/peldll/tables/smtp_sink.h"
#include "peldll/graphs/report_centre_graph.h"
#include "peldll/reports/work_table_guard.h"
#include "platform/report/layout_json.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/app/pdf_text.h"
#include "tests/didodevo/app/shell_fixture.h"
#include "tests/support/test_paths.h"
#include "tests/support/unreadable_table.h"
#include "tests/support/failed_read_sweep.h"
#include "platform/xbase/read_failure.h"
#include "platform/os/file_spec.h"
#include "tests/support/damaged_index.h"
#include <functional>

namespace didodevo::reports {
namespace {

namespace fs = std::filesystem;
using runtime::Date;
using runtime::Value;
using shelltest::PdfText;

// Each call opens its own table object, appends one row, fills the named columns and commits, so
// the row is in the table before the next statement opens it. The ASSERT lines leave only this
// helper when they fail: the failure is recorded and the calling set-up goes on until it asks
// HasFatalFailure().
template <class Table>
void Add(const std::map<std::string, Value>& values) {
  Table t;
  ASSERT_TRUE(t.table().append());
  for (const auto& [column, value] : values) ASSERT_TRUE(t.fieldPut(column, value)) << column;
  ASSERT_TRUE(t.table().commit().ok());
}

// The number is laid out at a fixed number of decimals and stripped of its padding, so rows can be
// compared as plain text without floating-point noise: 2.123456 at 4 decimals reads "2.1235". A
// value that is no number reads "-", which shows an unset column apart from a column of 0.
std::string Fixed(const Value& v, int decimals) {
  return v.isNumber() ? runtime::AllTrim(runtime::Str(v.number(), 14, decimals)) : "-";
}

// The period nearly all cases run over. Fixture rows stand exactly on both days, and on the day
// before and the day after, so a run that drops an edge or reaches past one gives other rows.
const Date kFirst = Date::FromYmd(2026, 12, 1);
const Date kLast = Date::FromYmd(2026, 12, 31);

// The base of the fixtures below: a started program with two sales team members and three clients,
// plus helpers that write orders and items as rows, press menu lines and find the window that
// opened. Derived fixtures add their own rows on top, so a change of a client or member here
// changes the expected figures of many cases.
class SalesReports : public shelltest::ProgramShell {
 protected:
  void SetUp() override {
    edition_ = didodevo::kFullEdition;
    ASSERT_TRUE(Start());
    ASSERT_EQ(Shell().runCommand("MODULEAR"), gui::Answered::kShell);
    InstallLayouts({"repivol"});
    Add<USERS>({{"PAY_NO", 5.0}, {"SURNAME", Value("SMITH")}, {"CNAMES", Value("JANE")}, {"INSALES", Value(true)}});
    Add<USERS>({{"PAY_NO", 3.0}, {"SURNAME", Value("ADAMS")}, {"CNAMES", Value("BOB")}, {"INSALES", Value(true)}});
    // FAXEMAIL is what the volume rows show in their second place: the "1" of client 1 comes out
    // as E, the "2" of client 2 as F, and client 3, given none, as an empty text. PAY_NO makes
    // member 5 the owner of client 1 and member 3 the owner of client 2.
    Add<CLIENT>(
        {{"CLIENTREF", 1.0}, {"SEARCHNAME", Value("HARBOUR GLAZING")}, {"FAXEMAIL", Value("1")}, {"PAY_NO", 5.0}});
    Add<CLIENT>(
        {{"CLIENTREF", 2.0}, {"SEARCHNAME", Value("BAYVIEW WINDOWS")}, {"FAXEMAIL", Value("2")}, {"PAY_NO", 3.0}});
    // A client with no member: its orders are listed with an empty member name, and in the sales
    // team summary it belongs to member 0.
    Add<CLIENT>({{"CLIENTREF", 3.0}, {"SEARCHNAME", Value("CORNER GLASS")}, {"PAY_NO", 0.0}});
  }
  void TearDown() override {
    // These two are set through free functions and not held in the fixture, so they are put back
    // to -1 here; otherwise the module a case went into would still stand when the next case
    // starts.
    peldll::ModuleID(-1);
    peldll::ModuleRowID(-1);
  }
  // Writes one INVOICE row. The extra columns come in by value and the named arguments are written
  // over them, so an extra ORDER, COST or the like would be lost. The reports show cost and
  // delivery together as the order's value: 100.00 and 10.00 give 110.00, with the tax of 11.00
  // apart.
  static void Order(double number, double client, double payNo, Date intoProduction, Date invoiced, double cost,
                    double tax, double delivery, std::map<std::string, Value> more = {}) {
    more["ORDER"] = number;
    more["CLIENTREF"] = client;
    more["PAY_NO"] = payNo;
    // The same November day for each order, outside the December period: an order that a December
    // run lists was therefore found by PRINTEDC or PRINTEDI and not by this date.
    more["INVDATE"] = Date::FromYmd(2026, 11, 1);
    // A blank date leaves its column out of the row altogether. That is how a case says that an
    // order has not gone into production, or, for the next column, that it has not been invoiced.
    if (!intoProduction.isBlank()) more["PRINTEDC"] = intoProduction;
    if (!invoiced.isBlank()) more["PRINTEDI"] = invoiced;
    more["COST"] = cost;
    more["STAX"] = tax;
    more["DELIVCHG"] = delivery;
    Add<INVOICE>(more);
  }
  // One glass line of an order. The volume report adds up METRES as it stands and takes DELIVERED
  // for its units: the lines (1.5, 2, 3) and (0.25, 1, 1) of order 901 give 1.7500 and 3, not the
  // 4 of PIECES.
  static void Item(double order, double metres, double delivered, double pieces) {
    Add<DELIVERY>({{"ORDER", order}, {"METRES", metres}, {"DELIVERED", delivered}, {"PIECES", pieces}});
  }
  // The line of symbol on the bar: enabled, then chosen.
  void Choose(const char* symbol) {
    peldll::CorvanMenu* bar = Shell().Menu();
    ASSERT_NE(bar, nullptr);
    // The action is found through the symbol it runs, so a changed caption does not disturb the
    // cases. A line that is missing ends the helper; one that is disabled is reported and
    // triggered all the same.
    QAction* line = bar->actionOf(bar->GetIDByMethod(symbol));
    ASSERT_NE(line, nullptr) << symbol;
    EXPECT_TRUE(line->isEnabled()) << symbol;
    line->trigger();
    // Lets the events queued by the trigger run, so that the new window is the active child by the
    // time Opened() asks for it.
    QApplication::processEvents();
  }
  // The active child window as the type the case expects. It is null when no child is active or
  // when the active one is of another type, so callers test it before use. Another window opened
  // on top must be closed first, or that one is looked at instead.
  template <class W>
  W* Opened() {
    return qobject_cast<W*>(Shell().activeChildWindow());
  }
  void Picture(QWidget* w, const char* name) {
    if (const char* dir = std::getenv("GLASS_SCREENSHOT_DIR")) {
      // Gives the window time to paint before it is grabbed. The picture is of the top-level
      // window that holds the widget, so it shows the surroundings too; without the variable set
      // there is neither wait nor picture.
      QTest::qWait(300);
      w->window()->grab().save(QDir(dir).filePath(name));
    }
  }
  // The list of that title as the case gives it, in place of one the new
  // folder already holds.
  static void AddCodeList(const char* title, std::initializer_list<const char*> texts) {
    peldll::Tables t;
    bool held = false;
    (void)t.goTop();
    // The cursor moves on only while the title has not matched, so when the loop ends with a match
    // it still stands on the row that is to be rewritten. At the end of the table no row matched
    // and a new one is appended.
    while (!t.eof() && !held) {
      held = runtime::AllTrim(t.fieldGet("TITLE").text()) == title;
      if (!held) (void)t.skip(1);
    }
    // An existing row has to be locked before its columns are put. Both ways lead to the one
    // Release at the end, which closes the write.
    if (held) {
      ASSERT_TRUE(peldll::LockRow(t.table()));
    } else {
      ASSERT_TRUE(peldll::AppendRow(t.table()));
    }
    ASSERT_TRUE(t.fieldPut("TITLE", Value(std::string(title))));
    // The texts go to A1, A2 and so on, and their count to ELEMENTS. The position is the code: in
    // the payment type list "Cash" lands in A1 as type 1 and "Sundry" in A9 as type 9. Columns
    // past the new count keep what the row held before.
    int slot = 0;
    for (const char* text : texts) ASSERT_TRUE(t.fieldPut("A" + std::to_string(++slot), Value(std::string(text))));
    ASSERT_TRUE(t.fieldPut("ELEMENTS", Value(slot)));
    ASSERT_TRUE(peldll::Release(t.table()));
  }
  // The program's layouts put in the report folder (paths joined as paths).
  static void InstallLayouts(std::initializer_list<const char*> names) {
    const fs::path from = fs::path(GLASS_SOURCE_DIR) / "didodevo" / "layouts";
    for (const char* name : names) {
      const fs::path file = fs::path(name).replace_extension(".rpt");
      // Without overwrite_existing the copy would throw when the report folder already holds a
      // layout of that name. The layouts go where SetRptPath() points, so this can run only after
      // the program has started on its folder.
      fs::copy_file(from / file, fs::path(pel3dll::SetRptPath()) / file, fs::copy_options::overwrite_existing);
    }
  }
  // With GLASS_SCREENSHOT_DIR set, the first page of a printed PDF as a picture.
  static void PrintedPage(const std::string& pdf, const char* name) {
    if (const char* dir = std::getenv("GLASS_SCREENSHOT_DIR")) {
      const std::string picture = (fs::path(dir) / name).string();
      // With -singlefile the tool writes just the given name with .png added and no page number,
      // which is why callers pass names without an extension. The exit code is checked, so a
      // missing tool fails a case that asks for pictures.
      EXPECT_EQ(std::system(("pdftoppm -png -r 60 -f 1 -l 1 -singlefile '" + pdf + "' '" + picture + "'").c_str()), 0);
    }
  }
  // The path of a layout in the source tree. The cases that compare a layout with its grid read it
  // from here, so they do not depend on what InstallLayouts() copied.
  static std::string Layout(const char* name) {
    return std::string(GLASS_SOURCE_DIR) + "/didodevo/layouts/" + name + ".rpt";
  }
};

// --- invoice and production volumes

class InvoiceVolumes : public SalesReports {
 protected:
  void SetUp() override {
    SalesReports::SetUp();
    // A failed ASSERT in the base set-up returns from that function only. Without this check the
    // rows below would be written to a program that did not start. Each derived fixture repeats it
    // for the same reason.
    if (HasFatalFailure()) return;
    // 901 invoiced on the first day; 902 on the last, entered for member 5
    // on a client of member 3; 903 a remake; 904 invoiced the day after the
    // month, without items; 905 the day before; 906 in production only; 907
    // a credit note.
    Order(901, 1, 5, Date::FromYmd(2026, 11, 28), kFirst, 100.00, 11.00, 10.00,
          {{"TOBEDEL", Date::FromYmd(2026, 12, 3)}, {"DINDESP", Date::FromYmd(2026, 11, 30)}});
    Item(901, 1.5, 2, 3);
    Item(901, 0.25, 1, 1);
    Order(902, 2, 5, Date::FromYmd(2026, 12, 5), kLast, 200.00, 20.00, 0);
    Item(902, 2.0, 4, 5);
    Order(903, 1, 5, Date::FromYmd(2026, 12, 10), Date::FromYmd(2026, 12, 12), 40.00, 4.00, 0, {{"NCRREF", 7.0}});
    Item(903, 0.5, 1, 1);
    Order(904, 3, 3, Date::FromYmd(2026, 12, 15), Date::FromYmd(2027, 1, 1), 30.00, 3.00, 0);
    Order(905, 2, 3, Date::FromYmd(2026, 11, 20), Date::FromYmd(2026, 11, 30), 15.00, 1.50, 0);
    Item(905, 9.0, 9, 9);
    Order(906, 3, 0, Date::FromYmd(2026, 12, 20), Date(), 10.00, 1.00, 0);
    Order(907, 1, 3, Date(), Date::FromYmd(2026, 12, 20), -50.00, -5.00, 0);
  }
  // "order email value gst volume units | rep" per row, then the totals.
  static std::vector<std::string> Rows(const peldll::ReportRows& r) {
    // Turns a run into text, with a last line of totals added up here from the raw columns. The
    // totals use the full values of the rows, so they show a wrong figure even where the printed
    // decimals of a row would hide it.
    std::vector<std::string> out;
    double value = 0, gst = 0, volume = 0, units = 0;
    for (const peldll::ReportRow& row : r.rows) {
      out.push_back(Fixed(row[9], 0) + " " + row[1].text() + " " + Fixed(row[7], 2) + " " + Fixed(row[8], 2) + " " +
                    Fixed(row[10], 4) + " " + Fixed(row[11], 4) + " | " + row[12].text());
      value += row[7].number();
      gst += row[8].number();
      volume += row[10].number();
      units += row[11].number();
    }
    out.push_back("total " + Fixed(Value(value), 2) + " " + Fixed(Value(gst), 2) + " " + Fixed(Value(volume), 4) + " " +
                  Fixed(Value(units), 4));
    return out;
  }
};

// Each case is a choice of date, of remakes, of members and of period, with the rows that it must
// give. All of them are run first with the usual setting and then with the change-over from walk
// to pass at several points, and the two must agree to the letter.
TEST_F(InvoiceVolumes, TheRunListsTheOrdersOfThePeriodByTheChosenDate) {
  struct Case {
    const char* what;
    InvoiceVolumeCriteria criteria;
    std::vector<std::string> rows;
  };
  // The first case by hand: 901 is 100 + 10 delivery, 907 is -50 and 902 is 200, together 260.00,
  // with tax 11 - 5 + 20 = 26.00. The member shown is the client's, so 907 carries the name of
  // member 5 although its own PAY_NO is 3. The choice of members goes by the order's PAY_NO
  // instead: member 5 keeps 901 and 902, 310.00, and drops 907.
  const Case cases[] = {
      {"invoiced in December, no remakes, every member",
       {false, false, {}, kFirst, kLast},
       {"901 E 110.00 11.00 1.7500 3.0000 | SMITH, JANE", "907 E -50.00 -5.00 0.0000 0.0000 | SMITH, JANE",
        "902 F 200.00 20.00 2.0000 4.0000 | ADAMS, BOB", "total 260.00 26.00 3.7500 7.0000"}},
      {"with the remakes: N, no value, no tax, its volume",
       {false, true, {}, kFirst, kLast},
       {"901 E 110.00 11.00 1.7500 3.0000 | SMITH, JANE", "903 N 0.00 0.00 0.5000 1.0000 | SMITH, JANE",
        "907 E -50.00 -5.00 0.0000 0.0000 | SMITH, JANE", "902 F 200.00 20.00 2.0000 4.0000 | ADAMS, BOB",
        "total 260.00 26.00 4.2500 8.0000"}},
      {"member 5 by the order's own PAY_NO, shown with the client's member",
       {false, false, {Value(5.0)}, kFirst, kLast},
       {"901 E 110.00 11.00 1.7500 3.0000 | SMITH, JANE", "902 F 200.00 20.00 2.0000 4.0000 | ADAMS, BOB",
        "total 310.00 31.00 3.7500 7.0000"}},
      {"only Not Specified chosen: every order",
       {false, false, {Value(0.0)}, kFirst, kLast},
       {"901 E 110.00 11.00 1.7500 3.0000 | SMITH, JANE", "907 E -50.00 -5.00 0.0000 0.0000 | SMITH, JANE",
        "902 F 200.00 20.00 2.0000 4.0000 | ADAMS, BOB", "total 260.00 26.00 3.7500 7.0000"}},
      {"into production in December, invoiced or not; an order without items",
       {true, false, {}, kFirst, kLast},
       {"902 F 200.00 20.00 2.0000 4.0000 | ADAMS, BOB", "904  30.00 3.00 0.0000 0.0000 | ",
        "906  10.00 1.00 0.0000 0.0000 | ", "total 240.00 24.00 2.0000 4.0000"}},
      {"one day: the first",
       {false, false, {}, kFirst, kFirst},
       {"901 E 110.00 11.00 1.7500 3.0000 | SMITH, JANE", "total 110.00 11.00 1.7500 3.0000"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Rows(RunInvoiceVolumes(c.criteria, peldll::NoProgress)), c.rows);
  }
  // A long period's orders after the first page's come from passes of the
  // orders and items: the same rows, wherever the walk stopped.
  for (const uint32_t first : {0u, 1u, 2u, 3u}) {
    // SetWalkThenPass() hands back the setting it replaces, and that is put back after each round
    // so that later cases run as before. Four orders were invoiced in December, so limits of 0 to
    // 3 all fall short of the period and leave orders for the pass to bring in.
    const WalkThenPass was = SetWalkThenPass({first, 0});
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", the pass after " + std::to_string(first));
      EXPECT_EQ(Rows(RunInvoiceVolumes(c.criteria, peldll::NoProgress)), c.rows);
    }
    SetWalkThenPass(was);
  }
}

// Two properties of reading: a row locked through another table object is listed like any other,
// and a run told to stop returns what it had gathered, marked as aborted.
TEST_F(InvoiceVolumes, ARowAnotherWorkstationHoldsIsReadAndAStopKeepsTheRowsSoFar) {
  // This object must live to the end of the case, since it is the one holding the record lock on
  // 902 while the runs below read the same table.
  INVOICE holder;
  ASSERT_TRUE(holder.setOrder("IORDER") && holder.seek(Value(902.0)));
  ASSERT_TRUE(pel3dll::TryLock(holder, pel3dll::LockKind::kRecord, false));
  const InvoiceVolumeCriteria december{false, false, {}, kFirst, kLast};
  EXPECT_EQ(RunInvoiceVolumes(december, peldll::NoProgress).rows.size(), 3u) << "reading takes no lock";
  unsigned told = 0, range = 0;
  // The progress function is asked before an order is taken, counting from 1, and an answer of
  // false ends the run. Here it says yes at 1 and no at 2, so it is called twice and exactly one
  // row is kept. The second argument is the size of the range: 901, 902, 903 and 907 make 4,
  // though 903 is a remake that is not listed.
  const peldll::ReportRows stopped = RunInvoiceVolumes(december, [&](unsigned at, unsigned count) {
    ++told;
    range = count;
    return at < 2;
  });
  EXPECT_TRUE(stopped.aborted);
  EXPECT_EQ(stopped.rows.size(), 1u);
  EXPECT_EQ(told, 2u);
  EXPECT_EQ(range, 4u) << "the range counts every order of the period, the remake too";
}

// Holds three descriptions of the same report together: the grid's columns, the work table's
// columns and the fields the layout prints. A column renamed or resized in one of them alone comes
// back here as a problem in words; an empty list means that they agree.
TEST_F(InvoiceVolumes, TheGridAgreesWithItsWorkTableAndLayout) {
  report::Layout layout;
  ASSERT_TRUE(report::ReadLayoutFile(Layout("repivol"), &layout).ok());
  std::vector<std::string> problems =
      peldll::ReportShapeProblems("repivol", InvoiceVolumeShape(), REPSALES::Description(), &layout);
  EXPECT_EQ(problems, std::vector<std::string>{});
}

// Goes through the window as a user would: the menu line, the defaults, two runs, the order behind
// a row, and the print. The later steps depend on the earlier ones, since the grid holds whatever
// the last Process left in it.
TEST_F(InvoiceVolumes, TheWindowOpensFromItsLineRunsDrillsDownAndPrints) {
  Choose("REPINVOICEVOL");
  auto* report = Opened<REPINVVOL>();
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->windowTitle().toStdString(), "Production Volumes");
  EXPECT_EQ(report->ComboBox2(), 2) << "Invoiced";
  EXPECT_FALSE(report->Box2()) << "Include NCRs";
  const Date today = Date::Today();
  // Checks for a month's last day without knowing its length: the day after it must be a 1st. The
  // next check makes sure that it lies before today.
  EXPECT_EQ(report->eDate().addDays(1).day(), 1) << "last month's last day";
  EXPECT_TRUE(report->eDate() < today);
  report->sDate(kFirst);
  report->eDate(kLast);
  report->ProcessButton();
  EXPECT_EQ(report->windowTitle().toStdString(), "Volumes Invoiced");
  ASSERT_NE(report->Table(), nullptr);
  EXPECT_EQ(report->Table()->recCount(), 3u);
  Picture(report, "invoice-volumes.png");
  // A second run replaces the rows.
  report->ComboBox2(1);
  report->ProcessButton();
  EXPECT_EQ(report->windowTitle().toStdString(), "Volumes Order Into Production");
  EXPECT_EQ(report->Table()->recCount(), 3u);
  // The order of the current row on its Items page.
  ASSERT_TRUE(report->Table()->goTop());
  auto* details = qobject_cast<::didodevo::orders::ORDERDETAILS*>(report->CDCORDER());
  ASSERT_NE(details, nullptr);
  EXPECT_EQ(details->orders().fieldGet("ORDER").number(), 902);
  // The order's window is closed and its events run before the report is used again, so that the
  // report is not left behind another active window.
  details->close();
  QApplication::processEvents();
  // The print to PDF: the headings, the rows and the grand totals.
  report->ComboBox2(2);
  report->Box2(true);
  // The run has to be repeated after the two settings change, because the print takes the rows of
  // the last run. With the remake 903 added the value stays at 260.00, while the volume goes from
  // 3.7500 to 4.2500 and the units from 7 to 8; these are the totals looked for in the PDF.
  report->ProcessButton();
  sink_.boxes.clear();
  // The answer of PrintReport() alone does not prove a print: it is also true when a message box
  // turned the print down. That is why the file is looked for afterwards, with the box's text
  // shown if it is missing.
  EXPECT_TRUE(report->PrintReport(3));
  const std::string pdf = pel3dll::SetTempPath() + "repivol.pdf";
  ASSERT_TRUE(fs::exists(pdf)) << (sink_.texts().empty() ? "" : sink_.texts().front());
  const std::string text = PdfText(pdf);
  PrintedPage(pdf, "invoice-volumes-printed");
  for (const char* shown : {"Invoice Volumes", "Volumes Invoiced", "01/12/2026 to 31/12/2026", "HARBOUR GLAZING",
                            "BAYVIEW WINDOWS", "260.00", "26.00", "4.2500", "8.0000", "Grand Total"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in:\n" << text;
  report->close();
}

// Three ways in which a print may not simply go ahead: the work table held elsewhere, a run
// aborted from the button, and a run that ended early with rows in the grid. After each one the
// PDF's presence or absence is the proof.
TEST_F(InvoiceVolumes, AStoppedRunAsksBeforeItPrintsAndAWorkTableInUseElsewhereIsRefused) {
  Choose("REPINVOICEVOL");
  auto* report = Opened<REPINVVOL>();
  ASSERT_NE(report, nullptr);
  report->sDate(kFirst);
  report->eDate(kLast);
  report->ProcessButton();
  const std::string pdf = pel3dll::SetTempPath() + "repivol.pdf";
  // The file name is the same for each print, so an earlier PDF would make the checks below say
  // nothing. It is not an error if there is none to remove.
  fs::remove(pdf);
  {
    // Another workstation prints this report over the same report folder.
    peldll::WorkTableGuard elsewhere{std::string(REPSALES::Description().file)};
    ASSERT_TRUE(elsewhere.held());
    // The boxes are emptied so that the comparison below can demand exactly one message, the one
    // about the work table. The guard goes out of scope with this block, so the later prints find
    // the table free.
    sink_.boxes.clear();
    EXPECT_TRUE(report->PrintReport(3));
    EXPECT_EQ(sink_.texts(), std::vector<std::string>{kWorkTableInUse});
    EXPECT_FALSE(fs::exists(pdf));
  }
  // A run stopped half-way says so; its print asks, and a No prints nothing.
  // Abort pressed as the run starts: the run stops at its first order and
  // says so.
  QTimer::singleShot(0, report, [report] { report->AbortButton(); });
  report->ProcessButton();
  EXPECT_TRUE(report->lastRunAborted());
  const std::vector<std::string> told = sink_.texts();
  EXPECT_NE(std::find(told.begin(), told.end(), "Processing Aborted - Data May Not Be Complete."), told.end());
  EXPECT_EQ(report->Table()->recCount(), 0u);
  // A run stopped after its first row: its print asks first.
  const InvoiceVolumeCriteria december{false, false, {}, kFirst, kLast};
  // The window runs a function given by the case instead of its own, which makes the stopping
  // point exact: yes at order 1, no at order 2, so one row reaches the grid. With rows in the
  // table and the run marked as aborted, the print has something to ask about.
  report->RunReport(InvoiceVolumeShape(), [&](const peldll::RunProgress&) {
    return RunInvoiceVolumes(december, [](unsigned at, unsigned) { return at < 2; });
  });
  EXPECT_TRUE(report->lastRunAborted());
  ASSERT_EQ(report->Table()->recCount(), 1u);
  sink_.boxes.clear();
  // The answer the message sink gives to a question: first No, which must leave no file, then Yes,
  // which must write it. The question is the last box told in the first round.
  sink_.answer = false;
  EXPECT_TRUE(report->PrintReport(3));
  EXPECT_FALSE(fs::exists(pdf));
  ASSERT_FALSE(sink_.texts().empty());
  EXPECT_EQ(sink_.texts().back(), kAbortedPrint);
  sink_.answer = true;
  EXPECT_TRUE(report->PrintReport(3));
  EXPECT_TRUE(fs::exists(pdf));
  report->close();
}

// --- banking sheet

class BankingSheet : public SalesReports {
 protected:
  void SetUp() override {
    SalesReports::SetUp();
    if (HasFatalFailure()) return;
    InstallLayouts({"repbank"});
    // Nine texts, so that each of the nine type totals has a name. The order is what counts: a
    // payment's PTYPE is the position in this list, and type 0 is counted at the ninth, "Sundry".
    AddCodeList("PAYMENT TYPE",
                {"Cash", "Cheque", "EFT", "Credit Card", "Direct", "Other 6", "Other 7", "Other 8", "Sundry"});
    // December: 71 on the first day, 72 a cheque, 73 of 0, 74 already
    // posted, 75 of type 0 (counts as 9), 76 of a client gone, 77 on the
    // last day; 78 in November and 79 in January.
    Payment(71, 1, kFirst, 100.00, 1, "Deposit");
    Payment(72, 2, Date::FromYmd(2026, 12, 5), 250.50, 2, "Cheque 1001");
    Payment(73, 1, Date::FromYmd(2026, 12, 6), 0, 1, "Nothing");
    Payment(74, 1, Date::FromYmd(2026, 12, 7), 40.00, 3, "Posted", Date::FromYmd(2026, 12, 8));
    Payment(75, 2, Date::FromYmd(2026, 12, 9), 9.99, 0, "Untyped");
    Payment(76, 44, Date::FromYmd(2026, 12, 10), 12.00, 1, "Gone");
    Payment(77, 1, kLast, -20.00, 4, "Refund");
    Payment(78, 1, Date::FromYmd(2026, 11, 30), 5.00, 1, "Before");
    Payment(79, 1, Date::FromYmd(2027, 1, 1), 6.00, 1, "After");
  }
  // Writes one PAYMENT row. POSTED is left out unless a date is given, and it is this column being
  // blank that makes a payment open for posting.
  static void Payment(double ref, double client, Date paid, double amount, double type, const char* what,
                      Date posted = Date()) {
    std::map<std::string, Value> v{{"PAYREF", ref},    {"CLIENTREF", client}, {"PAYDATE", paid},
                                   {"AMOUNT", amount}, {"PTYPE", type},       {"DESCRIPT", Value(what)}};
    if (!posted.isBlank()) v["POSTED"] = posted;
    Add<PAYMENT>(v);
  }
  // Opens the table anew on each call, so it sees what a posting has committed and not a value
  // kept by the caller. A reference that is not found is reported, and the date returned then
  // means nothing.
  static Date Posted(double ref) {
    PAYMENT p;
    EXPECT_TRUE(p.setOrder("PPREF") && p.seek(Value(ref)));
    return p.fieldGet("POSTED").date();
  }
  static runtime::Array Types() {
    PAYMENT p;
    return p.SHOWTYPE();
  }
  // "ref-less row": "date client descript amount type".
  static std::vector<std::string> Rows(const peldll::ReportRows& r) {
    std::vector<std::string> out;
    for (const peldll::ReportRow& row : r.rows)
      out.push_back(runtime::DTOC(row[0].date()) + " " + row[1].text() + " " + row[2].text() + " " + Fixed(row[3], 2) +
                    " " + row[4].text());
    return out;
  }
};

// Listing and posting are two steps: the run fills the rows, the type totals and the record
// numbers that are still unposted, and PostBankingSheet() later writes the date to those records.
// The case checks that the first writes nothing and that the second leaves an earlier posting date
// alone.
TEST_F(BankingSheet, TheRunListsThePaymentsOfThePeriodTotalsEachTypeAndPostsThemOnceOut) {
  const Date today = Date::FromYmd(2027, 1, 2);
  struct Case {
    const char* what;
    BankingCriteria criteria;
    std::vector<std::string> rows;
    TypeTotals totals;
  };
  // The cases depend on their order, since each one posts what it listed. The first posts five
  // payments, so the second, which leaves posted ones out, finds none. The third asks for posted
  // ones too and lists three rows again. Totals stand at type minus 1: cash 100.00 + 12.00 =
  // 112.00 at place 0 and the untyped 9.99 at place 8.
  const Case cases[] = {
      {"every type, the posted ones too",
       {kFirst, kLast, {}, true, today},
       {"01/12/2026 HARBOUR GLAZING Deposit 100.00 Cash", "05/12/2026 BAYVIEW WINDOWS Cheque 1001 250.50 Cheque",
        "07/12/2026 HARBOUR GLAZING Posted 40.00 EFT", "09/12/2026 BAYVIEW WINDOWS Untyped 9.99 Sundry",
        "10/12/2026 n/a Gone 12.00 Cash", "31/12/2026 HARBOUR GLAZING Refund -20.00 Credit Card"},
       {112.00, 250.50, 40.00, -20.00, 0, 0, 0, 0, 9.99}},
      {"again without the posted ones: nothing is left",
       {kFirst, kLast, {}, false, today},
       {},
       {0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"cash and cheques only; a type outside the list stays out",
       {kFirst, kLast, {Value(1.0), Value(2.0)}, true, today},
       {"01/12/2026 HARBOUR GLAZING Deposit 100.00 Cash", "05/12/2026 BAYVIEW WINDOWS Cheque 1001 250.50 Cheque",
        "10/12/2026 n/a Gone 12.00 Cash"},
       {112.00, 250.50, 0, 0, 0, 0, 0, 0, 0}},
  };
  const runtime::Array types = Types();
  // The run alone writes nothing: run twice, the same rows.
  for (int twice = 0; twice < 2; ++twice) {
    TypeTotals totals{};
    std::vector<uint32_t> listed;
    EXPECT_EQ(Rows(RunBankingSheet(cases[0].criteria, types, totals, peldll::NoProgress, &listed)), cases[0].rows);
    // The run lists six payments, but 74 carries a posting date already, so only five records are
    // handed on for posting. 73 is missing from both because its amount is 0.
    EXPECT_EQ(listed.size(), 5u) << "the unposted ones of the six";
    EXPECT_TRUE(Posted(71).isBlank()) << "not posted by the run";
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TypeTotals totals{};
    std::vector<uint32_t> listed;
    EXPECT_EQ(Rows(RunBankingSheet(c.criteria, types, totals, peldll::NoProgress, &listed)), c.rows);
    EXPECT_EQ(totals, c.totals);
    // As when the sheet has been printed.
    EXPECT_EQ(PostBankingSheet(listed, today), static_cast<int>(listed.size()));
  }
  EXPECT_EQ(Posted(71), today);
  EXPECT_EQ(Posted(74), Date::FromYmd(2026, 12, 8)) << "posted once only";
  EXPECT_TRUE(Posted(73).isBlank()) << "a payment of 0 is not posted";
  EXPECT_TRUE(Posted(78).isBlank()) << "outside the period";
}

// A branch account paying through its parent account: its payment is its
// own, listed under its own name, and counted once in its type.
TEST_F(BankingSheet, AChildOfAParentAccountIsListedUnderItsOwnName) {
  Add<CLIENT>({{"CLIENTREF", 4.0}, {"SEARCHNAME", Value("HARBOUR SITE 2")}, {"PARENT", 1.0}});
  // The payment is made on client 4, whose PARENT is client 1. Were it moved to the parent, the
  // row would show the parent's name; were it counted under both, the cash total would be 178.60
  // instead of 145.30.
  Payment(80, 4, Date::FromYmd(2026, 12, 12), 33.30, 1, "Site cash");
  TypeTotals totals{};
  std::vector<uint32_t> listed;
  const std::vector<std::string> rows = Rows(RunBankingSheet(
      {kFirst, kLast, {Value(1.0)}, true, Date::FromYmd(2027, 1, 2)}, Types(), totals, peldll::NoProgress, &listed));
  (void)PostBankingSheet(listed, Date::FromYmd(2027, 1, 2));
  EXPECT_EQ(rows, (std::vector<std::string>{"01/12/2026 HARBOUR GLAZING Deposit 100.00 Cash",
                                            "10/12/2026 n/a Gone 12.00 Cash",
                                            "12/12/2026 HARBOUR SITE 2 Site cash 33.30 Cash"}));
  EXPECT_DOUBLE_EQ(totals[0], 145.30) << "100 + 12 + 33.30";
  EXPECT_EQ(Posted(80), Date::FromYmd(2027, 1, 2));
}

// A lock held by someone else must not hide a payment from the sheet and must not be written past.
// The payment stays open and is offered again by a later sheet.
TEST_F(BankingSheet, APaymentHeldElsewhereIsListedAndLeftUnposted) {
  PAYMENT holder;
  ASSERT_TRUE(holder.setOrder("PPREF") && holder.seek(Value(72.0)));
  ASSERT_TRUE(pel3dll::TryLock(holder, pel3dll::LockKind::kRecord, false));
  // The pause used while a row is locked becomes a function that returns at once, so posting gives
  // up on 72 without making the case wait. It is set back to empty as soon as the posting is over,
  // as it is not part of the fixture.
  pel3dll::SetLockPause([](int) {});
  TypeTotals totals{};
  std::vector<uint32_t> listed;
  const peldll::ReportRows rows = RunBankingSheet({kFirst, kLast, {}, false, Date::FromYmd(2027, 1, 2)}, Types(),
                                                  totals, peldll::NoProgress, &listed);
  // Five are listed, namely 71, 72, 75, 76 and 77, and four of them posted. Comparing the answer
  // with the size of the list is how a caller can tell that one was passed over.
  EXPECT_EQ(PostBankingSheet(listed, Date::FromYmd(2027, 1, 2)), 4);
  pel3dll::SetLockPause({});
  EXPECT_EQ(rows.rows.size(), 5u);
  EXPECT_TRUE(Posted(72).isBlank());
  EXPECT_EQ(Posted(71), Date::FromYmd(2027, 1, 2));
}

// The column depends on the months of the two dates and not on the days between them. From 1 to 31
// March is CURRENT although 30 days pass, while 31 March to 1 April is DUE after a single day.
TEST_F(BankingSheet, TheAgeingColumnFollowsTheCalendarMonths) {
  struct Case {
    double amount;
    Date invoiced, paid;
    const char* column;
  };
  // One month on is DUE, two OVERDUE, three or more OVERDUE2, and December to January counts as
  // one month across the year's end. A payment before the invoice's month, or without a date, also
  // goes to OVERDUE2. No invoice date means a deposit, and an amount of 0 has no column at all.
  const Case cases[] = {
      {0, Date(), Date(), ""},
      {5, Date(), Date::FromYmd(2026, 3, 1), "DEPOSIT"},
      {5, Date::FromYmd(2026, 3, 1), Date::FromYmd(2026, 3, 31), "CURRENT"},
      {5, Date::FromYmd(2026, 3, 31), Date::FromYmd(2026, 4, 1), "DUE"},
      {5, Date::FromYmd(2026, 3, 10), Date::FromYmd(2026, 5, 1), "OVERDUE"},
      {5, Date::FromYmd(2026, 3, 10), Date::FromYmd(2026, 6, 1), "OVERDUE2"},
      {5, Date::FromYmd(2026, 12, 10), Date::FromYmd(2027, 1, 1), "DUE"},
      {5, Date::FromYmd(2026, 3, 10), Date::FromYmd(2026, 2, 1), "OVERDUE2"},
      {5, Date::FromYmd(2026, 3, 10), Date(), "OVERDUE2"},
  };
  for (const Case& c : cases) EXPECT_STREQ(AgeColumn(c.amount, c.invoiced, c.paid), c.column) << c.column;
}

// The report centre's Export: the report's rows in a sealed report data
// file, e-mailed from the e-mail window to the report address through a
// local SMTP server.
TEST_F(BankingSheet, ItsExportIsEmailedToTheReportAddress) {
  Choose("BANKINGSHEET");
  auto* sheet = Opened<BANKINGSHEET>();
  ASSERT_NE(sheet, nullptr);
  sheet->sDate(kFirst);
  sheet->eDate(kLast);
  sheet->ProcessButton();
  ASSERT_NE(sheet->Table(), nullptr);
  // A small mail server in this process takes the message, so nothing leaves the machine. The port
  // is chosen when it starts; the program's mail settings are pointed at it before the export
  // reads them.
  smtp_testing::SmtpSink server(folder_.sub("mail"), "plain");
  ASSERT_GT(server.port(), 0);
  app_->cREmoteHost = "127.0.0.1";
  app_->nREmotePort = server.port();
  app_->cEmailReport = "reports@head.example";
  app_->cEmailAccount = "accounts@demo.example";
  // The user presses Send in the e-mail window, then closes it.
  bool sent = false;
  // Looks for the e-mail window and, as long as it is not visible, sets itself up again 10 ms
  // later. Once found it presses Send, keeps the answer and closes the window, which lets the
  // export finish. The function refers to itself and to a local flag, so both must live until the
  // export has returned.
  std::function<void()> send = [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* mail = qobject_cast<peldll::EmailSend*>(w);
      if (!mail || !mail->isVisible()) continue;
      sent = mail->SendButton();
      mail->close();
      return;
    }
    QTimer::singleShot(10, send);
  };
  // Has to be set before the export is started: ExportButton() does not return until the e-mail
  // window is closed, so nothing written after it could press Send.
  QTimer::singleShot(0, send);
  sheet->ExportButton();
  EXPECT_TRUE(sent) << (sink_.texts().empty() ? "" : sink_.texts().back());
  ASSERT_EQ(server.messages(), 1);
  EXPECT_NE(server.envelope(0).find("reports@head.example"), std::string::npos) << server.envelope(0);
  EXPECT_NE(server.envelope(0).find("accounts@demo.example"), std::string::npos) << server.envelope(0);
  const std::string message = server.message(0);
  // The attachment's name is built from the report's title and today's date as eight digits: a run
  // on 1 December 2026 would give "Banking Report-20261201.csr".
  const std::string file = "Banking Report-" + runtime::DTOS(Date::Today()) + ".csr";
  EXPECT_NE(message.find(file), std::string::npos) << message.substr(0, 800);
  EXPECT_NE(message.find("Report Banking Report-"), std::string::npos) << "the subject";
  sheet->close();
}

TEST_F(BankingSheet, TheGridAgreesWithItsWorkTableAndLayout) {
  report::Layout layout;
  ASSERT_TRUE(report::ReadLayoutFile(Layout("repbank"), &layout).ok());
  std::vector<std::string> problems;
  // The allocation columns are the payment allocation report's.
  for (const std::string& p :
       peldll::ReportShapeProblems("repbank", BankingSheetShape(), REPBANK::Description(), &layout))
    if (p.find("is not in the grid") == std::string::npos) problems.push_back(p);
  EXPECT_EQ(problems, std::vector<std::string>{});
}

TEST_F(BankingSheet, TheWindowOpensFromItsLineRunsAndPrintsItsTypeTotals) {
  Choose("BANKINGSHEET");
  auto* sheet = Opened<BANKINGSHEET>();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->windowTitle().toStdString(), "Banking Report");
  EXPECT_TRUE(sheet->Box2()) << "Print Items Previously Printed";
  EXPECT_EQ(sheet->sDate().day(), 1) << "this month";
  sheet->sDate(kFirst);
  sheet->eDate(kLast);
  sheet->ProcessButton();
  ASSERT_NE(sheet->Table(), nullptr);
  // One fewer than the six of the bare run with no types given. The window passes on the types of
  // its list, 1 to 9, and payment 75 is of type 0, which none of these matches; with no types
  // given it would be taken in.
  EXPECT_EQ(sheet->Table()->recCount(), 5u) << "every type of the list chosen: the untyped payment is not";
  Picture(sheet, "banking-sheet.png");
  // The headings carry more than titles: places 3 to 11 hold the nine type names and places 12 to
  // 20 the nine totals in the same order, which with the first three makes 21. The last total is 0
  // because the untyped payment was not listed.
  const runtime::Array heads = sheet->PrintHeadings();
  ASSERT_EQ(heads.size(), 21u);
  EXPECT_EQ(heads[3].text(), "Cash");
  EXPECT_EQ(heads[11].text(), "Sundry");
  EXPECT_DOUBLE_EQ(heads[12].number(), 112.00);
  EXPECT_DOUBLE_EQ(heads[20].number(), 0);
  // The work table is filled by the base class's PrintReport(), called by its full name so that no
  // override of the window takes part. The table object is then let go before the layout is
  // printed from the same table by the next call. The cases for the sales summary and the daily
  // production print in the same way.
  sheet->oReportServer = std::make_unique<REPBANK>();
  ASSERT_TRUE(sheet->peldll::ReportCentre::PrintReport(3));
  sheet->oReportServer.reset();
  ASSERT_TRUE(peldll::AEmailgoprint({Value("Banking Report")}, 1, kBankingLayout, 3, heads, "banking", 1, false));
  const std::string text = PdfText(pel3dll::SetTempPath() + "banking.pdf");
  PrintedPage(pel3dll::SetTempPath() + "banking.pdf", "banking-sheet-printed");
  // The grand total by hand: 100.00 + 250.50 + 40.00 + 12.00 - 20.00 = 382.50. The 9.99 of the
  // untyped payment is not in it.
  for (const char* shown : {"Banking Report", "01/12/2026 to 31/12/2026", "Payment Type : Cash", "112.00", "250.50",
                            "Type Total", "382.50", "Grand Total"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in:\n" << text;
  sheet->close();
}

// What the banking sheet writes: Process, a preview and a cancelled print
// post nothing; a print posts each payment listed, once.
class BankingKit : public peldll::ReportKit {
 public:
  bool cancel = false;  // the print dialog cancelled
  std::vector<std::string> done;
  std::unique_ptr<peldll::ReportJob> Open(QWidget*, const std::string&, const std::string&) override {
    struct Job : peldll::ReportJob {
      explicit Job(BankingKit& k) : kit(k) {}
      bool IsValid() const override { return true; }
      void SetCaption(const std::string&) override {}
      bool Connect2Source() override { return true; }
      bool SetPrinterByName(const std::string&) override { return true; }
      std::vector<std::pair<std::string, int>> GetPaperBins() override { return {}; }
      void SetDefaultPaperSource(int) override {}
      void SetCopies(int) override {}
      void SetCollateCopies(bool) override {}
      bool PrinterIsValid() override { return true; }
      void SetVariableValue(const std::string&, const Value&) override {}
      void Print(const std::string&) override { kit.done.push_back(kit.cancel ? "cancelled" : "printed"); }
      bool Printed() const override { return !kit.cancel; }
      void PrintPreview(const std::string&, const std::string&) override { kit.done.push_back("preview"); }
      bool PrintExport(const std::string&, peldll::ExportKind, const std::string&, std::string*) override {
        kit.done.push_back("export");
        return true;
      }
      bool Close() override { return true; }
      BankingKit& kit;
    };
    return std::make_unique<Job>(*this);
  }
};

// Follows one sheet through Process, preview, cancelled print and real print, reading the posting
// date from the table after each step. Only the last may set it, since a sheet that never reached
// paper must be offered again.
TEST_F(BankingSheet, OnlyAPrintPostsWhatTheSheetListed) {
  BankingKit kit;
  // Set for the whole program, not for this window. It has to be taken out again before the case
  // ends, because the kit is a local object and later prints would otherwise reach for it after it
  // is gone.
  peldll::SetReportKit(&kit);
  Choose("BANKINGSHEET");
  auto* sheet = Opened<BANKINGSHEET>();
  ASSERT_NE(sheet, nullptr);
  sheet->sDate(kFirst);
  sheet->eDate(kLast);
  sheet->Box2(false);
  // Runs the sheet again and counts its rows, so that each call shows what is still open at that
  // moment. Four are expected at first: 71, 72, 76 and 77. The others fall out because 73 is 0, 74
  // is posted and 75 has a type outside the list.
  const auto listed = [&] {
    sheet->ProcessButton();
    return sheet->Table() != nullptr ? sheet->Table()->recCount() : 0u;
  };
  EXPECT_EQ(listed(), 4u) << "the unposted ones";
  EXPECT_TRUE(Posted(71).isBlank()) << "Process posts nothing";
  EXPECT_TRUE(sheet->PreviewButton());
  EXPECT_TRUE(Posted(71).isBlank()) << "a preview posts nothing";
  kit.cancel = true;
  EXPECT_FALSE(sheet->PrintButton());
  EXPECT_TRUE(Posted(71).isBlank()) << "a cancelled print posts nothing";
  EXPECT_EQ(listed(), 4u) << "so the next sheet lists them again";
  kit.cancel = false;
  EXPECT_TRUE(sheet->PrintButton());
  EXPECT_EQ(kit.done, (std::vector<std::string>{"preview", "cancelled", "printed"}));
  // The window posts with today's date, unlike the cases above, which hand over a date of their
  // own.
  for (double ref : {71.0, 72.0, 76.0, 77.0}) EXPECT_EQ(Posted(ref), Date::Today()) << ref;
  EXPECT_EQ(Posted(74), Date::FromYmd(2026, 12, 8)) << "posted once only";
  // A second run without the posted ones lists nothing.
  EXPECT_EQ(listed(), 0u);
  peldll::SetReportKit(nullptr);
  sheet->close();
}

// --- payment allocation

class PaymentAllocation : public BankingSheet {
 protected:
  void SetUp() override {
    BankingSheet::SetUp();
    if (HasFatalFailure()) return;
    InstallLayouts({"reppaloc"});
    // 71 (100.00) allocated to three invoices: 801 invoiced on 1 December
    // (current), 802 on 30 November (due), 803 not invoiced (a deposit).
    // 74 (40.00) against 804, invoiced in January (a month before: overdue
    // 2). 76 (12.00) has an allocation of 0. 72 has none.
    Order(801, 1, 5, Date(), kFirst, 100, 10, 0);
    Order(802, 1, 5, Date(), Date::FromYmd(2026, 11, 30), 100, 10, 0);
    Order(803, 1, 5, Date(), Date(), 100, 10, 0);
    Order(804, 1, 5, Date(), Date::FromYmd(2027, 1, 5), 100, 10, 0);
    Order(805, 1, 5, Date(), Date::FromYmd(2026, 9, 1), 100, 10, 0);
    Allocate(71, 801, 30.00);
    Allocate(71, 802, 40.00);
    Allocate(71, 803, 30.00);
    Allocate(74, 804, 40.00);
    Allocate(76, 805, 0);
  }
  static void Allocate(double payRef, double order, double credit) {
    Add<DELIVERY>({{"ORDER", order}, {"PAYREF", payRef}, {"CREDIT", credit}});
  }
  // "payref order amount allocated | deposit current due overdue overdue2 | gst".
  static std::vector<std::string> Rows(const peldll::ReportRows& r) {
    std::vector<std::string> out;
    for (const peldll::ReportRow& row : r.rows) {
      std::string line =
          Fixed(row[0], 0) + " " + Fixed(row[7], 0) + " " + Fixed(row[4], 2) + " " + Fixed(row[6], 2) + " |";
      for (int i = 8; i <= 12; ++i) line += " " + Fixed(row[i], 2);
      out.push_back(line + " | " + Fixed(row[13], 2));
    }
    return out;
  }
};

// One payment gives as many rows as it has allocations, or a single row when it has none. Its
// amount is repeated on each row but is counted once in the type totals: 71 stands three times
// with 100.00, and cash is still 100.00 + 12.00.
TEST_F(PaymentAllocation, EachAllocationIsAgedByTheMonthsFromItsInvoiceAndTheTaxComesFromTheRate) {
  struct Case {
    const char* what;
    AllocationCriteria criteria;
    std::vector<std::string> rows;
    TypeTotals totals;
  };
  // Tax is the part contained in the amount: 30.00 at 10 % is 30 x 10 / 110 = 2.73, and at 15 % it
  // is 30 x 15 / 115 = 3.91. Without allocations the whole payment is taken, 250.50 / 11 = 22.77
  // for 72. An allocation of 0 gives 0, whatever the payment. Unlike the banking sheet, the
  // payment of 0 is listed.
  const Case cases[] = {
      {"December, every type, tax at 10 %",
       {kFirst, kLast, {}, 10},
       {"71 801 100.00 30.00 | 0.00 30.00 0.00 0.00 0.00 | 2.73",
        "71 802 100.00 40.00 | 0.00 0.00 40.00 0.00 0.00 | 3.64",
        "71 803 100.00 30.00 | 30.00 0.00 0.00 0.00 0.00 | 2.73", "72 0 250.50 0.00 | 0.00 0.00 0.00 0.00 0.00 | 22.77",
        "73 0 0.00 0.00 | 0.00 0.00 0.00 0.00 0.00 | 0.00", "74 804 40.00 40.00 | 0.00 0.00 0.00 0.00 40.00 | 3.64",
        "75 0 9.99 0.00 | 0.00 0.00 0.00 0.00 0.00 | 0.91", "76 805 12.00 0.00 | 0.00 0.00 0.00 0.00 0.00 | 0.00",
        "77 0 -20.00 0.00 | 0.00 0.00 0.00 0.00 0.00 | -1.82"},
       {112.00, 250.50, 40.00, -20.00, 0, 0, 0, 0, 9.99}},
      {"the settings' 15 %: cash only",
       {kFirst, kLast, {Value(1.0)}, 15},
       {"71 801 100.00 30.00 | 0.00 30.00 0.00 0.00 0.00 | 3.91",
        "71 802 100.00 40.00 | 0.00 0.00 40.00 0.00 0.00 | 5.22",
        "71 803 100.00 30.00 | 30.00 0.00 0.00 0.00 0.00 | 3.91", "73 0 0.00 0.00 | 0.00 0.00 0.00 0.00 0.00 | 0.00",
        "76 805 12.00 0.00 | 0.00 0.00 0.00 0.00 0.00 | 0.00"},
       {112.00, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  const runtime::Array types = Types();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TypeTotals totals{};
    EXPECT_EQ(Rows(RunPaymentAllocation(c.criteria, types, totals, peldll::NoProgress)), c.rows);
    EXPECT_EQ(totals, c.totals);
  }
  EXPECT_TRUE(Posted(71).isBlank()) << "nothing is written";
}

TEST_F(PaymentAllocation, TheGridAgreesWithItsWorkTableAndLayout) {
  report::Layout layout;
  ASSERT_TRUE(report::ReadLayoutFile(Layout("reppaloc"), &layout).ok());
  // Differences that name CREDIT or GST are expected and are dropped; whatever else the comparison
  // finds is kept and fails the case with its text.
  std::vector<std::string> problems;
  // CREDIT is written by no report; the tax column is narrower in the grid.
  for (const std::string& p :
       peldll::ReportShapeProblems("reppaloc", PaymentAllocationShape(), REPBANK::Description(), &layout))
    if (p.find("CREDIT") == std::string::npos && p.find("GST") == std::string::npos) problems.push_back(p);
  EXPECT_EQ(problems, std::vector<std::string>{});
}

TEST_F(PaymentAllocation, TheWindowOpensFromItsLineRunsAtTheSettingsRateAndPrints) {
  // The rate is put into the settings before the window is opened, and 15 is used because it
  // cannot be mistaken for the 10 % of the other cases: the first row must show 3.91 and not 2.73.
  app_->settings.NGST = 15;
  Choose("PAYALLOCATION");
  auto* report = Opened<PAYALLOCATION>();
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->windowTitle().toStdString(), "Payment Allocation Report");
  report->sDate(kFirst);
  report->eDate(kLast);
  report->ProcessButton();
  ASSERT_NE(report->Table(), nullptr);
  // Three rows for 71 and one for each of 72 to 77. With nothing chosen in the list type 0 counts
  // too, so the 9.99 is in the ninth total, unlike in the banking window, which starts with its
  // types chosen.
  EXPECT_EQ(report->Table()->recCount(), 9u) << "nothing chosen: every type, 0 too";
  EXPECT_DOUBLE_EQ(report->typeTotals()[8], 9.99);
  ASSERT_TRUE(report->Table()->goTop());
  EXPECT_DOUBLE_EQ(report->Table()->fieldGet("GST").number(), 3.91) << "the settings' rate";
  Picture(report, "payment-allocation.png");
  sink_.boxes.clear();
  EXPECT_TRUE(report->PrintReport(3));
  const std::string pdf = pel3dll::SetTempPath() + "reppaloc.pdf";
  ASSERT_TRUE(fs::exists(pdf)) << (sink_.texts().empty() ? "" : sink_.texts().front());
  const std::string text = PdfText(pdf);
  PrintedPage(pdf, "payment-allocation-printed");
  // The 140.00 is the grand total of what was allocated: 30 + 40 + 30 on payment 71 and 40 on
  // payment 74.
  for (const char* shown : {"Payment Allocation Report", "01/12/2026 to 31/12/2026", "Payment Type : Cash",
                            "Type Total", "100.00", "140.00", "Grand Total"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in:\n" << text;
  report->close();
}

// --- a report grid exported

TEST_F(BankingSheet, AnotherWindowsGridIsCopiedWithItsShownColumnsAndExported) {
  Choose("BANKINGSHEET");
  auto* sheet = Opened<BANKINGSHEET>();
  ASSERT_NE(sheet, nullptr);
  sheet->sDate(kFirst);
  sheet->eDate(kLast);
  sheet->ProcessButton();
  ASSERT_EQ(sheet->Table()->recCount(), 5u);
  // The source grid is left on its third row on purpose. A copy that started from the current row
  // would have three rows; one from the top has all five.
  ASSERT_TRUE(sheet->Table()->goTo(3));
  // The command works on the window that is active when it runs, so the sheet must be on top at
  // this point. The new window takes its title and, once processed, its rows.
  ASSERT_EQ(Shell().runCommand("REPBROWSEREXPORT"), gui::Answered::kCreated);
  auto* copy = Opened<REPBROWSEREXPORT>();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->windowTitle().toStdString(), "Banking Report");
  copy->ProcessButton();
  ASSERT_NE(copy->Table(), nullptr);
  EXPECT_EQ(copy->Table()->recCount(), 5u) << "every row from the first";
  // The copy has its own column names, CFIELD1, CFIELD2 and so on in the order shown, which is why
  // the client is read from CFIELD2 further down.
  EXPECT_EQ(copy->Table()->fieldCount(), 5) << "the closed reference is not copied";
  EXPECT_EQ(sheet->Table()->recNo(), 1u) << "the source stands on its first row";
  EXPECT_FALSE(copy->oPrintButton->isEnabled());
  EXPECT_FALSE(copy->oPreviewButton->isEnabled());
  EXPECT_FALSE(copy->oExportButton->isEnabled());
  ASSERT_TRUE(copy->Table()->goTop());
  EXPECT_EQ(runtime::Trim(copy->Table()->fieldGet("CFIELD2").text()), "HARBOUR GLAZING");
  const std::string csv = pel3dll::SetTempPath() + "Banking Report.csv";
  fs::remove(csv);
  copy->ExportBrowserButton();
  ASSERT_TRUE(fs::exists(csv));
  std::ifstream in(csv);
  std::string heading, first;
  std::getline(in, heading);
  std::getline(in, first);
  EXPECT_NE(heading.find("Client"), std::string::npos) << heading;
  // Five columns are separated by four commas, so a column too many or a comma inside a heading is
  // noticed.
  EXPECT_EQ(std::count(heading.begin(), heading.end(), ','), 4) << heading;
  EXPECT_NE(first.find("HARBOUR GLAZING"), std::string::npos) << first;
  copy->close();
  sheet->close();
}

// --- sales statistics totals

class SalesTotalsReport : public PaymentAllocation {
 protected:
  void SetUp() override {
    PaymentAllocation::SetUp();
    if (HasFatalFailure()) return;
    InstallLayouts({"repstats"});
  }
  // The totals dialog opened from its line.
  REPSALESSTATISTICS* OpenTotals() {
    EXPECT_EQ(Shell().runCommand("REPSALESSTATS"), gui::Answered::kCreated);
    REPSALESSTATISTICS* dialog = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<REPSALESSTATISTICS*>(w)) dialog = d;
    return dialog ? dialog : Shell().findChild<REPSALESSTATISTICS*>();
  }
};

// Calls the run without a window and compares each figure with the sum worked out from the
// fixture's rows. The runs after it try a period whose end is before its start, a tax rate of 0
// and a stop between the two passes.
TEST_F(SalesTotalsReport, TheTotalsOfThePeriodAgainstAHandCount) {
  // Invoices of December: 801 (100 + 10 tax, 1st), 901 (100 + 10 delivery +
  // 11 tax, 1st), 902 (200 + 20, 31st), 907 (-50 - 5); 903 a remake (40).
  Order(901, 1, 5, Date(), kFirst, 100.00, 11.00, 10.00);
  Order(902, 2, 5, Date(), kLast, 200.00, 20.00, 0);
  Order(903, 1, 5, Date(), Date::FromYmd(2026, 12, 12), 40.00, 4.00, 0, {{"NCRREF", 7.0}});
  Order(907, 1, 3, Date(), Date::FromYmd(2026, 12, 20), -50.00, -5.00, 0);
  // By hand, with delivery counted in the net: 100 + 110 + 200 - 50 = 360.00, tax 10 + 11 + 20 - 5
  // = 36.00, together 396.00. The remake 903 is neither among the four invoices nor in the net;
  // its 40.00 stands apart as ncrCost.
  const SalesTotals t = RunSalesTotals({kFirst, kLast, 10, {}}, {});
  EXPECT_FALSE(t.aborted);
  EXPECT_EQ(t.invoices, 4);
  EXPECT_DOUBLE_EQ(t.nett, 360.00);
  EXPECT_DOUBLE_EQ(t.delivery, 10.00);
  EXPECT_DOUBLE_EQ(t.invoiceTax, 36.00);
  EXPECT_DOUBLE_EQ(t.invoiceValue, 396.00);
  EXPECT_DOUBLE_EQ(t.ncrCost, 40.00);
  // Payments of December: cash 100 + 0 + 12, cheque 250.50, EFT 40, card
  // -20, untyped 9.99 to type 9.
  const std::array<double, 9> pay{112.00, 250.50, 40.00, -20.00, 0, 0, 0, 0, 9.99};
  EXPECT_EQ(t.pay, pay);
  EXPECT_NEAR(t.payTotal, 392.49, 1e-9);
  // Figures that come from a division are compared within a small distance, since 250.50 x 10 /
  // 110 has no exact end and the total is added up from several such parts.
  EXPECT_NEAR(t.payTax[1], 250.50 / 11, 1e-9) << "one eleventh at 10 %";
  EXPECT_NEAR(t.payTaxTotal, 392.49 / 11, 1e-9);
  // 803 not invoiced and 804 invoiced in January: deposits.
  EXPECT_DOUBLE_EQ(t.deposits, 70.00);
  EXPECT_NEAR(t.unallocated, 392.49, 1e-9) << "no payment records an allocated amount";
  const SalesTotals none = RunSalesTotals({kLast, kFirst, 0, {}}, {});
  EXPECT_EQ(none.invoices, 0);
  EXPECT_DOUBLE_EQ(none.payTotal, 0);
  const SalesTotals untaxed = RunSalesTotals({kFirst, kLast, 0, {}}, {});
  EXPECT_DOUBLE_EQ(untaxed.payTaxTotal, 0);
  int calls = 0;
  // The function says yes the first time and no the second. What comes back holds all the invoices
  // and no payment, so a stopped run must be told by its aborted mark, as its figures look like
  // those of a period without payments.
  const SalesTotals stopped = RunSalesTotals({kFirst, kLast, 10, {}}, [&calls] { return ++calls < 2; });
  EXPECT_TRUE(stopped.aborted);
  EXPECT_EQ(stopped.invoices, 4) << "the invoice pass was done";
  EXPECT_DOUBLE_EQ(stopped.payTotal, 0) << "the payment pass was not";
}

// Each table the runs open made unreadable in turn and each of its tags
// damaged each way: a run is refused naming a table, or gives the sound
// folder's figures; the banking sheet posts only what a run it showed
// listed.
TEST_F(SalesTotalsReport, EveryFailedReadOfARunIsRefusedByNameOrReadsAsSound) {
  Order(901, 1, 5, Date(), kFirst, 100.00, 11.00, 10.00);
  Order(902, 2, 5, Date(), kLast, 200.00, 20.00, 0);
  Order(907, 1, 3, Date(), Date::FromYmd(2026, 12, 20), -50.00, -5.00, 0);
  const runtime::Array types = Types();
  const auto text = [](const std::vector<std::string>& rows) {
    std::string out;
    for (const std::string& r : rows) out += r + "\n";
    return out;
  };
  // The sweep works on the fixture's data folder and calls each function again and again, so a
  // function has to build its whole outcome from scratch each time. The outcome is the run's
  // figures as text and its words of refusal, if it has any of its own.
  glass_testing::FailedReadSweep sweep(data_);
  sweep.Run("sales totals", [] {
    const SalesTotals t = RunSalesTotals({kFirst, kLast, 10, {}}, {});
    // These totals carry no refusal text of their own, so the second part of the outcome is left
    // empty; the two runs below hand over the text that came with their rows.
    std::string out = runtime::NTrim(t.invoices) + " " + Fixed(Value(t.nett), 2) + " " + Fixed(Value(t.payTotal), 2) +
                      " " + Fixed(Value(t.deposits), 2) + " " + Fixed(Value(t.unallocated), 2);
    return glass_testing::SweepOutcome{out, ""};
  });
  sweep.Run("the banking sheet and its posting", [&] {
    TypeTotals totals{};
    std::vector<uint32_t> listed;
    const peldll::ReportRows rows = RunBankingSheet({kFirst, kLast, {}, false, Date::FromYmd(2027, 1, 2)}, types,
                                                    totals, peldll::NoProgress, &listed);
    // Its window prints (and posts) only a run it showed.
    if (rows.refused.empty() && pel3dll::ReadFailureText().empty())
      (void)PostBankingSheet(listed, Date::FromYmd(2027, 1, 2));
    return glass_testing::SweepOutcome{text(BankingSheet::Rows(rows)), rows.refused};
  });
  sweep.Run("payment allocation", [&] {
    TypeTotals totals{};
    const peldll::ReportRows rows = RunPaymentAllocation({kFirst, kLast, {}, 10}, types, totals, peldll::NoProgress);
    std::string out;
    for (const peldll::ReportRow& row : rows.rows) {
      for (const Value& v : row) out += (v.isNumber() ? Fixed(v, 2) : v.isText() ? v.text() : std::string()) + " ";
      out += "\n";
    }
    return glass_testing::SweepOutcome{out, rows.refused};
  });
}

// DPAYREF (a tag with a FOR condition, which the engine cannot count
// against its table) lacking the entry of payment 71's allocation to 802:
// the payment allocation report and the sales totals stand refused at the
// door naming DELIVERY and the tag, never shown one allocation short.
TEST_F(SalesTotalsReport, ARunOverAPaymentIndexLackingARowIsRefusedNamingIt) {
  uint32_t row = 0;
  {
    DELIVERY d;
    // A plain walk from the top, without an index, because the index is what the case is about to
    // change. Record numbers start at 1, so 0 can stand for "not found" and also ends the loop
    // once a row is set.
    for (bool more = d.goTop(); more && !d.eof() && row == 0; more = d.skip(1))
      if (d.fieldGet("PAYREF").number() == 71 && d.fieldGet("ORDER").number() == 802) row = d.recNo();
  }
  ASSERT_NE(row, 0u);
  // Done only after the block above has closed its table, so no open object still works with the
  // index that is being changed. The row itself stays in the table; only its key in DPAYREF is
  // gone.
  ASSERT_TRUE(glass_testing::TakeEntryOut(os::FindFileNoCase(data_ + "DELIVERY.cdx"), "DPAYREF", row));
  const runtime::Array types = Types();
  const struct {
    const char* name;
    std::function<void()> run;
  } runs[] = {
      {"payment allocation",
       [&] {
         TypeTotals totals{};
         (void)RunPaymentAllocation({kFirst, kLast, {}, 10}, types, totals, peldll::NoProgress);
       }},
      {"sales totals",
       [] {
         (void)RunSalesTotals({kFirst, kLast, 10, {}}, {});
       }},
  };
  for (const auto& r : runs) {
    SCOPED_TRACE(r.name);
    xbase::ClearReadFailures();  // the report's run: a command of its own
    r.run();
    const std::string refused = pel3dll::ReadFailureText();
    // A search that starts at the end, limited to position 0, asks whether the text begins with
    // these words. The message must name the table first and further on the tag and the very
    // record that lacks its key.
    EXPECT_EQ(refused.rfind("File : DELIVERY Could Not Be Read - ", 0), 0u) << refused;
    EXPECT_NE(refused.find("tag DPAYREF: holds no key for record " + std::to_string(row)), std::string::npos)
        << refused;
  }
  // The failures are kept outside the fixture, so those provoked here are cleared before the next
  // case.
  xbase::ClearReadFailures();
}

TEST_F(SalesTotalsReport, TheDialogOpensFromItsLineProcessesAndPrintsItsRecord) {
  app_->settings.NGST = 10;
  // Makes the invoiced total of December 110.00 (801) + 220.00 (902) = 330.00.
  Order(902, 2, 5, Date(), kLast, 200.00, 20.00, 0);
  REPSALESSTATISTICS* dialog = OpenTotals();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->windowTitle().toStdString(), "Sales Statistics - Totals");
  EXPECT_EQ(dialog->PaymentLabel(2), "Cheque");
  EXPECT_TRUE(dialog->LISTBOXBRANCH->isHidden()) << "no branches";
  dialog->SDATE->setValue(Value(kFirst));
  dialog->EDATE->setValue(Value(kLast));
  dialog->findChild<QLineEdit*>("PREVIOUSBALANCE")->setText("1000.00");
  dialog->PROCESSBUTTON();
  EXPECT_DOUBLE_EQ(dialog->Figure("INVOICEVALUE"), 330.00);
  EXPECT_DOUBLE_EQ(dialog->Figure("PAYTOTAL"), 392.49);
  // What was invoiced less what was paid, 330.00 - 392.49 = -62.49. Added to the 1000.00 typed as
  // the previous balance this gives the 937.51 below.
  EXPECT_DOUBLE_EQ(dialog->Figure("PERIODICBALANCE"), -62.49);
  EXPECT_DOUBLE_EQ(dialog->Figure("BALANCE"), 937.51);
  Picture(dialog, "sales-statistics-totals.png");
  ASSERT_TRUE(dialog->PRINTREPORT(1 + 2)) << (sink_.texts().empty() ? "" : sink_.texts().back());
  {
    // Reads the record behind the print straight from the report folder: the layout prints from
    // this row, so a figure right in the dialog and wrong on paper can be traced to one side or
    // the other. The table is closed again with the block.
    xbase::Table t;
    ASSERT_TRUE(t.open(pel3dll::SetRepPath() + "Repstats.dbf").ok());
    ASSERT_TRUE(t.goTop());
    EXPECT_DOUBLE_EQ(t.fieldGet(t.fieldPos("INVVALUE")).number(), 330.00);
    EXPECT_EQ(runtime::Trim(t.fieldGet(t.fieldPos("P2LABEL")).text()), "Cheque");
  }
  const std::string text = PdfText(pel3dll::SetTempPath() + "repstats.pdf");
  PrintedPage(pel3dll::SetTempPath() + "repstats.pdf", "sales-statistics-totals-printed");
  for (const char* shown :
       {"Sales Statistics - Totals", "01/12/2026 To 31/12/2026", "Cheque", "250.50", "330.00", "392.49", "937.51"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in:\n" << text;
  dialog->close();
}

// A range date typed as no date is told in words and nothing run: the
// figures of the last run stay, the date keeps the focus.
TEST_F(SalesTotalsReport, ARangeDateThatIsNoDateIsRefused) {
  app_->settings.NGST = 10;
  Order(902, 2, 5, Date(), kLast, 200.00, 20.00, 0);
  REPSALESSTATISTICS* dialog = OpenTotals();
  ASSERT_NE(dialog, nullptr);
  // Each of the two dates is tried with each text while the other is valid, so the one message can
  // only be about the edit under test.
  for (quil::DateSle* edit : {dialog->SDATE, dialog->EDATE}) {
    // "250" as the date's mask shows it.
    for (const char* typed : {"32/13/2026", "25/0/", "29/02/2027"}) {
      SCOPED_TRACE(typed);
      // Both dates are made good again first. Otherwise the text left from the round before would
      // be refused as well and the messages would not match.
      dialog->SDATE->setValue(Value(kFirst));
      dialog->EDATE->setValue(Value(kLast));
      edit->setText(typed);
      sink_.boxes.clear();
      dialog->PROCESSBUTTON();
      const std::vector<std::string> told = sink_.texts();
      EXPECT_EQ(told, (std::vector<std::string>{std::string("Not A Date: ") + typed + " - Dates Are dd/mm/yyyy"}));
      EXPECT_DOUBLE_EQ(dialog->Figure("INVOICEVALUE"), 0) << "nothing run";
      EXPECT_EQ(dialog->focusWidget(), edit);
    }
  }
  dialog->close();
}

// --- periodic sales statistics

TEST_F(SalesTotalsReport, ThePeriodicFiguresGoToTheirDayWeekOrMonth) {
  // 901 on Tuesday 1 December, 902 on Thursday 31 December, 903 a remake on
  // Saturday 12 December, 907 on Sunday 20 December; 801 (1 December) and
  // 802 (30 November) of the fixture.
  Order(901, 1, 5, Date(), kFirst, 100.00, 11.00, 10.00);
  Order(902, 2, 5, Date(), kLast, 200.00, 20.00, 0);
  Order(903, 1, 5, Date(), Date::FromYmd(2026, 12, 12), 40.00, 4.00, 0, {{"NCRREF", 7.0}});
  Order(907, 1, 3, Date(), Date::FromYmd(2026, 12, 20), -50.00, -5.00, 0);
  // "date invoices nett tax gross receipts credits receipts-tax"
  auto rows = [](const peldll::ReportRows& r) {
    std::vector<std::string> out;
    for (const peldll::ReportRow& row : r.rows) {
      std::string line = runtime::DTOC(row[0].date());
      for (int i = 1; i <= 7; ++i) line += " " + Fixed(row[i], i == 1 ? 0 : 2);
      out.push_back(line);
    }
    return out;
  };
  struct Case {
    const char* what;
    PeriodicCriteria criteria;
    std::vector<std::string> rows;
  };
  // The week rows by hand: that of 29 November has 801 and 901, 100 + 110 = 210.00, but not 802 of
  // 30 November, because the period starts on the 1st even though the week does not. Its receipts
  // are 100.00 + 250.50 = 350.50, with 350.50 / 11 = 31.86 tax. The week of 13 December has
  // nothing and no row. Here the remake 903 counts as an invoice, unlike in the totals, and the
  // negative payment goes to the credits.
  const Case cases[] = {
      {"by month from the 5th: the month row dated the 1st",
       {Date::FromYmd(2026, 11, 5), kLast, StatisticsSpan::kMonth, 10},
       {"01/11/2026 1 100.00 10.00 110.00 5.00 0.00 0.45", "01/12/2026 5 400.00 40.00 440.00 412.49 -20.00 37.50"}},
      {"by week from the Sunday on or before",
       {kFirst, kLast, StatisticsSpan::kWeek, 10},
       {"29/11/2026 2 210.00 21.00 231.00 350.50 0.00 31.86", "06/12/2026 1 40.00 4.00 44.00 61.99 0.00 5.64",
        "20/12/2026 1 -50.00 -5.00 -55.00 0.00 0.00 0.00", "27/12/2026 1 200.00 20.00 220.00 0.00 -20.00 0.00"}},
      {"by day, no tax",
       {kFirst, Date::FromYmd(2026, 12, 1), StatisticsSpan::kDay, 0},
       {"01/12/2026 2 210.00 21.00 231.00 100.00 0.00 0.00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(rows(RunPeriodicStatistics(c.criteria, peldll::NoProgress)), c.rows);
  }
}

TEST_F(SalesTotalsReport, ThePeriodicWindowOpensFromItsLineAndRegroupsBySpan) {
  Choose("REPSTATISTICSCALC");
  auto* report = Opened<REPSTATISTICSCALC>();
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->windowTitle().toStdString(), "Periodic Sales Statistics");
  EXPECT_EQ(report->ComboBox2(), 2) << "Month";
  // The default start is 1 July, the first day of the financial year that the payment-days report
  // ends on 30 June.
  EXPECT_EQ(report->sDate().month(), 7);
  EXPECT_EQ(report->sDate().day(), 1);
  EXPECT_FALSE(report->oPrintButton->isVisible()) << "nothing to print";
  report->sDate(kFirst);
  report->eDate(kLast);
  report->ProcessButton();
  ASSERT_NE(report->Table(), nullptr);
  EXPECT_EQ(report->Table()->recCount(), 1u);
  Picture(report, "periodic-sales-statistics.png");
  report->ComboBox2(1);
  report->ProcessButton();
  // Only order 801 is invoiced in December here. The weeks of 6 and 27 December have a row for
  // their payments alone, so a span needs an invoice or a payment to be listed, not both.
  EXPECT_EQ(report->Table()->recCount(), 3u) << "the weeks of 29 November, 6 and 27 December";
  EXPECT_EQ(report->Browser()->getOpenColumn(1)->caption().toStdString(), "Week");
  report->close();
}

// --- invoice payment days

class PaymentDays : public SalesReports {
 protected:
  void SetUp() override {
    SalesReports::SetUp();
    if (HasFatalFailure()) return;
    InstallLayouts({"repipd1"});
    // Clients 2 and 3 begin with averages no run would work out from these invoices. If they still
    // stand after a run, nothing was written; if they are 0, the run wrote them.
    SetDays(2, 99);
    SetDays(3, 5);
    // HARBOUR: 1001 paid in 30 days (its latest allocation), 1002 in 15 and
    // 1006 two days before its invoice, all this year; 1003 in 30 last
    // year; 1004 unpaid; 1005 a remake, unpaid. BAYVIEW: 2001 unpaid only.
    Invoice(1001, 1, Date::FromYmd(2026, 8, 1), {Date::FromYmd(2026, 8, 11), Date::FromYmd(2026, 8, 31)});
    Invoice(1002, 1, Date::FromYmd(2026, 9, 1), {Date::FromYmd(2026, 9, 16)});
    Invoice(1003, 1, Date::FromYmd(2026, 1, 10), {Date::FromYmd(2026, 2, 9)});
    Invoice(1004, 1, Date::FromYmd(2026, 10, 1), {});
    Invoice(1005, 1, Date::FromYmd(2026, 7, 1), {}, 7);
    Invoice(1006, 1, Date::FromYmd(2026, 11, 1), {Date::FromYmd(2026, 10, 30)});
    Invoice(2001, 2, Date::FromYmd(2026, 12, 1), {});
  }
  static void SetDays(double client, double days) {
    CLIENT c;
    ASSERT_TRUE(c.setOrder("CLREF") && c.seek(Value(client)));
    // The record is locked before its columns are put, committed and then unlocked. A lock left
    // behind would make the update under test skip this client.
    ASSERT_TRUE(c.table().lockRecord(c.recNo()));
    ASSERT_TRUE(c.fieldPut("INVDAYS1", Value(days)) && c.fieldPut("INVDAYS2", Value(days)));
    ASSERT_TRUE(c.table().commit().ok());
    c.table().unlockRecord(c.recNo());
  }
  static std::pair<double, double> Days(double client) {
    CLIENT c;
    EXPECT_TRUE(c.setOrder("CLREF") && c.seek(Value(client)));
    return {c.fieldGet("INVDAYS1").number(), c.fieldGet("INVDAYS2").number()};
  }
  static void Invoice(double order, double client, Date invoiced, std::vector<Date> paid, double ncr = 0) {
    Order(order, client, 0, Date(), invoiced, 100, 10, 0, {{"NCRREF", ncr}});
    Add<DELIVERY>({{"ORDER", order}, {"DELREF", order * 10}});
    double ref = order * 10;
    for (Date d : paid) Add<DELIVERY>({{"ORDER", order}, {"PAYREF", ++ref}, {"CREDIT", 10.0}, {"DELDATE", d}});
  }
  static std::vector<std::string> Rows(const peldll::ReportRows& r) {
    std::vector<std::string> out;
    for (const peldll::ReportRow& row : r.rows)
      out.push_back(row[0].text() + " " + Fixed(row[1], 0) + " " + Fixed(row[2], 0) + " " + Fixed(row[3], 0) + " " +
                    runtime::DTOC(row[4].date()));
    return out;
  }
};

TEST_F(PaymentDays, TheAveragesPerClientAreListedAndStoredOnlyWhenAsked) {
  // Without the update the run writes nothing.
  const PaymentDaysCriteria listOnly{Date::FromYmd(2027, 6, 30), Date::FromYmd(2027, 1, 1)};
  EXPECT_EQ(Rows(RunPaymentDays(listOnly, peldll::NoProgress)),
            std::vector<std::string>{"HARBOUR GLAZING 14 30 92 01/10/2026"});
  EXPECT_EQ(Days(1), std::make_pair(0.0, 0.0)) << "not written";
  EXPECT_EQ(Days(2), std::make_pair(99.0, 99.0)) << "not written";
  const PaymentDaysCriteria c{Date::FromYmd(2027, 6, 30), Date::FromYmd(2027, 1, 1), true};
  // 43 days over three invoices is 14.33, shown and stored as 14. The remake 1005 is left out of
  // the unpaid ones: counted, it would be the oldest, from 1 July, and the days would be 184
  // instead of 92.
  EXPECT_EQ(Rows(RunPaymentDays(c, peldll::NoProgress)),
            std::vector<std::string>{"HARBOUR GLAZING 14 30 92 01/10/2026"})
      << "(30 + 15 - 2) / 3 this year, 30 last year, 92 days unpaid";
  EXPECT_EQ(Days(1), std::make_pair(14.0, 30.0));
  EXPECT_EQ(Days(2), std::make_pair(0.0, 0.0)) << "unpaid invoices only: no row, and 0 stored";
  EXPECT_EQ(Days(3), std::make_pair(0.0, 0.0)) << "no invoices: 0 stored";
  // An end date in December: this period runs from July of the year before.
  const PaymentDaysCriteria december{Date::FromYmd(2026, 12, 31), Date::FromYmd(2027, 1, 1)};
  EXPECT_EQ(Rows(RunPaymentDays(december, peldll::NoProgress)),
            std::vector<std::string>{"HARBOUR GLAZING 18 0 92 01/10/2026"})
      << "(30 + 15 - 2 + 30) / 4 from 1 July 2025";
}

// A child of a parent account keeps its own averages; the parent's stay
// its own invoices'.
TEST_F(PaymentDays, AChildOfAParentAccountIsAveragedOnItsOwnInvoices) {
  Add<CLIENT>({{"CLIENTREF", 4.0}, {"SEARCHNAME", Value("HARBOUR SITE 2")}, {"PARENT", 1.0}});
  Invoice(4001, 4, Date::FromYmd(2026, 9, 1), {Date::FromYmd(2026, 9, 11)});
  Invoice(4002, 4, Date::FromYmd(2026, 10, 1), {Date::FromYmd(2026, 10, 21)});
  const PaymentDaysCriteria c{Date::FromYmd(2027, 6, 30), Date::FromYmd(2027, 1, 1), true};
  const std::vector<std::string> rows = Rows(RunPaymentDays(c, peldll::NoProgress));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], "HARBOUR GLAZING 14 30 92 01/10/2026") << "the parent's own invoices only";
  // Only the beginning of the row is compared, as the last column is a blank date when nothing is
  // unpaid and its text is of no interest here.
  EXPECT_EQ(rows[1].rfind("HARBOUR SITE 2 15 0 0 ", 0), 0u) << rows[1] << ": (10 + 20) / 2, nothing unpaid";
  EXPECT_EQ(Days(4), std::make_pair(15.0, 0.0));
  EXPECT_EQ(Days(1), std::make_pair(14.0, 30.0));
}

// The lock costs the client its new averages but not its row in the report. Client 1 had no
// averages before, so 0 and 0 show that nothing was written.
TEST_F(PaymentDays, AClientHeldElsewhereKeepsItsAveragesAndIsStillListed) {
  CLIENT holder;
  ASSERT_TRUE(holder.setOrder("CLREF") && holder.seek(Value(1.0)));
  ASSERT_TRUE(pel3dll::TryLock(holder, pel3dll::LockKind::kRecord, false));
  pel3dll::SetLockPause([](int) {});
  const peldll::ReportRows rows =
      RunPaymentDays({Date::FromYmd(2027, 6, 30), Date::FromYmd(2027, 1, 1), true}, peldll::NoProgress);
  pel3dll::SetLockPause({});
  EXPECT_EQ(rows.rows.size(), 1u);
  EXPECT_EQ(Days(1), std::make_pair(0.0, 0.0)) << "not written";
}

// With Update ticked beside a held INVOICE or DELIVERY the run read no
// invoice: no client's averages are written over, and the run is refused
// naming the table (what the window tells in place of its rows).
TEST_F(PaymentDays, AnUpdateBesideAHeldTableWritesNoAverageAndNamesTheTable) {
  for (const char* file : {"INVOICE.DBF", "DELIVERY.DBF"}) {
    SCOPED_TRACE(std::string(file) + " held elsewhere");
    xbase::ClearReadFailures();  // Process: a command of its own
    // Made anew in each round and let go at its end, so that only one of the two tables is out of
    // reach at a time.
    glass_testing::UnreadableTable held(file);
    const peldll::ReportRows rows =
        RunPaymentDays({Date::FromYmd(2027, 6, 30), Date::FromYmd(2027, 1, 1), true}, peldll::NoProgress);
    // The refusal may come with the rows or be left among the read failures, depending on where
    // the run noticed it; either will do, as long as it names the table.
    const std::string told = rows.refused.empty() ? pel3dll::ReadFailureText() : rows.refused;
    EXPECT_NE(told.find("File : " + glass_testing::TableName(file) + " Is In Use On Another Workstation"),
              std::string::npos)
        << told;
    // In a sound run clients 2 and 3 are set to 0, for having no paid invoice. A run that could
    // read no invoice would see each client that way, so 99 and 5 still standing is the proof that
    // it wrote nothing.
    EXPECT_EQ(Days(2), std::make_pair(99.0, 99.0)) << "written over";
    EXPECT_EQ(Days(3), std::make_pair(5.0, 5.0)) << "written over";
  }
}

// The same for the run with Update ticked: refused naming a table with no
// client's averages written, or the sound folder's rows and averages.
TEST_F(PaymentDays, EveryFailedReadOfAnUpdateIsRefusedByNameOrReadsAsSound) {
  glass_testing::FailedReadSweep sweep(data_);
  sweep.Run("the payment-days update", [] {
    const peldll::ReportRows rows =
        RunPaymentDays({Date::FromYmd(2027, 6, 30), Date::FromYmd(2027, 1, 1), true}, peldll::NoProgress);
    std::string out;
    for (const std::string& r : Rows(rows)) out += r + "\n";
    return glass_testing::SweepOutcome{out, rows.refused};
  });
}

TEST_F(PaymentDays, TheWindowOpensFromItsLineAndPrintsThroughItsLayout) {
  report::Layout layout;
  ASSERT_TRUE(report::ReadLayoutFile(Layout("repipd1"), &layout).ok());
  std::vector<std::string> problems;
  // Two kinds of difference are let pass: columns of the shared work table that this grid does not
  // show, and the DAYS columns. Anything else fails with its own words.
  for (const std::string& p : peldll::ReportShapeProblems("repipd1", PaymentDaysShape(Date::FromYmd(2027, 6, 30)),
                                                          REPATB::Description(), &layout))
    if (p.find("is not in the grid") == std::string::npos && p.find("DAYS") == std::string::npos) problems.push_back(p);
  EXPECT_EQ(problems, std::vector<std::string>{});
  Choose("REPINVOICEPAYMENTDAYS");
  auto* report = Opened<REPINVOICEPAYMENTDAYS>();
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->windowTitle().toStdString(), "Invoice Payment Days");
  EXPECT_EQ(report->eDate().month(), 6);
  EXPECT_EQ(report->eDate().day(), 30);
  report->eDate(Date::FromYmd(2027, 6, 30));
  EXPECT_FALSE(report->Box2()) << "Update Clients' Days To Pay";
  report->ProcessButton();
  ASSERT_NE(report->Table(), nullptr);
  EXPECT_EQ(report->Table()->recCount(), 1u);
  EXPECT_EQ(Days(1), std::make_pair(0.0, 0.0)) << "Process alone writes no client";
  // This period's column is headed by its end, the year before's by the
  // 30 June that ends it.
  EXPECT_EQ(report->Browser()->getOpenColumn(2)->caption().toStdString(), "30/06/2027");
  EXPECT_EQ(report->Browser()->getOpenColumn(3)->caption().toStdString(), "30/06/2026");
  EXPECT_EQ(report->PrintHeadings()[3].text(), "30/06/2027") << "head4, over DAYS30";
  EXPECT_EQ(report->PrintHeadings()[4].text(), "30/06/2026");
  Picture(report, "invoice-payment-days.png");
  // The same window is run a second time with the update ticked. Only now do the client's averages
  // change from 0 to 14 and 30, which shows that it is the box and not the run that decides.
  report->Box2(true);
  report->ProcessButton();
  EXPECT_EQ(Days(1), std::make_pair(14.0, 30.0)) << "stored when asked";
  EXPECT_TRUE(report->PrintReport(3));
  const std::string text = PdfText(pel3dll::SetTempPath() + "repipd1.pdf");
  PrintedPage(pel3dll::SetTempPath() + "repipd1.pdf", "invoice-payment-days-printed");
  for (const char* shown :
       {"Invoice Payment Days", "As at 30/06/2027", "30/06/2026", "HARBOUR GLAZING", "14", "01/10/2026"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in:\n" << text;
  report->close();
}

// --- sales team summary

class SalesSummary : public InvoiceVolumes {
 protected:
  void SetUp() override {
    InvoiceVolumes::SetUp();
    if (HasFatalFailure()) return;
    InstallLayouts({"repsps"});
    {
      CLIENT c;
      ASSERT_TRUE(c.setOrder("CLREF") && c.seek(Value(1.0)));
      ASSERT_TRUE(c.table().lockRecord(c.recNo()));
      // An opening date inside December makes client 1 the one new customer of the period.
      ASSERT_TRUE(c.fieldPut("OPENDATE", Value(Date::FromYmd(2026, 12, 10))));
      ASSERT_TRUE(c.table().commit().ok());
      c.table().unlockRecord(c.recNo());
    }
    // A credit note of 30 on 902 in the period, one of 5 on 901 after it,
    // and a plain payment of 7 on 901.
    Add<PAYMENT>({{"PAYREF", 88.0}, {"CLIENTREF", 2.0}, {"PTYPE", 4.0}, {"AMOUNT", 35.0}});
    Add<PAYMENT>({{"PAYREF", 89.0}, {"CLIENTREF", 1.0}, {"PTYPE", 1.0}, {"AMOUNT", 7.0}});
    Add<DELIVERY>({{"ORDER", 902.0}, {"PAYREF", 88.0}, {"CREDIT", 30.0}, {"DELDATE", Date::FromYmd(2026, 12, 15)}});
    Add<DELIVERY>({{"ORDER", 901.0}, {"PAYREF", 88.0}, {"CREDIT", 5.0}, {"DELDATE", Date::FromYmd(2027, 1, 5)}});
    Add<DELIVERY>({{"ORDER", 901.0}, {"PAYREF", 89.0}, {"CREDIT", 7.0}, {"DELDATE", Date::FromYmd(2026, 12, 2)}});
  }
  // "label: december total" per row.
  static std::vector<std::string> Rows(const peldll::ReportRows& r) {
    std::vector<std::string> out;
    for (const peldll::ReportRow& row : r.rows)
      out.push_back(row[0].text() + ": " + Fixed(row[6], 2) + " " + Fixed(row[13], 2));
    return out;
  }
};

// By hand: member 5 has client 1, with 121.00 for 901 and -55.00 for 907, so 66.00 with tax. All
// clients come to 286.00, less the 30.00 credit on 902 is 256.00, and 66 / 256 is the 25.78 %. The
// "Nett All" lines are without tax: 60.00 of 260.00 is 23.08 %.
TEST_F(SalesSummary, TheFifteenLinesOfAMemberAgainstAHandCount) {
  SalesSummaryCriteria c;
  c.first = kFirst;
  c.last = kLast;
  c.member = 5;
  EXPECT_EQ(Rows(RunSalesSummary(c, peldll::NoProgress)),
            (std::vector<std::string>{
                "Gross Sales: 66.00 66.00", "Credits: 0.00 0.00", "Nett Sales: 66.00 66.00",
                "Active Customers: 1.00 0.00", "% Of Total Sales: 25.78 25.78", "# In All: 1.00 0.00",
                "Nett All Sales: 60.00 60.00", "Total Nett All Sales: 260.00 260.00", "% Of All: 23.08 0.00",
                "Total Active Customers: 2.00 0.00", "Total Gross Sales: 286.00 286.00", "Total Credits: 30.00 30.00",
                "Total Nett Sales: 256.00 256.00", "% Of All vs Total: 23.44 0.00", "New Customers: 1.00 1.00"}));
  // The top client of the month only, without tax.
  c.top = 1;
  c.topText = "Top 1";
  c.includeGst = false;
  const std::vector<std::string> top = Rows(RunSalesSummary(c, peldll::NoProgress));
  EXPECT_EQ(top[0], "Gross Sales: 60.00 60.00");
  EXPECT_EQ(top[5], "# In Top 1: 0.00 0.00");
  EXPECT_EQ(top[6], "Nett Top 1 Sales: 0.00 0.00");
  EXPECT_EQ(top[7], "Total Nett Top 1 Sales: 200.00 200.00");
  // Nobody's clients: CORNER GLASS has no invoice in December.
  c.member = 0;
  EXPECT_EQ(Rows(RunSalesSummary(c, peldll::NoProgress))[0], "Gross Sales: 0.00 0.00");
  // An empty period: zeros throughout.
  c.first = c.last = Date::FromYmd(2026, 10, 1);
  for (const std::string& row : Rows(RunSalesSummary(c, peldll::NoProgress)))
    EXPECT_NE(row.find(": 0.00 0.00"), std::string::npos) << row;
}

TEST_F(SalesSummary, TheWindowOpensFromItsLineAndPrintsItsFifteenLines) {
  report::Layout layout;
  ASSERT_TRUE(report::ReadLayoutFile(Layout("repsps"), &layout).ok());
  std::vector<std::string> problems;
  for (const std::string& p :
       peldll::ReportShapeProblems("repsps", SalesSummaryShape(), REPTOP50::Description(), &layout))
    if (p.find("RATIO") == std::string::npos) problems.push_back(p);
  EXPECT_EQ(problems, std::vector<std::string>{});
  Choose("REPSALESPERSONSUMMARY");
  auto* report = Opened<REPSALESPERSONSUMMARY>();
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->windowTitle().toStdString(), "Team Member Sales Summary");
  EXPECT_TRUE(report->Box2()) << "Include GST";
  EXPECT_EQ(report->oComboBox1->currentText().toStdString(), "All");
  EXPECT_EQ(report->ComboBox2(), 2) << "Invoiced";
  report->ListBox2(Value(5.0));
  report->sDate(kFirst);
  report->eDate(kLast);
  report->ProcessButton();
  ASSERT_NE(report->Table(), nullptr);
  EXPECT_EQ(report->Table()->recCount(), 15u);
  const runtime::Array heads = report->PrintHeadings();
  EXPECT_EQ(heads[1].text(), "SMITH, JANE");
  report->SELECTAll();
  report->oReportServer = std::make_unique<REPTOP50>();
  ASSERT_TRUE(report->peldll::ReportCentre::PrintReport(3));
  report->oReportServer.reset();
  ASSERT_TRUE(peldll::AEmailgoprint({Value("Team Member Sales Summary")}, 1, kSalesSummaryLayout, 3, heads, "repsps", 1,
                                    false));
  const std::string text = PdfText(pel3dll::SetTempPath() + "repsps.pdf");
  PrintedPage(pel3dll::SetTempPath() + "repsps.pdf", "sales-summary-printed");
  for (const char* shown : {"Gross Sales", "Total Nett Sales", "New Customers", "286.00", "256.00"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in:\n" << text;
  report->close();
}

// --- order-entry and sales performance

class Performance : public SalesReports {
 protected:
  void SetUp() override {
    SalesReports::SetUp();
    if (HasFatalFailure()) return;
    InstallLayouts({"repsppr"});
    Add<USERS>({{"PAY_NO", 8.0}, {"SURNAME", Value("OFFICE")}, {"CNAMES", Value("ONLY")}});
    // Entered by 5: 601 with two lines (two services on the first) and a
    // credit line, 602 with one line and its service. By 3: 603 with two
    // lines; 604 a remake. By 9, whom no user is: 605 without lines.
    Doc(601, 5, 3, 100, 10, {{6011, 2}, {6012, 0}});
    // An allocation that also carries a DELREF with a service on it. It must count neither as a
    // line nor as a service: person 5 has 3 lines and 3 services without it, and would have 4 and
    // 4 with it.
    Add<DELIVERY>({{"ORDER", 601.0}, {"PAYREF", 1.0}, {"CREDIT", 5.0}, {"DELREF", 6013.0}});
    Add<DELSERV>({{"DELREF", 6013.0}, {"STATSEQ", 1.0}});
    Doc(602, 5, 5, 50, 0, {{6021, 1}});
    Doc(603, 3, 3, 200, 0, {{6031, 0}, {6032, 0}});
    Doc(604, 3, 3, 70, 0, {{6041, 3}}, 7);
    Doc(605, 9, 0, 10, 0, {});
    // Quotes of December: 3's with a line and its service, 8's without.
    Quote(701, 3, 40, 5, {{7011, 1}});
    Quote(702, 8, 10, 0, {});
  }
  // Writes an order invoiced on 10 December for client 1, without tax. Each entry of the list is a
  // line's reference and the number of its services, so {6011, 2} makes one DELIVERY row and two
  // DELSERV rows.
  static void Doc(double order, double deUser, double payNo, double cost, double delivery,
                  std::vector<std::pair<double, int>> lines, double ncr = 0) {
    Order(order, 1, payNo, Date(), Date::FromYmd(2026, 12, 10), cost, 0, delivery,
          {{"DEUSER", deUser}, {"NCRREF", ncr}});
    for (const auto& [delref, services] : lines) {
      Add<DELIVERY>({{"ORDER", order}, {"DELREF", delref}});
      for (int n = 1; n <= services; ++n) Add<DELSERV>({{"DELREF", delref}, {"STATSEQ", double(n)}});
    }
  }
  // The same for a quote, in the quote tables. There is no sales rep among its columns, which is
  // why all quotes fall to person 0 when the report is grouped by rep.
  static void Quote(double quote, double deUser, double cost, double delivery,
                    std::vector<std::pair<double, int>> lines) {
    Add<QINVOICE>({{"QORDER", quote},
                   {"QDATE", Date::FromYmd(2026, 12, 11)},
                   {"DEUSER", deUser},
                   {"COST", cost},
                   {"DELIVCHG", delivery}});
    for (const auto& [delref, services] : lines) {
      Add<QDELIVERY>({{"QORDER", quote}, {"DELREF", delref}});
      for (int n = 1; n <= services; ++n) Add<DELSERVQUOTE>({{"DELREF", delref}, {"STATSEQ", double(n)}});
    }
  }
  static std::vector<std::string> Rows(const peldll::ReportRows& r) {
    std::vector<std::string> out;
    for (const peldll::ReportRow& row : r.rows) {
      std::string line = Fixed(row[0], 0) + " " + row[1].text() + " |";
      for (int i = 2; i <= 13; ++i) {
        // Places 5 to 7 are an order's average, share and value, and 11 to 13 the same for quotes,
        // shown with two decimals; the rest are counts. The bar is put in after place 7 to part
        // orders from quotes.
        line += " " + Fixed(row[i], i == 5 || i == 6 || i == 7 || i == 11 || i == 12 || i == 13 ? 2 : 0);
        if (i == 7) line += " |";
      }
      out.push_back(line);
    }
    return out;
  }
};

TEST_F(Performance, EachPersonsOrdersAndQuotesAgainstAHandCount) {
  PerformanceCriteria c{kFirst, kLast, false, false};
  // The fourth figure is lines and services per order and the fifth their share of everyone's:
  // person 5 has (3 + 3) / 2 = 3.00 and 6 of 8, 75 %, while person 3 has 2 / 1 and 2 of 8. The
  // remake 604 counts nowhere. Order 605, entered by a number that no user has, goes to person 0
  // with its 10.00.
  EXPECT_EQ(Rows(RunPerformance(c, peldll::NoProgress)),
            (std::vector<std::string>{"0  | 1 0 0 0.00 0.00 10.00 | 0 0 0 0.00 0.00 0.00",
                                      "3 ADAMS, BOB | 1 2 0 2.00 25.00 200.00 | 1 1 1 2.00 100.00 45.00",
                                      "5 SMITH, JANE | 2 3 3 3.00 75.00 160.00 | 0 0 0 0.00 0.00 0.00",
                                      "8 OFFICE, ONLY | 0 0 0 0.00 0.00 0.00 | 1 0 0 0.00 0.00 10.00"}));
  EXPECT_EQ(PerformanceSubtitle(c), " Invoiced- Order Entry");
  // By the sales rep on each order: 601 and 603 to 3, 602 to 5, 605 to
  // nobody; the quotes carry no rep.
  c.salesReps = true;
  // Now 601 moves to person 3: 4 lines and 2 services over two orders are 3.00 each and 6 of 8,
  // and the value is 110 + 200 = 310.00.
  EXPECT_EQ(Rows(RunPerformance(c, peldll::NoProgress)),
            (std::vector<std::string>{"0  | 1 0 0 0.00 0.00 10.00 | 2 1 1 1.00 100.00 55.00",
                                      "3 ADAMS, BOB | 2 4 2 3.00 75.00 310.00 | 0 0 0 0.00 0.00 0.00",
                                      "5 SMITH, JANE | 1 1 1 2.00 25.00 50.00 | 0 0 0 0.00 0.00 0.00"}));
  EXPECT_EQ(PerformanceSubtitle(c), " Invoiced- Sales Rep");
  // Into production: none of these orders went in.
  c.intoProduction = true;
  EXPECT_EQ(RunPerformance(c, peldll::NoProgress).rows.size(), 1u) << "the quotes only";
}

// Many orders are counted in passes of the orders, items and service
// lines: the figures a walk of the tags gives.
TEST_F(Performance, ThePassesCountWhatTheWalkCounts) {
  for (const bool reps : {false, true}) {
    const PerformanceCriteria c{kFirst, kLast, false, reps};
    // The previous setting is taken from this first call only. The second call would hand back the
    // case's own value, and restoring that would leave the change in force for later cases.
    const WalkThenPass was = SetWalkThenPass({0, 2});
    const std::vector<std::string> walked = Rows(RunPerformance(c, peldll::NoProgress));
    SetWalkThenPass({0, 0});
    EXPECT_EQ(Rows(RunPerformance(c, peldll::NoProgress)), walked) << (reps ? "sales reps" : "order entry");
    SetWalkThenPass(was);
  }
}

TEST_F(Performance, TheWindowOpensFromItsLineAndPrintsThroughItsLayout) {
  report::Layout layout;
  ASSERT_TRUE(report::ReadLayoutFile(Layout("repsppr"), &layout).ok());
  std::vector<std::string> problems;
  for (const std::string& p :
       peldll::ReportShapeProblems("repsppr", PerformanceShape(), REPSPPR::Description(), &layout))
    problems.push_back(p);
  EXPECT_EQ(problems, std::vector<std::string>{}) << "the averages and shares keep their cents in the table";
  // The averages and shares need two decimals in the work table, or 33.33 would be stored as 33
  // and printed so. ColumnPos() counts from 1, with 0 for a column that is not there, so 1 is
  // taken off for the vector.
  for (const char* cents : {"TOTALTRAN", "TOTALCOMP", "QTOTALTRAN", "QTOTALCOMP"}) {
    const int pos = REPSPPR::Description().ColumnPos(cents);
    ASSERT_GT(pos, 0) << cents;
    EXPECT_EQ(REPSPPR::Description().columns[static_cast<size_t>(pos - 1)].decimals, 2) << cents;
  }
  Choose("REPSALESPERSONPERFORMANCE");
  auto* report = Opened<REPSALESPERSONPERFORMANCE>();
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->windowTitle().toStdString(), "Order Entry Person Performance");
  EXPECT_EQ(report->ComboBox1(), 1) << "Order Entry";
  EXPECT_EQ(report->ComboBox2(), 2) << "Invoiced";
  report->sDate(kFirst);
  report->eDate(kLast);
  report->ProcessButton();
  ASSERT_NE(report->Table(), nullptr);
  EXPECT_EQ(report->Table()->recCount(), 4u);
  EXPECT_EQ(report->subtitle(), "Order Entry Person Performance  Invoiced- Order Entry");
  Picture(report, "performance.png");
  EXPECT_TRUE(report->PrintReport(3));
  const std::string text = PdfText(pel3dll::SetTempPath() + "repsppr.pdf");
  PrintedPage(pel3dll::SetTempPath() + "repsppr.pdf", "performance-printed");
  // The totals in the PDF are those of the persons listed: orders 10 + 200 + 160 = 370.00 and
  // quotes 45 + 10 = 55.00.
  for (const char* shown :
       {"Invoiced- Order Entry", "SMITH, JANE", "ADAMS, BOB", "75", "370.00", "55.00", "Grand Total"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in:\n" << text;
  report->close();
}

// --- daily production invoiced

class DailyProduction : public SalesReports {
 protected:
  void SetUp() override {
    SalesReports::SetUp();
    if (HasFatalFailure()) return;
    InstallLayouts({"repdayp"});
    Add<STOCK>({{"PRODUCTREF", 1.0}, {"PRODUCT", Value("CLEAR FLOAT")}});
    Add<STOCK>({{"PRODUCTREF", 2.0}, {"PRODUCT", Value("Grey laminated")}});
    // 1 December: 801 with a toughened laminate, a laminate of 10 pieces of
    // which 2 were rebatched, a float line and a payment line. 802 a remake
    // on 2 December, the only invoice of that day. 803 on 31 December with
    // a payment line only.
    Order(801, 1, 0, Date(), kFirst, 100, 10, 0);
    // This line and the next are of the same laminated product; only the last argument, TOUGHSTAT,
    // differs. With a station set the glass counts as toughened, whatever the product is, so the
    // two lines land in different groups.
    Line(801, 2, 3, 2, 0, 1.5, 60, 12, 5);
    Line(801, 2, 3, 10, 2, 2.123456, 100, 0, 0);
    Line(801, 1, 4, 1, 0, 0.5, 20, 3, 0);
    Add<DELIVERY>({{"ORDER", 801.0}, {"PAYREF", 9.0}, {"CREDIT", 50.0}, {"TRANTYPE", 1.0}});
    Order(802, 1, 0, Date(), Date::FromYmd(2026, 12, 2), 40, 4, 0, {{"NCRREF", 3.0}});
    Line(802, 1, 3, 4, 0, 1, 40, 0, 0);
    Order(803, 2, 0, Date(), kLast, 0, 0, 0);
    Add<DELIVERY>({{"ORDER", 803.0}, {"PAYREF", 10.0}, {"CREDIT", 5.0}, {"TRANTYPE", 1.0}});
  }
  // The arguments follow the columns below in the same order. Six of the nine are plain numbers of
  // like size, so a call with two of them swapped would still compile and just give other figures.
  static void Line(double order, double product, double type, double pieces, double rebatched, double metres,
                   double nett, double services, double toughStation) {
    Add<DELIVERY>({{"ORDER", order},
                   {"PRODUCTREF", product},
                   {"TRANTYPE", type},
                   {"PIECES", pieces},
                   {"PIECESRB", rebatched},
                   {"METRES", metres},
                   {"NETT", nett},
                   {"SERVICES", services},
                   {"TOUGHSTAT", toughStation}});
  }
};

TEST_F(DailyProduction, EachDaysGlassGoesToItsKind) {
  const auto rowsOf = [] {
    std::vector<std::string> rows;
    for (const peldll::ReportRow& row : RunDailyProduction(kFirst, kLast, peldll::NoProgress).rows) {
      std::string line = runtime::DTOC(row[0].date());
      // The three kinds stand one after the other, four columns each, after the date: place k * 4
      // + i gives 1 to 4, 5 to 8 and 9 to 12 for toughened, laminated and annealed.
      for (int k = 0; k < 3; ++k) {
        line += " |";
        for (int i = 1; i <= 4; ++i) line += " " + Fixed(row[k * 4 + i], i == 1 ? 0 : i == 2 ? 4 : 2);
      }
      rows.push_back(line);
    }
    return rows;
  };
  // The laminated pieces are those made less those rebatched, 10 - 2 = 8, while metres and net
  // stay as the line has them. 2.123456 is shown as 2.1235.
  const std::vector<std::string> expected{
      "01/12/2026 | 2 1.5000 60.00 12.00 | 8 2.1235 100.00 0.00 | 1 0.5000 20.00 3.00",
      "31/12/2026 | 0 0.0000 0.00 0.00 | 0 0.0000 0.00 0.00 | 0 0.0000 0.00 0.00"};
  EXPECT_EQ(rowsOf(), expected) << "the remake's day has no row; a day of payment lines only has a row of zeros";
  // A long period's orders after the first page's come from passes of the
  // orders and items: the same days, wherever the walk stopped.
  for (const uint32_t first : {0u, 1u, 2u, 3u}) {
    const WalkThenPass was = SetWalkThenPass({first, 0});
    EXPECT_EQ(rowsOf(), expected) << "the pass after " << first;
    SetWalkThenPass(was);
  }
}

// Another workstation's save lands while the passes run, at every point
// the run can meet it: each day's row is a quiet run's row of that day
// before the save or after it.
TEST_F(DailyProduction, ADaysRowIsOfOneMomentBesideAnotherWorkstationsSave) {
  // An order not yet invoiced, so it is in no row until one of the saves below gives it a date.
  // Printed on 1 December it would add its 3 pieces and 0.75 metres to that day's annealed glass.
  Order(804, 1, 0, Date(), Date(), 30, 3, 0);
  Line(804, 1, 3, 3, 0, 0.75, 30, 0, 0);
  // Written as the fixture writes: the run is held while they are written.
  const auto put = [](auto&& t, double order, const std::map<std::string, Value>& values) {
    for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1)) {
      if (t.fieldGet("ORDER").number() != order || t.fieldGet("TOUGHSTAT").number() != 0) continue;
      ASSERT_TRUE(t.table().lockRecord());
      for (const auto& [field, value] : values) EXPECT_TRUE(t.fieldPut(field, value)) << field;
      EXPECT_TRUE(t.table().commit().ok());
      t.table().unlock();
      return;
    }
    ADD_FAILURE() << "no row of " << order;
  };
  // Each save can be made and taken back: true writes the new values, false the ones the fixture
  // began with. The values taken back must equal the fixture's, or the "before" rows would no
  // longer hold.
  const struct {
    const char* name;
    std::function<void(bool)> save;
  } saves[] = {
      {"an item saved",
       [&](bool on) {
         put(DELIVERY(), 801,  // the laminate of 10 pieces
             {{"PIECES", on ? 5.0 : 10.0}, {"METRES", on ? 1.25 : 2.123456}, {"NETT", on ? 90.0 : 100.0}});
       }},
      {"an invoice printed",
       [&](bool on) {
         put(INVOICE(), 804, {{"PRINTEDI", on ? kFirst : Date()}});
       }},
  };
  // Keyed by day, so that rows can be compared day by day even when a save makes a day appear or
  // vanish.
  const auto rowsOf = [](const peldll::RunProgress& progress) {
    std::map<std::string, std::string> rows;
    for (const peldll::ReportRow& row : RunDailyProduction(kFirst, kLast, progress).rows) {
      std::string line;
      for (size_t i = 1; i < row.size(); ++i) line += " " + Fixed(row[i], 4);
      rows[runtime::DTOC(row[0].date())] = line;
    }
    return rows;
  };
  const WalkThenPass was = SetWalkThenPass({0, 0});  // every order through the passes
  for (const auto& save : saves) {
    SCOPED_TRACE(save.name);
    unsigned points = 0;
    // Besides giving the rows before the save, this run counts how often the progress function is
    // called; the comma makes the answer true each time. That count is the number of points tried
    // below.
    const auto before = rowsOf([&](unsigned, unsigned) { return ++points, true; });
    save.save(true);
    const auto after = rowsOf(peldll::NoProgress);
    // If the save changed nothing in the report, each comparison below would pass without proving
    // anything.
    ASSERT_NE(before, after) << "the save shows";
    for (unsigned at = 1; at <= points; ++at) {
      // Takes the save back before each round, so the run starts from the old state and meets the
      // change only at its own point.
      save.save(false);
      unsigned met = 0;
      const auto rows = rowsOf([&](unsigned, unsigned) {
        if (++met == at) save.save(true);
        return true;
      });
      // Days are judged one by one: a run may show one day as before and another as after the
      // save, but no row may mix the two, such as the new pieces with the old metres.
      for (const auto& [day, row] : rows) {
        const auto b = before.find(day), a = after.find(day);
        EXPECT_TRUE((b != before.end() && b->second == row) || (a != after.end() && a->second == row))
            << "at point " << at << ", " << day << ":" << row << "\n before:" << (b == before.end() ? " -" : b->second)
            << "\n after:" << (a == after.end() ? " -" : a->second);
      }
    }
    save.save(false);
  }
  SetWalkThenPass(was);
}

TEST_F(DailyProduction, TheWindowOpensFromItsLineAndPrintsItsKindsAndTotals) {
  report::Layout layout;
  ASSERT_TRUE(report::ReadLayoutFile(Layout("repdayp"), &layout).ok());
  EXPECT_EQ(peldll::ReportShapeProblems("repdayp", DailyProductionShape(), REPDAYP::Description(), &layout),
            std::vector<std::string>{});
  Choose("REPDAYINVOICE");
  auto* report = Opened<REPDAYINVOICE>();
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->windowTitle().toStdString(), "Daily Production - Invoiced Volumes");
  report->sDate(kFirst);
  report->eDate(kLast);
  report->ProcessButton();
  ASSERT_NE(report->Table(), nullptr);
  EXPECT_EQ(report->Table()->recCount(), 2u);
  EXPECT_EQ(report->Browser()->getOpenColumn(2)->groupCaption().toStdString(), "Toughened");
  Picture(report, "daily-production.png");
  report->oReportServer = std::make_unique<REPDAYP>();
  ASSERT_TRUE(report->peldll::ReportCentre::PrintReport(3));
  report->oReportServer.reset();
  ASSERT_TRUE(peldll::AEmailgoprint({Value("Daily Production - Invoiced Volumes")}, 1, kDailyProductionLayout, 3,
                                    report->PrintHeadings(), "repdayp", 1, false));
  const std::string text = PdfText(pel3dll::SetTempPath() + "repdayp.pdf");
  PrintedPage(pel3dll::SetTempPath() + "repdayp.pdf", "daily-production-printed");
  for (const char* shown : {"Daily Production - Invoiced Volumes", "Toughened", "Laminated", "Annealed", "01/12/2026",
                            "2.1235", "100.00", "Grand Total"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in:\n" << text;
  report->close();
}

// --- every menu line: opens, runs, previews

// A report kit that notes the layouts it was asked to preview.
class PreviewKit : public peldll::ReportKit {
 public:
  std::vector<std::string> previewed;
  std::unique_ptr<peldll::ReportJob> Open(QWidget*, const std::string& file, const std::string&) override {
    struct Job : peldll::ReportJob {
      PreviewKit* kit;
      std::string file;
      bool IsValid() const override { return true; }
      void SetCaption(const std::string&) override {}
      bool Connect2Source() override { return true; }
      bool SetPrinterByName(const std::string&) override { return false; }
      std::vector<std::pair<std::string, int>> GetPaperBins() override { return {}; }
      void SetDefaultPaperSource(int) override {}
      void SetCopies(int) override {}
      void SetCollateCopies(bool) override {}
      bool PrinterIsValid() override { return true; }
      void SetVariableValue(const std::string&, const runtime::Value&) override {}
      void Print(const std::string&) override {}
      void PrintPreview(const std::string&, const std::string&) override {
        // Keeps the file's bare name: a path ending in repivol.rpt is noted as "repivol", whatever
        // folder the layouts were installed in.
        kit->previewed.push_back(fs::path(file).stem().string());
      }
      bool PrintExport(const std::string&, peldll::ExportKind, const std::string&, std::string*) override {
        return true;
      }
      bool Close() override { return true; }
    };
    auto job = std::make_unique<Job>();
    job->kit = this;
    job->file = file;
    return job;
  }
};

// One loop over the menu lines instead of a case for each: whatever the window, it must open, give
// rows, preview its own layout and, where it has one, draw its graph. The windows are handled
// through their common base, so a new report needs only a line in the table.
TEST_F(Performance, EveryNewMenuLineOpensItsWindowRunsAndPreviews) {
  InstallLayouts({"repivol", "repbank", "reppaloc", "repipd1", "repsps", "repdayp"});
  // A payment of December, allocated to 601.
  Add<PAYMENT>({{"PAYREF", 50.0},
                {"CLIENTREF", 1.0},
                {"PAYDATE", Date::FromYmd(2026, 12, 15)},
                {"AMOUNT", 20.0},
                {"PTYPE", 1.0}});
  // Gives the payment reports something to list for December: without this payment and its
  // allocation the fixture has only orders and quotes.
  Add<DELIVERY>({{"ORDER", 601.0}, {"PAYREF", 50.0}, {"CREDIT", 20.0}, {"DELDATE", Date::FromYmd(2026, 12, 15)}});
  PreviewKit kit;
  peldll::SetReportKit(&kit);
  const struct {
    const char* symbol;
    const char* layout;  // empty: nothing prints
    bool graph;
  } lines[] = {
      {"REPINVOICEVOL", "repivol", true},         {"BANKINGSHEET", "repbank", true},
      {"PAYALLOCATION", "reppaloc", true},        {"REPINVOICEPAYMENTDAYS", "repipd1", false},
      {"REPSALESPERSONSUMMARY", "repsps", false}, {"REPSALESPERSONPERFORMANCE", "repsppr", false},
      {"REPDAYINVOICE", "repdayp", true},         {"REPSTATISTICSCALC", "", true},
  };
  for (const auto& line : lines) {
    SCOPED_TRACE(line.symbol);
    kit.previewed.clear();
    Choose(line.symbol);
    auto* report = Opened<peldll::ReportCentre>();
    ASSERT_NE(report, nullptr);
    report->sDate(kFirst);
    report->eDate(kLast);
    report->ProcessButton();
    ASSERT_NE(report->Table(), nullptr);
    // A report that has nothing for December alone is given the whole financial year, July to
    // June, before it is judged empty.
    if (report->Table()->recCount() == 0) {
      report->sDate(Date::FromYmd(2026, 7, 1));
      report->eDate(Date::FromYmd(2027, 6, 30));
      report->ProcessButton();
    }
    EXPECT_GT(report->Table()->recCount(), 0u);
    report->PreviewButton();
    if (*line.layout) {
      EXPECT_EQ(kit.previewed, std::vector<std::string>{line.layout});
    } else {
      // A report without a layout must let the preview button pass without opening a job.
      EXPECT_TRUE(kit.previewed.empty());
    }
    if (line.graph) {
      // Rows are selected before the graph is asked for, and the chart then has to be the active
      // child. It is closed again so that the report is on top for the next step.
      report->SELECTAll();
      report->GraphButton();
      QApplication::processEvents();
      auto* chart = qobject_cast<peldll::ReportCentreGraph*>(Shell().activeChildWindow());
      EXPECT_NE(chart, nullptr) << "the graph opens";
      if (chart) chart->close();
    }
    // Closed, with its events run, before the next line of the menu is chosen: Opened() takes
    // whichever child is active, and a window left over could be mistaken for the new one.
    report->close();
    QApplication::processEvents();
  }
  // The kit is a local object of this case, so it is taken out before it goes away.
  peldll::SetReportKit(nullptr);
}

}  // namespace
}  // namespace didodevo::reports
