// The band limit and minimum toughened service settings through their
// windows: limits that do not rise are refused, a refused lock keeps the
// window and what was typed, the pages read the limits just saved.
#include "didodevo/pricing/windows/band_settings.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "didodevo/pricing/windows/service_cost.h"
#include "tests/didodevo/pricing/pricing_fixture.h"

namespace didodevo::pricing {
namespace {

using namespace pricing_testing;

// Checks the rule for the five band limits, then drives the window that edits them and the one
// that picks a service for each band. Both windows are saved once while a second table object
// holds the settings row and once after it lets go. Stored values are read back through functions
// or table objects apart from the window, so a refused save can be told from a completed one.
TEST(BandSettings, LimitsMustRise) {
  const struct {
    std::array<double, 5> limits;
    bool ok;
  } cases[] = {
      {{7, 13, 19, 25, 25}, true},  {{4, 6, 8, 10, 12}, true},    {{7, 7, 19, 25, 25}, false},
      {{7, 13, 12, 25, 25}, false}, {{7, 13, 19, 19, 25}, false}, {{7, 13, 19, 25, 24}, false},
      {{0, 0, 0, 0, 0}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(BandLimitsProblem(c.limits).empty(), c.ok) << c.limits[1];
}

TEST(BandSettings, ThicknessesSavedAndReadByThePages) {
  PricingFolder data;
  windows_testing::RecordingSink sink;
  auto* w = new SERVICETHICK(nullptr);
  // Turns null when the window is deleted, which is how the end of the test sees that the save
  // closed it.
  QPointer<SERVICETHICK> alive(w);
  EXPECT_DOUBLE_EQ(w->mSWID[0]->value().number(), 7);
  EXPECT_DOUBLE_EQ(w->mSWID[4]->value().number(), 25);
  w->mSWID[1]->setValue(12.5);
  // The boxes count from 0 and the message from 1: entry 2, now 12, is Thickness #3 and lies below
  // the 12.5 of Thickness #2.
  w->mSWID[2]->setValue(12.0);
  EXPECT_FALSE(w->SaveButton()) << "12 after 12.5 does not rise";
  ASSERT_FALSE(sink.boxes.empty());
  EXPECT_EQ(sink.boxes.back().text, "Thickness #3 Must Be Above Thickness #2");
  // The 12.5 typed into entry 1 would pass on its own, but one bad limit holds back the whole
  // save.
  EXPECT_DOUBLE_EQ(BandLimits()[1], 13) << "nothing written";
  w->mSWID[2]->setValue(19.0);
  // Held elsewhere: the window stays with its values.
  {
    // A second table object with its own lock plays the other workstation; it must release before
    // the save that is to succeed.
    didodevo::GLASS other;
    ASSERT_TRUE(peldll::LockRow(other.table()));
    EXPECT_FALSE(w->SaveButton());
    ASSERT_TRUE(peldll::Release(other.table()));
  }
  ASSERT_FALSE(alive.isNull());
  EXPECT_DOUBLE_EQ(w->mSWID[1]->value().number(), 12.5);
  // Closing with this attribute posts a deferred delete, so the event has to be delivered below
  // before the pointer is checked.
  w->setAttribute(Qt::WA_DeleteOnClose);
  EXPECT_TRUE(w->SaveButton());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(alive.isNull()) << "saved: the window closes";
  EXPECT_DOUBLE_EQ(BandLimits()[1], 12.5);
  // The pages take their headings from the settings as they now stand.
  EXPECT_EQ(BandCaptions()[1], "<= 12.500mm");
}

TEST(BandSettings, MinimumToughenedServicesPerBand) {
  PricingFolder data;
  windows_testing::RecordingSink sink;
  data.AddService({{"SERVICEREF", 11.0}, {"TYPE", std::string("Arris 4-6")}});
  data.AddService({{"SERVICEREF", 12.0}, {"TYPE", std::string("Arris 8-10")}});
  data.Settings({{"RAREF1", 12.0}});
  RADEFAULT w(nullptr);
  EXPECT_EQ(w.mLABEL[0]->text(), "<=  7.000mm");
  // The last band has no upper end: it takes what lies above the fourth limit, 25, which is why
  // the fourth and fifth limits may be equal.
  EXPECT_EQ(w.mLABEL[4]->text(), "> 25.000mm");
  EXPECT_EQ(w.mRAREF[0]->itemText(0), "Arris 4-6");
  // The first band's column has no digit, so RAREF1 belongs to band 2 and RAREF4 to band 5.
  EXPECT_EQ(w.Chosen(2), 12);
  EXPECT_EQ(w.Chosen(1), 0);
  w.Choose(1, 11);
  w.Choose(5, 12);
  {
    didodevo::GCP other;
    ASSERT_TRUE(peldll::LockRow(other.table()));
    EXPECT_FALSE(w.SaveRecord());
    ASSERT_TRUE(peldll::Release(other.table()));
  }
  EXPECT_EQ(w.Chosen(1), 11) << "kept after the refused lock";
  ASSERT_TRUE(w.SaveRecord());
  didodevo::GCP gcp;
  EXPECT_EQ(Num(gcp, "RAREF"), 11);
  EXPECT_EQ(Num(gcp, "RAREF1"), 12);
  EXPECT_EQ(Num(gcp, "RAREF4"), 12);
  // A band with no service chosen is stored as 0, the value Chosen gives for it too.
  EXPECT_EQ(Num(gcp, "RAREF2"), 0);
}

}  // namespace
}  // namespace didodevo::pricing
