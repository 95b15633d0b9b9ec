// The production batch windows in the running program: Production Batches >
// List opens the list of batches, Details opens the batch the list stands
// on, with the focus on its first field.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <cstdlib>

#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/production/prodbat.h"
#include "didodevo/data/production/rebatch.h"
#include "didodevo/data/production/station.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/orders/windows/order_details.h"
#include "didodevo/production/windows/production_lists.h"
#include "didodevo/production/windows/batch_window.h"
#include "didodevo/production/windows/purge_dialog.h"
#include "didodevo/production/windows/rebatch_form.h"
#include "didodevo/production/windows/sample_dialogs.h"
#include "didodevo/production/windows/station_window.h"
#include "tests/didodevo/app/shell_fixture.h"
#include "tests/didodevo/app/shell_picture.h"

namespace {

using shelltest::ProgramShell;

// Runs the production windows inside a started shell. Each test picks the full edition, calls
// Start, writes the records it needs straight into the tables, and then issues menu commands by
// symbol. The command's answer tells whether something took it; the test finds the window itself
// through the active child, findChild or OpenedWindow and checks it. Records go in before the
// command whose window reads them, and events are pumped between steps so that openings, focus
// changes and closings are done before they are checked.
class ProductionShell : public ProgramShell {
 protected:
  void Shoot(const char* name) { shelltest::SavePicture(Shell(), name); }
};

TEST_F(ProductionShell, TheBatchListOpensABatchFromItsMenuLines) {
  edition_ = didodevo::kFullEdition;
  ASSERT_TRUE(Start());
  {
    // The block ends the table object's life before the list opens. The new record is also
    // committed and unlocked here, so the windows meet a finished record that nobody holds.
    didodevo::PRODBAT b;
    ASSERT_TRUE(b.table().append() && b.fieldPut("PRODBATCH", 900.0) && b.fieldPut("DESCRIPT", "Morning cut"));
    ASSERT_TRUE(b.fieldPut("BDATE", runtime::Value(runtime::Date::Today())) && b.table().commit().ok());
    ASSERT_TRUE(b.table().unlock());
  }
  Shell().move(0, 0);
  Shell().activateWindow();
  ASSERT_EQ(Shell().runCommand("PRODBATLIST"), gui::Answered::kCreated);
  auto* list = qobject_cast<didodevo::production::PRODBATLIST*>(Shell().activeChildWindow());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->windowTitle(), "List of Production Batches");
  // Details opens the batch the list stands on, so the list is put on its first record before
  // VIEWFORM is run; the number 900 then shows in the details title.
  list->batches().goTop();
  Shoot("production-batch-list.png");
  ASSERT_NE(Shell().runCommand("VIEWFORM"), gui::Answered::kNone);
  // Several rounds, because handling one event can post further ones, and the focus is checked
  // below.
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  auto* details = list->details();
  ASSERT_NE(details, nullptr);
  EXPECT_EQ(details->windowTitle(), "Production Batch - 900");
  EXPECT_EQ(details->MDESCRIPT()->text(), "Morning cut");
  EXPECT_EQ(details->pages()->currentIndex(), 0);
  EXPECT_EQ(QApplication::focusWidget(), details->MBDATE()) << "the focus on the first field";
  Shoot("production-batch-details.png");
  QTest::keyClick(details->MDESCRIPT(), Qt::Key_Escape);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  // The list is asked again instead of using the old details pointer, which may point at a
  // destroyed window once Escape has been handled.
  EXPECT_EQ(list->details(), nullptr) << "Escape closes the window";
  EXPECT_TRUE(sink_.boxes.empty());
}

TEST_F(ProductionShell, ThePurgeOpensFromItsMenuLine) {
  edition_ = didodevo::kFullEdition;
  ASSERT_TRUE(Start());
  Shell().move(0, 0);
  Shell().activateWindow();
  ASSERT_EQ(Shell().runCommand("PURGE"), gui::Answered::kCreated);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  auto* purge = Shell().findChild<didodevo::production::PURGE*>();
  ASSERT_NE(purge, nullptr);
  EXPECT_EQ(purge->windowTitle(), "Purge Database (Delete Aged records)");
  EXPECT_EQ(QApplication::focusWidget(), purge->MPDATE()) << "the focus on the purge date";
  Shoot("production-purge.png");
  // It closes for good: watched through a guard.
  const QPointer<didodevo::production::PURGE> guard(purge);
  QTest::keyClick(purge->MPDATE(), Qt::Key_Escape);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  // Both endings count as closed: a null guard when the window was deleted, an invisible window
  // when it was just hidden.
  EXPECT_TRUE(guard.isNull() || !guard->isVisible()) << "Escape closes it";
}

// The re-batch list opens the re-batch's order, on its items, in the order
// details window.
TEST_F(ProductionShell, TheReBatchListOpensItsOrder) {
  edition_ = didodevo::kFullEdition;
  ASSERT_TRUE(Start());
  {
    didodevo::INVOICE o;
    ASSERT_TRUE(o.table().append() && o.fieldPut("ORDER", 77.0) && o.table().commit().ok() && o.table().unlock());
    didodevo::REBATCH r;
    // ORDER 77 repeats the number of the invoice record above. That shared number joins the
    // re-batch to the order whose window is expected below; RBREF 1 is the re-batch's own number.
    ASSERT_TRUE(r.table().append() && r.fieldPut("RBREF", 1.0) && r.fieldPut("ORDER", 77.0) &&
                r.table().commit().ok() && r.table().unlock());
  }
  ASSERT_EQ(Shell().runCommand("REBATCHLIST"), gui::Answered::kCreated);
  auto* list = qobject_cast<didodevo::production::REBATCHLIST*>(Shell().activeChildWindow());
  ASSERT_NE(list, nullptr);
  list->ViewForm();
  QApplication::processEvents();
  auto* details = OpenedWindow<didodevo::orders::ORDERDETAILS>();
  ASSERT_NE(details, nullptr) << "no order window opened";
}

// Tagging > Tag A Sample and Tag Re Batch open their dialogs on the active
// station window: the focus on the reference, Enter tags, Escape closes.
TEST_F(ProductionShell, TheSampleAndReBatchDialogsOpenOnTheActiveStation) {
  edition_ = didodevo::kFullEdition;
  ASSERT_TRUE(Start());
  {
    // STATIONREF 30 is the number the station window is opened on further down, and the key under
    // which the tagged product is read back.
    didodevo::STATION s;
    ASSERT_TRUE(s.table().append() && s.fieldPut("STATIONREF", 30.0) && s.fieldPut("DESCRIPT", "Furnace One"));
    ASSERT_TRUE(s.fieldPut("STATTYPE", "3") && s.fieldPut("TSFLAG", true) && s.table().commit().ok());
    ASSERT_TRUE(s.table().unlock());
    didodevo::STOCK st;
    ASSERT_TRUE(st.table().append() && st.fieldPut("PRODUCTREF", 7.0) && st.fieldPut("PRODUCT", "Clear Float"));
    ASSERT_TRUE(st.table().commit().ok() && st.table().unlock());
  }
  Shell().move(0, 0);
  Shell().activateWindow();
  // The answer is kCommand even though no dialog opens, so the answer alone proves nothing; the
  // findChild below shows that nothing was made.
  EXPECT_EQ(Shell().runCommand("TAGSAMPLE"), gui::Answered::kCommand) << "answered, with no station window: nothing";
  EXPECT_EQ(Shell().findChild<didodevo::production::PRODUCTIONITEMTAGSAMPLE*>(), nullptr);
  // The station window is built by hand on station 30 and made the active subwindow, because the
  // tagging commands act on whichever station window is active. Without setActiveSubWindow the
  // next TAGSAMPLE could end like the one above, answered but without a dialog.
  auto* station = new didodevo::production::STATIONDETAILS(Shell().mdiArea(), 30, 9);
  QMdiSubWindow* frame = Shell().mdiArea()->addSubWindow(station);
  frame->show();
  Shell().mdiArea()->setActiveSubWindow(frame);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  ASSERT_NE(Shell().runCommand("TAGSAMPLE"), gui::Answered::kNone);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  QPointer<didodevo::production::PRODUCTIONITEMTAGSAMPLE> sample =
      station->findChild<didodevo::production::PRODUCTIONITEMTAGSAMPLE*>();
  ASSERT_TRUE(sample);
  sample->activateWindow();
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), sample->MDELREF()) << "the focus on the reference";
  // The 7 typed here is the PRODUCTREF of the stock record made above. Enter should store it as
  // TSPREF of station 30.
  QTest::keyClicks(sample->MDELREF(), "7");
  Shoot("production-sample-tagging.png");
  QTest::keyClick(sample->MDELREF(), Qt::Key_Return);
  {
    // A separate lookup object reads the station back, so the check sees what reached the table
    // and not what the dialog still shows.
    didodevo::STATIONLOOKUP s;
    ASSERT_TRUE(s.seek(runtime::Value(30.0)));
    EXPECT_EQ(s.fieldGet("TSPREF").number(), 7) << "Enter tagged the sample";
  }
  QTest::keyClick(sample->MDELREF(), Qt::Key_Escape);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  EXPECT_TRUE(sample.isNull() || !sample->isVisible()) << "Escape closes it";
  // The station window is still open under the closed sample dialog, so the second tagging command
  // finds its station without any new set-up.
  ASSERT_NE(Shell().runCommand("TAGREBATCHSTATION"), gui::Answered::kNone);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  auto* rebatch = station->findChild<didodevo::production::PRODUCTIONITEMTAGREBATCH*>();
  ASSERT_NE(rebatch, nullptr);
  EXPECT_EQ(rebatch->windowTitle(), "Tagging Re-Batch");
  rebatch->close();
  EXPECT_TRUE(sink_.boxes.empty());
}

}  // namespace
