// Several workstations tagging pieces of the same items at once, each a
// process of its own on the shared folder: every movement booked once,
// every station count equal to a fresh count of the movements, no blank
// record.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "didodevo/production/station_tagging.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/tables/data_folder_recovery.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/production/production_fixture.h"
#include "tests/support/crash_points.h"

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
    // A loaded machine can keep a workstation's every try from the item's
    // lock; each workstation keeps at its first tag until it books, so each
    // station's movement the counts are checked against is there.
    for (int tries = n == 0 ? 200 : 1; tries > 0; --tries) {
      if ((in ? t.TagIn(1001, 1) : t.TagOut(1001, 1)).booked) return 1;
    }
    return 0;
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

// Everything a tag of item delref changes: its item, its services and its
// movements, as their bytes.
std::string TagState(double delref) {
  auto record = [](auto& t) { return t.table().recordBytes(); };
  std::string out;
  std::vector<std::string> rows;
  DELIVERY d;
  (void)d.setOrder(0);
  for (d.goTop(); !d.eof(); d.skip())
    if (!d.deleted() && d.fieldGet("DELREF").number() == delref) out += "item " + record(d) + "\n";
  DELSERV sv;
  (void)sv.setOrder(0);
  for (sv.goTop(); !sv.eof(); sv.skip())
    if (!sv.deleted() && sv.fieldGet("DELREF").number() == delref) out += "service " + record(sv) + "\n";
  PRODITEM p;
  (void)p.setOrder(0);
  for (p.goTop(); !p.eof(); p.skip()) {
    if (p.deleted()) continue;
    if (p.fieldGet("DELREF").number() == 0) out += "a blank movement\n";
    if (p.fieldGet("DELREF").number() == delref) rows.push_back("movement " + record(p));
  }
  std::sort(rows.begin(), rows.end());
  for (const std::string& r : rows) out += r + "\n";
  return out;
}

// Each kind of tag killed at each of its writes in turn, put back by the
// next opening of the folder or by the next workstation locking the item:
// the item, its services and its movements are as before the tag or as
// after it, the station counts equal a fresh count of the movements, and
// every tag of every table checks.
TEST_F(Workstations, ATagKilledAtAnyWriteIsPutBackWhole) {
  // As the program runs: a rolled-back append is a deleted row, which no
  // count counts.
  struct Hidden {
    Hidden() { xbase::SetDeletedHidden(true); }
    ~Hidden() { xbase::SetDeletedHidden(false); }
  } hidden;
  struct Case {
    const char* name;
    double delref;
    bool edged;
    std::function<void()> setUp;  // in this process, before the kills
    std::function<bool()> tag;
  };
  auto tagOut = [](double station, bool pieces, double delref) {
    return [=] { return StationTagging(station, pieces).TagOut(delref, 1).booked; };
  };
  const Case cases[] = {
      {"piece tag-out with hand-on", 1001, false, {}, tagOut(10, true, 1001)},
      {"a tag out of cutting into a service station", 1002, true, {}, tagOut(10, true, 1002)},
      {"a completion into despatch", 1003, false, [] { (void)StationTagging(10, true).TagOut(1003, 1); },
       tagOut(30, true, 1003)},
      {"whole-item auto tag-in at despatch", 1004, false, {}, tagOut(40, false, 1004)},
      {"piece tag-in", 1005, false, [] { (void)StationTagging(10, true).TagOut(1005, 1); },
       [] { return StationTagging(30, true).TagIn(1005, 1).booked; }},
  };
  const std::string data = pel3dll::SetDataPath();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AddItem(500, c.delref, 20, c.edged);
    if (c.setUp) c.setUp();
    const std::string before = TagState(c.delref);
    glass_testing::KillTable t;
    t.folder = data;
    t.op = [&] {
      pel2dll::SetMessageSink(nullptr);
      return c.tag();
    };
    t.recover = [&](int nth) {
      if (nth % 2 == 0) {
        EXPECT_TRUE(peldll::RecoverDataFolder(data).kept.empty());
        return;
      }
      DELIVERY d;
      ASSERT_TRUE(d.setOrder("DELREF") && d.seek(runtime::Value(c.delref)));
      ASSERT_TRUE(d.table().lockRecord()) << d.table().status().message();
      ASSERT_TRUE(d.table().unlock());
    };
    t.check = [&] { EXPECT_EQ(TagState(c.delref), before) << "put back as it was"; };
    const glass_testing::KillRun run = glass_testing::KillAtEveryWrite(t);
    EXPECT_TRUE(run.finished);
    EXPECT_GT(run.killed, 3);
    EXPECT_NE(TagState(c.delref), before) << "the tag was made";
    EXPECT_EQ(glass_testing::FolderTagFaults(data), "");
    // Station counts against a fresh count of the movements.
    const auto cut = Count(10, c.delref), tough = Count(30, c.delref);
    EXPECT_EQ(ItemNum(c.delref, "CSPROC"), cut.out);
    EXPECT_EQ(ItemNum(c.delref, "CSAVAIL") + ItemNum(c.delref, "CSPROC"), 20);
    EXPECT_EQ(ItemNum(c.delref, "TSPROC"), tough.out);
  }
}

// A tag with each of its writes refused in turn (that write alone, then
// every write from it on): restored and told once, or, when the restore is
// refused too, its journal kept, named and put back by the next opening of
// the folder; the station counts equal a fresh count of the movements.
TEST_F(Workstations, ATagRefusedAtAnyWriteIsRestoredAndToldOnce) {
  struct Hidden {
    Hidden() { xbase::SetDeletedHidden(true); }
    ~Hidden() { xbase::SetDeletedHidden(false); }
  } hidden;
  const std::string data = pel3dll::SetDataPath();
  const struct {
    const char* name;
    double delref;
    double station;
    bool pieces;
  } cases[] = {
      {"piece tag-out with hand-on", 1001, 10, true},
      {"whole-item auto tag-in at despatch", 1004, 40, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AddItem(500, c.delref, 20, false);
    glass_testing::RefusalTable r;
    r.folder = data;
    r.op = [&] { return StationTagging(c.station, c.pieces).TagOut(c.delref, 1).booked; };
    r.told = [&] { return sink_.shown; };
    r.recover = [&] { EXPECT_TRUE(peldll::RecoverDataFolder(data).kept.empty()); };
    r.check = [&] {
      const auto cut = Count(10, c.delref);
      EXPECT_EQ(ItemNum(c.delref, "CSPROC"), cut.out);
      EXPECT_EQ(ItemNum(c.delref, "CSAVAIL") + ItemNum(c.delref, "CSPROC"), 20);
    };
    // The item's counts and its movements, leaving out the time of day a
    // movement is stamped with.
    r.state = [&] {
      std::string out;
      for (const char* f : {"CSAVAIL", "CSPROC", "TSAVAIL", "TSPROC", "DSAVAIL", "DSPROC", "STATCURR"})
        out += std::string(f) + "=" + runtime::NTrim(ItemNum(c.delref, f)) + " ";
      for (double station : {10.0, 30.0, 40.0}) {
        const auto m = Count(station, c.delref);
        out += runtime::NTrim(station) + ":" + std::to_string(m.records) + "," + runtime::NTrim(m.in) + "/" +
               runtime::NTrim(m.out) + " ";
      }
      return out;
    };
    const glass_testing::RefusalRun refused = glass_testing::RefuseEveryWrite(r);
    EXPECT_GT(refused.refused, refused.writes / 2);
    EXPECT_GT(refused.kept, 0);
  }
}

}  // namespace
}  // namespace didodevo::production
