// The optimising module's windows of the documents subsystem in the running
// program: each opens from its menu symbol with its caption, its first
// field focused, and Escape closes it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/production/optjob.h"
#include "didodevo/documents/windows/docket_dialog.h"
#include "didodevo/documents/windows/label_bulk.h"
#include "didodevo/documents/windows/label_file_window.h"
#include "didodevo/documents/windows/optimiser_jobs.h"
#include "didodevo/documents/windows/stock_extract_window.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel3dll/paths.h"
#include "tests/didodevo/app/shell_fixture.h"
#include "tests/didodevo/app/shell_picture.h"
#include "tests/support/no_room.h"
#include "tests/support/pdf_file_layouts.h"

namespace {

using shelltest::ProgramShell;

// Opens the documents windows by sending their command symbols to the running shell, then checks
// what the user would see and what the tables hold afterwards. Tests that need data call AddOrder
// after Start, which gives one client, order 500 and its two items. Messages told to the user
// collect in sink_.boxes, so a test reads them there or expects none. A modal dialog keeps
// runCommand from returning, so the tests that print set a timer first, and that timer works the
// dialog and closes it. Stored results are read back through table objects of the test's own.
class DocumentsShell : public ProgramShell {
 protected:
  // A client's order of two items whose labels wait for the bulk print.
  static void AddOrder() {
    // The three tables are tied by their keys: CLIENTREF 1 joins the order to this client and
    // ORDER 500 joins the items to the order. Each chain stops at its first failing step, so a row
    // with a refused field is not committed. A failed ASSERT leaves only AddOrder, with the
    // failure recorded.
    didodevo::CLIENT c;
    ASSERT_TRUE(c.table().append() && c.fieldPut("CLIENTREF", 1.0) && c.fieldPut("SEARCHNAME", "SMITH GLAZING") &&
                c.table().commit().ok() && c.table().unlock());
    didodevo::INVOICE o;
    // PRINTEDC and DELDATE are not filled here. Later tests rely on that: a date found in either
    // of them must come from a print.
    ASSERT_TRUE(o.table().append() && o.fieldPut("ORDER", 500.0) && o.fieldPut("CLIENTREF", 1.0) &&
                o.fieldPut("CUSTORDNO", "PO-77") && o.fieldPut("LABELS", "2") &&
                o.fieldPut("INVDATE", runtime::Date::Today()) && o.table().commit().ok() && o.table().unlock());
    didodevo::DELIVERY d;
    // Two items, so a check over the order and its lines has three parts: the order, 1001 and
    // 1002.
    for (double ref : {1001.0, 1002.0}) {
      ASSERT_TRUE(d.table().append() && d.fieldPut("ORDER", 500.0) && d.fieldPut("DELREF", ref) &&
                  d.fieldPut("TRANTYPE", 3.0) && d.fieldPut("PIECES", 2.0) && d.fieldPut("LENGTH", 900.0) &&
                  d.fieldPut("WIDTH", 600.0) && d.table().commit().ok() && d.table().unlock());
    }
  }
  void Shoot(const char* name) { shelltest::SavePicture(Shell(), name); }
};

TEST_F(DocumentsShell, TheOptimisingWindowsOpenFromTheirMenuLines) {
  ASSERT_TRUE(Start());
  struct Case {
    const char* symbol;
    const char* title;
    const char* first;
  } cases[] = {
      {"ESTOCKBAV", "Extract Stock File For Bavelloni Optimiser", "ESTOCK"},
      {"PRINTLABELSOPTIMISERMETHOD", "Print Labels From An Optimisation File", "MFILE"},
      {"OPTIMISINGDEFAULTS", "Optimiser Defaults", "MOPTIMISE"},
      {"PRINTITEMLABELS", "Print Item Labels", "MDELREF"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Shell().runCommand(c.symbol), gui::Answered::kCreated) << c.symbol;
    QWidget* w = Shell().activeChildWindow();
    ASSERT_NE(w, nullptr) << c.symbol;
    EXPECT_EQ(w->windowTitle(), c.title);
    QApplication::processEvents();
    // Asks the window, not the application, for its focus widget: that answer holds even when the
    // desktop has not made the shell the active window.
    QWidget* focus = w->focusWidget();
    ASSERT_NE(focus, nullptr) << c.symbol;
    EXPECT_EQ(focus->objectName(), c.first) << c.symbol;
    QTest::keyClick(focus, Qt::Key_Escape);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    // The window may already be deleted here, so only its address is compared and nothing is read
    // through w.
    EXPECT_NE(Shell().activeChildWindow(), w) << c.symbol << ": Escape closes it";
  }
  EXPECT_TRUE(sink_.boxes.empty());
}

TEST_F(DocumentsShell, TheOrderAndJobListsOpenFromTheirMenuLines) {
  ASSERT_TRUE(Start());
  struct Case {
    const char* symbol;
    const char* title;
  } cases[] = {
      {"LABELBULK", "List of Orders - Labels To Be Printed"},
      {"ORDERLISTOA", "List of Orders"},
      {"OPTIMISERJOBSLIST", "List of Jobs"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Shell().runCommand(c.symbol), gui::Answered::kCreated) << c.symbol;
    QWidget* w = Shell().activeChildWindow();
    ASSERT_NE(w, nullptr) << c.symbol;
    EXPECT_EQ(w->windowTitle(), c.title);
    // A list sits inside an MDI frame, and closing the frame takes both away before the next
    // symbol is run. Escape and the first field are not checked for these lists.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget())) frame->close();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
  EXPECT_TRUE(sink_.boxes.empty());
}

// Set Scheduled Date on a job of the list, typed as a user types it: a date
// is stored and closes the dialog; one that is not a date is told, the
// job's date stays and the dialog stays open on it.
TEST_F(DocumentsShell, ASetScheduledDateThatIsNotADateIsToldAndTheJobsDateStays) {
  ASSERT_TRUE(Start(1366, 768));
  {
    // The block ends the test's own use of the table before the list opens on it.
    didodevo::OPTJOB jobs;
    ASSERT_TRUE(jobs.table().append() && jobs.fieldPut("OPTJOB", 31.0) && jobs.table().commit().ok() &&
                jobs.table().unlock());
  }
  // A new OPTJOB each time reads what was stored, not what the list or dialog still holds. goTo(1)
  // goes by record number, not by job 31, so the job must be the table's first record; when it is
  // not there, the default date returned fails the comparison.
  const auto scheduled = [] {
    didodevo::OPTJOB jobs;
    return jobs.goTo(1) ? jobs.fieldGet("SCHEDULED").date() : runtime::Date();
  };
  ASSERT_EQ(Shell().runCommand("OPTIMISERJOBSLIST"), gui::Answered::kCreated);
  auto* list = qobject_cast<didodevo::documents::OPTIMISERJOBSLIST*>(Shell().activeChildWindow());
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->jobs().goTop() && !list->jobs().eof());
  // Calls the list's method directly and takes the window it opened last. Another kind of window,
  // or none, gives null, which the ASSERT after each call catches.
  const auto open = [&]() -> didodevo::documents::OPJOBDATE* {
    list->SCHEDDATE();
    return qobject_cast<didodevo::documents::OPJOBDATE*>(list->lastOpened());
  };
  // A QPointer turns null when its dialog is deleted, so the later checks can ask about a dialog
  // that may be gone. Hidden and deleted both count as closed.
  QPointer<didodevo::documents::OPJOBDATE> d = open();
  ASSERT_TRUE(d);
  // Day, month and year are typed as digits only: 15012027 must be stored as 15 January 2027.
  QTest::keyClicks(d->MDATE, "15012027");
  QTest::keyClick(d->MDATE, Qt::Key_Return);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  EXPECT_EQ(scheduled(), runtime::Date::FromYmd(2027, 1, 15));
  EXPECT_TRUE(!d || !d->isVisible()) << "a date closes the dialog";
  // Each fails in its own way: 32132026 has day 32 and month 13, 250 is too short for a full date,
  // and 29022027 is 29 February in a year that is not a leap year.
  for (const char* typed : {"32132026", "250", "29022027"}) {
    SCOPED_TRACE(typed);
    d = open();
    ASSERT_TRUE(d);
    // Emptied in each round, so a message from the round before cannot pass for this one.
    sink_.boxes.clear();
    QTest::keyClicks(d->MDATE, typed);
    QTest::keyClick(d->MDATE, Qt::Key_Return);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    ASSERT_FALSE(sink_.boxes.empty()) << "told";
    EXPECT_EQ(sink_.boxes.back().text.rfind("Not A Date: ", 0), 0u) << sink_.boxes.back().text;
    EXPECT_EQ(scheduled(), runtime::Date::FromYmd(2027, 1, 15)) << "the job's date stays";
    ASSERT_TRUE(d) << "the dialog stays open";
    EXPECT_TRUE(d->isVisible());
    if (const char* dir = std::getenv("GLASS_SCREENSHOT_DIR"); dir && std::string(typed) == "32132026") {
      shelltest::Settle();
      EXPECT_TRUE(d->grab().save(QString("%1/optimiser-scheduled-date-not-a-date.png").arg(dir), "PNG"));
    }
    // A refused date leaves the dialog open, so it is closed here before the next round opens a
    // new one.
    d->close();
  }
}

// GLASS_SCREENSHOT_DIR names the folder (skipped without it).
TEST_F(DocumentsShell, Screenshots) {
  const char* dir = std::getenv("GLASS_SCREENSHOT_DIR");
  if (dir == nullptr) GTEST_SKIP() << "GLASS_SCREENSHOT_DIR is not set";
  ASSERT_TRUE(Start(1280, 960));
  Shell().move(0, 0);
  for (const auto& [symbol, file] :
       {std::pair{"ESTOCKBAV", "documents-bavelloni-extract.png"},
        std::pair{"PRINTLABELSOPTIMISERMETHOD", "documents-optimiser-labels.png"},
        std::pair{"OPTIMISINGDEFAULTS", "documents-optimising-defaults.png"},
        std::pair{"PRINTITEMLABELS", "documents-item-labels.png"}, std::pair{"LABELBULK", "documents-bulk-labels.png"},
        std::pair{"ORDERLISTOA", "documents-orders-to-optimise.png"},
        std::pair{"OPTIMISERJOBSLIST", "documents-optimiser-jobs.png"}}) {
    ASSERT_EQ(Shell().runCommand(symbol), gui::Answered::kCreated);
    shelltest::Settle();
    ASSERT_TRUE(shelltest::ShellPicture(Shell()).save(QString("%1/%2").arg(dir, file), "PNG"));
    // Closed after its picture, so that it does not stand in the next one.
    if (QWidget* w = Shell().activeChildWindow()) {
      if (auto* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget())) frame->close();
    }
  }
}

// Orders > Print Bulk Labels lists the waiting order; its Items line opens
// the order's items, whose "Print Cutting Ticket(s)" opens "Print Dockets"
// with "Order Confirmation" among its options.
TEST_F(DocumentsShell, TheBulkLabelListOpensTheOrdersItemsAndTheDocketPrint) {
  edition_ = didodevo::kFullEdition;
  ASSERT_TRUE(Start(1280, 960));
  Shell().move(0, 0);
  // The order must be stored before LABELBULK runs, as the test expects the list to stand on it as
  // soon as it opens.
  AddOrder();
  ASSERT_EQ(Shell().runCommand("LABELBULK"), gui::Answered::kCreated);
  auto* list = qobject_cast<didodevo::documents::LABELBULK*>(Shell().activeChildWindow());
  ASSERT_NE(list, nullptr);
  ASSERT_FALSE(list->orders().eof());
  EXPECT_EQ(list->orders().fieldGet("ORDER").number(), 500);
  Shoot("documents-bulk-labels-waiting.png");
  ASSERT_EQ(Shell().runCommand("ORDERITEM"), gui::Answered::kWindow);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  QWidget* details = Shell().activeChildWindow();
  ASSERT_NE(details, nullptr);
  ASSERT_NE(details, list) << "the order's window opens over the list";
  QString title, first;
  // These keep their empty values if the timer finds no docket dialog, and the checks after
  // runCommand then fail.
  bool confirmationOffered = false;
  // The dialog is modal: looked at, pictured and left with Escape.
  QTimer::singleShot(300, [&] {
    auto* docket = qobject_cast<didodevo::documents::DOCKETPRINT*>(QApplication::activeModalWidget());
    if (docket == nullptr) return;
    title = docket->windowTitle();
    first = docket->focusWidget() ? docket->focusWidget()->objectName() : QString();
    confirmationOffered = docket->LORDERCONFIRMATION->isEnabled() && !docket->LORDERCONFIRMATION->isChecked();
    // Ticked before Escape, so the dialog is left with a changed option and the blank PRINTEDC
    // below shows that leaving it printed nothing.
    docket->LORDERCONFIRMATION->setChecked(true);
    if (const char* dir = std::getenv("GLASS_SCREENSHOT_DIR")) {
      for (int i = 0; i < 5; ++i) QApplication::processEvents();
      // On xcb the picture is cut from the screen, from its top left corner and as large as the
      // shell's frame, which is why the shell was moved to 0, 0. On other platforms only the
      // dialog is drawn.
      QPixmap picture = QGuiApplication::platformName() == "xcb"
                            ? QGuiApplication::primaryScreen()->grabWindow(0, 0, 0, Shell().frameGeometry().width(),
                                                                           Shell().frameGeometry().height())
                            : docket->grab();
      picture.save(QString(dir) + "/documents-docket-print.png", "PNG");
    }
    // Escape also ends the modal loop; without it runCommand below would not return.
    QTest::keyClick(docket, Qt::Key_Escape);
  });
  Shell().runCommand("PRINTCUTTINGTICKET");
  EXPECT_EQ(title, "Print Dockets");
  EXPECT_EQ(first, "MOECUT") << "the cutting count has the focus";
  EXPECT_TRUE(confirmationOffered) << "the confirmation starts off";
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "Escape closes it";
  didodevo::INVOICE o;
  ASSERT_TRUE(o.setOrder("IORDER") && o.seek(runtime::Value(500.0)));
  EXPECT_TRUE(o.fieldGet("PRINTEDC").date().isBlank()) << "nothing printed on Escape";
}

// The order's "Print Dockets" with one invoice and "Mark As Delivered", the
// invoice's layout printing to "PDF file": into a folder that takes no file
// the invoice is told and the order and its lines stay undelivered; into
// one that takes it, the order is delivered and its invoice written.
TEST_F(DocumentsShell, TheDocketPrintsInvoiceMarkedAsDeliveredTagsTheOrderOnlyOnceItCameOut) {
  edition_ = didodevo::kFullEdition;
  ASSERT_TRUE(Start(1366, 768));
  AddOrder();
  {
    didodevo::INVOICE o;  // dockets printed before: in production
    ASSERT_TRUE(o.setOrder("IORDER") && o.seek(runtime::Value(500.0)));
    pel2dll::RecordEdit edit(o, pel2dll::EditMode::kLock, false);
    ASSERT_TRUE(edit.put("PRINTEDC", runtime::Value(runtime::Date::Today().addDays(-1))) && edit.commit());
  }
  ASSERT_TRUE(glass_testing::LayoutsPrintToPdfFile(pel3dll::SetRptPath(), {"repinv.rpt"}, "Invoice"));
  const std::string temp = folder_.sub("temp");
  std::filesystem::create_directories(temp);
  std::string own = folder_.sub("locked");
  own.pop_back();  // without its separator
  const std::string locked = glass_testing::FolderThatCannotBeWritten(own);
  // Without a folder that refuses files the failing print cannot be brought about, so the test is
  // skipped, not passed.
  if (locked.empty()) GTEST_SKIP() << "no folder here refuses a new file";
  ASSERT_EQ(Shell().runCommand("LABELBULK"), gui::Answered::kCreated);
  ASSERT_EQ(Shell().runCommand("ORDERITEM"), gui::Answered::kWindow);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  // Gives the order's flag first, then one for each row of the item table. The rows are not
  // filtered by order, so the expected three values also prove that only the two added items are
  // there.
  const auto delivered = [] {
    std::vector<bool> out;
    didodevo::INVOICE o;
    EXPECT_TRUE(o.setOrder("IORDER") && o.seek(runtime::Value(500.0)));
    out.push_back(!o.fieldGet("DELDATE").date().isBlank());
    didodevo::DELIVERY d;
    for (d.goTop(); !d.eof(); d.skip()) out.push_back(!d.fieldGet("DELDATE").date().isBlank());
    return out;
  };
  const auto print = [&] {
    bool seen = false;
    QTimer::singleShot(300, [&] {
      auto* docket = qobject_cast<didodevo::documents::DOCKETPRINT*>(QApplication::activeModalWidget());
      if (docket == nullptr) return;
      seen = true;
      // No cutting docket and one invoice, so the outcome hangs on the invoice alone.
      docket->MOECUT->setValue(0);
      docket->MOEINVOICE->setValue(1);
      docket->TAGDEL->setChecked(true);
      if (const char* dir = std::getenv("GLASS_SCREENSHOT_DIR")) {
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        docket->grab().save(QString(dir) + "/documents-docket-invoice-delivered.png", "PNG");
      }
      for (QPushButton* b : docket->findChildren<QPushButton*>())
        if (b->text() == "Print") b->click();
      // The dialog may still be open after Print, for instance when the print was refused; Escape
      // then lets runCommand return. The pointer is compared first, so a dialog that has gone is
      // not touched.
      if (QApplication::activeModalWidget() == docket) QTest::keyClick(docket, Qt::Key_Escape);
    });
    Shell().runCommand("PRINTCUTTINGTICKET");
    return seen;
  };
  // The PDF goes to the temp folder, so pointing that at the locked folder makes the invoice fail
  // while the tables can still be written.
  pel3dll::SetTempPath(locked);
  sink_.boxes.clear();
  ASSERT_TRUE(print());
  EXPECT_EQ(delivered(), (std::vector<bool>{false, false, false})) << "delivered without its invoice";
  bool told = false;
  // Looks through all the boxes, as the refusal need not be the last or only message.
  for (const auto& box : sink_.boxes) told = told || box.text.rfind("Unable To Print - Cannot write ", 0) == 0;
  EXPECT_TRUE(told);
  // The same order is printed again, which also shows that the failed print left it fit to be
  // invoiced and delivered.
  pel3dll::SetTempPath(temp);
  sink_.boxes.clear();
  ASSERT_TRUE(print());
  EXPECT_EQ(delivered(), (std::vector<bool>{true, true, true}));
}

}  // namespace
