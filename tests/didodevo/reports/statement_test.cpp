// Client statements: the lines and the ageing of one client's statement as
// at a date (payments after it, unprinted, locked and NCR invoices, paid-up
// invoices and the two zero options, overpaid invoices, credits, a payment
// that cannot be found), the work table written from them, the headings,
// e-mail against printed clients over a range and the end client, the
// statement read back from its PDF, and the dialog's notes.
#include <gtest/gtest.h>

#include <QApplication>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "didodevo/business/app_getters.h"
#include "didodevo/business/app_settings.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/history.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/clients/state_not.h"
#include "didodevo/data/purchasing/supplier_lookups.h"
#include "didodevo/data/reports/repstate.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/reports/windows/statement_dialog.h"
#include "didodevo/reports/windows/statement_notes.h"
#include "didodevo/reports/windows/statement_run.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/tables/row_lock.h"
#include "peldll/app/corvan_app_base.h"
#include "peldll/tables/tables.h"
#include "tests/didodevo/production/production_fixture.h"
#include "tests/didodevo/reports/report_held_elsewhere.h"
#include "tests/peldll/tables/smtp_sink.h"
#include "tests/support/no_room.h"
#include "tests/support/test_paths.h"

namespace didodevo::reports {
namespace {

namespace fs = std::filesystem;
using didodevo::testing::AddTo;
using runtime::Date;
using runtime::Value;

// Makes the one QApplication of the process on first use and does nothing after that. QApplication
// keeps references to argc and argv for its whole life, so all three variables are static. A
// platform set in the environment is kept; otherwise offscreen is used, so no display is needed.
void App() {
  if (qApp) return;
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "statements";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

Date D(int y, int m, int d) { return Date::FromYmd(y, m, d); }

// Writes one code list as a single row: the texts go to A1, A2 and so on, and ELEMENTS holds their
// number. A code is the position in the list, so with Cash, Cheque, Credit Note a payment of type
// 2 prints as Cheque. Changing the order of the texts changes what the codes in the tests mean.
void AddCodeList(const char* title, std::initializer_list<const char*> texts) {
  peldll::Tables t;
  ASSERT_TRUE(t.isOpen()) << t.status().message();
  ASSERT_TRUE(peldll::AppendRow(t.table()));
  ASSERT_TRUE(t.fieldPut("TITLE", Value(std::string(title))));
  int slot = 0;
  for (const char* text : texts) ASSERT_TRUE(t.fieldPut("A" + std::to_string(++slot), Value(std::string(text))));
  ASSERT_TRUE(t.fieldPut("ELEMENTS", Value(slot)));
  ASSERT_TRUE(peldll::Release(t.table()));
}

// A statement output noted instead of printed.
struct Sent {
  int kind = 0;
  runtime::Array heads;
  std::string pdf;
};

// Fixture that gives each test its own data folder, code lists and company record, with helpers to
// add clients, invoices and payments. Messages go to sink_, and a recording run puts its output in
// sent_ and mailed_, so nothing is printed or mailed.
class Statements : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    // The sink is set before any table work, so a message during the set-up is caught too.
    pel2dll::SetMessageSink(&sink_);
    // HISTORY is not among these tables; the test that reads the history creates it itself.
    for (const peldll::TableDesc* d :
         {&CLIENT::Description(), &INVOICE::Description(), &DELIVERYBASE::Description(), &PAYMENT::Description(),
          &GLASS::Description(), &STATENOT::Description(), &peldll::Tables::Description()})
      folder_.Create(*d);
    const std::string root = folder_.path();
    // The names are joined on without a separator, so the folder's path has to end in a slash.
    for (const char* sub : {"rep", "layouts", "temp"}) fs::create_directories(root + sub);
    pel3dll::SetRepPath(root + "rep/");
    pel3dll::SetRptPath(root + "layouts/");
    pel3dll::SetTempPath(root + "temp/");
    AddCodeList("PAYMENT TYPE", {"Cash", "Cheque", "Credit Note"});
    AddCodeList("PAYMENT TERMS", {"30 Days", "C.O.D."});
    // Called after the new PAYMENT TERMS row is written, so that terms kept from an earlier test's
    // folder are not used here.
    ForgetPaymentTerms();
    // ABN is left blank on purpose: the headings test expects a company line with the A.C.N.
    // alone.
    GLASS g;
    AddTo(g, {{"ADDR1", "1 Glass St"},
              {"ADDR2", "Hobart"},
              {"ADDR3", "TAS 7000"},
              {"PHONE", "03 6200 0000"},
              {"FAX", "03 6200 0001"},
              {"ACN", "111 222 333"},
              {"ABN", ""}});
  }
  // The sink is a member of the fixture, so the global pointer to it is cleared before the fixture
  // goes.
  void TearDown() override { pel2dll::SetMessageSink(nullptr); }

  // Adds a client with the address and terms the headings test expects; TERMS 1 is the first text
  // of the terms list, "30 Days". faxEmail is a text code: "1" or "2" together with an address
  // means e-mail, anything else in these tests means print. noMessage marks a client whose
  // statement leaves out the run's notes.
  void Client(double ref, const char* name, const char* faxEmail = "0", const char* email = "",
              bool noMessage = false) {
    CLIENT c;
    AddTo(c, {{"CLIENTREF", ref},
              {"SEARCHNAME", name},
              {"STREET1", "9 Client Rd"},
              {"SUBURB", "SANDY BAY"},
              {"COUNTRY", "TAS"},
              {"POSTCODE", 7005.0},
              {"TERMS", 1.0},
              {"FAXEMAIL", faxEmail},
              {"EMAIL", email},
              {"NOSMESSAGE", noMessage}});
  }
  // An invoice with one goods row (no payment) so that it has item rows.
  void Invoice(double order, double client, Date invoiced, double cost, double stax, double deliv,
               std::initializer_list<testing::Cell> extra = {}) {
    // The amount of an invoice is its cost, tax and delivery together: 100.10, 10.01 and 5.00 make
    // 115.11. The customer's order number follows from the order, so 1001 gets "PO-1001".
    INVOICE o;
    ASSERT_TRUE(o.table().append());
    for (const testing::Cell& c : std::initializer_list<testing::Cell>{{"ORDER", order},
                                                                       {"CLIENTREF", client},
                                                                       {"PRINTEDI", invoiced},
                                                                       {"COST", cost},
                                                                       {"STAX", stax},
                                                                       {"DELIVCHG", deliv},
                                                                       {"CUSTORDNO", "PO-" + runtime::NTrim(order)}})
      ASSERT_TRUE(o.fieldPut(c.column, c.value)) << c.column;
    // The extra cells are put after the standard ones, so they can also replace one of those.
    for (const testing::Cell& c : extra) ASSERT_TRUE(o.fieldPut(c.column, c.value)) << c.column;
    ASSERT_TRUE(o.table().commit().ok());
    // The goods row has payment reference 0 and credit 0. It makes no line on the statement, but
    // an invoice with no item row at all is not listed.
    Item(order, 0, 0);
  }
  // Links an order to a payment and says how much of the payment goes to that order. The payment
  // need not exist, which the test of a missing payment relies on.
  void Item(double order, double payRef, double credit) {
    DELIVERYBASE d;
    AddTo(d, {{"ORDER", order}, {"PAYREF", payRef}, {"CREDIT", credit}});
  }
  // Adds the payment record alone. Until an item row names it, it takes nothing off an invoice.
  void Payment(double ref, double client, Date paid, double type, double amount) {
    PAYMENT p;
    AddTo(p, {{"PAYREF", ref}, {"CLIENTREF", client}, {"PAYDATE", paid}, {"PTYPE", type}, {"AMOUNT", amount}});
  }
  // A payment of the amount allocated to the order.
  void Paid(double order, double ref, Date paid, double type, double amount) {
    // The payment is booked to client 1, so this helper suits only invoices of that client.
    Payment(ref, 1, paid, type, amount);
    Item(order, ref, amount);
  }

  // Client 1's invoices as at 15 December 2026.
  void Ledger() {
    // As at 15 December, with both zero options off, the invoices to be listed are 1004, 1010,
    // 1001 and 1003, in order of invoice date, and they come to 95.12. Several tests count on
    // these figures and on the eight lines they give, so a change here must be carried through to
    // them.
    Client(1, "SMITH GLAZING");
    // Two months old, part paid, one payment after the date: 115.11 - 50.00.
    Invoice(1001, 1, D(2026, 10, 15), 100.10, 10.01, 5.00);
    Paid(1001, 1, D(2026, 11, 1), 2, 50.00);
    // Paid five days after the statement date, so 1001 still stands at 65.11 and not at 45.06.
    Paid(1001, 2, D(2026, 12, 20), 1, 20.05);
    // The statement month, paid up on the 5th.
    Invoice(1002, 1, D(2026, 12, 1), 200.00, 20.00, 0);
    // Covers 200.00 plus 20.00 exactly, so the invoice is left out unless paid-up invoices of the
    // current month are asked for.
    Paid(1002, 3, D(2026, 12, 5), 1, 220.00);
    // One month old, a credit note leaves one cent: 0.31 - 0.30.
    Invoice(1003, 1, D(2026, 11, 30), 0.10, 0.01, 0.20);
    Paid(1003, 4, D(2026, 12, 1), 3, 0.30);
    // Four months old and overpaid by 10.00.
    Invoice(1004, 1, D(2026, 8, 1), 50.00, 0, 0);
    // An overpaid invoice is still listed, and its -10.00 lowers the oldest ageing column.
    Paid(1004, 5, D(2026, 8, 20), 2, 60.00);
    // Never listed: invoiced after the date, not invoiced, locked paid up, a remake.
    Invoice(1005, 1, D(2026, 12, 16), 10, 1, 0);
    Invoice(1006, 1, Date(), 10, 1, 0);
    // Marked completed and also paid in full, 10 plus 1 against 11.00. The mark alone would not
    // keep it off; an invoice with a balance stays on.
    Invoice(1007, 1, D(2026, 9, 1), 10, 1, 0, {{"COMPLETED", true}});
    Paid(1007, 7, D(2026, 9, 5), 1, 11.00);
    Invoice(1008, 1, D(2026, 9, 1), 10, 1, 0, {{"NCRREF", 7.0}});
    // An invoice without any item row.
    {
      // Written directly, because Invoice() would add a goods row.
      INVOICE o;
      AddTo(o, {{"ORDER", 1009.0}, {"CLIENTREF", 1.0}, {"PRINTEDI", D(2026, 9, 1)}, {"COST", 99.0}});
    }
    // Three months old; its allocation names a payment no longer on file.
    Invoice(1010, 1, D(2026, 9, 10), 40.00, 4.00, 0);
    // The 4.00 is still taken off, which leaves 40.00, but the line has no date and no payment
    // type to show.
    Item(1010, 99, 4.00);
    // A payment of the client allocated to no invoice.
    Payment(6, 1, D(2026, 12, 2), 1, 500.00);
  }

  // A run as at the date the ledger is built around, with its output recorded. The callbacks hold
  // the fixture and not the run, so returning the run by value is fine, but it must not outlive
  // the test.
  StatementRun Recording() {
    StatementRun run;
    run.options.date = D(2026, 12, 15);
    Record(run);
    return run;
  }
  // Replaces only the two ways out, printing and mailing, and leaves the date and options alone,
  // so it also serves for the run inside a dialog. Both callbacks return true, which the run takes
  // as success.
  void Record(StatementRun& run) {
    run.send = [this](const std::string& layout, int kind, const runtime::Array& heads, const std::string& pdf) {
      EXPECT_EQ(layout, "repstate.rpt");
      sent_.push_back({kind, heads, pdf});
      return true;
    };
    run.mailer = [this](const runtime::Array& params, MailWay) {
      mailed_.push_back(params);
      return true;
    };
  }

  testing::DataFolder folder_;
  testing::ShownSink sink_;
  // One entry for each output, in the order they were sent. Nothing empties the list between runs
  // of one test, so a test that compares whole lists clears it first.
  std::vector<Sent> sent_;
  std::vector<runtime::Array> mailed_;
};

// Puts a statement line into one text for comparing. Amounts are ten wide with two decimals, so
// the padding in the expected texts matters, and an empty order number or payment type leaves two
// spaces side by side.
std::string Line(const StatementLine& l) {
  return runtime::NTrim(l.order) + " " + runtime::DTOC(l.printedi) + " " + runtime::Str(l.cost, 10, 2) + " " +
         l.custordno + " " + runtime::Str(l.credit, 10, 2) + " " + runtime::DTOC(l.deldate) + " " + l.paytype + " " +
         runtime::Str(l.balance, 10, 2);
}

// The age is the difference in calendar months, whatever the day. From 20 January to 31 March is
// 70 days and age 2; one day later the month changes and the age is 3. From 31 December 2025 to 1
// January 2026 is one day, yet age 1.
TEST(StatementAgeTest, CalendarMonthsNotDays) {
  struct Case {
    const char* name;
    Date invoiced, statement;
    int age;
  } cases[] = {
      {"same month", D(2026, 3, 1), D(2026, 3, 31), 0},
      {"31 March on 1 April", D(2026, 3, 31), D(2026, 4, 1), 1},
      {"20 January on 31 March", D(2026, 1, 20), D(2026, 3, 31), 2},
      {"20 January on 1 April", D(2026, 1, 20), D(2026, 4, 1), 3},
      {"December on January of the next year", D(2025, 12, 31), D(2026, 1, 1), 1},
  };
  for (const Case& c : cases) EXPECT_EQ(StatementAge(c.invoiced, c.statement), c.age) << c.name;
}

TEST_F(Statements, TheStatementBalancesToTheCentAsAtItsDate) {
  Ledger();
  // The two flags ask for paid-up invoices: first those of earlier months, then those of the
  // statement month. Both are off here, so 1002 does not appear.
  const ClientStatement s = AssembleStatement(1, {D(2026, 12, 15), false, false});
  std::vector<std::string> lines;
  for (const StatementLine& l : s.lines) lines.push_back(Line(l));
  // The blank date and the zero amount come from the same formatting calls that Line() uses, so
  // the expected texts hold whatever their width.
  const std::string blank = runtime::DTOC(Date());
  const std::string none = runtime::Str(0, 10, 2);
  // An invoice first gives a line with its date and amount, then one for each payment up to the
  // date, with the credit as a negative figure. The balance stands on the last of these lines:
  // 115.11 less 50.00 gives 65.11 on the payment line and 0.00 on the line above it.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       // oldest invoiced first; the payment of 20 December neither listed nor taken off
                       "1004 01/08/2026      50.00  " + none + " " + blank + "  " + none,
                       "1004 " + blank + " " + none + " PO-1004     -60.00 20/08/2026 Cheque     -10.00",
                       "1010 10/09/2026      44.00  " + none + " " + blank + "  " + none,
                       "1010 " + blank + " " + none + " PO-1010      -4.00 " + blank + "       40.00",
                       "1001 15/10/2026     115.11  " + none + " " + blank + "  " + none,
                       "1001 " + blank + " " + none + " PO-1001     -50.00 01/11/2026 Cheque      65.11",
                       "1003 30/11/2026       0.31  " + none + " " + blank + "  " + none,
                       "1003 " + blank + " " + none + " PO-1003      -0.30 01/12/2026 Credit Note       0.01",
                   }));
  // August is four months and September three months before December, and both fall in the column
  // for three months or more.
  EXPECT_DOUBLE_EQ(s.ageing.older, 30.00) << "-10.00 overpaid and 40.00 from the missing payment";
  EXPECT_DOUBLE_EQ(s.ageing.two, 65.11);
  EXPECT_DOUBLE_EQ(s.ageing.one, 0.01);
  // The December invoice 1002 is paid in full, so nothing is current.
  EXPECT_DOUBLE_EQ(s.ageing.current, 0.00);
  // The sum of the four columns is rounded before comparing, since adding doubles can leave a tiny
  // remainder.
  EXPECT_DOUBLE_EQ(runtime::Round(s.ageing.total(), 2), 95.12);
}

// The completed mark takes an invoice off only when nothing is owed on it. 3001 owes 11.00 and has
// one line; 3002 owes 22.00 less 2.00 and has two, one for the payment; 3003 is paid in full and
// stays off.
TEST_F(Statements, AnInvoiceCompletedByHandWithABalanceStaysOnTheStatement) {
  Client(1, "SMITH GLAZING");
  Invoice(3001, 1, D(2026, 10, 3), 10, 1, 0, {{"COMPLETED", true}});  // completed, nothing paid
  Invoice(3002, 1, D(2026, 10, 4), 20, 2, 0, {{"COMPLETED", true}});  // completed, part paid
  Paid(3002, 1, D(2026, 10, 9), 1, 2.00);
  Invoice(3003, 1, D(2026, 10, 5), 30, 3, 0, {{"COMPLETED", true}});  // locked, paid up
  Paid(3003, 2, D(2026, 10, 9), 1, 33.00);
  // Run with both zero options off and then on: even asking for paid-up invoices does not bring
  // the locked one back.
  for (bool zero : {false, true}) {
    const ClientStatement s = AssembleStatement(1, {D(2026, 12, 15), zero, zero});
    std::vector<double> orders;
    for (const StatementLine& l : s.lines) orders.push_back(l.order);
    EXPECT_EQ(orders, (std::vector<double>{3001, 3002, 3002})) << "a locked paid-up invoice stays off, zero: " << zero;
    // 11.00 and 20.00, both invoiced in October, two months before the statement.
    EXPECT_DOUBLE_EQ(s.ageing.two, 31.00);
  }
}

TEST_F(Statements, PaidUpInvoicesAppearOnlyWithTheirZeroOption) {
  Client(1, "SMITH GLAZING");
  Invoice(2001, 1, D(2026, 11, 3), 10, 1, 0);  // earlier month, paid
  Paid(2001, 1, D(2026, 11, 9), 1, 11.00);
  Invoice(2002, 1, D(2026, 12, 3), 20, 2, 0);  // statement month, paid
  Paid(2002, 2, D(2026, 12, 9), 1, 22.00);
  // An order appears twice because a paid invoice gives its own line and one for its payment. 2001
  // is from November and answers to the first option, 2002 from December and to the second.
  struct Case {
    bool nonCurrent, current;
    std::vector<double> orders;
  } cases[] = {
      {false, false, {}},
      {true, false, {2001, 2001}},
      {false, true, {2002, 2002}},
      {true, true, {2001, 2001, 2002, 2002}},
  };
  for (const Case& c : cases) {
    const ClientStatement s = AssembleStatement(1, {D(2026, 12, 15), c.nonCurrent, c.current});
    std::vector<double> orders;
    for (const StatementLine& l : s.lines) orders.push_back(l.order);
    EXPECT_EQ(orders, c.orders) << c.nonCurrent << c.current;
    // With both options off there are no lines, and back() on an empty vector is undefined.
    if (!s.lines.empty()) {
      // Compared exactly and not within a tolerance: a paid-up invoice must end on a true zero.
      EXPECT_EQ(s.lines.back().balance, 0.0);
    }
    EXPECT_EQ(s.ageing.total(), 0.0);
  }
  StatementRun run = Recording();
  // ProcessOne() returns the number of statements made, so 0 together with an empty sent_ means
  // nothing went out.
  EXPECT_EQ(run.ProcessOne(1, kPrint), 0) << "a client whose invoices are paid up gets no statement";
  EXPECT_TRUE(sent_.empty());
}

TEST_F(Statements, TheWorkTableHoldsTheLinesWithTheBalanceOnTheLastLineOfEachInvoice) {
  Ledger();
  StatementRun run = Recording();
  ASSERT_EQ(run.ProcessOne(1, kPreview), 1);
  xbase::Table t;
  // The file is opened as a plain table after the run, so the test sees what was really written
  // and not the lines in memory.
  ASSERT_TRUE(t.open(folder_.path() + "rep/Repstate.dbf").ok());
  // Amounts are trimmed, so the rows compare by value and not by column width; dates are taken as
  // year, month and day without separators.
  auto money = [&t](const char* c) {
    return runtime::AllTrim(runtime::Str(t.fieldGet(t.fieldPos(c)).number(), 12, 2));
  };
  auto day = [&t](const char* c) { return runtime::DTOS(t.fieldGet(t.fieldPos(c)).date()); };
  auto text = [&t](const char* c) { return runtime::Trim(t.fieldGet(t.fieldPos(c)).text()); };
  std::vector<std::string> rows;
  // A skip that fails ends the loop as well as the end of the file does, so an unreadable table
  // cannot keep it going.
  for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1))
    rows.push_back(runtime::NTrim(t.fieldGet(t.fieldPos("ORDER")).number()) + "|" + day("PRINTEDI") + "|" +
                   money("COST") + "|" + money("CREDIT") + "|" + day("DELDATE") + "|" + text("PAYTYPE") + "|" +
                   text("CUSTORDNO") + "|" + money("BALANCE"));
  const std::string blank = runtime::DTOS(Date());
  // Four invoices with two lines each. This has to be an assertion that stops the test, because
  // the rows are indexed next.
  ASSERT_EQ(rows.size(), 8u);
  // The rows keep the order of the statement, 1004, 1010, 1001, 1003, so 1001 has rows 4 and 5 and
  // 1010 has rows 2 and 3. A zero balance on the first line keeps the amount from standing twice
  // for one invoice.
  EXPECT_EQ(rows[4], "1001|20261015|115.11|0.00|" + blank + "|||0.00") << "no balance on a line a payment follows";
  EXPECT_EQ(rows[5], "1001|" + blank + "|0.00|-50.00|20261101|Cheque|PO-1001|65.11");
  EXPECT_EQ(rows[3], "1010|" + blank + "|0.00|-4.00|" + blank + "||PO-1010|40.00") << "a payment not on file";
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0].kind, kPreview);
  EXPECT_EQ(sent_[0].pdf, "") << "only an e-mail names a PDF";
}

// While another workstation prints statements over the same report folder,
// a statement and a range are each held off and told once, nothing is sent
// and the other's line stays its own; once it has finished the statement goes.
TEST_F(Statements, AStatementWhileAnotherWorkstationPrintsStatementsIsHeldOffAndTold) {
  Ledger();
  StatementRun run = Recording();
  // Opened shared and read-only, because the other holder may still have the table. An empty
  // result can also mean that the file could not be opened.
  auto orders = [this] {
    std::vector<double> found;
    xbase::Table t;
    if (!t.open(folder_.path() + "rep/Repstate.dbf", {.shared = true, .readOnly = true}).ok()) return found;
    for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1)) found.push_back(t.fieldGet("ORDER").number());
    return found;
  };
  // The other holder fills the work table with one line for order 9999, a number no invoice here
  // has, so it is plain whose line is in the file.
  glass_testing::ReportHeldElsewhere other(std::string(REPSTATEFILE::Description().file), [] {
    REPSTATEFILE work;
    const bool filled = work.table().isOpen() && work.table().append() &&
                        work.fieldPut("ORDER", runtime::Value(9999.0)) && work.table().commit().ok();
    work.close();
    return filled;
  });
  ASSERT_TRUE(other.holding());
  // One client and a range go through different entry points, so both have to respect the other's
  // turn.
  const std::pair<const char*, std::function<int()>> prints[] = {
      {"one client", [&] { return run.ProcessOne(1, kPreview); }},
      {"a range", [&] { return run.ProcessRange("", kPrint); }},
  };
  for (const auto& [name, print] : prints) {
    sink_.shown.clear();
    EXPECT_EQ(print(), 0) << name;
    // The whole list is compared, so a range must give the refusal once and not for each client.
    EXPECT_EQ(sink_.shown, std::vector<std::string>{peldll::kReportTurnRefusedText}) << name;
    EXPECT_TRUE(sent_.empty()) << name;
    EXPECT_EQ(orders(), std::vector<double>{9999}) << name;
  }
  other.Release();
  EXPECT_EQ(run.ProcessOne(1, kPreview), 1);
  EXPECT_EQ(sent_.size(), 1u);
  // The eight lines of the ledger have taken the place of the other's single line; had the run
  // added to the table there would be nine.
  EXPECT_EQ(orders().size(), 8u);
}

TEST_F(Statements, TheHeadingsCarryTheAddressAgeingTermsCompanyAndNotes) {
  Ledger();
  StatementRun run = Recording();
  run.notes = "Closed 24 Dec. Pay by EFT.";
  ASSERT_EQ(run.ProcessOne(1, kPrint), 1);
  ASSERT_EQ(sent_.size(), 1u);
  const runtime::Array& h = sent_[0].heads;
  // The layout takes its headings by position, so their number and order are fixed. The size is
  // asserted first because the entries are then read by index.
  ASSERT_EQ(h.size(), 22u);
  EXPECT_EQ(h[0].text(), "SMITH GLAZING");
  EXPECT_EQ(h[1].text(), "9 Client Rd");
  EXPECT_EQ(h[4].text(), "TAS  -  7005");
  // The month name and the date both come from the statement date, not from the day the test runs.
  EXPECT_EQ(h[5].text(), "December");
  EXPECT_EQ(h[6].text(), "15/12/2026");
  // Positions 7 to 10 hold the ageing from oldest to current, and 12 the total: 30.00, 65.11, 0.01
  // and 0.00 make 95.12.
  EXPECT_DOUBLE_EQ(h[7].number(), 30.00);
  EXPECT_DOUBLE_EQ(h[8].number(), 65.11);
  EXPECT_DOUBLE_EQ(h[9].number(), 0.01);
  EXPECT_DOUBLE_EQ(h[10].number(), 0.00);
  EXPECT_EQ(h[11].text(), "30 Days");
  EXPECT_DOUBLE_EQ(h[12].number(), 95.12);
  EXPECT_EQ(runtime::Trim(h[14].text()), "1 Glass St");
  EXPECT_EQ(h[17].text(), "Ph. 03 6200 0000   Fax 03 6200 0001");
  // With a blank ABN the line ends after the A.C.N. and its three spaces, with no empty ABN label.
  EXPECT_EQ(h[18].text(), "A.C.N. 111 222 333   ");
  EXPECT_EQ(h[19].text(), "Closed 24 Dec. Pay by EFT.");

  // The run still has its notes; only the client's own setting keeps them off this page.
  Client(2, "QUIET CLIENT", "0", "", true);
  Invoice(3001, 2, D(2026, 12, 1), 10, 1, 0);
  ASSERT_EQ(run.ProcessOne(2, kPrint), 1);
  EXPECT_EQ(sent_.back().heads[19].text(), "") << "a client that takes no statement messages";

  // No post code (0 in its column): the country alone, no stray 0.
  {
    // Written directly, because Client() puts 7005 in the post code.
    CLIENT c;
    AddTo(c, {{"CLIENTREF", 4.0},
              {"SEARCHNAME", "NO POST CODE"},
              {"STREET1", "9 Client Rd"},
              {"COUNTRY", "TAS"},
              {"POSTCODE", 0.0},
              {"TERMS", 1.0},
              {"FAXEMAIL", "0"}});
  }
  Invoice(3002, 4, D(2026, 12, 1), 10, 1, 0);
  ASSERT_EQ(run.ProcessOne(4, kPrint), 1);
  EXPECT_EQ(sent_.back().heads[4].text(), "TAS");
}

// A head office's balance on the client list is its group's, while its
// statement lists its own invoices: the page says so and names the branches,
// also for a head office that takes no notes; a branch's page does not.
TEST_F(Statements, AHeadOfficesStatementNamesTheBranchesItsBalanceHolds) {
  // The last argument makes the head office one that takes no notes, so its page should carry the
  // text about its branches without "Pay by EFT."
  Client(10, "HARBOUR GROUP", "0", "", true);
  for (const auto& [ref, name] : {std::pair{11.0, "HARBOUR NORTH"}, std::pair{12.0, "HARBOUR SOUTH"}}) {
    CLIENT c;
    // PARENT is what ties a branch to its head office; the names and numbers of these two are what
    // the text must list.
    AddTo(c, {{"CLIENTREF", ref}, {"SEARCHNAME", name}, {"PARENT", 10.0}, {"TERMS", 1.0}, {"FAXEMAIL", "0"}});
  }
  Invoice(3101, 10, D(2026, 12, 1), 10, 1, 0);
  Invoice(3102, 11, D(2026, 12, 1), 20, 2, 0);
  StatementRun run = Recording();
  run.notes = "Pay by EFT.";
  // The text gives each branch by name with its client number in brackets, separated by commas and
  // closed with a full stop.
  const std::string group =
      "This statement lists this account's own invoices; its account balance also holds the invoices of "
      "HARBOUR NORTH (11), HARBOUR SOUTH (12).";
  const struct {
    double client;
    std::string notes;
  } cases[] = {{10, group}, {11, "Pay by EFT."}};
  // Client 11 has a parent but no branches of its own, so its page carries the run's notes and
  // nothing about a group.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.client);
    ASSERT_EQ(run.ProcessOne(c.client, kPrint), 1);
    EXPECT_EQ(sent_.back().heads[19].text(), c.notes);
  }
}

TEST_F(Statements, EmailClientsGetTheirStatementAsAPdfAndTheRestArePrinted) {
  struct Case {
    const char* name;
    const char* faxEmail;
    const char* email;
    bool emailed;
  } cases[] = {
      {"ALPHA", "1", "accounts@alpha.example", true}, {"BRAVO", "2", " bravo@example.com ", true},
      {"CHARLIE", "0", "charlie@example.com", false}, {"DELTA", "1", "", false},
      {"ECHO", " ", "echo@example.com", false},
  };
  double ref = 10;
  for (const Case& c : cases) {
    Client(ref, c.name, c.faxEmail, c.email);
    Invoice(ref * 100, ref, D(2026, 12, 1), 10, 1, 0);
    ++ref;
  }
  StatementRun run = Recording();
  // The count covers both ways out: two e-mailed and three printed.
  EXPECT_EQ(run.ProcessRange("", kEmailPdf), 5);
  ASSERT_EQ(sent_.size(), 5u);
  std::size_t mail = 0;
  // The names are in alphabetical order, as the range runs, so the statement at n belongs to the
  // case at n.
  for (std::size_t n = 0; n < 5; ++n) {
    const Case& c = cases[n];
    EXPECT_EQ(sent_[n].heads[0].text(), c.name);
    EXPECT_EQ(sent_[n].kind, c.emailed ? kEmailPdf : kPrint) << c.name;
    // In an e-mail run the printed clients are given a PDF name too. It is built from client
    // number and date, S10D20261215.pdf for client 10, so no two clients share a file.
    EXPECT_EQ(sent_[n].pdf, folder_.path() + "temp/S" + runtime::NTrim(10.0 + n) + "D20261215.pdf") << c.name;
    if (!c.emailed) continue;
    ASSERT_LT(mail, mailed_.size()) << c.name;
    // Only e-mailed clients have an entry in mailed_, so it is walked with an index of its own.
    const runtime::Array& p = mailed_[mail++];
    EXPECT_EQ(p[0].array()[0].text(), sent_[n].pdf);
    EXPECT_EQ(p[1].text(), "Please See Attached Statement For:15/12/2026.");
    EXPECT_EQ(p[2].text(), "Statement:15/12/2026");
    // The spaces around BRAVO's address must be gone by the time it reaches the mailer.
    EXPECT_EQ(p[3].array()[0].text(), runtime::AllTrim(c.email));
    // The mail parameters also carry the history line to be kept for the client, with its text
    // first and the client number second.
    const runtime::Array& history = p[6].array()[0].array();
    EXPECT_EQ(history[0].text(), "Statement:15/12/2026 emailed.");
    EXPECT_EQ(history[1].number(), 10.0 + n);
  }
  // Checked after the loop, since the loop would not notice mail sent to a client who should have
  // been printed.
  EXPECT_EQ(mailed_.size(), 2u);
}

// The end text is a beginning of a name, not a last name: "M" still takes in MOORE, and "mi" stops
// after MILLER. Case does not count, either for the end or for the order, so Mackay comes before
// MILLER. An empty end runs everyone. The numbers are out of name order, so running by number
// would fail.
TEST_F(Statements, ARangeRunsEveryNameBeginningWithTheEndText) {
  for (const auto& [ref, name] : std::vector<std::pair<double, const char*>>{
           {1, "NASH"}, {2, "MILLER"}, {3, "ADAMS"}, {4, "MOORE"}, {5, "ZED"}, {6, "Mackay"}}) {
    Client(ref, name);
    Invoice(ref * 100, ref, D(2026, 12, 1), 10, 1, 0);
  }
  struct Case {
    const char* end;
    std::vector<std::string> run;
  } cases[] = {
      {"M", {"ADAMS", "Mackay", "MILLER", "MOORE"}},
      {"mi", {"ADAMS", "Mackay", "MILLER"}},
      {"", {"ADAMS", "Mackay", "MILLER", "MOORE", "NASH", "ZED"}},
  };
  for (const Case& c : cases) {
    // Each new run records into the same list, so the names of the case before are dropped.
    sent_.clear();
    StatementRun run = Recording();
    run.ProcessRange(c.end, kPrint);
    std::vector<std::string> names;
    for (const Sent& s : sent_) names.push_back(s.heads[0].text());
    EXPECT_EQ(names, c.run) << c.end;
  }
}

TEST_F(Statements, TheEmailedStatementReadsBackFromItsPdf) {
  Ledger();
  {
    // Ledger() sets client 1 up for printing, so the record is changed to e-mail here. It is
    // locked before the fields are put and released after the commit.
    CLIENT c;
    ASSERT_TRUE(c.setOrder("CLREF") && c.seek(Value(1.0)));
    ASSERT_TRUE(c.table().lockRecord(c.recNo()));
    ASSERT_TRUE(c.fieldPut("FAXEMAIL", Value("1")) && c.fieldPut("EMAIL", Value("a@smith.example")));
    ASSERT_TRUE(c.table().commit().ok());
    c.table().unlock();
  }
  // The program's own layout is copied into the test's layouts folder, because this test really
  // draws the statement.
  fs::copy_file(std::string(GLASS_SOURCE_DIR) + "/didodevo/layouts/repstate.rpt",
                folder_.path() + "layouts/repstate.rpt");
  StatementRun run = Recording();
  // Only the printing side is the real one; the mailer still records, so the PDF is made but no
  // mail leaves.
  run.send = DefaultStatementSend("Statement(s) Print");
  run.notes = "Our office closes on 24 December.";
  ASSERT_EQ(run.ProcessOne(1, kEmailPdf), 1);
  const std::string pdf = folder_.path() + "temp/S1D20261215.pdf";
  // If there is no PDF, the first message the program showed is printed with the failure.
  ASSERT_TRUE(fs::exists(pdf)) << (sink_.shown.empty() ? "" : sink_.shown.front());
  ASSERT_EQ(mailed_.size(), 1u);
  // Needs the pdftotext tool on the machine; without it the command returns non-zero and the test
  // fails. The -layout switch keeps the text placed as on the page.
  ASSERT_EQ(std::system(("pdftotext -layout '" + pdf + "' '" + pdf + ".txt' 2>/dev/null").c_str()), 0);
  std::ifstream in(pdf + ".txt");
  std::stringstream text;
  text << in.rdbuf();
  // One text from each part of the page: client, date, company, invoice and payment lines, total,
  // terms and notes.
  for (const char* shown : {"STATEMENT", "SMITH GLAZING", "9 Client Rd", "15/12/2026", "1 Glass St", "115.11", "-50.00",
                            "65.11", "Credit Note", "95.12", "30 Days", "Our office closes on 24 December."})
    EXPECT_NE(text.str().find(shown), std::string::npos) << shown << " in:\n" << text.str();
  EXPECT_EQ(text.str().find("1005"), std::string::npos) << "an invoice after the date";
}

void AddNote(const char* title, bool active, const char* notes) {
  STATENOT n;
  AddTo(n, {{"TITLE", title}, {"ISACTIVE", active}, {"NOTES", notes}});
}

// Six active notes are added out of order, with an inactive one among them. The boxes are filled
// by title, so Zeta, the last of the six, finds no box, although it was added before Epsilon.
TEST_F(Statements, TheDialogOffersTheFirstFiveActiveNotesAndJoinsTheTickedOnes) {
  {
    REPSTATEMENT none(nullptr);
    // The dialog is not shown, so isVisible() would be false for any box; isHidden() tells whether
    // the box itself was hidden.
    for (QCheckBox* b : none.MSTATEMENTNOTE) EXPECT_TRUE(b->isHidden()) << "no active notes";
    EXPECT_EQ(none.windowTitle(), "Statement(s) Print");
  }
  AddNote("Gamma", true, "G.");
  AddNote("Alpha", true, "A.");
  AddNote("Inactive", false, "I.");
  AddNote("Beta", true, "B.");
  AddNote("Delta", true, "D.");
  AddNote("Zeta", true, "Z.");
  AddNote("Epsilon", true, "E.");
  REPSTATEMENT dialog(nullptr);
  std::vector<std::string> titles;
  for (QCheckBox* b : dialog.MSTATEMENTNOTE) {
    EXPECT_FALSE(b->isHidden());
    EXPECT_FALSE(b->isChecked());
    titles.push_back(b->text().toStdString());
  }
  EXPECT_EQ(titles, (std::vector<std::string>{"Alpha", "Beta", "Delta", "Epsilon", "Gamma"}));
  dialog.MSTATEMENTNOTE[1]->setChecked(true);
  dialog.MSTATEMENTNOTE[4]->setChecked(true);
  // Boxes 1 and 4 are Beta and Gamma. Their texts are joined with nothing between them, so a note
  // has to bring its own spacing.
  EXPECT_EQ(dialog.TickedNotes(), "B.G.");
}

// ZED is the client asked for, and the end text "A" would stop a range run after ADAMS, so a
// statement for ZED shows that the end text was not used.
TEST_F(Statements, AOneClientDialogIgnoresTheEndClientAndPreviewKeepsItOpen) {
  Client(1, "ZED");
  Invoice(100, 1, D(2026, 12, 1), 10, 1, 0);
  Client(2, "ADAMS");
  Invoice(200, 2, D(2026, 12, 1), 10, 1, 0);
  REPSTATEMENT dialog(nullptr, 1);
  Record(dialog.run);
  dialog.SETDATE(D(2026, 12, 15));
  // The first call sets a date and the second passes an empty one, which has to leave the first in
  // place.
  dialog.SETDATE(Date());
  EXPECT_EQ(dialog.statementDate(), D(2026, 12, 15)) << "an empty date changes nothing";
  dialog.ECLIENT->setText("A");
  dialog.show();
  // Pressed twice to show that the dialog can be used again after a preview: both presses send a
  // statement.
  dialog.PREVIEWBUTTON();
  dialog.PREVIEWBUTTON();
  EXPECT_TRUE(dialog.isVisible());
  ASSERT_EQ(sent_.size(), 2u);
  EXPECT_EQ(sent_[0].heads[0].text(), "ZED");
  EXPECT_EQ(dialog.CLIENTNAME->text(), "ZED");
  // Printing ends the dialog's work, so unlike a preview it closes the window.
  dialog.PRINTBUTTON();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(sent_.back().kind, kPrint);

  // No client has number 77. Nothing is made, and there is no message either, unlike for a client
  // on file who owes nothing.
  REPSTATEMENT unknown(nullptr, 77);
  Record(unknown.run);
  unknown.PREVIEWBUTTON();
  EXPECT_EQ(unknown.lastMade(), 0);
  EXPECT_TRUE(sink_.shown.empty()) << "an unknown client says nothing";
}

// Client Statements' Email over a mail server of our own: a statement that
// did not go is told by client, with the address and why, and the client's
// history keeps "Failed To Email"; the others still go.
TEST_F(Statements, AStatementNotEmailedIsToldByClientAndKeptInItsHistory) {
  // The outcome of each mail is kept in this table, which the fixture does not make.
  folder_.Create(HISTORY::Description());
  const char* const names[] = {"ALPHA", "BRAVO", "CHARLIE"};
  for (double ref = 1; ref <= 3; ++ref) {
    const std::string name = names[static_cast<int>(ref) - 1];
    // Only client 2 gets the address the refusing server case is about; the others take theirs
    // from their names.
    const std::string email = ref == 2 ? "refused@bravo.example" : runtime::Lower(name) + "@example.com";
    Client(ref, name.c_str(), "1", email.c_str());
    Invoice(ref * 100, ref, D(2026, 12, 1), 10, 1, 0);
  }
  AppSettings settings;
  settings.cEmailAccount = "accounts@clearview.example";
  // Keeps the settings with the sender's account in force until the end of the test.
  const HeldSettings held(settings);
  peldll::CorvanAppBase app;
  app.cREmoteHost = "127.0.0.1";
  // The three cases fail at different points: the server turns one recipient away, no connection
  // can be made so all three fail, and a PDF is gone before it can be attached.
  const struct {
    const char* what;
    const char* server;               // the sink's mode; empty: no server listening
    const char* missing;              // the client whose PDF is not made
    std::vector<std::string> failed;  // the clients told, in order
    const char* why;                  // in each one's reason
  } cases[] = {
      {"one address refused", "refuse-rcpt", "", {"BRAVO (refused@bravo.example)"}, "550 5.1.1 Mailbox unavailable"},
      {"the server down",
       "",
       "",
       {"ALPHA (alpha@example.com)", "BRAVO (refused@bravo.example)", "CHARLIE (charlie@example.com)"},
       ""},
      {"the attachment missing", "plain", "CHARLIE", {"CHARLIE (charlie@example.com)"}, "S3D20261215.pdf"},
  };
  int run = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<smtp_testing::SmtpSink> server;
    if (*c.server) {
      // The counter gives each server a path of its own, so mail counted in one case cannot be
      // left over from another.
      server.emplace(folder_.path() + "mail" + std::to_string(++run), c.server);
      ASSERT_GT(server->port(), 0);
      app.nREmotePort = server->port();
    } else {
      app.nREmotePort = 1;  // nothing listens there
    }
    sink_.shown.clear();
    REPSTATEMENT dialog(nullptr);
    // The statements made as PDFs where the run names them.
    dialog.run.send = [&](const std::string&, int kind, const runtime::Array& heads, const std::string& pdf) {
      // The cases use the same date and so the same file names. A PDF made in an earlier case is
      // therefore removed for the client who should have none. The callback still returns true, so
      // the loss comes to light only when the mail is put together.
      if (kind == kEmailPdf && heads[0].text() != c.missing) std::ofstream(pdf) << "%PDF-1.4 statement\n";
      if (kind == kEmailPdf && heads[0].text() == c.missing) fs::remove(pdf);
      return true;
    };
    dialog.SETDATE(D(2026, 12, 15));
    dialog.EMAILBUTTON();
    if (server) {
      // Mail that did not fail must have arrived: one failure out of three leaves two messages.
      EXPECT_EQ(server->messages(), static_cast<int>(3 - c.failed.size()));
    }
    std::string told;
    // Other messages may have been shown as well, so the report is picked out by how it begins.
    for (const std::string& text : sink_.shown)
      if (text.rfind("Failed To Email Statement(s)", 0) == 0) told = text;
    ASSERT_FALSE(told.empty()) << "told";
    std::vector<std::string> lines;
    // Splits the report at its line ends, two characters each. The last line has none, so it runs
    // to the end of the text; the next start then lies beyond the size and ends the loop.
    for (size_t from = 0, at; from <= told.size(); from = at + 2) {
      at = told.find("\r\n", from);
      if (at == std::string::npos) at = told.size();
      lines.push_back(told.substr(from, at - from));
    }
    // A heading and one line for each client that failed, asserted because the lines are indexed
    // below.
    ASSERT_EQ(lines.size(), c.failed.size() + 1) << told;
    EXPECT_EQ(lines[0], "Failed To Email Statement(s) To " + std::to_string(c.failed.size()) + " Client(s):");
    for (size_t n = 0; n < c.failed.size(); ++n) {
      EXPECT_EQ(lines[n + 1].rfind(c.failed[n] + " - ", 0), 0u) << lines[n + 1];
      // The three characters are the " - " before the reason, so a line must be longer than that
      // to hold one. This is the check that counts where the case names no wording.
      EXPECT_GT(lines[n + 1].size(), c.failed[n].size() + 3) << "a reason given: " << lines[n + 1];
      EXPECT_NE(lines[n + 1].find(c.why), std::string::npos) << lines[n + 1];
    }
    // The history is not emptied between cases. A later row overwrites an earlier one in the map,
    // so what remains is the line written in this case.
    std::map<double, std::string> history;  // each client's latest line
    HISTORY h;
    for (h.goTop(); !h.eof(); h.skip())
      history[h.fieldGet("CLIENTREF").number()] = runtime::AllTrim(h.fieldGet("DESCRIPT").text());
    for (double ref = 1; ref <= 3; ++ref) {
      const std::string name = names[static_cast<int>(ref) - 1];
      // The space after the name makes the whole name match and not just a beginning of it.
      const bool failed = std::any_of(c.failed.begin(), c.failed.end(),
                                      [&](const std::string& f) { return f.rfind(name + " ", 0) == 0; });
      EXPECT_EQ(history[ref], failed ? "Failed To Email - Statement:15/12/2026" : "Statement:15/12/2026 emailed.")
          << name;
    }
  }
}

// A run that makes no statement says why: nobody owed anything at the date.
TEST_F(Statements, ARunThatMakesNoStatementSaysNobodyOwesAnything) {
  Client(1, "ZED");
  Invoice(2001, 1, D(2026, 11, 3), 10, 1, 0);
  // The 11.00 covers 10 plus 1, and it was paid before the statement date.
  Paid(2001, 1, D(2026, 11, 9), 1, 11.00);  // paid up
  const struct {
    const char* what;
    double client;
    const char* told;
  } cases[] = {{"one client", 1, "No Statement: The Client Owes Nothing As At 15/12/2026"},
               {"every client", 0, "No Statement: No Client Owes Anything As At 15/12/2026"}};
  // Client 0 stands for a range over everyone, which has its own wording. The whole list of
  // messages is compared, so the reason is given once.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    sink_.shown.clear();
    REPSTATEMENT dialog(nullptr, c.client);
    Record(dialog.run);
    dialog.SETDATE(D(2026, 12, 15));
    dialog.PREVIEWBUTTON();
    EXPECT_EQ(dialog.lastMade(), 0);
    EXPECT_TRUE(sent_.empty());
    EXPECT_EQ(sink_.shown, std::vector<std::string>{c.told});
  }
}

// Each way a client who owes something gets no statement is told in its own
// words, never as owing nothing: another workstation printing statements, a
// work table that cannot be made on a full disk, a print that fails. No
// empty work table is left, and once there is room the statement comes out.
TEST_F(Statements, AStatementThatFailsSaysWhyAndNeverThatTheClientOwesNothing) {
  Ledger();
  const std::string work = folder_.path() + "rep/Repstate.dbf";
  // Gives 0 both for an empty table and for one that cannot be opened.
  auto rowsOfWork = [&work] {
    xbase::Table t;
    return t.open(work, {.shared = true, .readOnly = true}).ok() ? t.recCount() : 0u;
  };
  auto leftInRep = [this] {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder_.path() + "rep"))
      if (e.path().extension() != ".USE") names.push_back(e.path().filename());  // the turn's own file stays
    return names;
  };
  // The ledger has a single client, so the range run must give the same counts as the run for one
  // client.
  for (const double client : {1.0, 0.0}) {
    const std::string who = client != 0 ? "one client" : "every client";
    // Another workstation's statements hold the work table.
    {
      // The other holder writes nothing; holding the turn is enough to have the statement refused.
      glass_testing::ReportHeldElsewhere other(std::string(REPSTATEFILE::Description().file), [] { return true; });
      ASSERT_TRUE(other.holding());
      sink_.shown.clear();
      REPSTATEMENT dialog(nullptr, client);
      Record(dialog.run);
      dialog.SETDATE(D(2026, 12, 15));
      dialog.PREVIEWBUTTON();
      EXPECT_EQ(dialog.run.outcome, StatementOutcome::kTurnRefused) << who;
      EXPECT_EQ(sink_.shown, std::vector<std::string>{peldll::kReportTurnRefusedText}) << who;
    }
    // With the table gone, the next run has to create it, which is the step that must fail for
    // lack of room.
    fs::remove(work);
    // A full disk where the work table has not been made yet.
    {
      sink_.shown.clear();
      REPSTATEMENT dialog(nullptr, client);
      Record(dialog.run);
      dialog.SETDATE(D(2026, 12, 15));
      {
        // Room is short only while the button is handled. The block ends before the checks, so
        // they and the retry can use the disk.
        const glass_testing::NoRoom full;
        dialog.PREVIEWBUTTON();
      }
      EXPECT_EQ(dialog.run.outcome, StatementOutcome::kNotWritten) << who;
      ASSERT_EQ(sink_.shown.size(), 1u) << who;
      // The message begins with the fixed text and goes on with details, so only its beginning is
      // compared here.
      EXPECT_EQ(sink_.shown[0].rfind(kStatementNotWrittenText, 0), 0u) << who << ": " << sink_.shown[0];
      EXPECT_NE(sink_.shown[0].find("Repstate.dbf"), std::string::npos) << who << ": names the file";
      // EFBIG is the error for a file grown past its allowed size; the message has to carry the
      // system's own text for it.
      EXPECT_NE(sink_.shown[0].find(std::strerror(EFBIG)), std::string::npos) << who << ": and the reason";
      EXPECT_TRUE(sent_.empty()) << who;
      EXPECT_EQ(leftInRep(), std::vector<std::string>{}) << who << ": nothing half made is left";
      // With room again the same dialog prints the statement.
      sink_.shown.clear();
      // The failed attempt must leave nothing behind in the dialog that would stop a second press.
      dialog.PREVIEWBUTTON();
      EXPECT_EQ(dialog.run.outcome, StatementOutcome::kMade) << who;
      EXPECT_TRUE(sink_.shown.empty()) << who;
      EXPECT_EQ(sent_.size(), 1u) << who;
      EXPECT_EQ(rowsOfWork(), 8u) << who;
    }
    // An empty work table left by an older program is made again.
    sent_.clear();
    fs::remove(work);
    // The temporary stream creates the file and closes it at once, leaving zero bytes, which is
    // not a table that could be opened.
    std::ofstream{work};
    {
      sink_.shown.clear();
      REPSTATEMENT dialog(nullptr, client);
      Record(dialog.run);
      dialog.SETDATE(D(2026, 12, 15));
      dialog.PREVIEWBUTTON();
      EXPECT_EQ(dialog.lastMade(), 1) << who;
      EXPECT_TRUE(sink_.shown.empty()) << who;
      EXPECT_EQ(rowsOfWork(), 8u) << who;
    }
    // The printing path refuses the statement and says why.
    sent_.clear();
    {
      sink_.shown.clear();
      REPSTATEMENT dialog(nullptr, client);
      // Stands for a print that fails after the work table is written: it shows its own message
      // and returns false. The dialog must add no second message, least of all that nothing is
      // owed.
      dialog.run.send = [](const std::string&, int, const runtime::Array&, const std::string&) {
        pel2dll::WarningMessage("Unable To Print - the printer refused the job");
        return false;
      };
      dialog.SETDATE(D(2026, 12, 15));
      dialog.PREVIEWBUTTON();
      EXPECT_EQ(dialog.run.outcome, StatementOutcome::kNotPrinted) << who;
      EXPECT_EQ(sink_.shown, std::vector<std::string>{"Unable To Print - the printer refused the job"}) << who;
    }
  }
}

TEST_F(Statements, ANoteAddedInTheListIsOfferedUntilItIsSwitchedOff) {
  AddNote("Banking", true, "Pay by EFT.");
  REPSTATNOTES list(nullptr);
  EXPECT_EQ(list.windowTitle(), "List of Statement Notes");
  // ADDRECORD() opens a form for a new note, and lastForm() gives access to it.
  list.ADDRECORD();
  STATEMENTNOTESFORM* form = list.lastForm();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->windowTitle(), "Statement Note");
  EXPECT_TRUE(form->MISACTIVE->isChecked()) << "a new note starts active";
  form->MTITLE->setText("Christmas");
  form->MNOTES->setPlainText("Closed 24 December.");
  ASSERT_TRUE(form->SAVEBUTTON());
  // Carries out any deletion the saved form has asked for. The old form pointer is not used after
  // this and is fetched again below.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  {
    // A new dialog is made after the note is saved, since the notes are read when a dialog is
    // built.
    REPSTATEMENT dialog(nullptr);
    EXPECT_EQ(dialog.MSTATEMENTNOTE[0]->text(), "Banking");
    EXPECT_EQ(dialog.MSTATEMENTNOTE[1]->text(), "Christmas");
    // Ticked in reverse, to show that the order of the boxes decides and not the order of the
    // ticks.
    dialog.MSTATEMENTNOTE[1]->setChecked(true);
    dialog.MSTATEMENTNOTE[0]->setChecked(true);
    EXPECT_EQ(dialog.TickedNotes(), "Pay by EFT.Closed 24 December.") << "in box order";
  }
  // Switched off in its form, the note stays in the list but leaves the dialog.
  ASSERT_TRUE(list.notes().setOrder("title"));
  // The title order finds "Christmas" by its upper-case form, so the key is given in capitals.
  ASSERT_TRUE(list.notes().seek(Value("CHRISTMAS")));
  list.VIEWFORM();
  form = list.lastForm();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->MTITLE->text().trimmed(), "Christmas");
  EXPECT_EQ(form->MNOTES->toPlainText(), "Closed 24 December.");
  // With a table of its own, the form does not move when the list moves, so a save cannot land on
  // another note.
  EXPECT_NE(form->server(), static_cast<xbase::DataServer*>(&list.notes())) << "a note table of the form's own";
  // The list moves on to the other note and is told of a change: the form
  // keeps the note it was opened on.
  ASSERT_TRUE(list.notes().goTop());
  // Sends the notice of a record change by hand, which is when a form sharing the list's table
  // would take over the other note.
  list.notes().notify(xbase::kNotifyRecordChange);
  EXPECT_EQ(form->MTITLE->text().trimmed(), "Christmas");
  form->MISACTIVE->setChecked(false);
  // The box is changed from code, so the form is told of the edit explicitly before saving.
  form->EditChange(form->MISACTIVE);
  ASSERT_TRUE(form->SAVEBUTTON());
  // Still two rows: saving an opened note changes its record and does not add another.
  EXPECT_EQ(list.notes().table().recCount(), 2u);
  REPSTATEMENT dialog(nullptr);
  EXPECT_EQ(dialog.MSTATEMENTNOTE[0]->text(), "Banking");
  // Banking is the one active note left, so the second box has nothing to offer and is hidden
  // again.
  EXPECT_TRUE(dialog.MSTATEMENTNOTE[1]->isHidden());
}

}  // namespace
}  // namespace didodevo::reports
