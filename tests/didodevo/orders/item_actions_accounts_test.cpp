// A line deleted from an order, open or invoiced and part paid, of a plain
// client and of a branch paid by its head office: at every deletion level
// the item list refuses it or takes the line's value off where the order
// stands on the paying account (booked, or the invoice's current or aged
// figure), so the account equals its re-total from the rows and a fresh
// Balance Account changes nothing.
#include <gtest/gtest.h>

#include <string>

#include "didodevo/orders/item_actions.h"
#include "tests/didodevo/orders/account_folder_fixture.h"

namespace didodevo::orders {
namespace {

using account_testing::AccountFolder;
using account_testing::Agrees;
using account_testing::Invoice;
using account_testing::kBranch;
using account_testing::kHead;
using account_testing::kOtherHead;
using account_testing::kPlain;
using account_testing::Pay;
using account_testing::StandOnGoods;

class ItemDeleteAccounts : public AccountFolder {
 protected:
  static int GoodsLines(double order) {
    DELIVERYLIST lines;
    int n = 0;
    if (lines.setOrder("DORDER") && lines.seek(runtime::Value(order)))
      for (; !lines.eof() && account_testing::Num(lines, "ORDER") == order; lines.skip(1))
        n += !lines.deleted() && account_testing::Num(lines, "PAYREF") == 0 ? 1 : 0;
    return n;
  }
};

TEST_F(ItemDeleteAccounts, ALineComesOffWhereTheOrderStandsOnItsAccountOrIsRefused) {
  struct Client {
    double ref, account;
  };
  const Client clients[] = {{kPlain, kPlain}, {kBranch, kHead}};
  // An invoice of this month and one of two months before.
  const runtime::Date printedOn[] = {today_, today_.addDays(-62)};
  int n = 0;
  for (const char level : {'1', '2', '3', '4'}) {
    for (const bool invoiced : {false, true}) {
      for (const Client& c : clients) {
        const runtime::Date printed = printedOn[n++ % 2];
        SCOPED_TRACE(std::string("level ") + level + (invoiced ? ", invoiced " + runtime::DTOC(printed) : ", open") +
                     ", client " + runtime::NTrim(c.ref));
        const double order = TakeOrder(c.ref, 60);
        AddSheet(order, c.ref, 40);
        Pay(c.ref, 25, today_, order);
        if (invoiced) Invoice(order, printed);
        ASSERT_EQ(Agrees(c.account), "") << "before the deletion";
        INVOICE header;
        ASSERT_TRUE(header.setOrder("IORDER") && header.seek(runtime::Value(order)));
        const std::string refusal = ItemDeleteRefusal(level, StateOf(header), 0, true);
        EXPECT_EQ(refusal.empty(), !invoiced || level == '4');
        if (!refusal.empty()) {
          const char* const told[] = {"Order Processing Commenced - Cannot Delete", "Order Delivered - Cannot Delete",
                                      "Order Invoiced - Cannot Delete"};
          EXPECT_EQ(refusal, told[level - '1']);
          continue;
        }
        CLIENTPARENT client;
        ASSERT_TRUE(client.setOrder("CLREF") && client.seek(runtime::Value(c.ref)));
        DELIVERYLIST lines;
        DELSERV services;
        ASSERT_TRUE(StandOnGoods(lines, order));
        EXPECT_TRUE(DELETEORDERITEM(header, &client, services, lines));
        EXPECT_EQ(GoodsLines(order), 1);
        for (const double account : {kPlain, kHead, kOtherHead}) EXPECT_EQ(Agrees(account), "");
        EXPECT_EQ(account_testing::Balances(kBranch), account_testing::Balances(kOtherHead))
            << "a branch's own record holds nothing, as an account without orders";
      }
    }
  }
}

}  // namespace
}  // namespace didodevo::orders
