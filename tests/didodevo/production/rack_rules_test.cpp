// Racks and slots of an assembly station: the numbering and names of
// added racks, the counters refusing when too few numbers are left, and
// deleting or emptying racks, on a fixture folder.
#include <gtest/gtest.h>

#include "didodevo/data/production/rackslot_lists.h"
#include "didodevo/data/production/racks.h"
#include "didodevo/data/production/slots.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/production/rack_rules.h"
#include "helpers/pel2dll/record_edit.h"
#include "tests/didodevo/production/production_fixture.h"

namespace didodevo::production {
namespace {

using testing::AddTo;

// RackAdditions takes the first free rack reference, the first free slot reference, the racks to
// add, the slots per rack and the racks the station already has. With 11, 41, 2, 3 and 4 it
// numbers the names 5 and 6 and hands the last rack back first, its slots also from the last: slot
// 3 of rack 12 is 41 + 3 + 2 = 46.
TEST(RackNumbering, ReferencesNamesAndSlotsRiseTogether) {
  // The prefix is the name cut or padded to ten characters and then " - ", so every prefix is 13
  // characters long whatever the length of the name.
  EXPECT_EQ(RackNamePrefix("Assembly"), "Assembly   - ") << "blanks kept: 13 characters";
  EXPECT_EQ(RackNamePrefix("Insulated Units Line"), "Insulated  - ");
  const std::vector<NewRack> racks = RackAdditions(11, 41, 2, 3, 4, "Assembly");
  ASSERT_EQ(racks.size(), 2u);
  const struct {
    double rack;
    const char* name;
    std::vector<std::pair<double, double>> places;
  } expected[] = {{12, "Assembly   - 6", {{3, 46}, {2, 45}, {1, 44}}},
                  {11, "Assembly   - 5", {{3, 43}, {2, 42}, {1, 41}}}};
  for (size_t i = 0; i < racks.size(); ++i) {
    EXPECT_EQ(racks[i].rackRef, expected[i].rack);
    EXPECT_EQ(racks[i].name, expected[i].name);
    EXPECT_EQ(racks[i].places, expected[i].places) << expected[i].rack;
  }
  EXPECT_TRUE(RackAdditions(1, 1, 0, 3, 0, "A").empty());
}

// Racks 1 to 4 belong to station 50 and rack 5 to station 51, so a count over all stations would
// name the next rack 6 instead of 5.
class RackFolder : public testing::ProductionFolder {
 protected:
  void SetUp() override {
    ProductionFolder::SetUp();
    for (const peldll::TableDesc* d : {&RACKS::Description(), &SLOTS::Description(), &GCP::Description()})
      folder_.Create(*d);
    // The counters hold the last number given out: from 10 and 40 the next rack is 11 and the next
    // slot 41.
    GCP g;
    AddTo(g, {{"RACKREF", 10.0}, {"SLOTREF", 40.0}});
    RACKS r;
    for (double ref : {1.0, 2.0, 3.0, 4.0}) AddTo(r, {{"RACKREF", ref}, {"STATIONREF", 50.0}});
    AddTo(r, {{"RACKREF", 5.0}, {"STATIONREF", 51.0}});
    // As the program runs: deleted records are out of sight.
    hidden_ = xbase::DeletedHidden();
    xbase::SetDeletedHidden(true);
  }
  // Puts back the value found in SetUp, since the setting is not tied to this folder and would
  // otherwise carry over into later tests.
  void TearDown() override {
    xbase::SetDeletedHidden(hidden_);
    ProductionFolder::TearDown();
  }
  bool hidden_ = false;
  // Opens the counter table anew for each reading, so it shows what was stored and not what
  // another open table object still holds.
  static double Counter(const char* field) {
    GCP g;
    return g.fieldGet(field).number();
  }
  struct Slot {
    double rack, number, ref;
    // Lets EXPECT_EQ compare whole vectors of slots, by rack, number and reference and in order.
    bool operator==(const Slot&) const = default;
  };
  // Walks all slots and picks those of the rack. The tests compare the list as a sequence, so the
  // walk has to yield a rack's slots by rising number.
  static std::vector<Slot> SlotsOf(double rack) {
    SLOTS s;
    std::vector<Slot> out;
    (void)s.setOrder("rack");
    for (bool more = s.goTop(); more && !s.eof(); more = s.skip()) {
      if (s.fieldGet("RACKREF").number() == rack)
        out.push_back({rack, s.fieldGet("SLOTNUMBER").number(), s.fieldGet("SLOTREF").number()});
    }
    return out;
  }
  // Tells a rack without a name, "", from a rack that is not there, "(none)". The racks of SetUp
  // have no name, so "" is the sign that they still exist.
  static std::string RackName(double rack) {
    RACKS r;
    (void)r.setOrder("Rackref");
    return r.seek(runtime::Value(rack)) ? runtime::Trim(r.fieldGet("RACKNAME").text()) : "(none)";
  }
};

TEST_F(RackFolder, AddedRacksTakeTheCountersAndCountTheStationsRacks) {
  ASSERT_TRUE(ADDRACKS(50, "Assembly", 2, 3));
  EXPECT_EQ(RackName(11), "Assembly   - 5");
  EXPECT_EQ(RackName(12), "Assembly   - 6");
  EXPECT_EQ(SlotsOf(11), (std::vector<Slot>{{11, 1, 41}, {11, 2, 42}, {11, 3, 43}}));
  EXPECT_EQ(SlotsOf(12), (std::vector<Slot>{{12, 1, 44}, {12, 2, 45}, {12, 3, 46}}));
  // Two racks of three slots move the counters from 10 to 12 and from 40 to 46.
  EXPECT_EQ(Counter("RACKREF"), 12);
  EXPECT_EQ(Counter("SLOTREF"), 46);
  EXPECT_FALSE(ADDRACKS(50, "Assembly", 0, 3)) << "nothing to add";
  EXPECT_FALSE(ADDRACKS(50, "Assembly", 2, 0));
  EXPECT_EQ(Counter("RACKREF"), 12);
}

TEST_F(RackFolder, ACounterWithTooFewNumbersLeftRefusesAndAddsNothing) {
  const struct {
    // One rack after 999999 would need 1000000, and three slots after 999998 would run to 1000001.
    // Each case leaves the other counter enough room, so the message must name the one that is
    // short.
    double rack, slot;
    const char* counter;
  } cases[] = {{999999, 40, "RACKREF"}, {10, 999998, "SLOTREF"}};
  for (const auto& c : cases) {
    {
      GCP g;
      // Both counters are set in each case, and the record is committed and unlocked before
      // ADDRACKS needs it.
      ASSERT_TRUE(g.table().lockRecord());
      ASSERT_TRUE(g.fieldPut("RACKREF", runtime::Value(c.rack)) && g.fieldPut("SLOTREF", runtime::Value(c.slot)));
      ASSERT_TRUE(g.table().commit().ok());
      ASSERT_TRUE(g.table().unlockRecord(g.recNo()));
    }
    sink_.shown.clear();
    EXPECT_FALSE(ADDRACKS(50, "Assembly", 1, 3)) << c.counter;
    // Has to stop the test here, because back() on an empty list is undefined.
    ASSERT_FALSE(sink_.shown.empty());
    EXPECT_NE(sink_.shown.back().find(c.counter), std::string::npos) << sink_.shown.back();
    // In the slot case the rack counter has room, yet it must stay at 10: a refusal for the slots
    // may not use up a rack number.
    EXPECT_EQ(Counter("RACKREF"), c.rack) << "no number drawn";
    EXPECT_EQ(Counter("SLOTREF"), c.slot);
    EXPECT_EQ(RackName(1), "") << "rack 1 is not made again";
    EXPECT_TRUE(SlotsOf(1).empty());
  }
}

TEST_F(RackFolder, ARackWithAPieceInASlotIsNotDeletedAndEmptyingFreesIt) {
  {
    // Rack 1 has one slot with a piece and one without, rack 2 has a piece of its own, and rack 3
    // has a single empty slot.
    SLOTS s;
    AddTo(s, {{"RACKREF", 1.0},
              {"SLOTREF", 1.0},
              {"SLOTNUMBER", 1.0},
              {"DELREF", 88.0},
              {"ORDER", 7.0},
              {"DELREFA", 87.0},
              {"ITEMNUMBER", 500.0}});
    AddTo(s, {{"RACKREF", 1.0}, {"SLOTREF", 2.0}, {"SLOTNUMBER", 2.0}});
    AddTo(s, {{"RACKREF", 2.0}, {"SLOTREF", 3.0}, {"SLOTNUMBER", 1.0}, {"DELREF", 89.0}});
    AddTo(s, {{"RACKREF", 3.0}, {"SLOTREF", 4.0}, {"SLOTNUMBER", 1.0}});
  }
  // The deletable rack 3 stands first, so a deletion that checked and deleted rack by rack would
  // have removed it before reaching the piece in rack 1.
  EXPECT_FALSE(DELETERACKS({3, 1}));
  EXPECT_EQ(sink_.shown.back(), "Rack Slots Hold Pieces - Cannot Delete");
  EXPECT_EQ(RackName(1), "");
  EXPECT_EQ(RackName(3), "") << "nothing of the selection is deleted";
  EXPECT_EQ(SlotsOf(1).size(), 2u);

  ASSERT_TRUE(EMPTYRACKS({1}));
  {
    SLOTS s;
    (void)s.setOrder("SLOT");
    ASSERT_TRUE(s.seek(runtime::Value(1.0)));
    for (const char* f : {"ORDER", "DELREF", "DELREFA", "ITEMNUMBER"}) EXPECT_EQ(s.fieldGet(f).number(), 0) << f;
    ASSERT_TRUE(s.seek(runtime::Value(3.0)));
    EXPECT_EQ(s.fieldGet("DELREF").number(), 89) << "another rack keeps its pieces";
  }
  // The same selection goes through once rack 1 is emptied, and the slots go with their racks.
  // RackName finds "(none)" because deleted records are hidden.
  ASSERT_TRUE(DELETERACKS({3, 1}));
  EXPECT_EQ(RackName(1), "(none)");
  EXPECT_EQ(RackName(3), "(none)");
  EXPECT_TRUE(SlotsOf(1).empty());
  EXPECT_TRUE(SlotsOf(3).empty());
  EXPECT_EQ(RackName(2), "");
}

TEST_F(RackFolder, APieceLabelReadsItsSlotAndRackThroughTheLinesSlot) {
  folder_.Create(RACKSLOT::Description());
  {
    RACKS r;
    ASSERT_TRUE(r.setOrder("Rackref") && r.seek(runtime::Value(2.0)));
    pel2dll::RecordEdit edit(r, pel2dll::EditMode::kLock);
    edit.put("RACKNAME", runtime::Value("TROLLEY B"));
    ASSERT_TRUE(edit.commit(0));
    SLOTS s;
    AddTo(s, {{"RACKREF", 2.0}, {"SLOTREF", 61.0}, {"SLOTNUMBER", 3.0}, {"DELREF", 700.0}});
    // Slot 62 points to rack 9, which SetUp does not make. The line for piece 702 names slot 63,
    // which is not added either.
    AddTo(s, {{"RACKREF", 9.0}, {"SLOTREF", 62.0}, {"SLOTNUMBER", 4.0}, {"DELREF", 701.0}});
    RACKSLOT l;
    // The lines are stored with 701 before 700, so the first record is not the answer to the first
    // case and the seek has to find it.
    AddTo(l, {{"DELREF", 701.0}, {"SLOT", 62.0}, {"RACK", 9.0}, {"ITEMREF", 2.0}});
    AddTo(l, {{"DELREF", 700.0}, {"SLOT", 61.0}, {"RACK", 2.0}, {"ITEMREF", 1.0}});
    AddTo(l, {{"DELREF", 702.0}, {"SLOT", 63.0}, {"ITEMREF", 3.0}});
  }
  RACKSLOTI lines;
  const struct {
    const char* name;
    double delref;
    int slot;
    const char* rack;
  } cases[] = {{"a slot of a rack", 700, 3, "TROLLEY B"},
               {"a slot whose rack is gone", 701, 4, ""},
               {"a slot that is gone", 702, 0, ""}};
  for (const auto& c : cases) {
    ASSERT_TRUE(lines.seek(runtime::Value(c.delref))) << c.name;
    EXPECT_EQ(lines.SHOWSLOTNUMBER(), c.slot) << c.name;
    EXPECT_EQ(runtime::Trim(lines.SHOWRACKNAME()), c.rack) << c.name;
  }
}

}  // namespace
}  // namespace didodevo::production
