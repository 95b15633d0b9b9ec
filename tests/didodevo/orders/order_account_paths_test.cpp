// Every path that moves an order's value follows it on the account that
// pays for the order as the order stands: an allocation that settles an
// invoice within cents through its tax, an item or service changed from a
// client record read before the order changed hands, a remake (worth
// nothing to its client), and Transfer Invoice of an invoice carrying
// allocation rows. Each step leaves every account equal to a re-total of
// its invoice and allocation rows, and a Balance Account after it moves
// nothing.
#include <gtest/gtest.h>

#include <QApplication>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "didodevo/accounts/payment_rules.h"
#include "didodevo/accounts/speed_payment_rules.h"
#include "didodevo/app/corvan_app.h"
#include "didodevo/clients/client_rebalance.h"
#include "didodevo/data/clients/speedpay.h"
#include "didodevo/data/production/ncr.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/orders/item_actions.h"
#include "didodevo/orders/item_actions_tags.h"
#include "didodevo/orders/ncr_remake.h"
#include "didodevo/orders/order_account.h"
#include "didodevo/orders/order_commands.h"
#include "didodevo/orders/windows/order_list_actions.h"
#include "didodevo/orders/windows/service_link_list.h"
#include "didodevo/pricing/windows/service_link.h"
#include "helpers/pel2dll/record_edit.h"
#include "didodevo/orders/order_rules.h"
#include "tests/didodevo/accounts/payment_folder_fixture.h"
#include "tests/didodevo/orders/account_folder_fixture.h"
#include "tests/support/account_check.h"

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
using runtime::Date;
using runtime::Value;

class OrderAccountPaths : public AccountFolder {
 protected:
  void SetUp() override {
    AccountFolder::SetUp();
    folder_.Create(SPEEDPAY::Description());
    folder_.Create(NCR::Description());
    windows_testing::App();
    app_ = std::make_unique<didodevo::CORVANAPP>();
    app_->nSecurity = 0x7FFFFFFF;
    app_->settings.NGST = 10;
    peldll::ModuleID(kModuleOrderEntry);
    user_.emplace(kUserId, [] { return std::string("ANNE"); });
    GLASS glass;
    ASSERT_TRUE(glass.goTop());
    pel2dll::RecordEdit edit(glass, pel2dll::EditMode::kLock);
    ASSERT_TRUE(edit && edit.put("INVDAYS", 400.0) && edit.put("NCRREF", 30.0) && edit.commit());
  }
  void TearDown() override {
    user_.reset();
    peldll::ModuleID(-1);
    app_.reset();
    AccountFolder::TearDown();
  }

  static std::shared_ptr<INVOICE> OnOrder(double order) {
    auto orders = std::make_shared<INVOICE>();
    EXPECT_TRUE(orders->setOrder("IORDER") && orders->seek(Value(order)));
    return orders;
  }
  static double Figure(double order, const char* column) {
    return runtime::Round(account_testing::Num(*OnOrder(order), column), 2);
  }
  // Every account of its own (a branch under a head office holds nothing).
  static std::string AllAgree() {
    std::string out;
    for (const double ref : {kPlain, kHead, kBranch, kOtherHead}) {
      CLIENT c;
      if (c.setOrder("CLREF") && c.seek(Value(ref)) && account_testing::Num(c, "PARENT") == 0) out += Agrees(ref);
    }
    return out;
  }
  // The allocation row of payment payRef on order.
  static uint32_t RowOf(double payRef, double order) {
    DELIVERY rows;
    for (bool more = rows.goTop(); more && !rows.eof(); more = rows.skip(1))
      if (!rows.deleted() && account_testing::Num(rows, "PAYREF") == payRef &&
          account_testing::Num(rows, "ORDER") == order)
        return rows.recNo();
    return 0;
  }

  std::unique_ptr<didodevo::CORVANAPP> app_;
  std::optional<gui::ScopedService<std::string()>> user_;
};

// A payment or credit up to nine cents short of (or over) an invoice
// settles it: its tax takes the difference (TOTALSET), the invoice's value
// moves with it, and so does the account, through every command that
// allocates. Ten cents short is left owing.
TEST_F(OrderAccountPaths, AnAllocationWithinCentsSettlesTheInvoiceAndItsAccount) {
  enum class Way { kAllocate, kCreditNote, kChangeAllocation, kSpeedPost, kSecondPayment };
  const struct {
    Way way;
    const char* name;
  } ways[] = {{Way::kAllocate, "the allocation form"},
              {Way::kCreditNote, "a credit note"},
              {Way::kChangeAllocation, "Change Allocation from the whole"},
              {Way::kSpeedPost, "Speed Payments' Post"},
              {Way::kSecondPayment, "a second payment of the rest"}};
  for (const auto& way : ways) {
    for (const bool printed : {true, false}) {
      for (const double cents : {-1.0, -5.0, -9.0, 1.0, 9.0, -10.0}) {
        SCOPED_TRACE(std::string(way.name) + (printed ? ", printed, " : ", open, ") + runtime::NTrim(cents) + " cents");
        const double order = TakeOrder(kPlain, 107);  // 107.00 and 10.70 tax
        if (printed) Invoice(order, today_);
        const double gross = 117.70, amount = runtime::Round(gross + cents / 100, 2);
        // The allocation form (a second payment too) and a credit note give an invoice no more than
        // it owes; Change Allocation and a speed line give what they say.
        const bool capped =
            (way.way == Way::kAllocate || way.way == Way::kCreditNote || way.way == Way::kSecondPayment) && cents > 0;
        const double allocated = capped ? gross : amount;
        const bool band = !capped && cents >= -9 && cents <= 9;
        const double other = TakeOrder(kPlain, 50);
        switch (way.way) {
          case Way::kAllocate:
            Pay(kPlain, amount, today_, order);
            break;
          case Way::kCreditNote:
            Pay(kPlain, amount, today_, order, accounts::kCreditNoteType);
            break;
          case Way::kChangeAllocation: {
            const double ref = Pay(kPlain, std::max(gross, amount), today_, order);
            EXPECT_TRUE(accounts::ChangeAllocation(RowOf(ref, order), amount, ""));
            break;
          }
          case Way::kSpeedPost: {
            payment_testing::AddSpeedLine(order, kPlain, amount, accounts::kProposedType, today_, "batch 1");
            payment_testing::AddSpeedLine(other, kPlain, 50, accounts::kProposedType, today_, "batch 1");
            const accounts::SpeedPostResult r = accounts::PostSpeedPayments();
            EXPECT_FALSE(r.stopped);
            EXPECT_EQ(r.posted, 2) << "every line of the batch posted";
            EXPECT_EQ(accounts::CountSpeedPayments().lines, 0);
            break;
          }
          case Way::kSecondPayment:
            Pay(kPlain, 100, today_, order);
            Pay(kPlain, runtime::Round(amount - 100, 2), today_, order);
            break;
        }
        EXPECT_EQ(Figure(order, "PAID"), allocated) << "allocated";
        EXPECT_EQ(Figure(order, "BAL"), band || capped ? 0 : 0.10);
        EXPECT_EQ(Figure(order, "STAX"), band ? runtime::Round(10.70 + cents / 100, 2) : 10.70);
        EXPECT_EQ(AllAgree(), "");
      }
    }
  }
}

// A client record read before the order changed hands (an Order Details
// window open across a Transfer Invoice, or while its client was given
// another paying account) books a later item or service change on the
// account that pays for the order now.
TEST_F(OrderAccountPaths, AChangeFromAClientReadBeforeTheOrderChangedHandsBooksOnItsAccountNow) {
  enum class Elsewhere { kTransfer, kOwnAccount, kOtherHeadOffice };
  enum class Edit { kItemDelete, kItemSave, kServiceDelete, kServiceAdd };
  const struct {
    Elsewhere what;
    double client;
    const char* name;
  } elsewhere[] = {{Elsewhere::kTransfer, kPlain, "transferred from 104 to 400"},
                   {Elsewhere::kOwnAccount, kBranch, "branch 201 made its own account"},
                   {Elsewhere::kOtherHeadOffice, kBranch, "branch 201 moved under 400"}};
  const struct {
    Edit edit;
    const char* name;
  } edits[] = {{Edit::kItemDelete, "item delete"},
               {Edit::kItemSave, "item save"},
               {Edit::kServiceDelete, "service delete"},
               {Edit::kServiceAdd, "service add"}};
  const auto parent = [](double ref) {
    CLIENTPARENT member;
    ASSERT_TRUE(member.setOrder("CLREF") && member.seek(Value(kBranch)));
    ASSERT_TRUE(clients::ChangeParent(member, ref));
  };
  const auto serviceValues = [] {
    return pricing::ServiceLineValues{.serviceRef = 12, .servCost = 4, .units = 2, .cost = 8};
  };
  for (const auto& e : elsewhere) {
    for (const auto& edit : edits) {
      for (const bool printed : {false, true}) {
        SCOPED_TRACE(std::string(e.name) + ", " + edit.name + (printed ? ", printed" : ", open"));
        const double order = TakeOrder(e.client, 100);
        AddSheet(order, e.client, 100);
        if (printed) Invoice(order, today_);
        // What the window holds: the order, its lines, its services and its
        // client as they stood when it opened.
        auto header = OnOrder(order);
        CLIENTPARENT client;
        ASSERT_TRUE(client.setOrder("CLREF") && client.seek(Value(e.client)));
        DELIVERYLIST lines;
        DELSERV services;
        ASSERT_TRUE(account_testing::StandOnGoods(lines, order));
        if (edit.edit == Edit::kServiceDelete) {
          ValueMoveHooks moving = MoveAccountWith(*header, &client, [&](pel3dll::ScopedChange& change) {
            return INVOICEBALANCE(lines, *header, &services, true, false, &change);
          });
          pricing::LinkHooks hooks;
          hooks.retotal = std::move(moving.retotal);
          hooks.book = std::move(moving.book);
          hooks.account = moving.account;
          ASSERT_TRUE(pricing::SaveServiceLine(services.table(), lines.table(), header->table(), &client.table(), 0,
                                               serviceValues(), hooks));
          ASSERT_EQ(AllAgree(), "") << "the service added before";
        }
        switch (e.what) {
          case Elsewhere::kTransfer: {
            std::string refusal;
            auto elsewhereOrder = OnOrder(order);
            ASSERT_TRUE(TransferOrder(*elsewhereOrder, kOtherHead, TransferAgeingDate(), &refusal)) << refusal;
            break;
          }
          case Elsewhere::kOwnAccount:
            parent(0);
            break;
          case Elsewhere::kOtherHeadOffice:
            parent(kOtherHead);
            break;
        }
        ASSERT_EQ(AllAgree(), "") << "after the change elsewhere";
        (void)lines.goTo(lines.recNo());
        switch (edit.edit) {
          case Edit::kItemDelete:
            EXPECT_TRUE(DELETEORDERITEM(*header, &client, services, lines));
            break;
          case Edit::kItemSave: {
            items::ItemWriteRequest request;
            request.rates = CurrentOrderRates();
            request.today = today_;
            const auto saved = items::ITEMSAVETEMPLATE(lines, services, *header, &client,
                                                       {account_testing::Row(1000, 300, 100)}, request);
            EXPECT_TRUE(saved.ok) << saved.message;
            break;
          }
          case Edit::kServiceDelete: {
            std::vector<uint32_t> recs;
            for (bool more = services.goTop(); more && !services.eof(); more = services.skip(1))
              if (!services.deleted() &&
                  account_testing::Num(services, "DELREF") == account_testing::Num(lines, "DELREF"))
                recs.push_back(services.recNo());
            ASSERT_EQ(recs.size(), 1u);
            EXPECT_EQ(DeleteItemServices(lines, *header, &client, services, recs), 1);
            break;
          }
          case Edit::kServiceAdd: {
            ValueMoveHooks moving = MoveAccountWith(*header, &client, [&](pel3dll::ScopedChange& change) {
              return INVOICEBALANCE(lines, *header, &services, true, false, &change);
            });
            pricing::LinkHooks hooks;
            hooks.retotal = std::move(moving.retotal);
            hooks.book = std::move(moving.book);
            hooks.account = moving.account;
            EXPECT_TRUE(pricing::SaveServiceLine(services.table(), lines.table(), header->table(), &client.table(), 0,
                                                 serviceValues(), hooks));
            break;
          }
        }
        EXPECT_EQ(AllAgree(), "");
        if (e.what != Elsewhere::kTransfer) parent(kHead);
        ASSERT_EQ(AllAgree(), "") << "put back under 200";
      }
    }
  }
}

// A remake weighs nothing on its client's account, however its items are
// costed: made, invoiced and delivered, as the trial balance counts it.
TEST_F(OrderAccountPaths, ARemakeWeighsNothingOnItsClientsAccount) {
  const struct {
    bool customerCost;
    double made;  // the stock's purchase cost, the remake's value by it
    const char* name;
  } cases[] = {{false, 40, "stock with a cost"}, {true, 40, "Use Cost To Customer"}, {false, 0, "stock with none"}};
  for (const auto& c : cases) {
    for (const bool printedFirst : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (printedFirst ? ", original printed" : ", original open"));
      {
        STOCK stock;
        ASSERT_TRUE(stock.goTop());
        pel2dll::RecordEdit edit(stock, pel2dll::EditMode::kLock);
        ASSERT_TRUE(edit && edit.put("PURCHASE", c.made) && edit.commit());
      }
      const double original = TakeOrder(kPlain, 100);
      if (printedFirst) Invoice(original, today_);
      const double bookedBefore = account_testing::Held(kPlain).booked;
      DELIVERYLIST lines;
      ASSERT_TRUE(account_testing::StandOnGoods(lines, original));
      TagItem(lines, false);
      NCR ncr;
      NcrEntry entry;
      entry.reason = 2;
      entry.action = 3;
      entry.origin = 4;
      entry.notes = "Scratched";
      entry.customerCost = c.customerCost;
      entry.userId = "ANNE";
      entry.today = today_;
      RemakeOutcome out;
      {
        // Its items are written each on its own before its re-total.
        glass_test::AccountsLeftOff between("the remake's items stand before its re-total");
        out = SAVEACTION(*OnOrder(original), ncr, entry);
      }
      ASSERT_TRUE(out.written);
      ASSERT_GT(out.order, 0);
      const double remake = static_cast<double>(out.order);
      EXPECT_NE(Figure(remake, "NCRREF"), 0);
      EXPECT_EQ(OnOrder(remake)->BalanceAmount(), 0);
      EXPECT_EQ(account_testing::Held(kPlain).booked, bookedBefore) << "made: nothing booked";
      EXPECT_EQ(AllAgree(), "") << "made";
      Invoice(remake, today_);
      EXPECT_EQ(account_testing::Held(kPlain).booked, bookedBefore);
      EXPECT_EQ(AllAgree(), "") << "invoiced";
      // Its account lets the client's next order in as without it.
      CLIENTPARENT client;
      ASSERT_TRUE(client.setOrder("CLREF") && client.seek(Value(kPlain)));
      EXPECT_EQ(runtime::Round(account_testing::Num(client, "BOOKEDA"), 2), bookedBefore);
    }
  }
}

// Transfer Invoice refuses in words an invoice that carries allocation
// rows, paid back to nothing or not, whatever their dates against the
// balance date: their weight would stay on the old account.
TEST_F(OrderAccountPaths, TransferInvoiceRefusesAnInvoiceCarryingAllocationRows) {
  enum class History { kDishonoured, kTakenBack };
  const Date asAt = today_.addDays(-today_.day());  // the end of last month
  {
    GLASS glass;
    ASSERT_TRUE(glass.goTop());
    pel2dll::RecordEdit edit(glass, pel2dll::EditMode::kLock);
    ASSERT_TRUE(edit && edit.put("ATBDATE", Value(asAt)) && edit.commit());
  }
  const struct {
    int printedDaysAgo, paidDaysAgo;
    const char* name;
  } dates[] = {
      {70, 40, "paid before the balance date"}, {70, 0, "paid after it"}, {0, 0, "invoiced and paid after it"}};
  for (const History history : {History::kDishonoured, History::kTakenBack}) {
    for (const auto& d : dates) {
      SCOPED_TRACE(std::string(history == History::kDishonoured ? "dishonoured, " : "credit note taken back, ") +
                   d.name);
      const double order = TakeOrder(kPlain, 107);
      Invoice(order, today_.addDays(-d.printedDaysAgo));
      const Date paid = today_.addDays(-d.paidDaysAgo);
      if (history == History::kDishonoured) {
        const double ref = Pay(kPlain, 117.70, paid, order);
        ASSERT_GT(accounts::DishonourPayment(ref, 0, today_), 0);
      } else {
        const double ref = Pay(kPlain, 117.70, paid, order, accounts::kCreditNoteType);
        ASSERT_TRUE(accounts::ChangeAllocation(RowOf(ref, order), 0, ""));
      }
      ASSERT_EQ(Figure(order, "PAID"), 0) << "paid back to nothing";
      ASSERT_EQ(AllAgree(), "") << "before";
      std::string refusal;
      auto header = OnOrder(order);
      EXPECT_FALSE(TransferOrder(*header, kOtherHead, TransferAgeingDate(), &refusal));
      EXPECT_EQ(refusal, kTransferAllocatedText);
      EXPECT_EQ(Figure(order, "CLIENTREF"), kPlain);
      EXPECT_EQ(AllAgree(), "");
    }
  }
}

}  // namespace
}  // namespace didodevo::orders
