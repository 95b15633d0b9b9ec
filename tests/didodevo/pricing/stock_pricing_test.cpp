// The stock pricing page through the real window over a STOCK record: a
// grid derived from level 2, saved and reopened equal; the cells the modes
// close; kinds not loaded are not saved; too-wide values and a refused lock
// keep what the user typed and write nothing.
#include <gtest/gtest.h>

#include <QLabel>
#include <cstdlib>
#include <functional>

#include "didodevo/pricing/windows/add_commands.h"
#include "didodevo/pricing/windows/stock_pricing.h"
#include "didodevo/pricing/windows/stock_supplier.h"
#include "didodevo/stock/windows/pricing_pages.h"
#include "peldll/windows/tab_data_window.h"
#include "tests/didodevo/pricing/pricing_fixture.h"

namespace didodevo::pricing {
namespace {

using namespace pricing_testing;

// The stock details window a page belongs to: a tabbed window over a stock
// table of its own on the item.
class ItemWindow : public peldll::TabDataWindow {
 public:
  using MakePage = std::function<peldll::PelDataWindow*(peldll::PageOf)>;
  // make: the window's one page (none: the test builds its own on it).
  explicit ItemWindow(std::unique_ptr<xbase::Table> stock, MakePage make = {})
      : TabDataWindow(nullptr, std::move(stock), runtime::Array{runtime::Value(false), runtime::Value(1.0)}),
        make_(std::move(make)) {
    // By the time this body runs, make_ is set and the CreatePage override is in effect. Neither
    // holds while the TabDataWindow constructor runs, so the tab set-up has to stand here. The
    // early return leaves the window without a tab list.
    if (!make_) return;
    // The 1 in the entry is the id under which a test later gets the page back with pageOfId(1).
    SetATab({{"Supplier Pricing", 1, "STOCKSUPPLIER", true, {}}}, false);
    AddDummies();
    PostInit();
  }
  peldll::PageOf page() { return peldll::PageOf(this); }

 protected:
  // Null when the window was built without a maker, so it is never called through an empty
  // std::function.
  peldll::PelDataWindow* CreatePage(const peldll::TabEntry&) override { return make_ ? make_(page()) : nullptr; }

 private:
  MakePage make_;
};

// Shared set-up for the tests of this page. Each test gets a new instance, so records, settings
// and recorded message boxes do not carry over from one test to the next.
class StockPricingPage : public ::testing::Test {
 protected:
  // Passed to CreateStock before the table is opened, so a derived fixture can change the table
  // its tests run on. The virtual call reaches the override because SetUp runs after construction
  // has finished.
  virtual std::string Narrow() const { return {}; }
  void SetUp() override {
    data_.CreateStock(Narrow());
    stock_ = data_.OpenStock();
    // These are the numbers behind the expected grids. STOCKMART -150 makes level 1 the level 2
    // price plus 150 %, so 150 gives 375. STOCKMAR1 takes 5 % off level 2 to give level 3, and
    // STOCKMAR2 takes 10 % off level 3 to give level 4. In the STOCKX settings "1" opens the
    // dollar cells, "2" the percent cells and "3" the unit price cells. A test that needs another
    // value calls Settings again before it builds its page.
    data_.Settings({{"STOCKMART", -150.0},
                    {"STOCKMAR1", 5.0},
                    {"STOCKMAR2", 10.0},
                    {"STOCKMAR3", 0.0},
                    {"STOCKMAR4", 0.0},
                    {"STOCKMAR5", 0.0},
                    {"STOCKMAR6", 0.0},
                    {"STOCKMAR7", 0.0},
                    {"STROUNDUP", 2.0},
                    {"STOCKXPRO", std::string("3")},
                    {"STOCKPROL1", true},
                    {"STOCKXBLO", std::string("1")},
                    {"STOCKXTOU", std::string("2")},
                    {"STOCKXSIZ", std::string("3")}});
  }
  // Returns the number of the new record. The tests go to that record themselves before they call
  // OnItem, which copies the position of stock_.
  uint32_t AddItem(Cells cells) { return AddRow(*stock_, cells); }
  // A stock table of its own on the item stock_ stands on.
  std::unique_ptr<xbase::Table> OnItem() {
    // The window gets a table object with its own position, so moving the window to another item
    // leaves stock_ where it is. At end of file there is no record to copy, and the new table
    // stays where it opened.
    auto t = data_.OpenStock();
    if (!stock_->eof()) t->goTo(stock_->recNo());
    return t;
  }
  // Reads through a newly opened table, so the result is what was written to the record and not
  // what a page or stock_ still holds. That is how the tests tell a refused save from one that
  // wrote something.
  double Stored(uint32_t rec, const std::string& column) {
    auto t = data_.OpenStock();
    t->goTo(rec);
    return Num(*t, column);
  }

  // Members are destroyed in reverse order, so stock_ goes before the data_ it was opened from.
  PricingFolder data_;
  windows_testing::RecordingSink sink_;
  std::unique_ptr<xbase::Table> stock_;
};

TEST_F(StockPricingPage, GridDerivedSavedAndReopenedEqual) {
  const uint32_t rec = AddItem({{"PRODUCT", std::string("4mm Clear")},
                                {"PURCHASE", 20.0},
                                {"MARGINVAL", 100.0},
                                {"SHEETVAL02", 30.0},
                                {"TOUGHVAL20", 1.0}});
  stock_->goTo(rec);
  ItemWindow item(OnItem());
  // Declared after the window, so the page is destroyed first, while the window it was built on
  // still exists. The other tests with a page on the stack keep the same order.
  STOCKPRICING page(item.page());
  ShowActive(page);
  EXPECT_EQ(page.heading(StockKind::kIguToughened)->text(), "IGU Toughened");
  EXPECT_EQ(page.levelLabel(1)->text(), "Add To Tables 1");
  EXPECT_EQ(page.levelLabel(10)->text(), "Add To Tables 1");
  // Cut to size, unit price typed at level 2, each level from the one before.
  quil::quillet* unit2 = page.cell(StockKind::kCutToSize, 2, STOCKPRICING::kUnit);
  ASSERT_TRUE(unit2->isEnabled());
  TypeInto(unit2, "150");
  // Focus moves to another cell before the grid is read, as when a user leaves the field after
  // typing.
  page.cell(StockKind::kSheets, 2, STOCKPRICING::kUnit)->setFocus();
  // The base is MARGINVAL 100, so a unit price of 150 is a markup of 50 dollars or 50 %. Level 1
  // is 150 plus 150 %, which is 375, or 275 over the base. Level 3 is 150 less 5 %, which is
  // 142.50. Level 4 is 142.50 less 10 %, which is 128.25 and is rounded to 128.30, so its markup
  // is 28.30.
  EXPECT_EQ(page.Level(StockKind::kCutToSize, 2), (LevelCells{50, 50, 150}));
  EXPECT_EQ(page.Level(StockKind::kCutToSize, 1), (LevelCells{275, 275, 375}));
  EXPECT_DOUBLE_EQ(page.Level(StockKind::kCutToSize, 3).unit, 142.50);
  EXPECT_EQ(page.Level(StockKind::kCutToSize, 4), (LevelCells{28.3, 28.3, 128.30}));
  // Sheets: no derive flag, so level 2 alone; its markups over PURCHASE.
  TypeInto(page.cell(StockKind::kSheets, 2, STOCKPRICING::kUnit), "35");
  page.cell(StockKind::kSheets, 3, STOCKPRICING::kUnit)->setFocus();
  // Sheets are marked up over PURCHASE 20 and not over MARGINVAL: 35 less 20 is 15 dollars, which
  // is 75 % of 20.
  EXPECT_EQ(page.Level(StockKind::kSheets, 2), (LevelCells{75, 15, 35}));
  EXPECT_DOUBLE_EQ(page.Level(StockKind::kSheets, 1).unit, 0);
  // The message is chosen by a test for an empty list because front() on an empty vector is
  // undefined, and a save may fail without a box.
  ASSERT_TRUE(page.SaveRecord()) << (sink_.boxes.empty() ? "" : sink_.boxes.front().text);
  // SHEETVAL02 was seeded with 30, so 35 shows that the save replaced it. TOUGHVAL20 and PURCHASE
  // still hold their seeds, so the save did not disturb values nobody edited.
  const struct {
    const char* column;
    double value;
  } stored[] = {{"CTSVAL20", 150}, {"CTS2", 50},        {"CTS2PC", 50},    {"CTSVAL10", 375},
                {"CTS1", 275},     {"CTSVAL40", 128.3}, {"CTS4PC", 28.3},  {"SHEETVAL02", 35},
                {"SHEET02", 15},   {"SHEETPC02", 75},   {"TOUGHVAL20", 1}, {"PURCHASE", 20}};
  for (const auto& s : stored) EXPECT_DOUBLE_EQ(Stored(rec, s.column), s.value) << s.column;
  // A page opened again on the record shows the same grid.
  auto again = data_.OpenStock();
  again->goTo(rec);
  ItemWindow reopenedItem(std::move(again));
  STOCKPRICING reopened(reopenedItem.page());
  for (StockKind kind : kStockKinds) {
    for (int l = 1; l <= 9; ++l) {
      // A kind that is not loaded shows zeros whatever its record holds, so comparing it would
      // prove nothing about the save.
      if (!page.loaded(kind)) continue;
      EXPECT_EQ(reopened.Level(kind, l), page.Level(kind, l)) << KindInfo(kind).heading << " " << l;
    }
  }
}

// The stock details window asks for its Pricing page by name.
TEST_F(StockPricingPage, IsThePricingPageOfTheStockDetails) {
  stock_->goTo(AddItem({{"PRODUCT", std::string("4mm Clear")}, {"PURCHASE", 20.0}, {"SHEETVAL02", 30.0}}));
  gui::Commands commands;
  AddCommands(commands);
  ItemWindow item(OnItem());
  // The request names only kStockPricingPage, so it depends on AddCommands having run first. No
  // answer becomes null through value_or, and an answer of another class becomes null through
  // qobject_cast, so the one assertion below catches both.
  peldll::PelDataWindow* made =
      gui::Services::shell().ask(didodevo::stock::kStockPricingPage, item.page()).value_or(nullptr);
  auto* page = qobject_cast<STOCKPRICING*>(made);
  ASSERT_NE(page, nullptr);
  EXPECT_DOUBLE_EQ(page->Level(StockKind::kSheets, 2).unit, 30) << "over the item";
  // The test owns the page it was handed and deletes it while item still exists.
  delete page;
}

TEST_F(StockPricingPage, ModesCloseTheCellsTheyCalculate) {
  const uint32_t rec = AddItem({{"MARGINVAL", 10.0}});
  stock_->goTo(rec);
  ItemWindow item(OnItem());
  STOCKPRICING page(item.page());
  // Gives the enabled state of the three cells of a level in the order percent, dollar, unit. Each
  // expected triple below has at most one true, the cell that the mode of the kind lets the user
  // type into.
  auto open = [&](StockKind kind, int level) {
    return std::array<bool, 3>{page.cell(kind, level, STOCKPRICING::kPercent)->isEnabled(),
                               page.cell(kind, level, STOCKPRICING::kDollar)->isEnabled(),
                               page.cell(kind, level, STOCKPRICING::kUnit)->isEnabled()};
  };
  using A = std::array<bool, 3>;
  // Cut to size: unit price at level 2, derived levels closed.
  EXPECT_EQ(open(StockKind::kCutToSize, 2), (A{false, false, true}));
  EXPECT_EQ(open(StockKind::kCutToSize, 5), (A{false, false, false}));
  // IGU annealed is derived by the cut to size flags, so it is closed by them.
  EXPECT_EQ(open(StockKind::kIguAnnealed, 2), (A{false, false, true}));
  EXPECT_EQ(open(StockKind::kIguAnnealed, 1), (A{false, false, false}));
  // Blocks "$" without flags: every level's dollar cell.
  EXPECT_EQ(open(StockKind::kBlocks, 2), (A{false, true, false}));
  EXPECT_EQ(open(StockKind::kBlocks, 7), (A{false, true, false}));
  // Toughened and IGU Toughened both follow STOCKXTOU "2", so percent is open, and it is open even
  // at level 9 because nothing derives these levels.
  EXPECT_EQ(open(StockKind::kToughened, 9), (A{true, false, false}));
  EXPECT_EQ(open(StockKind::kIguToughened, 9), (A{true, false, false}));
  EXPECT_EQ(open(StockKind::kSheets, 4), (A{false, false, true}));
}

TEST_F(StockPricingPage, KindsNotLoadedAreNotSaved) {
  // Set before the page is built. With STOCKBLOL on, the Blocks prices stay unloaded although the
  // record has them.
  data_.Settings({{"STOCKBLOL", true}});
  const uint32_t rec = AddItem({{"MARGINVAL", 10.0},
                                {"BLOCKVAL20", 44.0},
                                {"BLOCKS1_3", 3.0},
                                {"SHEETPC03", 1.0},
                                {"SHEET03", 4.5},
                                {"PURCHASE", 10.0}});
  stock_->goTo(rec);
  ItemWindow item(OnItem());
  STOCKPRICING page(item.page());
  EXPECT_FALSE(page.loaded(StockKind::kBlocks));
  EXPECT_DOUBLE_EQ(page.Level(StockKind::kBlocks, 2).unit, 0) << "not shown";
  // The markup comes from SHEET03: 10 plus 4.5 is 14.5. The seeded SHEETPC03 of 1 % would have
  // given 10.10, so the dollar column decides.
  EXPECT_DOUBLE_EQ(page.Level(StockKind::kSheets, 3).unit, 14.5) << "unit from base and markup";
  // Nothing was typed into a cell here, so ButtonEnable is called by hand before the save. The
  // tests that use TypeInto do without it.
  page.ButtonEnable();
  ASSERT_TRUE(page.SaveRecord());
  EXPECT_DOUBLE_EQ(Stored(rec, "BLOCKVAL20"), 44) << "blocks prices kept";
  EXPECT_DOUBLE_EQ(Stored(rec, "BLOCKS1_3"), 3);
  // No SHEETVAL03 was seeded, so this value proves that the save did write the record and that the
  // Blocks columns above were left out of it.
  EXPECT_DOUBLE_EQ(Stored(rec, "SHEETVAL03"), 14.5);
}

// Blocks not loaded (no price yet, or hidden by STOCKBLOL): a price typed
// into its cells is saved, and only the cells the user changed are written.
TEST_F(StockPricingPage, TypedIntoAnUnloadedKindIsSaved) {
  const struct {
    const char* name;
    bool hidden;
    double storedUnit2;
  } cases[] = {{"no Blocks price yet", false, 0}, {"Blocks hidden by STOCKBLOL", true, 44}};
  for (const auto& c : cases) {
    // Both the setting and the record must be in place before the page is built. Each pass adds
    // its own record, so the first case leaves nothing behind in the second.
    data_.Settings({{"STOCKBLOL", c.hidden}});
    const uint32_t rec = AddItem({{"MARGINVAL", 10.0},
                                  {"PURCHASE", 10.0},
                                  {"BLOCKVAL20", c.storedUnit2},
                                  {"BLOCKS1_3", 3.0},
                                  {"BLOCKVAL30", 8.0},
                                  {"BLOCKVAL90", 9.0}});
    stock_->goTo(rec);
    ItemWindow item(OnItem());
    STOCKPRICING page(item.page());
    ShowActive(page);
    ASSERT_FALSE(page.loaded(StockKind::kBlocks)) << c.name;
    quil::quillet* dollar2 = page.cell(StockKind::kBlocks, 2, STOCKPRICING::kDollar);
    ASSERT_TRUE(dollar2->isEnabled()) << c.name;
    TypeInto(dollar2, "6");
    page.cell(StockKind::kSheets, 2, STOCKPRICING::kUnit)->setFocus();
    // PURCHASE 10 plus the typed 6 gives 16. In the hidden case this replaces the stored 44, which
    // the user never saw.
    EXPECT_DOUBLE_EQ(page.Level(StockKind::kBlocks, 2).unit, 16) << c.name << ": the base plus the markup";
    ASSERT_TRUE(page.SaveRecord()) << c.name;
    EXPECT_DOUBLE_EQ(Stored(rec, "BLOCKS2"), 6) << c.name;
    EXPECT_DOUBLE_EQ(Stored(rec, "BLOCKVAL20"), 16) << c.name;
    // Every cell the page changed (typed, or derived from the typed one) is
    // stored as shown; the others keep what the record held.
    for (int l = 1; l <= 9; ++l) {
      const LevelColumns col = StockColumns(StockKind::kBlocks, l);
      const LevelCells shown = page.Level(StockKind::kBlocks, l);
      // Repeats the unit prices seeded above, so a change to the seeds has to be made here too. An
      // unloaded kind starts at zero, so a cell that is not zero was changed by the page and must
      // be stored as shown. A zero cell must leave its seed alone, such as 9 at level 9 or the
      // dollar markup 3 at level 1.
      const double seededUnit = l == 3 ? 8 : l == 9 ? 9 : l == 2 ? c.storedUnit2 : 0;
      EXPECT_DOUBLE_EQ(Stored(rec, col.unit), shown.unit != 0 ? shown.unit : seededUnit) << c.name << " " << l;
      EXPECT_DOUBLE_EQ(Stored(rec, col.dollar), shown.dollar != 0 ? shown.dollar : (l == 1 ? 3.0 : 0.0))
          << c.name << " " << l;
    }
  }
}

TEST_F(StockPricingPage, TemplatePricedItemShowsCutToSizeOnly) {
  const uint32_t rec = AddItem({{"LTEMPPRICE", true}, {"CTSVAL20", 9.0}, {"TOUGHVAL20", 8.0}});
  stock_->goTo(rec);
  ItemWindow item(OnItem());
  STOCKPRICING page(item.page());
  EXPECT_EQ(page.heading(StockKind::kCutToSize)->text(), "Template Cut To Size");
  EXPECT_TRUE(page.heading(StockKind::kToughened)->text().isEmpty());
  EXPECT_FALSE(page.cell(StockKind::kToughened, 2, STOCKPRICING::kPercent)->isEnabled());
  EXPECT_DOUBLE_EQ(page.Level(StockKind::kCutToSize, 2).unit, 9);
  // Focus is not moved to another cell before the save here, and 12 must still reach the record.
  TypeInto(page.cell(StockKind::kCutToSize, 2, STOCKPRICING::kUnit), "12");
  ASSERT_TRUE(page.SaveRecord());
  EXPECT_DOUBLE_EQ(Stored(rec, "CTSVAL20"), 12);
  EXPECT_DOUBLE_EQ(Stored(rec, "TOUGHVAL20"), 8) << "the other kinds untouched";
}

TEST_F(StockPricingPage, DerivedValueTooWideIsRefused) {
  // Mode "2" opens the percent cells of Cut To Size, which the fixture's "3" keeps closed.
  data_.Settings({{"STOCKXPRO", std::string("2")}});
  const uint32_t rec = AddItem({{"MARGINVAL", 5000000.0}});
  stock_->goTo(rec);
  ItemWindow item(OnItem());
  STOCKPRICING page(item.page());
  ShowActive(page);
  // 300 % of 5,000,000 is capped at the column's 9,999,999.99, but the unit
  // price would not fit its column: the level stays as it was.
  TypeInto(page.cell(StockKind::kCutToSize, 2, STOCKPRICING::kPercent), "300");
  page.cell(StockKind::kSheets, 2, STOCKPRICING::kUnit)->setFocus();
  ASSERT_FALSE(sink_.boxes.empty());
  EXPECT_EQ(sink_.boxes.back().text, "Pricing Appears Excessive - Data Not Saved.  Please Check And Try Again");
  // The capped markup would make the unit price 5,000,000 plus 9,999,999.99, which is
  // 14,999,999.99. The refusal takes back the dollar cell as well, so no half-calculated level is
  // left on the page.
  EXPECT_DOUBLE_EQ(page.Level(StockKind::kCutToSize, 2).dollar, 0);
  EXPECT_DOUBLE_EQ(page.Level(StockKind::kCutToSize, 2).unit, 0);
}

// Runs on a STOCK table in which one percent column, IGUTPC40, is narrowed, so that 1000 does not
// fit it while 99.999 does.
class NarrowColumn : public StockPricingPage {
 protected:
  std::string Narrow() const override { return "IGUTPC40"; }
};

TEST_F(NarrowColumn, TooWideForItsColumnRefusesTheWholeGrid) {
  const uint32_t rec = AddItem({{"MARGINVAL", 1.0}, {"CTSVAL20", 5.0}});
  stock_->goTo(rec);
  ItemWindow item(OnItem());
  STOCKPRICING page(item.page());
  // Level 3 of Cut To Size gets a valid value so that the refused save has something good it could
  // have written. CTSVAL30 staying 0 shows that the widths are checked before the first write.
  ASSERT_TRUE(page.SetLevel(StockKind::kCutToSize, 3, {0, 0, 77}));
  ASSERT_TRUE(page.SetLevel(StockKind::kIguToughened, 4, {1000, 0, 0}));
  page.ButtonEnable();
  EXPECT_FALSE(page.SaveRecord());
  ASSERT_FALSE(sink_.boxes.empty());
  EXPECT_EQ(sink_.boxes.back().text, "Pricing Appears Excessive - Data Not Saved.  Please Check And Try Again");
  EXPECT_DOUBLE_EQ(Stored(rec, "CTSVAL30"), 0) << "nothing written, not even before the wide value";
  EXPECT_DOUBLE_EQ(page.Level(StockKind::kIguToughened, 4).percent, 1000) << "the cells kept";
  // Only the wide value is corrected. The 77 entered before the refusal must still be on the page
  // and be saved with it.
  ASSERT_TRUE(page.SetLevel(StockKind::kIguToughened, 4, {99.999, 0, 0}));
  ASSERT_TRUE(page.SaveRecord());
  EXPECT_DOUBLE_EQ(Stored(rec, "CTSVAL30"), 77);
  EXPECT_DOUBLE_EQ(Stored(rec, "IGUTPC40"), 99.999);
}

TEST_F(StockPricingPage, RefusedLockKeepsTheValues) {
  const uint32_t rec = AddItem({{"MARGINVAL", 100.0}, {"CTSVAL20", 5.0}});
  stock_->goTo(rec);
  ItemWindow item(OnItem());
  STOCKPRICING page(item.page());
  ShowActive(page);
  TypeInto(page.cell(StockKind::kCutToSize, 2, STOCKPRICING::kUnit), "150");
  page.cell(StockKind::kSheets, 2, STOCKPRICING::kUnit)->setFocus();
  // A second table object on the same record holds the row lock, which stands for another user
  // editing the item.
  auto other = data_.OpenStock();
  other->goTo(rec);
  ASSERT_TRUE(peldll::LockRow(*other));
  EXPECT_FALSE(page.SaveRecord());
  EXPECT_FALSE(sink_.boxes.empty());
  // Level 1 still shows the 375 derived from the typed 150, so the refused save did not reload the
  // page from the record.
  EXPECT_DOUBLE_EQ(page.Level(StockKind::kCutToSize, 1).unit, 375);
  // The lock has to go before the second SaveRecord. In between, the record must still hold the
  // seeded 5.
  ASSERT_TRUE(peldll::Release(*other));
  EXPECT_DOUBLE_EQ(Stored(rec, "CTSVAL20"), 5);
  ASSERT_TRUE(page.SaveRecord());
  EXPECT_DOUBLE_EQ(Stored(rec, "CTSVAL10"), 375);
}

TEST_F(StockPricingPage, SupplierPricesShownAndFollowTheItem) {
  // SUPCTS appears in box 0, SUPTOUGH in box 1 and SUPIGUTGH in box 4. The second item has no
  // SUPCTS, so box 0 must fall back to 0 and not keep the 12.5 of the first.
  const uint32_t first = AddItem({{"SUPCTS", 12.5}, {"SUPIGUTGH", 99.0}});
  const uint32_t second = AddItem({{"SUPTOUGH", 7.0}});
  stock_->goTo(first);
  ItemWindow item(OnItem(), [](peldll::PageOf on) { return new STOCKSUPPLIER(on); });
  item.show();
  QApplication::processEvents();
  auto* page = qobject_cast<STOCKSUPPLIER*>(item.pageOfId(1));
  ASSERT_NE(page, nullptr);
  EXPECT_DOUBLE_EQ(page->boxes[0]->value().number(), 12.5);
  EXPECT_DOUBLE_EQ(page->boxes[4]->value().number(), 99);
  EXPECT_TRUE(page->boxes[0]->isReadOnly()) << "nothing typed here is ever stored";
  item.SkipNext();  // the window moves to the next item
  ASSERT_EQ(item.server()->recNo(), second);
  EXPECT_DOUBLE_EQ(page->boxes[0]->value().number(), 0);
  EXPECT_DOUBLE_EQ(page->boxes[1]->value().number(), 7);
}

// GLASS_SCREENSHOT_DIR names (skipped without it): the page with a grid.
TEST_F(StockPricingPage, Screenshot) {
  const char* dir = std::getenv("GLASS_SCREENSHOT_DIR");
  // GTEST_SKIP returns from the test, so dir is not null in the lines below.
  if (dir == nullptr) GTEST_SKIP() << "GLASS_SCREENSHOT_DIR is not set";
  data_.AddList("CUT TO SIZE PRICING",
                {"Retail", "Trade", "Builder", "Glazier", "Contract", "Level 6", "Level 7", "Level 8", "Level 9"});
  // The seeds agree with each other: 24 + 2 + 1.5 + 6 is the MARGINVAL of 33.5, and 24 plus 6, or
  // plus 25 %, is the sheet price of 30.
  const uint32_t rec = AddItem({{"PURCHASE", 24.0},
                                {"CUTTING", 2.0},
                                {"WASTE", 1.5},
                                {"MARGIN", 6.0},
                                {"MARGINVAL", 33.5},
                                {"SHEETVAL02", 30.0},
                                {"SHEET02", 6.0},
                                {"SHEETPC02", 25.0}});
  stock_->goTo(rec);
  ItemWindow item(OnItem());
  STOCKPRICING page(item.page());
  ShowActive(page);
  TypeInto(page.cell(StockKind::kCutToSize, 2, STOCKPRICING::kUnit), "52.40");
  page.cell(StockKind::kSheets, 2, STOCKPRICING::kUnit)->setFocus();
  // Several rounds, because handling one event can post others, and the picture should show the
  // finished grid.
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  EXPECT_TRUE(page.grab().save(QString("%1/stock-price-grid.png").arg(dir), "PNG"));
}

}  // namespace
}  // namespace didodevo::pricing
