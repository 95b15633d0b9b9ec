// The supervisor code tries of each workstation and user, kept in the data
// folder: three tries without an accepted code refuse codes for a period,
// each further failed try after it starts the period again, an accepted
// code starts the count again, and workstations and users count apart.
#include "didodevo/data/settings/code_tries.h"

#include <gtest/gtest.h>

#include "tests/didodevo/data/data_folder_fixture.h"

namespace didodevo {
namespace {

constexpr int64_t kMinute = 60;
constexpr int64_t kStart = 1798761600;  // 1 January 2027, 00:00 UTC

class CodeTries_ : public ::testing::Test {
 protected:
  void SetUp() override { folder_.Create(CODETRY::Description()); }
  testing::DataFolder folder_;
};

TEST_F(CodeTries_, ThreeTriesRefuseCodesForAPeriod) {
  const TryKey here{"COUNTER-1", 7};
  struct Step {
    int64_t at;     // minutes after the start
    bool accepted;  // the code tried was right (when counted)
    TryStart expected;
    int triesAfter;
    const char* name;
  } steps[] = {
      {0, false, TryStart::kCounted, 1, "first wrong code"},
      {1, false, TryStart::kCounted, 2, "second"},
      {2, false, TryStart::kCounted, 3, "third"},
      {3, true, TryStart::kBarred, 3, "the right code within the period: not even counted"},
      {16, true, TryStart::kBarred, 3, "still within 15 minutes of the last try"},
      {17, false, TryStart::kCounted, 4, "after the period one try"},
      {18, true, TryStart::kBarred, 4, "which failed: the period starts again"},
      {33, true, TryStart::kCounted, 0, "after it, the right code: the count starts again"},
      {34, false, TryStart::kCounted, 1, "a wrong one counts from 1"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    const int64_t now = kStart + s.at * kMinute;
    EXPECT_EQ(CodeTriesBarred(here, now), s.expected == TryStart::kBarred);
    const TryStart start = CountCodeTry(here, now);
    EXPECT_EQ(start, s.expected);
    if (start == TryStart::kCounted && s.accepted) {
      EXPECT_TRUE(CodeAccepted(here));
    }
    EXPECT_EQ(CodeTries(here), s.triesAfter);
  }
}

TEST_F(CodeTries_, WorkstationsAndUsersCountApart) {
  const TryKey anne{"counter-1", 7};
  const TryKey anneElsewhere{"yard-pc", 7};
  const TryKey bob{"counter-1", 8};
  for (int i = 0; i < kCodeTriesAllowed; ++i) ASSERT_EQ(CountCodeTry(anne, kStart + i), TryStart::kCounted);
  EXPECT_EQ(CountCodeTry(anne, kStart + 10), TryStart::kBarred);
  EXPECT_EQ(CountCodeTry({"COUNTER-1", 7}, kStart + 10), TryStart::kBarred) << "host names in any case";
  EXPECT_EQ(CountCodeTry(anneElsewhere, kStart + 10), TryStart::kCounted);
  EXPECT_EQ(CountCodeTry(bob, kStart + 10), TryStart::kCounted);
  CODETRY t;
  EXPECT_EQ(t.recCount(), 3u);
  t.close();
}

TEST_F(CodeTries_, AClockSetBackKeepsTheBar) {
  const TryKey here{"COUNTER-1", 0};
  for (int i = 0; i < kCodeTriesAllowed; ++i) ASSERT_EQ(CountCodeTry(here, kStart), TryStart::kCounted);
  EXPECT_EQ(CountCodeTry(here, kStart - 24 * 60 * kMinute), TryStart::kBarred);
}

TEST(CodeTriesWithoutTheirTable, RefuseRatherThanForget) {
  testing::DataFolder folder;
  EXPECT_EQ(CountCodeTry({"COUNTER-1", 1}, kStart), TryStart::kNoTable);
  EXPECT_FALSE(CodeTriesBarred({"COUNTER-1", 1}, kStart));
}

}  // namespace
}  // namespace didodevo
