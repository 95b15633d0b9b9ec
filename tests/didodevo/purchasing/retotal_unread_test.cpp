// The purchase order's re-total (Balance, an item saved, an item deleted)
// beside a table it reads that another workstation holds exclusively (as a
// Re-index or a Pack holds it) or whose index is damaged: refused in words
// naming the table, and no table of the folder changed. On sound tables
// each path goes through with the order's totals right.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "didodevo/purchasing/purchase_item_save.h"
#include "didodevo/purchasing/purchase_order_rules.h"
#include "tests/didodevo/purchasing/purchasing_fixture.h"
#include "tests/support/damaged_index.h"
#include "tests/support/held_elsewhere.h"
#include "tests/support/unreadable_table.h"

namespace didodevo::purchasing {
namespace {

using namespace purchasing_testing;
namespace fs = std::filesystem;

// Outcome of one run of a path. told joins the refusal the call handed back with the text of the
// message boxes, because the tests ask whether the words reached the user, not by which of the two
// ways.
struct Answer {
  bool done = false;
  std::string told;
};

// One way into the re-total. held lists the tables whose exclusive hold elsewhere must stop it,
// walked pairs a table with the index tag whose damage must stop it. run acts on order 300 and
// really writes when nothing stops it, so a path added here also needs its balance in the last
// test.
struct RetotalPath {
  const char* name;
  std::vector<const peldll::TableDesc*> held;
  std::vector<std::pair<const peldll::TableDesc*, const char*>> walked;
  std::function<Answer()> run;
};

class RetotalUnread : public ::testing::Test {
 protected:
  // Order 300 comes to ten lines of 200.00 and five services of 15.00: 2000 + 75 = 2075. Both
  // orders are re-totalled here so that the stored totals are already right; a later Balance then
  // has no row to change and the tests can compare the folder's rows before and after.
  void SetUp() override {
    data_.AddSize({{"PRODUCTREF", 1.0}, {"ITEMCODE", 11.0}, {"ONORDER", 10.0}});
    data_.AddSize({{"PRODUCTREF", 1.0}, {"ITEMCODE", 12.0}, {"ONORDER", 0.0}});
    // PO 300: ten lines of 200.00, services of 75.00 on five of them; PO
    // 301 beside it, so that every tag has keys of two orders.
    for (double prefnum : {300.0, 301.0}) {
      data_.AddOrder({{"PREFNUM", prefnum}, {"SREFNUM", 7.0}});
      for (int i = 0; i < 10; ++i) {
        const double delref = prefnum * 100 + i;
        // lines_ holds the items of order 300 at 0 to 9 and those of 301 at 10 to 19. Even values
        // of i get a service, so lines_[2], which the delete path removes, takes 15.00 with it.
        lines_.push_back(data_.AddItem({{"PREFNUM", prefnum},
                                        {"DELREF", delref},
                                        {"QUANT", 1.0},
                                        {"ITEMCODE", 11.0},
                                        {"PRODUCTREF", 1.0},
                                        {"METRES", 10.0},
                                        {"UCOST", 20.0},
                                        {"CREDIT", 200.0}}));
        if (i % 2 == 0) {
          DELSERVPO services;
          AddRow(services, {{"DELREF", delref}, {"COST", 15.0}});
        }
      }
    }
    std::string why;
    ASSERT_TRUE(RetotalPurchaseOrder(300, &why)) << why;
    ASSERT_TRUE(RetotalPurchaseOrder(301, &why)) << why;
    ASSERT_DOUBLE_EQ(Balance(300), 2075);
    sink_.boxes.clear();
  }

  static double Balance(double prefnum) {
    PURCHASEORDER order;
    // A tag that cannot be selected or an order that is not found gives -1, a figure no test
    // expects, so a failed read shows up as a wrong balance.
    return order.setOrder("PPREFNUM") && order.seek(runtime::Value(prefnum)) ? Num(order, "BAL") : -1;
  }

  std::string Told(const std::string& refusal) const {
    std::string all = refusal;
    for (const auto& b : sink_.boxes) all += "\n" + b.text;
    return all;
  }

  std::vector<RetotalPath> Paths() {
    const peldll::TableDesc* orders = &PURCHASEORDER::Description();
    const peldll::TableDesc* items = &PITEMS::Description();
    const peldll::TableDesc* services = &DELSERVPO::Description();
    const peldll::TableDesc* sizes = &STOCKSIZE::Description();
    const std::vector<std::pair<const peldll::TableDesc*, const char*>> walked = {
        {items, "IPREFNUM"}, {services, "DELSERV"}, {orders, "PPREFNUM"}};
    // Saving and deleting an item must also stop at STOCKSIZE, which Balance is not expected to
    // do, so these two paths carry one more table and tag.
    auto withSizes = walked;
    withSizes.emplace_back(sizes, "ITEMCODE");
    return {
        {"Balance",
         {orders, items, services},
         walked,
         [this] {
           std::string why;
           const bool done = RetotalPurchaseOrder(300, &why);
           return Answer{done, Told(why)};
         }},
        {"an item saved",
         {orders, items, services, sizes},
         withSizes,
         [this] {
           PurchaseItemInput in;
           in.quant = 2;
           in.stockType = 1;
           in.productRef = 1;
           in.itemCode = 11;
           in.metres = 20;
           in.unitCost = 20;
           std::string why;
           // The save turns the first line from 10 into 20 metres at 20.00, so it costs 400
           // instead of 200.
           const bool done = SavePurchaseItem(300, lines_[0], in, &why) != 0;
           return Answer{done, Told(why)};
         }},
        {"an item deleted",
         {orders, items, services, sizes},
         withSizes,
         [this] {
           std::string why;
           const bool done = DeletePurchaseItem(lines_[2], &why);
           return Answer{done, Told(why)};
         }},
    };
  }

  PurchasingFolder data_;
  windows_testing::RecordingSink sink_;
  std::vector<uint32_t> lines_;
};

// Binary mode keeps each byte as it is, which matters because the copy is later written back over
// a damaged index.
std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(RetotalUnread, ATableHeldElsewhereIsRefusedNamingItAndNothingChanges) {
  const std::string folder = data_.folder().path();
  for (RetotalPath& path : Paths()) {
    for (const peldll::TableDesc* d : path.held) {
      const std::string name = glass_testing::HeldName(*d);
      SCOPED_TRACE(std::string(path.name) + " beside a held " + name);
      sink_.boxes.clear();
      const auto before = glass_testing::FolderRows(folder);
      Answer answer;
      {
        glass_testing::HeldElsewhere other(folder + d->Spec().file);
        ASSERT_TRUE(other.held());
        answer = path.run();
      }
      EXPECT_FALSE(answer.done) << "went through beside a held " << name;
      EXPECT_NE(answer.told.find("File : " + name + " Is In Use On Another Workstation"), std::string::npos)
          << answer.told;
      EXPECT_TRUE(glass_testing::FolderRows(folder) == before) << "a row changed";
    }
  }
  EXPECT_DOUBLE_EQ(Balance(300), 2075);
}

TEST_F(RetotalUnread, AWalkOverADamagedIndexIsRefusedNamingTheFileAndTheRepair) {
  const std::string folder = data_.folder().path();
  int damaged = 0;
  for (RetotalPath& path : Paths()) {
    for (const auto& [d, tag] : path.walked) {
      for (const glass_testing::TagDamage damage :
           {glass_testing::TagDamage::kRootPastTheEnd, glass_testing::TagDamage::kKeysOutOfOrder,
            glass_testing::TagDamage::kRecordPastTheTable, glass_testing::TagDamage::kKeyCountLowered}) {
        const std::string name = glass_testing::HeldName(*d);
        SCOPED_TRACE(std::string(path.name) + " over " + name + "'s order " + tag + " with " +
                     glass_testing::TagDamageName(damage));
        sink_.boxes.clear();
        const std::string dbf = os::FindFileNoCase(folder + d->Spec().file);
        const std::string cdx = os::FindFileNoCase(fs::path(dbf).replace_extension(".cdx").string());
        ASSERT_FALSE(cdx.empty());
        uint32_t records = 0;
        {
          xbase::Table t;
          // Opened without its index and closed again at the brace, before the index is damaged;
          // just the record count is wanted, which DamageTag takes.
          ASSERT_TRUE(t.open(dbf, {.readOnly = true, .structuralIndex = false}).ok());
          records = t.recCount();
        }
        const std::string sound = Bytes(cdx);
        if (!glass_testing::DamageTag(cdx, tag, damage, records)) continue;
        ++damaged;
        // Taken after the damage, so that both snapshots are read in the same state of the index
        // and differ only by what the path did.
        const auto before = glass_testing::FolderRows(folder);
        const Answer answer = path.run();
        EXPECT_FALSE(answer.done) << "went through over a damaged " << name;
        EXPECT_NE(answer.told.find("File : " + name), std::string::npos) << answer.told;
        EXPECT_NE(answer.told.find("glass-setup --repair"), std::string::npos) << answer.told;
        EXPECT_TRUE(glass_testing::FolderRows(folder) == before) << "a row changed";
        // The temporary stream closes at the end of this statement, so the sound index is complete
        // on disk before the next round damages it again.
        std::ofstream(cdx, std::ios::binary | std::ios::trunc) << sound;
      }
    }
  }
  // The paths walk 3 + 4 + 4 = 11 tags, each with four kinds of damage: 44 rounds. At most four
  // may be skipped, otherwise the loop could pass having tested little.
  EXPECT_GE(damaged, 40) << "the damage reached the tags";
  EXPECT_DOUBLE_EQ(Balance(300), 2075);
}

// Every table of the folder made unreadable in turn: Balance is refused
// naming it, or goes through as on the sound folder (the order already
// balanced: no row changes either way).
TEST_F(RetotalUnread, EveryTableMadeUnreadableInTurnIsRefusedByNameOrBalancesAsSound) {
  const std::string folder = data_.folder().path();
  const auto before = glass_testing::FolderRows(folder);
  for (const std::string& file : glass_testing::FolderTables(folder)) {
    const std::string name = glass_testing::TableName(file);
    SCOPED_TRACE(name + " unreadable");
    sink_.boxes.clear();
    std::string why;
    bool done = false;
    {
      // Readable again at the brace, since the checks below read the whole folder.
      glass_testing::UnreadableTable gone(file);
      done = RetotalPurchaseOrder(300, &why);
    }
    if (!done) {
      EXPECT_NE(Told(why).find("File : " + name + " Is In Use On Another Workstation"), std::string::npos) << Told(why);
    }
    EXPECT_TRUE(glass_testing::FolderRows(folder) == before) << "a row changed";
    EXPECT_DOUBLE_EQ(Balance(300), 2075);
  }
}

// Once every table is free and sound, each path goes through and the
// order's totals follow it: the refusals above were the tables'.
TEST_F(RetotalUnread, EveryPathGoesThroughOnSoundTables) {
  // The paths run on one folder and their effects add up, so the order of Paths() counts: 2075 +
  // 200 = 2275, then 2275 - 200 - 15 = 2060.
  const double after[] = {2075, 2275, 2060};  // balanced; line 1 doubled; line 3 and its 15.00 gone
  int at = 0;
  for (RetotalPath& path : Paths()) {
    SCOPED_TRACE(path.name);
    sink_.boxes.clear();
    const Answer answer = path.run();
    EXPECT_TRUE(answer.done) << answer.told;
    EXPECT_DOUBLE_EQ(Balance(300), after[at++]);
  }
}

}  // namespace
}  // namespace didodevo::purchasing
