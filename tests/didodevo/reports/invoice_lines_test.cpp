// "Print Debtor Invoices" from its line of the Accounts Receivable bar in
// the running program: it opens with its caption, the process date first
// and the re-print controls hidden, and Escape closes it touching nothing.
// With GLASS_SCREENSHOT_DIR set, a picture of it.
#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QDir>
#include <QTest>
#include <QTimer>
#include <cstdlib>

#include "didodevo/reports/invoice_dialog.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/colour_schemes.h"
#include "peldll/app/corvan_menu.h"
#include "tests/didodevo/app/shell_fixture.h"

namespace didodevo::reports {
namespace {

class InvoiceLines : public shelltest::ProgramShell {
 protected:
  void SetUp() override {
    edition_ = didodevo::editions::kFull;
    ASSERT_TRUE(Start());
  }
  void TearDown() override { peldll::ModuleID(-1); }
};

TEST_F(InvoiceLines, PrintDebtorInvoicesOpensFromTheReportsMenu) {
  ASSERT_EQ(Shell().runCommand("MODULEAR"), gui::Answered::kShell);
  peldll::CorvanMenu* bar = Shell().Menu();
  ASSERT_NE(bar, nullptr);
  QAction* line = bar->actionOf(bar->GetIDByMethod("PRINTDEBTORINVOICES"));
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(line->isEnabled());
  line->trigger();
  QApplication::processEvents();
  DEBTORINVOICE* dialog = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<DEBTORINVOICE*>(w); d && d->isVisible()) dialog = d;
  if (!dialog) dialog = Shell().findChild<DEBTORINVOICE*>();
  ASSERT_NE(dialog, nullptr);
  dialog->activateWindow();
  QTest::qWait(200);
  EXPECT_EQ(dialog->windowTitle().toStdString(), "Print Debtor Invoices");
  EXPECT_FALSE(dialog->MARKDUPLICATE->isVisible());
  EXPECT_FALSE(dialog->PDATESTART->isVisible());
  EXPECT_TRUE(dialog->BULKBOX->isVisible());
  EXPECT_TRUE(dialog->EMAILBUTTON_->isEnabled());
  EXPECT_EQ(dialog->focusWidget(), dialog->PDATE);
  if (const char* dir = std::getenv("GLASS_SCREENSHOT_DIR")) {
    QTest::qWait(300);
    dialog->grab().save(QDir(dir).filePath("print-debtor-invoices.png"));
  }
  QPointer<DEBTORINVOICE> watched(dialog);
  QTest::keyClick(dialog, Qt::Key_Escape);
  QApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(watched.isNull() || !watched->isVisible()) << "Escape closes it";
}

}  // namespace
}  // namespace didodevo::reports
