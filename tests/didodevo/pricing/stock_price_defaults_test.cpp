// The stock pricing defaults through the real window: modes, flags and
// discounts round-tripped, the two flags of a group never both ticked by a
// click, and a refused lock that keeps the window.
#include "didodevo/pricing/windows/stock_price_defaults.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QRadioButton>
#include <cstdlib>

#include "tests/didodevo/pricing/pricing_fixture.h"

namespace didodevo::pricing {
namespace {

using namespace pricing_testing;

TEST(StockPriceDefaults, RoundingChoices) {
  const auto choices = ASTOCKPRICEROUNDUP();
  ASSERT_EQ(choices.size(), 5u);
  EXPECT_EQ(choices[0], (std::pair<std::string, int>{"No Rounding", 1}));
  EXPECT_EQ(choices[4], (std::pair<std::string, int>{"Round To $1.00", 5}));
}

TEST(StockPriceDefaults, SettingsRoundTrip) {
  PricingFolder data;
  windows_testing::RecordingSink sink;
  data.Settings(
      {{"STOCKXTOU", std::string("2")}, {"STOCKBLOL", true}, {"STOCKBLOL1", true}, {"STOCKXCUT", std::string("")}});
  auto* w = new STOCKPRICEDEFAULTS(nullptr);
  w->setAttribute(Qt::WA_DeleteOnClose);
  QPointer<STOCKPRICEDEFAULTS> alive(w);
  EXPECT_EQ(w->Mode(6), "2") << "Toughened";
  EXPECT_TRUE(w->groups[6]->buttons()[1]->isChecked());
  EXPECT_EQ(w->Mode(0), "") << "no code stored, no choice";
  EXPECT_TRUE(w->trade[0]->isChecked() && w->previous[0]->isChecked()) << "shown as stored";
  EXPECT_DOUBLE_EQ(w->discounts[0]->value().number(), -150);
  EXPECT_EQ(w->levelNames[0]->text(), "Add To Tables 1");
  // A click on the toughened trade box clears its previous box only.
  w->previous[2]->setChecked(true);
  w->trade[2]->click();
  EXPECT_TRUE(w->trade[2]->isChecked());
  EXPECT_FALSE(w->previous[2]->isChecked());
  EXPECT_TRUE(w->previous[0]->isChecked()) << "other groups untouched";
  w->groups[6]->buttons()[2]->setChecked(true);
  w->discounts[3]->setValue(12.5);
  {
    didodevo::GCP other;
    ASSERT_TRUE(peldll::LockRow(other.table()));
    EXPECT_FALSE(w->SaveButton());
    ASSERT_TRUE(peldll::Release(other.table()));
  }
  ASSERT_FALSE(alive.isNull()) << "the window stays after a refused lock";
  EXPECT_TRUE(w->SaveButton());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(alive.isNull());
  didodevo::GCP gcp;
  EXPECT_EQ(runtime::AllTrim(gcp.fieldGet("STOCKXTOU").text()), "3");
  EXPECT_EQ(runtime::AllTrim(gcp.fieldGet("STOCKXCUT").text()), "") << "kept";
  EXPECT_TRUE(gcp.fieldGet("STOCKTOUL").logic());
  EXPECT_FALSE(gcp.fieldGet("STOCKTOUL1").logic());
  EXPECT_TRUE(gcp.fieldGet("STOCKBLOL1").logic());
  EXPECT_DOUBLE_EQ(Num(gcp, "STOCKMAR3"), 12.5);
  EXPECT_DOUBLE_EQ(Num(gcp, "STOCKMART"), -150);
}

// Another workstation changes a discount, a choice and a tick while the
// window is open; the user changes one discount and saves.
TEST(StockPriceDefaults, ASaveKeepsWhatAnotherWorkstationChanged) {
  PricingFolder data;
  windows_testing::RecordingSink sink;
  data.Settings({{"STOCKXTOU", std::string("2")}});
  STOCKPRICEDEFAULTS w(nullptr);
  w.show();
  w.discounts[3]->setValue(12.5);
  {
    didodevo::GCP other;
    ASSERT_TRUE(peldll::LockRow(other.table()));
    ASSERT_TRUE(other.fieldPut("STOCKMAR1", runtime::Value(7.0)));
    ASSERT_TRUE(other.fieldPut("STOCKXTOU", runtime::Value(std::string("1"))));
    ASSERT_TRUE(other.fieldPut("STOCKTOUL", runtime::Value(true)));
    ASSERT_TRUE(peldll::Release(other.table()));
  }
  ASSERT_TRUE(w.SaveButton()) << (sink.boxes.empty() ? "" : sink.boxes.front().text);
  didodevo::GCP gcp;
  EXPECT_DOUBLE_EQ(Num(gcp, "STOCKMAR3"), 12.5);
  EXPECT_DOUBLE_EQ(Num(gcp, "STOCKMAR1"), 7);
  EXPECT_EQ(runtime::AllTrim(gcp.fieldGet("STOCKXTOU").text()), "1");
  EXPECT_TRUE(gcp.fieldGet("STOCKTOUL").logic());
}

}  // namespace
}  // namespace didodevo::pricing

namespace didodevo::pricing {
namespace {

// GLASS_SCREENSHOT_DIR names (skipped without it): the window at its size.
TEST(StockPriceDefaults, Screenshot) {
  const char* dir = std::getenv("GLASS_SCREENSHOT_DIR");
  if (dir == nullptr) GTEST_SKIP() << "GLASS_SCREENSHOT_DIR is not set";
  PricingFolder data;
  STOCKPRICEDEFAULTS w(nullptr);
  ShowActive(w);
  EXPECT_TRUE(w.grab().save(QString("%1/stock-pricing-defaults.png").arg(dir), "PNG"));
}

}  // namespace
}  // namespace didodevo::pricing
