// The record window protocol through a real window: reading, change
// tracking, saving under a lock, a refused lock, reloads.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <memory>
#include <type_traits>

#include "tests/peldll/windows/demo_windows.h"
#include "tests/peldll/windows/windows_fixture.h"

namespace data_window_test {

// No record window, page or form can be built on a table object that its
// opener, a list or another window keeps: only on one handed over whole.
static_assert(!std::is_constructible_v<peldll::WindowRecord, xbase::DataServer*>);
static_assert(!std::is_constructible_v<peldll::WindowRecord, xbase::Table*>);
// Shared ownership is refused as well, since the opener could keep its copy and move the record
// under the window.
static_assert(!std::is_constructible_v<peldll::WindowRecord, std::shared_ptr<xbase::Table>>);
static_assert(!std::is_constructible_v<peldll::WindowRecord, std::shared_ptr<xbase::Table>&>);
static_assert(std::is_constructible_v<peldll::WindowRecord, std::unique_ptr<xbase::Table>>);
// The reference stands for a named pointer the caller still holds. Only a temporary or an explicit
// std::move is accepted, so the handover shows at the call.
static_assert(!std::is_constructible_v<peldll::WindowRecord, std::unique_ptr<xbase::Table>&>);
// The same rule is checked for the window base, the page and the two demo windows, so that no
// constructor further up opens a way round it.
static_assert(!std::is_constructible_v<peldll::PelDataWindow, QObject*, xbase::DataServer*>);
static_assert(!std::is_constructible_v<peldll::PageOf, xbase::DataServer*>);
static_assert(!std::is_constructible_v<demo::CLIENTFORM, QObject*, xbase::DataServer*>);
static_assert(!std::is_constructible_v<demo::CLIENTDETAILS, QObject*, xbase::DataServer*>);

using namespace windows_testing;

class DataWindow : public ::testing::Test {
 protected:
  // App() comes first because Qt widgets need an application object. Record 5 is the row Own()
  // opens its windows on and the default row of Stored().
  void SetUp() override {
    App();
    path_ = folder_.file("clients.dbf");
    grid_testing::WriteDbf(path_, grid_testing::ClientFields(), 20, grid_testing::ClientRows(20));
    table_ = grid_testing::OpenShared(path_);
    table_->goTo(5);
  }
  // What another workstation reads.
  runtime::Value Stored(const char* field, uint32_t recno = 5) {
    // A fresh table object is opened for each question, so the answer comes from the file and not
    // from edits still held in a window.
    auto other = grid_testing::OpenShared(path_);
    other->goTo(recno);
    return other->fieldGet(field);
  }

  // Declared first and therefore destroyed last: the table closes its file before the folder goes.
  TempFolder folder_;
  std::string path_;
  std::unique_ptr<xbase::Table> table_;
  // A window's own table object on the row table_ stands on.
  peldll::WindowRecord Own() const { return OwnTableAt(path_, *table_); }
  // Collects the message boxes a test would otherwise have to answer; the tests ask it for the
  // exact text.
  RecordingSink sink_;
  FastLocks locks_;
};

TEST_F(DataWindow, ReadsTheRecordAndShowsSaveOnTheFirstChange) {
  demo::CLIENTFORM w(nullptr, Own());
  w.show();
  EXPECT_EQ(w.name->text().toStdString(), runtime::Trim(grid_testing::ClientName(5, 20)));
  EXPECT_EQ(w.amount->value().number(), 1.25);
  EXPECT_FALSE(w.save->isEnabled()) << "filling the controls is no change";
  QTest::keyClicks(w.name, "X");
  EXPECT_TRUE(w.save->isEnabled());
}

TEST_F(DataWindow, SavesUnderALockAndDisablesSave) {
  demo::CLIENTFORM w(nullptr, Own());
  w.show();
  w.name->setFocus();
  // Selecting everything makes the typed text replace the old value instead of adding to it.
  w.name->selectAll();
  QTest::keyClicks(w.name, "SMITH");
  w.amount->setFocus();
  w.amount->selectAll();
  QTest::keyClicks(w.amount, "-42.5");
  QTest::mouseClick(w.save, Qt::LeftButton);
  EXPECT_FALSE(w.save->isEnabled());
  EXPECT_EQ(runtime::Trim(Stored("NAME").text()), "SMITH");
  EXPECT_EQ(Stored("AMOUNT").number(), -42.5);
  EXPECT_TRUE(table_->lockedRecords().empty()) << "the lock is released";
  EXPECT_TRUE(sink_.boxes.empty());
}

TEST_F(DataWindow, ARefusedLockKeepsTheEditsAndTheSaveButton) {
  demo::CLIENTFORM w(nullptr, Own());
  w.show();
  QTest::keyClicks(w.name, "Z");
  const QString edited = w.name->text();
  auto other = grid_testing::OpenShared(path_);
  other->goTo(5);
  // The other table keeps its lock on record 5 during the click on Save, so the window's own
  // attempt to lock the record must fail.
  ASSERT_TRUE(other->lockRecord());
  QTest::mouseClick(w.save, Qt::LeftButton);
  EXPECT_TRUE(sink_.saw("Unable to Lock Record - File : CLIENTS: Record In Use"));
  EXPECT_EQ(w.name->text(), edited);
  EXPECT_TRUE(w.save->isEnabled());
  other->unlock();
  // The stored text is compared with its padding: the name has 11 characters in a column of 20, so
  // 9 blanks follow.
  EXPECT_EQ(Stored("NAME").text(), grid_testing::ClientName(5, 20) + std::string(20 - 11, ' '));
}

TEST_F(DataWindow, AValueThatDoesNotFitIsRefusedBeforeAnythingIsWritten) {
  demo::CLIENTFORM w(nullptr, Own());
  w.show();
  // This value would fit, and it is changed together with the bad one on purpose: it must not
  // reach the file when the amount is refused.
  w.name->setText("CHANGED");
  // Width 10 with two decimals leaves 7 digits before the point, so the largest value is
  // 9999999.99; this number has 9 digits.
  w.amount->setText("123456789");  // wider than N 10.2
  // setText does not count as typing, so the change is reported by hand; without it Save would
  // stay disabled and the click would do nothing.
  w.EditChange(w.name);
  QTest::mouseClick(w.save, Qt::LeftButton);
  EXPECT_TRUE(sink_.saw("Value Too Large For Field AMOUNT - It Holds Up To 9999999.99"));
  EXPECT_NE(runtime::Trim(Stored("NAME").text()), "CHANGED");
  EXPECT_TRUE(w.save->isEnabled());
}

// A text longer than its column would be stored cut; it is refused before
// anything is written, like a number too wide.
TEST_F(DataWindow, ATextLongerThanItsColumnIsRefusedBeforeAnythingIsWritten) {
  demo::CLIENTFORM w(nullptr, Own());
  w.show();
  w.name->setText(QString(21, 'N'));  // C 20
  w.EditChange(w.name);
  QTest::mouseClick(w.save, Qt::LeftButton);
  EXPECT_TRUE(sink_.saw("Value Too Long For Field NAME - It Holds Up To 20 Characters"));
  EXPECT_EQ(Stored("NAME").text(), grid_testing::ClientName(5, 20) + std::string(20 - 11, ' '));
  EXPECT_TRUE(w.save->isEnabled());
  // Twenty accented letters take 40 bytes in UTF-8, and with the blanks the text has 23
  // characters. It is accepted because trailing blanks do not count and the length is measured in
  // characters.
  w.name->setText(QString(20, QChar(0xE9)) + "   ");  // twenty characters and blanks: it fits
  w.EditChange(w.name);
  QTest::mouseClick(w.save, Qt::LeftButton);
  std::string twenty;
  for (int i = 0; i < 20; ++i) twenty += "\xC3\xA9";
  EXPECT_EQ(Stored("NAME").text(), twenty) << "counted in characters, not UTF-8 bytes";
}

TEST_F(DataWindow, NotificationsFromThreeOnReloadTheControls) {
  demo::CLIENTFORM w(nullptr, Own());
  w.show();
  w.name->setText("TYPED");
  // Sent through the window's own server, because table_ is a separate object whose notifications
  // the window does not get.
  w.server()->notify(xbase::kNotifyFieldChange);
  EXPECT_EQ(w.name->text(), "TYPED") << "code 1 does not reload";
  w.server()->goTo(6);  // a move notifies code 3
  EXPECT_EQ(w.name->text().toStdString(), runtime::Trim(grid_testing::ClientName(6, 20)));
  EXPECT_FALSE(w.save->isEnabled()) << "a reload is no change";
}

// An owner that takes part in change tracking (a tabbed window, a list).
class Owner : public QObject, public peldll::ButtonEnabler {
 public:
  // Counts the calls, so a test can tell that one click reports exactly one change.
  void ButtonEnable() override { ++enabled; }
  int enabled = 0;
};

TEST_F(DataWindow, TicksReachTheButtonsOnlyThroughAnOwnerThatTracksChanges) {
  demo::CLIENTFORM alone(nullptr, Own());
  alone.show();
  // The point lies near the left edge at half height, where the box itself is drawn; the middle of
  // a wide control could miss it.
  QTest::mouseClick(alone.active, Qt::LeftButton, {}, QPoint(6, alone.active->height() / 2));
  EXPECT_FALSE(alone.save->isEnabled()) << "a click enables nothing without such an owner";
  QTest::keyClicks(alone.name, "a");
  EXPECT_TRUE(alone.save->isEnabled());

  // Declared before the page so that it outlives it; the page is given the owner's address.
  Owner owner;
  demo::CLIENTFORM page(&owner, Own());
  page.show();
  QTest::mouseClick(page.active, Qt::LeftButton, {}, QPoint(6, page.active->height() / 2));
  EXPECT_EQ(owner.enabled, 1);
  EXPECT_TRUE(page.save->isEnabled());
  // The tick above has enabled Save, so it is switched off before the lock is set. Otherwise the
  // last check could not show that typing failed to enable it.
  page.ButtonDisable();
  page.lButtonLock = true;
  QTest::keyClicks(page.name, "b");
  EXPECT_FALSE(page.save->isEnabled()) << "locked buttons stay off";
}

// Under a modal child of its own the window waits: Save And Close and
// Cancel neither save nor close it; after the child both work.
TEST_F(DataWindow, AModalChildHoldsTheWindowsCloseAndSave) {
  // Made with new because the window deletes itself on closing; the QPointer turns null when that
  // happens.
  auto* w = new demo::CLIENTFORM(nullptr, Own());
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->show();
  QPointer<demo::CLIENTFORM> alive(w);
  QTest::keyClicks(w->name, "Q");
  bool ran = false;
  // exec() below does not return until the dialog closes, so the checks are queued first and run
  // inside the dialog's own event loop.
  QTimer::singleShot(0, w, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    ASSERT_NE(modal, nullptr);
    EXPECT_FALSE(w->SaveAndClose());
    w->CancelButton();
    // A window closed with delete on close is destroyed by a deferred delete event. Delivering
    // such events here makes a wrongly accepted close show up at once in the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive && alive->isVisible());
    EXPECT_NE(runtime::Trim(Stored("NAME").text()), w->name->text().toStdString()) << "nothing saved";
    ran = true;
    modal->close();
  });
  auto* child = new QDialog(w);  // goes with the window
  child->exec();
  // Guards against a pass in which the queued checks never ran or stopped early.
  EXPECT_TRUE(ran);
  ASSERT_TRUE(alive);
  // Copied now, since the edit control is gone once the window has closed and been deleted.
  const std::string typed = w->name->text().toStdString();
  EXPECT_TRUE(w->SaveAndClose());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(alive);
  EXPECT_EQ(runtime::Trim(Stored("NAME").text()), runtime::Trim(typed));
}

TEST_F(DataWindow, AddModeDoesNotLoadTheRecord) {
  // A first parameter of true opens the window in add mode. The table still stands on record 5, so
  // an empty name shows that the record was not read into the controls.
  demo::CLIENTFORM w(nullptr, Own(), runtime::Array{runtime::Value(true)});
  EXPECT_TRUE(w.lAction);
  EXPECT_TRUE(w.name->text().isEmpty());
}

TEST_F(DataWindow, WidthFollowsTheGridWithinTheShell) {
  demo::CLIENTFORM w(nullptr, Own());
  // The two widths are added: 300 + 50 = 350.
  w.SetWindowWidth(300, 50);
  EXPECT_EQ(w.nWindowWidth, 350);
}

}  // namespace data_window_test
