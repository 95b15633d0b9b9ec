// The tabbed record window: lazy pages, saving (current page last), the
// hidden Save buttons, masks, and the opening list's refresh.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "tests/peldll/windows/demo_windows.h"
#include "tests/peldll/windows/windows_fixture.h"

namespace {

using namespace windows_testing;

// Drives a tabbed record window over a ten-record table the way a user would: switching tabs,
// typing and clicking, then comparing the outcome. Own() gives each window its own table object on
// the row table_ stands on, record 3. The array passed on opening holds add mode first and the
// starting tab second. The windows note page ids in made and saves as they act, so the tests can
// check order as well as effect.
class TabWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    path_ = folder_.file("clients.dbf");
    grid_testing::WriteDbf(path_, grid_testing::ClientFields(), 10, grid_testing::ClientRows(10));
    table_ = grid_testing::OpenShared(path_);
    table_->goTo(3);
  }
  // Members go in reverse order, so the table object is gone before its folder.
  TempFolder folder_;
  std::string path_;
  std::unique_ptr<xbase::Table> table_;
  // A window's own table object on the row table_ stands on.
  peldll::WindowRecord Own() const { return OwnTableAt(path_, *table_); }
  RecordingSink sink_;
  FastLocks locks_;
};

TEST_F(TabWindow, PagesAreMadeWhenTheirTabIsFirstShown) {
  demo::CLIENTDETAILS w(nullptr, Own(), runtime::Array{runtime::Value(false), runtime::Value(2.0)});
  w.show();
  // Sorted by caption: History, Name, Region.
  EXPECT_EQ(w.oTabControl->symbols(), (std::vector<std::string>{"CLIENTHISTORY", "CLIENTNAME", "CLIENTREGION"}));
  EXPECT_EQ(w.made, (std::vector<int>{2})) << "only the starting tab's page";
  EXPECT_EQ(w.SETTAB, 2);
  // Captions sort Name to index 1 and Region to index 2, which are also their ids, so index and id
  // can be compared directly here.
  w.oTabControl->setCurrentIndex(1);
  EXPECT_EQ(w.made, (std::vector<int>{2, 1}));
  EXPECT_EQ(w.SETTAB, 1);
  EXPECT_EQ(w.currentPage()->aMenu(), (std::vector<int>{11}));
  w.oTabControl->setCurrentIndex(2);
  w.oTabControl->setCurrentIndex(1);
  EXPECT_EQ(w.made, (std::vector<int>{2, 1})) << "a page is made once";
}

TEST_F(TabWindow, FocusRegainedMakesTheSelectedTabCurrentAgain) {
  QWidget screen;
  auto* w = new demo::CLIENTDETAILS(nullptr, Own(), runtime::Array{runtime::Value(false), runtime::Value(1.0)});
  auto* elsewhere = new QLineEdit(&screen);
  auto* layout = new QVBoxLayout(&screen);
  layout->addWidget(w);
  layout->addWidget(elsewhere);
  screen.show();
  QApplication::setActiveWindow(&screen);
  w->oTabControl->setCurrentIndex(1);  // Name
  ASSERT_EQ(w->SETTAB, 1);
  // Focus has to leave first: setFocus() on a widget that already has it sends no focus-in event.
  elsewhere->setFocus();
  QCoreApplication::processEvents();
  // Meanwhile the window's idea of its tab and the page's codes changed.
  w->SETTAB = 3;
  // Both planted values differ from the expected 1 and {11}, so only a new run of the tab's setup
  // can bring those back.
  w->currentPage()->setAMenu({99});
  w->oTabControl->setFocus();
  QCoreApplication::processEvents();
  EXPECT_EQ(w->SETTAB, 1) << "SetTabMenu ran again";
  EXPECT_EQ(w->currentPage()->aMenu(), (std::vector<int>{11})) << "with the tab's menu codes";
}

TEST_F(TabWindow, SaveButtonsStayHiddenUntilAChangeAndTheCurrentPageSavesLast) {
  demo::CLIENTDETAILS w(nullptr, Own(), runtime::Array{runtime::Value(false), runtime::Value(1.0)});
  w.show();
  EXPECT_FALSE(w.applyButton()->isVisible());
  // Visiting Region makes its page, and returning leaves Name current. Pages were made in the
  // order 1, 2, so saves of {2, 1} can come neither from creation order nor from id order.
  w.oTabControl->setCurrentIndex(2);  // Region
  w.oTabControl->setCurrentIndex(1);  // Name, current
  auto* name = static_cast<demo::CLIENTPAGE*>(w.pageOfId(1));
  auto* region = static_cast<demo::CLIENTPAGE*>(w.pageOfId(2));
  name->edit->setFocus();
  // With the loaded name selected, the typed keys replace it instead of adding to it.
  name->edit->selectAll();
  QTest::keyClicks(name->edit, "JONES");
  EXPECT_TRUE(w.applyButton()->isVisible());
  EXPECT_TRUE(w.saveExitButton()->isVisible());
  region->edit->setText("QLD");
  QTest::mouseClick(w.applyButton(), Qt::LeftButton);
  EXPECT_EQ(w.saves, (std::vector<int>{2, 1})) << "the current page last";
  EXPECT_FALSE(w.applyButton()->isVisible());
  // A table object opened after the save reads what was stored, not what the window still holds.
  auto other = grid_testing::OpenShared(path_);
  other->goTo(3);
  EXPECT_EQ(runtime::Trim(other->fieldGet("NAME").text()), "JONES");
  EXPECT_EQ(runtime::Trim(other->fieldGet("REGION").text()), "QLD");
}

// A page whose values do not fit: nothing is written, the window stays
// open with its edits and its buttons.
class BadPage : public demo::CLIENTPAGE {
 public:
  using CLIENTPAGE::CLIENTPAGE;
  bool CheckData() override { return false; }
};

class FailingDetails : public demo::CLIENTDETAILS {
 public:
  using CLIENTDETAILS::CLIENTDETAILS;

 protected:
  // The refusing page shares the saves list, so a write by it would show there too.
  peldll::PelDataWindow* CreatePage(const peldll::TabEntry& e) override {
    if (e.id == 2) return new BadPage(peldll::PageOf(this), "REGION", &saves, e.id);
    return CLIENTDETAILS::CreatePage(e);
  }
};

TEST_F(TabWindow, AFailedSaveKeepsTheWindowOpenWithItsEdits) {
  FailingDetails w(nullptr, Own(), runtime::Array{runtime::Value(false), runtime::Value(1.0)});
  w.show();
  w.oTabControl->setCurrentIndex(2);  // makes the refusing page
  w.oTabControl->setCurrentIndex(1);
  auto* name = static_cast<demo::CLIENTPAGE*>(w.pageOfId(1));
  QTest::keyClicks(name->edit, "Q");
  // The key lands wherever the cursor is, so the text is read back rather than assumed.
  const QString typed = name->edit->text();
  QTest::mouseClick(w.saveExitButton(), Qt::LeftButton);
  EXPECT_TRUE(w.isVisible()) << "Save and Exit does not close after a failed save";
  EXPECT_TRUE(w.saveExitButton()->isVisible());
  EXPECT_EQ(name->edit->text(), typed);
  EXPECT_TRUE(w.saves.empty()) << "no page wrote anything";
  EXPECT_TRUE(table_->lockedRecords().empty());
}

TEST_F(TabWindow, MasksAndAddModeDecideTheTabs) {
  class Masked : public demo::CLIENTDETAILS {
   public:
    Masked(peldll::WindowRecord s, int mask, bool add)
        : CLIENTDETAILS(nullptr, std::move(s), {runtime::Value(add), runtime::Value(1.0)}) {
      // The base constructor has already run, so AddDummies() must follow both mask changes for
      // the tabs to reflect them.
      nTabMask = mask;
      aTabs[0].mask = 4;  // History (sorted first) shown only with bit 4
      AddDummies();
    }
  };
  // 3 & 4 is 0, so History is hidden; 6 & 4 is 4, so it shows.
  Masked hidden(Own(), 3, false);
  EXPECT_FALSE(hidden.oTabControl->HasTab("CLIENTHISTORY"));
  Masked shown(Own(), 6, false);
  EXPECT_TRUE(shown.oTabControl->HasTab("CLIENTHISTORY"));
  demo::CLIENTDETAILS adding(nullptr, Own(), {runtime::Value(true), runtime::Value(2.0)});
  EXPECT_EQ(adding.oTabControl->symbols(), (std::vector<std::string>{"CLIENTREGION"}));
}

TEST_F(TabWindow, TheOpeningListRefreshesAgainWhenTheWindowCloses) {
  // Declared outside the window's block because the window is given its address and must not
  // outlive it.
  peldll::BBROWSERCOLOR list(nullptr);
  list.use(table_.get());
  list.SetRefreshTime(5000);
  ASSERT_EQ(list.autoRefreshTime(), 5000);
  {
    auto* w = new demo::CLIENTDETAILS(nullptr, Own(), {runtime::Value(false), runtime::Value(1.0)}, &list);
    w->show();
    EXPECT_EQ(list.autoRefreshTime(), 0) << "paused while the record window is open";
    w->CancelButton();
    delete w;
  }
  EXPECT_EQ(list.autoRefreshTime(), 5000);
}

TEST_F(TabWindow, MenuCommandsGoToTheCurrentPage) {
  demo::CLIENTDETAILS w(nullptr, Own(), {runtime::Value(false), runtime::Value(1.0)});
  w.show();
  auto* name = static_cast<demo::CLIENTPAGE*>(w.pageOfId(1));
  // From record 3 the command moves the window's own table to 4, and the page must reload its edit
  // to match.
  EXPECT_TRUE(w.MenuCommand("SkipNext"));
  EXPECT_EQ(w.server()->recNo(), 4u);
  EXPECT_EQ(name->edit->text().toStdString(), runtime::Trim(grid_testing::ClientName(4, 10)));
  EXPECT_FALSE(w.MenuCommand("NoSuchCommand"));
  // The second suffix replaces the first: the title never becomes "Client Details - 4 - 5".
  w.CaptionSet(" - 4");
  w.CaptionSet(" - 5");
  EXPECT_EQ(w.windowTitle(), "Client Details - 5");
}

}  // namespace
