// Every path that moves an order's value follows it on the account that
// pays for the order as the order stands: an allocation that settles an
// invoice within cents through its tax (and its write-off taken back with
// the allocation), an item or service changed from a client record read
// before the order changed hands, a remake (worth nothing to its client),
// Transfer Invoice of an invoice carrying allocation rows, the list's
// commands from a row another workstation changed since, and the purge of
// invoices that still carry money. Each step leaves every account equal to a re-total of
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
#include "didodevo/data/production/prodbat.h"
#include "didodevo/data/production/proditem.h"
#include "didodevo/data/production/runningsheet.h"
#include "didodevo/production/purge_run.h"
#include "didodevo/orders/windows/service_link_list.h"
#include "didodevo/pricing/windows/service_link.h"
#include "helpers/pel2dll/record_edit.h"
#include "peldll/datatools/data_list.h"
#include "peldll/datatools/table_commands.h"
#include "peldll/windows/bbrowser_color.h"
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
  // Branch 201 put under head office ref (0: its own account), as another
  // workstation's client window does it.
  static void BranchUnder(double ref) {
    CLIENTPARENT member;
    ASSERT_TRUE(member.setOrder("CLREF") && member.seek(Value(kBranch)));
    ASSERT_TRUE(clients::ChangeParent(member, ref));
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

  // The remake of the original's first goods line, tagged and reported
  // through the NCR form's save.
  RemakeOutcome Remake(double original, bool customerCost) const {
    DELIVERYLIST lines;
    EXPECT_TRUE(account_testing::StandOnGoods(lines, original));
    TagItem(lines, false);
    NCR ncr;
    NcrEntry entry;
    entry.reason = 2;
    entry.action = 3;
    entry.origin = 4;
    entry.notes = "Scratched";
    entry.customerCost = customerCost;
    entry.userId = "ANNE";
    entry.today = today_;
    // Its items are written each on its own before its re-total.
    glass_test::AccountsLeftOff between("the remake's items stand before its re-total");
    return SAVEACTION(*OnOrder(original), ncr, entry);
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
            BranchUnder(0);
            break;
          case Elsewhere::kOtherHeadOffice:
            BranchUnder(kOtherHead);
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
        if (e.what != Elsewhere::kTransfer) BranchUnder(kHead);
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
      const RemakeOutcome out = Remake(original, c.customerCost);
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

// A remade item keeps its charge (nothing) when Copy Order copies its
// remake or Transfer Item(s) moves it to a new order: both stay remakes of
// the report. Moved to an order that charges it, the client is told the
// value it now pays, and the account follows.
TEST_F(OrderAccountPaths, ARemadeItemCopiedOrMovedKeepsItsChargeOrIsToldWhatItCostsNow) {
  enum class Way { kCopyOrder, kToANewOrder, kToAnOpenOrder };
  const struct {
    Way way;
    const char* name;
  } ways[] = {{Way::kCopyOrder, "Copy Order"},
              {Way::kToANewOrder, "Transfer Item(s) to a new order"},
              {Way::kToAnOpenOrder, "Transfer Item(s) to the client's open order"}};
  {
    STOCK stock;
    ASSERT_TRUE(stock.goTop());
    pel2dll::RecordEdit edit(stock, pel2dll::EditMode::kLock);
    ASSERT_TRUE(edit && edit.put("PURCHASE", 40.0) && edit.commit());
  }
  for (const auto& w : ways) {
    SCOPED_TRACE(w.name);
    const double original = TakeOrder(kPlain, 100);
    const RemakeOutcome made = Remake(original, false);
    ASSERT_TRUE(made.written);
    const double remake = static_cast<double>(made.order);
    const double open = w.way == Way::kToAnOpenOrder ? TakeOrder(kPlain, 100) : 0;
    const double bookedBefore = account_testing::Held(kPlain).booked;
    DELIVERYLIST items;
    ASSERT_TRUE(account_testing::StandOnGoods(items, remake));
    const double itemValue = runtime::Round(account_testing::Num(items, "DEBIT"), 2);
    const double ncrValue = runtime::Round(account_testing::Num(items, "NCRVALUE"), 2);
    ASSERT_GT(itemValue, 0) << "costed at the stock's manufactured cost";
    ASSERT_GT(ncrValue, 0) << "what the client was charged for the original";
    auto header = OnOrder(remake);
    CLIENTPARENT client;
    ASSERT_TRUE(client.setOrder("CLREF") && client.seek(Value(kPlain)));
    ChargeChange charge;
    double to = 0;
    if (w.way == Way::kCopyOrder) {
      to = static_cast<double>(CopyOrder(*header, items, &client));
    } else {
      to = static_cast<double>(TransferItems(*header, items, {items.recNo()}, open, &charge));
    }
    ASSERT_GT(to, 0);
    const bool charged = w.way == Way::kToAnOpenOrder;
    EXPECT_EQ(Figure(to, "NCRREF") != 0, !charged) << "the copy stays a remake of the report";
    EXPECT_EQ(charge.nowCharged, charged ? itemValue : 0.0);
    EXPECT_EQ(charge.nowFree, 0.0);
    EXPECT_EQ(account_testing::Held(kPlain).booked, bookedBefore + (charged ? itemValue : 0.0))
        << "the account follows what the client is charged";
    EXPECT_EQ(AllAgree(), "");
    if (w.way == Way::kCopyOrder) {
      DELIVERYLIST copied;
      ASSERT_TRUE(account_testing::StandOnGoods(copied, to));
      EXPECT_EQ(runtime::Round(account_testing::Num(copied, "NCRVALUE"), 2), ncrValue);
      Invoice(to, today_);
      EXPECT_EQ(account_testing::Held(kPlain).booked, bookedBefore) << "invoiced: nothing owed";
      EXPECT_EQ(AllAgree(), "") << "invoiced";
    }
    if (charged) {
      EXPECT_EQ(TransferredText(static_cast<int64_t>(to), charge),
                "Item(s) Transferred - Recipient Invoice : " + runtime::NTrim(to) +
                    " Balanced. Free NCR Remake Item(s) Now Charged To The Client : $" +
                    runtime::AllTrim(runtime::Str(itemValue, 12, 2)) + ".");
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

// A write-off stands only while the allocation that made it does: taking
// the allocation away, or changing it down, leaves the invoice asking its
// value as printed less what stays paid, its tax as the rate puts it.
TEST_F(OrderAccountPaths, AWriteOffGoesWithTheAllocationThatMadeIt) {
  enum class Away { kDishonour, kDelete, kChangeDown, kCreditNoteDeleted };
  const struct {
    Away away;
    const char* name;
  } aways[] = {{Away::kDishonour, "dishonoured"},
               {Away::kDelete, "allocation deleted"},
               {Away::kChangeDown, "allocation changed to 100.00"},
               {Away::kCreditNoteDeleted, "a credit note's allocation deleted"}};
  for (const auto& a : aways) {
    for (const double cents : {-5.0, 9.0}) {
      for (const bool printed : {true, false}) {
        SCOPED_TRACE(std::string(a.name) + ", " + runtime::NTrim(cents) + " cents" +
                     (printed ? ", printed" : ", open"));
        const double order = TakeOrder(kPlain, 107);  // 107.00 and 10.70 tax
        if (printed) Invoice(order, today_);
        const double amount = runtime::Round(117.70 + cents / 100, 2);
        const int type = a.away == Away::kCreditNoteDeleted ? accounts::kCreditNoteType : accounts::kProposedType;
        const double ref = Pay(kPlain, amount, today_, order, type);
        // Over the invoice: the whole payment allocated, as a speed line gives it.
        if (cents > 0) {
          ASSERT_TRUE(accounts::ChangeAllocation(RowOf(ref, order), amount, ""));
        }
        ASSERT_EQ(Figure(order, "PAID"), amount);
        ASSERT_EQ(Figure(order, "BAL"), 0) << "settled through its tax";
        ASSERT_EQ(Figure(order, "STAX"), runtime::Round(10.70 + cents / 100, 2));
        double stays = 0;
        switch (a.away) {
          case Away::kDishonour:
            ASSERT_GT(accounts::DishonourPayment(ref, 0, today_), 0);
            break;
          case Away::kDelete:
          case Away::kCreditNoteDeleted:
            ASSERT_TRUE(accounts::DeleteAllocations(ref, {RowOf(ref, order)}));
            break;
          case Away::kChangeDown:
            ASSERT_TRUE(accounts::ChangeAllocation(RowOf(ref, order), 100, ""));
            stays = 100;
            break;
        }
        EXPECT_EQ(Figure(order, "PAID"), stays);
        EXPECT_EQ(Figure(order, "STAX"), 10.70) << "the tax as printed";
        EXPECT_EQ(Figure(order, "BAL"), runtime::Round(117.70 - stays, 2));
        EXPECT_EQ(AllAgree(), "");
      }
    }
  }
}

// The list's commands on a printed invoice from a row read before another
// workstation transferred the invoice, made its client's branch an account
// of its own or paid it: each moves the accounts the order has now (every
// account equal to its rows), or is refused in words.
TEST_F(OrderAccountPaths, TheListsCommandsFromARowChangedElsewhereMoveTheAccountsTheOrderHasNow) {
  enum class Elsewhere { kTransfer, kOwnAccount, kPaid };
  enum class Command { kTransfer, kTagForInvoicing, kChangeInvoiceDate };
  const struct {
    Elsewhere what;
    double client;
    const char* name;
  } elsewhere[] = {{Elsewhere::kTransfer, kPlain, "transferred from 104 to 400"},
                   {Elsewhere::kOwnAccount, kBranch, "branch 201 made its own account"},
                   {Elsewhere::kPaid, kPlain, "paid"}};
  const struct {
    Command command;
    const char* name;
  } commands[] = {{Command::kTransfer, "Transfer Invoice to 200"},
                  {Command::kTagForInvoicing, "Tag For Invoicing"},
                  {Command::kChangeInvoiceDate, "Change Invoice Date"}};
  for (const auto& e : elsewhere) {
    for (const auto& c : commands) {
      SCOPED_TRACE(std::string(e.name) + ", " + c.name);
      const double order = TakeOrder(e.client, 107);
      Invoice(order, today_.addDays(-62));  // two months back
      {
        auto delivered = OnOrder(order);
        pel2dll::RecordEdit edit(*delivered, pel2dll::EditMode::kLock);
        ASSERT_TRUE(edit && edit.put("DELDATE", today_.addDays(-62)) && edit.commit());
      }
      // Workstation 1's list, its row read now and not refreshed.
      auto list = OnOrder(order);
      ASSERT_EQ(account_testing::Num(*list, "CLIENTREF"), e.client);
      switch (e.what) {
        case Elsewhere::kTransfer: {
          std::string refusal;
          ASSERT_TRUE(TransferOrder(*OnOrder(order), kOtherHead, TransferAgeingDate(), &refusal)) << refusal;
          break;
        }
        case Elsewhere::kOwnAccount:
          BranchUnder(0);
          break;
        case Elsewhere::kPaid:
          Pay(kPlain, 117.70, today_, order);
          break;
      }
      ASSERT_EQ(AllAgree(), "") << "after the change elsewhere";
      std::string refusal;
      switch (c.command) {
        case Command::kTransfer: {
          const bool moved = TransferOrder(*list, kHead, TransferAgeingDate(), &refusal);
          if (e.what == Elsewhere::kPaid) {
            EXPECT_FALSE(moved);
            EXPECT_EQ(refusal, kTransferPaidText);
          } else {
            EXPECT_TRUE(moved) << refusal;
            EXPECT_EQ(Figure(order, "CLIENTREF"), kHead);
          }
          break;
        }
        case Command::kTagForInvoicing:
          // "Alter Invoice Printed Date" to the tag date, as the list asks it.
          EXPECT_TRUE(SetInvoiceDate(*list, Value(today_)));
          break;
        case Command::kChangeInvoiceDate:
          EXPECT_TRUE(ChangeOrderDates(*list, DateChange::kInvoice, today_));
          break;
      }
      EXPECT_EQ(AllAgree(), "");
      if (e.what == Elsewhere::kOwnAccount) BranchUnder(kHead);
      ASSERT_EQ(AllAgree(), "") << "put back under 200";
    }
  }
}

// The same transfer chosen on both workstations: the second is told the
// invoice is that client's already, and nothing is charged twice.
TEST_F(OrderAccountPaths, ATransferToTheClientAnotherWorkstationGaveTheInvoiceToIsRefusedInWords) {
  const double order = TakeOrder(kPlain, 107);
  Invoice(order, today_);
  auto list = OnOrder(order);
  ASSERT_EQ(account_testing::Num(*list, "CLIENTREF"), kPlain) << "the row as the list shows it";
  std::string refusal;
  ASSERT_TRUE(TransferOrder(*OnOrder(order), kOtherHead, TransferAgeingDate(), &refusal)) << refusal;
  EXPECT_FALSE(TransferOrder(*list, kOtherHead, TransferAgeingDate(), &refusal));
  EXPECT_EQ(refusal, "Invoice " + runtime::NTrim(order) + kTransferAlreadyText + "400");
  EXPECT_EQ(AllAgree(), "");
}

// The purge takes what each purged invoice still weighs off the account
// that pays for it, in the same change, and says so; a credit owed to the
// client below the range stays, told.
TEST_F(OrderAccountPaths, APurgedInvoiceTakesItsMoneyOffItsAccount) {
  for (const peldll::TableDesc* d : {&RUNNINGSHEET::Description(), &PRODITEM::Description(), &PRODBAT::Description()})
    folder_.Create(*d);
  const struct {
    double paid;  // of 117.70
    bool goes;
    double taken;
    const char* name;
  } cases[] = {{112.70, true, 5.00, "BAL 5.00, within the range"},
               {235.40, false, 0, "a credit balance of 117.70 owed to the client"},
               {117.70, true, 0, "BAL 0"}};
  const Date invoiced = today_.addDays(-120), paidOn = today_.addDays(-100);
  for (const auto& c : cases) {
    for (const double client : {kPlain, kBranch}) {
      SCOPED_TRACE(std::string(c.name) + (client == kBranch ? ", branch 201" : ", client 104"));
      const double order = TakeOrder(client, 107);
      Invoice(order, invoiced);
      const double ref = Pay(client, c.paid, paidOn, order);
      if (c.paid > 117.70) {
        ASSERT_TRUE(accounts::ChangeAllocation(RowOf(ref, order), c.paid, ""));
      }
      ASSERT_EQ(Figure(order, "BAL"), runtime::Round(117.70 - c.paid, 2));
      ASSERT_EQ(AllAgree(), "") << "before";
      production::PurgeCriteria criteria;
      criteria.date = today_.addDays(-1);
      criteria.minBal = 0;
      criteria.maxBal = 10;
      const production::PurgeCounts n = production::PurgeAged(criteria, true);
      EXPECT_TRUE(n.held.empty());
      INVOICE left;
      EXPECT_EQ(left.setOrder("IORDER") && left.seek(Value(order)) && !left.deleted(), !c.goes);
      EXPECT_EQ(n.orders, c.goes ? 1u : 0u);
      EXPECT_EQ(n.takenOff, c.taken);
      EXPECT_EQ(n.ordersWithMoney, c.taken != 0 ? 1u : 0u);
      if (c.taken != 0) {
        EXPECT_EQ(production::PurgedMoneyText(n), "Purged 1 Invoices - $5.00 Taken Off Client Accounts");
      }
      const std::string kept = "Order " + runtime::NTrim(order) + " ($117.70)";
      EXPECT_EQ(std::count(n.credits.begin(), n.credits.end(), kept), c.goes ? 0 : 1) << "told when kept";
      EXPECT_EQ(AllAgree(), "");
    }
  }
}

// Money a client paid that no invoice took is owed to it: the purge keeps
// the payment, names it, and every account stays equal to its rows.
TEST_F(OrderAccountPaths, APurgeKeepsAPaymentWithMoneyNoInvoiceTook) {
  for (const peldll::TableDesc* d : {&RUNNINGSHEET::Description(), &PRODITEM::Description(), &PRODBAT::Description()})
    folder_.Create(*d);
  const Date invoiced = today_.addDays(-120), paidOn = today_.addDays(-90);
  enum class Paid { kToNothing, kToAnInvoice, kToAnOrderNeverInvoiced };
  const struct {
    const char* name;
    double amount;  // against an order of 117.70 (none: allocated to nothing)
    Paid paid;
    const char* named;  // what the purge names (%: the payment, #: the order)
  } cases[] = {{"50.00 allocated to nothing", 50, Paid::kToNothing, "Payment % ($50.00)"},
               {"200.00 against an invoice of 117.70", 200, Paid::kToAnInvoice, "Payment % ($82.30)"},
               {"110.00 paid on an order never invoiced, BAL 7.70", 110, Paid::kToAnOrderNeverInvoiced,
                "Order # ($110.00 Paid, Not Invoiced)"}};
  for (const auto& c : cases) {
    for (const double client : {kPlain, kBranch}) {
      SCOPED_TRACE(std::string(c.name) + (client == kBranch ? ", branch 201" : ", client 104"));
      double ref = 0, order = 0;
      if (c.paid == Paid::kToAnInvoice) {
        order = TakeOrder(client, 107);
        Invoice(order, invoiced);
        ref = Pay(client, c.amount, paidOn, order);
      } else if (c.paid == Paid::kToAnOrderNeverInvoiced) {
        order = account_testing::TakeOrder(client, 107, invoiced);
        ref = Pay(client, c.amount, paidOn, order);
        ASSERT_EQ(Figure(order, "BAL"), 7.70);
      } else {
        ref = accounts::CreatePayment(client, {c.amount, accounts::kProposedType, "", paidOn});
      }
      ASSERT_GT(ref, 0);
      ASSERT_EQ(AllAgree(), "") << "before";
      production::PurgeCriteria criteria;
      criteria.date = today_.addDays(-60);
      criteria.minBal = 0;
      criteria.maxBal = 10;
      const production::PurgeCounts n = production::PurgeAged(criteria, true);
      EXPECT_TRUE(n.held.empty());
      PAYMENT kept;
      EXPECT_TRUE(kept.setOrder("PPREF") && kept.seek(Value(ref)) && !kept.deleted()) << "the payment stays";
      EXPECT_EQ(account_testing::Num(kept, "AMOUNT"), c.amount);
      std::string named = c.named;
      if (const size_t at = named.find('%'); at != std::string::npos) named.replace(at, 1, runtime::NTrim(ref));
      if (const size_t at = named.find('#'); at != std::string::npos) named.replace(at, 1, runtime::NTrim(order));
      EXPECT_EQ(std::count(n.unallocated.begin(), n.unallocated.end(), named), 1) << "told";
      EXPECT_EQ(n.takenOff, 0) << "nothing taken off any account";
      if (order != 0) {
        INVOICE left;
        EXPECT_TRUE(left.setOrder("IORDER") && left.seek(Value(order)) && !left.deleted())
            << "the invoice it paid stays with it";
      }
      EXPECT_EQ(AllAgree(), "");
    }
  }
}

// The Data Files browser on INVOICE and PAYMENT: a delete or a recall that
// would leave an order's money where no account holds it is refused in
// words, after a plain delete and after a purge alike; one of an order
// that weighs nothing is made. Every account stays equal to its rows.
TEST_F(OrderAccountPaths, TheDataFilesBrowserNeverBringsBackMoneyNoAccountHolds) {
  for (const peldll::TableDesc* d : {&RUNNINGSHEET::Description(), &PRODITEM::Description(), &PRODBAT::Description()})
    folder_.Create(*d);
  peldll::CommandContext may;
  may.mayChange = true;
  may.user = "ANNE";
  const auto open = [](const char* file) {
    auto t = std::make_unique<xbase::Table>();
    EXPECT_TRUE(t->open(pel3dll::SetDataPath() + file).ok()) << file;
    t->setDeletedHidden(false);
    return t;
  };
  const auto equal = [](double order) {
    return peldll::TableCommand{peldll::kDeleteFor, {"ORDER", "1", runtime::NTrim(order)}};
  };
  const auto deleted = [](double order) {
    INVOICE inv;
    inv.table().setDeletedHidden(false);
    return inv.setOrder("IORDER") && inv.seek(Value(order)) && inv.deleted();
  };

  // A plain delete: an order of nothing goes and comes back; one that
  // weighs anything does not go.
  double empty = 0;
  {
    GLASS glass;
    INVOICE orders;
    NewOrder o;
    o.clientRef = kPlain;
    o.today = today_;
    pel2dll::ScopedChange change;
    empty = static_cast<double>(CreateOrder(change, glass, orders, o, {}));
  }
  ASSERT_GT(empty, 0);
  const double owing = TakeOrder(kPlain, 107);
  Invoice(owing, today_.addDays(-120));
  {
    auto invoices = open("INVOICE.dbf");
    EXPECT_TRUE(peldll::RunTableCommand(*invoices, equal(empty), may).ok);
    EXPECT_TRUE(deleted(empty));
    EXPECT_TRUE(peldll::RunTableCommand(*invoices, {peldll::kRecallAll, {}}, may).ok);
    EXPECT_FALSE(deleted(empty)) << "an order of nothing comes back";
    const peldll::CommandResult refused = peldll::RunTableCommand(*invoices, equal(owing), may);
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.message.find("Not Deleted"), std::string::npos) << refused.message;
    EXPECT_FALSE(deleted(owing));
  }
  EXPECT_EQ(AllAgree(), "") << "after a plain delete";

  // A purge takes the owing invoice off its account, and a paid one with
  // its payment.
  const double paid = TakeOrder(kPlain, 107);
  Invoice(paid, today_.addDays(-120));
  const double payRef = Pay(kPlain, Figure(paid, "BAL"), today_.addDays(-100), paid);
  production::PurgeCriteria criteria;
  criteria.date = today_.addDays(-60);
  criteria.minBal = 0;
  criteria.maxBal = 200;
  const production::PurgeCounts n = production::PurgeAged(criteria, true);
  ASSERT_TRUE(deleted(owing) && deleted(paid)) << n.orders;
  ASSERT_EQ(AllAgree(), "") << "after the purge";
  {
    auto invoices = open("INVOICE.dbf");
    const peldll::CommandResult all = peldll::RunTableCommand(*invoices, {peldll::kRecallAll, {}}, may);
    EXPECT_FALSE(all.ok);
    EXPECT_NE(all.message.find("Its Money Is Not On Its Account : Not Recalled"), std::string::npos) << all.message;
    auto payments = open("PAYMENT.dbf");
    const peldll::CommandResult pay = peldll::RunTableCommand(*payments, {peldll::kRecallAll, {}}, may);
    EXPECT_FALSE(pay.ok);
    EXPECT_NE(pay.message.find("Payment " + runtime::NTrim(payRef) + " - Its Allocation Lines Went With It"),
              std::string::npos)
        << pay.message;
  }
  // The browser's own Recall and Delete buttons on the record in the grid.
  {
    auto table = open("INVOICE.dbf");
    xbase::Table& t = *table;
    peldll::DataList list(nullptr, std::move(table), "Invoices", &INVOICE::Description());
    list.DeletedButton();  // deleted records shown
    uint32_t rec = 0;
    for (uint32_t r = 1; r <= t.recCount() && rec == 0; ++r)
      if (t.goTo(r) && account_testing::Num(t, "ORDER") == owing) rec = r;
    ASSERT_NE(rec, 0u);
    ASSERT_TRUE(t.goTo(rec));
    list.grid()->followServer();
    ASSERT_EQ(list.grid()->currentRecno(), rec);
    sink_.boxes.clear();
    list.RecallButton();
    EXPECT_TRUE(sink_.saw("Order " + runtime::NTrim(owing) + " - Its Money Is Not On Its Account : Not Recalled"));
    list.close();
  }
  EXPECT_TRUE(deleted(owing) && deleted(paid)) << "nothing came back";
  EXPECT_EQ(AllAgree(), "") << "after the browser";
}

// A payment deleted alone in the Data Files browser, its allocation lines
// standing, comes back by Recall paying them as before; once one of its
// lines went too, it stays deleted, told.
TEST_F(OrderAccountPaths, APaymentDeletedAloneInTheBrowserComesBackByRecall) {
  peldll::CommandContext may;
  may.mayChange = true;
  may.user = "ANNE";
  const double first = TakeOrder(kPlain, 107);
  const double second = TakeOrder(kPlain, 107);
  Invoice(first, today_.addDays(-120));
  Invoice(second, today_.addDays(-120));
  const double payRef = accounts::CreatePayment(kPlain, {100, accounts::kProposedType, "", today_.addDays(-100)});
  ASSERT_GT(payRef, 0);
  ASSERT_TRUE(accounts::AllocatePayment(payRef, {{first, 40}, {second, 60}}));
  const auto gone = [payRef] {
    PAYMENT p;
    p.table().setDeletedHidden(false);
    return p.setOrder("PPREF") && p.seek(Value(payRef)) && p.deleted();
  };
  auto payments = std::make_unique<xbase::Table>();
  ASSERT_TRUE(payments->open(pel3dll::SetDataPath() + "PAYMENT.dbf").ok());
  payments->setDeletedHidden(false);
  const peldll::TableCommand thisOne{peldll::kDeleteFor, {"PAYREF", "1", runtime::NTrim(payRef)}};
  ASSERT_TRUE(peldll::RunTableCommand(*payments, thisOne, may).ok);
  ASSERT_TRUE(gone());
  const peldll::CommandResult back = peldll::RunTableCommand(*payments, {peldll::kRecallAll, {}}, may);
  EXPECT_TRUE(back.ok) << back.message;
  EXPECT_FALSE(gone()) << "its lines stood: it pays them again";
  EXPECT_EQ(AllAgree(), "");

  // Its lines deleted after it: its ALLOCATED names money no line holds.
  ASSERT_TRUE(peldll::RunTableCommand(*payments, thisOne, may).ok);
  {
    // Lines deleted by hand in the allocation file leave its invoices' PAID
    // without rows.
    glass_test::AccountsLeftOff between("the payment's lines deleted in the browser");
    auto rows = std::make_unique<xbase::Table>();
    ASSERT_TRUE(rows->open(pel3dll::SetDataPath() + "DELIVERY.dbf").ok());
    ASSERT_TRUE(peldll::RunTableCommand(*rows, {peldll::kDeleteFor, {"PAYREF", "1", runtime::NTrim(payRef)}}, may).ok);
    ASSERT_EQ(RowOf(payRef, first) + RowOf(payRef, second), 0u);
  }
  const peldll::CommandResult refused = peldll::RunTableCommand(*payments, {peldll::kRecallAll, {}}, may);
  EXPECT_FALSE(refused.ok);
  EXPECT_NE(refused.message.find("Payment " + runtime::NTrim(payRef) + " - Its Allocation Lines Went With It"),
            std::string::npos)
      << refused.message;
  EXPECT_TRUE(gone());
}

// An order deleted without its money taken off its account is refused at
// the commit, whatever deletes it; one that weighs nothing goes.
TEST_F(OrderAccountPaths, AnOrderDeletedWithItsMoneyLeftOnItsAccountIsRefused) {
  const struct {
    double rate;
    bool printed;
    bool refused;
    const char* name;
  } cases[] = {
      {107, true, true, "a printed invoice"}, {107, false, true, "an open order"}, {0, false, false, "worth nothing"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    double order = 0;
    if (c.rate != 0) {
      order = TakeOrder(kPlain, c.rate);
    } else {
      GLASS glass;
      INVOICE orders;
      NewOrder o;
      o.clientRef = kPlain;
      o.today = today_;
      pel3dll::ScopedChange change(nullptr, nullptr);
      order = static_cast<double>(CreateOrder(change, glass, orders, o, {}));
    }
    if (c.printed) Invoice(order, today_);
    auto header = OnOrder(order);
    pel3dll::ScopedChange change(nullptr, nullptr);
    const uint32_t head = change.lock(*header, pel3dll::Rank::kHeader);
    ASSERT_NE(head, 0u);
    ASSERT_TRUE(change.deleteRecord(*header, head));
    EXPECT_EQ(change.commit(), !c.refused);
    if (c.refused) {
      EXPECT_NE(change.failure().message().find("Its Money Was Not Taken Off Its Account"), std::string::npos);
    }
    EXPECT_EQ(AllAgree(), "");
  }
}

}  // namespace
}  // namespace didodevo::orders
