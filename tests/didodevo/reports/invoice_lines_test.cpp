// "Print Debtor Invoices" from its line of the Accounts Receivable bar in
// the running program: it opens with its caption, the process date first
// and the re-print controls hidden, and Escape closes it touching nothing.
// With GLASS_SCREENSHOT_DIR set, a picture of it.
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QApplication>
#include <QPointer>
#include <QDir>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/orders/windows/order_list.h"
#include "didodevo/reports/windows/invoice_dialog.h"
#include "didodevo/reports/windows/invoice_list_report.h"
#include "didodevo/reports/windows/invoice_turn.h"
#include "peldll/reports/work_table_guard.h"
#include "tests/didodevo/app/shell_picture.h"
#include "platform/runtime/strfuncs.h"
#include <utility>
#include <vector>
#include "peldll/app/app_accessors.h"
#include "peldll/app/colour_schemes.h"
#include "peldll/app/corvan_menu.h"
#include "tests/didodevo/app/shell_fixture.h"

namespace didodevo::reports {
namespace {

// Each test runs against a program shell started for it alone. If Start() fails, the assertion in
// SetUp makes gtest skip the test body but still run TearDown.
class InvoiceLines : public shelltest::ProgramShell {
 protected:
  void SetUp() override {
    edition_ = didodevo::kFullEdition;
    ASSERT_TRUE(Start());
  }
  // The module number is set through a free function, so it would outlast the fixture. Setting it
  // to -1 keeps the module chosen by MODULEAR or MODULEPROD in one test from carrying over into
  // the next.
  void TearDown() override { peldll::ModuleID(-1); }
};

TEST_F(InvoiceLines, PrintDebtorInvoicesOpensFromTheReportsMenu) {
  // The module command has to come first, because the bar read below must be the one that carries
  // the debtor invoice lines.
  ASSERT_EQ(Shell().runCommand("MODULEAR"), gui::Answered::kShell);
  peldll::CorvanMenu* bar = Shell().Menu();
  ASSERT_NE(bar, nullptr);
  // The line is found through the method name behind it, so a changed caption or position in the
  // menu does not break the test.
  QAction* line = bar->actionOf(bar->GetIDByMethod("PRINTDEBTORINVOICES"));
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(line->isEnabled());
  line->trigger();
  QApplication::processEvents();
  DEBTORINVOICE* dialog = nullptr;
  // topLevelWidgets() lists only widgets that are windows of their own, so a dialog embedded in
  // the shell would be missed here. The findChild() call after the loop covers that case.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<DEBTORINVOICE*>(w); d && d->isVisible()) dialog = d;
  if (!dialog) dialog = Shell().findChild<DEBTORINVOICE*>();
  ASSERT_NE(dialog, nullptr);
  dialog->activateWindow();
  // Activation arrives through the event loop, so the test lets it run before reading the dialog's
  // state and sending it a key.
  QTest::qWait(200);
  EXPECT_EQ(dialog->windowTitle().toStdString(), "Print Debtor Invoices");
  // isVisible() is true only if every parent is shown as well. The BULKBOX check therefore proves
  // that the dialog itself is up; without it, these two checks would also pass on a hidden dialog.
  EXPECT_FALSE(dialog->MARKDUPLICATE->isVisible());
  EXPECT_FALSE(dialog->PDATESTART->isVisible());
  EXPECT_TRUE(dialog->BULKBOX->isVisible());
  EXPECT_TRUE(dialog->EMAILBUTTON_->isEnabled());
  // This asks the dialog for its own focus child rather than the application for the focused
  // widget, so it does not depend on the window manager making the dialog active.
  EXPECT_EQ(dialog->focusWidget(), dialog->PDATE);
  if (const char* dir = std::getenv("GLASS_SCREENSHOT_DIR")) {
    QTest::qWait(300);
    dialog->grab().save(QDir(dir).filePath("print-debtor-invoices.png"));
  }
  // The pointer clears itself when the dialog is destroyed, so the final check can be made whether
  // Escape hides the dialog or deletes it.
  QPointer<DEBTORINVOICE> watched(dialog);
  QTest::keyClick(dialog, Qt::Key_Escape);
  QApplication::processEvents();
  // processEvents() leaves deleteLater() requests pending, so they are delivered explicitly here.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(watched.isNull() || !watched->isVisible()) << "Escape closes it";
}

// Print while another workstation prints invoices over the same report
// folder: the run waits for its turn, its progress says so, and it goes on
// once the other has finished.
TEST_F(InvoiceLines, ARunWaitsForAnotherWorkstationsRunAndSaysSo) {
  // The other workstation holds its turn until this run has been seen
  // waiting (or has given up), however long a busy machine takes to get
  // there.
  int ready[2], release[2];
  // The child reports through ready that it has asked for the turn, and the parent ends the
  // child's wait through release. Both pipes must exist before the fork so that each process
  // inherits their ends.
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(release), 0);
  const pid_t other = ::fork();
  // The child closes its own copy of the write end of release, since its read would otherwise
  // never see the end of the pipe. It leaves through _exit, so it neither returns into the test
  // nor runs the destructor of turn; the turn is held until the process ends.
  if (other == 0) {
    ::close(release[1]);
    // The name must be the one the invoice run asks for as well, or the two would not compete and
    // the run would not wait.
    peldll::WorkTableGuard turn("OECUT.DBF");
    const char held = turn.held() ? 'y' : 'n';
    (void)!::write(ready[1], &held, 1);
    // No byte is ever written to release. The read returns when the parent closes the write end,
    // and go keeps its 0.
    char go = 0;
    (void)!::read(release[0], &go, 1);
    ::_exit(0);
  }
  ::close(release[0]);
  // Called from the timer and again after the click. The -1 marks the descriptor as closed, so the
  // second call cannot close a number that has since been given to something else.
  const auto letGo = [&release] {
    if (release[1] < 0) return;
    ::close(release[1]);
    release[1] = -1;
  };
  char held = 0;
  // This blocks until the child has answered, so the turn is already taken before the dialog is
  // opened and no delay has to be guessed.
  ASSERT_EQ(::read(ready[0], &held, 1), 1);
  ASSERT_EQ(held, 'y');
  ASSERT_EQ(Shell().runCommand("MODULEAR"), gui::Answered::kShell);
  peldll::CorvanMenu* bar = Shell().Menu();
  ASSERT_NE(bar, nullptr);
  bar->actionOf(bar->GetIDByMethod("PRINTDEBTORINVOICES"))->trigger();
  QApplication::processEvents();
  DEBTORINVOICE* dialog = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<DEBTORINVOICE*>(w); d && d->isVisible()) dialog = d;
  if (!dialog) dialog = Shell().findChild<DEBTORINVOICE*>();
  ASSERT_NE(dialog, nullptr);
  // The replacement reports success and sends nothing, so the run cannot reach a real printer
  // through this call.
  dialog->printer.send = [](const std::string&, int, const runtime::Array&, const std::string&, bool) { return true; };
  std::string shown;
  QTimer look;
  look.setInterval(100);
  // click() below does not return until the run is over, so the waiting window can only be seen
  // from an event handled during the run. The handler captures locals by reference, which holds
  // because the timer is one of them and stops before they go.
  QObject::connect(&look, &QTimer::timeout, [&] {
    QWidget* waiting = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->windowTitle().toStdString() == kInvoiceTurnWaitText) waiting = w;
    if (waiting == nullptr) return;
    // Stopping first keeps a further tick from taking the picture again. If the wait text never
    // appears, shown stays empty and the comparison after the run fails.
    look.stop();
    shown = waiting->windowTitle().toStdString();
    if (const char* dir = std::getenv("GLASS_SCREENSHOT_DIR")) {
      // On xcb the whole screen is grabbed, with whatever stands around the waiting window; on
      // other platforms just the waiting window is drawn.
      const QPixmap picture =
          QGuiApplication::platformName() == "xcb" ? QGuiApplication::primaryScreen()->grabWindow(0) : waiting->grab();
      picture.save(QDir(dir).filePath("invoice-run-waiting.png"));
    }
    // The turn is given up after the text and the picture are taken, because the waiting window
    // may vanish as soon as the run can go on.
    letGo();
  });
  look.start();
  QPointer<DEBTORINVOICE> watched(dialog);
  dialog->PRINTBUTTON_->click();
  look.stop();
  // If the run ended without being seen waiting, the child is still blocked on its read. It has to
  // be released before waitpid(), which would otherwise never return.
  letGo();
  int status = 0;
  EXPECT_EQ(::waitpid(other, &status, 0), other);
  EXPECT_EQ(shown, kInvoiceTurnWaitText) << "the run says it waits";
  ASSERT_FALSE(watched.isNull());
  // This test adds no invoices, so a run that got its turn has 0 to print.
  EXPECT_EQ(watched->lastPrinted(), 0) << "and went on to find nothing due";
  EXPECT_FALSE(watched->isVisible()) << "the run ended";
}

TEST_F(InvoiceLines, TheReprintByCreationDateOpensFromItsLine) {
  ASSERT_EQ(Shell().runCommand("MODULEAR"), gui::Answered::kShell);
  peldll::CorvanMenu* bar = Shell().Menu();
  ASSERT_NE(bar, nullptr);
  QAction* line = bar->actionOf(bar->GetIDByMethod("DEBTORINVOICESREPRINT2"));
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(line->isEnabled());
  line->trigger();
  QApplication::processEvents();
  DEBTORINVOICESREPRINT2* dialog = Shell().findChild<DEBTORINVOICESREPRINT2*>();
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<DEBTORINVOICESREPRINT2*>(w)) dialog = d;
  ASSERT_NE(dialog, nullptr);
  // isVisibleTo() asks whether the control would show if the dialog did, so the check does not
  // depend on the dialog being on screen. The same control is hidden in the plain print dialog.
  EXPECT_TRUE(dialog->MARKDUPLICATE->isVisibleTo(dialog));
  EXPECT_TRUE(dialog->EMAILBUTTON_->isEnabled());
  dialog->close();
}

// The block closes its CLIENT and INVOICE objects before the list opens, leaving committed records
// for it to read.
TEST_F(InvoiceLines, TheOrderListPrintOpensTheReportOfItsOrders) {
  {
    CLIENT c;
    ASSERT_TRUE(c.table().append());
    ASSERT_TRUE(c.fieldPut("CLIENTREF", runtime::Value(1.0)));
    ASSERT_TRUE(c.fieldPut("SEARCHNAME", runtime::Value("HARBOUR GLAZING")));
    ASSERT_TRUE(c.table().commit().ok());
    INVOICE o;
    const runtime::Date today = runtime::Date::Today();
    // Three orders for client 1 cost 120.10, 120.20 and 120.30, and 1202 alone has a payment,
    // 50.00. They are dated today because the test sets no dates on the report, so they must fall
    // in the range it opens with.
    for (double n : {1201.0, 1202.0, 1203.0}) {
      ASSERT_TRUE(o.table().append());
      const std::vector<std::pair<const char*, runtime::Value>> cells = {
          {"ORDER", runtime::Value(n)},
          {"CLIENTREF", runtime::Value(1.0)},
          {"INVDATE", runtime::Value(today)},
          {"TOBEDEL", runtime::Value(today.addDays(7))},
          {"CUSTORDNO", runtime::Value("PO " + runtime::NTrim(n))},
          {"COST", runtime::Value(n / 10)},
          {"PAID", runtime::Value(n == 1202.0 ? 50.0 : 0.0)}};
      for (const auto& [column, value] : cells) ASSERT_TRUE(o.fieldPut(column, value)) << column;
      ASSERT_TRUE(o.table().commit().ok());
    }
  }
  ASSERT_EQ(Shell().runCommand("MODULEPROD"), gui::Answered::kShell);
  ASSERT_NE(Shell().runCommand("ORDERLIST"), gui::Answered::kNone);
  QApplication::processEvents();
  ::didodevo::orders::ORDERLIST* list = Shell().findChild<::didodevo::orders::ORDERLIST*>();
  ASSERT_NE(list, nullptr);
  peldll::CorvanMenu* bar = Shell().Menu();
  QAction* line = bar->actionOf(bar->GetIDByMethod("REPINVOICELIST"));
  ASSERT_NE(line, nullptr);
  Shell().activateWindow();
  // The menu line is answered by the active window, so the list's own subwindow is made active;
  // the wait after it gives the line time to become enabled.
  for (QMdiSubWindow* sub : Shell().mdiArea()->subWindowList())
    if (sub->widget() == list) Shell().mdiArea()->setActiveSubWindow(sub);
  QTest::qWait(300);
  EXPECT_TRUE(line->isEnabled()) << "the list answers Print";
  line->trigger();
  QApplication::processEvents();
  PRINTPRODUCTIONINVOICES* report = Shell().findChild<PRINTPRODUCTIONINVOICES*>();
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->windowTitle(), list->windowTitle());
  // The report's table is read after this call, which fills it with the three orders.
  report->ProcessButton();
  QApplication::processEvents();
  ASSERT_NE(report->Table(), nullptr);
  EXPECT_EQ(report->Table()->recCount(), 3u);
  if (const char* dir = std::getenv("GLASS_SCREENSHOT_DIR")) {
    QTest::qWait(300);
    report->window()->grab().save(QDir(dir).filePath("print-production-invoices.png"));
  }
  report->close();
}

}  // namespace
}  // namespace didodevo::reports
