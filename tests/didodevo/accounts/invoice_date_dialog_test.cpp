// Accounts Receivable > System > "Set Invoice Date" through the running
// program: the date for all users, for this workstation only, or today for
// every user from now on; the use-today box at opening; an empty date and
// Cancel storing nothing new.
#include <QApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdlib>
#include <QTest>
#include <optional>
#include <string>

#include "didodevo/accounts/stock_movement_date.h"
#include "didodevo/accounts/windows/invoice_date_dialog.h"
#include "didodevo/orders/order_delivery.h"
#include "didodevo/clients/client_rules.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/security_word.h"
#include "helpers/pel2dll/record_edit.h"
#include "tests/didodevo/app/menu_line.h"
#include "tests/didodevo/app/shell_fixture.h"

namespace didodevo::accounts {
namespace invoice_date_dialog_test {

using runtime::Date;
using runtime::Value;

// Opens the invoice date and stock movement date dialogs by shell command or menu line, works
// their fields and buttons, and compares the outcome in two places: the settings record read back
// from the table and the date the getters answer for this run. The record is filled before a
// dialog opens, because the dialogs read it, and may write to it, while opening. This run's own
// dates are kept apart from the record and outlive a dialog, so the fixtures and the table loops
// reset them. The stock movement fixture extends the invoice one, so a test can seed both dates
// and see that saving one leaves the other alone.
struct Stored {
  Date date;
  bool useToday;
};

// Opens the table anew on each call, so the answer is what was committed and not what a dialog's
// fields show.
Stored Settings() {
  didodevo::GCP gcp;
  return {gcp.fieldGet("INVPDATE").date(), gcp.fieldGet("USEINVDATE").logic()};
}

class InvoiceDateDialog : public shelltest::ProgramShell {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Start());
    // Set by hand because these tests run the dialog's command directly, without first choosing
    // the accounts module in the shell.
    peldll::ModuleID(didodevo::clients::kModuleAccounts);
    didodevo::orders::ResetWorkingInvoiceDate();
  }
  void TearDown() override {
    // Both values are shared beyond the fixture: a session date or module left behind would carry
    // into the next test.
    didodevo::orders::ResetWorkingInvoiceDate();
    peldll::ModuleID(-1);
  }
  // Writes the date and the mode in one commit, so a test does not start from a mix of old and
  // new. The edit tests false when the lock was not had. The function returns void because
  // ASSERT_TRUE needs that.
  static void Store(Date date, bool useToday) {
    didodevo::GCP gcp;
    pel2dll::RecordEdit edit(gcp, pel2dll::EditMode::kLock);
    ASSERT_TRUE(edit && edit.put("INVPDATE", Value(date)) && edit.put("USEINVDATE", Value(useToday)));
    ASSERT_TRUE(edit.commit());
  }
  // Runs the command, then looks for a visible dialog among the top-level windows, which passes
  // over hidden ones from earlier rows. Failing that it answers a child of the shell, or null, so
  // callers check the pointer first.
  SETINVOICEDATE* Open() {
    EXPECT_EQ(Shell().runCommand("SETINVOICEDATE"), gui::Answered::kCreated);
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<SETINVOICEDATE*>(w); d && d->isVisible()) return d;
    return Shell().findChild<SETINVOICEDATE*>();
  }
  const Date today_ = Date::Today();
  // Two different days, so a result shows which date it came from. Both lie ahead because a past
  // stored date is moved to today while today is in use; three days ahead stays as stored.
  const Date ahead_ = Date::Today().addDays(3);
  const Date later_ = Date::Today().addDays(10);
};

TEST_F(InvoiceDateDialog, OpensOnTheDateInUseWithTheFocusOnIt) {
  Store(ahead_, false);
  SETINVOICEDATE* d = Open();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->windowTitle(), "Set Invoice Date");
  EXPECT_EQ(d->MDATE(), ahead_);
  EXPECT_FALSE(d->INVOICEBOX());
  EXPECT_TRUE(d->sessionButton->isEnabled());
  // Focus settles as pending events are handled, so it is checked after them.
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), d->mDate);
}

// Each row: the mode at opening, what the user does, what is stored after
// and the date this workstation then prints with.
TEST_F(InvoiceDateDialog, SaveToServerSessionAndCancel) {
  enum class Press { kServer, kSession, kCancel };
  // The fields after and workstation differ in the session row alone: the record keeps ahead_
  // while this run prints with later_.
  struct Case {
    const char* name;
    bool useTodayAtOpening;
    bool clickBox;
    bool emptyDate;
    Press press;
    Stored after;
    Date workstation;
  };
  // For example, the "unticked" row opens ticked, the click clears the box, and the save stores
  // later_ with the mode off. In the "ticked" row later_ is put in the field as well, yet ahead_
  // stays stored, which shows that the date is passed over in that mode.
  const Case cases[] = {
      {"never touched: the date for all users", false, false, false, Press::kServer, {later_, false}, later_},
      {"ticked: today for everyone from now on, the date not stored",
       false,
       true,
       false,
       Press::kServer,
       {ahead_, true},
       ahead_},
      {"ticked at opening: the mode stays", true, false, false, Press::kServer, {ahead_, true}, ahead_},
      {"unticked: the mode off and the date for all users", true, true, false, Press::kServer, {later_, false}, later_},
      {"an empty date keeps the stored one", false, false, true, Press::kServer, {ahead_, false}, ahead_},
      {"this workstation only", false, false, false, Press::kSession, {ahead_, false}, later_},
      {"Cancel stores nothing", false, true, false, Press::kCancel, {ahead_, false}, ahead_},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the session row's later_ would still be answered in the Cancel row, which
    // expects ahead_.
    didodevo::orders::ResetWorkingInvoiceDate();
    Store(ahead_, c.useTodayAtOpening);
    SETINVOICEDATE* d = Open();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->INVOICEBOX(), c.useTodayAtOpening);
    // The box counts as touched from the start when it opens ticked, and as untouched when it
    // opens clear.
    EXPECT_EQ(d->touched(), c.useTodayAtOpening);
    if (c.clickBox) d->invoiceBox->click();
    // The click has already toggled the box, so its present state, not the one at opening, decides
    // what is enabled.
    EXPECT_EQ(d->sessionButton->isEnabled(), !d->INVOICEBOX()) << "no session date while today is used";
    EXPECT_EQ(d->mDate->isEnabled(), !d->INVOICEBOX());
    d->MDATE(c.emptyDate ? Date() : later_);
    switch (c.press) {
      case Press::kServer:
        d->saveButton->click();
        break;
      case Press::kSession:
        d->sessionButton->click();
        break;
      case Press::kCancel:
        d->cancelButton->click();
        break;
    }
    EXPECT_FALSE(d->isVisible()) << "the dialog closes";
    const Stored s = Settings();
    EXPECT_EQ(s.date, c.after.date);
    EXPECT_EQ(s.useToday, c.after.useToday);
    // An empty date with mode 0 asks for the date in use: this run's if one was set, otherwise the
    // stored one.
    EXPECT_EQ(didodevo::orders::GETINVOICEDATE(Date(), 0), c.workstation);
    d->close();
    QApplication::processEvents();
  }
}

// What this workstation keeps for its session reaches no other: a run that
// starts afresh reads the date stored for all users.
TEST_F(InvoiceDateDialog, ASessionDateStaysWithItsRun) {
  Store(ahead_, false);
  SETINVOICEDATE* d = Open();
  ASSERT_NE(d, nullptr);
  d->MDATE(later_);
  d->SAVESESSION();
  EXPECT_EQ(didodevo::orders::GETINVOICEDATE(Date(), 0), later_);
  // Stands in for a restart: with the session date dropped, ahead_ comes back, so the session save
  // did not reach the record.
  didodevo::orders::ResetWorkingInvoiceDate();
  EXPECT_EQ(didodevo::orders::GETINVOICEDATE(Date(), 0), ahead_);
}

// With today in use, a stored date in the past moves to today as the
// dialog reads it.
TEST_F(InvoiceDateDialog, UsingTodayMovesAPastStoredDateToToday) {
  Store(today_.addDays(-5), true);
  SETINVOICEDATE* d = Open();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->INVOICEBOX());
  EXPECT_EQ(d->MDATE(), today_);
  // The record itself has changed although no button was pressed; opening the dialog is enough.
  EXPECT_EQ(Settings().date, today_);
}

// Tries each right alone, which is refused, then both joined by a bitwise or, which opens the
// dialog. The word is changed on the running program, so the rights are looked up when the command
// runs, not just at start.
TEST_F(InvoiceDateDialog, NeedsTheModuleAndRight0x1) {
  using rights = didodevo::rights;
  for (uint32_t word : {rights::kAccountsReceivable, rights::kAlterInvoicePostPrinting}) {
    app_->nSecurity = static_cast<int32_t>(word);
    EXPECT_EQ(Shell().runCommand("SETINVOICEDATE"), gui::Answered::kRefused) << word;
  }
  app_->nSecurity = static_cast<int32_t>(rights::kAccountsReceivable | rights::kAlterInvoicePostPrinting);
  EXPECT_NE(Open(), nullptr);
}

// Accounts Receivable > System > Set Invoice Date in the full edition, chosen
// as a user chooses it (and pictured there).
class InvoiceDateLine : public InvoiceDateDialog {
 protected:
  // Set in the constructor so that it is in place before the inherited SetUp starts the program.
  InvoiceDateLine() { edition_ = didodevo::kFullEdition; }
};

TEST_F(InvoiceDateLine, OpensFromItsLineOnTheAccountsBar) {
  ASSERT_EQ(Shell().runCommand("MODULEAR"), gui::Answered::kShell);
  Store(ahead_, false);
  Shell().move(0, 0);
  shelltest::Activate(Shell());
  ASSERT_TRUE(shelltest::ChooseLine("SETINVOICEDATE"));
  SETINVOICEDATE* d = nullptr;
  // Choosing a menu line answers only whether it worked, so the dialog is looked for among the
  // visible windows.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* found = qobject_cast<SETINVOICEDATE*>(w); found && found->isVisible()) d = found;
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->MDATE(), ahead_);
  // The picture is taken only when the variable names a folder; the rounds of events let the
  // dialog finish drawing first.
  if (const char* dir = std::getenv("GLASS_SCREENSHOT_DIR")) {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_TRUE(d->grab().save(QString("%1/set-invoice-date.png").arg(dir), "PNG"));
  }
  // Enter is "Save To Server".
  d->MDATE(later_);
  // The key goes to the dialog and not to a button, so this also proves which button is the
  // default.
  QTest::keyClick(d, Qt::Key_Return);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  EXPECT_EQ(Settings().date, later_);
}

// --- the stock movement date

class StockMovementDate : public InvoiceDateDialog {
 protected:
  // The base goes first because the program must be running before the rest; TearDown undoes the
  // two in reverse.
  void SetUp() override {
    InvoiceDateDialog::SetUp();
    ResetWorkingStockMovementDate();
  }
  void TearDown() override {
    ResetWorkingStockMovementDate();
    InvoiceDateDialog::TearDown();
  }
  static Date StoredMovementDate() { return didodevo::GCP().fieldGet("STMOVDATE").date(); }
  // Touches this one field, so the invoice date and its mode stay as they were. An empty date
  // clears it, which is how tests set up "nothing stored".
  static void StoreMovementDate(Date date) {
    didodevo::GCP gcp;
    pel2dll::RecordEdit edit(gcp, pel2dll::EditMode::kLock);
    ASSERT_TRUE(edit && edit.put("STMOVDATE", Value(date)));
    ASSERT_TRUE(edit.commit());
  }
  SETSTOCKMOVEMENTDATE* OpenMovement() {
    EXPECT_EQ(Shell().runCommand("SETSTOCKMOVEMENTDATE"), gui::Answered::kCreated);
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<SETSTOCKMOVEMENTDATE*>(w); d && d->isVisible()) return d;
    return Shell().findChild<SETSTOCKMOVEMENTDATE*>();
  }
};

TEST_F(StockMovementDate, OpeningWithNoneStoredStoresTodayForAllUsers) {
  StoreMovementDate(Date());
  // Use-today is switched on to show that it neither disables this dialog's date field nor is
  // altered by its save.
  Store(ahead_, true);
  SETSTOCKMOVEMENTDATE* d = OpenMovement();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->windowTitle(), "Set Stock Movement Date");
  EXPECT_EQ(d->dateLabel->text(), "Stock Movement Date:");
  EXPECT_TRUE(d->sessionButton->isHidden());
  EXPECT_TRUE(d->invoiceBox->isHidden());
  EXPECT_TRUE(d->mDate->isEnabled()) << "the invoice date's use-today mode plays no part";
  EXPECT_EQ(d->MDATE(), today_);
  // Stored by the opening alone, before any save.
  EXPECT_EQ(StoredMovementDate(), today_);
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), d->mDate);
  // Save To Server: the date for all users; the invoice date stays.
  d->MDATE(later_);
  d->saveButton->click();
  EXPECT_FALSE(d->isVisible());
  EXPECT_EQ(StoredMovementDate(), later_);
  EXPECT_EQ(GETSTOCKMOVEMENTDATE(Date(), 0), later_);
  EXPECT_EQ(Settings().date, ahead_);
  EXPECT_TRUE(Settings().useToday);
}

// Each row: the date stored and this run's before, the getter's call, what
// it answers and what is stored after.
TEST_F(StockMovementDate, TheGettersModes) {
  // Mode 0 reads, 1 sets the date for this run and 2 stores it for all users. The field answer is
  // what the call returns, after is what the record then holds; in the "this run only" row they
  // are later_ and ahead_.
  struct Case {
    const char* name;
    Date stored, run;
    Date given;
    int mode;
    Date answer, after;
  };
  const Date none;
  // In the row "all users, an empty date keeps the stored one" the run already has later_, but
  // mode 2 with no date answers ahead_: the stored date wins over the run's own.
  const Case cases[] = {
      {"read: the stored date", ahead_, none, none, 0, ahead_, ahead_},
      {"read, nothing stored: today, stored", none, none, none, 0, today_, today_},
      {"this run only", ahead_, none, later_, 1, later_, ahead_},
      {"this run's date is read back", ahead_, later_, none, 0, later_, ahead_},
      {"all users", ahead_, none, later_, 2, later_, later_},
      {"all users, an empty date keeps the stored one", ahead_, later_, none, 2, ahead_, ahead_},
      {"all users, nothing stored nor given: today", none, none, none, 2, today_, today_},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StoreMovementDate(c.stored);
    ResetWorkingStockMovementDate();
    // Gives the run a date through the getter itself, a read and then mode 1. Rows with a blank
    // run date start with none.
    if (!c.run.isBlank()) {
      (void)GETSTOCKMOVEMENTDATE(Date(), 0);
      (void)GETSTOCKMOVEMENTDATE(c.run, 1);
    }
    // The call comes before the record is read, since it may write: with nothing stored, even mode
    // 0 stores today.
    EXPECT_EQ(GETSTOCKMOVEMENTDATE(c.given, c.mode), c.answer);
    EXPECT_EQ(StoredMovementDate(), c.after);
  }
}

// Another workstation holds the settings record: nothing is stored, and the
// date worked out is still this run's.
TEST_F(StockMovementDate, ALockedSettingsRecordStoresNothing) {
  StoreMovementDate(ahead_);
  didodevo::GCP other;
  // Lives to the end of the test, so the record is locked during both getter calls.
  pel2dll::RecordEdit held(other, pel2dll::EditMode::kLock);
  ASSERT_TRUE(held);
  EXPECT_EQ(GETSTOCKMOVEMENTDATE(later_, 2), later_);
  // A plain read still answers later_, so the refused store did not lose the date for this run.
  EXPECT_EQ(GETSTOCKMOVEMENTDATE(Date(), 0), later_);
  EXPECT_EQ(StoredMovementDate(), ahead_);
}

// A typed date that is no date, or a settings record another workstation
// holds, on either dialog's Save (and the invoice date's session save): told
// in words, nothing stored, the dialog left open with the typing; after a
// non-date the session's date stays too.
TEST_F(StockMovementDate, ANonDateOrAHeldSettingsRecordIsToldAndTheDialogStaysOpen) {
  enum class Dialog { kInvoiceServer, kInvoiceSession, kMovement };
  const Dialog dialogs[] = {Dialog::kInvoiceServer, Dialog::kInvoiceSession, Dialog::kMovement};
  // "250" as the date's mask shows it.
  const char* typings[] = {"32/13/2026", "25/0/", "29/02/2027", nullptr};  // nullptr: a date, the record held
  for (Dialog which : dialogs) {
    for (const char* typed : typings) {
      SCOPED_TRACE(std::string(typed ? typed : "held") + " on dialog " + std::to_string(static_cast<int>(which)));
      if (which == Dialog::kInvoiceSession && typed == nullptr) continue;  // the session writes no record
      didodevo::orders::ResetWorkingInvoiceDate();
      ResetWorkingStockMovementDate();
      Store(ahead_, false);
      StoreMovementDate(ahead_);
      SETINVOICEDATE* d = which == Dialog::kMovement ? OpenMovement() : Open();
      ASSERT_NE(d, nullptr);
      // The held case types a good date, so the lock is the only cause left for a refusal.
      const QString text = typed ? QString(typed) : QString::fromStdString(runtime::DTOC(later_));
      d->mDate->setText(text);
      // Optional, so that the lock is taken in the held case alone and can be let go before the
      // pass ends.
      std::optional<pel2dll::RecordEdit> held;
      didodevo::GCP other;
      if (typed == nullptr) {
        // Locked after the dialog has opened, so it is the save that meets the lock and not the
        // opening.
        held.emplace(other, pel2dll::EditMode::kLock);
        ASSERT_TRUE(*held);
      }
      // Drops boxes shown earlier, so the last one must come from this click.
      sink_.boxes.clear();
      (which == Dialog::kInvoiceSession ? d->sessionButton : d->saveButton)->click();
      EXPECT_TRUE(d->isVisible()) << "the dialog stays open";
      ASSERT_FALSE(sink_.boxes.empty()) << "told";
      if (typed) {
        EXPECT_EQ(sink_.boxes.back().text, std::string("Not A Date: ") + typed + " - Dates Are dd/mm/yyyy");
        EXPECT_EQ(d->focusWidget(), d->mDate);
      } else {
        const std::string start =
            which == Dialog::kMovement ? "Stock Movement Date Not Saved - " : "Invoice Date Not Saved - ";
        // A find from the end limited to position 0 matches only at the start, so the reason after
        // the dash may vary.
        EXPECT_EQ(sink_.boxes.back().text.rfind(start, 0), 0u) << sink_.boxes.back().text;
      }
      EXPECT_EQ(d->mDate->text(), text) << "the typing stays";
      // Released before the next pass, whose Store needs the same lock.
      held.reset();
      EXPECT_EQ(Settings().date, ahead_) << "nothing stored";
      EXPECT_EQ(StoredMovementDate(), ahead_);
      // Left out for the held case, where a refused store can still leave the typed date as this
      // run's, as the locked record test shows.
      if (typed) {
        EXPECT_EQ(didodevo::orders::GETINVOICEDATE(Date(), 0), ahead_) << "nor this workstation's";
        EXPECT_EQ(GETSTOCKMOVEMENTDATE(Date(), 0), ahead_);
      }
      d->close();
      QApplication::processEvents();
    }
  }
}

class StockMovementDateLine : public StockMovementDate {
 protected:
  StockMovementDateLine() { edition_ = didodevo::kFullEdition; }
};

// The same path as the invoice date's line test: the accounts bar must be up before its line can
// be chosen, and the date stored before the dialog opens.
TEST_F(StockMovementDateLine, OpensFromItsLineOnTheAccountsBar) {
  ASSERT_EQ(Shell().runCommand("MODULEAR"), gui::Answered::kShell);
  StoreMovementDate(ahead_);
  Shell().move(0, 0);
  shelltest::Activate(Shell());
  ASSERT_TRUE(shelltest::ChooseLine("SETSTOCKMOVEMENTDATE"));
  SETSTOCKMOVEMENTDATE* d = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* found = qobject_cast<SETSTOCKMOVEMENTDATE*>(w); found && found->isVisible()) d = found;
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->MDATE(), ahead_);
  if (const char* dir = std::getenv("GLASS_SCREENSHOT_DIR")) {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_TRUE(d->grab().save(QString("%1/set-stock-movement-date.png").arg(dir), "PNG"));
  }
  // Enter is "Save To Server".
  d->MDATE(later_);
  QTest::keyClick(d, Qt::Key_Return);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  EXPECT_EQ(StoredMovementDate(), later_);
}

}  // namespace invoice_date_dialog_test
}  // namespace didodevo::accounts
