// The delivery charge of a type, and the charge written into an order.
#include <gtest/gtest.h>

#include <memory>

#include "didodevo/app/corvan_app.h"
#include "didodevo/orders/delivery_charge.h"
#include "helpers/pel2dll/record_edit.h"
#include "tests/didodevo/orders/orders_fixture.h"
#include "tests/peldll/windows/windows_fixture.h"

namespace didodevo::orders {
namespace {

using orders_testing::AddRow;
using orders_testing::Num;

// Checks the delivery charge at three levels: functions that turn a type, a table and a cost into
// an amount, SETORDERDELIVERYCHARGE writing that amount and the tax into an order, and
// DELIVERYCHARGEADD switching it on and off. The first two tests work on plain values. The later
// ones use the OrderCharges fixture, whose folder, application settings and client must exist
// before any record is opened. They share one order record, which is sought again before each
// read.
TEST(ChargeRules, EachTypeTakesItsAmountOrItsPercentage) {
  // Flat settings 1..9 are 11, 12.5, 13, 15, 16, 17, 18, 19, 20; default 5 %.
  const ChargeTable table = ChargeTableOf({11, 12.5, 13, 15, 16, 17, 18, 19, 20}, 5);
  // Type 4 is the percentage and has no flat amount, so the types after it sit one place lower in
  // the table: type 5 reads the fourth amount, 15. A header percentage of 0 falls back to the
  // table's default, so type 4 on 400 gives 10 at 2.5 % and 20 at the default 5 %.
  struct Case {
    const char* name;
    int type;
    double cost, headerPercent, charge;
  } cases[] = {
      {"no charge", 0, 400, 0, 0},
      {"first flat", 1, 400, 0, 11},
      {"a charge keeps its cents", 2, 400, 0, 12.5},
      {"third flat", 3, 400, 0, 13},
      {"own percentage", 4, 400, 2.5, 10},
      {"default percentage", 4, 400, 0, 20},
      {"type 5 is the fourth amount", 5, 400, 0, 15},
      {"type 6 is the fifth amount", 6, 400, 0, 16},
      {"type 7 is the sixth amount", 7, 400, 0, 17},
      {"type 8 is the seventh amount", 8, 400, 0, 18},
      {"type 9 is the eighth amount", 9, 400, 0, 19},
      {"type 10 is the ninth amount", 10, 400, 0, 20},
      {"above ten", 11, 400, 0, 0},
      {"negative", -1, 400, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(ChargeOfType(c.type, table, c.cost, c.headerPercent), c.charge) << c.name;
  const ChargeTable none = ChargeTableOf({}, 0);
  EXPECT_DOUBLE_EQ(ChargeOfType(4, none, 400, 0), 0) << "no percentage anywhere";
  // Cutting 2.5 down to 2 would give 8 instead of 10, and 12.499 has to come out as 12.50.
  const ChargeTable fraction = ChargeTableOf({12.499}, 2.5);
  EXPECT_DOUBLE_EQ(ChargeOfType(4, fraction, 400, 0), 10) << "the default percentage keeps its decimals";
  EXPECT_DOUBLE_EQ(ChargeOfType(1, fraction, 400, 0), 12.5) << "an amount to the cent";
}

TEST(ChargeRules, AQuotesSaveWorksOutItsCharge) {
  const ChargeTable table = ChargeTableOf({11, 12.5, 13, 15, 16, 17, 18, 19, 20}, 5);
  struct Case {
    const char* name;
    // The values are positional: settings type, settings percentage, client excluded, quote
    // excluded, the quote's own type, cost, own percentage, and the client's free-delivery value.
    // In the first row settings type 1 charges 5 % of 200, which is 10, and passes over the
    // quote's type 2, worth 12.5.
    QuoteChargeInput in;
    // No value means the save leaves the quote's charge alone; 0 is a worked-out result, as when a
    // cost of 200 passes the client's 150.
    std::optional<double> charge;
  } cases[] = {
      {"settings percentage", {1, 5, false, false, 2, 200, 0, 0}, 10},
      {"percentage to the cent", {1, 2.5, false, false, 0, 123.45, 0, 0}, 3.09},
      {"client excluded: the quote's own type", {1, 5, true, false, 2, 200, 0, 0}, 12.5},
      {"no percentage: the quote's own type", {1, 0, false, false, 3, 200, 0, 0}, 13},
      {"another settings type", {2, 5, false, false, 4, 200, 2.5, 0}, 5},
      {"free from the client's value", {2, 5, false, false, 2, 200, 0, 150}, 0},
      {"quote excluded keeps its charge", {1, 5, false, true, 2, 200, 0, 0}, std::nullopt},
      {"quote excluded, other type", {2, 5, false, true, 2, 200, 0, 0}, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<double> got = QuoteSaveCharge(c.in, table);
    // Must stop the test on a mismatch, since the next step reads the expected value without
    // checking that it is there.
    ASSERT_EQ(got.has_value(), c.charge.has_value()) << c.name;
    if (got) {
      EXPECT_DOUBLE_EQ(*got, *c.charge) << c.name;
    }
  }
}

class OrderCharges : public orders_testing::OrdersFolder {
 protected:
  void SetUp() override {
    OrdersFolder::SetUp();
    windows_testing::App();
    app_ = std::make_unique<didodevo::CORVANAPP>();
    // Sets every right, so that a test about a missing right has to take it away itself.
    app_->nSecurity = 0x7FFFFFFF;
    // DELIVERYCHARGEADD is given no table, so its results come from these amounts: type 3 is 35.
    app_->settings.NDELCHARGE = {25, 30, 35, 40, 45, 50, 55, 60, 65};
    app_->settings.NDELCHARGEPC = 5;
    app_->settings.ADELCHGLABEL = {{"No Charge", 0}, {"Local", 1}, {"", 2}, {"Far", 3}, {"Percentage", 4}};
    AddClient(7);
    orders_ = std::make_unique<didodevo::INVOICE>();
    client_ = std::make_unique<didodevo::CLIENT>();
  }
  void TearDown() override {
    // The records are let go before the application, and both before the base class clears up the
    // folder.
    orders_.reset();
    client_.reset();
    app_.reset();
    OrdersFolder::TearDown();
  }
  // Each call moves the one shared record, so a reference kept from Order(1) stands on order 2
  // after Order(2).
  didodevo::INVOICE& Order(double order) {
    EXPECT_TRUE(orders_->setOrder("IORDER"));
    EXPECT_TRUE(orders_->seek(runtime::Value(order)));
    return *orders_;
  }
  didodevo::CLIENT& Client() {
    (void)client_->setOrder("CLREF");
    EXPECT_TRUE(client_->seek(runtime::Value(7.0)));
    return *client_;
  }

  windows_testing::RecordingSink sink_;
  std::unique_ptr<didodevo::CORVANAPP> app_;
  std::unique_ptr<didodevo::INVOICE> orders_;  // opened once the folder has its tables
  std::unique_ptr<didodevo::CLIENT> client_;
};

TEST_F(OrderCharges, TheChargeIsWrittenAndTaxedUnlessFlaggedOrFree) {
  AddOrder(1, {{"CLIENTREF", 7.0}, {"COST", 400.0}, {"DELCHGTYPE", 1.0}});
  AddOrder(2, {{"CLIENTREF", 7.0}, {"COST", 400.0}, {"DELCHGTYPE", 1.0}, {"DELCHGFLAG", true}});
  // The cost equals the free-delivery value set below, and an old charge of 9 is already stored,
  // so the call has to clear it and not merely skip writing.
  AddOrder(3, {{"CLIENTREF", 7.0}, {"COST", 500.0}, {"DELCHGTYPE", 1.0}, {"DELIVCHG", 9.0}});
  AddOrder(4, {{"CLIENTREF", 7.0}, {"COST", 499.99}, {"DELCHGTYPE", 4.0}, {"DELCHGPC", 2.5}});
  const ChargeTable table = ChargeTableOf({25, 30, 35, 40, 45, 50, 55, 60, 65}, 5);

  // Without a client no free-delivery value applies. Tax at 10 % is taken on 400 + 25, giving
  // 42.5.
  ASSERT_TRUE(SETORDERDELIVERYCHARGE(Order(1), table, 10, nullptr, 0));
  EXPECT_DOUBLE_EQ(Num(Order(1), "DELIVCHG"), 25);
  EXPECT_DOUBLE_EQ(Num(Order(1), "STAX"), 42.5) << "tax on the goods and the charge";

  ASSERT_TRUE(SETORDERDELIVERYCHARGE(Order(2), table, 10, nullptr, 0));
  EXPECT_DOUBLE_EQ(Num(Order(2), "DELIVCHG"), 0) << "DELCHGFLAG: no charge";

  {
    // The value is committed through a separate record in its own block, so the edit has ended
    // before the shared client is sought.
    didodevo::CLIENT c;
    (void)c.setOrder("CLREF");
    ASSERT_TRUE(c.seek(runtime::Value(7.0)));
    pel2dll::RecordEdit e(c, pel3dll::EditMode::kLock);
    e.put("FREEDELIV", 500.0);
    ASSERT_TRUE(e.commit());
  }
  ASSERT_TRUE(SETORDERDELIVERYCHARGE(Order(3), table, 10, &Client(), 0));
  EXPECT_DOUBLE_EQ(Num(Order(3), "DELIVCHG"), 0) << "free delivery reached: an old charge goes";
  EXPECT_DOUBLE_EQ(Num(Order(3), "STAX"), 50) << "and the tax is the goods' alone";
  // 2.5 % of 499.99 is 12.49975, written as 12.5.
  ASSERT_TRUE(SETORDERDELIVERYCHARGE(Order(4), table, 10, &Client(), 0));
  EXPECT_DOUBLE_EQ(Num(Order(4), "DELIVCHG"), 12.5) << "just below the threshold: charged, own percentage";
}

TEST_F(OrderCharges, TheToggleAddsAndRemovesAndAPrintedInvoiceNeedsTheRight) {
  AddOrder(1, {{"CLIENTREF", 7.0}, {"COST", 100.0}, {"DELCHGTYPE", 3.0}});
  // Differs from order 1 only in its invoice print date, so the refusal below can come from
  // nothing else.
  AddOrder(
      2,
      {{"CLIENTREF", 7.0}, {"COST", 100.0}, {"DELCHGTYPE", 3.0}, {"PRINTEDI", runtime::Value(runtime::Date::Today())}});
  EXPECT_TRUE(DELIVERYCHARGEADD(Order(1), &Client()));
  EXPECT_DOUBLE_EQ(Num(Order(1), "DELIVCHG"), 35);
  EXPECT_TRUE(DELIVERYCHARGEADD(Order(1), &Client()));
  EXPECT_DOUBLE_EQ(Num(Order(1), "DELIVCHG"), 0) << "a second call removes it";
  EXPECT_TRUE(DELIVERYCHARGEADD(Order(1), &Client()));
  EXPECT_DOUBLE_EQ(Num(Order(1), "DELIVCHG"), 35) << "and a third adds it back";

  app_->nSecurity = 0;
  EXPECT_FALSE(DELIVERYCHARGEADD(Order(2), &Client()));
  EXPECT_TRUE(sink_.saw(kPrintedChargeText));
  EXPECT_DOUBLE_EQ(Num(Order(2), "DELIVCHG"), 0);
  // Only this one right is given back, which shows that it alone is enough.
  app_->nSecurity = static_cast<int32_t>(kRightAlterPostProcessing);
  EXPECT_TRUE(DELIVERYCHARGEADD(Order(2), &Client()));
  EXPECT_DOUBLE_EQ(Num(Order(2), "DELIVCHG"), 35) << "the right lets a printed invoice change";
}

TEST_F(OrderCharges, AHeldOrderKeepsItsChargeAndTheLabelsComeFromTheChoices) {
  AddOrder(1, {{"CLIENTREF", 7.0}, {"COST", 100.0}, {"DELCHGTYPE", 1.0}});
  didodevo::INVOICE other;
  ASSERT_TRUE(other.setOrder("IORDER"));
  ASSERT_TRUE(other.seek(runtime::Value(1.0)));
  // The lock is taken through a second record on the same order, so the call below cannot get its
  // own and must return false without writing the 25 that type 1 would give.
  pel2dll::RecordEdit held(other, pel3dll::EditMode::kLock);
  ASSERT_TRUE(held);
  EXPECT_FALSE(SETORDERDELIVERYCHARGE(Order(1), GETDELCHGARRAY(), 10, nullptr, 0));
  held.abandon();
  EXPECT_DOUBLE_EQ(Num(Order(1), "DELIVCHG"), 0);

  EXPECT_EQ(SHOWDELIVERYCHARGE(1), "Local");
  EXPECT_EQ(SHOWDELIVERYCHARGE(2), "") << "a blank label stays blank";
  // Type 7 does have an amount, the sixth, 50; it is the label list that has no entry for it.
  EXPECT_EQ(SHOWDELIVERYCHARGE(7), "") << "an unlabelled type has no choice";
}

}  // namespace
}  // namespace didodevo::orders
