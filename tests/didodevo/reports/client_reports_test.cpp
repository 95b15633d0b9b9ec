// The client reports in the running program on a folder the setup tool
// made: the rows each report lists over a small fixture (what is in, what
// is out, totals to the cent), the grids against their work tables and
// layouts, the windows opened from their menu lines, and a print read back
// from its PDF. With GLASS_SCREENSHOT_DIR set, a picture of each window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>

#include "didodevo/clients/windows/client_details.h"
#include "didodevo/clients/windows/client_list.h"
#include "didodevo/clients/client_rules.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/reports/repatb.h"
#include "didodevo/data/reports/repstats.h"
#include "didodevo/data/reports/reptop50.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/settings/users.h"
#include "didodevo/pricing/windows/price_list_dialog.h"
#include "didodevo/reports/client_invoices_run.h"
#include "didodevo/reports/client_overdue_run.h"
#include "didodevo/reports/new_clients_run.h"
#include "didodevo/reports/windows/client_overdue_report.h"
#include "didodevo/reports/windows/new_client_reports.h"
#include "peldll/tables/letter.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/production/ncr.h"
#include "didodevo/data/reports/reporder.h"
#include "didodevo/reports/windows/client_invoice_lists.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/corvan_menu.h"
#include "peldll/app/report_print.h"
#include "peldll/graphs/report_centre_graph.h"
#include "platform/report/layout_json.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/clients/client_tables_fixture.h"
#include "tests/didodevo/app/pdf_text.h"
#include "tests/didodevo/app/shell_fixture.h"
#include "tests/support/damaged_index.h"
#include "tests/support/held_elsewhere.h"
#include "tests/support/unreadable_table.h"
#include "tests/support/test_paths.h"

namespace didodevo::reports {
namespace {

namespace fs = std::filesystem;
using runtime::Date;
using runtime::Value;

using clienttest::Num;

// Appends one record to the table and commits it. An ASSERT here returns from this helper alone,
// so a caller that must not go on after a refused column has to test HasFatalFailure itself. The
// map writes the columns in name order, whatever order the caller lists them in.
template <class Table>
void Add(const std::map<std::string, Value>& values) {
  Table t;
  ASSERT_TRUE(t.table().append());
  for (const auto& [column, value] : values) ASSERT_TRUE(t.fieldPut(column, value)) << column;
  ASSERT_TRUE(t.table().commit().ok());
}

using shelltest::PdfText;

// Two decimals in text, so sums of binary doubles compare to the cent; a cell that is not a number
// reads "-", which tells a blank cell from 0.00.
std::string Money(const Value& v) { return v.isNumber() ? runtime::AllTrim(runtime::Str(v.number(), 12, 2)) : "-"; }

// The period most of the invoice tests ask for. The orders in SetUp are dated around its two ends.
const Date kFirst = Date::FromYmd(2026, 12, 1);
const Date kLast = Date::FromYmd(2026, 12, 31);

// Runs the program over a small folder with two clients and seven orders. The list tests call the
// run functions directly on tables of their own; the window tests open the same reports through
// the shell. Both read what SetUp wrote, so changing an order there changes expected rows, totals
// and record counts in several tests.
class ClientReports : public shelltest::ProgramShell {
 protected:
  void SetUp() override {
    // Chosen before Start, so that the shell is started as the full edition, whose Accounts
    // Receivable bar the tests take their menu lines from.
    edition_ = didodevo::kFullEdition;
    ASSERT_TRUE(Start());
    ASSERT_EQ(Shell().runCommand("MODULEAR"), gui::Answered::kShell);
    // The layouts these tests print with, or name as a window's report file, are put in place
    // before a report asks for them.
    CopyLayouts({"repilist", "repicust", "repodue", "repnewcl", "repnewcm"});
    // Two clients, so that a list which forgot to filter by client would show order 701.
    Add<CLIENT>({{"CLIENTREF", 1.0}, {"SEARCHNAME", std::string("HARBOUR GLAZING")}});
    Add<CLIENT>({{"CLIENTREF", 2.0}, {"SEARCHNAME", std::string("BAYVIEW WINDOWS")}});
    // Client 1: 601 invoiced in December, part paid; 602 invoiced and paid
    // in November; 603 a remake of 601; 604 created in December, not yet
    // invoiced; 605 invoiced in October and still owed; 606 a remake whose
    // report is gone. Client 2's 701 is never listed.
    Order(601, 1, Date::FromYmd(2026, 12, 2), Date::FromYmd(2026, 12, 10), 100.10, 10.01, 5.00, 15.11, 100.00,
          {{"CUSTORDNO", Value("PO 77")},
           {"INVTO1", Value("Harbour Glazing Pty Ltd")},
           {"SUBURB", Value("Portside")},
           {"AHPHONE", Value("0400 111 222")}});
    // Paid in full: 50.00 + 5.00 is 55.00, with 55.00 paid and nothing owed. It can appear in a
    // list by invoice date but not among the outstanding.
    Order(602, 1, Date::FromYmd(2026, 11, 20), Date::FromYmd(2026, 11, 28), 50.00, 5.00, 0, 55.00, 0);
    // NCRREF makes this order a remake. Its cost and tax come to 44.00, which the NCR list shows,
    // while the invoice lists show a debit of 0.
    Order(603, 1, Date::FromYmd(2026, 12, 5), Date::FromYmd(2026, 12, 6), 40.00, 4.00, 0, 0, 0, {{"NCRREF", 7.0}});
    // Owes 22.22 without an invoice date, so it tests that the outstanding list asks for an
    // invoice and not just for a balance.
    Order(604, 1, Date::FromYmd(2026, 12, 20), Date(), 20.20, 2.02, 0, 0, 22.22);
    // Invoiced well before December. The outstanding list has to find it even though the dates
    // given to that list do not cover it.
    Order(605, 1, Date::FromYmd(2026, 10, 1), Date::FromYmd(2026, 10, 15), 0.30, 0.03, 0, 0, 0.33);
    // Created on the last day of the period, so it tests the end date. NCRREF 99 has no NCR
    // record, and its original order therefore reads 0.
    Order(606, 1, Date::FromYmd(2026, 12, 31), Date(), 10.00, 0, 0, 0, 0, {{"NCRREF", 99.0}});
    // Same invoice date as 601 but for the other client, so only the client number keeps it out of
    // client 1's lists.
    Order(701, 2, Date::FromYmd(2026, 12, 3), Date::FromYmd(2026, 12, 10), 10.00, 1.00, 0, 0, 11.00);
    // Ties remake 603 to its original: NCRREF 7 on the order leads to this record, and NCRORDER
    // gives 601.
    Add<NCR>({{"NCRREF", 7.0}, {"NCRORDER", 601.0}, {"CLIENTREF", 1.0}});
  }
  // The module and its row are program-wide settings that the shell's commands change, so they are
  // put back to -1 for the test that runs next.
  void TearDown() override {
    peldll::ModuleID(-1);
    peldll::ModuleRowID(-1);
  }
  // Writes one order. The fixed arguments are put into the map last, so they win over the same
  // column in more. PRINTEDI is left unwritten when invoiced is blank, which is how an order not
  // yet invoiced is made.
  static void Order(double number, double client, Date created, Date invoiced, double cost, double tax, double delivery,
                    double paid, double balance, std::map<std::string, Value> more = {}) {
    more["ORDER"] = number;
    more["CLIENTREF"] = client;
    more["INVDATE"] = created;
    if (!invoiced.isBlank()) more["PRINTEDI"] = invoiced;
    more["COST"] = cost;
    more["STAX"] = tax;
    more["DELIVCHG"] = delivery;
    more["PAID"] = paid;
    more["BAL"] = balance;
    Add<INVOICE>(more);
  }
  // "order debit credit balance custordno" per row, and the column totals.
  static std::vector<std::string> Rows(const peldll::ReportRows& r) {
    // An order without a customer order number leaves the line ending in a space, and the expected
    // strings carry that space too.
    std::vector<std::string> out;
    for (const peldll::ReportRow& row : r.rows)
      out.push_back(runtime::NTrim(row[0].number()) + " " + Money(row[1]) + " " + Money(row[2]) + " " + Money(row[3]) +
                    " " + row[4].text());
    return out;
  }
  // Adds up the three money columns, counting a cell that is not a number as 0. The sums are
  // rounded once, at the end: 115.11 + 0.33 reads as 115.44 whatever the last binary digits are.
  static std::string Totals(const peldll::ReportRows& r) {
    double debit = 0, credit = 0, balance = 0;
    for (const peldll::ReportRow& row : r.rows) {
      debit += row[1].isNumber() ? row[1].number() : 0;
      credit += row[2].isNumber() ? row[2].number() : 0;
      balance += row[3].isNumber() ? row[3].number() : 0;
    }
    return Money(Value(debit)) + " " + Money(Value(credit)) + " " + Money(Value(balance));
  }
  // The client orders page's view of client 1: by creation date, newest first.
  static std::unique_ptr<INVOICE> PageOrders() {
    // The top and the bottom of the scope are the same key, the client number padded to six
    // characters, so just client 1's orders can be reached. The runs are handed this table as the
    // page would hand them its own.
    auto o = std::make_unique<INVOICE>();
    EXPECT_TRUE(o->setOrder("ICLIREFD"));
    (void)o->table().setScope(xbase::ScopeEnd::kTop, Value(runtime::Str(1, 6)));
    (void)o->table().setScope(xbase::ScopeEnd::kBottom, Value(runtime::Str(1, 6)));
    return o;
  }
  // The client window on client 1 at a tab, from the client list.
  didodevo::clients::CLIENTDETAILS* Open(int tab) {
    // Goes the way a user does: the list first, then the client from it. Any step that fails gives
    // a null pointer, which the tests assert on before they use the window.
    if (Shell().runCommand("CLIENTLIST") != gui::Answered::kCreated) return nullptr;
    QMdiSubWindow* frame = Shell().mdiArea()->activeSubWindow();
    auto* list = frame ? qobject_cast<didodevo::clients::CLIENTLISTBASE*>(frame->widget()) : nullptr;
    if (!list) return nullptr;
    CLIENT c;
    // The client is looked up through a second handle on the table, and its record number then
    // places the list's own cursor. The list keeps its order and selection this way.
    if (!c.setOrder("CLREF") || !c.seek(Value(1.0)) || !list->clients().goTo(c.recNo())) return nullptr;
    didodevo::clients::CLIENTDETAILS* details = list->DISPLAYTAB(false, tab);
    QApplication::processEvents();
    Activate(details);
    // The page installs its menu lines as it gains the focus.
    if (details && details->currentPage()) details->currentPage()->SetMenu();
    QApplication::processEvents();
    return details;
  }
  // The window's frame made the active one, as a click on it does.
  void Activate(QWidget* w) {
    // A null w, or one with no frame in the shell, changes nothing. The wait at the end runs the
    // event loop, so focus changes and what hangs on them are done before the test goes on.
    Shell().activateWindow();
    for (QMdiSubWindow* sub : Shell().mdiArea()->subWindowList())
      if (w && sub->widget() == w) Shell().mdiArea()->setActiveSubWindow(sub);
    QTest::qWait(200);
  }
  // The line of symbol on the bar: enabled, then chosen.
  void Choose(const char* symbol) {
    // Finds the line by its command symbol rather than its caption. A missing line ends just this
    // helper, so the test notices it by the window that did not open. A disabled line is reported,
    // yet still triggered.
    peldll::CorvanMenu* bar = Shell().Menu();
    ASSERT_NE(bar, nullptr);
    QAction* line = bar->actionOf(bar->GetIDByMethod(symbol));
    ASSERT_NE(line, nullptr) << symbol;
    EXPECT_TRUE(line->isEnabled()) << symbol << " is enabled on its page";
    line->trigger();
    QApplication::processEvents();
  }
  template <class W>
  W* Opened() {
    // Null when no window is active or when the active one is of another type, so a null result
    // also shows that the wrong window came to the front.
    QWidget* active = Shell().activeChildWindow();
    return qobject_cast<W*>(active);
  }
  void Picture(QWidget* w, const char* name) {
    // Does nothing unless the variable is set, so ordinary runs neither wait nor write. For a
    // window inside the shell, window() is the shell itself, and the picture shows all of it.
    if (const char* dir = std::getenv("GLASS_SCREENSHOT_DIR")) {
      QTest::qWait(300);
      w->window()->grab().save(QDir(dir).filePath(name));
    }
  }
};

// Checks the three selections row by row and in order, as the order is part of what a list
// promises. Debit is cost plus tax plus delivery: for 601, 100.10 + 10.01 + 5.00 = 115.11, less
// 15.11 paid leaves 100.00.
TEST_F(ClientReports, TheInvoiceListsSelectionsListTheirOrders) {
  struct Case {
    const char* what;
    ClientInvoiceType type;
    bool fromPage;  // the page's orders, else the list's own look-up
    Date first, last;
    std::vector<std::string> rows;
    std::string totals;
  };
  // Each case sets dates or a type that would show a different list if the rule were wrong. The
  // outstanding case asks for January 2025, where no order lies, and still expects 605 and 601.
  // The period from 28 November to 6 December has 602 on its first day and 603 on its last.
  const std::vector<Case> cases = {
      {"invoiced in December, oldest first; the remake's debit is 0, the November and unprinted orders are out",
       ClientInvoiceType::kInvoiced,
       true,
       kFirst,
       kLast,
       {"603 0.00 0.00 0.00 ", "601 115.11 15.11 100.00 PO 77"},
       "115.11 15.11 100.00"},
      {"both ends of the invoice dates count",
       ClientInvoiceType::kInvoiced,
       true,
       Date::FromYmd(2026, 11, 28),
       Date::FromYmd(2026, 12, 6),
       {"602 55.00 55.00 0.00 ", "603 0.00 0.00 0.00 "},
       "55.00 55.00 0.00"},
      {"outstanding: every invoiced order still owed, whatever the dates, oldest first",
       ClientInvoiceType::kOutstanding,
       true,
       Date::FromYmd(2025, 1, 1),
       Date::FromYmd(2025, 1, 31),
       {"605 0.33 0.00 0.33 ", "601 115.11 15.11 100.00 PO 77"},
       "115.44 15.11 100.33"},
      {"created in December: the page's orders in its order (newest first), invoiced or not",
       ClientInvoiceType::kCreated,
       true,
       kFirst,
       kLast,
       {"606 0.00 0.00 0.00 ", "604 22.22 0.00 22.22 ", "603 0.00 0.00 0.00 ", "601 115.11 15.11 100.00 PO 77"},
       "137.33 15.11 122.22"},
      {"created, both ends count; from a page without orders the client's own",
       ClientInvoiceType::kCreated,
       false,
       Date::FromYmd(2026, 12, 5),
       Date::FromYmd(2026, 12, 20),
       {"604 22.22 0.00 22.22 ", "603 0.00 0.00 0.00 "},
       "22.22 0.00 22.22"},
      {"nothing invoiced in the period",
       ClientInvoiceType::kInvoiced,
       true,
       Date::FromYmd(2025, 1, 1),
       Date::FromYmd(2025, 1, 31),
       {},
       "0.00 0.00 0.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new table for each case, because the run moves the cursor of the one it is given and
    // suspends its notifications while it reads.
    std::unique_ptr<INVOICE> page = PageOrders();
    // With a null page the run has to find client 1's orders itself, by the client number in the
    // criteria.
    const peldll::ReportRows got =
        RunClientInvoices(c.fromPage ? page.get() : nullptr, {1.0, c.type, c.first, c.last}, peldll::NoProgress);
    EXPECT_EQ(Rows(got), c.rows);
    EXPECT_EQ(Totals(got), c.totals);
    EXPECT_FALSE(got.aborted);
    EXPECT_FALSE(page->notificationSuspended()) << "the page's windows are told again";
    if (c.fromPage) {
      // Order 606, created on 31 December, is the newest and so the first in the page's order.
      // This is checked even when the list has no rows.
      EXPECT_EQ(Num(*page, "ORDER"), 606) << "the page's table stands on its first order";
    }
  }
}

// Here the dates are creation dates. Remakes show their gross in the debit column: 603 is 40.00 +
// 4.00 = 44.00. Credit and balance are not numbers, hence the two dashes, and the last column
// names the original order instead of the customer's number.
TEST_F(ClientReports, TheNcrListShowsRemakesWithTheirOriginalOrder) {
  struct Case {
    const char* what;
    Date first, last;
    std::vector<std::string> rows;
  };
  const std::vector<Case> cases = {
      {"the remakes of December at their whole gross, no payment or balance; a lost report names order 0",
       kFirst,
       kLast,
       {"606 10.00 - - From Original Order : 0", "603 44.00 - - From Original Order : 601"}},
      {"a remake created outside the period is out",
       kFirst,
       Date::FromYmd(2026, 12, 30),
       {"603 44.00 - - From Original Order : 601"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<INVOICE> page = PageOrders();
    // Takes the same criteria type as the invoice lists, though the rows here are chosen by being
    // remakes created in the period.
    const peldll::ReportRows got =
        RunClientNcrs(page.get(), {1.0, ClientInvoiceType::kCreated, c.first, c.last}, peldll::NoProgress);
    EXPECT_EQ(Rows(got), c.rows);
  }
}

TEST_F(ClientReports, AnAbortKeepsTheRowsReadSoFar) {
  // The progress callback answers false once its count reaches 3, which stops the run. The orders
  // come newest first, so 606 and 604 are already listed, while 603 and 601 are not. Notifications
  // have to be switched on again on this early way out too.
  std::unique_ptr<INVOICE> page = PageOrders();
  const peldll::ReportRows got = RunClientInvoices(page.get(), {1.0, ClientInvoiceType::kCreated, kFirst, kLast},
                                                   [](unsigned at, unsigned) { return at < 3; });
  EXPECT_TRUE(got.aborted);
  EXPECT_EQ(Rows(got), (std::vector<std::string>{"606 0.00 0.00 0.00 ", "604 22.22 0.00 22.22 "}));
  EXPECT_FALSE(page->notificationSuspended());
}

TEST_F(ClientReports, TheGridsAgreeWithTheirWorkTablesAndLayouts) {
  // Two layouts share one grid shape and one work table. A column renamed or resized in any of the
  // three would print blank or cut, so the three are compared here.
  for (const char* name : {"repilist", "repicust"}) {
    SCOPED_TRACE(name);
    report::Layout layout;
    // Reads the layout from the source tree, not from the copies SetUp made, so it is the layout
    // kept with the code that is compared.
    const xbase::Status read =
        report::ReadLayoutFile(std::string(GLASS_SOURCE_DIR) + "/didodevo/layouts/" + name + ".rpt", &layout);
    ASSERT_TRUE(read.ok()) << read.message();
    std::vector<std::string> problems;
    // The work table serves the production list too: columns these lists
    // leave blank are no fault; every other disagreement is.
    for (const std::string& p :
         peldll::ReportShapeProblems(name, ClientInvoicesShape(), REPORDER::Description(), &layout))
      if (p.find("is not in the grid") == std::string::npos) problems.push_back(p);
    EXPECT_EQ(problems, std::vector<std::string>{});
  }
}

TEST_F(ClientReports, TheInvoiceListOpensFromTheOrdersPageAndPrints) {
  // The menu line belongs to the client's Orders page, so the client window must be open on that
  // tab before the line can be chosen.
  didodevo::clients::CLIENTDETAILS* details = Open(didodevo::clients::kTabOrders);
  ASSERT_NE(details, nullptr);
  Choose("REPCLIENTINVOICELIST");
  auto* report = Opened<PRINTCLIENTINVOICES>();
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->windowTitle().toStdString(), "HARBOUR GLAZING - Invoices");
  EXPECT_EQ(report->ComboBox1(), 2) << "Invoiced first";
  // The first of the current month: on the 17th this adds 1 - 17 = -16 days. It holds on the first
  // too, where it adds 0.
  EXPECT_EQ(report->sDate(), Date::Today().addDays(1 - Date::Today().day())) << "this month";
  report->sDate(kFirst);
  report->eDate(kLast);
  struct Case {
    int type;
    const char* caption;
    const char* layout;
    unsigned rows;
  };
  // Type 2 comes last on purpose of what follows: the picture, the headings and the print all use
  // the table that the last ProcessButton left, the two orders invoiced in December.
  for (const Case& c : {Case{3, "HARBOUR GLAZING - Invoices Outstanding", "repicust.rpt", 2},
                        Case{1, "HARBOUR GLAZING - Invoices - Date Into Production", "repilist.rpt", 4},
                        Case{2, "HARBOUR GLAZING - Invoices - Date Invoiced", "repilist.rpt", 2}}) {
    report->ComboBox1(c.type);
    report->ProcessButton();
    EXPECT_EQ(report->windowTitle().toStdString(), c.caption);
    EXPECT_EQ(report->reportFile(), c.layout);
    ASSERT_NE(report->Table(), nullptr);
    EXPECT_EQ(report->Table()->recCount(), c.rows) << c.caption;
  }
  Picture(report, "print-client-invoices.png");
  const runtime::Array heads = report->PrintHeadings();
  ASSERT_EQ(heads.size(), 3u);
  EXPECT_EQ(heads[1].text(), "HARBOUR GLAZING - 1");
  EXPECT_EQ(heads[2].text(), "HARBOUR GLAZING - Invoices - Date Invoiced");
  // The print's copy into the work table, then the layout to a PDF.
  report->oReportServer = std::make_unique<REPORDER>();
  // The qualified name calls the base class's PrintReport itself, not an override. It fills the
  // work table set just above, so that table has to be in place first.
  ASSERT_TRUE(report->peldll::ReportCentre::PrintReport(3));
  {
    // Opened in a block of its own, so the work table is closed again before the layout is printed
    // from it.
    xbase::Table t;
    ASSERT_TRUE(t.open(pel3dll::SetRepPath() + "Reporder.dbf").ok());
    EXPECT_EQ(t.recCount(), 2u);
    // Position 0 means that the table has no such column. The list shows a balance in its grid,
    // but there is nowhere to copy it for the print.
    EXPECT_EQ(t.fieldPos("BALANCE"), 0) << "the balance stays in the grid";
  }
  // Prints the layout over the work table into a PDF. The name given here is the file's name in
  // the temporary folder, where the next lines look for it.
  peldll::AEmailgoprint({Value(report->windowTitle().toStdString())}, 1, report->reportFile(), 3, heads,
                        "clientinvoices", 1, false);
  const std::string pdf = pel3dll::SetTempPath() + "clientinvoices.pdf";
  ASSERT_TRUE(fs::exists(pdf)) << (sink_.texts().empty() ? "" : sink_.texts().front());
  // Reads the text back out of the PDF, which shows that the grid's values came all the way
  // through the work table and the layout. 10/12/2026 is the day 601 was invoiced, day first.
  const std::string text = PdfText(pdf);
  for (const char* shown : {"HARBOUR GLAZING - 1", "Invoices - Date Invoiced", "601", "603", "115.11", "15.11",
                            "10/12/2026", "PO 77", "Harbour Glazing Pty Ltd", "0400 111 222"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in:\n" << text;
  EXPECT_EQ(text.find("602"), std::string::npos) << "invoiced in November";
  report->close();
}

TEST_F(ClientReports, TheNcrListOpensFromTheOrdersPageAndTheInvoiceListFromTheNcrPage) {
  // Covers both ways between the two pages: the NCR list from the Orders page, then the invoice
  // list from the NCR page of the same client window.
  didodevo::clients::CLIENTDETAILS* details = Open(didodevo::clients::kTabOrders);
  ASSERT_NE(details, nullptr);
  Choose("REPCLIENTNCRLIST");
  auto* ncrs = Opened<PRINTCLIENTNCRS>();
  ASSERT_NE(ncrs, nullptr);
  EXPECT_EQ(ncrs->windowTitle().toStdString(), "HARBOUR GLAZING - NCRs");
  ncrs->sDate(kFirst);
  ncrs->eDate(kLast);
  ncrs->ProcessButton();
  ASSERT_NE(ncrs->Table(), nullptr);
  EXPECT_EQ(ncrs->Table()->recCount(), 2u);
  EXPECT_EQ(ncrs->reportFile(), "repilist.rpt");
  Picture(ncrs, "print-client-ncrs.png");
  // A QPointer turns null when its widget is destroyed, so the check below can ask about a window
  // that may be gone by then. A plain pointer would be left dangling.
  QPointer<PRINTCLIENTNCRS> watched(ncrs);
  QTest::keyClick(ncrs, Qt::Key_Escape);
  QApplication::processEvents();
  // Qt does not run a deleteLater in an ordinary processEvents call made from the same level, so
  // the deferred deletions are sent here explicitly.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(watched.isNull() || !watched->isVisible()) << "Escape closes it";

  details->ShowPage(didodevo::clients::kTabNcrs);
  QApplication::processEvents();
  // Closing the NCR list may leave another window active, and the command is answered for the
  // active one. The client window is therefore brought forward before it runs.
  Shell().mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(details->parentWidget()));
  QApplication::processEvents();
  ASSERT_EQ(Shell().runCommand("REPCLIENTINVOICELIST"), gui::Answered::kCreated);
  auto* invoices = Opened<PRINTCLIENTINVOICES>();
  ASSERT_NE(invoices, nullptr);
  invoices->sDate(kFirst);
  invoices->eDate(kLast);
  invoices->ComboBox1(1);
  invoices->ProcessButton();
  ASSERT_NE(invoices->Table(), nullptr);
  // Orders 601, 603, 604 and 606, the same four as from the Orders page: opening from the NCR page
  // must not narrow the list to remakes.
  EXPECT_EQ(invoices->Table()->recCount(), 4u) << "the client's orders created in December";
  invoices->close();
}

TEST_F(ClientReports, TheListsAreNotOpenedFromAnotherWindow) {
  ASSERT_EQ(Shell().runCommand("CLIENTLIST"), gui::Answered::kCreated);
  // The client list is itself the active window. Neither command may add a window, whatever it
  // answers, so the test compares the number of windows and drops the answers.
  const size_t before = Shell().mdiArea()->subWindowList().size();
  (void)Shell().runCommand("REPCLIENTINVOICELIST");
  (void)Shell().runCommand("REPCLIENTNCRLIST");
  QApplication::processEvents();
  EXPECT_EQ(Shell().mdiArea()->subWindowList().size(), before);
}

// --- price list print

TEST_F(ClientReports, PriceListPrintTakesTheSelectedClientsInTheOrderPicked) {
  ASSERT_EQ(Shell().runCommand("CLIENTLIST"), gui::Answered::kCreated);
  auto* list = Opened<didodevo::clients::CLIENTLISTBASE>();
  ASSERT_NE(list, nullptr);
  CLIENT c;
  ASSERT_TRUE(c.setOrder("CLREF"));
  ASSERT_TRUE(c.seek(Value(1.0)));
  // The browser's selection and the dialog's clients are both record numbers, not client numbers,
  // so the expected lists are built from recNo.
  const uint32_t harbour = c.recNo();
  ASSERT_TRUE(c.seek(Value(2.0)));
  const uint32_t bayview = c.recNo();
  struct Case {
    const char* what;
    std::vector<uint32_t> picked;
    std::vector<uint32_t> want;
  };
  // In the second case the cursor stands on client 1 while client 2 is picked first. The expected
  // order matches neither the cursor nor the client numbers, so it can come only from the order of
  // picking.
  for (const Case& k : {Case{"none picked: the current client", {}, {harbour}},
                        Case{"first picked first", {bayview, harbour}, {bayview, harbour}}}) {
    SCOPED_TRACE(k.what);
    // Clears what the case before selected; otherwise its records would still count as picked.
    list->Browser()->selectNone();
    ASSERT_TRUE(list->clients().goTo(harbour));
    for (uint32_t r : k.picked) list->Browser()->selectRecord(r, true);
    Activate(list);
    // Installs the list's own menu lines, which Choose then looks for on the bar.
    static_cast<peldll::PelDataWindow*>(list)->SetMenu();
    Choose("CLIENTPRICELIST");
    auto* dialog = Opened<didodevo::pricing::CPL>();
    // The dialog may be a top-level window and not a child in the shell's area, in which case
    // Opened does not find it. The search takes a visible one only, so a dialog closed by the case
    // before is passed over.
    if (!dialog) {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<didodevo::pricing::CPL*>(w); d && d->isVisible()) dialog = d;
    }
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->clients(), k.want);
    dialog->close();
    QApplication::processEvents();
  }
}

// --- overdue accounts

class OverdueClients : public ClientReports {
 protected:
  void SetUp() override {
    ClientReports::SetUp();
    // A failed ASSERT in the base SetUp returns from that function alone. Without this check the
    // records below would be added to a folder that was never made ready.
    if (HasFatalFailure()) return;
    // Client 1 carries the same PAY_NO, which is how the notes column comes to name its
    // salesperson.
    Add<USERS>({{"PAY_NO", 5.0}, {"SURNAME", Value("SMITH")}, {"CNAMES", Value("JANE")}, {"INSALES", Value(true)}});
    Set(1, {{"OVERDUEA", 120.50},
            {"OVERDUE2A", 30.25},
            {"TELEPHONE1", Value("9555 1234")},
            {"LIMIT", 5000.0},
            {"MLIMIT", 1000.0},
            {"PAY_NO", 5.0},
            {"EMAIL", Value("accounts@harbour.example")}});
    // Only credits in the trial balance; one bucket owed, one in credit now.
    Set(2, {{"OVERDUEA", -10.0}, {"OVERDUE2A", -5.0}, {"COVERDUEA", 40.0}, {"COVERDUE2A", -15.0}});
    // A single cent overdue, and only in the second bucket: the smallest amount that must still be
    // listed. It has no e-mail address and no salesperson.
    Add<CLIENT>({{"CLIENTREF", 3.0}, {"SEARCHNAME", Value("CORNER GLASS")}, {"OVERDUE2A", 0.01}});
    // Client 1 has two payments, so the report has to choose the later, 75.25 on 1 December.
    // Client 2 has none, which gives the row with 0 and no date.
    Add<PAYMENT>({{"PAYREF", 1.0}, {"CLIENTREF", 1.0}, {"PAYDATE", Date::FromYmd(2026, 11, 1)}, {"AMOUNT", 50.0}});
    Add<PAYMENT>({{"PAYREF", 2.0}, {"CLIENTREF", 1.0}, {"PAYDATE", Date::FromYmd(2026, 12, 1)}, {"AMOUNT", 75.25}});
    Add<PAYMENT>({{"PAYREF", 3.0}, {"CLIENTREF", 3.0}, {"PAYDATE", Date::FromYmd(2026, 10, 1)}, {"AMOUNT", 9.0}});
    // The #2 in the text is replaced by the client's name when the mails are merged. Key 7 is the
    // number the tests choose the template by.
    Add<peldll::Letter>({{"KEY", 7.0},
                         {"LETTERNAME", Value("Overdue Reminder")},
                         {"LETTER", Value("Dear #2, your account is overdue.")}});
    // ATBDATE is the as-at date of the trial balance. The window shows it in its first box as "ATB
    // : 30/11/2026".
    GLASS g;
    ASSERT_TRUE(g.goTop() && !g.eof());
    ASSERT_TRUE(g.table().lockRecord(g.recNo()));
    ASSERT_TRUE(g.fieldPut("ATBDATE", Value(Date::FromYmd(2026, 11, 30))));
    ASSERT_TRUE(g.table().commit().ok());
    g.table().unlock();
  }
  // Changes a client already on file. Unlike Add it takes the record's lock before it writes, and
  // gives it back only after the commit, so the new values are on file before another handle can
  // lock the record.
  static void Set(double ref, const std::map<std::string, Value>& values) {
    CLIENT c;
    ASSERT_TRUE(c.setOrder("CLREF") && c.seek(Value(ref)));
    ASSERT_TRUE(c.table().lockRecord(c.recNo()));
    for (const auto& [column, value] : values) ASSERT_TRUE(c.fieldPut(column, value)) << column;
    ASSERT_TRUE(c.table().commit().ok());
    c.table().unlock();
  }
  // "name total 60 90 lastpay paidon"
  static std::vector<std::string> Rows(const peldll::ReportRows& r) {
    // A client without payments has a blank date, shown as nothing, so its line ends in a space
    // after the 0.00.
    std::vector<std::string> out;
    for (const peldll::ReportRow& row : r.rows)
      out.push_back(row[0].text() + " " + Money(row[1]) + " " + Money(row[2]) + " " + Money(row[3]) + " " +
                    Money(row[4]) + " " + (row[5].date().isBlank() ? "" : runtime::DTOC(row[5].date())));
    return out;
  }
};

TEST_F(OverdueClients, TheChosenAgeingListsTheClientsWithMoneyOverdue) {
  struct Case {
    const char* what;
    bool atb;
    std::vector<std::string> rows;
    double total;
  };
  // A client is listed when its two buckets together are above zero. Client 1 has 120.50 + 30.25 =
  // 150.75 in the trial balance. Client 2 has -10 - 5 = -15 there and is out, but 40 - 15 = 25 in
  // real time and is in. Clients 1 and 3 have no real-time figures.
  const std::vector<Case> cases = {
      {"the trial balance's buckets: credits only are out, a cent overdue is in, the latest payment shown",
       true,
       {"HARBOUR GLAZING 150.75 120.50 30.25 75.25 01/12/2026", "CORNER GLASS 0.01 0.00 0.01 9.00 01/10/2026"},
       150.76},
      {"the real-time buckets: one owed and one in credit sum; no payment leaves 0 and no date",
       false,
       {"BAYVIEW WINDOWS 25.00 40.00 -15.00 0.00 "},
       25.00},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const peldll::ReportRows got = RunClientOverdue(c.atb, peldll::NoProgress);
    EXPECT_EQ(Rows(got), c.rows);
    double total = 0;
    for (const peldll::ReportRow& row : got.rows) total += row[1].number();
    EXPECT_EQ(Money(Value(total)), Money(Value(c.total)));
  }
  const peldll::ReportRows atb = RunClientOverdue(true, peldll::NoProgress);
  // Stops before the first row is read, as the checks below index into it. Terms come out empty
  // because the fixture gives the client none.
  ASSERT_FALSE(atb.rows.empty());
  EXPECT_EQ(atb.rows[0][6].text(),
            "A/c : 1;  Ph : 9555 1234;  Terms : ;  Limits - T $5000 M $1000;  Sales : Jane Smith");
  EXPECT_EQ(atb.rows[0][7].number(), 1);
}

TEST_F(OverdueClients, EmailMergesTheTemplateForEachClientChosen) {
  struct Case {
    const char* what;
    double key;
    std::vector<double> clients;
    std::string problem;
    std::vector<std::string> mails;  // "ref address subject: body"
  };
  // With a problem there are no mails at all. Otherwise the mails keep the order asked for, 3
  // before 1, and 99 is passed over without a problem. Client 3 has no address but still gets a
  // mail, which is why two spaces follow its number.
  const std::vector<Case> cases = {
      {"no template chosen", 0, {1}, "Please Choose An Email Template", {}},
      {"a template no longer on file", 8, {1}, "Email Template Not Found", {}},
      {"each client on file, in order; one gone is skipped",
       7,
       {3, 99, 1},
       "",
       {"3  Overdue Reminder: Dear Corner Glass, your account is overdue.",
        "1 accounts@harbour.example Overdue Reminder: Dear Harbour Glazing, your account is overdue."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string problem;
    std::vector<std::string> mails;
    for (const OverdueMail& m : OverdueMails(c.key, c.clients, &problem))
      mails.push_back(runtime::NTrim(m.clientRef) + " " + m.address + " " + m.subject + ": " + m.body);
    EXPECT_EQ(problem, c.problem);
    EXPECT_EQ(mails, c.mails);
  }
}

TEST_F(OverdueClients, TheReportOpensFromItsLineDrillsDownAndPrints) {
  // This line stands on the Accounts Receivable bar itself, so no client window has to be opened
  // first.
  Choose("REPCLIENTOVERDUE");
  auto* report = Opened<REPCLIENTOVERDUE>();
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->windowTitle().toStdString(), "Clients Overdue");
  EXPECT_EQ(report->oComboBox1->currentText().toStdString(), "ATB : 30/11/2026");
  EXPECT_TRUE(report->oSDate->isHidden()) << "no date range";
  EXPECT_EQ(report->oSpareButton1->text().toStdString(), "Email");
  report->ProcessButton();
  ASSERT_NE(report->Table(), nullptr);
  // Clients 1 and 3, the trial balance being the ageing the window opens with.
  EXPECT_EQ(report->Table()->recCount(), 2u);
  EXPECT_FALSE(report->oGraphButtonSuper->isVisible());
  Picture(report, "clients-overdue.png");
  // Email with a template but nothing selected does nothing and says nothing.
  report->ComboBox2(7);
  report->Browser()->selectNone();
  // Boxes told earlier would otherwise be taken for something EMAILSEND said.
  sink_.boxes.clear();
  report->EMAILSEND();
  EXPECT_TRUE(report->lastMails().empty());
  EXPECT_TRUE(sink_.boxes.empty()) << (sink_.texts().empty() ? "" : sink_.texts().front());
  // A double click's drill-down: the client on its Account tab.
  ASSERT_TRUE(report->Table()->goTop());
  // The drill-down opens the client of the row the table stands on, so the cursor was put on the
  // first row before it.
  auto* details = qobject_cast<didodevo::clients::CLIENTDETAILS*>(report->CDCBASE(didodevo::clients::kTabAccount));
  ASSERT_NE(details, nullptr);
  EXPECT_EQ(details->currentPage(), details->pageOfId(didodevo::clients::kTabAccount));
  EXPECT_EQ(Num(details->client(), "CLIENTREF"), 1);
  details->close();
  QApplication::processEvents();
  // The print: the name cut to the work table's 40, then the layout to a PDF.
  report->ComboBox1(2);
  report->ProcessButton();
  const runtime::Array heads = report->PrintHeadings();
  EXPECT_EQ(heads[2].text(), "As At : Current");
  // The work table for this report. It must be set after the last ProcessButton has its rows and
  // before PrintReport copies them.
  report->oReportServer = std::make_unique<REPATB>();
  ASSERT_TRUE(report->peldll::ReportCentre::PrintReport(3));
  peldll::AEmailgoprint({Value("Clients Overdue")}, 1, kOverdueLayout, 3, heads, "clientsoverdue", 1, false);
  const std::string pdf = pel3dll::SetTempPath() + "clientsoverdue.pdf";
  ASSERT_TRUE(fs::exists(pdf));
  const std::string text = PdfText(pdf);
  for (const char* shown : {"Clients Overdue", "As At : Current", "BAYVIEW WINDOWS", "25.00", "40.00", "-15.00"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in:\n" << text;
  EXPECT_EQ(text.find("HARBOUR"), std::string::npos) << "nothing overdue now";
  report->close();
}

TEST_F(OverdueClients, TheGridAgreesWithItsWorkTableAndLayout) {
  report::Layout layout;
  ASSERT_TRUE(report::ReadLayoutFile(std::string(GLASS_SOURCE_DIR) + "/didodevo/layouts/repodue.rpt", &layout).ok());
  std::vector<std::string> problems;
  // Columns the report leaves blank are no fault, nor are the name and the
  // notes, which the work table cuts to 40 and 150 characters.
  for (const std::string& p :
       peldll::ReportShapeProblems("repodue", ClientOverdueShape(), REPATB::Description(), &layout))
    if (p.find("is not in the grid") == std::string::npos && p.find("SEARCHNAME is C 50") == std::string::npos &&
        p.find("ACCOUNT is C 200") == std::string::npos)
      problems.push_back(p);
  EXPECT_EQ(problems, std::vector<std::string>{});
}

// --- new clients

class NewClients : public ClientReports {
 protected:
  void SetUp() override {
    // The base clients and orders stay in the folder. Clients 1 and 2 have no opening date, so
    // they must not count as new.
    ClientReports::SetUp();
    if (HasFatalFailure()) return;
    Add<USERS>({{"PAY_NO", 5.0}, {"SURNAME", Value("SMITH")}, {"CNAMES", Value("JANE")}, {"INSALES", Value(true)}});
    Add<USERS>({{"PAY_NO", 3.0}, {"SURNAME", Value("ADAMS")}, {"CNAMES", Value("BOB")}, {"INSALES", Value(true)}});
    // Not in sales. Client 13 belongs to this user, so the list shows the client under that name
    // while the monthly counts have no row for it.
    Add<USERS>({{"PAY_NO", 8.0}, {"SURNAME", Value("OFFICE")}, {"CNAMES", Value("ONLY")}, {"INSALES", Value(false)}});
    // Opened on the first and the last day of the year 2026-27, before it,
    // and two in August; one a year later.
    NewClient(10, "NEW ALPHA", Date::FromYmd(2026, 7, 1), 5);
    // Opened on the last day of the year, as client 10 was on the first; client 12, one day before
    // the year, must stay out.
    NewClient(11, "NEW BETA", Date::FromYmd(2027, 6, 30), 3);
    NewClient(12, "OLD GAMMA", Date::FromYmd(2026, 6, 30), 5);
    // The name is longer than the 25 characters the print's work table holds, which the print test
    // relies on.
    NewClient(13, "NEW DELTA AND SONS GLASS MERCHANTS", Date::FromYmd(2026, 8, 15), 8);
    NewClient(14, "NEW EPSILON", Date::FromYmd(2026, 8, 20), 5);
    NewClient(15, "NEW ZETA", Date::FromYmd(2027, 8, 1), 5);
    // NEW ALPHA's orders: 801 invoiced in September (into production in
    // June), 802 a remake, 803 invoiced after the year, 804 in production
    // in August and not invoiced.
    Add<INVOICE>({{"ORDER", 801.0},
                  {"CLIENTREF", 10.0},
                  {"INVDATE", Date::FromYmd(2026, 6, 20)},
                  {"PRINTEDC", Date::FromYmd(2026, 6, 25)},
                  {"PRINTEDI", Date::FromYmd(2026, 9, 1)},
                  {"COST", 100.0},
                  {"STAX", 10.0},
                  {"DELIVCHG", 5.0}});
    // Dated inside the year both ways, into production and invoiced, so nothing but NCRREF can
    // keep its 77.00 out of the sales.
    Add<INVOICE>({{"ORDER", 802.0},
                  {"CLIENTREF", 10.0},
                  {"PRINTEDC", Date::FromYmd(2026, 9, 2)},
                  {"PRINTEDI", Date::FromYmd(2026, 9, 3)},
                  {"COST", 70.0},
                  {"STAX", 7.0},
                  {"NCRREF", 7.0}});
    // Misses the year by a single day when counted by production date, and by five when counted by
    // invoice date.
    Add<INVOICE>({{"ORDER", 803.0},
                  {"CLIENTREF", 10.0},
                  {"PRINTEDC", Date::FromYmd(2027, 7, 1)},
                  {"PRINTEDI", Date::FromYmd(2027, 7, 5)},
                  {"COST", 60.0},
                  {"STAX", 6.0}});
    // Has no invoice date: it counts only when sales are taken by production date, where it gives
    // 50 + 5 = 55.
    Add<INVOICE>({{"ORDER", 804.0},
                  {"CLIENTREF", 10.0},
                  {"PRINTEDC", Date::FromYmd(2026, 8, 1)},
                  {"COST", 50.0},
                  {"STAX", 5.0}});
    // Credits on 801: a type 4 credit in the year, a type 1 payment, and a
    // type 4 credit after the year.
    Add<PAYMENT>({{"PAYREF", 900.0}, {"CLIENTREF", 10.0}, {"PTYPE", 4.0}, {"AMOUNT", 30.0}});
    Add<PAYMENT>({{"PAYREF", 901.0}, {"CLIENTREF", 10.0}, {"PTYPE", 1.0}, {"AMOUNT", 20.0}});
    Add<PAYMENT>({{"PAYREF", 902.0}, {"CLIENTREF", 10.0}, {"PTYPE", 4.0}, {"AMOUNT", 7.0}});
    Add<DELIVERY>({{"ORDER", 801.0}, {"TRANTYPE", 3.0}, {"COST", 100.0}});
    // The one credit that counts: type 4 and dated in the year. It brings order 801 from a gross
    // of 115 to a nett of 85. The next two lines fail one condition each, the type and the date.
    Add<DELIVERY>({{"ORDER", 801.0}, {"PAYREF", 900.0}, {"CREDIT", 30.0}, {"DELDATE", Date::FromYmd(2026, 9, 10)}});
    Add<DELIVERY>({{"ORDER", 801.0}, {"PAYREF", 901.0}, {"CREDIT", 20.0}, {"DELDATE", Date::FromYmd(2026, 9, 11)}});
    Add<DELIVERY>({{"ORDER", 801.0}, {"PAYREF", 902.0}, {"CREDIT", 7.0}, {"DELDATE", Date::FromYmd(2027, 8, 1)}});
  }
  static void NewClient(double ref, const char* name, Date opened, double payNo) {
    Add<CLIENT>({{"CLIENTREF", ref}, {"SEARCHNAME", Value(name)}, {"OPENDATE", opened}, {"PAY_NO", payNo}});
  }
  // Criteria for the financial year July 2026 to June 2027. The members are pay numbers, and an
  // empty list takes every one.
  static NewClientsCriteria Year(bool gst, bool invoiced, runtime::Array members = {}) {
    return {Date::FromYmd(2026, 7, 1), Date::FromYmd(2027, 6, 30), std::move(members), gst, invoiced};
  }
};

TEST_F(NewClients, TheListShowsEachNewClientWithItsSales) {
  struct Case {
    const char* what;
    NewClientsCriteria criteria;
    std::vector<std::string> rows;  // "ref opened name | terms | member gross nett"
  };
  // Gross for 801 is 100 + 10 + 5 = 115 with GST and 105 without; the credit of 30 is taken off
  // whole both times, giving 85 and 75. By production date 801 falls out, as it went in on 25 June
  // 2026, and its credit goes with it, so 804 leaves 55 in both columns.
  const std::vector<Case> cases = {
      {"invoiced, with GST: remakes and orders outside the year add nothing; only the year's type 4 credit",
       Year(true, true),
       {"10 01/07/2026 NEW ALPHA SMITH, JANE 115.00 85.00", "11 30/06/2027 NEW BETA ADAMS, BOB 0.00 0.00",
        "13 15/08/2026 NEW DELTA AND SONS GLASS MERCHANTS OFFICE, ONLY 0.00 0.00",
        "14 20/08/2026 NEW EPSILON SMITH, JANE 0.00 0.00"}},
      {"without GST both columns leave the tax out; the credit as stored",
       Year(false, true, {Value(5.0)}),
       {"10 01/07/2026 NEW ALPHA SMITH, JANE 105.00 75.00", "14 20/08/2026 NEW EPSILON SMITH, JANE 0.00 0.00"}},
      {"into production: the order put into production in the year, not the one invoiced",
       Year(true, false, {Value(5.0)}),
       {"10 01/07/2026 NEW ALPHA SMITH, JANE 55.00 55.00", "14 20/08/2026 NEW EPSILON SMITH, JANE 0.00 0.00"}},
      {"one team member chosen", Year(true, true, {Value(3.0)}), {"11 30/06/2027 NEW BETA ADAMS, BOB 0.00 0.00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> rows;
    for (const peldll::ReportRow& r : RunNewClients(c.criteria, peldll::NoProgress).rows)
      rows.push_back(runtime::NTrim(r[6].number()) + " " + runtime::AllTrim(runtime::DTOC(r[0].date())) + " " +
                     r[1].text() + " " + r[3].text() + " " + Money(r[4]) + " " + Money(r[5]));
    EXPECT_EQ(rows, c.rows);
  }
}

// Each table the new clients' lists read made unreadable in turn (another
// workstation holding it exclusively, as a Re-index or a Pack holds it, or
// an order of its index damaged): a list that reads it lists nothing and
// says which table; otherwise it gives exactly the sound folder's rows,
// never fewer with no word.
TEST_F(NewClients, AnUnreadableTableListsNothingAndSaysWhich) {
  const NewClientsCriteria year = Year(true, true);
  // Joins a row's cells, whatever their type, into one line, so that two runs can be compared
  // whole. A cell that is neither number, date nor text adds just the separator.
  const auto text = [](const peldll::ReportRows& rows) {
    std::vector<std::string> out;
    for (const peldll::ReportRow& r : rows.rows) {
      std::string line;
      for (const Value& v : r)
        line += (v.isNumber() ? runtime::NTrim(v.number())
                 : v.isDate() ? runtime::DTOS(v.date())
                 : v.isText() ? v.text()
                              : std::string()) +
                "|";
      out.push_back(line);
    }
    return out;
  };
  // Names the tables each run has to read. The tables are told apart by the address of their
  // description, which the look-up below compares.
  const struct {
    const char* name;
    std::function<peldll::ReportRows()> run;
    std::vector<const peldll::TableDesc*> reads;
  } runs[] = {
      {"the list",
       [&] { return RunNewClients(year, peldll::NoProgress); },
       {&CLIENT::Description(), &INVOICE::Description(), &DELIVERY::Description(), &PAYMENT::Description(),
        &USERS::Description()}},
      {"per month",
       [&] { return RunNewClientsMonth(year, peldll::NoProgress); },
       {&CLIENT::Description(), &USERS::Description()}},
  };
  // The rows of the undamaged folder, taken before anything is held or damaged; the later runs are
  // measured against them. They must not be empty, or a list that lost its rows would pass as
  // equal.
  std::vector<std::vector<std::string>> sound;
  for (const auto& r : runs) {
    const peldll::ReportRows rows = r.run();
    ASSERT_TRUE(rows.refused.empty()) << rows.refused;
    ASSERT_FALSE(rows.rows.empty()) << r.name;
    sound.push_back(text(rows));
  }
  // One index order to damage for each of the five tables.
  const struct {
    const peldll::TableDesc* table;
    const char* tag;
  } tables[] = {{&CLIENT::Description(), "CLREF"},
                {&INVOICE::Description(), "ICLIREFD"},
                {&DELIVERY::Description(), "DORDER"},
                {&PAYMENT::Description(), "PPREF"},
                {&USERS::Description(), "USERNAME"}};
  // Every table of the folder made unreadable in turn, first: refused by
  // name, or the sound rows.
  for (const std::string& file : glass_testing::FolderTables(data_)) {
    const std::string name = glass_testing::TableName(file);
    // Lives for one pass of the loop, so one table at a time is out of reach.
    glass_testing::UnreadableTable gone(file);
    for (size_t k = 0; k < std::size(runs); ++k) {
      SCOPED_TRACE(std::string(runs[k].name) + " with " + name + " unreadable");
      const peldll::ReportRows rows = runs[k].run();
      // Either outcome may be right here, since the folder also holds tables these runs do not
      // read. What may not happen is a shorter list without a refusal.
      if (rows.refused.empty()) {
        EXPECT_EQ(text(rows), sound[k]);
      } else {
        EXPECT_TRUE(rows.rows.empty());
        EXPECT_NE(rows.refused.find("File : " + name + " Is In Use On Another Workstation"), std::string::npos)
            << rows.refused;
      }
    }
  }
  const std::string folder = data_ + "/";
  for (const auto& t : tables) {
    const std::string name = glass_testing::HeldName(*t.table);
    // Looks the file up without regard to case, as the name on disk may be spelled in another case
    // than in the description.
    const std::string dbf = os::FindFileNoCase(folder + t.table->Spec().file);
    ASSERT_FALSE(dbf.empty()) << name;
    {
      // Held only inside this block, so the table is free again before its index is damaged below.
      glass_testing::HeldElsewhere other(dbf);
      ASSERT_TRUE(other.held()) << name;
      for (size_t k = 0; k < std::size(runs); ++k) {
        SCOPED_TRACE(std::string(runs[k].name) + " beside a held " + name);
        const peldll::ReportRows rows = runs[k].run();
        const bool reads = std::find(runs[k].reads.begin(), runs[k].reads.end(), t.table) != runs[k].reads.end();
        // Stricter than the pass above: a table the run reads must be refused by name, and one it
        // does not read must change nothing. The monthly run, for example, still gives its rows
        // while the invoices are held.
        if (reads) {
          EXPECT_TRUE(rows.rows.empty());
          EXPECT_NE(rows.refused.find("File : " + name + " Is In Use On Another Workstation"), std::string::npos)
              << rows.refused;
        } else {
          EXPECT_EQ(text(rows), sound[k]) << rows.refused;
        }
      }
    }
    const std::string cdx = os::FindFileNoCase(std::filesystem::path(dbf).replace_extension(".cdx").string());
    ASSERT_FALSE(cdx.empty()) << name;
    // The whole index is kept in memory, to be written back after each kind of damage.
    std::string intact;
    uint32_t records = 0;
    {
      std::ifstream in(cdx, std::ios::binary);
      intact.assign(std::istreambuf_iterator<char>(in), {});
      xbase::Table table;
      // Opened without its index, as the record count is all that is needed. The count lets the
      // damage point a key at a record the table does not have.
      ASSERT_TRUE(table.open(dbf, {.readOnly = true, .structuralIndex = false}).ok());
      records = table.recCount();
    }
    for (const glass_testing::TagDamage damage :
         {glass_testing::TagDamage::kRootPastTheEnd, glass_testing::TagDamage::kKeysOutOfOrder,
          glass_testing::TagDamage::kRecordPastTheTable, glass_testing::TagDamage::kKeyCountLowered}) {
      // A kind of damage that could not be applied to this order is passed over, and so is the
      // write-back at the end of the loop.
      if (!glass_testing::DamageTag(cdx, t.tag, damage, records)) continue;
      for (size_t k = 0; k < std::size(runs); ++k) {
        SCOPED_TRACE(std::string(runs[k].name) + " over " + name + "'s order " + t.tag + " with " +
                     glass_testing::TagDamageName(damage));
        const peldll::ReportRows rows = runs[k].run();
        // A run that does not use the damaged order, or does not meet the damage, may still list
        // its rows, but then they must be exactly the sound ones. The refusal differs from the one
        // for a held table: here the file could not be read.
        if (rows.refused.empty()) {
          EXPECT_EQ(text(rows), sound[k]) << "neither refused nor the sound folder's rows";
        } else {
          EXPECT_TRUE(rows.rows.empty());
          EXPECT_NE(rows.refused.find("File : " + name + " Could Not Be Read"), std::string::npos) << rows.refused;
        }
      }
      // Puts the sound index back, so damage does not add up from one kind to the next. The stream
      // is a temporary, closed at the end of the statement and so before the next run opens the
      // file.
      std::ofstream(cdx, std::ios::binary | std::ios::trunc) << intact;
    }
  }
}

TEST_F(NewClients, TheMonthlyCountsGoToTheirMonthsPerTeamMember) {
  struct Case {
    const char* what;
    NewClientsCriteria criteria;
    std::vector<std::string> rows;  // "member: counts July to June = total"
  };
  const std::string zeros = "0 0 0 0 0 0 0 0 0 0 0 0";
  // Client 10 opened in July and client 14 in August, both under pay number 5; client 11 opened in
  // June under 3. Over two years client 15, opened in August 2027, joins client 14 in the August
  // column and makes it 2. A member without new clients keeps a row of zeros.
  const std::vector<Case> cases = {
      {"a financial year, both ends counted; pay-number order; no row for a user not in sales",
       Year(true, true),
       {"ADAMS, BOB: 0 0 0 0 0 0 0 0 0 0 0 1 = 1", "SMITH, JANE: 1 1 0 0 0 0 0 0 0 0 0 0 = 2"}},
      {"two years share each month's column",
       {Date::FromYmd(2026, 7, 1), Date::FromYmd(2028, 6, 30), {}, true, true},
       {"ADAMS, BOB: 0 0 0 0 0 0 0 0 0 0 0 1 = 1", "SMITH, JANE: 1 2 0 0 0 0 0 0 0 0 0 0 = 3"}},
      {"one member chosen", Year(true, true, {Value(5.0)}), {"SMITH, JANE: 1 1 0 0 0 0 0 0 0 0 0 0 = 2"}},
      {"a year without new clients: rows of zeros",
       {Date::FromYmd(2024, 7, 1), Date::FromYmd(2025, 6, 30), {}, true, true},
       {"ADAMS, BOB: " + zeros + " = 0", "SMITH, JANE: " + zeros + " = 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> rows;
    for (const peldll::ReportRow& r : RunNewClientsMonth(c.criteria, peldll::NoProgress).rows) {
      std::string line = r[0].text() + ":";
      // Columns 1 to 12 are July to June, not January to December; column 13 is the total.
      for (int m = 1; m <= 12; ++m) line += " " + runtime::NTrim(r[m].number());
      rows.push_back(line + " = " + runtime::NTrim(r[13].number()));
    }
    EXPECT_EQ(rows, c.rows);
  }
}

TEST_F(NewClients, TheGridsAgreeWithTheirWorkTablesAndLayouts) {
  struct Case {
    const char* layout;
    const peldll::ReportStructure& shape;
    const peldll::TableDesc& table;
  };
  // The two reports print through different work tables, so each layout is paired with its own
  // grid and table.
  for (const Case& c : {Case{"repnewcl", NewClientsShape(), REPSTATS::Description()},
                        Case{"repnewcm", NewClientsMonthShape(), REPTOP50::Description()}}) {
    SCOPED_TRACE(c.layout);
    report::Layout layout;
    ASSERT_TRUE(
        report::ReadLayoutFile(std::string(GLASS_SOURCE_DIR) + "/didodevo/layouts/" + c.layout + ".rpt", &layout).ok());
    std::vector<std::string> problems;
    // The accepted differences are matched by column and width, so another column that outgrows
    // its work table is still reported.
    for (const std::string& p : peldll::ReportShapeProblems(c.layout, c.shape, c.table, &layout)) {
      // Blank columns, the client name cut to 25, and counts in the wider
      // money columns are as the work tables are.
      if (p.find("is not in the grid") != std::string::npos || p.find("P1LABEL is C 50") != std::string::npos ||
          p.find("CLIENT is C 25 in the grid but C 40") != std::string::npos ||
          p.find(" is N 6 in the grid but N 12.2") != std::string::npos)
        continue;
      problems.push_back(p);
    }
    EXPECT_EQ(problems, std::vector<std::string>{});
  }
}

TEST_F(NewClients, TheWindowsOpenFromTheirLinesAndPrint) {
  Choose("REPNEWCLIENTLIST");
  auto* list = Opened<REPNEWCLIENTLIST>();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->windowTitle().toStdString(), "New Clients - List");
  EXPECT_TRUE(list->Box2()) << "Include GST";
  EXPECT_EQ(list->ComboBox2(), 2) << "Invoiced";
  EXPECT_EQ(list->eDate().month(), 6);
  EXPECT_EQ(list->eDate().day(), 30);
  // The window opens on a year taken from today's date, so the dates are set to the fixture's year
  // before it lists anything.
  list->sDate(Date::FromYmd(2026, 7, 1));
  list->eDate(Date::FromYmd(2027, 6, 30));
  list->ProcessButton();
  ASSERT_NE(list->Table(), nullptr);
  // Clients 10, 11, 13 and 14.
  EXPECT_EQ(list->Table()->recCount(), 4u);
  EXPECT_FALSE(list->oGraphButtonSuper->isVisible()) << "no Graph button";
  Picture(list, "new-clients-list.png");
  list->oReportServer = std::make_unique<REPSTATS>();
  // Calls the base class's copy into the work table, which the block below opens to see the names
  // as the print will have them.
  ASSERT_TRUE(list->peldll::ReportCentre::PrintReport(3));
  {
    xbase::Table t;
    ASSERT_TRUE(t.open(pel3dll::SetRepPath() + "Repstats.dbf").ok());
    std::vector<std::string> names;
    for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1))
      names.push_back(runtime::Trim(t.fieldGet(t.fieldPos("P1LABEL")).text()));
    // The first 25 characters of client 13's name end in a space, so 24 are left after the trim.
    EXPECT_EQ(names, (std::vector<std::string>{"NEW ALPHA", "NEW BETA", "NEW DELTA AND SONS GLASS", "NEW EPSILON"}))
        << "cut to 25 characters";
  }
  peldll::AEmailgoprint({Value("New Clients - List")}, 1, kNewClientsLayout, 3, list->PrintHeadings(), "newclients", 1,
                        false);
  // The figures are those of client 10 under the window's own defaults, invoiced and with GST.
  std::string text = PdfText(pel3dll::SetTempPath() + "newclients.pdf");
  for (const char* shown :
       {"New Clients - List", "01/07/2026 to 30/06/2027", "NEW ALPHA", "SMITH, JANE", "115.00", "85.00"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in:\n" << text;
  // Closed before the next report is chosen, so the active window looked up afterwards can only be
  // a new one.
  list->close();
  QApplication::processEvents();

  Choose("REPNEWCLIENTMONTH");
  auto* month = Opened<REPNEWCLIENTMONTH>();
  ASSERT_NE(month, nullptr);
  EXPECT_EQ(month->windowTitle().toStdString(), "New Clients - Monthly");
  month->sDate(Date::FromYmd(2026, 7, 1));
  month->eDate(Date::FromYmd(2027, 6, 30));
  month->ProcessButton();
  ASSERT_NE(month->Table(), nullptr);
  EXPECT_EQ(month->Table()->recCount(), 2u);
  Picture(month, "new-clients-monthly.png");
  month->oReportServer = std::make_unique<REPTOP50>();
  ASSERT_TRUE(month->peldll::ReportCentre::PrintReport(3));
  peldll::AEmailgoprint({Value("New Clients - Monthly")}, 1, kNewClientsMonthLayout, 3, month->PrintHeadings(),
                        "newclientsmonth", 1, false);
  text = PdfText(pel3dll::SetTempPath() + "newclientsmonth.pdf");
  for (const char* shown : {"New Clients - Monthly", "ADAMS, BOB", "SMITH, JANE", "Jul", "Jun", "Total"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in:\n" << text;
  month->close();
}

// Graph charts the chosen team members' counts across the month columns
// July to June; with no row chosen it refuses.
TEST_F(NewClients, TheMonthlyGraphChartsTheChosenMembersAcrossTheMonths) {
  Choose("REPNEWCLIENTMONTH");
  auto* month = Opened<REPNEWCLIENTMONTH>();
  ASSERT_NE(month, nullptr);
  month->sDate(Date::FromYmd(2026, 7, 1));
  month->eDate(Date::FromYmd(2027, 6, 30));
  month->ProcessButton();
  ASSERT_NE(month->Table(), nullptr);
  EXPECT_TRUE(month->oGraphButtonSuper->isVisible());
  // Looks for the chart among the shell's inner windows, so finding one also shows that it did not
  // open as a separate window.
  const auto chart = [&]() -> peldll::ReportCentreGraph* {
    for (QMdiSubWindow* sub : Shell().mdiArea()->subWindowList())
      if (auto* c = qobject_cast<peldll::ReportCentreGraph*>(sub->widget())) return c;
    return nullptr;
  };
  // Nothing is selected yet: the report must say so and open no chart.
  month->GraphButtonSuper();
  EXPECT_EQ(sink_.texts(), std::vector<std::string>{"No Records - Or No Records Selected To Graph"});
  EXPECT_EQ(chart(), nullptr);

  // In pay-number order ADAMS is row 1, SMITH row 2; SMITH chosen first.
  month->Browser()->selectRecord(2, true);
  month->Browser()->selectRecord(1, true);
  month->GraphButtonSuper();
  peldll::ReportCentreGraph* c = chart();
  ASSERT_NE(c, nullptr) << "the chart opens inside the shell";
  EXPECT_EQ(c->windowTitle(), "New Clients - Monthly");
  ASSERT_EQ(c->oComboBox1->count(), 1);
  EXPECT_EQ(c->oComboBox1->currentText(), "Quantity");
  ASSERT_EQ(c->oComboXColumn->count(), 2) << "the chosen rows only";
  // The item is found by its stored number, 0 for the row chosen first, because its place in the
  // box may differ from the order of choosing.
  EXPECT_EQ(c->oComboXColumn->itemText(c->oComboXColumn->findData(0)), "SMITH, JANE") << "the first chosen first";
  EXPECT_EQ(c->oComboXColumn->itemText(c->oComboXColumn->findData(1)), "ADAMS, BOB");

  c->oComboXColumn->setCurrentIndex(c->oComboXColumn->findText("SMITH, JANE"));
  c->GraphButton();
  // Refers to the chart's own data, so the checks after the second GraphButton see the new series
  // through the same name.
  const peldll::ReportChartData& d = c->data();
  EXPECT_EQ(d.aXLabels, (std::vector<std::string>{"Jul", "Aug", "Sep", "Oct", "Nov", "Dec", "Jan", "Feb", "Mar", "Apr",
                                                  "May", "Jun"}));
  std::vector<double> bars;
  for (const peldll::ChartPair& p : d.aSeries.bars) bars.push_back(p.value);
  // Twelve bars for twelve months: the 1 for July and the 1 for August are clients 10 and 14. The
  // row's total of 2 must not appear as a thirteenth.
  EXPECT_EQ(bars, (std::vector<double>{1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})) << "no point for the Total column";
  EXPECT_EQ(d.cLabelTitle, "SMITH, JANE");
  EXPECT_EQ(d.cValueTitle, "Quantity");

  c->ComboGraph(peldll::kGraphLine);
  // A line chart can hold several rows at once, so both members are selected and the chart is
  // drawn again.
  c->SelectAllButton();
  c->GraphButton();
  ASSERT_EQ(d.aSeries.lines.size(), 2u) << "a series per chosen member";
  ASSERT_TRUE(d.aLegend.has_value());
  ASSERT_EQ(d.aLegend->size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    // The test does not assume which member comes first; it goes by the legend, whose entry i must
    // belong to series i. Pay number 3 has its one client in June, point 11, and pay number 5 has
    // one in July, point 0.
    const bool adams = (*d.aLegend)[i].text == "ADAMS, BOB";
    EXPECT_EQ(d.aSeries.lines[i][0].value, adams ? 0 : 1) << (*d.aLegend)[i].text << " in July";
    EXPECT_EQ(d.aSeries.lines[i][11].value, adams ? 1 : 0) << (*d.aLegend)[i].text << " in June";
  }
  Picture(c, "new-clients-monthly-chart.png");
  c->close();
  month->close();
}

}  // namespace
}  // namespace didodevo::reports
