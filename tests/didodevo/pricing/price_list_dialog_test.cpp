// The client price list dialog through the real window: the stock column
// presets from the stock types, the list buttons, the band captions, and
// the choices the run is handed.
#include "didodevo/pricing/windows/price_list_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <cstdlib>

#include "didodevo/data/stock/stock.h"
#include "peldll/tables/tables.h"
#include "tests/didodevo/data/services/services_fixture.h"
#include "tests/peldll/windows/windows_fixture.h"

namespace didodevo::pricing {
namespace {

class PriceListDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    windows_testing::App();
    didodevo::ForgetStockLists();
    folder_.Create(peldll::Tables::Description());
  }
  void TearDown() override { didodevo::ForgetStockLists(); }

  // Clicks the list's row with that text (a user's click toggles it).
  static void Click(QListWidget* list, const QString& text) {
    const auto found = list->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    list->scrollToItem(found[0]);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found[0]).center());
  }
  static std::array<bool, 8> Ticks(const CPL& d) {
    std::array<bool, 8> on{};
    for (int i = 0; i < 8; ++i) on[i] = d.COLBOX[i]->isChecked();
    return on;
  }

  didodevo::testing::DataFolder folder_;
};

TEST_F(PriceListDialog, StockTypesPresetTheColumns) {
  // The five numbers are the thickness bands' limits. The last one repeats the fourth because the
  // fifth band is open upwards: "<= 25" is followed by "> 25".
  CPL d(nullptr, {}, {7, 13, 19, 25, 25});
  d.show();
  EXPECT_EQ(d.windowTitle(), "Print Client Price List Including Special Prices");
  EXPECT_EQ(d.STOCKTYPEBOX->count(), 11);
  EXPECT_EQ(d.STOCKTYPEBOX->item(0)->text(), "Custom Laminate") << "sorted by text";
  EXPECT_EQ(Ticks(d), (std::array<bool, 8>{}));

  // A type without preset columns: selecting it leaves all eight boxes clear.
  Click(d.STOCKTYPEBOX, "Shower Unit");
  EXPECT_EQ(Ticks(d), (std::array<bool, 8>{}));
  Click(d.STOCKTYPEBOX, "Sheets");
  Click(d.STOCKTYPEBOX, "IGU");
  EXPECT_EQ(Ticks(d), (std::array<bool, 8>{true, true, true, true, true, true, true, true}));
  // The user may change a box; the next click presets them again.
  d.COLBOX[0]->setChecked(false);
  // The presets are worked out again from the whole selection and overwrite every box. With IGU
  // gone, Sheets accounts for the first six, so box 0, cleared by hand, is ticked again and the
  // last two are cleared.
  Click(d.STOCKTYPEBOX, "IGU");
  EXPECT_EQ(Ticks(d), (std::array<bool, 8>{true, true, true, true, true, true, false, false}));
  // Deselecting the last selected type unticks every box.
  Click(d.STOCKTYPEBOX, "Shower Unit");
  Click(d.STOCKTYPEBOX, "Sheets");
  EXPECT_EQ(Ticks(d), (std::array<bool, 8>{}));

  // Select All selects every type but leaves the boxes alone.
  d.COLBOX[4]->setChecked(true);
  QTest::mouseClick(d.CSABUTTON, Qt::LeftButton);
  EXPECT_EQ(d.SelectedStockTypes().size(), 11u);
  EXPECT_EQ(Ticks(d), (std::array<bool, 8>{false, false, false, false, true, false, false, false}));
  QTest::mouseClick(d.CCBUTTON, Qt::LeftButton);
  EXPECT_TRUE(d.SelectedStockTypes().empty());
  EXPECT_TRUE(d.COLBOX[4]->isChecked());
}

TEST_F(PriceListDialog, ChoicesReachTheRun) {
  CPL d(nullptr, {3, 1}, {7, 13, 19, 25, 25});
  d.show();
  EXPECT_EQ(d.SERVBOX[0]->text(), "<=  7.000mm");
  EXPECT_EQ(d.SERVBOX[4]->text(), "> 25.000mm");
  EXPECT_EQ(d.STOCKDEPARTMENTBOX->count(), 2) << "the department code table's placeholders";
  EXPECT_EQ(d.SERVICEGROUP(), "2");
  EXPECT_EQ(d.SERVICEDISPLAY(), "1");
  EXPECT_TRUE(d.MDATE().isNull());

  std::vector<int> modes;
  PriceListChoice seen;
  // The run is replaced by a recorder, so nothing is printed or sent. Each call overwrites seen,
  // which ends up with the choices of the last button pressed.
  d.SetRun([&](CPL& dialog, int mode) {
    modes.push_back(mode);
    seen = dialog.Choice();
  });
  Click(d.STOCKTYPEBOX, "Lengths");
  QTest::mouseClick(d.DSABUTTON, Qt::LeftButton);
  QTest::mouseClick(d.SSABUTTON, Qt::LeftButton);
  QTest::mouseClick(d.SPECIALS, Qt::LeftButton);
  QTest::keyClicks(d.mHeading, "Trade Prices");
  QTest::mouseClick(d.PREVIEWBUTTON, Qt::LeftButton);
  QTest::mouseClick(d.PRINTBUTTON, Qt::LeftButton);
  QTest::mouseClick(d.EMAILBUTTON, Qt::LeftButton);
  // Preview is mode 1, print 2 and e-mail 3, in the order of the clicks.
  EXPECT_EQ(modes, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(d.isVisible()) << "the dialog stays open after a run";
  EXPECT_EQ(seen.stockType, 4);
  EXPECT_TRUE(seen.specialsOnly);
  EXPECT_FALSE(seen.nonZeroOnly);
  // Lengths presets the third column alone; no box was clicked in this test.
  EXPECT_EQ(seen.columns, (std::array<bool, 8>{false, false, true, false, false, false, false, false}));
  EXPECT_EQ(seen.departments, (std::vector<int>{1, 2}));
  EXPECT_EQ(d.SelectedServiceKinds(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(d.MHEADING(), "Trade Prices");
  // The clients keep the order in which they were handed over; they are not sorted.
  EXPECT_EQ(d.clients(), (std::vector<uint32_t>{3, 1}));

  QTest::mouseClick(d.CANCELBUTTON, Qt::LeftButton);
  EXPECT_FALSE(d.isVisible());
}

TEST_F(PriceListDialog, TheRunIsHandedEveryChoice) {
  CPL d(nullptr, {4, 2}, {7, 13, 19, 25, 25});
  d.show();
  // Sheets is clicked before Lengths, but the request lists 4 before 1: the list is sorted by
  // text, and its order counts, not that of the clicks.
  Click(d.STOCKTYPEBOX, "Sheets");
  Click(d.STOCKTYPEBOX, "Lengths");
  Click(d.SERVICEBOX, "Toughened");
  Click(d.SERVICEBOX, "Laminated");
  d.SERVBOX[1]->setChecked(true);
  // On the button's mark: a wide radio button takes clicks on its mark and text only.
  for (const char* name : {"SERVICESORTBUTTON1", "SERVICEDISPLAYBUTTON2"}) {
    QWidget* radio = d.findChild<QWidget*>(name);
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(8, radio->height() / 2));
  }
  d.mDate->setDate(QDate(2027, 2, 28));
  QTest::keyClicks(d.mNotes, "Net 30 days");
  const orders::PriceListRequest r = d.Request();
  EXPECT_EQ(r.clients, (std::vector<uint32_t>{4, 2}));
  EXPECT_EQ(r.stockTypes, (std::vector<int>{4, 1})) << "every chosen type, in list order";
  EXPECT_EQ(r.kinds, (std::array<bool, 3>{false, true, true})) << "annealed, laminated, toughened";
  EXPECT_EQ(r.bands, (std::array<bool, 5>{false, true, false, false, false}));
  // The number is padded to a fixed width, so 13 has one space before it where 7 has two.
  EXPECT_EQ(r.bandCaptions[1], "<= 13.000mm");
  EXPECT_FALSE(r.groupByStation);
  EXPECT_TRUE(r.showComments);
  EXPECT_EQ(runtime::DTOC(r.date), "28/02/2027");
  EXPECT_EQ(r.notes, "Net 30 days");
}

TEST_F(PriceListDialog, NoClientNoRun) {
  // Catches the message, which would otherwise wait for a user. No run is set, and the empty
  // client list must stop the press before one is needed.
  windows_testing::RecordingSink boxes;
  CPL d(nullptr, {}, {7, 13, 19, 25, 25});
  d.show();
  QTest::mouseClick(d.EMAILBUTTON, Qt::LeftButton);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, "No Clients Selected - Select The Clients In The Client List First");
  EXPECT_TRUE(d.isVisible());
}

// A picture of the dialog for the documentation, into the folder that
// GLASS_SCREENSHOT_DIR names (skipped without it).
TEST_F(PriceListDialog, Photograph) {
  const char* folder = std::getenv("GLASS_SCREENSHOT_DIR");
  if (folder == nullptr) GTEST_SKIP() << "GLASS_SCREENSHOT_DIR not set";
  // Other limits than in the tests above, so the band captions in the picture differ from theirs.
  CPL d(nullptr, {1}, {4, 6, 10, 12, 12});
  d.show();
  Click(d.STOCKTYPEBOX, "Sheets");
  d.SERVBOX[0]->setChecked(true);
  d.SERVBOX[1]->setChecked(true);
  d.mHeading->setText("Trade Price List");
  QCoreApplication::processEvents();
  EXPECT_TRUE(d.grab().save(QString(folder) + "/client-price-list.png"));
}

}  // namespace
}  // namespace didodevo::pricing
