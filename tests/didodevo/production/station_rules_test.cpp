// The station look-up's rules: hours by thickness band, daily capacity and
// the size check, with a maximum of 0 meaning no limit.
#include "didodevo/production/station_rules.h"

#include <gtest/gtest.h>

namespace didodevo::production {
namespace {

// These are the upper limits of the first four bands; the fifth rate covers whatever is thicker.
constexpr std::array<double, 4> kLimits{4, 6, 8, 10};

TEST(StationRules, ProcessTimeTakesTheRateOfTheThicknessBand) {
  StationRates s;
  // The rates differ so that a wrong band shows: 20 pieces of 6 mm take 1.0 hour at band 2's 20 an
  // hour, but would take 2.0 at band 1's 10. The result is rounded, 7.5 / 20 = 0.375 becoming
  // 0.38.
  s.upd = {10, 20, 30, 40, 50};
  struct Case {
    double thick, qty, hours;
    const char* rule;
  } cases[] = {
      {6, 20, 1.0, "6 mm is band 2, limit included"},
      {6.01, 30, 1.0, "just above a limit is the next band"},
      {10, 40, 1.0, "10 mm is band 4"},
      {12, 50, 1.0, "above the last limit is UPD5"},
      {5, 7.5, 0.38, "7.5 at 20 an hour, to 2 decimals"},
      {5, 0, 0, "no quantity"},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(GETPROCESSTIME(s, c.thick, c.qty, kLimits), c.hours) << c.rule;
  // A thickness of 5 uses this rate; 0 must give no hours instead of a division by zero.
  s.upd[1] = 0;
  EXPECT_EQ(GETPROCESSTIME(s, 5, 10, kLimits), 0) << "no rate";
}

TEST(StationRules, DailyCapacityIsShiftsTimesHoursTimesTheFirstRate) {
  StationRates s;
  s.upd[0] = 10;
  s.shiftDay = 2;
  s.shiftHours = 7.5;
  // 2 shifts of 7.5 hours at 10 an hour make 150; the other four rates play no part.
  EXPECT_EQ(DAILYCAPACITY(s), 150);
  EXPECT_EQ(DAILYCAPACITY(StationRates{}), 0);
}

TEST(StationRules, SizeCheckTurnsThePieceAndAZeroMaximumIsNoLimit) {
  // The order is least length, least width, greatest length, greatest width. A piece passes if it
  // fits either way round: 3100 by 1000 fails here because turned it is 3100 wide against 2000,
  // yet passes lenOnly, which sets no width limit.
  const StationSizes all{300, 200, 3000, 2000};
  const StationSizes lenOnly{0, 0, 3000, 0};
  struct Case {
    StationSizes s;
    int len, wid;
    bool ok;
    const char* rule;
  } cases[] = {
      {{}, 9999, 9999, true, "no limits"},
      {all, 2500, 1500, true, "within"},
      {all, 1500, 2500, true, "turned through a right angle"},
      {all, 3100, 1000, false, "too long either way"},
      {all, 2500, 2100, false, "too wide"},
      {all, 3000, 2000, true, "the bounds are inclusive"},
      {all, 250, 250, false, "below the least length"},
      {lenOnly, 2000, 1000, true, "a maximum width of 0 limits no width"},
      {lenOnly, 2000, 0, true, "no width given"},
      {lenOnly, 3100, 1000, true, "turned it fits the length"},
      {lenOnly, 3100, 3100, false, "too long both ways"},
  };
  for (const Case& c : cases) EXPECT_EQ(SIZESCHECK(c.s, c.len, c.wid), c.ok) << c.rule;
}

}  // namespace
}  // namespace didodevo::production
