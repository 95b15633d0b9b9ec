// Set Initial Cutting Stations on a fixture folder: which stations are
// taken (a table of station lists), each item's station by its name, a
// missing kind of station leaving its items as they were, a held stock row
// refusing the run before any write, and the command's question and right.
#include <gtest/gtest.h>

#include <vector>

#include "didodevo/commands/windows/cutting_stations.h"
#include "helpers/pel3dll/scoped_change.h"
#include "didodevo/data/production/station.h"
#include "didodevo/data/stock/stock.h"
#include "peldll/app/corvan_app_base.h"
#include "peldll/tables/row_lock.h"
#include "tests/didodevo/data/services/services_fixture.h"
#include "tests/peldll/windows/windows_fixture.h"
#include "tests/platform/gui/gui_script.h"

namespace didodevo::commands {
namespace {

using didodevo::testing::AddRow;
using didodevo::testing::DataFolder;

// Three stock items to work on: a clear one on station 9, a laminate with no station and a grey
// one already on 10. The station table starts empty, so a test calls Stations before it runs the
// command; with no rows there, neither kind of station would be found.
class CuttingStationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    (void)guitest::App();
    // This setting lives outside the fixture, so TearDown switches it off again for the tests that
    // follow.
    xbase::SetDeletedHidden(true);
    folder_.Create(didodevo::STOCK::Description());
    folder_.Create(didodevo::STATION::Description());
    didodevo::STOCK s;
    // No test adds a station 9, so a 9 read back later is this stored value and not one the run
    // chose.
    clear_ = AddRow(s, {{"PRODUCTREF", 1}, {"PRODUCT", std::string("6MM CLEAR FLOAT")}, {"STATIONREF", 9}});
    lami_ = AddRow(s, {{"PRODUCTREF", 2}, {"PRODUCT", std::string("6.38 Lami Clear")}});
    right_ = AddRow(s, {{"PRODUCTREF", 3}, {"PRODUCT", std::string("4MM GREY")}, {"STATIONREF", 10}});
  }
  void TearDown() override { xbase::SetDeletedHidden(false); }
  void Stations(std::initializer_list<std::pair<long, const char*>> rows) {
    didodevo::STATION t;
    for (const auto& [ref, name] : rows) AddRow(t, {{"STATIONREF", ref}, {"DESCRIPT", std::string(name)}});
  }
  static double StationOf(uint32_t rec) {
    didodevo::STOCK s;
    EXPECT_TRUE(s.goTo(rec));
    return s.fieldGet("STATIONREF").number();
  }

  windows_testing::FastLocks fast_;
  DataFolder folder_;
  uint32_t clear_ = 0, lami_ = 0, right_ = 0;
};

TEST_F(CuttingStationsTest, TheFirstAnnealedAndTheFirstOtherLaminateStationAreTaken) {
  // A reference of 0 means no station of that kind was found. The second case adds 12 before 10
  // and still expects 10, so the reference decides and not the order of the rows. In the third, 13
  // names both kinds and goes to annealed, which leaves 14 for laminate.
  struct Case {
    std::vector<std::pair<long, const char*>> stations;
    double annealed, laminate;
    const char* rule;
  } cases[] = {
      {{{5, "Edging"}, {10, "Annealed Cutting"}, {11, "Laminate Cutting"}}, 10, 11, "by their names"},
      {{{12, "Annealed"}, {10, "AUTO TABLE"}}, 10, 0, "AUTO counts as annealed; the first by reference wins"},
      {{{13, "Lami Ann Saw"}, {14, "LAMI TABLE"}}, 13, 14, "annealed first, even when it names LAMI"},
      {{{5, "Furnace"}}, 0, 0, "neither"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    // Each case needs a station table of its own: with the first case's rows still there, 10 would
    // be found as annealed in the third, where 13 is expected.
    DataFolder folder;
    folder.Create(didodevo::STATION::Description());
    didodevo::STATION t;
    for (const auto& [ref, name] : c.stations) AddRow(t, {{"STATIONREF", ref}, {"DESCRIPT", std::string(name)}});
    const CuttingStations found = FindCuttingStations();
    EXPECT_EQ(found.annealed, c.annealed);
    EXPECT_EQ(found.laminate, c.laminate);
  }
}

TEST_F(CuttingStationsTest, EachItemGetsTheStationOfItsKindAndOnlyChangesAreWritten) {
  Stations({{10, "Annealed Cutting"}, {11, "Laminate Cutting"}});
  // With false the run only counts. The clear item would go from 9 to 10 and the laminate from 0
  // to 11, which makes the two changes.
  const CuttingCounts plan = SetCuttingStations(false);
  EXPECT_EQ(plan.walked, 3u);
  EXPECT_EQ(plan.changed, 2u) << "the grey item has its station already";
  EXPECT_EQ(StationOf(clear_), 9) << "counting writes nothing";
  const CuttingCounts done = SetCuttingStations(true);
  ASSERT_TRUE(done.status.ok()) << done.status.message();
  EXPECT_EQ(StationOf(clear_), 10);
  EXPECT_EQ(StationOf(lami_), 11);
  EXPECT_EQ(StationOf(right_), 10);
  EXPECT_EQ(SetCuttingStations(false).changed, 0u);
}

// Clearing every item's station because the folder names its cutting
// station otherwise would lose them all.
TEST_F(CuttingStationsTest, AMissingKindOfStationLeavesItsItemsAsTheyWere) {
  Stations({{11, "Laminate Cutting"}});
  const CuttingCounts done = SetCuttingStations(true);
  ASSERT_TRUE(done.status.ok());
  // The grey item counts as kept along with the clear one, although it is on 10 already: the count
  // is of items whose kind has no station, whatever they hold now.
  EXPECT_EQ(done.kept, 2u);
  EXPECT_EQ(StationOf(clear_), 9);
  EXPECT_EQ(StationOf(right_), 10);
  EXPECT_EQ(StationOf(lami_), 11);
}

TEST_F(CuttingStationsTest, AStockRowHeldElsewhereRefusesTheRunBeforeAnyWrite) {
  Stations({{10, "Annealed Cutting"}, {11, "Laminate Cutting"}});
  // The row held is the grey one, which the run would not alter. That is enough to refuse it, so
  // the lock is not limited to rows that are to change.
  didodevo::STOCK other;
  ASSERT_TRUE(other.goTo(right_) && peldll::LockRow(other.table()));
  const CuttingCounts r = SetCuttingStations(true);
  EXPECT_EQ(r.status.code(), xbase::Code::kLocked);
  ASSERT_TRUE(peldll::Release(other.table()));
  EXPECT_EQ(StationOf(clear_), 9);
  EXPECT_EQ(StationOf(lami_), 0);
}

// A run over the whole stock file commits every few hundred items while it
// still holds the file, rather than keeping every item's old value to the
// end; a stop keeps what it did.
TEST_F(CuttingStationsTest, ALongRunCommitsAsItGoesAndAStopKeepsWhatItDid) {
  Stations({{10, "Annealed Cutting"}, {11, "Laminate Cutting"}});
  std::vector<uint32_t> more;
  {
    didodevo::STOCK s;
    for (long i = 0; i < 600; ++i) {
      // These rows come after the three of the fixture, so more[0] is the fourth item walked and
      // more[495] the 499th.
      more.push_back(AddRow(s, {{"PRODUCTREF", 100 + i}, {"PRODUCT", std::string("4MM CLEAR")}, {"STATIONREF", 9}}));
    }
  }
  int commits = 0;
  // The callback holds a reference to the local count, so it has to be cleared again before this
  // test returns.
  pel3dll::SetCommitPause([&](int made) { commits = made; });
  size_t steps = 0;
  int seen = -1;
  const CuttingCounts r = SetCuttingStations(true, [&] {
    // The step is asked before its item is handled: 499 calls return true and 499 items are done,
    // the last of them more[495]. The 500th call stops the run ahead of more[496]. The commits are
    // noted here, inside the run, because a count read afterwards would include the commit made at
    // the stop.
    if (++steps == 500) {
      seen = commits;
      return false;
    }
    return true;
  });
  pel3dll::SetCommitPause({});
  ASSERT_TRUE(r.status.ok()) << r.status.message();
  EXPECT_TRUE(r.stopped);
  EXPECT_GT(seen, 0) << "committed while the run went on";
  EXPECT_EQ(StationOf(more[0]), 10);
  EXPECT_EQ(StationOf(more[495]), 10) << "the stop commits the rest done";
  EXPECT_EQ(StationOf(more[496]), 9) << "not reached";
  EXPECT_EQ(SetCuttingStations(false).changed, 600u - 496u) << "nothing is left held";
}

TEST_F(CuttingStationsTest, TheCommandAsksWithItsNumbersAndNeedsTheStockRight) {
  Stations({{10, "Annealed Cutting"}});
  windows_testing::RecordingSink sink;
  {
    // The app exists in this block only. With its nSecurity the command is refused; once it is
    // gone, the same call gets as far as its question.
    peldll::CorvanAppBase app;
    app.nSecurity = 0x2;
    EXPECT_FALSE(SetStockCuttingStation(nullptr).done);
    EXPECT_TRUE(sink.saw("You Do Not Have Access To The Stock Module"));
  }
  sink.answer = false;
  EXPECT_FALSE(SetStockCuttingStation(nullptr).done);
  // One question after two calls: the refused call told its reason and asked nothing.
  ASSERT_EQ(sink.questions.size(), 1u);
  EXPECT_EQ(sink.questions[0].caption, "Set Stock Cutting Station");
  EXPECT_EQ(sink.questions[0].text,
            "Confirm Set Stock Cutting Station? 1 stock item of 3 will get a new cutting station (annealed: Annealed "
            "Cutting (10); laminate: none found). 1 item keeps its station: no station of their kind was found.");
  EXPECT_EQ(StationOf(clear_), 9);
  sink.answer = true;
  const CuttingAnswer a = SetStockCuttingStation(nullptr);
  EXPECT_TRUE(a.done);
  EXPECT_EQ(a.told, "1 stock item given a new cutting station.");
  EXPECT_EQ(StationOf(clear_), 10);
}

}  // namespace
}  // namespace didodevo::commands
