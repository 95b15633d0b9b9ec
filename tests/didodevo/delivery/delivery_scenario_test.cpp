// Delivery as the despatch office meets it: a made order put on the day's
// running sheet and tagged delivered on the run date, ready to invoice.
// Each step is a row: what the clerk does and what the order, its goods
// line, the sheet and the client's account then show. Invoicing the
// delivered order belongs to the reports, above this subsystem; its walk
// is among the invoice print's tests.
//
// The folder has a history: the sheet already holds four drops, so the
// order is the fifth.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "didodevo/app/corvan_app.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/production/runningsheet.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/delivery/sheet_entries.h"
#include "didodevo/orders/order_commands.h"
#include "tests/didodevo/orders/orders_fixture.h"
#include "tests/peldll/windows/windows_fixture.h"

namespace delivery {
namespace {

using orders_testing::AddRow;
using orders_testing::Num;
using runtime::Date;
using runtime::Value;

const Date kRun = Date::FromYmd(2026, 3, 10);
const Date kMade = Date::FromYmd(2026, 3, 2);

struct Figures {
  double runRef, drop, sheetDrops;  // the order's sheet and place on it, the sheet's last drop
  bool delivered;                   // the order's delivery date is the run date
  double piecesDelivered;           // on its goods line
  bool invoiced;                    // its invoice date is the run date
  double booked, current;           // the client's account
};

class DeliveryScenario : public orders_testing::OrdersFolder {
 protected:
  void SetUp() override {
    OrdersFolder::SetUp();
    for (const peldll::TableDesc* d :
         {&didodevo::RUNNINGSHEET::Description(), &didodevo::PAYMENT::Description(), &didodevo::STOCK::Description()})
      folder_.Create(*d);
    windows_testing::App();
    app_ = std::make_unique<didodevo::CORVANAPP>();
    app_->nSecurity = 0;
    AddRow<didodevo::RUNNINGSHEET>({{"RUNREF", 120.0}, {"RUNSEQ", 4.0}, {"RUNDATE", Value(kRun)}});
    // The order's 100.00 before tax is booked on the account.
    AddClient(7, {{"LIMIT", 100000.0}, {"BOOKEDA", 100.0}});
    AddRow<didodevo::STOCK>({{"PRODUCTREF", 2.0}, {"PRODUCT", std::string("CLEAR FLOAT")}, {"THICK", 6.0}});
    AddOrder(502, {{"CLIENTREF", 7.0}, {"PRINTEDC", Value(kMade)}, {"COST", 100.0}, {"STAX", 10.0}, {"BAL", 110.0}});
    AddRow<didodevo::DELIVERYBASE>({{"ORDER", 502.0},
                                    {"DELREF", 31.0},
                                    {"TRANTYPE", 3.0},
                                    {"PRODUCTREF", 2.0},
                                    {"PIECES", 2.0},
                                    {"DEBIT", 100.0},
                                    {"NETT", 100.0},
                                    {"COST", 100.0}});
  }
  void TearDown() override {
    app_.reset();
    OrdersFolder::TearDown();
  }
  Figures Now() const {
    Figures f{};
    didodevo::INVOICE o;
    EXPECT_TRUE(o.setOrder("IORDER") && o.seek(Value(502.0)));
    f.runRef = Num(o, "RUNREF");
    f.drop = Num(o, "PACKREF");
    f.delivered = o.fieldGet("DELDATE").date() == kRun;
    f.invoiced = o.fieldGet("PRINTEDI").date() == kRun;
    didodevo::RUNNINGSHEET s;
    (void)s.goTop();
    f.sheetDrops = Num(s, "RUNSEQ");
    didodevo::DELIVERY items;
    EXPECT_TRUE(items.setOrder("DELREF") && items.seek(Value(31.0)));
    f.piecesDelivered = Num(items, "DELIVERED");
    didodevo::COMPANYPARENT c;
    EXPECT_TRUE(c.setOrder("CLREF") && c.seek(Value(7.0)));
    f.booked = c.BucketValue(didodevo::COMPANYPARENT::Bucket::kBooked);
    f.current = c.BucketValue(didodevo::COMPANYPARENT::Bucket::kCCurrent);
    return f;
  }

  windows_testing::RecordingSink sink_;
  std::unique_ptr<didodevo::CORVANAPP> app_;
};

TEST_F(DeliveryScenario, SheetThenTagDelivered) {
  const struct {
    const char* step;
    std::function<void()> act;
    Figures after;
  } steps[] = {
      {"put order 502 on running sheet 120",
       [&] { ASSERT_TRUE(AddOrderToSheet(120, 502, false)); },
       {120, 5, 5, false, 0, false, 100.00, 0}},
      {"tag it delivered on the run date",
       [&] {
         didodevo::INVOICE order;
         ASSERT_TRUE(order.setOrder("IORDER") && order.seek(Value(502.0)));
         ASSERT_EQ(orders::DeliverOrder(order, kRun), orders::Delivery::kDelivered);
       },
       // Delivered, not yet invoiced: the account still holds it booked.
       {120, 5, 5, true, 2, false, 100.00, 0}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    s.act();
    if (HasFatalFailure()) return;
    const Figures f = Now();
    EXPECT_EQ(f.runRef, s.after.runRef);
    EXPECT_EQ(f.drop, s.after.drop);
    EXPECT_EQ(f.sheetDrops, s.after.sheetDrops);
    EXPECT_EQ(f.delivered, s.after.delivered);
    EXPECT_EQ(f.piecesDelivered, s.after.piecesDelivered);
    EXPECT_EQ(f.invoiced, s.after.invoiced);
    EXPECT_DOUBLE_EQ(f.booked, s.after.booked);
    EXPECT_DOUBLE_EQ(f.current, s.after.current);
  }
}

}  // namespace
}  // namespace delivery
