// The station windows' rules as tables of cases: capacity bands, rate and
// day captions, unit texts, the controls a kind enables and the pages the
// station window offers by module and kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "didodevo/production/station_kinds.h"

namespace didodevo::production {
namespace {

// A band's lower edge belongs to the band below, so the comparison has to be strictly greater:
// above 80 per cent is 1, above 60 is 2, above 40 is 3, above 20 is 4 and the rest is 0. A load of
// 60.5 on 100 is therefore band 2, while 60 is band 3. Band 1 has no upper end.
TEST(StationCapacityBands, EachDayTakesTheFirstBandItIsAbove) {
  struct Case {
    const char* name;
    // A capacity of 0 expects band 0 even with a load of 50, so no percentage may be taken from
    // it. The last case sets 80 * 0.37, about 29.6, against 37: floating-point rounding must not
    // lift an exact 80 per cent into band 1.
    double load, capacity;
    int band;
  } cases[] = {
      {"80.01 per cent is the first band", 80.01, 100, 1},
      {"exactly 80 per cent is the second band", 80, 100, 2},
      {"over capacity is the first band", 250, 100, 1},
      {"exactly 60 per cent is the third band", 60, 100, 3},
      {"60.5 per cent is the second band", 60.5, 100, 2},
      {"exactly 40 per cent is the fourth band", 40, 100, 4},
      {"exactly 20 per cent has no band", 20, 100, 0},
      {"20.01 per cent is the fourth band", 20.01, 100, 4},
      {"nothing scheduled has no band", 0, 100, 0},
      {"a capacity of 0 has no band", 50, 0, 0},
      {"an odd capacity at exactly 80 per cent", 80 * 0.37, 37, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(CapacityBand(c.load, c.capacity), c.band) << c.name;
  // The parentheses round the array keep the commas in its template arguments and braces from
  // splitting the macro's arguments.
  EXPECT_EQ(CapacityBandColour(1), (std::array<int, 3>{205, 38, 38}));
  EXPECT_EQ(CapacityBandColour(2), (std::array<int, 3>{205, 102, 0}));
  EXPECT_EQ(CapacityBandColour(3), (std::array<int, 3>{205, 149, 12}));
  EXPECT_EQ(CapacityBandColour(4), (std::array<int, 3>{205, 170, 125}));
  EXPECT_EQ(CapacityBandPalette(1), 128);
  EXPECT_EQ(CapacityBandPalette(4), 48);
}

TEST(StationCaptions, RatesUnitsKindsAndDays) {
  struct Rate {
    // The bands below 5 are captioned by their upper limit and band 5 by the limit it lies above,
    // so 19 gives "<= 19.000mm" for band 4 and "> 19.000mm" for band 5. The number fills seven
    // characters after the sign, which lines up 4.000 with 19.000.
    int band;
    double limit;
    const char* caption;
  } rates[] = {{1, 4, "<=  4.000mm"},
               {2, 6, "<=  6.000mm"},
               {4, 19, "<= 19.000mm"},
               {5, 9, ">  9.000mm"},
               {5, 19, "> 19.000mm"}};
  for (const Rate& r : rates) EXPECT_EQ(RateCaption(r.band, r.limit), r.caption) << r.band << " " << r.limit;

  // The codes 0 and 8 have no text and expect an empty string rather than a failure.
  const std::pair<int, const char*> units[] = {
      {0, ""}, {1, "Each"}, {2, "Area"}, {5, "Order Percentage"}, {7, "Flat Per Item"}, {8, ""}};
  for (const auto& [code, text] : units) EXPECT_EQ(UnitTypeText(code), text) << code;

  // Kind codes are text here. "12" must give nothing; a look-up by the first character alone would
  // wrongly answer "Cutting".
  const std::pair<const char*, const char*> kinds[] = {{"1", "Cutting"}, {"6", "Painting"}, {"7", "Washing"},
                                                       {"", ""},         {"8", ""},         {"12", ""}};
  for (const auto& [code, caption] : kinds) EXPECT_EQ(StationKindCaption(code), caption) << code;

  // 7 March 2022 was a Monday.
  EXPECT_EQ(DayCaption(runtime::Date::FromYmd(2022, 3, 7)), "Mon, Mar 7");
  EXPECT_EQ(DayCaption(runtime::Date::FromYmd(2026, 12, 27)), "Sun, Dec 27");
  // A default-built date is the empty date and gets no caption at all.
  EXPECT_EQ(DayCaption(runtime::Date()), "");
}

TEST(StationCapacityWindow, StartsTomorrowAndRunsThirtyConsecutiveDays) {
  // This is a Friday, so the window opens on a Saturday that must not be skipped. The first day
  // counts as one of the thirty, hence the offset of 29: 28 February plus 29 days is 29 March, as
  // 2026 has no leap day.
  const runtime::Date today = runtime::Date::FromYmd(2026, 2, 27);
  const runtime::Date first = CapacityFirstDay(today);
  EXPECT_EQ(first, runtime::Date::FromYmd(2026, 2, 28)) << "the pending work is still to do: from tomorrow";
  EXPECT_EQ(first.addDays(kCapacityDays - 1), runtime::Date::FromYmd(2026, 3, 29)) << "weekends count as days";
}

// An empty kind gets the same pair as cutting, 31 and 38, so a station without a kind still has a
// menu.
TEST(StationMenuKinds, EachKindHasItsCommandsAndItsBatchLine) {
  const struct {
    const char* kind;
    int menu, batch;
  } cases[] = {{"1", 31, 38}, {"2", 35, 39},   {"3", 36, 40},   {"4", 37, 41},
               {"5", 44, 43}, {"6", 312, 314}, {"7", 311, 313}, {"", 31, 38}};
  for (const auto& c : cases) {
    EXPECT_EQ(StationMenuKind(c.kind), c.menu) << c.kind;
    EXPECT_EQ(BatchMenuKind(c.kind), c.batch) << c.kind;
  }
}

TEST(StationFormControls, EachKindEnablesItsOwnControls) {
  KindControls cutting;
  cutting.optimiser = true;
  // monitorIn starts out true, so cutting has to switch it off, whereas the other assignments here
  // switch a control on.
  cutting.monitorIn = false;
  cutting.cuttingLabels = true;
  cutting.supplier = true;
  cutting.washing = true;
  KindControls toughening;
  toughening.sampling = true;
  toughening.toughLabel = true;
  toughening.supplier = true;
  toughening.washing = true;
  KindControls assembly;
  assembly.assemblyLabel = true;
  assembly.cutFromAssembly = true;
  assembly.washing = true;
  const KindControls common;
  // The defaults are pinned first because six of the cases below expect a default-built
  // KindControls; without this a changed default could shift both sides of their comparison
  // unnoticed.
  EXPECT_FALSE(common.optimiser || common.supplier || common.washing || common.sampling);
  EXPECT_TRUE(common.monitorIn);
  const struct {
    int kind;
    KindControls expected;
    const char* name;
  } cases[] = {{1, cutting, "cutting"}, {3, toughening, "toughening"}, {5, assembly, "assembly"},
               {0, common, "no kind"},  {2, common, "servicing"},      {4, common, "despatch"},
               {6, common, "painting"}, {7, common, "washing"},        {9, common, "a code outside 1 to 7"}};
  for (const auto& c : cases) EXPECT_EQ(SETCONTROLS(c.kind), c.expected) << c.name;
}

// Sorting makes the comparison one of which pages are offered, not of their order, so the expected
// lists below must be written in sorted order too.
std::vector<std::string> Captions(int module, const std::string& kind) {
  std::vector<std::string> out;
  // The 38 is what BatchMenuKind gives for cutting. It is passed for every kind, which does no
  // harm here as only the captions are kept.
  for (const StationTab& t : StationTabs(module, kind, 38)) out.push_back(t.caption);
  std::sort(out.begin(), out.end());
  return out;
}

TEST(StationWindowTabs, ThePagesOfEachModuleAndKind) {
  using V = std::vector<std::string>;
  // The same module is passed as a plain 4 in the next test.
  const int production = 4;
  const struct {
    const char* name;
    int module;
    const char* kind;
    V tabs;
  } cases[] = {
      {"utilities cutting", kModuleUtilities, "1", V{"Details", "Machines"}},
      {"utilities servicing", kModuleUtilities, "2", V{"Details", "Machines", "Services"}},
      {"utilities assembly", kModuleUtilities, "5", V{"Details", "Racks"}},
      {"utilities despatch", kModuleUtilities, "4", V{"Details"}},
      {"optimising assembly", kModuleOptimising, "5",
       V{"Available", "Available - Not Batched", "Details", "Production Batches", "Statistics"}},
      {"optimising despatch", kModuleOptimising, "4",
       V{"Available", "Available - Not Batched", "Details", "Statistics"}},
      {"production cutting", production, "1",
       V{"Available", "Available - Not Batched", "Completed", "Details", "Machines", "Movement", "Production Batches",
         "Re Batches", "Statistics", "Stock Usage"}},
      {"production toughening", production, "3",
       V{"Available", "Completed", "Details", "Machines", "Movement", "Production Batches", "Re Batches", "Samples",
         "Statistics", "Total Pending"}},
      {"production assembly", production, "5",
       V{"Available", "Available Components", "Completed", "Details", "Movement", "Production Batches", "Racks",
         "Re Batches", "Statistics", "Total Pending", "Total Pending Components"}},
      {"production painting", production, "6",
       V{"Available", "Completed", "Details", "Machines", "Movement", "Production Batches", "Re Batches", "Services",
         "Statistics", "Total Pending"}},
      {"production despatch", production, "4",
       V{"Available", "Completed", "Details", "Movement", "Re Batches", "Statistics", "Total Pending"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Captions(c.module, c.kind), c.tabs) << c.name;
}

TEST(StationWindowTabs, OnlyDetailsIsSavedAndPagesCarryTheirMenuKinds) {
  // The menu checks run only for pages the call returns; which pages a kind is offered is settled
  // by the table above.
  for (const StationTab& t : StationTabs(4, "1", 38)) {
    EXPECT_EQ(t.save, t.id == 1) << t.caption;
    if (t.id == 3) {
      // Vector equality makes the order of the menu numbers count. The 38 passed in as the third
      // argument turns up in the menus of pages 3 and 4, but not in that of page 9.
      EXPECT_EQ(t.menu, (std::vector<int>{4, 42, 38, 994, 309}));
    }
    if (t.id == 9) {
      EXPECT_EQ(t.menu, (std::vector<int>{4, 305, 996}));
    }
    if (t.id == 4) {
      EXPECT_EQ(t.menu, (std::vector<int>{4, 306, 38}));
    }
  }
}

TEST(StationTagLines, TheMonitoringFlagsGreyTheirTaggingLines) {
  using Lines = std::vector<std::string>;
  struct Case {
    // Switching off "out" greys two lines, the re-batch one included, while "in" and "sampling"
    // grey one each. With all three off the names are expected in the order in, out, re-batch,
    // sample.
    bool in, out, sampling;
    Lines off;
  } cases[] = {
      {true, true, true, {}},
      {false, true, true, {"TAGINTOSTATION"}},
      {true, false, true, {"TAGOUTOFSTATION", "TAGREBATCHSTATION"}},
      {true, true, false, {"TAGSAMPLE"}},
      {false, false, false, {"TAGINTOSTATION", "TAGOUTOFSTATION", "TAGREBATCHSTATION", "TAGSAMPLE"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DisabledTagLines(c.in, c.out, c.sampling), c.off) << c.in << c.out << c.sampling;
}

}  // namespace
}  // namespace didodevo::production
