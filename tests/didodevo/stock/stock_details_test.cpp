// The stock details window through the real window: a first stock item
// added from the list (its reference from the counter, from zeros, Apply
// saving once and then editing), the tabs, a full counter refused, a held
// record refusing a save with the window kept, the optimise warning.
#include "didodevo/stock/windows/stock_details.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <cstdlib>

#include "didodevo/stock/windows/stock_attributes.h"
#include "didodevo/stock/windows/pricing_pages.h"
#include "didodevo/stock/windows/stock_list.h"
#include "didodevo/stock/windows/stock_sizes.h"
#include "platform/runtime/date.h"
#include "tests/didodevo/stock/stock_fixture.h"

namespace didodevo::stock {
namespace stock_details_test {

using namespace stock_testing;

// These tests drive STOCKDETAILS as a user would, typing into the attributes page and pressing
// Apply, then read the tables back through separate data objects, so what they check is what was
// saved and not what the window holds. Some windows come from the stock list, others are built
// directly over an ISTOCKS of type 1. The flag after the page or the stock says whether the window
// adds or edits; while adding, ACTION is true, and the first successful Apply clears it. TypeInto
// selects the old text first, so the typed keys replace it instead of joining it.
void TypeInto(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

// Turns to the page before looking it up, so the window ends on Attributes whatever was shown
// before. The result is null when the page is absent or of another class.
STOCKATTRIBUTES* Attributes(STOCKDETAILS& w) {
  w.ShowPage(kAttributesPage);
  return qobject_cast<STOCKATTRIBUTES*>(w.pageOfId(kAttributesPage));
}

// Captions come in the order of the tab bar, so comparing the list checks the sequence as well as
// the set.
QStringList Tabs(STOCKDETAILS& w) {
  QStringList tabs;
  for (int i = 0; i < w.oTabControl->count(); ++i) tabs << w.oTabControl->tabText(i);
  return tabs;
}

class StockDetails : public ::testing::Test {
 protected:
  // The single item has reference 3 and non-zero quantity, order and price. A new item that
  // wrongly copied the row under the list would therefore show 25 or 4 where 0 is expected.
  void SetUp() override {
    // The list stands on an item with stock of its own.
    data_.AddStock({{"PRODUCTREF", 3.0},
                    {"TYPE", 1.0},
                    {"PRODTYPE", 1.0},
                    {"PRODUCT", std::string("Clear Float")},
                    {"THICK", 6.0},
                    {"QUANTITY", 25.0},
                    {"ONORDER", 4.0},
                    {"PURCHASE", 12.5}});
  }
  // Counts the rows not marked deleted through a STOCK of its own, so the position of the window
  // under test is not moved. An empty table gives 0, because the loop ends before its first step.
  int Count() {
    didodevo::STOCK s;
    int n = 0;
    for (bool more = s.goTop(); more && !s.eof(); more = s.skip(1)) n += s.deleted() ? 0 : 1;
    return n;
  }

  // Declared before the sink, so the folder, its tables and the settings record exist when the
  // sink is built; destruction runs the other way round.
  StockFolder data_;
  windows_testing::RecordingSink sink_;
};

// An item without a name, or with a thickness or purchase price below 0,
// is refused by the field's caption; nothing is added and the page keeps
// what was typed.
TEST_F(StockDetails, AnItemWithoutANameOrWithANegativeValueIsRefused) {
  STOCKLISTS list(nullptr, 1);
  STOCKDETAILS* w = list.SHOWDETAILS(kAttributesPage, true);
  ASSERT_NE(w, nullptr);
  STOCKATTRIBUTES* a = Attributes(*w);
  ASSERT_NE(a, nullptr);
  // The sold-as unit is chosen once for all cases, which leaves the field named in the case as the
  // one at fault.
  ComboChoose(a->mPRODTYPE, 1);
  // Each case spoils one field and keeps the other two valid, so the message tells which rule
  // refused the save. The same window serves all three, so a refusal must leave it usable.
  struct Case {
    const char* name;
    double thick, purchase;
    const char* told;
  } cases[] = {{"", 4, 20, "Stock Name Must Be Entered"},
               {"Grey Float", -4, 20, "Thickness Cannot Be Below 0"},
               {"Grey Float", 4, -20, "Purchase Price Cannot Be Below 0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.told);
    a->mPRODUCT->setText(c.name);
    a->mTHICK->setValue(runtime::Value(c.thick));
    a->mPURCHASE->setValue(runtime::Value(c.purchase));
    // Boxes pile up between cases; cleared here, the last one must come from this Apply.
    sink_.boxes.clear();
    EXPECT_FALSE(w->ApplyButton());
    ASSERT_FALSE(sink_.boxes.empty());
    EXPECT_EQ(sink_.boxes.back().text, c.told);
    EXPECT_EQ(Count(), 1) << "nothing added";
    EXPECT_EQ(a->mPRODUCT->text().toStdString(), c.name);
  }
}

TEST_F(StockDetails, AFirstItemIsAddedFromZerosAndThenEdited) {
  // The list outlives the window it opens and stands on Clear Float, the row whose values must not
  // leak into the new item.
  STOCKLISTS list(nullptr, 1);
  STOCKDETAILS* w = list.SHOWDETAILS(kAttributesPage, true);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->ACTION);
  // The other tabs wait until the item has been saved and has a reference.
  EXPECT_EQ(Tabs(*w), QStringList{"Attributes"});
  STOCKATTRIBUTES* a = Attributes(*w);
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->mPRODUCT->text().isEmpty()) << "a new item loads nothing";
  // The type is taken from the list, which shows type 1, and the user cannot change it.
  EXPECT_EQ(ComboCode(a->mTYPE), 1);
  EXPECT_FALSE(a->mTYPE->isEnabled());
  TypeInto(a->mPRODUCT, "Grey Float");
  TypeInto(a->mPURCHASE, "20");
  a->mTHICK->setValue(runtime::Value(4.0));
  ComboChoose(a->mPRODTYPE, 1);
  ASSERT_TRUE(w->ApplyButton());
  EXPECT_FALSE(w->ACTION);
  EXPECT_EQ(Count(), 2);
  didodevo::STOCKLOOKUP s;
  // The fixture leaves the counter at 7, so the first save takes 8.
  ASSERT_TRUE(s.seek(runtime::Value(8.0))) << "the next number of the counter (7)";
  EXPECT_EQ(runtime::Trim(s.fieldGet("PRODUCT").text()), "Grey Float");
  EXPECT_EQ(Num(s, "TYPE"), 1);
  EXPECT_EQ(Num(s, "PURCHASE"), 20);
  EXPECT_EQ(Num(s, "QUANTITY"), 0) << "not the quantity of the item the list stood on";
  EXPECT_EQ(Num(s, "ONORDER"), 0);
  EXPECT_EQ(s.fieldGet("UPDATED").date(), runtime::Date::Today());
  EXPECT_EQ(w->mREFERENCE->text(), "8");
  EXPECT_EQ(w->mPRODUCT->text(), "Grey Float");
  // The item is sold as unit 1, which brings Stock Sizes and no Quantity tab, 14 tabs in all.
  EXPECT_EQ(Tabs(*w), (QStringList{"Attributes", "Breakages", "P.O. - On Order", "P.O. - Received", "Pricing",
                                   "Processing Markups", "Re Batches", "Stations And Production Streams",
                                   "Stock Movement In", "Stock Movement Out", "Stock Sizes", "Stock Take",
                                   "Usage - Items Cut", "Usage - Items To Be Cut"}));
  // The second Apply edits the item it added.
  TypeInto(a->mPRODUCT, "Grey Float Tinted");
  ASSERT_TRUE(w->ApplyButton());
  // Still the item of SetUp and the one added: with ACTION cleared, Apply writes to the existing
  // row.
  EXPECT_EQ(Count(), 2);
  // Seeks again so that the row is read as the second save left it.
  ASSERT_TRUE(s.seek(runtime::Value(8.0)));
  EXPECT_EQ(runtime::Trim(s.fieldGet("PRODUCT").text()), "Grey Float Tinted");
  didodevo::GCP gcp;
  // The counter moved from 7 to 8 and stayed there, so the editing save took no number.
  EXPECT_EQ(Num(gcp, "PRODUCTREF"), 8);
  w->close();
}

// The first Apply offers the tabs of the sold-as unit the item was saved
// with (unknown while adding), keeping the page shown and what it holds.
TEST_F(StockDetails, TheFirstApplyOffersTheTabsOfTheUnitSavedAs) {
  // Units 1 and 3 bring the sizes tab, 4 the quantity tab, and 2 neither of them.
  const struct {
    int soldAs;
    bool sizes;
    bool quantity;
  } cases[] = {{1, true, false}, {3, true, false}, {4, false, true}, {2, false, false}};
  for (const auto& c : cases) {
    // A fresh stock object and window for each unit, since a window can go through its first save
    // just once.
    auto stock = std::make_shared<didodevo::ISTOCKS>(1);
    STOCKDETAILS w(nullptr, stock, true, kAttributesPage, 1);
    STOCKATTRIBUTES* a = Attributes(w);
    ASSERT_NE(a, nullptr);
    TypeInto(a->mPRODUCT, "Sold As");
    ComboChoose(a->mPRODTYPE, c.soldAs);
    ASSERT_TRUE(w.ApplyButton()) << c.soldAs;
    const QStringList tabs = Tabs(w);
    EXPECT_EQ(tabs.contains("Stock Sizes"), c.sizes) << c.soldAs;
    EXPECT_EQ(tabs.contains("Quantity"), c.quantity) << c.soldAs;
    // Thirteen tabs are common to all four units: units 1, 3 and 4 end at 14, unit 2 at 13.
    EXPECT_EQ(tabs.size(), 13 + (c.sizes ? 1 : 0) + (c.quantity ? 1 : 0)) << c.soldAs;
    // removeDuplicates returns how many entries it took out and changes the list, hence the copy.
    // Attributes was there before the save and must not be added a second time.
    EXPECT_EQ(QStringList(tabs).removeDuplicates(), 0) << c.soldAs;
    EXPECT_EQ(w.oTabControl->tabText(w.oTabControl->currentIndex()), "Attributes") << c.soldAs;
    // The same pointer as before the save: a rebuilt page would lose the user's typing and leave a
    // dangling.
    EXPECT_EQ(w.pageOfId(kAttributesPage), a) << "the page shown is kept";
    EXPECT_EQ(a->mPRODUCT->text(), "Sold As");
    EXPECT_EQ(ComboCode(a->mPRODTYPE), c.soldAs);
    if (c.sizes) {
      // A caption alone does not prove that the late tab works, so its page is opened and its
      // class checked.
      w.ShowPage(kSizesPage);
      EXPECT_NE(qobject_cast<STOCKSIZELIST*>(w.currentPage()), nullptr) << c.soldAs;
    }
    // What is typed after the first save is saved into the same item.
    w.ShowPage(kAttributesPage);
    TypeInto(a->mPRODUCT, "Sold As Again");
    ASSERT_TRUE(w.ApplyButton()) << c.soldAs;
    // The second save must not add the tabs again.
    EXPECT_EQ(Tabs(w), tabs) << c.soldAs;
  }
  // One item from SetUp and one for each of the four units; the second saves added none.
  EXPECT_EQ(Count(), 5);
}

// An older program may have started the counter again: numbers in use are
// passed over; a full counter is refused and nothing is added.
TEST_F(StockDetails, TheCounterNeverGivesANumberTwice) {
  // From counter 2 the next number is 3, which Clear Float holds, so the new item gets 4. At 9999
  // no number is left, and the ref of that case is not read.
  const struct {
    double counter;
    bool saved;
    double ref;
  } cases[] = {{2, true, 4}, {9999, false, 0}};
  for (const auto& c : cases) {
    data_.Settings({{"PRODUCTREF", c.counter}});
    sink_.boxes.clear();
    // Taken afresh for each case, because the first case adds an item that the second must count.
    const int before = Count();
    auto stock = std::make_shared<didodevo::ISTOCKS>(1);
    STOCKDETAILS w(nullptr, stock, true, kAttributesPage, 1);
    TypeInto(Attributes(w)->mPRODUCT, "New");
    EXPECT_EQ(w.ApplyButton(), c.saved) << c.counter;
    EXPECT_EQ(Count(), before + (c.saved ? 1 : 0)) << c.counter;
    if (c.saved) {
      didodevo::STOCKLOOKUP s;
      EXPECT_TRUE(s.seek(runtime::Value(c.ref)));
    } else {
      EXPECT_TRUE(w.ACTION) << "the window keeps the new item";
      EXPECT_TRUE(sink_.saw("Counter PRODUCTREF - File : GCP is full: its largest number 9999 is given out"));
    }
  }
}

TEST_F(StockDetails, ARecordHeldElsewhereRefusesTheSaveAndKeepsTheWindow) {
  auto stock = std::make_shared<didodevo::ISTOCKS>(1);
  STOCKDETAILS w(nullptr, stock, false, kAttributesPage, 1);
  STOCKATTRIBUTES* a = Attributes(w);
  EXPECT_EQ(a->mPRODUCT->text(), "Clear Float");
  TypeInto(a->mPRODUCT, "Changed");
  // Opened on the first record, the same row the window edits, so its lock stands in the way of
  // the save.
  didodevo::STOCK other;
  ASSERT_TRUE(peldll::LockRow(other.table()));
  EXPECT_FALSE(w.ApplyButton());
  EXPECT_EQ(a->mPRODUCT->text(), "Changed");
  // The lock is let go before the second Apply, which then succeeds with the text still in the
  // field and nothing typed again.
  ASSERT_TRUE(peldll::Release(other.table()));
  didodevo::STOCKLOOKUP s;
  ASSERT_TRUE(s.seek(runtime::Value(3.0)));
  // The refused save left the row in the table untouched.
  EXPECT_EQ(runtime::Trim(s.fieldGet("PRODUCT").text()), "Clear Float");
  EXPECT_TRUE(w.ApplyButton());
  ASSERT_TRUE(s.seek(runtime::Value(3.0)));
  EXPECT_EQ(runtime::Trim(s.fieldGet("PRODUCT").text()), "Changed");
}

// Another workstation changing the item's status (to a code the list does
// not offer) while the page is open: a save of the name keeps it.
TEST_F(StockDetails, TheAttributesPageKeepsAStatusChangedElsewhere) {
  auto stock = std::make_shared<didodevo::ISTOCKS>(1);
  // The page is loaded before the status changes, so it still holds the old one. A save that wrote
  // back all the page's fields would undo the other workstation's change.
  STOCKDETAILS w(nullptr, stock, false, kAttributesPage, 1);
  STOCKATTRIBUTES* a = Attributes(w);
  {
    didodevo::STOCK other;  // another workstation
    ASSERT_TRUE(other.goTop());
    ASSERT_TRUE(peldll::LockRow(other.table()));
    ASSERT_TRUE(other.fieldPut("PSTATUS", 9.0));
    // Committed while the lock is still held, so the new status is in the table before others can
    // take the row.
    ASSERT_TRUE(other.table().commit().ok());
    ASSERT_TRUE(peldll::Release(other.table()));
  }
  TypeInto(a->mPRODUCT, "Renamed");
  ASSERT_TRUE(w.ApplyButton());
  didodevo::STOCKLOOKUP s;
  ASSERT_TRUE(s.seek(runtime::Value(3.0)));
  EXPECT_EQ(runtime::Trim(s.fieldGet("PRODUCT").text()), "Renamed");
  EXPECT_EQ(s.fieldGet("PSTATUS").number(), 9) << "the status changed elsewhere survives";
}

TEST_F(StockDetails, SavingRunsTheCascadeAndWarnsOfOptimiseWithoutStation) {
  // With these settings at 1 the three figures are added as amounts to the running price; as a
  // percentage, 1.5 on 10 would give 10.15 and not 11.5.
  data_.Settings({{"STOCKXCUT", std::string("1")}, {"STOCKXWAS", std::string("1")}, {"STOCKXMAR", std::string("1")}});
  {
    // The amounts are stored, and this object closed, before the window opens on the item.
    didodevo::STOCK s;
    ASSERT_TRUE(peldll::LockRow(s.table()));
    ASSERT_TRUE(s.fieldPut("CUTTING", runtime::Value(1.5)));
    ASSERT_TRUE(s.fieldPut("WASTE", runtime::Value(2.0)));
    ASSERT_TRUE(s.fieldPut("MARGIN", runtime::Value(3.0)));
    ASSERT_TRUE(peldll::Release(s.table()));
  }
  auto stock = std::make_shared<didodevo::ISTOCKS>(1);
  STOCKDETAILS w(nullptr, stock, false, kAttributesPage, 1);
  STOCKATTRIBUTES* a = Attributes(w);
  TypeInto(a->mPURCHASE, "10");
  a->mOPTIMISE->setChecked(true);
  // The missing station brings a warning and does not stop the save.
  ASSERT_TRUE(w.ApplyButton());
  didodevo::STOCKLOOKUP s;
  ASSERT_TRUE(s.seek(runtime::Value(3.0)));
  // Each value builds on the one before: 10 + 1.5 = 11.5, then + 2 = 13.5, then + 3 = 16.5.
  EXPECT_EQ(Num(s, "CUTVAL"), 11.5);
  EXPECT_EQ(Num(s, "WASTEVAL"), 13.5);
  EXPECT_EQ(Num(s, "MARGINVAL"), 16.5);
  EXPECT_TRUE(
      sink_.saw("Optimise Has Been Checked But No Cutting Station Assigned.  See Stations And Production Streams Tab"));
}

TEST_F(StockDetails, TheHeaderAndTabsFollowTheItem) {
  // The Pricing page is the pricing windows' own, asked for by name.
  std::vector<xbase::DataServer*> priced;
  // The factory writes to the vector above, so the vector is declared first and outlives it. The
  // window is declared after both and is gone before the factory is withdrawn.
  gui::ScopedService pricing(kStockPricingPage, [&](peldll::PageOf page) -> peldll::PelDataWindow* {
    priced.push_back(page.server());
    return new peldll::PelDataWindow(page);
  });
  auto stock = std::make_shared<didodevo::ISTOCKS>(1);
  STOCKDETAILS w(nullptr, stock, false, kPricingPage, 1);
  // isVisible is false for a child of a window that has not been shown, so the check on mTOUGHNAME
  // needs this.
  w.show();
  EXPECT_EQ(w.windowTitle(), "Stock Details");
  EXPECT_EQ(w.mPRODUCT->text(), "Clear Float");
  EXPECT_EQ(w.mTHICK->text(), "6.00");
  EXPECT_EQ(w.mREFERENCE->text(), "3");
  EXPECT_TRUE(w.mTOUGHNAME->isVisible());
  EXPECT_EQ(Tabs(w), (QStringList{"Attributes", "Breakages", "P.O. - On Order", "P.O. - Received", "Pricing",
                                  "Processing Markups", "Re Batches", "Stations And Production Streams",
                                  "Stock Movement In", "Stock Movement Out", "Stock Sizes", "Stock Take",
                                  "Usage - Items Cut", "Usage - Items To Be Cut"}));
  EXPECT_EQ(priced, (std::vector<xbase::DataServer*>{w.server()})) << "made once, over the window's stock";
  EXPECT_NE(w.server(), stock.get()) << "a stock object of the window's own, not the list's";
  EXPECT_EQ(w.server()->recNo(), stock->recNo()) << "on the list's item";
  ASSERT_NE(w.currentPage(), nullptr) << "opened at its start page";
  EXPECT_EQ(w.currentPage(), w.pageOfId(kPricingPage));
}

TEST_F(StockDetails, WithoutThePricingWindowsThePricingTabHasNoPage) {
  // An empty service stands under the pricing name for the length of the test, so asking for the
  // page yields nothing.
  gui::ScopedService none(kStockPricingPage, {});
  auto stock = std::make_shared<didodevo::ISTOCKS>(1);
  STOCKDETAILS w(nullptr, stock, false, kPricingPage, 1);
  w.show();
  // The tab depends on the item and not on whether a page can be made for it.
  EXPECT_TRUE(Tabs(w).contains("Pricing"));
  EXPECT_EQ(w.pageOfId(kPricingPage), nullptr);
  EXPECT_NE(Attributes(w), nullptr) << "the item's own pages still open";
}

// GLASS_SCREENSHOT_DIR names the folder (skipped without it).
TEST_F(StockDetails, Screenshots) {
  const char* dir = std::getenv("GLASS_SCREENSHOT_DIR");
  if (dir == nullptr) GTEST_SKIP() << "GLASS_SCREENSHOT_DIR is not set";
  const QString at = QString::fromLatin1(dir) + "/";
  data_.AddStock({{"PRODUCTREF", 4.0}, {"TYPE", 1.0}, {"PRODUCT", std::string("Grey Float")}, {"THICK", 4.0}});
  data_.AddStock({{"PRODUCTREF", 5.0}, {"TYPE", 1.0}, {"PRODUCT", std::string("Bronze Float")}, {"THICK", 5.0}});
  STOCKLISTS list(nullptr, 1);
  list.resize(1100, 300);
  list.show();
  // Lets layout and painting run before the picture is taken.
  QApplication::processEvents();
  EXPECT_TRUE(list.grab().save(at + "stock-list.png"));
  // The list is in name order, so its last row is Grey Float and the details open on that item.
  list.stock()->goBottom();
  STOCKDETAILS* w = list.SHOWDETAILS(kAttributesPage, false);
  ASSERT_NE(w, nullptr);
  w->resize(900, 620);
  w->show();
  QApplication::processEvents();
  EXPECT_TRUE(w->grab().save(at + "stock-details.png"));
  w->close();
}

}  // namespace stock_details_test
}  // namespace didodevo::stock
