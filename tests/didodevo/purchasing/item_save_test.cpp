// Saving and deleting purchase-order items: the on-order quantities follow
// the open lines in every path, a new item takes the next item reference,
// the order is re-totalled, and the item's metres and money.
#include "didodevo/purchasing/purchase_item_save.h"

#include <gtest/gtest.h>

#include "didodevo/purchasing/purchase_order_rules.h"
#include "didodevo/purchasing/purchasing_receive.h"
#include "helpers/pel3dll/loaded_row.h"
#include "tests/didodevo/purchasing/purchasing_fixture.h"

namespace didodevo::purchasing {
namespace {

using namespace purchasing_testing;

class ItemSave : public ::testing::Test {
 protected:
  void SetUp() override {
    data_.AddStock({{"PRODUCTREF", 1.0}, {"TYPE", 1.0}, {"ONORDER", 0.0}});
    data_.AddStock({{"PRODUCTREF", 2.0}, {"TYPE", 2.0}, {"ONORDER", 0.0}});
    data_.AddSize({{"PRODUCTREF", 1.0}, {"ITEMCODE", 11.0}, {"HEIGHT", 3210.0}, {"WIDTH", 2250.0}});
    data_.AddSize({{"PRODUCTREF", 1.0}, {"ITEMCODE", 12.0}, {"HEIGHT", 2440.0}, {"WIDTH", 1830.0}});
    data_.AddOrder({{"PREFNUM", 300.0}, {"SREFNUM", 7.0}});
  }
  double SizeOnOrder(double code) {
    STOCKSIZE s;
    (void)s.setOrder("ITEMCODE");
    return s.seek(runtime::Value(code)) ? Num(s, "ONORDER") : -1;
  }
  double StockOnOrder(double ref) {
    STOCKLOOKUP s;
    return s.seek(runtime::Value(ref)) ? Num(s, "ONORDER") : -1;
  }
  PurchaseItemInput Sheet(double quant, double code) {
    PurchaseItemInput in;
    in.quant = quant;
    in.stockType = 1;
    in.productRef = 1;
    in.itemCode = code;
    in.length = 3210;
    in.width = 2250;
    in.metres = PurchaseItemMetres(1, 3210, 2250, quant);
    in.unitCost = 12.5;
    in.gstRate = 10;
    return in;
  }
  PurchasingFolder data_;
  windows_testing::RecordingSink sink_;
};

TEST_F(ItemSave, OnOrderFollowsTheOpenLines) {
  std::string why;
  const uint32_t rec = SavePurchaseItem(300, 0, Sheet(10, 11), &why);
  ASSERT_NE(rec, 0u) << why;
  EXPECT_EQ(SizeOnOrder(11), 10);
  {
    PITEMS items;
    ASSERT_TRUE(items.goTo(rec));
    EXPECT_EQ(Num(items, "DELREF"), 501) << "the next item reference";
    EXPECT_EQ(Num(items, "SREFNUM"), 7);
    EXPECT_DOUBLE_EQ(Num(items, "METRES"), 72.225);
    EXPECT_DOUBLE_EQ(Num(items, "CREDIT"), 902.81);
  }
  PURCHASEORDER order;
  ASSERT_TRUE(order.setOrder("PPREFNUM") && order.seek(runtime::Value(300.0)));
  EXPECT_DOUBLE_EQ(Num(order, "CREDIT"), 902.81) << "re-totalled";
  // 10 -> 7 on the same size.
  ASSERT_NE(SavePurchaseItem(300, rec, Sheet(7, 11), &why), 0u) << why;
  EXPECT_EQ(SizeOnOrder(11), 7);
  // Moved to another size: off the old one, onto the new.
  ASSERT_NE(SavePurchaseItem(300, rec, Sheet(7, 12), &why), 0u) << why;
  EXPECT_EQ(SizeOnOrder(11), 0);
  EXPECT_EQ(SizeOnOrder(12), 7);
  // A line without a size holds its stock item's on-order.
  PurchaseItemInput unit;
  unit.quant = 3;
  unit.stockType = 2;
  unit.productRef = 2;
  unit.metres = 3;
  const uint32_t units = SavePurchaseItem(300, 0, unit, &why);
  ASSERT_NE(units, 0u) << why;
  EXPECT_EQ(StockOnOrder(2), 3);
  // Deleted lines take their quantity off.
  ASSERT_TRUE(DeletePurchaseItem(units, &why)) << why;
  ASSERT_TRUE(DeletePurchaseItem(rec, &why)) << why;
  EXPECT_EQ(StockOnOrder(2), 0);
  EXPECT_EQ(SizeOnOrder(12), 0);
}

// A folder whose item counter stands behind its purchase lines (they have
// no tag on their numbers): a new line takes a number no line holds.
TEST_F(ItemSave, ANewLineTakesAnItemNumberNoLineHolds) {
  data_.AddOrder({{"PREFNUM", 301.0}, {"SREFNUM", 8.0}});
  for (double delref : {501.0, 502.0, 504.0}) data_.AddItem({{"PREFNUM", 301.0}, {"DELREF", delref}});
  std::string why;
  const uint32_t first = SavePurchaseItem(300, 0, Sheet(1, 11), &why);
  ASSERT_NE(first, 0u) << why;
  const uint32_t second = SavePurchaseItem(300, 0, Sheet(2, 11), &why);
  ASSERT_NE(second, 0u) << why;
  PITEMS items;
  ASSERT_TRUE(items.goTo(first));
  EXPECT_EQ(Num(items, "DELREF"), 503);
  ASSERT_TRUE(items.goTo(second));
  EXPECT_EQ(Num(items, "DELREF"), 505);
}

TEST_F(ItemSave, AHeldSizeRefusesTheSaveWithNothingWritten) {
  STOCKSIZE elsewhere;
  ASSERT_TRUE(elsewhere.setOrder("ITEMCODE") && elsewhere.seek(runtime::Value(11.0)) &&
              peldll::LockRow(elsewhere.table()));
  std::string why;
  EXPECT_EQ(SavePurchaseItem(300, 0, Sheet(10, 11), &why), 0u);
  EXPECT_FALSE(why.empty());
  ASSERT_TRUE(peldll::Release(elsewhere.table()));
  PITEMS items;
  int live = 0;
  for (bool more = items.goTop(); more && !items.eof(); more = items.skip(1)) live += !items.deleted();
  EXPECT_EQ(live, 0) << "no blank item left";
  GCP gcp;
  EXPECT_EQ(Num(gcp, "DELREF"), 500) << "no reference used";
}

// A received item's quantity (up, down) or stock size changed on its form,
// after the receipt or in a form loaded while it was on order and received
// by another workstation meanwhile: refused in words, nothing written, and
// the receipt's reversal takes out what came in. Each size stands at its
// start plus what its received items brought in, at every step.
TEST_F(ItemSave, AReceivedItemKeepsItsQuantityAndSizeSoItsReversalTakesOutWhatCameIn) {
  auto quantity = [](double code) {
    STOCKSIZE s;
    (void)s.setOrder("ITEMCODE");
    return s.seek(runtime::Value(code)) ? Num(s, "QUANTITY") : -1;
  };
  const struct {
    const char* name;
    double quant, code;
  } edits[] = {{"quantity up", 12, 11}, {"quantity down", 7, 11}, {"stock size changed", 10, 12}};
  const double start11 = quantity(11), start12 = quantity(12);
  for (const auto& e : edits) {
    for (const bool loadedOnOrder : {false, true}) {
      SCOPED_TRACE(std::string(e.name) + (loadedOnOrder ? ", the form loaded while on order" : ""));
      std::string why;
      const uint32_t rec = SavePurchaseItem(300, 0, Sheet(10, 11), &why);
      ASSERT_NE(rec, 0u) << why;
      pel3dll::LoadedRow loaded;
      if (loadedOnOrder) {
        PITEMS form;
        ASSERT_TRUE(form.goTo(rec));
        loaded.take(form);
      }
      ASSERT_TRUE(ReceivePurchaseItem(rec, ReceiptAct::kReceive).done);
      EXPECT_EQ(quantity(11), start11 + 10);
      if (!loadedOnOrder) {
        PITEMS form;
        ASSERT_TRUE(form.goTo(rec));
        loaded.take(form);
      }
      EXPECT_EQ(SavePurchaseItem(300, rec, Sheet(e.quant, e.code), &why, &loaded), 0u);
      EXPECT_EQ(why, kReceivedItemChangeText);
      EXPECT_EQ(quantity(11), start11 + 10);
      EXPECT_EQ(quantity(12), start12);
      {
        PITEMS items;
        ASSERT_TRUE(items.goTo(rec));
        EXPECT_EQ(Num(items, "QUANT"), 10);
        EXPECT_EQ(Num(items, "ITEMCODE"), 11);
      }
      // What the form may change of a received item it still saves.
      PurchaseItemInput notes = Sheet(10, 11);
      notes.notes = "Supplier short one crate";
      ASSERT_NE(SavePurchaseItem(300, rec, notes, &why), 0u) << why;
      ASSERT_TRUE(ReceivePurchaseItem(rec, ReceiptAct::kReverse).done);
      EXPECT_EQ(quantity(11), start11);
      EXPECT_EQ(quantity(12), start12);
    }
  }
}

// An order total too wide for the order's columns is refused, never told
// written: the order keeps its last totals, its lines theirs.
TEST_F(ItemSave, ATotalTooWideForTheOrderIsRefusedAndTheOrderKeepsItsTotals) {
  PurchaseItemInput line = Sheet(1, 11);
  line.metres = 10;
  line.unitCost = 600000;  // 6 000 000 a line: fits a line's 12 places, not the order's 10 twice over
  line.gstRate = 0;
  std::string why;
  ASSERT_NE(SavePurchaseItem(300, 0, line, &why), 0u) << why;
  PURCHASEORDER order;
  ASSERT_TRUE(order.setOrder("PPREFNUM") && order.seek(runtime::Value(300.0)));
  EXPECT_DOUBLE_EQ(Num(order, "CREDIT"), 6000000);
  const double tax = Num(order, "GST"), total = Num(order, "TOTAL");
  // The order is re-totalled in the save's change: the second line is
  // refused with it, though the line itself fits.
  EXPECT_EQ(SavePurchaseItem(300, 0, line, &why), 0u);
  EXPECT_FALSE(why.empty());
  {
    PITEMS items;
    int live = 0;
    for (bool more = items.goTop(); more && !items.eof(); more = items.skip(1)) live += !items.deleted();
    EXPECT_EQ(live, 1) << "the refused line is not kept";
  }
  // A line that came another way: the re-total alone is refused too.
  data_.AddItem({{"PREFNUM", 300.0}, {"DELREF", 777.0}, {"CREDIT", 6000000.0}});
  EXPECT_FALSE(RetotalPurchaseOrder(300));
  EXPECT_FALSE(sink_.boxes.empty()) << "the user is told";
  ASSERT_TRUE(order.seek(runtime::Value(300.0)));
  EXPECT_DOUBLE_EQ(Num(order, "CREDIT"), 6000000) << "not a part of the new totals";
  EXPECT_DOUBLE_EQ(Num(order, "GST"), tax);
  EXPECT_DOUBLE_EQ(Num(order, "TOTAL"), total);
}

TEST(ItemMoney, MetresAndTotalsAsTheFormShowsThem) {
  const struct {
    int type;
    double length, width, quantity, metres;
  } metres[] = {
      {1, 3210, 2250, 10, 72.225}, {4, 2400, 0, 5, 12}, {2, 0, 0, 3, 3}, {5, 3210, 2250, 4, 4}, {1, 0, 0, 0, 0}};
  for (const auto& m : metres)
    EXPECT_DOUBLE_EQ(PurchaseItemMetres(m.type, m.length, m.width, m.quantity), m.metres) << m.type;
  const PurchaseItemTotals t = PurchaseItemMoney(72.225, 12.5, 10, 0);
  EXPECT_DOUBLE_EQ(t.nett, 902.81);
  EXPECT_DOUBLE_EQ(t.tax, 90.28);
  EXPECT_DOUBLE_EQ(t.total, 993.09);
  EXPECT_DOUBLE_EQ(PurchaseItemMoney(0, 12.5, 10, 0).nett, 12.5) << "metres 0 count as 1";
  EXPECT_DOUBLE_EQ(PurchaseItemMoney(1, 100, 0, 5).total, 105) << "no rate: no tax";
}

}  // namespace
}  // namespace didodevo::purchasing

namespace didodevo::purchasing {
namespace {

TEST_F(ItemSave, TransferredItemsTakeTheTargetsSupplierAndBothOrdersAreReTotalled) {
  data_.AddOrder({{"PREFNUM", 301.0}, {"SREFNUM", 8.0}});
  std::string why;
  const uint32_t a = SavePurchaseItem(300, 0, Sheet(10, 11), &why);
  const uint32_t b = SavePurchaseItem(300, 0, Sheet(2, 11), &why);
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  const TransferResult r = TransferPurchaseItems({a}, 301);
  EXPECT_EQ(r.moved, 1);
  EXPECT_TRUE(r.refusal.empty()) << r.refusal;
  PITEMS items;
  ASSERT_TRUE(items.goTo(a));
  EXPECT_EQ(Num(items, "PREFNUM"), 301);
  EXPECT_EQ(Num(items, "SREFNUM"), 8);
  PURCHASEORDER order;
  ASSERT_TRUE(order.setOrder("PPREFNUM") && order.seek(runtime::Value(301.0)));
  EXPECT_DOUBLE_EQ(Num(order, "CREDIT"), 902.81) << "the target re-totalled";
  ASSERT_TRUE(order.seek(runtime::Value(300.0)));
  EXPECT_DOUBLE_EQ(Num(order, "CREDIT"), PurchaseItemMoney(PurchaseItemMetres(1, 3210, 2250, 2), 12.5, 10, 0).nett);
  EXPECT_EQ(TransferPurchaseItems({b}, 999).refusal, "Error Transferring Item(s) - Purchase Order Reference Not Found");
  // A printed target needs the right to alter it.
  ASSERT_TRUE(order.seek(runtime::Value(301.0)) && peldll::LockRow(order.table()) &&
              order.fieldPut("PRINTED", runtime::Value(runtime::Date::Today())) && peldll::Release(order.table()));
  data_.Rights(didodevo::rights::kPurchaseOrders);
  EXPECT_EQ(TransferPurchaseItems({b}, 301).moved, 0);
  ASSERT_TRUE(items.goTo(b));
  EXPECT_EQ(Num(items, "PREFNUM"), 300);
}

}  // namespace
}  // namespace didodevo::purchasing
