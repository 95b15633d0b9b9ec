// The "Stations And Production Streams" page: its lists by station type
// and stream kind, the boxes enabled by the item's type and toughened
// price, and a save that writes the user's choices and keeps a stored
// reference the lists lack; and the "Template" page's twelve settings.
#include "didodevo/stock/windows/stock_stations.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>

#include "didodevo/data/production/pstream.h"
#include "didodevo/data/production/station.h"
#include "didodevo/stock/windows/stock_details.h"
#include "didodevo/stock/stock_pages.h"
#include "didodevo/stock/windows/stock_template.h"
#include "peldll/windows/tab_data_window.h"
#include "tests/didodevo/stock/stock_fixture.h"

namespace didodevo::stock {
namespace {

using namespace stock_testing;

// The entries in the order the box shows them, so a comparison with the result checks the sorting
// too.
QStringList Items(QComboBox* box) {
  QStringList items;
  for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
  return items;
}

// The stock details window a page belongs to, on a stock table of its own
// on the list's item.
class ItemWindow : public peldll::TabDataWindow {
 public:
  // The table starts on the record the list stands on, so the list must be on a valid record
  // before this window is built.
  explicit ItemWindow(xbase::DataServer& list)
      : TabDataWindow(nullptr, peldll::RecordTable<didodevo::STOCK>(peldll::RecordOf(&list))) {}
  peldll::PageOf page() { return peldll::PageOf(this); }

 protected:
  // The tests build the page themselves on page(), so this window has no pages of its own to
  // create.
  peldll::PelDataWindow* CreatePage(const peldll::TabEntry&) override { return nullptr; }
};

// Stations of four types, two streams and two stock items. Item 3 has a toughened price of 0 and
// refers to station 99, which does not exist; item 4 is of type 7 with a toughened price of 12.
// The station and stream files are created before a table is opened on them.
class StockStations : public ::testing::Test {
 protected:
  void SetUp() override {
    data_.folder().Create(didodevo::STATION::Description());
    data_.folder().Create(didodevo::PSTREAM::Description());
    didodevo::STATION stations;
    // Saw B is entered before Saw A and has the lower reference, so only a list sorted by name
    // shows Saw A first. Dock is of a type that none of the lists checked here may show.
    const struct {
      double ref;
      const char* type;
      const char* name;
    } rows[] = {{10, "1", "Saw B"}, {11, "1", "Saw A"}, {30, "3", "Furnace"}, {50, "5", "IGU Line"}, {40, "4", "Dock"}};
    for (const auto& r : rows) {
      AddRow(stations, {{"STATIONREF", r.ref}, {"STATTYPE", std::string(r.type)}, {"DESCRIPT", std::string(r.name)}});
    }
    didodevo::PSTREAM streams;
    // A stream is offered for the kinds of work it names a station for: Main for cutting and
    // toughening, Insulated for assembly only.
    AddRow(streams, {{"STREAMREF", 1.0}, {"STREAMNAME", std::string("Main")}, {"CUT", 10.0}, {"TOUGH", 30.0}});
    AddRow(streams, {{"STREAMREF", 2.0}, {"STREAMNAME", std::string("Insulated")}, {"ASSEMBLY", 50.0}});
    data_.AddStock({{"PRODUCTREF", 3.0},
                    {"TYPE", 1.0},
                    {"PRODUCT", std::string("Clear Float")},
                    {"TOUGH1", 0.0},
                    {"STATIONT", 99.0}});
    data_.AddStock({{"PRODUCTREF", 4.0}, {"TYPE", 7.0}, {"PRODUCT", std::string("Double Glazed")}, {"TOUGH1", 12.0}});
  }
  StockFolder data_;
  windows_testing::RecordingSink sink_;
};

TEST_F(StockStations, TheListsFollowTheStationTypesAndStreamKinds) {
  auto stock = std::make_shared<didodevo::ISTOCKS>(1);
  // The page takes its item from the current record, so the table must stand on one before the
  // window is built.
  ASSERT_TRUE(stock->goTop() && !stock->eof());
  ItemWindow item(*stock);
  STOCKSTATIONS page(item.page());
  EXPECT_EQ(Items(page.mSCUT), (QStringList{"Saw A", "Saw B"})) << "cutting stations by name";
  EXPECT_EQ(Items(page.mSCTOUGH), QStringList{"Furnace"}) << "toughened pieces are cut at a toughening station";
  EXPECT_EQ(Items(page.mSTOUGH), QStringList{"Furnace"});
  EXPECT_EQ(Items(page.mSASSEM), QStringList{"IGU Line"});
  EXPECT_EQ(Items(page.mPCUT), QStringList{"Main"});
  EXPECT_EQ(Items(page.mPTOUGH), QStringList{"Main"});
  EXPECT_EQ(Items(page.mPASSEM), QStringList{"Insulated"});
}

TEST_F(StockStations, TheBoxesFollowTheTypeAndTheToughenedPrice) {
  // Item 3 of type 1 has cutting but no toughened price and no assembly. Item 4 of type 7 is the
  // reverse in all three.
  const struct {
    int type;
    bool cut, tough, assembly;
  } cases[] = {{1, true, false, false}, {7, false, true, true}};
  for (const auto& c : cases) {
    // Each case opens its own table, window and page, so no enabled state is carried over from the
    // case before.
    auto stock = std::make_shared<didodevo::ISTOCKS>(c.type);
    ASSERT_TRUE(stock->goTop() && !stock->eof());
    ItemWindow item(*stock);
    STOCKSTATIONS page(item.page());
    EXPECT_EQ(page.mSCUT->isEnabled(), c.cut) << c.type;
    EXPECT_EQ(page.mPCUT->isEnabled(), c.cut) << c.type;
    EXPECT_EQ(page.mSTOUGH->isEnabled(), c.tough) << c.type;
    EXPECT_EQ(page.mPTOUGH->isEnabled(), c.tough) << c.type;
    EXPECT_EQ(page.mSASSEM->isEnabled(), c.assembly) << c.type;
    EXPECT_TRUE(page.mSCTOUGH->isEnabled()) << "never disabled";
  }
}

TEST_F(StockStations, AChoiceIsSavedAndAStoredReferenceTheListsLackKept) {
  auto stock = std::make_shared<didodevo::ISTOCKS>(1);
  ASSERT_TRUE(stock->goTop() && !stock->eof());
  STOCKDETAILS w(nullptr, stock, false, kStationsPage, 1);
  auto* page = qobject_cast<STOCKSTATIONS*>(w.pageOfId(kStationsPage));
  ASSERT_NE(page, nullptr);
  // The box shows nothing for the unknown station, yet the save must not take that for a choice of
  // none: 99 is still expected in the record afterwards.
  EXPECT_EQ(page->mSTOUGH->currentIndex(), -1) << "station 99 is not in the list";
  // findText gives -1 for a missing name, which would leave the box empty. The stored reference
  // checked below would then not be 11.
  page->mSCUT->setCurrentIndex(page->mSCUT->findText("Saw A"));
  page->mPCUT->setCurrentIndex(page->mPCUT->findText("Main"));
  ASSERT_TRUE(w.ApplyButton());
  didodevo::STOCKLOOKUP saved;
  ASSERT_TRUE(saved.seek(runtime::Value(3.0)));
  EXPECT_EQ(Num(saved, "STATIONREF"), 11);
  EXPECT_EQ(Num(saved, "PSCUT"), 1);
  EXPECT_EQ(Num(saved, "STATIONT"), 99) << "kept as stored";
  // Nothing was stored and nothing chosen for assembly, so the reference stays 0.
  EXPECT_EQ(Num(saved, "STATIONA"), 0);
}

// The page filled by keys alone: Tab to a closed list, Down picks its next
// entry (from none the first), Up the one before; the picked station is
// stored.
TEST_F(StockStations, DownOnAClosedListPicksItsNextEntryAndTheChoiceIsStored) {
  auto stock = std::make_shared<didodevo::ISTOCKS>(1);
  ASSERT_TRUE(stock->goTop() && !stock->eof());
  STOCKDETAILS w(nullptr, stock, false, kStationsPage, 1);
  w.show();
  // The keys go to the widget that has the focus, so the window must be on screen before a box is
  // focused.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  auto* page = qobject_cast<STOCKSTATIONS*>(w.pageOfId(kStationsPage));
  ASSERT_NE(page, nullptr);
  // The list is sorted by name, so its first entry is Saw A with reference 11 and its second Saw B
  // with 10. Down on the last entry stays there and does not wrap round to 11.
  const struct {
    const char* name;
    std::vector<Qt::Key> keys;
    double stored;
  } cases[] = {{"Down from none", {Qt::Key_Down}, 11},
               {"Down twice", {Qt::Key_Down, Qt::Key_Down}, 10},
               {"Down past the last", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}, 10},
               {"Down and Up", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}, 11}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one window, so each starts again from no choice; otherwise the keys would
    // count from the entry the last case picked.
    page->mSCUT->setCurrentIndex(-1);
    page->mSCUT->setFocus();
    // Lets the pending focus events run before the focused widget is asked for.
    QApplication::processEvents();
    for (Qt::Key key : c.keys) QTest::keyClick(QApplication::focusWidget(), key);
    EXPECT_FALSE(page->mSCUT->view()->isVisible()) << "the list stays closed";
    ASSERT_TRUE(w.ApplyButton());
    didodevo::STOCKLOOKUP saved;
    ASSERT_TRUE(saved.seek(runtime::Value(3.0)));
    EXPECT_EQ(Num(saved, "STATIONREF"), c.stored);
  }
}

// A template item's settings load as stored (an empty one unticked); a
// tick changes its own column only.
TEST_F(StockStations, TheTemplatePageChangesOnlyTheSettingTicked) {
  // Only one setting is given a value; the other columns are left as the new record has them, to
  // be read as not ticked.
  data_.AddStock({{"PRODUCTREF", 6.0}, {"TYPE", 6.0}, {"PRODUCT", std::string("Splashback")}, {"LUSETEMP", true}});
  auto stock = std::make_shared<didodevo::ISTOCKS>(6);
  ASSERT_TRUE(stock->goTop() && !stock->eof());
  STOCKDETAILS w(nullptr, stock, false, kTemplatePage, 6);
  auto* page = qobject_cast<STOCKTEMPLATE*>(w.pageOfId(kTemplatePage));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->boxes[0]->text(), "Use Template Form in Order Entry");
  EXPECT_TRUE(page->Box("MLUSETEMP")->isChecked());
  EXPECT_FALSE(page->Box("MLTEMPPRICE")->isChecked());
  // The order matters: position 0 is the setting stored above and position 11 the one clicked
  // below, and expected is filled by these positions.
  const char* const fields[] = {"LUSETEMP", "LUSESIZE", "LTCOMPNO", "LTGPO",  "LTRC",       "LTHOLE",
                                "LTCOUT",   "LTSCO",    "LTQTY",    "LTRATE", "LTEMPPRICE", "CONSOLCOST"};
  // Looks the item up in a new table at each call, so it gives what the last Apply wrote.
  const auto stored = [&] {
    didodevo::STOCKLOOKUP s;
    EXPECT_TRUE(s.seek(runtime::Value(6.0)));
    std::vector<bool> values;
    for (const char* f : fields) {
      const runtime::Value v = s.fieldGet(f);
      // The kind is tested first, so a column that holds no logical value counts as false and
      // logic() is not called on it.
      values.push_back(v.isLogic() && v.logic());
    }
    return values;
  };
  std::vector<bool> expected(12, false);
  expected[0] = true;
  // An Apply without a click shows that loading and saving the page alone turns no setting on or
  // off.
  ASSERT_TRUE(w.ApplyButton());
  EXPECT_EQ(stored(), expected) << "no click: as stored";
  page->Box("MCONSOLCOST")->click();
  ASSERT_TRUE(w.ApplyButton());
  expected[11] = true;
  EXPECT_EQ(stored(), expected) << "only the consolidation";
}

}  // namespace
}  // namespace didodevo::stock
