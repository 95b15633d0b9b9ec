// Reports > Debtors Trial Balance through the running program: chosen from
// its line on the Accounts Receivable bar, posting only, with the date
// stamped and the dialog closed; refused for a user without the right to
// post, with nothing written and the dialog kept.
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <map>

#include "didodevo/accounts/windows/deposits_report.h"
#include "didodevo/accounts/trial_balance.h"
#include "didodevo/accounts/windows/trial_balance_dialog.h"
#include "didodevo/clients/client_rules.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/reports/repatb.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/settings/security_word.h"
#include "peldll/tables/row_lock.h"
#include "platform/runtime/strfuncs.h"
#include "helpers/pel3dll/paths.h"
#include "tests/didodevo/app/menu_line.h"
#include "tests/didodevo/app/pdf_text.h"
#include "tests/didodevo/app/shell_fixture.h"
#include "tests/didodevo/reports/report_held_elsewhere.h"
#include "tests/support/test_paths.h"

namespace didodevo::accounts {
namespace trial_balance_dialog_test {

using runtime::Date;
using runtime::Value;

// Appends one row and fills it by column name. The ASSERTs return from this helper only, so a
// failed append marks the test failed while its caller runs on; a column that cannot be put is
// named and the remaining ones are still tried.
template <class Table>
void Add(const std::map<std::string, Value>& values) {
  Table t;
  ASSERT_TRUE(peldll::AppendRow(t.table()));
  for (const auto& [column, value] : values) EXPECT_TRUE(t.fieldPut(column, value)) << column;
  ASSERT_TRUE(peldll::Release(t.table()));
}

// Finds the client through the CLREF order and reads one column. A value that is not a number
// comes back as 0, so an expected 0 also holds for a column never written.
double Figure(double client, const char* column) {
  didodevo::CLIENT c;
  EXPECT_TRUE(c.setOrder("CLREF") && c.seek(Value(client)));
  const Value v = c.fieldGet(column);
  return v.isNumber() ? v.number() : 0;
}

// The date on the first GLASS row, or a blank date when there is no row or the column holds no
// date; the tests read blank as "nothing posted".
Date Stamped() {
  didodevo::GLASS g;
  const Value v = g.goTop() ? g.fieldGet("ATBDATE") : Value();
  return v.isDate() ? v.date() : Date();
}

// Each test starts with client 1 owing a single invoice, 5001 for 60.00, printed in January 2026
// and with no payment against it, so a posting as at March has one figure to place.
class TrialBalanceLine : public shelltest::ProgramShell {
 protected:
  void SetUp() override {
    edition_ = didodevo::kFullEdition;
    ASSERT_TRUE(Start());
    peldll::ModuleID(didodevo::clients::kModuleAccounts);
    Add<didodevo::CLIENT>({{"CLIENTREF", 1.0}, {"SEARCHNAME", std::string("Harbour Glaziers")}});
    Add<didodevo::INVOICE>({{"ORDER", 5001.0},
                            {"CLIENTREF", 1.0},
                            {"PRINTEDI", Date::FromYmd(2026, 1, 10)},
                            {"INVDATE", Date::FromYmd(2026, 1, 8)},
                            {"COST", 60.0},
                            {"BAL", 60.0}});
  }
  // The module chosen in SetUp is not held in the fixture and would outlast it, so it is reset
  // here for the next test.
  void TearDown() override { peldll::ModuleID(-1); }
  // Goes the user's way: the Accounts Receivable module first, since the line is on its bar, then
  // the line itself. Callers must check for null.
  REPORTATB* Open() {
    EXPECT_EQ(Shell().runCommand("MODULEAR"), gui::Answered::kShell);
    shelltest::Activate(Shell());
    EXPECT_TRUE(shelltest::ChooseLine("REPORTATB")) << "the Reports menu line answers";
    // A visible top-level dialog is preferred; the search among the shell's children is the
    // fallback, which does not look at visibility and gives null if there is none.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<REPORTATB*>(w); d && d->isVisible()) return d;
    return Shell().findChild<REPORTATB*>();
  }
};

TEST_F(TrialBalanceLine, PostsFromItsLineAndNeedsTheRightToPost) {
  const Date atb = Date::FromYmd(2026, 3, 31);
  // A run that goes through may destroy the dialog; QPointer then turns null, where a plain
  // pointer would dangle at the last check.
  QPointer<REPORTATB> d = Open();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->windowTitle(), "Debtor's Trial Balance");
  EXPECT_EQ(d->ATBDATE(), Date::Today().addDays(-1));
  EXPECT_EQ(d->PROCESS(), 1);
  d->ATBDATE(atb);
  d->findChild<QRadioButton*>("POSTONLY")->click();
  EXPECT_EQ(d->PROCESS(), 2);

  // The rights are a bit mask held by the running program. The dialog is already open when the
  // posting right is taken away, so the refusal tested is the one made at the print button, not at
  // the menu.
  const int32_t all = app_->nSecurity;
  app_->nSecurity = static_cast<int32_t>(didodevo::rights::kAccountsReceivable);
  d->printButton->click();
  const std::vector<std::string> told = sink_.texts();
  EXPECT_NE(std::find(told.begin(), told.end(), "You Do Not Have The Right To Post Debtors Trial Balance"), told.end());
  EXPECT_TRUE(d->isVisible()) << "refused: the dialog stays";
  EXPECT_TRUE(Stamped().isBlank());
  EXPECT_DOUBLE_EQ(Figure(1, "OVERDUE2A"), 0);

  app_->nSecurity = static_cast<int32_t>(didodevo::rights::kAccountsReceivable | didodevo::rights::kPostReceivables);
  d->printButton->click();
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  EXPECT_EQ(Stamped(), atb);
  // Ageing counts calendar months: January to March is two, so the 60 skips DUEA (one month) and
  // lands whole in OVERDUEA.
  EXPECT_DOUBLE_EQ(Figure(1, "DUEA"), 0);
  EXPECT_DOUBLE_EQ(Figure(1, "OVERDUEA"), 60) << "January against March: 60 days";
  EXPECT_TRUE(d.isNull() || !d->isVisible()) << "a run that went through closes the dialog";
  // Only EXPECTs stand between saving the rights and this line, and they do not return, so the
  // rights are put back even when a check fails.
  app_->nSecurity = all;
}

// A mistyped date to balance to is refused as no date (an empty one is
// asked for as ever): nothing posted, the dialog open, the date focused.
TEST_F(TrialBalanceLine, AMistypedDateIsToldAsNoDate) {
  QPointer<REPORTATB> d = Open();
  ASSERT_NE(d, nullptr);
  d->findChild<QRadioButton*>("POSTONLY")->click();
  // "250" as the date's mask shows it.
  for (const char* typed : {"32/13/2026", "25/0/", "29/02/2027", ""}) {
    SCOPED_TRACE(typed);
    d->atbDate->setText(typed);
    // Emptied before each click, so the last text told can only belong to this date.
    sink_.boxes.clear();
    d->printButton->click();
    const std::vector<std::string> told = sink_.texts();
    ASSERT_FALSE(told.empty());
    // An empty string's first character is the terminator, so the last case picks the request for
    // a date instead of the complaint.
    EXPECT_EQ(told.back(), *typed ? std::string("Not A Date: ") + typed + " - Dates Are dd/mm/yyyy"
                                  : std::string("Please Enter The Date To Balance To"));
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(Stamped().isBlank()) << "nothing posted";
  }
  EXPECT_EQ(d->focusWidget(), d->atbDate);
}

// The other month-end lines answer on the Accounts Receivable bar.
// While another workstation prints the trial balance over the same report
// folder, a balance with its listing is held off before anything is posted,
// told why, and the other's listing stays its own.
TEST_F(TrialBalanceLine, ABalanceWhileAnotherWorkstationPrintsTheListingIsHeldOffBeforeItPosts) {
  // Reads the listing from the file itself, shared and read-only, and gives the trimmed ACCOUNT of
  // each row. A file that cannot be opened gives an empty list, which fails the comparison with
  // the other workstation's row.
  auto accounts = [] {
    std::vector<std::string> found;
    xbase::Table t;
    if (!t.open(pel3dll::SetRepPath() + std::string(didodevo::REPATB::Description().file),
                {.shared = true, .readOnly = true})
             .ok())
      return found;
    for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1))
      found.push_back(runtime::AllTrim(t.fieldGet("ACCOUNT").text()));
    return found;
  };
  // The callback writes one marker row and closes the table before reporting success. The holder
  // stays in scope to the end of the test, so it spans the click and the reading back.
  glass_testing::ReportHeldElsewhere other(std::string(didodevo::REPATB::Description().file), [] {
    didodevo::REPATB work;
    const bool filled = work.isOpen() && work.table().append() &&
                        work.fieldPut("ACCOUNT", Value(std::string("OTHER WORKSTATION"))) && work.table().commit().ok();
    work.close();
    return filled;
  });
  ASSERT_TRUE(other.holding());
  QPointer<REPORTATB> d = Open();
  ASSERT_NE(d, nullptr);
  d->ATBDATE(Date::FromYmd(2026, 3, 31));
  EXPECT_EQ(d->PROCESS(), 1) << "post and list";
  sink_.boxes.clear();
  d->printButton->click();
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  // The whole list is compared, not searched: the refusal must be the only thing told.
  EXPECT_EQ(sink_.texts(), std::vector<std::string>{peldll::kReportTurnRefusedText});
  EXPECT_TRUE(Stamped().isBlank()) << "nothing posted";
  EXPECT_DOUBLE_EQ(Figure(1, "OVERDUEA"), 0);
  EXPECT_EQ(accounts(), std::vector<std::string>{"OTHER WORKSTATION"});
  EXPECT_TRUE(!d.isNull() && d->isVisible()) << "held off: the dialog stays";
}

TEST_F(TrialBalanceLine, TheMonthEndLinesAreReachable) {
  ASSERT_EQ(Shell().runCommand("MODULEAR"), gui::Answered::kShell);
  shelltest::Activate(Shell());
  for (const char* symbol : {"REPDEPOSITS", "REPINVOICEFIX", "INVOICEARCHIVE"})
    EXPECT_TRUE(shelltest::LineEnabled(symbol)) << symbol;
  ASSERT_TRUE(shelltest::ChooseLine("REPDEPOSITS"));
  // Unlike the trial balance dialog, this report opens as a window inside the shell's MDI area, so
  // it is found as the active subwindow.
  QMdiSubWindow* frame = Shell().mdiArea()->activeSubWindow();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->widget()->windowTitle(), "Deposits Report");
}

// Deposits prints through the payment allocation's work table and layout:
// every row and the heading read back from the PDF.
TEST_F(TrialBalanceLine, TheDepositsReportPrintsItsRowsWhole) {
  namespace fs = std::filesystem;
  // The layout is copied from the source tree to the folder the program reads layouts from,
  // replacing any copy already there.
  const fs::path layout = fs::path(GLASS_SOURCE_DIR) / "didodevo" / "layouts" / "reppaloc.rpt";
  fs::copy_file(layout, fs::path(pel3dll::SetRptPath()) / "reppaloc.rpt", fs::copy_options::overwrite_existing);
  const Date today = Date::Today();
  Add<didodevo::INVOICE>({{"ORDER", 5002.0}, {"CLIENTREF", 1.0}, {"COST", 400.0}});  // not invoiced
  Add<didodevo::PAYMENT>({{"PAYREF", 7.0},
                          {"CLIENTREF", 1.0},
                          {"PAYDATE", today},
                          {"AMOUNT", 330.0},
                          {"ALLOCATED", 200.0},
                          {"PTYPE", 2.0},
                          {"DESCRIPT", std::string("Shopfront deposit")}});
  // Ties payment 7 to order 5002 for the 200 its ALLOCATED column states, leaving 130 of the 330
  // unallocated. Payment 8 gets no such row and stays wholly on account.
  Add<didodevo::DELIVERYBASE>({{"PAYREF", 7.0}, {"ORDER", 5002.0}, {"CREDIT", 200.0}, {"TRANTYPE", 1.0}});
  Add<didodevo::PAYMENT>({{"PAYREF", 8.0},
                          {"CLIENTREF", 1.0},
                          {"PAYDATE", today},
                          {"AMOUNT", 110.0},
                          {"PTYPE", 2.0},
                          {"DESCRIPT", std::string("Held on account")}});
  ASSERT_EQ(Shell().runCommand("MODULEAR"), gui::Answered::kShell);
  shelltest::Activate(Shell());
  ASSERT_TRUE(shelltest::ChooseLine("REPDEPOSITS"));
  QMdiSubWindow* frame = Shell().mdiArea()->activeSubWindow();
  ASSERT_NE(frame, nullptr);
  auto* report = qobject_cast<REPDEPOSITS*>(frame->widget());
  ASSERT_NE(report, nullptr);
  // Builds the work table, which must exist before its rows are counted and printed.
  report->ProcessButton();
  ASSERT_NE(report->Table(), nullptr);
  ASSERT_EQ(report->Table()->recCount(), 2u) << "the month's two payments";
  const std::string pdf = pel3dll::SetTempPath() + "reppaloc.pdf";
  // A PDF left by an earlier run would satisfy the exists check below, so it is removed first.
  fs::remove(pdf);
  EXPECT_TRUE(report->PrintReport(3));
  ASSERT_TRUE(fs::exists(pdf)) << (sink_.texts().empty() ? "" : sink_.texts().back());
  const std::string text = shelltest::PdfText(pdf);
  for (const char* shown : {"Deposits Report", "Harbour Glaziers", "Shopfront deposit", "Held on account", "5002",
                            "330.00", "200.00", "110.00", "Grand Total"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in:\n" << text;
  // The layout is shared with the payment allocation report, whose caption must not appear on this
  // one.
  EXPECT_EQ(text.find("Payment Allocation Report"), std::string::npos) << "its own caption";
  report->close();
}

}  // namespace trial_balance_dialog_test
}  // namespace didodevo::accounts
