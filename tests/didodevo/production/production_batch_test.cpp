// Production batches made of listed records on a fixture folder: the
// header numbered from the counter, the members' batch field, an item
// already in a batch left there, service lines marking their item, and an
// assembly batch pulling in the glass components of its assemblies.
#include <gtest/gtest.h>

#include "didodevo/data/production/prodbat.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/production/production_batch.h"
#include "helpers/pel2dll/record_edit.h"
#include "tests/didodevo/production/production_fixture.h"

namespace didodevo::production {
namespace {

using testing::AddTo;

class BatchFolder : public testing::ProductionFolder {
 protected:
  void SetUp() override {
    ProductionFolder::SetUp();
    for (const peldll::TableDesc* d : {&GCP::Description(), &PRODBAT::Description()}) folder_.Create(*d);
    GCP g;
    AddTo(g, {{"PRODBATCH", 500.0}});
    // As the program runs: deleted records are out of sight.
    hidden_ = xbase::DeletedHidden();
    xbase::SetDeletedHidden(true);
  }
  void TearDown() override {
    xbase::SetDeletedHidden(hidden_);
    ProductionFolder::TearDown();
  }
  bool hidden_ = false;
  static uint32_t Item(std::initializer_list<testing::Cell> cells) {
    DELIVERY d;
    AddTo(d, cells);
    return d.recNo();
  }
  static double Field(uint32_t rec, const char* field) {
    DELIVERY d;
    return d.goTo(rec) ? d.fieldGet(field).number() : -1;
  }
  static double Counter() {
    GCP g;
    return g.goTop() ? g.fieldGet("PRODBATCH").number() : -1;
  }
};

TEST_F(BatchFolder, ListedItemsJoinTheNewBatchAndAnItemInABatchKeepsIt) {
  const uint32_t a = Item({{"DELREF", 1.0}, {"TOUGHSTAT", 30.0}});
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
  ASSERT_TRUE(p.setOrder("ProdBatch") && p.seek(runtime::Value(501.0)));
  const struct {
    const char* field;
    runtime::Value value;
  } header[] = {{"STATIONREF", 30.0}, {"BDATE", runtime::Date::Today()}, {"MACHINEREF", 4.0},
                {"PAYNO", 12.0},      {"DESCRIPT", "MONDAY FURNACE"},    {"PREFNUM", 77.0},
                {"SREFNUM", 5.0}};
  for (const auto& f : header)
    EXPECT_EQ(runtime::Trim(p.fieldGet(f.field).text()), runtime::Trim(f.value.text())) << f.field;

  // Nothing listed, or a record beyond the table: no number when nothing
  // is listed; a record that cannot be reached is skipped.
  EXPECT_EQ(CREATEPBARRAY(h, "PRODBATCHT", false, {}), 0);
  EXPECT_EQ(Counter(), 501) << "an empty list takes no number";
  EXPECT_EQ(CREATEPBARRAY(h, "PRODBATCHT", false, {c, 999}), 502);
  EXPECT_EQ(Field(c, "PRODBATCHT"), 502);
}

TEST_F(BatchFolder, AFullCounterMakesNoBatchAndMarksNothing) {
  {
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
  EXPECT_FALSE(p.goTop() && !p.eof()) << "no header";
  EXPECT_FALSE(sink_.shown.empty()) << "the counter is named";
}

TEST_F(BatchFolder, AServiceLineMarksItselfAndItsItem) {
  const uint32_t item = Item({{"DELREF", 8.0}, {"PRODBATCHS", 3.0}});
  DELSERV s;
  AddTo(s, {{"DELREF", 8.0}, {"STATIONREF", 20.0}});
  const uint32_t line = s.recNo();
  AddTo(s, {{"DELREF", 8.0}, {"STATIONREF", 20.0}, {"PRODBATCH", 44.0}});
  const uint32_t batched = s.recNo();
  EXPECT_EQ(CREATEPBARRAY({.station = 20}, "PRODBATCH", true, {line, batched}), 501);
  ASSERT_TRUE(s.goTo(line));
  EXPECT_EQ(s.fieldGet("PRODBATCH").number(), 501);
  ASSERT_TRUE(s.goTo(batched));
  EXPECT_EQ(s.fieldGet("PRODBATCH").number(), 44) << "a line in a batch keeps it";
  EXPECT_EQ(Field(item, "PRODBATCHS"), 501) << "the item takes the servicing batch whatever it held";
}

TEST_F(BatchFolder, AnAssemblyBatchTakesTheGlassComponentsOfItsAssembliesOnce) {
  const uint32_t unit = Item({{"DELREF", 100.0}, {"ASSEMSTAT", 50.0}});
  const uint32_t outer =
      Item({{"DELREF", 101.0}, {"DELREFA", 100.0}, {"LENGTH", 900.0}, {"WIDTH", 600.0}, {"TOUGHSTAT", 30.0}});
  const uint32_t inner =
      Item({{"DELREF", 102.0}, {"DELREFA", 100.0}, {"LENGTH", 900.0}, {"WIDTH", 600.0}, {"PRODBATCHC", 7.0}});
  const uint32_t spacer = Item({{"DELREF", 103.0}, {"DELREFA", 100.0}, {"LENGTH", 900.0}});
  const uint32_t other = Item({{"DELREF", 201.0}, {"DELREFA", 200.0}, {"LENGTH", 500.0}, {"WIDTH", 500.0}});
  // The assembly row and one of its components: the assembly once.
  EXPECT_EQ(CREATEPBARRAYAS({.station = 50}, {unit, outer}), 501);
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
  EXPECT_EQ(CreateStationBatch(50, "PRODBATCHA", false, {other}), 502) << "the assembly kind's creation";
  EXPECT_EQ(Field(other, "PRODBATCHA"), 502);
  EXPECT_EQ(Field(other, "PRODBATCHC"), 502);
}

}  // namespace
}  // namespace didodevo::production
