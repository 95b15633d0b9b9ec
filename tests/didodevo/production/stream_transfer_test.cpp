// The production stream transfer: which of an item's stations move by the
// from-station's kind, the current and next station following them, a
// kind the target stream lacks keeping its station, and the pending
// service lines matched by their service, on a fixture folder.
#include <gtest/gtest.h>

#include "didodevo/data/services/service.h"
#include "didodevo/production/stream_transfer.h"
#include "tests/didodevo/production/production_fixture.h"

namespace didodevo::production {
namespace {

using testing::AddTo;

// Each row gives an item, the kind of the from-station and the target stream, with six values
// expected back: cutting, toughening, assembly, despatch, current, next. The last two follow a
// rule of their own. They move when they equal one of the item's stations that has a target, even
// if the from-kind leaves that station alone. With kind "3" the item's cutting stays 10, yet a
// current station of 10 becomes 11.
TEST(StreamTransferStations, TheKindsFromTheStationOnMoveAndTheRestStay) {
  // Item at cutting 10, toughening 30, assembly 50, despatch 40.
  const ItemStations item{10, 30, 50, 40, 10, 30};
  const StreamStations full{11, 31, 51, 41};
  // A zero marks a kind the stream lacks, so it must not overwrite a real station: the item keeps
  // assembly 50, and a current station of 50 stays too.
  const StreamStations noAssembly{11, 31, 0, 41};
  const struct {
    const char* name;
    ItemStations item;
    const char* kind;
    StreamStations to;
    ItemStations expected;
  } cases[] = {
      {"from cutting every kind moves, current and next follow", item, "1", full, {11, 31, 51, 41, 11, 31}},
      {"from toughening cutting stays, the current station still follows it",
       item,
       "3",
       full,
       {10, 31, 51, 41, 11, 31}},
      {"from assembly", item, "5", full, {10, 30, 51, 41, 11, 31}},
      {"from despatch only despatch", {10, 30, 50, 40, 40, 0}, "4", full, {10, 30, 50, 41, 41, 0}},
      {"from a service station no kind moves", item, "2", full, {10, 30, 50, 40, 11, 31}},
      {"from painting no kind moves", item, "6", full, {10, 30, 50, 40, 11, 31}},
      {"an item without toughening gets none", {10, 0, 0, 40, 10, 40}, "1", full, {11, 0, 0, 41, 11, 41}},
      {"a stream without assembly leaves the item its assembly station",
       {10, 30, 50, 40, 50, 40},
       "1",
       noAssembly,
       {11, 31, 50, 41, 50, 41}},
      {"a current station of no kind stays", {10, 30, 50, 40, 20, 10}, "1", full, {11, 31, 51, 41, 20, 11}},
      {"the same stations write the same values", item, "1", {10, 30, 50, 40}, item},
  };
  for (const auto& c : cases) EXPECT_EQ(TransferStations(c.item, c.kind, c.to), c.expected) << c.name;
}

class StreamFolder : public testing::ProductionFolder {
 protected:
  // The base SetUp comes first because it readies the folder the service table is created in. Both
  // services sit at station 20, so only the service reference can tell their lines apart.
  void SetUp() override {
    ProductionFolder::SetUp();
    folder_.Create(SERVICE::Description());
    SERVICE s;
    AddTo(s, {{"SERVICEREF", 5.0}, {"TYPE", "EDGE POLISH"}, {"STATIONREF", 20.0}});
    AddTo(s, {{"SERVICEREF", 6.0}, {"TYPE", "DRILL HOLE"}, {"STATIONREF", 20.0}});
  }
  // Reads the stored value through a DELSERV opened for the call. The first line matching both
  // item and service wins, and -1 means there is none, which no expected station number can equal.
  static double Line(double delref, double service, const char* field) {
    DELSERV s;
    for (bool more = s.goTop(); more && !s.eof(); more = s.skip()) {
      if (s.fieldGet("DELREF").number() == delref && s.fieldGet("SERVICEREF").number() == service)
        return s.fieldGet(field).number();
    }
    return -1;
  }
};

TEST_F(StreamFolder, ItemsAndTheirPendingServiceLinesMoveByTheirService) {
  AddItem(1, 101, 2);
  AddItem(1, 102, 1);
  {
    DELSERV s;
    // Edge polish pending at 20 after cutting; drill hole done; a line
    // before the from-station's sequence.
    AddTo(s, {{"DELREF", 101.0}, {"SERVICEREF", 5.0}, {"STATIONREF", 20.0}, {"STATSEQ", 2.0}, {"SSREQ", 2.0}});
    // The ACTUAL date is what marks this line as done; without it the line would count as pending.
    AddTo(s, {{"DELREF", 101.0},
              {"SERVICEREF", 6.0},
              {"STATIONREF", 20.0},
              {"STATSEQ", 2.0},
              {"ACTUAL", runtime::Date::Today()}});
    // Sequence 0 lies below the from-sequence 1 given to TransferItems, so the line stays although
    // its service 5 has a target.
    AddTo(s, {{"DELREF", 102.0}, {"SERVICEREF", 5.0}, {"STATIONREF", 21.0}, {"STATSEQ", 0.0}});
  }
  // Three lines carry two services, so two rows are expected. Service 6 is listed although its
  // only line is done, and 999 is told without stopping the items after it.
  const std::vector<std::pair<double, std::string>> services = ServicesOfItems({101, 999, 102});
  ASSERT_EQ(services.size(), 2u) << "one row per service, whichever item carries it";
  EXPECT_EQ(services[0], (std::pair<double, std::string>{5, "EDGE POLISH"}));
  EXPECT_EQ(sink_.shown.back(), "999 - Delref Not Found");

  // To a stream with cutting 11 and despatch 41 and no toughening; edge
  // polish goes to station 22, drill hole has no target.
  const int moved = TransferItems({101, 102}, "1", 1, {11, 0, 0, 41}, {{5, 22}});
  EXPECT_EQ(moved, 2);
  EXPECT_EQ(ItemNum(101, "CUTSTAT"), 11);
  EXPECT_EQ(ItemNum(101, "TOUGHSTAT"), 30) << "the stream has no furnace: the item keeps its own";
  EXPECT_EQ(ItemNum(101, "DESSTAT"), 41);
  EXPECT_EQ(ItemNum(101, "STATCURR"), 11);
  // The next station was the item's toughening station, which has no target here, so it stays 30
  // while the current one goes from 10 to 11.
  EXPECT_EQ(ItemNum(101, "STATNEXT"), 30);
  EXPECT_EQ(Line(101, 5, "STATIONREF"), 22) << "matched by its service";
  EXPECT_EQ(Line(101, 6, "STATIONREF"), 20) << "done: not moved";
  EXPECT_EQ(Line(102, 5, "STATIONREF"), 21) << "before the from-station: not moved";
}

TEST_F(StreamFolder, AnItemAnotherWorkstationHoldsIsLeftAndTheOthersMove) {
  AddItem(1, 101, 2);
  AddItem(1, 102, 1);
  DELIVERY other;
  ASSERT_TRUE(other.setOrder("DELREF") && other.seek(runtime::Value(101.0)));
  // The lock is held through a second DELIVERY object, which stands for the other workstation. It
  // must last until the transfer has run, and the result counts the moved items only, so 1 of 2.
  ASSERT_TRUE(other.table().lockRecord());
  EXPECT_EQ(TransferItems({101, 102}, "1", 1, {11, 31, 0, 41}, {}), 1);
  EXPECT_FALSE(sink_.shown.empty()) << "the refused lock is told";
  EXPECT_EQ(ItemNum(101, "CUTSTAT"), 10);
  EXPECT_EQ(ItemNum(102, "CUTSTAT"), 11);
  ASSERT_TRUE(other.table().unlockRecord(other.recNo()));
}

}  // namespace
}  // namespace didodevo::production
