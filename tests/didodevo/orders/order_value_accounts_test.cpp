// An order's value changed by each path that changes it: the item form's
// save of a new rate, of more pieces or of a service, the services list
// window's Add and Delete, Bulk Services, Transfer Item(s), the delivery
// charge, the re-totals of Balance Order and the invoice run, the credit
// to $0, and the lines of an order under a minimum value. On an invoiced order (of a plain client and of a
// branch paid by its head office, printed this month and before the last
// posting) the change goes to the invoice's own figure on the paying
// account, never to booked; on an open order the line, the item's and the
// order's totals and booked move in one change. Either way every account
// equals its re-total from the rows, and a fresh Balance Account or Balance
// Order moves nothing.
#include <gtest/gtest.h>

#include <QApplication>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "didodevo/accounts/trial_balance.h"
#include "didodevo/app/corvan_app.h"
#include "didodevo/business/credit_check.h"
#include "didodevo/clients/client_invoice_balance.h"
#include "didodevo/commands/invoice_rebalance.h"
#include "didodevo/orders/delivery_charge.h"
#include "didodevo/orders/item_actions.h"
#include "didodevo/orders/order_account.h"
#include "didodevo/orders/windows/item_list.h"
#include "didodevo/orders/windows/order_details.h"
#include "didodevo/pricing/windows/service_link_bulk.h"
#include "didodevo/orders/order_commands.h"
#include "didodevo/orders/invoice_alteration.h"
#include "didodevo/data/settings/security_word.h"
#include "didodevo/orders/windows/service_link_list.h"
#include "didodevo/pricing/windows/service_link_form.h"
#include "helpers/pel2dll/record_edit.h"
#include "peldll/app/colour_schemes.h"
#include "tests/didodevo/orders/account_folder_fixture.h"
#include "tests/support/account_check.h"
#include "tests/support/failed_read_sweep.h"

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
using runtime::Date;
using runtime::Value;

constexpr double kEdging = 30;  // a service priced by the piece

class OrderValueAccounts : public AccountFolder {
 protected:
  void SetUp() override {
    AccountFolder::SetUp();
    windows_testing::App();
    app_ = std::make_unique<didodevo::CORVANAPP>();
    app_->nSecurity = 0x7FFFFFFF;
    peldll::ModuleID(kModuleOrderEntry);
    account_testing::AddRow<SERVICE>({{"SERVICEREF", kEdging}, {"TYPE", std::string("EDGE WORK")}, {"PRICING", 1.0}});
    // Printed invoices may be altered for a year.
    GLASS glass;
    ASSERT_TRUE(glass.goTop());
    pel2dll::RecordEdit edit(glass, pel2dll::EditMode::kLock);
    ASSERT_TRUE(edit && edit.put("INVDAYS", 400.0) && edit.commit());
  }
  void TearDown() override {
    peldll::ModuleID(-1);
    app_.reset();
    AccountFolder::TearDown();
  }

  // The last day of last month: the month-end posting.
  Date MonthEnd() const { return Date::FromYmd(today_.year(), today_.month(), 1).addDays(-1); }

  static items::ServiceRow Edging(double rate) {
    items::ServiceRow s;
    s.SERVICEREF = static_cast<int64_t>(kEdging);
    s.SERVCOST = rate;
    s.UNITS = 1;
    s.fixedRate = true;
    return s;
  }
  // The tables a window on the order's first item stands on.
  struct OnItem {
    DELIVERYLIST items;
    INVOICE header;
    CLIENTPARENT client;
    bool StandOn(double order, double clientRef) {
      return header.setOrder("IORDER") && header.seek(Value(order)) && client.setOrder("CLREF") &&
             client.seek(Value(clientRef)) && StandOnGoods(items, order);
    }
  };
  // The order's first item saved again as the item form saves an edit: a
  // sheet of a square metre a piece at rate, with the services given added.
  void SaveEdit(double order, double clientRef, double rate, int pieces, const items::ServiceRows& add) {
    OnItem on;
    ASSERT_TRUE(on.StandOn(order, clientRef));
    DELSERV services;
    items::ItemRow row = account_testing::Row(1000, 1000, rate);
    row.PIECES = pieces;
    row.METRES = pieces;
    row.NETT = runtime::Round(pieces * rate, 2);
    items::ItemWriteRequest request;
    request.isNew = false;
    request.rates = CurrentOrderRates();
    request.today = today_;
    request.services = add;
    const auto saved = items::ITEMSAVETEMPLATE(on.items, services, on.header, &on.client, {row}, request);
    ASSERT_TRUE(saved.ok) << saved.message;
  }
  // The item window's Services page over the order's first item, in
  // tables of its own, given to act.
  void OnServicesList(double order, double clientRef, const std::function<void(ORDERITEMSERVICELIST&)>& act) {
    OnItem on;
    ASSERT_TRUE(on.StandOn(order, clientRef));
    ORDERITEMSERVICELIST list(nullptr, on.items, on.header, &on.client);
    act(list);
  }
  // Add on the list: the edging chosen in the service form at cost, Save.
  void ListAdd(double order, double clientRef, double cost) {
    OnServicesList(order, clientRef, [&](ORDERITEMSERVICELIST& list) {
      list.ADDRECORD();
      const auto forms = list.findChildren<pricing::SERVICELINKFORMITEM*>();
      ASSERT_EQ(forms.size(), 1);
      pricing::SERVICELINKFORMITEM& form = *forms.front();
      form.ChooseService(kEdging);
      form.mCOST->setValue(Value(cost));
      EXPECT_TRUE(form.SaveButton()) << (sink_.boxes.empty() ? std::string() : sink_.boxes.back().text);
    });
  }
  // Delete on the list, standing on the item's first service.
  void ListDelete(double order, double clientRef) {
    OnServicesList(order, clientRef, [&](ORDERITEMSERVICELIST& list) {
      ASSERT_FALSE(list.services().eof());
      list.DELETERECORD();
    });
  }
  // Balance Order from the order's item list; "" when it changed nothing.
  static std::string BalanceOrderMoves(double order, double clientRef) {
    INVOICE header;
    CLIENTPARENT client;
    DELIVERYLIST items;
    DELSERV services;
    if (!header.setOrder("IORDER") || !header.seek(Value(order))) return "no order";
    (void)client.setOrder("CLREF");
    (void)client.seek(Value(clientRef));
    const double cost = account_testing::Num(header, "COST"), bal = account_testing::Num(header, "BAL");
    if (!INVOICEBALANCE(items, header, &services, true)) return "not balanced";
    (void)header.seek(Value(order));
    if (account_testing::Num(header, "COST") != cost || account_testing::Num(header, "BAL") != bal)
      return "Balance Order moved COST " + runtime::NTrim(cost) + " to " +
             runtime::NTrim(account_testing::Num(header, "COST"));
    return {};
  }
  static double ValueOf(double order) {
    INVOICE header;
    EXPECT_TRUE(header.setOrder("IORDER") && header.seek(Value(order)));
    return header.BalanceAmount();
  }
  static double ItemNum(double order, const char* column) {
    DELIVERYLIST items;
    EXPECT_TRUE(StandOnGoods(items, order));
    return account_testing::Num(items, column);
  }
  static std::string AllAgree() {
    std::string out;
    for (const double account : {kPlain, kHead, kOtherHead}) out += Agrees(account);
    return out;
  }

  enum class Path { kRate, kPieces, kItemFormService, kListAdd, kListDelete };
  // The order's first item changed along path: its rate 100 to 150, its
  // pieces 1 to 2, an edging of 50.00 added or its edging deleted.
  void Change(Path path, double order, double clientRef) {
    switch (path) {
      case Path::kRate:
        return SaveEdit(order, clientRef, 150, 1, {});
      case Path::kPieces:
        return SaveEdit(order, clientRef, 100, 2, {});
      case Path::kItemFormService:
        return SaveEdit(order, clientRef, 100, 1, {Edging(50)});
      case Path::kListAdd:
        return ListAdd(order, clientRef, 50);
      case Path::kListDelete:
        return ListDelete(order, clientRef);
    }
  }

  std::unique_ptr<didodevo::CORVANAPP> app_;
};

TEST_F(OrderValueAccounts, AnInvoicedOrdersChangeGoesToItsInvoicesFigureOnThePayingAccount) {
  ASSERT_EQ(accounts::PostTrialBalance({MonthEnd(), true, false, false}).outcome, accounts::AtbOutcome::kPosted);
  struct Client {
    double ref, account;
  };
  const Client clients[] = {{kPlain, kPlain}, {kBranch, kHead}};
  const Date printedOn[] = {today_, today_.addDays(-62)};
  struct Edit {
    const char* what;
    Path path;
    bool withService;  // the order carries an edging before it is invoiced
  };
  const Edit edits[] = {
      {"the item form saves a rate of 150", Path::kRate, false},
      {"the item form saves two pieces", Path::kPieces, false},
      {"the item form saves an added service", Path::kItemFormService, false},
      {"the services list adds a service", Path::kListAdd, false},
      {"the services list deletes a service", Path::kListDelete, true},
  };
  for (const Edit& e : edits) {
    for (const Client& c : clients) {
      for (const Date& printed : printedOn) {
        SCOPED_TRACE(std::string(e.what) + ", client " + runtime::NTrim(c.ref) + ", printed " + runtime::DTOC(printed));
        const double order = TakeOrder(c.ref, 100);
        if (e.withService) SaveEdit(order, c.ref, 100, 1, {Edging(50)});
        Pay(c.ref, 25, today_, order);
        Invoice(order, printed);
        ASSERT_EQ(AllAgree(), "") << "before the edit";
        const double booked = account_testing::Held(c.account).booked;
        const double before = ValueOf(order);
        Change(e.path, order, c.ref);
        EXPECT_NE(ValueOf(order), before) << "the edit changed the invoice";
        EXPECT_EQ(account_testing::Held(c.account).booked, booked) << "nothing of an invoice is booked";
        EXPECT_EQ(AllAgree(), "");
        EXPECT_EQ(BalanceOrderMoves(order, c.ref), "") << "the invoice's figures are the order's";
        EXPECT_EQ(AllAgree(), "");
      }
    }
  }
}

// Each table Balance Order opens made unreadable in turn and each of its
// tags damaged each way, on an invoiced order with a service and a
// payment: refused naming a table with the order and its account as they
// were, or balanced as on the sound folder.
TEST_F(OrderValueAccounts, EveryFailedReadOfABalanceOrderIsRefusedByNameOrBalancesAsSound) {
  const double order = TakeOrder(kBranch, 100);
  SaveEdit(order, kBranch, 100, 1, {Edging(50)});
  Pay(kBranch, 25, today_, order);
  Invoice(order, today_.addDays(-3));
  glass_testing::FailedReadSweep sweep(folder_.path());
  sweep.Run("Balance Order", [order] {
    OnItem on;
    DELSERV services;
    const bool balanced = on.StandOn(order, kBranch) && RetotalOrder(on.items, on.header, &services, &on.client, true);
    return glass_testing::SweepOutcome{balanced ? "balanced" : "", ""};
  });
}

TEST_F(OrderValueAccounts, TheServicesListMovesTheLineTheTotalsAndBookedOfAnOpenOrderInOneChange) {
  struct Client {
    double ref, account;
  };
  for (const Client& c : {Client{kPlain, kPlain}, Client{kBranch, kHead}}) {
    for (const bool adding : {true, false}) {
      SCOPED_TRACE(std::string(adding ? "Add" : "Delete") + ", client " + runtime::NTrim(c.ref));
      const double order = TakeOrder(c.ref, 100);
      if (!adding) SaveEdit(order, c.ref, 100, 1, {Edging(50)});
      ASSERT_EQ(AllAgree(), "") << "before";
      const double cost = ValueOf(order);
      if (adding)
        ListAdd(order, c.ref, 50);
      else
        ListDelete(order, c.ref);
      const double moved = adding ? 50 : -50;
      EXPECT_DOUBLE_EQ(ItemNum(order, "SERVICES"), adding ? 50 : 0) << "the item's services";
      EXPECT_DOUBLE_EQ(ItemNum(order, "DEBIT"), 100 + (adding ? 50 : 0)) << "the item's debit";
      EXPECT_DOUBLE_EQ(ValueOf(order), cost + moved) << "the order's COST takes the line at once";
      EXPECT_EQ(AllAgree(), "") << "then Balance Account";
      EXPECT_EQ(BalanceOrderMoves(order, c.ref), "");
      Invoice(order, today_);
      EXPECT_EQ(AllAgree(), "") << "then the invoice";
    }
  }
}

// Change Invoice Date and its two variants move an invoice's outstanding
// money from its old date's figures to the new date's, real-time and as at
// the posting alike, so the monthly credit check counts it by the date it
// now carries.
TEST_F(OrderValueAccounts, AnInvoicesDateChangedMovesItsMoneyToTheNewDatesFigures) {
  const Date atb = MonthEnd();
  ASSERT_EQ(accounts::PostTrialBalance({atb, true, false, false}).outcome, accounts::AtbOutcome::kPosted);
  struct Move {
    const char* what;
    Date from, to;
  };
  const Move moves[] = {
      {"to an older month", atb.addDays(-40), atb.addDays(-100)},
      {"to a newer month before the posting", atb.addDays(-100), atb.addDays(-5)},
      {"past the posting, to today", atb.addDays(-100), today_},
      {"from today back before the posting", today_, atb.addDays(-40)},
  };
  struct Kind {
    const char* what;
    DateChange kind;
  };
  const Kind kinds[] = {{"invoice date", DateChange::kInvoice},
                        {"delivery and invoice dates", DateChange::kDeliveryAndInvoice},
                        {"into-despatch date", DateChange::kIntoDespatch}};
  double ref = 500;
  for (const Kind& k : kinds) {
    for (const Move& m : moves) {
      SCOPED_TRACE(std::string(k.what) + " " + m.what + ", " + runtime::DTOC(m.from) + " to " + runtime::DTOC(m.to));
      // A client of its own per case: its limits leave room for 100.00 more.
      ++ref;
      account_testing::AddRow<CLIENT>(
          {{"CLIENTREF", ref}, {"SEARCHNAME", std::string("DATED GLASS")}, {"LIMIT", 100000.0}});
      const double order = TakeOrder(ref, 200);
      if (k.kind == DateChange::kIntoDespatch) {
        INVOICE header;
        ASSERT_TRUE(header.setOrder("IORDER") && header.seek(Value(order)));
        ASSERT_TRUE(TagIntoDespatch(header, 0, m.to, m.to));
      }
      Pay(ref, 25, atb.addDays(-45), order);
      Invoice(order, m.from);
      Pay(ref, 10, today_, order);
      ASSERT_EQ(Agrees(ref), "") << "before";
      const double owed = account_testing::Held(ref).now;
      {
        CLIENT c;
        ASSERT_TRUE(c.setOrder("CLREF") && c.seek(Value(ref)));
        pel2dll::RecordEdit edit(c, pel2dll::EditMode::kLock);
        ASSERT_TRUE(edit && edit.put("LIMIT", owed + 100) && edit.put("MLIMIT", owed + 100) && edit.commit());
      }
      INVOICE header;
      ASSERT_TRUE(header.setOrder("IORDER") && header.seek(Value(order)));
      ASSERT_TRUE(ChangeOrderDates(header, k.kind, m.to));
      ASSERT_TRUE(header.seek(Value(order)));
      EXPECT_EQ(account_testing::DateIn(header, "PRINTEDI"), m.to);
      EXPECT_EQ(account_testing::DateIn(header, "DELDATE").isBlank(), k.kind == DateChange::kInvoice);
      EXPECT_EQ(Agrees(ref), "");
      // The real-time figures are aged against the posting: its month and
      // after are the current month.
      const bool current = m.to.year() * 12 + m.to.month() >= atb.year() * 12 + atb.month();
      const auto allows = [&](double amount) {
        CLIENTLOOKUP c;
        EXPECT_TRUE(c.setOrder("CLREF") && c.seek(Value(ref)));
        return CheckLimitWith(c, nullptr, "Order Added", amount, false, false, {});
      };
      EXPECT_EQ(allows(120), false) << "the total limit counts the invoice whatever its date";
      EXPECT_EQ(allows(50), true);
      {
        CLIENT c;
        ASSERT_TRUE(c.setOrder("CLREF") && c.seek(Value(ref)));
        pel2dll::RecordEdit edit(c, pel2dll::EditMode::kLock);
        ASSERT_TRUE(edit && edit.put("LIMIT", 100000.0) && edit.commit());
      }
      EXPECT_EQ(allows(120), !current) << "the monthly limit counts it only in the current month";
    }
  }
  // An order never tagged into despatch has no such date: the change is
  // refused in words and the printed invoice stays as it was.
  const double order = TakeOrder(kPlain, 200);
  Pay(kPlain, 25, today_, order);
  Invoice(order, atb.addDays(-40));
  INVOICE header;
  ASSERT_TRUE(header.setOrder("IORDER") && header.seek(Value(order)));
  const std::string before = account_testing::Balances(kPlain);
  const Date delivered = account_testing::DateIn(header, "DELDATE");
  sink_.boxes.clear();
  EXPECT_FALSE(ChangeOrderDates(header, DateChange::kIntoDespatch, today_));
  ASSERT_FALSE(sink_.boxes.empty());
  EXPECT_EQ(sink_.boxes.back().text, kNoIntoDespatchDateText + runtime::NTrim(order));
  ASSERT_TRUE(header.seek(Value(order)));
  EXPECT_EQ(account_testing::DateIn(header, "PRINTEDI"), atb.addDays(-40));
  EXPECT_EQ(account_testing::DateIn(header, "DELDATE"), delivered);
  EXPECT_EQ(account_testing::Balances(kPlain), before);
  EXPECT_EQ(Agrees(kPlain), "");
}

// Every other command that changes an order's value moves the account that
// pays for it by what the order's value moved, in its own change: booked
// for an open order, the invoice's own figure (real-time and as at the
// posting) for one printed today or before the last posting. After each,
// every account equals its re-total and a Balance Account moves nothing.
TEST_F(OrderValueAccounts, EveryOtherCommandThatChangesAnOrdersValueMovesItsAccount) {
  const Date atb = MonthEnd();
  ASSERT_EQ(accounts::PostTrialBalance({atb, true, false, false}).outcome, accounts::AtbOutcome::kPosted);
  app_->settings.NDELCHARGE = {40, 0, 0, 0, 0, 0, 0, 0, 0};
  enum class Command {
    kTransferToNew,
    kTransferToOpen,
    kChargeOn,
    kChargeOff,
    kBalanceOrder,
    kInvoiceRun,
    kCreditToZero
  };
  struct Case {
    const char* what;
    Command command;
    bool printedOnly;
  };
  const Case commands[] = {
      {"Transfer Item(s) to a new order", Command::kTransferToNew, false},
      {"Transfer Item(s) to an open order", Command::kTransferToOpen, false},
      {"Add Delivery Charge", Command::kChargeOn, false},
      {"Delete Delivery Charge", Command::kChargeOff, false},
      {"Balance Order over lines that drifted", Command::kBalanceOrder, false},
      {"the invoice run's re-total over lines that drifted", Command::kInvoiceRun, false},
      {"Balance To $0 By Adding A Credit", Command::kCreditToZero, true},
  };
  struct Client {
    double ref, account;
  };
  const Client clients[] = {{kPlain, kPlain}, {kBranch, kHead}};
  // Blank: left open.
  const Date states[] = {Date(), today_, atb.addDays(-40)};
  const auto onOrder = [](INVOICE& header, double order) {
    return header.setOrder("IORDER") && header.seek(Value(order));
  };
  const auto put = [&](double order, const char* column, const Value& v) {
    INVOICE header;
    ASSERT_TRUE(onOrder(header, order));
    pel2dll::RecordEdit edit(header, pel2dll::EditMode::kLock);
    ASSERT_TRUE(edit && edit.put(column, v) && edit.commit());
  };
  for (const Case& k : commands) {
    for (const Client& c : clients) {
      for (const Date& printed : states) {
        if (k.printedOnly && printed.isBlank()) continue;
        SCOPED_TRACE(std::string(k.what) + ", client " + runtime::NTrim(c.ref) + ", " +
                     (printed.isBlank() ? std::string("open") : "printed " + runtime::DTOC(printed)));
        const double order = TakeOrder(c.ref, 100);
        AddSheet(order, c.ref, 100);
        const double other = k.command == Command::kTransferToOpen ? TakeOrder(c.ref, 80) : 0;
        if (k.command == Command::kChargeOn || k.command == Command::kChargeOff) put(order, "DELCHGTYPE", Value(1.0));
        if (k.command == Command::kChargeOff) {
          OnItem on;
          ASSERT_TRUE(on.StandOn(order, c.ref));
          ASSERT_TRUE(DELIVERYCHARGEADD(on.header, &on.client));
        }
        Pay(c.ref, 25, today_, order);
        if (!printed.isBlank()) Invoice(order, printed);
        if (k.command == Command::kBalanceOrder || k.command == Command::kInvoiceRun) {
          // A line whose stored rate no longer agrees with its amounts: the
          // re-total prices it again, and the order's value moves.
          glass_test::AccountsLeftOff drift("A line's rate is written by hand, its order not re-totalled.");
          DELIVERYLIST lines;
          ASSERT_TRUE(StandOnGoods(lines, order));
          pel2dll::RecordEdit edit(lines, pel2dll::EditMode::kLock);
          ASSERT_TRUE(edit && edit.put("COST", Value(133.0)) && edit.commit());
        }
        ASSERT_EQ(AllAgree(), "") << "before the command";
        const double before = ValueOf(order);
        OnItem on;
        ASSERT_TRUE(on.StandOn(order, c.ref));
        switch (k.command) {
          case Command::kTransferToNew:
          case Command::kTransferToOpen: {
            DELIVERYLIST lines;
            ASSERT_TRUE(StandOnGoods(lines, order));
            ASSERT_TRUE(lines.skip(1) && !lines.eof() && account_testing::Num(lines, "ORDER") == order);
            const int64_t to = TransferItems(on.header, lines, {lines.recNo()}, other);
            EXPECT_GT(to, 0);
            if (other != 0) {
              EXPECT_EQ(to, static_cast<int64_t>(other));
            }
            break;
          }
          case Command::kChargeOn:
          case Command::kChargeOff:
            EXPECT_TRUE(DELIVERYCHARGEADD(on.header, &on.client));
            break;
          case Command::kBalanceOrder: {
            DELSERV services;
            EXPECT_TRUE(RetotalOrder(on.items, on.header, &services, &on.client, true));
            break;
          }
          case Command::kInvoiceRun:
            (void)commands::RebalanceInvoices(commands::RebalanceKind::kInvoices, true, false, CurrentOrderRates());
            break;
          case Command::kCreditToZero: {
            INVOICE orders;
            (void)orders.setOrder("IORDER");
            ASSERT_TRUE(orders.seek(Value(order)));
            const clients::OrderRun run = clients::CLIENTINVOICEBALANCE2ZERO(orders, &on.client, today_.addDays(1), {});
            EXPECT_GT(run.credited, 0);
            INVOICE header;
            ASSERT_TRUE(onOrder(header, order));
            EXPECT_EQ(account_testing::Num(header, "BAL"), 0);
            break;
          }
        }
        // An open order's charge is not in its value (its COST) until it is invoiced.
        const bool charge = k.command == Command::kChargeOn || k.command == Command::kChargeOff;
        if (k.command != Command::kCreditToZero && k.command != Command::kInvoiceRun &&
            !(charge && printed.isBlank())) {
          EXPECT_NE(ValueOf(order), before) << "the command changed the order's value";
        }
        EXPECT_EQ(AllAgree(), "");
      }
    }
  }
}

// Transfer Item(s) To Another Invoice re-totals both orders with their
// minimum, the client's own as the company's, whichever order it leaves and
// whichever it reaches: each is worth the minimum still, a Balance Order
// after it moves nothing and every account equals its re-total.
TEST_F(OrderValueAccounts, TransferItemsKeepsTheMinimumOfBothOrders) {
  enum class Minimum { kClients, kCompanys };
  const auto setMinimum = [&](Minimum m, double value) {
    CLIENT c;
    ASSERT_TRUE(c.setOrder("CLREF") && c.seek(Value(kPlain)));
    pel2dll::RecordEdit edit(c, pel2dll::EditMode::kLock);
    ASSERT_TRUE(edit && edit.put("MINORDVAL", m == Minimum::kClients ? value : 0.0) && edit.commit());
    app_->settings.AINVMIN =
        m == Minimum::kCompanys ? std::array<double, 4>{value, value, value, value} : std::array<double, 4>{};
  };
  const auto cost = [](double order) {
    INVOICE header;
    EXPECT_TRUE(header.setOrder("IORDER") && header.seek(Value(order)));
    return account_testing::Num(header, "COST");
  };
  for (const Minimum m : {Minimum::kClients, Minimum::kCompanys}) {
    for (const bool printed : {false, true}) {
      for (const bool toOpen : {false, true}) {
        SCOPED_TRACE(std::string(m == Minimum::kClients ? "the client's minimum" : "the company's minimum") +
                     (printed ? ", from a printed invoice" : ", from an open order") +
                     (toOpen ? ", to an open order" : ", to a new order"));
        setMinimum(m, 150);
        // Two items of 53.50: the order is worth the minimum.
        const double order = TakeOrder(kPlain, 53.5);
        AddSheet(order, kPlain, 107);
        const double other = toOpen ? TakeOrder(kPlain, 20) : 0;
        if (printed) Invoice(order, today_);
        ASSERT_EQ(cost(order), 150);
        ASSERT_EQ(AllAgree(), "") << "before the transfer";
        OnItem on;
        ASSERT_TRUE(on.StandOn(order, kPlain));
        DELIVERYLIST lines;
        ASSERT_TRUE(StandOnGoods(lines, order));
        const int64_t to = TransferItems(on.header, lines, {lines.recNo()}, other);
        ASSERT_GT(to, 0);
        EXPECT_EQ(cost(order), 150) << "the order it leaves";
        EXPECT_EQ(cost(static_cast<double>(to)), 150) << "the order it reaches";
        EXPECT_EQ(AllAgree(), "");
        EXPECT_EQ(BalanceOrderMoves(order, kPlain), "");
        EXPECT_EQ(BalanceOrderMoves(static_cast<double>(to), kPlain), "");
        EXPECT_EQ(AllAgree(), "") << "after Balance Order";
        setMinimum(m, 0);
      }
    }
  }
}

// An order under a minimum order value (the client's own, or the company's
// invoice minimum) is worth the minimum: booked takes the order's value
// after each save, not the lines' debits, and the invoice takes all of it.
TEST_F(OrderValueAccounts, AnOrderUnderAMinimumBooksItsValueNotItsLines) {
  enum class Minimum { kClients, kCompanys };
  for (const Minimum m : {Minimum::kClients, Minimum::kCompanys}) {
    SCOPED_TRACE(m == Minimum::kClients ? "the client's minimum order value" : "the company's invoice minimum");
    if (m == Minimum::kClients) {
      CLIENT c;
      ASSERT_TRUE(c.setOrder("CLREF") && c.seek(Value(kPlain)));
      pel2dll::RecordEdit edit(c, pel2dll::EditMode::kLock);
      ASSERT_TRUE(edit && edit.put("MINORDVAL", 150.0) && edit.commit());
    } else {
      app_->settings.AINVMIN = {150, 150, 150, 150};
    }
    const double booked = account_testing::Held(kPlain).booked;
    const auto bookedNow = [&] { return runtime::Round(account_testing::Held(kPlain).booked - booked, 2); };
    const double order = TakeOrder(kPlain, 53.5);
    EXPECT_DOUBLE_EQ(ValueOf(order), 150) << "the order is raised to the minimum";
    EXPECT_DOUBLE_EQ(bookedNow(), 150) << "a first line below it";
    account_testing::SaveSheet(order, kPlain, 1000, 1000, 53.5, today_);
    EXPECT_DOUBLE_EQ(bookedNow(), 150) << "a second line still below it";
    account_testing::SaveSheet(order, kPlain, 1000, 1000, 53.5, today_);
    EXPECT_DOUBLE_EQ(ValueOf(order), 160.5);
    EXPECT_DOUBLE_EQ(bookedNow(), 160.5) << "a third line crossing it";
    {
      OnItem on;
      ASSERT_TRUE(on.StandOn(order, kPlain));
      DELSERV services;
      ASSERT_TRUE(DELETEORDERITEM(on.header, &on.client, services, on.items));
    }
    EXPECT_DOUBLE_EQ(ValueOf(order), 150);
    EXPECT_DOUBLE_EQ(bookedNow(), 150) << "one deleted back below it";
    EXPECT_EQ(AllAgree(), "");
    Invoice(order, today_);
    EXPECT_DOUBLE_EQ(bookedNow(), 0) << "nothing left booked after the invoice";
    EXPECT_EQ(AllAgree(), "");
    app_->settings.AINVMIN = {};
    CLIENT c;
    ASSERT_TRUE(c.setOrder("CLREF") && c.seek(Value(kPlain)));
    pel2dll::RecordEdit edit(c, pel2dll::EditMode::kLock);
    ASSERT_TRUE(edit && edit.put("MINORDVAL", 0.0) && edit.commit());
  }
}

// Bulk Services from the order's Items page, Save and then Delete, on an
// open order and on an invoice printed today or before the last posting
// (not delivered): each item's change moves the paying account by what
// the order's value moved, booked or the invoice's own figure.
TEST_F(OrderValueAccounts, BulkServicesMoveTheAccountByWhatTheOrdersValueMoved) {
  const Date atb = MonthEnd();
  ASSERT_EQ(accounts::PostTrialBalance({atb, true, false, false}).outcome, accounts::AtbOutcome::kPosted);
  struct Client {
    double ref, account;
  };
  for (const Client& c : {Client{kPlain, kPlain}, Client{kBranch, kHead}}) {
    for (const Date& printed : {Date(), today_, atb.addDays(-40)}) {
      SCOPED_TRACE("client " + runtime::NTrim(c.ref) + ", " +
                   (printed.isBlank() ? std::string("open") : "printed " + runtime::DTOC(printed)));
      const double order = TakeOrder(c.ref, 100);
      if (!printed.isBlank()) Invoice(order, printed);
      ASSERT_EQ(AllAgree(), "") << "before";
      for (const bool adding : {true, false}) {
        SCOPED_TRACE(adding ? "Save" : "Delete");
        const double before = ValueOf(order);
        auto orders = std::make_shared<INVOICE>();
        ASSERT_TRUE(orders->setOrder("IORDER") && orders->seek(Value(order)));
        ORDERDETAILS w(nullptr, orders, false, kItemsPage, 0);
        auto* list = qobject_cast<ORDERITEMLIST*>(w.pageOfId(kItemsPage));
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(w.MenuCommand("SERVICEBULK"));
        auto* form = qobject_cast<pricing::SERVICELINKFORMBULK*>(list->lastBulkForm());
        ASSERT_NE(form, nullptr);
        form->ChooseService(kEdging);
        if (adding) {
          form->mSERVCOST->setValue(50.0);
          form->mUNITS->setValue(1.0);
          ASSERT_TRUE(form->SaveButton());
        } else {
          sink_.answer = true;
          (void)form->DELETESERVICESBUTTON();
        }
        QApplication::processEvents();
        EXPECT_NE(ValueOf(order), before) << "the service moved the order's value";
        EXPECT_EQ(AllAgree(), "");
      }
    }
  }
}

// "Allow Alterations To An Invoice Post Printing" on every road that
// changes a printed invoice's items or services: the item form's save, the
// item's Services form and Bulk Services' Save and Delete. Each stands only
// for a user holding the right within INVDAYS days of the printing; a
// refusal is told and leaves the order's totals, its service lines and the
// client's balances as they were.
TEST_F(OrderValueAccounts, APrintedInvoiceIsAlteredOnlyWithTheRightWithinItsDays) {
  peldll::ModuleID(-1);  // Clients > Orders: neither Order Entry nor Production
  enum class Road { kItemForm, kServicesForm, kBulkSave, kBulkDelete };
  const std::pair<Road, const char*> roads[] = {{Road::kItemForm, "the item form's Save"},
                                                {Road::kServicesForm, "the item's Services form"},
                                                {Road::kBulkSave, "Bulk Services' Save"},
                                                {Road::kBulkDelete, "Bulk Services' Delete"}};
  const struct User {
    const char* name;
    uint32_t word;
    int daysAgo;  // printed; INVDAYS is 400
    bool stands;
  } users[] = {
      {"without the right", didodevo::rights::kOrderEntry, 0, false},
      {"with the right, inside its days", didodevo::rights::kOrderEntry | didodevo::rights::kAlterInvoicePostPrinting,
       400, true},
      {"with the right, past its days", didodevo::rights::kOrderEntry | didodevo::rights::kAlterInvoicePostPrinting,
       401, false},
  };
  const auto lines = [](double order) {
    DELIVERYLIST items;
    DELSERV services;
    int n = 0;
    if (!StandOnGoods(items, order)) return -1;
    const double delref = account_testing::Num(items, "DELREF");
    for (bool more = services.goTop(); more && !services.eof(); more = services.skip(1))
      n += !services.deleted() && account_testing::Num(services, "DELREF") == delref;
    return n;
  };
  const auto said = [this](const std::string& text) {
    for (const auto& b : sink_.boxes)
      if (b.text.find(text) != std::string::npos) return true;
    return false;
  };
  const auto totals = [](double order) {
    INVOICE header;
    if (!header.setOrder("IORDER") || !header.seek(Value(order))) return std::string("no order");
    std::ostringstream out;
    for (const char* c : {"COST", "STAX", "BAL", "DELIVCHG"}) out << c << "=" << account_testing::Num(header, c) << " ";
    return out.str();
  };
  for (const auto& [road, roadName] : roads) {
    for (const User& u : users) {
      SCOPED_TRACE(std::string(roadName) + ", a user " + u.name);
      app_->nSecurity = 0x7FFFFFFF;
      const double order = TakeOrder(kPlain, 100);
      if (road == Road::kBulkDelete) ListAdd(order, kPlain, 20);  // a service to take off
      Invoice(order, today_.addDays(-u.daysAgo));
      const std::string before = totals(order), balances = account_testing::Balances(kPlain);
      const int linesBefore = lines(order);
      app_->nSecurity = static_cast<int32_t>(u.word);
      sink_.boxes.clear();
      switch (road) {
        case Road::kItemForm: {
          OnItem on;
          ASSERT_TRUE(on.StandOn(order, kPlain));
          DELSERV services;
          items::ItemRow row = account_testing::Row(1000, 1000, 150);
          items::ItemWriteRequest request;
          request.isNew = false;
          request.rates = CurrentOrderRates();
          request.today = today_;
          const auto saved = items::ITEMSAVETEMPLATE(on.items, services, on.header, &on.client, {row}, request);
          EXPECT_EQ(saved.ok, u.stands) << saved.message;
          if (!u.stands) {
            EXPECT_EQ(saved.message, kPrintedInvoiceText);
          }
          break;
        }
        case Road::kServicesForm:
          OnServicesList(order, kPlain, [&](ORDERITEMSERVICELIST& list) {
            list.ADDRECORD();
            const auto forms = list.findChildren<pricing::SERVICELINKFORMITEM*>();
            ASSERT_EQ(forms.size(), 1);
            pricing::SERVICELINKFORMITEM& form = *forms.front();
            // The form shows read only to a refused user; its save is judged all the same.
            form.ChooseService(kEdging);
            form.mCOST->setValue(Value(50.0));
            EXPECT_EQ(form.SaveButton(), u.stands);
          });
          break;
        case Road::kBulkSave:
        case Road::kBulkDelete: {
          auto orders = std::make_shared<INVOICE>();
          ASSERT_TRUE(orders->setOrder("IORDER") && orders->seek(Value(order)));
          ORDERDETAILS w(nullptr, orders, false, kItemsPage, 0);
          auto* list = qobject_cast<ORDERITEMLIST*>(w.pageOfId(kItemsPage));
          ASSERT_NE(list, nullptr);
          EXPECT_TRUE(w.MenuCommand("SERVICEBULK"));
          auto* form = qobject_cast<pricing::SERVICELINKFORMBULK*>(list->lastBulkForm());
          DELSERV bulkLines;
          OnItem on;
          if (!u.stands) {
            EXPECT_EQ(form, nullptr) << "refused as the form would open";
            // As another workstation's list would have read the order before it was printed.
            pricing::BulkContext c;
            (void)bulkLines.setOrder("DELSERV");
            ASSERT_TRUE(on.StandOn(order, kPlain));
            c.lines = &bulkLines.table();
            c.item = &on.items.table();
            c.header = &on.header.table();
            c.client = &on.client.table();
            c.selected = {on.items.recNo()};
            c.listRows = 1;
            ValueMoveHooks moving = MoveAccountWith(on.header, &on.client, [&](pel3dll::ScopedChange& change) {
              return INVOICEBALANCE(on.items, on.header, &bulkLines, true, false, &change);
            });
            c.account = moving.account;
            c.retotal = std::move(moving.retotal);
            c.book = std::move(moving.book);
            form = new pricing::SERVICELINKFORMBULK(nullptr, std::move(c));
          }
          ASSERT_NE(form, nullptr);
          form->ChooseService(kEdging);
          if (road == Road::kBulkSave) {
            form->mSERVCOST->setValue(25.0);
            form->mUNITS->setValue(1.0);
            EXPECT_EQ(form->SAVEDATA().done, u.stands ? 1 : 0);
          } else {
            sink_.answer = true;
            EXPECT_EQ(form->DELETESERVICESBUTTON().done, u.stands ? 1 : 0);
          }
          if (!u.stands) delete form;
          QApplication::processEvents();
          break;
        }
      }
      if (u.stands) {
        EXPECT_NE(totals(order), before);
        EXPECT_FALSE(said(kPrintedInvoiceText));
      } else {
        EXPECT_EQ(totals(order), before);
        EXPECT_EQ(lines(order), linesBefore);
        EXPECT_EQ(account_testing::Balances(kPlain), balances);
        if (road != Road::kItemForm && road != Road::kServicesForm) {
          EXPECT_TRUE(said(kPrintedInvoiceText));
        }
      }
      EXPECT_EQ(AllAgree(), "");
    }
  }
  app_->nSecurity = 0x7FFFFFFF;
}

}  // namespace
}  // namespace didodevo::orders
