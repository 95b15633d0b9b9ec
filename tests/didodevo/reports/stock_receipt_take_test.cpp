// A purchase-order receipt beside a stock take of its size: however the
// goods are received and whatever received date they show, the size's
// quantity is what the order of events gives it, and Stock On Hand agrees
// with a replay of the size's movements.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "didodevo/purchasing/purchasing_receive.h"
#include "didodevo/reports/windows/stock_on_hand.h"
#include "didodevo/stock/stock_movements.h"
#include "tests/didodevo/purchasing/purchasing_fixture.h"

namespace didodevo::purchasing {
namespace {

using namespace purchasing_testing;

// A size of 5 sheets with purchase order 200 of 10 more on order.
class ReceiptAndTake : public ::testing::Test {
 public:
  void SetUp() override { Build(); }
  void Build() {
    data_ = nullptr;
    data_ = std::make_unique<PurchasingFolder>();
    data_->AddSupplier(1, "Glass Supplies");
    data_->AddStock(
        {{"PRODUCTREF", 1.0}, {"TYPE", 1.0}, {"PRODUCT", std::string("Clear")}, {"PURCHASE", 10.0}, {"ONORDER", 4.0}});
    size_ = data_->AddSize({{"PRODUCTREF", 1.0},
                            {"ITEMCODE", 11.0},
                            {"HEIGHT", 1000.0},
                            {"WIDTH", 1000.0},
                            {"QUANTITY", 5.0},
                            {"ONORDER", 10.0}});
    data_->AddOrder({{"PREFNUM", 200.0}, {"SREFNUM", 1.0}, {"CREDIT", 200.0}});
    item_ = data_->AddItem({{"PREFNUM", 200.0},
                            {"SREFNUM", 1.0},
                            {"DELREF", 601.0},
                            {"PRODUCTREF", 1.0},
                            {"ITEMCODE", 11.0},
                            {"QUANT", 10.0},
                            {"UCOST", 20.0},
                            {"METRES", 10.0},
                            {"CREDIT", 200.0}});
  }
  double Quantity() {
    STOCKSIZE sizes;
    (void)sizes.goTo(size_);
    return Num(sizes, "QUANTITY");
  }

  std::unique_ptr<PurchasingFolder> data_;
  windows_testing::RecordingSink sink_;
  uint32_t size_ = 0, item_ = 0;
};

// The size's quantity when each way of receiving dates the goods another
// day than today, with a stock take of the size entered before, since
// that day, or none: the movement carries the day the receipt is made, so
// a take dated since the received date never absorbs it. Stock On Hand
// agrees with a replay of the size's movements in date order.
TEST_F(ReceiptAndTake, AReceiptCountsWhateverStockTakeStandsBeforeItsReceivedDate) {
  const runtime::Date today = runtime::Date::Today();
  const runtime::Date shown = today.addDays(-3);  // the received date the user sees
  const auto stamp = [](runtime::Date d) {
    PURCHASEORDER order;
    ASSERT_TRUE(order.setOrder("PPREFNUM") && order.seek(runtime::Value(200.0)) && peldll::LockRow(order.table()) &&
                order.fieldPut("RECDATE", runtime::Value(d)) && peldll::Release(order.table()));
  };
  const auto tagged = [](runtime::Date d) {
    const TagResult r = TagAllItems(200, d);
    return r.refused.empty() && r.stamped;
  };
  const struct Way {
    const char* what;
    std::function<bool(ReceiptAndTake&)> before;  // what gives the order its earlier date
    std::function<bool(ReceiptAndTake&)> receipt;
    double received;   // pieces the order brought in all
    bool shownOnItem;  // the item shows the earlier date, not today
  } ways[] = {
      {"Tag Order Received on an order stamped earlier", [&](ReceiptAndTake&) { return stamp(shown), true; },
       [&](ReceiptAndTake&) { return tagged({}); }, 10, true},
      {"Item Received", [](ReceiptAndTake&) { return true; },
       [](ReceiptAndTake& t) { return ReceivePurchaseItem(t.item_, ReceiptAct::kReceive).done; }, 10, false},
      {"a received date typed on the header", [](ReceiptAndTake&) { return true; },
       [&](ReceiptAndTake&) { return tagged(shown); }, 10, true},
      {"an item added to an order received", [&](ReceiptAndTake&) { return tagged(shown); },
       [&](ReceiptAndTake& t) {
         t.data_->AddItem({{"PREFNUM", 200.0},
                           {"SREFNUM", 1.0},
                           {"DELREF", 602.0},
                           {"PRODUCTREF", 1.0},
                           {"ITEMCODE", 11.0},
                           {"QUANT", 4.0},
                           {"UCOST", 20.0},
                           {"METRES", 4.0}});
         return tagged({});
       },
       14, true},
  };
  const struct Take {
    const char* what;
    int days;  // from the day shown; 0: none
  } takes[] = {{"no stock take", 0}, {"a stock take before", -1}, {"a stock take since", 1}};
  for (const Way& way : ways) {
    for (const Take& take : takes) {
      SCOPED_TRACE(std::string(way.what) + ", " + take.what);
      Build();
      // The take counts the shelf first (dated before the day shown, or
      // since it), then the order gets its earlier date and the receipt is
      // made today.
      if (take.days != 0) {
        std::vector<didodevo::stock::StockTakeLine> lines(1);
        lines[0].productRef = 1;
        lines[0].itemCode = 11;
        lines[0].quantity = Quantity();
        ASSERT_EQ(didodevo::stock::SaveStockTake(lines, kMoveTake, 0, shown.addDays(take.days)), 1);
      }
      ASSERT_TRUE(way.before(*this));
      ASSERT_TRUE(way.receipt(*this));
      const double expected = 5 + way.received;
      EXPECT_EQ(Quantity(), expected) << "the size";
      // The replay: by date and time, a take sets the count, the rest move it.
      std::vector<std::tuple<std::string, uint32_t, int, double>> moved;
      STORE moves;
      for (bool more = moves.goTop(); more && !moves.eof(); more = moves.skip(1))
        if (!moves.deleted() && Num(moves, "ITEMCODE") == 11)
          moved.emplace_back(runtime::DTOS(DateOf(moves, "MOVEDATE")) + moves.fieldGet("MOVETIME").text(),
                             moves.recNo(), static_cast<int>(Num(moves, "MOVETYPE")), Num(moves, "QUANTITY"));
      std::sort(moved.begin(), moved.end());
      double replay = 5;
      for (const auto& [when, rec, type, quantity] : moved)
        replay = type == kMoveTake ? quantity : std::max(0.0, replay + (type == kMoveIn ? quantity : -quantity));
      EXPECT_EQ(replay, expected) << "the movements";
      const peldll::ReportRows rows =
          didodevo::reports::RunStockOnHand({today, false, true, {}, {}}, peldll::NoProgress);
      double onHand = -1;
      for (size_t i = 0; i < didodevo::reports::OnHandShape().size(); ++i)
        if (didodevo::reports::OnHandShape()[i].name == "PIECES" && rows.rows.size() == 1)
          onHand = rows.rows[0][i].number();
      EXPECT_EQ(onHand, expected) << "Stock On Hand";
      PITEMS items;
      ASSERT_TRUE(items.goTo(item_));
      EXPECT_EQ(DateOf(items, "RECDATE"), way.shownOnItem ? shown : today) << "the received date shown";
    }
  }
}

}  // namespace
}  // namespace didodevo::purchasing
