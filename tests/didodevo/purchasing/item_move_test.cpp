// A purchase order's lines moved to another order or deleted: a received
// line is refused either, so each receipt's reversal takes out what that
// receipt brought in and the size ends where it began; a Transfer moves its
// items and re-totals every order it touches in one change, so a kill at
// any write leaves each order's stored totals equal to its items.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "didodevo/purchasing/purchase_item_save.h"
#include "didodevo/purchasing/purchase_order_rules.h"
#include "didodevo/purchasing/purchasing_receive.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/tables/data_folder_recovery.h"
#include "tests/didodevo/purchasing/purchasing_fixture.h"
#include "tests/support/crash_points.h"

namespace didodevo::purchasing {
namespace {

using namespace purchasing_testing;

constexpr double kSize = 1000;

class ItemMoves : public ::testing::Test {
 protected:
  void SetUp() override { Build(); }
  void Build() {
    data_ = nullptr;
    data_ = std::make_unique<PurchasingFolder>();
    data_->AddSupplier(7, "Glass Mill");
    data_->AddStock({{"PRODUCTREF", 1.0}, {"TYPE", 2.0}, {"PURCHASE", 10.0}});
    size_ = data_->AddSize({{"PRODUCTREF", 1.0},
                            {"ITEMCODE", kSize},
                            {"HEIGHT", 1000.0},
                            {"WIDTH", 1000.0},
                            {"QUANTITY", 5.0},
                            {"ONORDER", 0.0}});
    for (double po : {300.0, 301.0}) data_->AddOrder({{"PREFNUM", po}, {"SREFNUM", 7.0}});
  }
  // A line of ten sheets into the size, saved as its form saves it.
  uint32_t Line(double po) {
    PurchaseItemInput in;
    in.quant = 10;
    in.stockType = 2;
    in.productRef = 1;
    in.itemCode = kSize;
    in.unitCost = 20;
    in.gstRate = 10;
    in.metres = 10;
    std::string why;
    const uint32_t rec = SavePurchaseItem(po, 0, in, &why);
    EXPECT_NE(rec, 0u) << why;
    return rec;
  }
  double OnHand() {
    STOCKSIZE sizes;
    return sizes.goTo(size_) ? Num(sizes, "QUANTITY") : -1;
  }
  // The quantity of the last movement of the size.
  double LastMovement() {
    STORE moves;
    double last = 0;
    for (bool more = moves.goTop(); more && !moves.eof(); more = moves.skip(1))
      if (!moves.deleted() && Num(moves, "ITEMCODE") == kSize) last = Num(moves, "QUANTITY");
    return last;
  }
  double OrderOf(uint32_t rec) {
    PITEMS items;
    return items.goTo(rec) ? Num(items, "PREFNUM") : -1;
  }

  std::unique_ptr<PurchasingFolder> data_;
  windows_testing::RecordingSink sink_;
  uint32_t size_ = 0;
};

// Another received line of the same size moved out, moved in, deleted or
// left: each reversal takes out its own line's ten sheets and the size
// ends at its start; the move of a received line is refused in words.
TEST_F(ItemMoves, EachReversalTakesOutItsOwnReceiptWhereverTheOtherLineWent) {
  enum class Other { kNone, kTransferredOut, kTransferredInReceivedThere, kMovedInReceived, kDeleted };
  const struct {
    const char* name;
    Other other;
    const char* refusal;  // what the move of the other line is told; empty: it moves
  } cases[] = {
      {"none", Other::kNone, ""},
      {"transferred out after its receipt", Other::kTransferredOut, kReceivedItemTransferText},
      {"transferred in, then received there", Other::kTransferredInReceivedThere, ""},
      {"moved in after its receipt", Other::kMovedInReceived, kReceivedItemTransferText},
      {"deleted after its receipt", Other::kDeleted, kReceivedItemDeleteText},
  };
  for (const auto& c : cases) {
    for (const bool otherFirst : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (otherFirst ? ", the other line reversed first" : ""));
      Build();
      const uint32_t own = Line(300);
      const uint32_t other = Line(c.other == Other::kMovedInReceived ? 301 : 300);
      std::vector<uint32_t> lines{own, other};
      const auto receive = [](uint32_t rec) {
        const ReceiptResult r = ReceivePurchaseItem(rec, ReceiptAct::kReceive);
        EXPECT_TRUE(r.done) << r.refusal;
      };
      if (c.other == Other::kTransferredInReceivedThere) {
        receive(own);
        const TransferResult t = TransferPurchaseItems({other}, 301);
        EXPECT_EQ(t.moved, 1) << t.refusal;
        receive(other);
      } else {
        receive(own);
        receive(other);
        ASSERT_EQ(OnHand(), 25);
        std::string told;
        const double before = OrderOf(other);
        if (c.other == Other::kTransferredOut) told = TransferPurchaseItems({other}, 301).refusal;
        if (c.other == Other::kMovedInReceived) told = TransferPurchaseItems({own}, 301).refusal;
        if (c.other == Other::kDeleted) (void)DeletePurchaseItem(other, &told);
        EXPECT_EQ(told, c.refusal);
        EXPECT_EQ(OrderOf(other), before) << "the refused line stays where it was";
      }
      ASSERT_EQ(OnHand(), 25);
      if (otherFirst) std::swap(lines[0], lines[1]);
      double expect = 25;
      for (uint32_t rec : lines) {
        const ReceiptResult r = ReceivePurchaseItem(rec, ReceiptAct::kReverse);
        ASSERT_TRUE(r.done) << r.refusal;
        expect -= 10;
        EXPECT_EQ(LastMovement(), -10) << "the reversal's movement is its own line's receipt";
        EXPECT_EQ(OnHand(), expect);
      }
      EXPECT_EQ(OnHand(), 5) << "back at its start";
      // Reversed, the line moves or goes.
      std::string why;
      if (c.other == Other::kTransferredOut) {
        EXPECT_EQ(TransferPurchaseItems({other}, 301).moved, 1);
      }
      if (c.other == Other::kDeleted) {
        EXPECT_TRUE(DeletePurchaseItem(other, &why)) << why;
      }
    }
  }
}

// Each order's stored totals against its live items.
std::string TotalsFaults(const std::vector<double>& orders) {
  std::string faults;
  for (double po : orders) {
    double credit = 0, tax = 0;
    PITEMS items;
    for (bool more = items.goTop(); more && !items.eof(); more = items.skip(1)) {
      if (items.deleted() || Num(items, "PREFNUM") != po) continue;
      credit += Num(items, "CREDIT");
      tax += Num(items, "GSTCR");
    }
    PURCHASEORDER order;
    if (!order.setOrder("PPREFNUM") || !order.seek(runtime::Value(po))) {
      faults += " order " + runtime::NTrim(po) + " missing;";
      continue;
    }
    if (Num(order, "CREDIT") != credit || Num(order, "GST") != tax || Num(order, "BAL") != credit + tax)
      faults += " order " + runtime::NTrim(po) + " stores " + runtime::NTrim(Num(order, "CREDIT")) + " + " +
                runtime::NTrim(Num(order, "GST")) + " for items of " + runtime::NTrim(credit) + " + " +
                runtime::NTrim(tax) + ";";
  }
  return faults;
}

// A Transfer of one item, two items or items of two orders, killed at
// every write: after the next opening every order stores its items' sums,
// and the items are all moved or none.
TEST_F(ItemMoves, ATransferKilledAtEveryWriteLeavesEveryOrderEqualToItsItems) {
  const struct {
    const char* name;
    std::vector<int> lines;  // of the fixture's lines below
  } cases[] = {{"one item", {1}}, {"two items", {0, 1}}, {"items from two orders", {1, 2}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Build();
    data_->AddOrder({{"PREFNUM", 302.0}, {"SREFNUM", 7.0}});
    const std::vector<uint32_t> fixture{Line(300), Line(300), Line(302)};
    ASSERT_EQ(TotalsFaults({300, 301, 302}), "");
    std::vector<uint32_t> recs;
    for (int i : c.lines) recs.push_back(fixture[static_cast<size_t>(i)]);
    const auto moved = [&] {
      int n = 0;
      for (uint32_t rec : recs) n += OrderOf(rec) == 301 ? 1 : 0;
      return n;
    };
    glass_testing::KillTable t;
    t.folder = pel3dll::SetDataPath();
    t.op = [&] {
      const TransferResult r = TransferPurchaseItems(recs, 301);
      return r.refusal.empty() && r.moved == static_cast<int>(recs.size());
    };
    t.recover = [&](int) { EXPECT_TRUE(peldll::RecoverDataFolder(t.folder).kept.empty()); };
    t.check = [&] {
      EXPECT_EQ(TotalsFaults({300, 301, 302}), "");
      const int n = moved();
      EXPECT_TRUE(n == 0 || n == static_cast<int>(recs.size())) << n << " items moved";
    };
    const glass_testing::KillRun run = glass_testing::KillAtEveryWrite(t);
    EXPECT_TRUE(run.finished);
    EXPECT_GT(run.killed, 5);
    EXPECT_TRUE(run.wholeEachTime());
    EXPECT_EQ(moved(), static_cast<int>(recs.size()));
    EXPECT_EQ(TotalsFaults({300, 301, 302}), "");
  }
}

}  // namespace
}  // namespace didodevo::purchasing
