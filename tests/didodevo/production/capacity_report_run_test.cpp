// The station capacity report's run on a fixture folder: what each kind of
// station sums on which of its fourteen days, stations not found, a stop
// part way, and the day headings.
#include <gtest/gtest.h>

#include "didodevo/production/windows/capacity_report_run.h"
#include "tests/didodevo/production/production_fixture.h"

namespace didodevo::production {
namespace {

using testing::AddTo;

// Stations of the fixture plus 50 assembly, 60 painting and 70 washing.
class CapacityReportFolder : public testing::ProductionFolder {
 protected:
  // The base set-up comes first because the station rows below are added to the folder it
  // prepares.
  void SetUp() override {
    ProductionFolder::SetUp();
    STATION s;
    AddTo(s, {{"STATIONREF", 50.0}, {"DESCRIPT", "Assembly Line"}, {"STATTYPE", "5"}});
    AddTo(s, {{"STATIONREF", 60.0}, {"DESCRIPT", "Paint Shop"}, {"STATTYPE", "6"}});
    AddTo(s, {{"STATIONREF", 70.0}, {"DESCRIPT", "Washer"}, {"STATTYPE", "7"}});
    // Shifts, hours and first rate are chosen so that the capacity comes out whole: 2 x 7.5 x 10 =
    // 150.
    AddTo(s, {{"STATIONREF", 11.0},
              {"DESCRIPT", "Auto Cutter"},
              {"STATTYPE", "1"},
              {"SHIFTDAY", 2.0},
              {"SHIFTHOURS", 7.5},
              {"UPD1", 10.0}});
  }
  // Cells 0 and 1 of a row hold the station and its capacity, so day n, counted from 1, sits at 1
  // + n. Day 1 is cell 2 and day 14 is cell 15; n = 0 would read the capacity.
  static double Day(const peldll::ReportRow& row, int n) { return row[1 + n].number(); }
  // Adds the day cells alone, leaving out the capacity and the reference. Checked beside a single
  // day, it shows that nothing landed in another column.
  static double Sum(const peldll::ReportRow& row) {
    double total = 0;
    for (int n = 1; n <= kReportDays; ++n) total += Day(row, n);
    return total;
  }
  // A Monday; with the first day counted in, the fourteen days end on Sunday 18 January.
  const runtime::Date first_ = runtime::Date::FromYmd(2026, 1, 5);
};

TEST_F(CapacityReportFolder, EachKindSumsItsOwnAmountOnTheFourteenDaysFromTheFirst) {
  // Thirteen days on, not fourteen, because the first day is itself one of the fourteen.
  const runtime::Date last = first_.addDays(kReportDays - 1);
  {
    // The block ends the table object before the report is run on the folder.
    DELIVERY d;
    // Cutting sums metres by the cutting date, the last day included.
    AddTo(
        d,
        {{"DELREF", 1.0}, {"PIECES", 2.0}, {"CSAVAIL", 2.0}, {"CUTSTAT", 11.0}, {"CUTSCHED", first_}, {"METRES", 1.5}});
    AddTo(
        d,
        {{"DELREF", 2.0}, {"PIECES", 2.0}, {"CSAVAIL", 2.0}, {"CUTSTAT", 11.0}, {"CUTSCHED", last}, {"METRES", 2.25}});
    // Forty metres dwarf the expected 3.75, so an item let in from outside the range would show at
    // once in the sum.
    AddTo(d, {{"DELREF", 3.0},
              {"PIECES", 2.0},
              {"CSAVAIL", 2.0},
              {"CUTSTAT", 11.0},
              {"CUTSCHED", last.addDays(1)},
              {"METRES", 40.0}});  // the day after: nowhere
    AddTo(d, {{"DELREF", 4.0},
              {"PIECES", 2.0},
              {"CSAVAIL", 2.0},
              {"CUTSTAT", 11.0},
              {"CUTSCHED", first_.addDays(-1)},
              {"METRES", 40.0}});  // the day before: nowhere
    // Assembly sums pieces, not metres.
    AddTo(d, {{"DELREF", 5.0},
              {"PIECES", 3.0},
              {"ASAVAIL", 3.0},
              {"ASREQ", 3.0},
              {"ASSEMSTAT", 50.0},
              {"ASSEMSCHED", first_.addDays(1)},
              {"METRES", 5.0}});
    // Washing sums the pieces of the items washed there, by the washing date.
    AddTo(d, {{"DELREF", 6.0},
              {"PIECES", 4.0},
              {"WASHAVAIL", 4.0},
              {"WASHREQ", 4.0},
              {"WASHSTAT", 70.0},
              {"WASHSCHED", first_.addDays(2)},
              {"METRES", 8.0}});
    // Differs from the item before in its station, 71 instead of 70. If the washing date alone
    // decided, day 3 would hold 4 + 9 = 13 pieces.
    AddTo(d, {{"DELREF", 7.0},
              {"PIECES", 9.0},
              {"WASHAVAIL", 9.0},
              {"WASHREQ", 9.0},
              {"WASHSTAT", 71.0},
              {"WASHSCHED", first_.addDays(2)},
              {"METRES", 8.0}});  // another washer
  }
  {
    // Painting sums its own service lines' units as they stand, waiting there.
    DELSERV s;
    // The two waiting lines give 1.25 + 2.5 = 3.75 units. Multiplied by their pieces they would
    // give 3 x 1.25 + 2 x 2.5 = 8.75, so the expected figure tells the two readings apart.
    AddTo(s, {{"DELREF", 8.0},
              {"STATIONREF", 60.0},
              {"SSAVAIL", 3.0},
              {"SSREQ", 3.0},
              {"SCHEDULED", first_},
              {"UNITS", 1.25}});
    AddTo(s, {{"DELREF", 9.0},
              {"STATIONREF", 60.0},
              {"SSAVAIL", 2.0},
              {"SSREQ", 2.0},
              {"SCHEDULED", first_},
              {"UNITS", 2.5}});
    // Has a required count but no SSAVAIL, so its 50 units must stay out of the day.
    AddTo(s, {{"DELREF", 10.0},
              {"STATIONREF", 60.0},
              {"SSREQ", 2.0},
              {"SCHEDULED", first_},
              {"UNITS", 50.0}});  // not yet at the station
  }
  // The rows come back in the order chosen here, not by reference or set-up order: the washer is
  // row 2 and the paint shop row 3.
  CapacityReportCriteria c{first_, {{"Auto Cutter", 11}, {"Assembly Line", 50}, {"Washer", 70}, {"Paint Shop", 60}}};
  const peldll::ReportRows out = RunCapacityReport(c, peldll::NoProgress);
  // Asserted rather than expected, since the checks below index the rows.
  ASSERT_EQ(out.rows.size(), 4u);
  EXPECT_FALSE(out.aborted);
  const peldll::ReportRow& cut = out.rows[0];
  ASSERT_EQ(cut.size(), static_cast<size_t>(kReportDays + 3)) << "Station, Capacity, 14 days, Ref";
  EXPECT_EQ(cut[0].text(), "Auto Cutter");
  EXPECT_EQ(cut[1].number(), 150) << "shifts x hours x the first rate";
  EXPECT_EQ(cut.back().number(), 11);
  EXPECT_DOUBLE_EQ(Day(cut, 1), 1.5);
  EXPECT_DOUBLE_EQ(Day(cut, 14), 2.25) << "the last day is the fourteenth column";
  // 1.5 + 2.25; either neighbouring day's item would add 40.
  EXPECT_DOUBLE_EQ(Sum(cut), 3.75) << "nothing before the first or after the last day";
  EXPECT_DOUBLE_EQ(Day(out.rows[1], 2), 3) << "assembly: pieces";
  EXPECT_DOUBLE_EQ(Sum(out.rows[1]), 3);
  EXPECT_DOUBLE_EQ(Day(out.rows[2], 3), 4) << "washing: pieces of its own items";
  EXPECT_DOUBLE_EQ(Sum(out.rows[2]), 4);
  EXPECT_DOUBLE_EQ(Day(out.rows[3], 1), 3.75) << "painting: the lines' units, not times pieces";
  EXPECT_DOUBLE_EQ(Sum(out.rows[3]), 3.75);
}

TEST_F(CapacityReportFolder, MissingStationsNoStationsAndAStopLeaveRowsEmpty) {
  {
    // One cutting item on the first day is enough: a row that was counted shows 1.5 there, a row
    // left empty shows 0.
    DELIVERY d;
    AddTo(
        d,
        {{"DELREF", 1.0}, {"PIECES", 2.0}, {"CSAVAIL", 2.0}, {"CUTSTAT", 11.0}, {"CUTSCHED", first_}, {"METRES", 1.5}});
  }
  EXPECT_TRUE(RunCapacityReport({first_, {}}, peldll::NoProgress).rows.empty()) << "no station chosen";

  // Reference 999 has no station row, so the name in its report row can come only from the
  // criteria.
  const peldll::ReportRows missing =
      RunCapacityReport({first_, {{"Gone", 999}, {"Auto Cutter", 11}}}, peldll::NoProgress);
  ASSERT_EQ(missing.rows.size(), 2u);
  EXPECT_EQ(missing.rows[0][0].text(), "Gone");
  EXPECT_EQ(missing.rows[0][1].number(), 0) << "no capacity";
  EXPECT_DOUBLE_EQ(Sum(missing.rows[0]), 0);
  EXPECT_DOUBLE_EQ(Day(missing.rows[1], 1), 1.5) << "the next station still counts";

  // Stopped after the first station: the second keeps its empty row.
  const peldll::ReportRows stopped = RunCapacityReport({first_, {{"Auto Cutter", 11}, {"Auto Cutter", 11}}},
                                                       [](unsigned position, unsigned) { return position < 2; });
  // The callback answers false from position 2 on, which ends the run. Both entries name the same
  // station, so the second row can be empty only because of the stop and not for want of items.
  EXPECT_TRUE(stopped.aborted);
  ASSERT_EQ(stopped.rows.size(), 2u);
  EXPECT_DOUBLE_EQ(Day(stopped.rows[0], 1), 1.5);
  // The capacity is filled in with the station's turn too: this row has 0 where a counted one has
  // 150.
  EXPECT_EQ(stopped.rows[1][1].number(), 0);
  EXPECT_DOUBLE_EQ(Sum(stopped.rows[1]), 0);
}

// Needs no folder: the headings and the shape follow from the first day alone.
TEST(CapacityReportHeadings, DaysAreHeadedByWeekdayMonthAndDay) {
  const runtime::Date monday = runtime::Date::FromYmd(2026, 1, 5);
  // n counts from 1, so day 1 is the Monday itself and day 14 is thirteen days later, 18 January.
  struct Case {
    int n;
    const char* grid;
    const char* other;
  } cases[] = {{1, "Mon, Jan 5", "Mon 5 Jan"}, {2, "Tue, Jan 6", "Tue 6 Jan"}, {14, "Sun, Jan 18", "Sun 18 Jan"}};
  for (const Case& c : cases) {
    EXPECT_EQ(CapacityDayHeading(monday, c.n), c.grid) << c.n;
    EXPECT_EQ(DATEHEADINGSET(monday, c.n), c.other) << c.n;
  }
  const peldll::ReportStructure shape = CapacityReportShape(monday);
  ASSERT_EQ(shape.size(), static_cast<size_t>(kReportDays + 3));
  // The station and capacity columns come first, so Day n is at index n + 1: Day1 at 2, Day14 at
  // 15, and the reference last at 16.
  EXPECT_EQ(shape[2].name, "Day1");
  EXPECT_EQ(shape[2].heading, "Mon, Jan 5");
  EXPECT_EQ(shape[15].name, "Day14");
  EXPECT_TRUE(shape.back().closed) << "Ref is kept but not shown";
  EXPECT_EQ(shape[2].total, 1) << "the days are totalled";
  EXPECT_EQ(shape[1].total, 0) << "the capacity is not";
}

}  // namespace
}  // namespace didodevo::production
