// Production batches made of listed records on a fixture folder: the
// header numbered from the counter, the members' batch field, an item
// already in a batch left there, service lines marking their item, and an
// assembly batch pulling in the glass components of its assemblies.
#include <gtest/gtest.h>

#include <functional>

#include "didodevo/data/production/prodbat.h"
#include "didodevo/data/purchasing/pitems.h"
#include "didodevo/data/purchasing/purchase_order.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/production/production_batch.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/tables/data_folder_recovery.h"
#include "tests/didodevo/production/production_fixture.h"
#include "tests/support/crash_points.h"

namespace didodevo::production {
namespace {

using testing::AddTo;

// Adds the tables a batch writes to and two counters with known values, so a test can name the
// numbers it expects: the first batch made is 501 and the first purchase order 301. The helpers
// open their own table objects and so read what is in the folder, not what a test's object holds.
class BatchFolder : public testing::ProductionFolder {
 protected:
  void SetUp() override {
    ProductionFolder::SetUp();
    for (const peldll::TableDesc* d : {&GCP::Description(), &PRODBAT::Description(), &GLASS::Description(),
                                       &PURCHASEORDER::Description(), &PITEMS::Description()})
      folder_.Create(*d);
    // The batch counter lives in one row of this table. It holds the last number given, so a new
    // batch takes 500 + 1.
    GCP g;
    AddTo(g, {{"PRODBATCH", 500.0}});
    GLASS glass;
    // The purchase order counter works the same way in its own table.
    AddTo(glass, {{"PREFNUM", 300.0}});
    // As the program runs: deleted records are out of sight.
    hidden_ = xbase::DeletedHidden();
    xbase::SetDeletedHidden(true);
  }
  void TearDown() override {
    // The setting is not part of the fixture and outlives the test, so the value found in SetUp is
    // put back for the tests that run after this one.
    xbase::SetDeletedHidden(hidden_);
    ProductionFolder::TearDown();
  }
  bool hidden_ = false;
  // Returns the record number, not the DELREF: the batch functions take their lists as record
  // numbers.
  static uint32_t Item(std::initializer_list<testing::Cell> cells) {
    DELIVERY d;
    AddTo(d, cells);
    return d.recNo();
  }
  // Gives -1 when the record cannot be reached, which is neither a batch number nor the 0 of an
  // item in no batch.
  static double Field(uint32_t rec, const char* field) {
    DELIVERY d;
    return d.goTo(rec) ? d.fieldGet(field).number() : -1;
  }
  static double Counter() {
    GCP g;
    return g.goTop() ? g.fieldGet("PRODBATCH").number() : -1;
  }
  static double OrderCounter() {
    GLASS g;
    return g.goTop() ? g.fieldGet("PREFNUM").number() : -1;
  }
  // Counts the rows of a table that are not deleted. It tests the deleted mark itself, so the
  // count holds whether or not deleted records are hidden.
  template <class T>
  static int Live() {
    T t;
    int n = 0;
    // The walk stops at a failed move or at the end of the table, whichever comes first, so an
    // empty table counts 0.
    for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1)) n += t.table().deleted() ? 0 : 1;
    return n;
  }
};

TEST_F(BatchFolder, ListedItemsJoinTheNewBatchAndAnItemInABatchKeepsIt) {
  const uint32_t a = Item({{"DELREF", 1.0}, {"TOUGHSTAT", 30.0}});
  // Already carries batch 99 in the very field the new batch would write.
  const uint32_t b = Item({{"DELREF", 2.0}, {"TOUGHSTAT", 30.0}, {"PRODBATCHT", 99.0}});
  const uint32_t c = Item({{"DELREF", 3.0}, {"TOUGHSTAT", 30.0}});
  BatchHeader h;
  h.station = 30;
  h.machine = 4;
  h.payNo = 12;
  h.descript = "MONDAY FURNACE";
  h.purchaseOrder = 77;
  h.supplier = 5;
  EXPECT_EQ(CREATEPBARRAY(h, "PRODBATCHT", false, {a, b}), 501);
  EXPECT_EQ(Field(a, "PRODBATCHT"), 501);
  EXPECT_EQ(Field(b, "PRODBATCHT"), 99) << "already in a batch: left there";
  EXPECT_EQ(Field(c, "PRODBATCHT"), 0) << "not listed";
  EXPECT_EQ(Counter(), 501);
  PRODBAT p;
  // The header is found by its number through the index; without it the field checks below would
  // read some other row.
  ASSERT_TRUE(p.setOrder("ProdBatch") && p.seek(runtime::Value(501.0)));
  const struct {
    const char* field;
    runtime::Value value;
  } header[] = {{"STATIONREF", 30.0}, {"BDATE", runtime::Date::Today()}, {"MACHINEREF", 4.0},
                {"PAYNO", 12.0},      {"DESCRIPT", "MONDAY FURNACE"},    {"PREFNUM", 77.0},
                {"SREFNUM", 5.0}};
  // Numbers, dates and texts are all compared as text so that one loop serves them, and trimmed
  // because character fields come back padded with blanks.
  for (const auto& f : header)
    EXPECT_EQ(runtime::Trim(p.fieldGet(f.field).text()), runtime::Trim(f.value.text())) << f.field;

  // Nothing listed, or a record beyond the table: no number when nothing
  // is listed; a record that cannot be reached is skipped.
  EXPECT_EQ(CREATEPBARRAY(h, "PRODBATCHT", false, {}), 0);
  EXPECT_EQ(Counter(), 501) << "an empty list takes no number";
  // The folder has three items, so record 999 does not exist; the reachable one still joins. The
  // number is 502 because the empty list before it used none up.
  EXPECT_EQ(CREATEPBARRAY(h, "PRODBATCHT", false, {c, 999}), 502);
  EXPECT_EQ(Field(c, "PRODBATCHT"), 502);
}

// A member another workstation holds is told and left out; the batch is
// made with the rest, and the held member keeps what it had.
TEST_F(BatchFolder, AMemberHeldElsewhereIsLeftOutOfTheBatch) {
  const uint32_t a = Item({{"DELREF", 1.0}, {"TOUGHSTAT", 30.0}});
  const uint32_t b = Item({{"DELREF", 2.0}, {"TOUGHSTAT", 30.0}});
  {
    // Plays the other workstation. Its lock has to last while the batch is made, which is why the
    // creation is called inside this block.
    DELIVERY other;
    ASSERT_TRUE(other.goTo(b) && other.table().lockRecord());
    EXPECT_EQ(CREATEPBARRAY({.station = 30}, "PRODBATCHT", false, {a, b}), 501);
  }
  // Read after the block, when the lock is gone and both items can be reached again.
  EXPECT_EQ(Field(a, "PRODBATCHT"), 501);
  EXPECT_EQ(Field(b, "PRODBATCHT"), 0) << "held elsewhere: not marked";
  EXPECT_EQ(sink_.shown.size(), 1u) << "the lock is told";
  EXPECT_EQ(Counter(), 501) << "one number";
  EXPECT_EQ(Live<PRODBAT>(), 1);
}

TEST_F(BatchFolder, AFullCounterMakesNoBatchAndMarksNothing) {
  {
    // Sets the counter to the largest eight-digit number; the next one, 100000000, would need a
    // ninth digit.
    GCP g;
    ASSERT_TRUE(g.goTop());
    pel2dll::RecordEdit edit(g, pel2dll::EditMode::kLock);
    edit.put("PRODBATCH", runtime::Value(99999999.0));
    ASSERT_TRUE(edit.commit(0));
  }
  const uint32_t a = Item({{"DELREF", 1.0}, {"CUTSTAT", 10.0}});
  EXPECT_EQ(CREATEPBARRAY({.station = 10}, "PRODBATCHC", false, {a}), 0);
  EXPECT_EQ(Field(a, "PRODBATCHC"), 0);
  EXPECT_EQ(Counter(), 99999999) << "kept";
  PRODBAT p;
  // Either answer, no first record or already at the end, means the table is empty.
  EXPECT_FALSE(p.goTop() && !p.eof()) << "no header";
  EXPECT_FALSE(sink_.shown.empty()) << "the counter is named";
}

TEST_F(BatchFolder, AServiceLineMarksItselfAndItsItem) {
  // The item starts with servicing batch 3, to show that this field is overwritten, unlike a batch
  // number on a listed record.
  const uint32_t item = Item({{"DELREF", 8.0}, {"PRODBATCHS", 3.0}});
  DELSERV s;
  AddTo(s, {{"DELREF", 8.0}, {"STATIONREF", 20.0}});
  // Taken before the next AddTo, which moves the same table object on to the row it adds.
  const uint32_t line = s.recNo();
  AddTo(s, {{"DELREF", 8.0}, {"STATIONREF", 20.0}, {"PRODBATCH", 44.0}});
  const uint32_t batched = s.recNo();
  // With the flag true the list holds record numbers of service lines, not of order items. The
  // item is reached through its DELREF, 8, and is not listed itself.
  EXPECT_EQ(CREATEPBARRAY({.station = 20}, "PRODBATCH", true, {line, batched}), 501);
  ASSERT_TRUE(s.goTo(line));
  EXPECT_EQ(s.fieldGet("PRODBATCH").number(), 501);
  ASSERT_TRUE(s.goTo(batched));
  EXPECT_EQ(s.fieldGet("PRODBATCH").number(), 44) << "a line in a batch keeps it";
  EXPECT_EQ(Field(item, "PRODBATCHS"), 501) << "the item takes the servicing batch whatever it held";
}

TEST_F(BatchFolder, AnAssemblyBatchTakesTheGlassComponentsOfItsAssembliesOnce) {
  // The components below name this item in DELREFA; that link, not the list, is what brings them
  // into the batch.
  const uint32_t unit = Item({{"DELREF", 100.0}, {"ASSEMSTAT", 50.0}});
  const uint32_t outer =
      Item({{"DELREF", 101.0}, {"DELREFA", 100.0}, {"LENGTH", 900.0}, {"WIDTH", 600.0}, {"TOUGHSTAT", 30.0}});
  // Cut in batch 7 already and without a toughening station, so the new batch has nothing to write
  // on it.
  const uint32_t inner =
      Item({{"DELREF", 102.0}, {"DELREFA", 100.0}, {"LENGTH", 900.0}, {"WIDTH", 600.0}, {"PRODBATCHC", 7.0}});
  // Has a length but no width, and so does not count as glass.
  const uint32_t spacer = Item({{"DELREF", 103.0}, {"DELREFA", 100.0}, {"LENGTH", 900.0}});
  const uint32_t other = Item({{"DELREF", 201.0}, {"DELREFA", 200.0}, {"LENGTH", 500.0}, {"WIDTH", 500.0}});
  // The assembly row and one of its components: the assembly once.
  EXPECT_EQ(CREATEPBARRAYAS({.station = 50}, {unit, outer}), 501);
  // Being listed gives the assembly number, being a glass component gives the cutting number, and
  // a toughening station gives the toughening number as well. The record named outer is all three
  // and gets 501 three times; inner is not listed, so its assembly field stays 0.
  const struct {
    const char* name;
    uint32_t rec;
    double assembly, cutting, toughening;
  } cases[] = {{"the assembly row", unit, 501, 0, 0},
               {"a listed toughened component", outer, 501, 501, 501},
               {"a component cut in another batch, not toughened", inner, 0, 7, 0},
               {"a component without a width", spacer, 0, 0, 0},
               {"another assembly's component", other, 0, 0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(Field(c.rec, "PRODBATCHA"), c.assembly) << c.name;
    EXPECT_EQ(Field(c.rec, "PRODBATCHC"), c.cutting) << c.name;
    EXPECT_EQ(Field(c.rec, "PRODBATCHT"), c.toughening) << c.name;
  }
  // The cutting field is filled too, though PRODBATCHA alone is named, which shows that this call
  // takes the assembly path and not the plain one.
  EXPECT_EQ(CreateStationBatch(50, "PRODBATCHA", false, {other}), 502) << "the assembly kind's creation";
  EXPECT_EQ(Field(other, "PRODBATCHA"), 502);
  EXPECT_EQ(Field(other, "PRODBATCHC"), 502);
}

// A batch made with its purchase order, killed at every write, each kill
// followed by the folder's next opening and the creation again: after
// every kill there is neither batch nor purchase order, both counters as
// they were and no member marked, or the batch with its purchase order and
// every member marked; at the end one of each.
TEST_F(BatchFolder, ABatchKilledAtEveryWriteIsWholeOrAbsentAndMadeOnce) {
  // One field of one record that the batch has to mark. A record marked in two fields stands in
  // the list twice; service tells which of the two tables the record number belongs to.
  struct Member {
    bool service;
    uint32_t rec;
    const char* field;
  };
  const struct {
    const char* name;
    // A function and not a ready list, so that a case's records are added when its turn comes in
    // the folder the cases share.
    std::function<std::vector<Member>()> build;  // the members, then the records each marks
    // The first so many members are handed to the creation; those after them must be marked as a
    // consequence. Two lines and their item make three members with two listed.
    int listed;                                  // how many of them are the batch's list
    const char* batchField;
    bool serviceLines;
  } cases[] = {
      {"order items",
       [] {
         return std::vector<Member>{{false, Item({{"DELREF", 1.0}, {"TOUGHSTAT", 30.0}}), "PRODBATCHT"},
                                    {false, Item({{"DELREF", 2.0}, {"TOUGHSTAT", 30.0}}), "PRODBATCHT"}};
       },
       2, "PRODBATCHT", false},
      {"service lines and their item",
       [] {
         const uint32_t item = Item({{"DELREF", 8.0}});
         DELSERV s;
         AddTo(s, {{"DELREF", 8.0}, {"STATIONREF", 20.0}});
         // Kept now because the next AddTo moves s to the second line.
         const uint32_t a = s.recNo();
         AddTo(s, {{"DELREF", 8.0}, {"STATIONREF", 20.0}});
         return std::vector<Member>{
             {true, a, "PRODBATCH"}, {true, s.recNo(), "PRODBATCH"}, {false, item, "PRODBATCHS"}};
       },
       2, "PRODBATCH", true},
      {"an assembly and its components",
       [] {
         const uint32_t unit = Item({{"DELREF", 100.0}, {"ASSEMSTAT", 50.0}});
         const uint32_t outer =
             Item({{"DELREF", 101.0}, {"DELREFA", 100.0}, {"LENGTH", 900.0}, {"WIDTH", 600.0}, {"TOUGHSTAT", 30.0}});
         const uint32_t inner = Item({{"DELREF", 102.0}, {"DELREFA", 100.0}, {"LENGTH", 900.0}, {"WIDTH", 600.0}});
         // One listed assembly leads to four marks: its own, cutting and toughening on outer, and
         // cutting alone on inner, which has no toughening station.
         return std::vector<Member>{{false, unit, "PRODBATCHA"},
                                    {false, outer, "PRODBATCHC"},
                                    {false, outer, "PRODBATCHT"},
                                    {false, inner, "PRODBATCHC"}};
       },
       1, "PRODBATCHA", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Member> members = c.build();
    std::vector<uint32_t> listed;
    for (int i = 0; i < c.listed; ++i) listed.push_back(members[static_cast<size_t>(i)].rec);
    // Read afresh for each case, as the cases before have raised the counters: the first expects
    // 501 and 301, the second 502 and 302, the third 503 and 303.
    const double batch = Counter() + 1, order = OrderCounter() + 1;
    const int batches = Live<PRODBAT>(), orders = Live<PURCHASEORDER>();
    // Counts the members that carry the new number. Any value besides 0 and that number fails at
    // once, so a half-written or foreign number cannot pass as unmarked.
    const auto marked = [&] {
      int n = 0;
      for (const Member& m : members) {
        // Stays -1 if the service line cannot be reached, which the check below refuses.
        double v = -1;
        if (m.service) {
          DELSERV s;
          if (s.goTo(m.rec)) v = s.fieldGet(m.field).number();
        } else {
          v = Field(m.rec, m.field);
        }
        EXPECT_TRUE(v == 0 || v == batch) << m.field << " of " << m.rec << " holds " << v;
        n += v == batch ? 1 : 0;
      }
      return n;
    };
    // Takes the presence of a new batch row as the answer to whether the batch was made, then
    // holds the purchase order, both counters and all marks against it. A state in between fails
    // at least one of these.
    const auto check = [&] {
      const bool made = Live<PRODBAT>() > batches;
      EXPECT_EQ(Live<PRODBAT>(), batches + (made ? 1 : 0)) << "one batch at most";
      EXPECT_EQ(Live<PURCHASEORDER>(), orders + (made ? 1 : 0)) << "a purchase order with its batch, none without";
      EXPECT_EQ(Counter(), made ? batch : batch - 1);
      EXPECT_EQ(OrderCounter(), made ? order : order - 1);
      EXPECT_EQ(marked(), made ? static_cast<int>(members.size()) : 0) << "every member marked, or none";
    };
    glass_testing::KillTable t;
    t.folder = pel3dll::SetDataPath();
    t.op = [&] {
      pel2dll::SetMessageSink(nullptr);
      // Receives the number of the purchase order made along with the batch. The operation
      // succeeds only with both expected numbers, so a repeat that skipped a number would count as
      // a failure.
      double raised = 0;
      const int64_t n =
          CreateBatchWithPurchase({.station = 30, .supplier = 5}, true, c.batchField, c.serviceLines, listed, &raised);
      return n == batch && raised == order;
    };
    t.recover = [&](int) { EXPECT_TRUE(peldll::RecoverDataFolder(t.folder).kept.empty()); };
    t.check = check;
    const glass_testing::KillRun run = glass_testing::KillAtEveryWrite(t);
    EXPECT_TRUE(run.finished);
    // Makes sure the run really was interrupted several times; with no kills the checks after a
    // kill would prove nothing.
    EXPECT_GT(run.killed, 5);
    EXPECT_TRUE(run.wholeEachTime()) << "every kill left the folder as before the batch or as after it";
    // Run once more on the finished folder, where the next line also requires that the batch is
    // there, which check alone leaves open.
    check();
    EXPECT_EQ(Live<PRODBAT>(), batches + 1);
    PRODBAT p;
    ASSERT_TRUE(p.setOrder("ProdBatch") && p.seek(runtime::Value(batch)));
    EXPECT_EQ(p.fieldGet("PREFNUM").number(), order) << "the batch names its purchase order";
  }
}

}  // namespace
}  // namespace didodevo::production
