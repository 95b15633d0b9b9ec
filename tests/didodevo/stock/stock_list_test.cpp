// The stock lists through the real windows: the items of the list's type,
// the menu groups by type, Find, the flags on highlighted items, and
// deletion refused while any table names the item.
#include "didodevo/stock/windows/stock_list.h"

#include <gtest/gtest.h>

#include "didodevo/stock/stock_use.h"
#include "peldll/app/decision.h"
#include "tests/didodevo/stock/stock_fixture.h"
#include "tests/support/missing_table.h"
#include "tests/platform/gui/gui_script.h"

namespace didodevo::stock {
namespace stock_list_test {

using namespace stock_testing;

// Runs a command that asks first, with the question answered.
template <typename F>
void Answering(bool yes, F command) {
  guitest::GuiScript script;
  script.On<peldll::Decision>([yes](peldll::Decision* d) { d->done(yes ? 1 : 0); });
  command();
  EXPECT_TRUE(script.Done()) << script.failure();
}

class StockList : public ::testing::Test {
 protected:
  void SetUp() override {
    data_.AddStock({{"PRODUCTREF", 1.0}, {"TYPE", 1.0}, {"PRODUCT", std::string("Clear Float")}, {"THICK", 6.0}});
    data_.AddStock({{"PRODUCTREF", 2.0}, {"TYPE", 1.0}, {"PRODUCT", std::string("Bronze")}, {"THICK", 5.0}});
    data_.AddStock({{"PRODUCTREF", 3.0}, {"TYPE", 2.0}, {"PRODUCT", std::string("Handle")}});
    data_.AddStock({{"PRODUCTREF", 4.0}, {"TYPE", 1.0}, {"PRODUCT", std::string("Grey")}, {"THICK", 4.0}});
  }
  std::vector<double> Refs(STOCKLISTS& w) {
    std::vector<double> refs;
    auto* s = w.stock();
    for (bool more = s->goTop(); more && !s->eof(); more = s->skip(1)) refs.push_back(Num(*s, "PRODUCTREF"));
    return refs;
  }
  bool Deleted(double ref) {
    didodevo::STOCK s;
    for (bool more = s.goTop(); more && !s.eof(); more = s.skip(1)) {
      if (!s.deleted() && Num(s, "PRODUCTREF") == ref) return false;
    }
    return true;
  }
  void Select(STOCKLISTS& w, std::initializer_list<double> refs) {
    auto* s = w.stock();
    for (bool more = s->goTop(); more && !s->eof(); more = s->skip(1)) {
      for (double r : refs) {
        if (Num(*s, "PRODUCTREF") == r) w.oGrid->selectRecord(s->recNo(), true);
      }
    }
    s->goTop();
  }

  StockFolder data_;
  windows_testing::RecordingSink sink_;
};

TEST_F(StockList, ListsTheItemsOfItsTypeByName) {
  STOCKLISTS sheets(nullptr, 1);
  EXPECT_EQ(sheets.windowTitle(), "Stock List - Sheets");
  EXPECT_EQ(Refs(sheets), (std::vector<double>{2, 1, 4}));
  STOCKLISTS units(nullptr, 2);
  EXPECT_EQ(units.windowTitle(), "Stock List - Units");
  EXPECT_EQ(Refs(units), (std::vector<double>{3}));
}

TEST_F(StockList, MenuGroupsByType) {
  const struct {
    int type;
    std::vector<int> groups;
  } cases[] = {{1, {3, 1, 7, 4}},     {4, {3, 1, 7, 4}}, {2, {3, 1, 4, 29}}, {3, {3, 1, 8, 4, 29}},
               {6, {3, 1, 8, 4, 29}}, {5, {3, 1, 7, 4}}, {7, {3, 1, 7, 4}}};
  for (const auto& c : cases) {
    EXPECT_EQ(StockListGroups(c.type), c.groups) << "type " << c.type;
    STOCKLISTS w(nullptr, c.type);
    EXPECT_EQ(w.aMenu(), c.groups) << "type " << c.type;
  }
}

TEST_F(StockList, FindLandsOnTheNameInAnyCase) {
  STOCKLISTS w(nullptr, 1);
  w.LocateName("gr");
  EXPECT_EQ(Num(*w.stock(), "PRODUCTREF"), 4);
  // No such name: the next in key order.
  w.LocateName("c");
  EXPECT_EQ(Num(*w.stock(), "PRODUCTREF"), 1);
}

TEST_F(StockList, FlagsSetOnEveryHighlightedItem) {
  STOCKLISTS w(nullptr, 1);
  Select(w, {1, 4});
  Answering(true, [&] { w.INACTIVEON(); });
  didodevo::STOCKLOOKUP s;
  for (const auto& [ref, inactive] : {std::pair{1.0, true}, {2.0, false}, {4.0, true}}) {
    ASSERT_TRUE(s.seek(runtime::Value(ref)));
    const runtime::Value v = s.fieldGet("INACTIVE");
    EXPECT_EQ(v.isLogic() && v.logic(), inactive) << ref;
  }
  EXPECT_EQ(w.stock()->recNo(), 2u) << "the list stands on its first row (Bronze)";
  // Declined: nothing changes.
  Select(w, {2});
  Answering(false, [&] { w.OPTIMISEON(); });
  ASSERT_TRUE(s.seek(runtime::Value(2.0)));
  EXPECT_FALSE(s.fieldGet("OPTIMISE").isLogic() && s.fieldGet("OPTIMISE").logic());
}

TEST_F(StockList, DeleteKeepsTheItemOnAnOrderAndDeletesTheOthers) {
  data_.AddTo("DELIVERY.DBF", {{"ORDER", 1234.0}, {"PRODUCTREF", 1.0}});
  STOCKLISTS w(nullptr, 1);
  Select(w, {2, 1, 4});
  Answering(true, [&] { w.DeleteRecord(); });
  EXPECT_TRUE(Deleted(2));
  EXPECT_FALSE(Deleted(1));
  EXPECT_TRUE(Deleted(4));
  ASSERT_EQ(sink_.boxes.size(), 1u);
  EXPECT_EQ(sink_.boxes[0].text, "6.00mm Clear Float Is In Use - Cannot Delete! - Order : 1234");
}

// Every table naming the item keeps it: its sizes, movements, ledger
// rows, components, purchase lines and client prices stay with an item.
TEST_F(StockList, EveryTableNamingTheItemKeepsIt) {
  data_.folder().Create(xbase::TableSpec{"items.DBF", {{"PRODUCTREF", 'N', 4, 0}}, {}});
  data_.folder().Create(xbase::TableSpec{"PRICES.DBF", {{"PRODUCTREF", 'N', 4, 0}, {"CLIENTREF", 'N', 6, 0}}, {}});
  const struct {
    const char* file;
    const char* column;
    const char* what;
  } places[] = {{"PRODUCT2.dbf", "PRODUCTREF", "Stock Sizes"},  {"Store.dbf", "PRODUCTREF", "Stock Movements"},
                {"Stocklvl.dbf", "PRODUCTREF", "Stock Levels"}, {"CONSTRUC.DBF", "P2REF", "Components"},
                {"items.DBF", "PRODUCTREF", "Purchase Orders"}, {"PRICES.DBF", "PRODUCTREF", "Client Special Prices"}};
  double ref = 10;
  for (const auto& p : places) {
    ++ref;
    data_.AddStock({{"PRODUCTREF", ref}, {"TYPE", 1.0}, {"PRODUCT", std::string("Kept ") + p.what}});
    data_.AddTo(p.file, {{p.column, ref}});
    EXPECT_EQ(StockInUse(ref).what, p.what) << p.file;
    STOCKLISTS w(nullptr, 1);
    Select(w, {ref});
    sink_.boxes.clear();
    Answering(true, [&] { w.DeleteRecord(); });
    EXPECT_FALSE(Deleted(ref)) << p.file;
    ASSERT_EQ(sink_.boxes.size(), 1u) << p.file;
    EXPECT_EQ(sink_.boxes[0].text, std::string("Kept ") + p.what + " Is In Use - Cannot Delete! - " + p.what);
  }
  EXPECT_TRUE(StockInUse(2).file.empty());
}

// A table the delete asks moved out of the folder (deleted by hand, left
// out of a restore): on the folder's own list, the delete is refused naming
// it and the item stays, for the table may name it; a folder without a
// list reads it as empty, as it always has, and the item goes.
TEST_F(StockList, ADeleteBesideATableMissingFromTheFolderIsRefusedNamingIt) {
  const std::pair<const char*, const char*> missing[] = {
      {"DELIVERY.DBF", "DELIVERY"}, {"CONSTRUC.dbf", "CONSTRUC"}, {"PRODUCT2.dbf", "PRODUCT2"}, {"Store.dbf", "STORE"}};
  for (const auto& [file, name] : missing) {
    SCOPED_TRACE(file);
    const glass_testing::MissingTable gone(data_.folder().path(), file);
    STOCKLISTS w(nullptr, 1);
    Select(w, {2});
    sink_.boxes.clear();
    Answering(true, [&] { w.DeleteRecord(); });
    EXPECT_FALSE(Deleted(2)) << "deleted without " << name;
    EXPECT_TRUE(
        sink_.saw(std::string("File : ") + name + " Is Missing From The Data Folder - Run glass-setup --check"));
  }
  {
    const glass_testing::MissingTable gone(data_.folder().path(), "DELIVERY.DBF",
                                           glass_testing::MissingTable::kUnlisted);
    STOCKLISTS w(nullptr, 1);
    Select(w, {2});
    Answering(true, [&] { w.DeleteRecord(); });
    EXPECT_TRUE(Deleted(2)) << "a folder without its list";
  }
}

}  // namespace stock_list_test
}  // namespace didodevo::stock
