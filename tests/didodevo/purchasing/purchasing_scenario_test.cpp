// Purchasing as a buyer meets it: an order for ten sheets is written,
// handed to the supplier as a sealed exchange file by e-mail, received into
// stock and the receipt reversed. Each step is a row: what the buyer does
// and what the order, the stock size and the stock item then show.
//
// The folder has a history: the item counter stands at 500 behind a
// customer order's item that already holds 501 (the two kinds of items draw
// on one counter), so the new purchase item passes over it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/purchasing/purchase_item_save.h"
#include "didodevo/purchasing/purchase_order_rules.h"
#include "didodevo/purchasing/purchase_order_submit.h"
#include "didodevo/purchasing/purchasing_receive.h"
#include "tests/didodevo/purchasing/purchasing_fixture.h"

namespace didodevo::purchasing {
namespace {

namespace fs = std::filesystem;
using namespace purchasing_testing;

struct Figures {
  double itemRef;                    // the new item's DELREF (0: none yet)
  double credit, gst, total;         // the order's money
  double sizeQuantity, sizeOnOrder;  // the stock size 1000 x 1000
  double purchase;                   // the stock item's purchase price
  bool received;                     // the item's received date is set
  bool fileWaiting;                  // "200.csi" lies in the outbox
  std::string lastNote;              // the order's last note line
};

class PurchasingScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    data_.AddSupplier(1, "Glass Supplies");
    data_.AddStock({{"PRODUCTREF", 1.0}, {"TYPE", 1.0}, {"PRODUCT", std::string("Clear")}, {"PURCHASE", 10.0}});
    size_ = data_.AddSize(
        {{"PRODUCTREF", 1.0}, {"ITEMCODE", 11.0}, {"HEIGHT", 1000.0}, {"WIDTH", 1000.0}, {"QUANTITY", 5.0}});
    // A customer order's item the counter never saw.
    data_.folder().Create(DELIVERY::Description());
    DELIVERY sold;
    AddRow(sold, {{"DELREF", 501.0}});
    data_.AddOrder({{"PREFNUM", 200.0}, {"SREFNUM", 1.0}});
    data_.Settings({{"STOCKPRICE", true}});
    outbox_ = data_.folder().path() + "outbox/";
    fs::create_directories(outbox_);
  }

  Figures Now() {
    Figures f{};
    PITEMS items;
    if (item_ != 0 && items.goTo(item_)) {
      f.itemRef = Num(items, "DELREF");
      f.received = !DateOf(items, "RECDATE").isBlank();
    }
    PURCHASEORDER order;
    EXPECT_TRUE(order.setOrder("PPREFNUM") && order.seek(runtime::Value(200.0)));
    f.credit = Num(order, "CREDIT");
    f.gst = Num(order, "GST");
    f.total = Num(order, "TOTAL");
    const runtime::Value notes = order.fieldGet("NOTES");
    std::string text = notes.isText() ? notes.text() : std::string();
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    const size_t cut = text.find_last_of('\n');
    f.lastNote = cut == std::string::npos ? text : text.substr(cut + 1);
    STOCKSIZE sizes;
    EXPECT_TRUE(sizes.goTo(size_));
    f.sizeQuantity = Num(sizes, "QUANTITY");
    f.sizeOnOrder = Num(sizes, "ONORDER");
    STOCKLOOKUP stock;
    EXPECT_TRUE(stock.seek(runtime::Value(1.0)));
    f.purchase = Num(stock, "PURCHASE");
    f.fileWaiting = fs::exists(outbox_ + "200.csi");
    return f;
  }

  PurchasingFolder data_;
  windows_testing::RecordingSink sink_;
  uint32_t size_ = 0, item_ = 0;
  std::string outbox_, file_;
};

TEST_F(PurchasingScenario, OrderSubmitReceiveReverse) {
  const runtime::Date day = runtime::Date::Today();
  const std::string emailed = runtime::DTOC(day) + " Email Success - Purchase Order 200";
  const struct {
    const char* step;
    std::function<void()> act;
    Figures after;
  } steps[] = {
      {"order ten 1000 x 1000 sheets at 20.00 a square metre, 10% tax",
       [&] {
         PurchaseItemInput in;
         in.quant = 10;
         in.stockType = 1;
         in.productRef = 1;
         in.itemCode = 11;
         in.length = 1000;
         in.width = 1000;
         in.metres = PurchaseItemMetres(1, 1000, 1000, 10);
         in.unitCost = 20;
         in.gstRate = 10;
         std::string why;
         item_ = SavePurchaseItem(200, 0, in, &why);
         ASSERT_NE(item_, 0u) << why;
       },
       // 10 m2 x 20.00 = 200.00, tax 20.00; 501 is the customer item's.
       {502, 200.00, 20.00, 220.00, 5, 10, 10.00, false, false, ""}},
      {"write the order for the supplier as a sealed exchange file",
       [&] {
         SUPPLIERLOOKUP supplier(runtime::Value(1.0));
         const std::string record = PurchaseOrderRecord(200, supplier, "Ann");
         ASSERT_FALSE(record.empty());
         const ExchangeFile file = WriteExchangeFile(200, record, outbox_);
         ASSERT_TRUE(file.ok) << file.error;
         file_ = file.file;
       },
       {502, 200.00, 20.00, 220.00, 5, 10, 10.00, false, true, ""}},
      {"e-mail it: the file goes and the order notes it",
       [&] { ASSERT_TRUE(PurchaseOrderEmailed(200, true, "Purchase Order 200", file_)); },
       {502, 200.00, 20.00, 220.00, 5, 10, 10.00, false, false, emailed}},
      {"receive the order",
       [&] {
         const TagResult r = TagAllItems(200, day);
         EXPECT_EQ(r.received, 1);
         EXPECT_TRUE(r.stamped);
         EXPECT_TRUE(r.refused.empty());
       },
       // (5 m2 x 10.00 + 10 m2 x 20.00) / 15 m2 = 16.67
       {502, 200.00, 20.00, 220.00, 15, 0, 16.67, true, false, emailed}},
      {"reverse the item's receipt",
       [&] {
         const ReceiptResult r = ReceivePurchaseItem(item_, ReceiptAct::kReverse, day);
         ASSERT_TRUE(r.done) << r.refusal;
       },
       {502, 200.00, 20.00, 220.00, 5, 10, 10.00, false, false, emailed}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    s.act();
    if (HasFatalFailure()) return;
    const Figures f = Now();
    EXPECT_EQ(f.itemRef, s.after.itemRef);
    EXPECT_DOUBLE_EQ(f.credit, s.after.credit);
    EXPECT_DOUBLE_EQ(f.gst, s.after.gst);
    EXPECT_DOUBLE_EQ(f.total, s.after.total);
    EXPECT_EQ(f.sizeQuantity, s.after.sizeQuantity);
    EXPECT_EQ(f.sizeOnOrder, s.after.sizeOnOrder);
    EXPECT_DOUBLE_EQ(f.purchase, s.after.purchase);
    EXPECT_EQ(f.received, s.after.received);
    EXPECT_EQ(f.fileWaiting, s.after.fileWaiting);
    EXPECT_EQ(f.lastNote, s.after.lastNote);
  }
  EXPECT_TRUE(sink_.boxes.empty()) << sink_.boxes.front().text;
}

}  // namespace
}  // namespace didodevo::purchasing
