// Several workstations tagging pieces of the same items at once, each a
// process of its own on the shared folder: every movement booked once,
// every station count equal to a fresh count of the movements, no blank
// record.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "didodevo/production/station_tagging.h"
#include "tests/didodevo/production/production_fixture.h"

namespace didodevo::production {
namespace {

using testing::ProductionFolder;

class Workstations : public ProductionFolder {
 protected:
  // Runs one process per station in stations, each doing loops of
  // work(tagging, loop) and writing how many of them booked a piece.
  template <class Work>
  std::vector<int> Run(const std::vector<std::pair<double, bool>>& stations, int loops, Work work) {
    std::vector<pid_t> pids;
    for (size_t i = 0; i < stations.size(); ++i) {
      const pid_t pid = ::fork();
      if (pid == 0) {
        pel2dll::SetMessageSink(nullptr);  // a refusal is a log line here
        StationTagging tagging(stations[i].first, stations[i].second);
        int booked = 0;
        for (int n = 0; tagging.ready() && n < loops; ++n) booked += work(tagging, n);
        std::ofstream(folder_.path() + "booked" + std::to_string(i)) << booked;
        ::_exit(tagging.ready() ? 0 : 3);
      }
      pids.push_back(pid);
    }
    std::vector<int> booked;
    for (size_t i = 0; i < pids.size(); ++i) {
      int status = 0;
      EXPECT_EQ(::waitpid(pids[i], &status, 0), pids[i]);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "workstation " << i;
      int n = -1;
      std::ifstream(folder_.path() + "booked" + std::to_string(i)) >> n;
      booked.push_back(n);
    }
    return booked;
  }
};

// Four cutting and four furnace workstations on two items, piece mode:
// cutting hands each piece on to the furnace, which hands it to despatch.
TEST_F(Workstations, PieceTagOutsAtSeveralStationsKeepEveryCountRight) {
  pel3dll::SetLockPause([](int) { ::usleep(5000); });
  constexpr double kPieces = 400;
  AddItem(500, 1001, kPieces);
  AddItem(501, 1002, kPieces);
  const std::vector<std::pair<double, bool>> stations = {{10, true}, {10, true}, {10, true}, {10, true},
                                                         {30, true}, {30, true}, {30, true}, {30, true}};
  const std::vector<int> booked =
      Run(stations, 40, [](StationTagging& t, int n) { return t.TagOut(n % 2 ? 1001 : 1002, 1).booked ? 1 : 0; });
  int cut = 0, toughened = 0;
  for (size_t i = 0; i < booked.size(); ++i) (i < 4 ? cut : toughened) += booked[i];
  EXPECT_GT(cut, 0);
  double cutMoves = 0, toughMoves = 0;
  for (double item : {1001.0, 1002.0}) {
    SCOPED_TRACE(item);
    const auto c = Count(10, item), t = Count(30, item);
    cutMoves += c.out;
    toughMoves += t.out;
    EXPECT_EQ(c.blank + t.blank, 0);
    EXPECT_EQ(ItemNum(item, "CSPROC"), c.out) << "processed at cutting = its movements";
    EXPECT_EQ(ItemNum(item, "CSAVAIL") + ItemNum(item, "CSPROC"), kPieces);
    EXPECT_EQ(ItemNum(item, "TSPROC"), t.out);
    EXPECT_EQ(ItemNum(item, "TSAVAIL"), c.out - t.out) << "handed on, less what the furnace did";
    EXPECT_EQ(ItemNum(item, "DSAVAIL"), t.out);
  }
  EXPECT_EQ(cutMoves, cut) << "every booking that was told booked is there once";
  EXPECT_EQ(toughMoves, toughened);
}

// Whole-item mode: tag-in and tag-out loops at the furnace and at despatch
// on one item: one movement record per station, its counts the bookings.
TEST_F(Workstations, WholeItemTagsOfOneItemMakeOneMovementPerStation) {
  pel3dll::SetLockPause([](int) { ::usleep(5000); });
  AddItem(500, 1001, 9999);
  const std::vector<std::pair<double, bool>> stations = {{30, false}, {30, false}, {30, false},
                                                         {40, false}, {40, false}, {40, false}};
  std::vector<int> ins = Run(stations, 30, [](StationTagging& t, int n) {
    // Despatch monitors no pieces in: it only tags out, and its first
    // tag-out opens the movement with every piece in.
    const bool in = t.station() == 30 && n % 2 == 0;
    return (in ? t.TagIn(1001, 1) : t.TagOut(1001, 1)).booked ? 1 : 0;
  });
  int furnace = 0, despatch = 0;
  for (size_t i = 0; i < ins.size(); ++i) (i < 3 ? furnace : despatch) += ins[i];
  const auto f = Count(30, 1001), d = Count(40, 1001);
  EXPECT_EQ(f.records, 1);
  EXPECT_EQ(d.records, 1);
  EXPECT_EQ(f.in + f.out, furnace);
  EXPECT_EQ(f.blank + d.blank, 0);
  EXPECT_GE(f.in, f.out);
  EXPECT_EQ(d.in, 9999);
  EXPECT_EQ(d.out, despatch);
}

// Piece mode, both stations monitoring pieces in: four cutting and four
// furnace workstations each loop tag-in, tag-out on the same two items.
// Every tag-in and tag-out told booked is one movement, and the counts equal
// a fresh count of the movements.
TEST_F(Workstations, PieceTagInsAndOutsAtSeveralStationsAreEachBookedOnce) {
  pel3dll::SetLockPause([](int) { ::usleep(5000); });
  {
    STATIONLOOKUP s;
    ASSERT_TRUE(s.seek(runtime::Value(10.0)) && s.table().lockRecord());
    ASSERT_TRUE(s.fieldPut("LMONIN", true) && s.table().commit().ok() && s.table().unlock());
  }
  constexpr double kPieces = 400;
  AddItem(500, 1001, kPieces);
  AddItem(501, 1002, kPieces);
  const std::vector<std::pair<double, bool>> stations = {{10, true}, {10, true}, {10, true}, {10, true},
                                                         {30, true}, {30, true}, {30, true}, {30, true}};
  // A workstation's result: tag-ins booked + 1000 x tag-outs booked.
  const std::vector<int> booked = Run(stations, 40, [](StationTagging& t, int n) {
    const double item = (n / 2) % 2 ? 1001 : 1002;
    return n % 2 == 0 ? (t.TagIn(item, 1).booked ? 1 : 0) : (t.TagOut(item, 1).booked ? 1000 : 0);
  });
  int ins[2] = {0, 0}, outs[2] = {0, 0};  // cutting, furnace
  for (size_t i = 0; i < booked.size(); ++i) {
    ASSERT_GE(booked[i], 0) << "workstation " << i;
    ins[i < 4 ? 0 : 1] += booked[i] % 1000;
    outs[i < 4 ? 0 : 1] += booked[i] / 1000;
  }
  EXPECT_GT(ins[0], 0);
  EXPECT_GT(outs[0], 0);
  EXPECT_GT(ins[1], 0);
  double moveIns[2] = {0, 0}, moveOuts[2] = {0, 0};
  for (double item : {1001.0, 1002.0}) {
    SCOPED_TRACE(item);
    const auto c = Count(10, item), t = Count(30, item);
    moveIns[0] += c.in;
    moveOuts[0] += c.out;
    moveIns[1] += t.in;
    moveOuts[1] += t.out;
    EXPECT_EQ(c.blank + t.blank, 0) << "no blank record";
    EXPECT_EQ(ItemNum(item, "CSPROC"), c.out) << "processed at cutting = its movements out";
    EXPECT_EQ(ItemNum(item, "CSAVAIL") + ItemNum(item, "CSPROC"), kPieces);
    EXPECT_EQ(ItemNum(item, "TSPROC"), t.out) << "processed at the furnace = its movements out";
    EXPECT_EQ(ItemNum(item, "TSAVAIL"), c.out - t.out);
    EXPECT_EQ(ItemNum(item, "DSAVAIL"), t.out);
  }
  for (int s : {0, 1}) {
    SCOPED_TRACE(s == 0 ? "cutting" : "furnace");
    EXPECT_EQ(moveIns[s], ins[s]) << "every tag-in told booked is there once";
    EXPECT_EQ(moveOuts[s], outs[s]) << "every tag-out told booked is there once";
  }
}

}  // namespace
}  // namespace didodevo::production
