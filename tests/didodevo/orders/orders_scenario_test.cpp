// Orders as the order office meets them: an order made on the 2nd tagged into
// despatch, given to the client's other account before it leaves, and
// delivered. Each step is a row: what the clerk does and what the order,
// its goods line and the two accounts then show.
//
// The folder has a history: the order's 100.00 is booked on the account of
// client 7, which a second account, client 8, stands beside.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "didodevo/app/corvan_app.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/orders/order_commands.h"
#include "tests/didodevo/orders/orders_fixture.h"
#include "tests/peldll/windows/windows_fixture.h"

namespace didodevo::orders {
namespace orders_scenario_test {

using orders_testing::AddRow;
using orders_testing::Num;
using runtime::Date;
using runtime::Value;

const Date kMade = Date::FromYmd(2026, 3, 2);
const Date kInvoiceDay = Date::FromYmd(2026, 3, 31);
const Date kToday = Date::FromYmd(2026, 3, 9);
const Date kRun = Date::FromYmd(2026, 3, 10);

struct Figures {
  double client;            // the order's client
  bool inDespatch;          // DINDESP is today
  double station;           // the goods line's current station (0: delivered)
  double delivered;         // pieces delivered on the line
  double booked7, booked8;  // booked on each account
};

class OrdersScenario : public orders_testing::OrdersFolder {
 protected:
  void SetUp() override {
    OrdersFolder::SetUp();
    windows_testing::App();
    app_ = std::make_unique<didodevo::CORVANAPP>();
    app_->nSecurity = 0x7FFFFFFF;
    AddClient(7, {{"LIMIT", 100000.0}, {"BOOKEDA", 100.0}});
    AddClient(8, {{"LIMIT", 100000.0}});
    AddOrder(502, {{"CLIENTREF", 7.0}, {"PRINTEDC", Value(kMade)}, {"COST", 100.0}, {"STAX", 10.0}, {"BAL", 110.0}});
    AddRow<didodevo::DELIVERYBASE>({{"ORDER", 502.0},
                                    {"DELREF", 31.0},
                                    {"PIECES", 4.0},
                                    {"TRANTYPE", 3.0},
                                    {"CUTSTAT", 2.0},
                                    {"DESSTAT", 9.0},
                                    {"STATCURR", 2.0},
                                    {"METRES", 1.0},
                                    {"DEBIT", 100.0},
                                    {"NETT", 100.0},
                                    {"COST", 100.0}});
  }
  void TearDown() override {
    app_.reset();
    OrdersFolder::TearDown();
  }
  static didodevo::INVOICE& Order(didodevo::INVOICE& inv) {
    EXPECT_TRUE(inv.setOrder("IORDER") && inv.seek(Value(502.0)));
    return inv;
  }
  static double Booked(double client) {
    didodevo::COMPANYPARENT c;
    EXPECT_TRUE(c.setOrder("CLREF") && c.seek(Value(client)));
    return c.BucketValue(didodevo::COMPANYPARENT::Bucket::kBooked);
  }
  Figures Now() const {
    Figures f{};
    didodevo::INVOICE inv;
    Order(inv);
    f.client = Num(inv, "CLIENTREF");
    f.inDespatch = inv.fieldGet("DINDESP").date() == Date::Today();
    didodevo::DELIVERYBASE items;
    (void)items.setOrder(0);
    for (bool more = items.goTop(); more && !items.eof(); more = items.skip(1)) {
      if (Num(items, "DELREF") != 31) continue;
      f.station = Num(items, "STATCURR");
      f.delivered = Num(items, "DELIVERED");
    }
    f.booked7 = Booked(7);
    f.booked8 = Booked(8);
    return f;
  }

  windows_testing::RecordingSink sink_;
  std::unique_ptr<didodevo::CORVANAPP> app_;
};

TEST_F(OrdersScenario, DespatchTransferDeliver) {
  const struct {
    const char* step;
    std::function<void()> act;
    Figures after;
  } steps[] = {
      {"tag order 502 into despatch",
       [&] {
         didodevo::INVOICE inv;
         ASSERT_TRUE(TagIntoDespatch(Order(inv), 4, kInvoiceDay, Date::Today()));
       },
       {7, true, 9, 0, 100.00, 0}},
      {"give it to client 8",
       [&] {
         didodevo::INVOICE inv;
         std::string why;
         ASSERT_TRUE(TransferOrder(Order(inv), 8, kToday, &why)) << why;
       },
       // The booked 100.00 goes with it.
       {8, true, 9, 0, 0, 100.00}},
      {"deliver it on the run date",
       [&] {
         didodevo::INVOICE inv;
         ASSERT_EQ(DeliverOrder(Order(inv), kRun), Delivery::kDelivered);
       },
       {8, true, 0, 4, 0, 100.00}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    s.act();
    if (HasFatalFailure()) return;
    const Figures f = Now();
    EXPECT_EQ(f.client, s.after.client);
    EXPECT_EQ(f.inDespatch, s.after.inDespatch);
    EXPECT_EQ(f.station, s.after.station);
    EXPECT_EQ(f.delivered, s.after.delivered);
    EXPECT_DOUBLE_EQ(f.booked7, s.after.booked7);
    EXPECT_DOUBLE_EQ(f.booked8, s.after.booked8);
  }
}

}  // namespace orders_scenario_test
}  // namespace didodevo::orders
