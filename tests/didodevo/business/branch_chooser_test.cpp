// The branch chooser over a data folder with a few hundred branches and
// delivery sites: its columns, typing narrows the list, Enter hands the
// chosen row back to the control, Escape leaves the control as it was.
#include <gtest/gtest.h>

#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

#include "didodevo/business/windows/branch_chooser.h"
#include "peldll/tables/row_lock.h"
#include "platform/grid/grid_table_view.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/app/app_parts_fixture.h"
#include "tests/didodevo/data/data_folder_fixture.h"

namespace didodevo {
namespace {

using runtime::Value;

// Rows take these by i % 6, so rows 1, 7 and 13 are Botany and rows 2, 8 and 14 are Newcastle. The
// expected names and counts below depend on this order and length.
const char* const kPlaces[] = {"Penrith", "Botany", "Newcastle", "Wollongong", "Parramatta", "Gosford"};

// Each test starts with its own folder of 300 branches and a shown window holding the control.
// Keys sent to the open list change the control's text, and Enter copies the chosen row into the
// control's fields, so the tests check the list and the control against each other.
class BranchChooser : public ::testing::Test {
 protected:
  void SetUp() override {
    app_parts_testing::App();
    folder_.Create(BRANCH::Description());
    // Local, so it is gone when SetUp ends; left open, it would make the exclusive open in the
    // Escape test fail.
    BRANCH b;
    ASSERT_TRUE(b.isOpen()) << b.status().message();
    for (int i = 1; i <= 300; ++i) {
      ASSERT_TRUE(peldll::AppendRow(b.table()));
      const std::string place = kPlaces[i % 6];
      // Row 150 would otherwise be a Penrith site. Its own name gives one entry beginning with
      // "No" beside the fifty of Newcastle, while its ADDR4 stays Penrith.
      const std::string name = (i == 150 ? std::string("North Ryde Depot") : place + " Site " + std::to_string(i));
      // Most values derive from i, so a row handed back can be recognised: row 110 has postcode
      // 2110, area 5 and client 610. A row whose number divides by 3 has client 0.
      ASSERT_TRUE(b.fieldPut("BRANCHREF", Value(i)) && b.fieldPut("BRANCHNAME", Value(name)) &&
                  b.fieldPut("ADDR1", Value("Unit " + std::to_string(i))) &&
                  b.fieldPut("ADDR2", Value(std::string("14 Smith Street"))) && b.fieldPut("ADDR4", Value(place)) &&
                  b.fieldPut("ADDR5", Value(std::string("NSW"))) && b.fieldPut("POSTCODE", Value(2000 + i)) &&
                  b.fieldPut("AREAREF", Value(i % 7)) && b.fieldPut("CLIENTREF", Value(i % 3 ? 500 + i : 0)) &&
                  b.fieldPut("AHPHONE", Value("02 9000 " + std::to_string(1000 + i))) &&
                  b.fieldPut("SITEINST", Value(std::string("Ring first"))) &&
                  b.fieldPut("EMAIL", Value("site" + std::to_string(i) + "@example.com")));
      ASSERT_TRUE(peldll::Release(b.table()));
    }
    window_ = std::make_unique<QWidget>();
    window_->resize(600, 80);
    new QVBoxLayout(window_.get());
    combo_ = new BCEBRANCH(window_.get());
    window_->layout()->addWidget(combo_);
    window_->show();
  }

  // Null when the click opened no list, so the tests assert on the result before using it.
  BBRANCHEDITCHOICE* Open() {
    QTest::mouseClick(combo_->dropButton(), Qt::LeftButton);
    return combo_->openList();
  }

  // The rows the grid walks.
  int Rows(BBRANCHEDITCHOICE* list) {
    // Counted through the grid's own walk, so a narrowed list gives the narrowed count and not the
    // table's 300.
    int n = 0;
    list->oChoiceBrowser->forEachRow([&n](xbase::DataServer&) { ++n; });
    return n;
  }

  // Declared before window_ and so destroyed after it: the control, a child of the window, goes
  // before the folder does.
  testing::DataFolder folder_;
  std::unique_ptr<QWidget> window_;
  BCEBRANCH* combo_ = nullptr;
};

TEST_F(BranchChooser, ListsBranchAddressTelephoneAndEmailWithTheBranchFrozen) {
  BBRANCHEDITCHOICE* list = Open();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->windowTitle(), "Branch - Delivery Address");
  peldll::BBROWSERCOLOR& g = *list->oChoiceBrowser;
  ASSERT_EQ(g.openColumnCount(), 4);
  const char* captions[] = {"Branch", "Address", "Telephone", "Email"};
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(g.getOpenColumn(i)->caption(), captions[i - 1]) << i;
  EXPECT_EQ(g.frozenColumns(), 1);
  EXPECT_EQ(Rows(list), 300);
  // Names sort as text, so "Botany Site 1" comes ahead of "Botany Site 103".
  EXPECT_EQ(list->Value(), "Botany Site 1") << "in name order";
  EXPECT_EQ(list->table()->SHOWADDRESS(), "Unit 1 14 Smith Street, Botany NSW 2001");
  QCoreApplication::processEvents();
  app_parts_testing::KeepShot(list->grab().toImage(), "branch_chooser");
  QTest::keyClick(list, Qt::Key_Escape);
}

TEST_F(BranchChooser, TypingNarrowsTheListAndEnterHandsTheRowBack) {
  BBRANCHEDITCHOICE* list = Open();
  ASSERT_NE(list, nullptr);
  QWidget* rows = list->oChoiceBrowser->dataViewport();
  QTest::keyClicks(rows, "no");
  EXPECT_EQ(combo_->text(), "NO");
  EXPECT_EQ(Rows(list), 1) << "only the name that begins with it, whatever its case";
  EXPECT_EQ(list->Value(), "North Ryde Depot");
  QTest::keyClick(rows, Qt::Key_Backspace);
  EXPECT_EQ(combo_->text(), "N");
  EXPECT_EQ(Rows(list), 51) << "Newcastle's fifty and North Ryde";
  QTest::keyClicks(rows, "ewcastle site 1");
  // In text order the sites go 104, 110, 116 and so on, with 14 only after 134. One Down from here
  // therefore lands on 110.
  EXPECT_EQ(list->Value(), "Newcastle Site 104");
  QTest::keyClick(rows, Qt::Key_Down);
  QTest::keyClick(rows, Qt::Key_Return);
  EXPECT_EQ(combo_->text(), "Newcastle Site 110");
  EXPECT_EQ(combo_->ADDR1, "Unit 110");
  EXPECT_EQ(combo_->ADDR4, "Newcastle");
  EXPECT_EQ(combo_->ADDR5, "NSW");
  EXPECT_EQ(combo_->POSTCODE, 2110);
  EXPECT_EQ(combo_->AREAREF, 110 % 7);
  EXPECT_EQ(combo_->CLIENTREF, 610);
  EXPECT_EQ(combo_->BRANCHREF, 110);
  EXPECT_EQ(combo_->AHPHONE, "02 9000 1110");
  EXPECT_EQ(combo_->INSTRUCT, "Ring first");
  EXPECT_EQ(combo_->EMAIL, "site110@example.com");
  EXPECT_TRUE(combo_->lastAccepted());
  // Runs pending deferred deletes now, so that the closed list is gone before openList() is read.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(combo_->openList(), nullptr);
}

TEST_F(BranchChooser, EscapeLeavesTheControlAsItWasAndReleasesTheTable) {
  combo_->setText("Gosford Site 293");
  combo_->BRANCHREF = 293;
  BBRANCHEDITCHOICE* list = Open();
  ASSERT_NE(list, nullptr);
  // 293 % 6 is 5, which is Gosford, and no other seeded name begins with this whole text.
  EXPECT_EQ(Rows(list), 1) << "opens narrowed to the control's text";
  QTest::keyClick(list, Qt::Key_Escape);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(combo_->openList(), nullptr);
  EXPECT_EQ(combo_->text(), "Gosford Site 293");
  EXPECT_EQ(combo_->BRANCHREF, 293);
  EXPECT_FALSE(combo_->lastAccepted());
  // An exclusive open succeeds only while no other handle has the table, so it comes after the
  // deferred delete of the list.
  xbase::Table alone;
  EXPECT_TRUE(alone.open(folder_.path() + "BRANCH.dbf", {.shared = false}).ok()) << "nobody holds the table";
}

}  // namespace
}  // namespace didodevo
