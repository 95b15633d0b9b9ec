// A client's quote as the sales desk meets it: a quote of two lines
// re-totalled, its glass line taken into an order, then its second line
// taken into another order once the desk agrees to transfer it again.
// Each step is a row: what the desk does and what the quote, the order
// made and the client's account then show.
//
// The folder has a history: the order counter stands at 400 and the item
// counter at 5000.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "didodevo/clients/quote_rules.h"
#include "didodevo/data/quotes/delservquote.h"
#include "didodevo/data/quotes/qdelivery.h"
#include "didodevo/data/quotes/qinvoice.h"
#include "helpers/pel3dll/web_record.h"
#include "tests/didodevo/orders/items/items_fixture.h"

namespace items_testing {
namespace clients_scenario_test {

using runtime::Date;
using runtime::Value;

const Date kToday = Date::FromYmd(2027, 1, 4);

struct Figures {
  double quoteCost, quoteTax;  // the quote's totals
  double quoteOrder;           // the order the quote names (0: none)
  double orderCost;            // that order's value before tax
  double booked;               // the client's account
};

class ClientsScenario : public ItemsFolder {
 protected:
  void SetUp() override {
    ItemsFolder::SetUp();
    for (const peldll::TableDesc* d : {&didodevo::QINVOICE::Description(), &didodevo::QDELIVERY::Description(),
                                       &didodevo::DELSERVQUOTE::Description()})
      folder_.Create(*d);
    SetSettings<didodevo::GLASS>({{"INVOICE", 400.0}, {"QINVOICE", 500.0}});
    AddRow<didodevo::QINVOICE>({{"QORDER", 500.0}, {"CLIENTREF", 7.0}, {"QDATE", kToday.addDays(-3)}});
    // 2 m2 at 40.00 and 0.5 m2 at 20.00 less 10%, as typed.
    AddRow<didodevo::QDELIVERY>(
        {{"QORDER", 500.0}, {"DELREF", 11.0}, {"TRANTYPE", 3.0}, {"PRODUCTREF", 1.0}, {"METRES", 2.0}, {"COST", 40.0}});
    AddRow<didodevo::QDELIVERY>({{"QORDER", 500.0},
                                 {"DELREF", 13.0},
                                 {"TRANTYPE", 3.0},
                                 {"PRODUCTREF", 1.0},
                                 {"METRES", 0.5},
                                 {"COST", 20.0},
                                 {"DISCOUNT", 10.0}});
  }
  static std::vector<uint32_t> Line(double delref) {
    didodevo::QDELIVERY items;
    EXPECT_TRUE(items.setOrder("DELREF") && items.seek(Value(delref)));
    return {items.recNo()};
  }
  static didodevo::clients::QuoteTransfer Transfer(double delref, double againOf = 0) {
    didodevo::QINVOICE header;
    EXPECT_TRUE(header.setOrder("QIQORDER") && header.seek(Value(500.0)));
    didodevo::CLIENTPARENT client;
    EXPECT_TRUE(client.setOrder("CLREF") && client.seek(Value(7.0)));
    pel3dll::WebScopedChange change;
    return didodevo::clients::TransferQuote(change, header, Line(delref), client, "ME", kToday, kRates, againOf);
  }
  static Figures Now() {
    Figures f{};
    didodevo::QINVOICE q;
    EXPECT_TRUE(q.setOrder("QIQORDER") && q.seek(Value(500.0)));
    f.quoteCost = Num(q, "COST");
    f.quoteTax = Num(q, "STAX");
    f.quoteOrder = Num(q, "ORDER");
    didodevo::INVOICE order;
    if (f.quoteOrder != 0 && order.setOrder("IORDER") && order.seek(Value(f.quoteOrder)))
      f.orderCost = Num(order, "COST");
    f.booked = Booked();
    return f;
  }
};

TEST_F(ClientsScenario, ReTotalTransferTransferAgain) {
  const struct {
    const char* step;
    std::function<void()> act;
    Figures after;
  } steps[] = {
      {"re-total the quote",
       [] {
         didodevo::QINVOICE header;
         ASSERT_TRUE(header.setOrder("QIQORDER") && header.seek(Value(500.0)));
         pel3dll::WebScopedChange change;
         ASSERT_TRUE(didodevo::clients::BalanceQuote(change, header, nullptr, kRates));
       },
       // 80.00 and 9.00, tax 10%.
       {89.00, 8.90, 0, 0, 0}},
      {"take the glass line into an order",
       [] {
         const didodevo::clients::QuoteTransfer t = Transfer(11);
         ASSERT_TRUE(t.ok) << t.message;
         EXPECT_EQ(t.order, 401);
       },
       // The order's 80.00 is booked on the account.
       {89.00, 8.90, 401, 80.00, 80.00}},
      {"take the second line too, agreeing to transfer again",
       [] {
         const didodevo::clients::QuoteTransfer t = Transfer(13, 401);
         ASSERT_TRUE(t.ok) << t.message;
         EXPECT_EQ(t.order, 402);
       },
       // The order is topped up to the 50.00 least invoice, and the account
       // books the order's value, 50.00, not the line's 9.00.
       {89.00, 8.90, 402, 50.00, 130.00}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    s.act();
    if (HasFatalFailure()) return;
    const Figures f = Now();
    EXPECT_DOUBLE_EQ(f.quoteCost, s.after.quoteCost);
    EXPECT_DOUBLE_EQ(f.quoteTax, s.after.quoteTax);
    EXPECT_EQ(f.quoteOrder, s.after.quoteOrder);
    EXPECT_DOUBLE_EQ(f.orderCost, s.after.orderCost);
    EXPECT_DOUBLE_EQ(f.booked, s.after.booked);
  }
}

}  // namespace clients_scenario_test
}  // namespace items_testing
