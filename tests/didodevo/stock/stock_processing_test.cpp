// The "Processing Markups" page: the step rules as a table of cases (the
// modes, a zero base, a unit price below its base, the manufactured
// steps), then the page on an item: the boxes the modes open, a unit price
// worked out on loading, wastage typed in mode "2" with the margin
// following its own mode, and the values saved.
#include "didodevo/stock/windows/stock_processing.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>

#include "didodevo/stock/windows/stock_details.h"
#include "didodevo/stock/stock_pages.h"
#include "quillet/quillet_edit.h"
#include "tests/didodevo/stock/stock_fixture.h"

namespace didodevo::stock {
namespace {

using namespace stock_testing;

// A MarkupRow is percentage, amount and unit price, in that order, and the base is the price the
// step starts from. The step kind matters: on a zero base an amount of 30 gives a unit price of 30
// for a plain step, and a unit price of 90 under a base of 100 in mode "3" gives an amount of 0
// for a manufactured step.
TEST(MarkupSteps, EachStepByItsModeAndByTheEditLeft) {
  using F = MarkupField;
  using S = MarkupStep;
  // Some results worked through: cutting in mode "1" takes the amount, 50 on 200, giving 25 % and
  // 250. In mode "3" it takes the unit price, 150 on 200, giving an amount of -50 while the
  // percentage stops at 0. An amount of 5000 on a base of 10 would be 50000 %, which is held at
  // 9999.99 while the amount and the unit price of 5010 stay exact.
  const struct {
    const char* name;
    MarkupRow row;
    double base;
    const char* mode;  // nullptr: the edit left decides
    F left;
    S step;
    MarkupRow expected;
  } cases[] = {
      {"wastage 12.5 % on 100", {12.5, 0, 0}, 100, nullptr, F::kPercent, S::kPlain, {12.5, 12.5, 112.5}},
      {"margin amount on a zero base", {0, 30, 0}, 0, nullptr, F::kAmount, S::kPlain, {0, 30, 30}},
      {"margin unit below its base", {0, 0, 90}, 100, nullptr, F::kUnit, S::kPlain, {0, -10, 90}},
      {"annealed % on a zero base", {10, 0, 0}, 0, nullptr, F::kPercent, S::kManufactured, {10, 0, 0}},
      {"annealed unit below its base", {0, 0, 90}, 100, nullptr, F::kUnit, S::kManufactured, {0, -10, 90}},
      {"annealed amount", {0, 15, 0}, 100, nullptr, F::kAmount, S::kManufactured, {15, 15, 115}},
      {"cutting, empty mode: from the %", {10, 0, 0}, 200, "", F::kPercent, S::kCutting, {10, 20, 220}},
      {"cutting mode 1", {0, 50, 0}, 200, "1", F::kPercent, S::kCutting, {25, 50, 250}},
      {"cutting mode 3", {0, 0, 150}, 200, "3", F::kPercent, S::kCutting, {0, -50, 150}},
      {"margin, unknown mode: from the unit", {0, 0, 130}, 100, "x", F::kPercent, S::kPlain, {30, 30, 130}},
      {"margin mode 2", {7.5, 0, 0}, 200, "2", F::kPercent, S::kPlain, {7.5, 15, 215}},
      {"toughened mode 3 below base", {0, 0, 90}, 100, "3", F::kPercent, S::kManufactured, {0, 0, 90}},
      {"a percentage past its largest", {0, 5000, 0}, 10, nullptr, F::kAmount, S::kPlain, {9999.99, 5000, 5010}},
  };
  for (const auto& c : cases) {
    // A row with a mode goes through ByMode and its left field plays no part; a nullptr mode sends
    // the row through OnLeave, where the field just left is the source of the other two.
    const MarkupRow got = c.mode ? ByMode(c.row, c.base, c.mode, c.step) : OnLeave(c.row, c.base, c.left, c.step);
    EXPECT_EQ(got, c.expected) << c.name << ": " << got.percent << " " << got.amount << " " << got.unit;
  }
  // Both arguments have to be non-zero for a sum: 100 and 0 give 0, not 100, while 100 and 5 give
  // 105.
  EXPECT_EQ(SETAMOUNT(100, 0), 0);
  EXPECT_EQ(SETAMOUNT(0, 5), 0);
  EXPECT_EQ(SETAMOUNT(100, 5), 105);
}

class StockProcessing : public ::testing::Test {
 protected:
  void SetUp() override {
    // The settings are written before a test builds the window, since they decide which edits it
    // opens: "2" the percentage for wastage, "1" the amount for margin, "3" the unit price for the
    // toughened row.
    data_.Settings({{"STOCKXCUT", std::string("")},
                    {"STOCKXWAS", std::string("2")},
                    {"STOCKXMAR", std::string("1")},
                    {"STOCKXMAN", std::string("3")}});
    // No margin unit price is given, so the page has to work it out. The stored 5 % deliberately
    // disagrees with the amount, 6 on a base of 100, which shows whether loading recalculates the
    // percentage.
    data_.AddStock({{"PRODUCTREF", 3.0},
                    {"TYPE", 1.0},
                    {"PRODUCT", std::string("Clear Float")},
                    {"PURCHASE", 80.0},
                    {"CUTTING", 20.0},
                    {"CUTVAL", 100.0},
                    {"MARGINPC", 5.0},
                    {"MARGIN", 6.0}});
  }
  StockFolder data_;
  windows_testing::RecordingSink sink_;
};

TEST_F(StockProcessing, WastageTypedInPercentModeMovesTheMarginAndIsSaved) {
  auto stock = std::make_shared<didodevo::ISTOCKS>(1);
  ASSERT_TRUE(stock->goTop() && !stock->eof());
  STOCKDETAILS w(nullptr, stock, false, kProcessingPage, 1);
  auto* page = qobject_cast<STOCKPROCESSING*>(w.pageOfId(kProcessingPage));
  ASSERT_NE(page, nullptr);
  using R = STOCKPROCESSING;
  for (MarkupField f : {MarkupField::kPercent, MarkupField::kAmount, MarkupField::kUnit})
    EXPECT_FALSE(page->Edit(R::kCut, f)->isEnabled()) << "an empty mode shuts the row";
  EXPECT_TRUE(page->Edit(R::kWaste, MarkupField::kPercent)->isEnabled());
  EXPECT_FALSE(page->Edit(R::kWaste, MarkupField::kAmount)->isEnabled());
  EXPECT_TRUE(page->Edit(R::kMargin, MarkupField::kAmount)->isEnabled());
  EXPECT_TRUE(page->Edit(R::kMant, MarkupField::kUnit)->isEnabled()) << "the toughened row follows STOCKXMAN";
  // Loading fills in the unit price only: the percentage stays at the stored 5, although 6 on 100
  // would be 6 %.
  EXPECT_EQ(page->Values(R::kMargin), (MarkupRow{5, 6, 106})) << "unit price from the amounts: 80 + 20 + 0 + 6";

  page->Edit(R::kWaste, MarkupField::kPercent)->setValue(runtime::Value(12.5));
  QFocusEvent out(QEvent::FocusOut);
  // Setting the value does not stand for leaving the edit, so the focus-out event is sent by hand.
  // sendEvent delivers it at once, and the rows can be read as soon as it returns.
  QApplication::sendEvent(page->Edit(R::kWaste, MarkupField::kPercent), &out);
  // The base is purchase plus cutting, 80 + 20 = 100, so 12.5 % adds 12.5 and gives 112.5.
  EXPECT_EQ(page->Values(R::kWaste), (MarkupRow{12.5, 12.5, 112.5}));
  // The margin's base is now the wastage unit price, 112.5. Its amount of 6 is kept, the
  // percentage becomes 6 / 112.5 = 5.33 after rounding, and the unit price 118.5.
  EXPECT_EQ(page->Values(R::kMargin), (MarkupRow{5.33, 6, 118.5})) << "the margin by its amount mode";
  ASSERT_TRUE(w.ApplyButton());
  // The figures are read back through a separate lookup, so they come from the table and not from
  // the page's edits.
  didodevo::STOCKLOOKUP saved;
  ASSERT_TRUE(saved.seek(runtime::Value(3.0)));
  EXPECT_EQ(Num(saved, "WASTEPC"), 12.5);
  EXPECT_EQ(Num(saved, "WASTE"), 12.5);
  EXPECT_EQ(Num(saved, "WASTEVAL"), 112.5);
  EXPECT_EQ(Num(saved, "MARGINPC"), 5.33);
  EXPECT_EQ(Num(saved, "MARGINVAL"), 118.5);
  EXPECT_EQ(Num(saved, "CUTVAL"), 100) << "untouched";
}

}  // namespace
}  // namespace didodevo::stock
