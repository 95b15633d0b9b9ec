// Orders and items taken off a running sheet or moved to another, and the
// sheet's totals and value.
#include "didodevo/delivery/sheet_rows.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "didodevo/data/production/runningsheet.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/tables/data_folder_recovery.h"
#include "platform/runtime/date.h"
#include "platform/xbase/table.h"
#include "tests/support/crash_points.h"
#include "tests/didodevo/orders/orders_fixture.h"
#include "tests/peldll/windows/windows_fixture.h"
#include "tests/support/account_check.h"

namespace didodevo::delivery {
namespace sheet_rows_test {

using orders_testing::AddRow;
using orders_testing::Num;
using runtime::Date;
using runtime::Value;

const Date kRun = Date::FromYmd(2026, 3, 10);

class SheetRows : public orders_testing::OrdersFolder {
 protected:
  void SetUp() override {
    OrdersFolder::SetUp();
    folder_.Create(didodevo::RUNNINGSHEET::Description());
    AddRow<didodevo::RUNNINGSHEET>({{"RUNREF", 120.0}, {"RUNSEQ", 4.0}});
    AddRow<didodevo::RUNNINGSHEET>({{"RUNREF", 130.0}, {"RUNSEQ", 7.0}});
    // Orders 1 to 3 on sheet 120, the third delivered; items 11 to 13 the same.
    for (double n : {1.0, 2.0, 3.0}) {
      orders_testing::Cells delivered;
      if (n == 3) delivered.push_back({"DELDATE", Value(kRun)});
      orders_testing::Cells order = {{"RUNREF", 120.0}, {"PACKREF", n}, {"CLIENTREF", 7.0}};
      order.insert(order.end(), delivered.begin(), delivered.end());
      AddOrder(n, order);
      orders_testing::Cells item = {
          {"ORDER", n}, {"DELREF", 10 + n}, {"RUNREF", 120.0}, {"RUNSEQ", n}, {"PACKREF", 5.0}};
      item.insert(item.end(), delivered.begin(), delivered.end());
      AddRow<didodevo::DELIVERYBASE>(item);
    }
  }
  // Record numbers 1 to 3 are the rows of orders (items) 1 to 3.
  static std::unique_ptr<peldll::dbServerData> Rows(SheetRow kind) {
    if (kind == SheetRow::kOrder) return std::make_unique<didodevo::INVOICE>();
    return std::make_unique<didodevo::DELIVERY>();
  }
  static double Cell(SheetRow kind, uint32_t rec, const char* column) {
    auto rows = Rows(kind);
    return rows->goTo(rec) ? Num(*rows, column) : -1;
  }
  static double SheetSeq(double sheet) {
    didodevo::RUNNINGSHEET s;
    for (bool on = s.goTop(); on && !s.eof(); on = s.skip(1))
      if (Num(s, "RUNREF") == sheet) return Num(s, "RUNSEQ");
    return -1;
  }

  windows_testing::RecordingSink sink_;
};

struct KindCase {
  SheetRow kind;
  const char* sequence;  // where a row's place on its sheet is kept
  const char* delivered;
};
const KindCase kKinds[] = {
    {SheetRow::kOrder, "PACKREF", "Order 3 Already Delivered on "},
    {SheetRow::kItem, "RUNSEQ", "Item 3 Already Delivered on "},
};

class SheetRowsByKind : public SheetRows, public ::testing::WithParamInterface<KindCase> {};

TEST_P(SheetRowsByKind, AMoveTakesTheTargetsNextSequenceAndRefusesAnUnknownSheet) {
  const KindCase& k = GetParam();
  auto rows = Rows(k.kind);
  EXPECT_EQ(TransferToSheet(*rows, k.kind, {1, 2, 3}, 120, 999), 0);
  EXPECT_TRUE(sink_.saw("Running Sheet 999 Not On File"));
  EXPECT_EQ(Cell(k.kind, 1, "RUNREF"), 120) << "nothing moves to a sheet not on file";
  EXPECT_EQ(TransferToSheet(*rows, k.kind, {1, 2, 3}, 120, 0), 0);

  EXPECT_EQ(TransferToSheet(*rows, k.kind, {1, 2, 3}, 120, 130), 2);
  EXPECT_TRUE(sink_.saw(k.delivered + runtime::DTOC(kRun))) << "named by its order number";
  EXPECT_EQ(Cell(k.kind, 1, "RUNREF"), 130);
  EXPECT_EQ(Cell(k.kind, 1, k.sequence), 8) << "after the seven already on sheet 130";
  EXPECT_EQ(Cell(k.kind, 2, k.sequence), 9);
  EXPECT_EQ(Cell(k.kind, 2, "PACKREF"), k.kind == SheetRow::kOrder ? 9 : 0);
  EXPECT_EQ(SheetSeq(130), 9);
  EXPECT_EQ(SheetSeq(120), 4) << "the sheet left behind keeps its counter";
  EXPECT_EQ(Cell(k.kind, 3, "RUNREF"), 120) << "a delivered row stays";
}

// A transfer to another sheet killed at each of its writes in turn, and one
// row's transfer with each write refused in turn: put back by the next
// opening of the folder (or restored and told once), each row is on its old
// sheet or on the new one with its own next sequence, and the new sheet's
// counter is the count of the rows moved to it.
TEST_P(SheetRowsByKind, ATransferKilledOrRefusedAtAnyWriteMovesEachRowWholeOrNot) {
  const KindCase& k = GetParam();
  xbase::SetDeletedHidden(true);
  struct Shown {
    ~Shown() { xbase::SetDeletedHidden(false); }
  } shown;
  const std::string data = pel3dll::SetDataPath();
  auto sums = [&] {
    std::set<double> places;
    for (uint32_t rec : {1u, 2u}) {
      const double sheet = Cell(k.kind, rec, "RUNREF");
      EXPECT_TRUE(sheet == 120 || sheet == 130) << rec;
      if (sheet == 130) places.insert(Cell(k.kind, rec, k.sequence));
    }
    const double moved = static_cast<double>(places.size());
    EXPECT_EQ(SheetSeq(130), 7 + moved) << "the counter with the rows moved";
    if (!places.empty()) {
      EXPECT_EQ(*places.begin(), 8);
      EXPECT_EQ(*places.rbegin(), 7 + moved) << "each its own place";
    }
    EXPECT_EQ(SheetSeq(120), 4);
  };
  auto onNewSheet = [&](std::vector<uint32_t> recs) {
    auto rows = Rows(k.kind);
    (void)TransferToSheet(*rows, k.kind, recs, 120, 130);
    for (uint32_t rec : recs)
      if (Cell(k.kind, rec, "RUNREF") != 130) return false;
    return true;
  };
  const glass_testing::FolderSnapshot fresh(data);
  glass_testing::KillTable t;
  t.folder = data;
  t.op = [&] {
    pel2dll::SetMessageSink(nullptr);
    return onNewSheet({1, 2});
  };
  t.recover = [&](int) { EXPECT_TRUE(peldll::RecoverDataFolder(data).kept.empty()); };
  t.check = sums;
  const glass_testing::KillRun run = glass_testing::KillAtEveryWrite(t);
  EXPECT_TRUE(run.finished);
  EXPECT_GT(run.killed, 5);
  EXPECT_TRUE(run.states.count(run.before));
  EXPECT_LE(run.states.size(), 2u) << "before, and the first row moved: nothing between";
  sums();

  fresh.restore();
  glass_testing::RefusalTable r;
  r.folder = pel3dll::SetDataPath();
  r.op = [&] {
    auto rows = Rows(k.kind);
    return TransferToSheet(*rows, k.kind, {1}, 120, 130) == 1;
  };
  r.told = [&] {
    std::vector<std::string> out;
    for (const auto& b : sink_.boxes) out.push_back(b.text);
    return out;
  };
  r.recover = [&] { EXPECT_TRUE(peldll::RecoverDataFolder(r.folder).kept.empty()); };
  r.check = sums;
  const glass_testing::RefusalRun refused = glass_testing::RefuseEveryWrite(r);
  EXPECT_GT(refused.refused, refused.writes / 2);
  EXPECT_GT(refused.kept, 0);
}

TEST_P(SheetRowsByKind, RemovingClearsTheSheetOfAllButADeliveredOrAHeldRow) {
  const KindCase& k = GetParam();
  auto other = Rows(k.kind);
  ASSERT_TRUE(other->goTo(2));
  pel2dll::RecordEdit held(*other, pel2dll::EditMode::kLock);
  ASSERT_TRUE(held);
  auto rows = Rows(k.kind);
  EXPECT_EQ(RemoveFromSheet(*rows, k.kind, {1, 2, 3}, 120), 1);
  held.abandon();
  EXPECT_EQ(Cell(k.kind, 1, "RUNREF"), 0);
  EXPECT_EQ(Cell(k.kind, 1, "PACKREF"), 0);
  EXPECT_EQ(Cell(k.kind, 2, "RUNREF"), 120) << "another workstation holds it";
  EXPECT_EQ(Cell(k.kind, 3, "RUNREF"), 120);
  EXPECT_TRUE(sink_.saw(k.delivered + runtime::DTOC(kRun)));
  if (k.kind == SheetRow::kItem) {
    EXPECT_EQ(Cell(k.kind, 1, "RUNSEQ"), 1) << "an item keeps its old place";
  }
}

// The page of sheet 120 was read; then another workstation took row 1 off
// the sheet, or moved it to sheet 130. A move to sheet 140 or a removal
// from that page asks the row's sheet under its lock: the row stays where
// the other put it, told, and the others on the page go on.
TEST_P(SheetRowsByKind, AMoveOrRemovalFromAStalePageLeavesARowPutElsewhere) {
  const KindCase& k = GetParam();
  const std::string named = std::string(k.kind == SheetRow::kOrder ? "Order 1" : "Item 11");
  struct Case {
    const char* name;
    double elsewhere;  // where the other workstation put row 1 (0: off every sheet)
    bool move;         // this page moves (else removes) rows 1 and 2
    const char* told;
  };
  const Case cases[] = {
      {"moved, then moved from the old page", 130, true, " Is Now On Running Sheet 130 - Not Changed"},
      {"taken off, then moved from the old page", 0, true, " Is No Longer On Running Sheet 120"},
      {"moved, then removed from the old page", 130, false, " Is Now On Running Sheet 130 - Not Changed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AddRow<didodevo::RUNNINGSHEET>({{"RUNREF", 140.0}, {"RUNSEQ", 0.0}});
    auto page = Rows(k.kind);  // the page, read before the other's change
    ASSERT_TRUE(page->goTo(1) && page->goTo(2));
    {
      auto other = Rows(k.kind);
      if (c.elsewhere == 0)
        ASSERT_EQ(RemoveFromSheet(*other, k.kind, {1}, 120), 1);
      else
        ASSERT_EQ(TransferToSheet(*other, k.kind, {1}, 120, c.elsewhere), 1);
    }
    const double seq130 = SheetSeq(130);
    const int done =
        c.move ? TransferToSheet(*page, k.kind, {1, 2}, 120, 140) : RemoveFromSheet(*page, k.kind, {1, 2}, 120);
    EXPECT_EQ(done, 1) << "row 2 alone";
    EXPECT_TRUE(sink_.saw(named + c.told));
    EXPECT_EQ(Cell(k.kind, 1, "RUNREF"), c.elsewhere) << "where the other workstation put it";
    EXPECT_EQ(Cell(k.kind, 2, "RUNREF"), c.move ? 140 : 0);
    EXPECT_EQ(SheetSeq(130), seq130);
    // Back as the fixture made them, for the next case.
    auto reset = Rows(k.kind);
    for (uint32_t rec : {1u, 2u}) {
      ASSERT_TRUE(reset->goTo(rec));
      pel2dll::RecordEdit edit(*reset, pel2dll::EditMode::kLock);
      ASSERT_TRUE(edit && edit.put("RUNREF", 120.0) && edit.commit(0));
    }
    sink_.boxes.clear();
  }
}

INSTANTIATE_TEST_SUITE_P(OrdersAndItems, SheetRowsByKind, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return info.param.kind == SheetRow::kOrder ? "Orders" : "Items"; });

TEST_F(SheetRows, TheSheetsValueAndItsRecalculatedQuantity) {
  // Order 1 100 + 10 GST + 12.50 delivery; order 2 20.05 + 2.01; order 3 nothing.
  glass_test::AccountsLeftOff byHand("The orders' money is written by hand, for the sheet's total to read.");
  {
    didodevo::INVOICE o;
    ASSERT_TRUE(o.goTo(1));
    pel2dll::RecordEdit e(o, pel2dll::EditMode::kLock);
    e.put("COST", 100.0);
    e.put("STAX", 10.0);
    e.put("DELIVCHG", 12.5);
    ASSERT_TRUE(e.commit(0));
  }
  {
    didodevo::INVOICE o;
    ASSERT_TRUE(o.goTo(2));
    pel2dll::RecordEdit e(o, pel2dll::EditMode::kLock);
    e.put("COST", 20.05);
    e.put("STAX", 2.01);
    ASSERT_TRUE(e.commit(0));
  }
  EXPECT_DOUBLE_EQ(RUNNINGSHEETTOTAL(120), 144.56);
  EXPECT_DOUBLE_EQ(RUNNINGSHEETTOTAL(130), 0);
  const std::pair<double, const char*> texts[] = {
      {144.56, "Running Sheet Total Value = $        144.56"},
      {1234567.5, "Running Sheet Total Value = $  1,234,567.50"},
      {0, "Running Sheet Total Value = $          0.00"},
  };
  for (const auto& [total, text] : texts) EXPECT_EQ(SheetTotalText(total), text) << total;

  // Pieces: an item without a reference adds nothing, a flagged one only when cut.
  AddRow<didodevo::DELIVERYBASE>({{"ORDER", 1.0}, {"DELREF", 0.0}, {"PIECES", 50.0}});
  AddRow<didodevo::DELIVERYBASE>({{"ORDER", 1.0}, {"DELREF", 21.0}, {"PIECES", 4.0}, {"ITEMFLAG", true}});
  AddRow<didodevo::DELIVERYBASE>(
      {{"ORDER", 2.0}, {"DELREF", 22.0}, {"PIECES", 3.0}, {"ITEMFLAG", true}, {"CUTFLAG", true}});
  AddRow<didodevo::DELIVERYBASE>({{"ORDER", 2.0}, {"DELREF", 23.0}, {"PIECES", 2.0}});
  didodevo::DELIVERY items;
  for (uint32_t r = 1; r <= 3; ++r) {
    ASSERT_TRUE(items.goTo(r));
    pel2dll::RecordEdit e(items, pel2dll::EditMode::kLock);
    e.put("PIECES", 1.0);
    ASSERT_TRUE(e.commit(0));
  }
  EXPECT_DOUBLE_EQ(SheetTotalsOf(120).quantity, 1 + 1 + 1 + 3 + 2);
  EXPECT_DOUBLE_EQ(SheetTotalsOf(130).quantity, 0);
  didodevo::RUNNINGSHEET sheets;
  for (const auto& [rec, quantity] : {std::pair<uint32_t, double>{1, 8}, {2, 0}}) {
    ASSERT_TRUE(RecalculateSheet(sheets, rec));
    ASSERT_TRUE(sheets.goTo(rec));
    EXPECT_EQ(Num(sheets, "QUANTITY"), quantity) << rec;
    EXPECT_EQ(Num(sheets, "WEIGHT"), 0) << "no stock sold by sheets";
  }
  didodevo::RUNNINGSHEET other;
  ASSERT_TRUE(other.goTo(1));
  pel2dll::RecordEdit held(other, pel2dll::EditMode::kLock);
  EXPECT_FALSE(RecalculateSheet(sheets, 1)) << "a held sheet is not written";
  held.abandon();
}

}  // namespace sheet_rows_test
}  // namespace didodevo::delivery
