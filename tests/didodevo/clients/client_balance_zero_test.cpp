// Balance To $0 from the client window's Orders page: a plain client's and
// a branch's invoices of this month and one, two and three months back are
// each credited off the invoice's own date, so every account equals its
// re-total bucket by bucket and a fresh Balance Account moves nothing; an
// invoice another workstation transfers to another client, or deletes,
// while the run is at its first order is left out and named.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "didodevo/app/corvan_app.h"
#include "didodevo/clients/client_invoice_balance.h"
#include "didodevo/clients/client_rules.h"
#include "didodevo/clients/windows/client_details.h"
#include "didodevo/clients/windows/client_orders.h"
#include "didodevo/orders/order_commands.h"
#include "didodevo/orders/windows/order_list_actions.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel3dll/record_lock.h"
#include "peldll/app/colour_schemes.h"
#include "tests/didodevo/orders/account_folder_fixture.h"
#include "tests/support/account_check.h"
#include "tests/support/fork_ready.h"

namespace didodevo::clients {
namespace {

using orders::account_testing::Agrees;
using orders::account_testing::kBranch;
using orders::account_testing::kHead;
using orders::account_testing::kOtherHead;
using orders::account_testing::kPlain;
using orders::account_testing::Num;
using runtime::Date;
using runtime::Value;

class BalanceToZero : public orders::account_testing::AccountFolder {
 protected:
  void SetUp() override {
    AccountFolder::SetUp();
    windows_testing::App();
    app_ = std::make_unique<didodevo::CORVANAPP>();
    app_->nSecurity = 0x7FFFFFFF;
    peldll::ModuleID(kModuleAccounts);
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
  static std::string AllAgree() {
    std::string out;
    for (const double account : {kPlain, kHead, kOtherHead}) out += Agrees(account);
    return out;
  }
  static double Figure(double order, const char* column) {
    INVOICE h;
    return h.setOrder("IORDER") && h.seek(Value(order)) ? Num(h, column) : -1;
  }
  // The credit lines written on the order.
  static int Credits(double order) {
    DELIVERY rows;
    int n = 0;
    for (bool more = rows.goTop(); more && !rows.eof(); more = rows.skip(1))
      if (!rows.deleted() && Num(rows, "ORDER") == order && Num(rows, "PAYREF") != 0) ++n;
    return n;
  }
  bool Told(const std::string& text) const {
    for (const auto& b : sink_.boxes)
      if (b.text == text) return true;
    return false;
  }

  std::unique_ptr<didodevo::CORVANAPP> app_;
};

TEST_F(BalanceToZero, EachCreditIsAgedOffItsInvoiceAndAnInvoiceNoLongerTheClientsIsLeftOutNamed) {
  enum class During { kNothing, kTransferred, kDeleted };
  struct Case {
    double client;
    During during;
  };
  // A deletion by hand leaves the account off its re-total: those last.
  const Case cases[] = {{kPlain, During::kNothing},      {kPlain, During::kTransferred}, {kBranch, During::kNothing},
                        {kBranch, During::kTransferred}, {kPlain, During::kDeleted},     {kBranch, During::kDeleted}};
  bool deletedByHand = false;
  for (const Case& k : cases) {
    const During during = k.during;
    {
      SCOPED_TRACE("client " + runtime::NTrim(k.client) +
                   (during == During::kNothing       ? ", nothing moved"
                    : during == During::kTransferred ? ", an invoice transferred during the run"
                                                     : ", an invoice deleted during the run"));
      // Invoices of this month and of one, two and three months back.
      std::vector<double> invoices;
      for (const int days : {0, 35, 65, 100}) {
        const double order = TakeOrder(k.client, 100 + days);
        orders::account_testing::Invoice(order, today_.addDays(-days));
        invoices.push_back(order);
      }
      if (!deletedByHand) {
        ASSERT_EQ(AllAgree(), "") << "before the run";
      }

      auto client = std::make_shared<CLIENTPARENT>();
      ASSERT_TRUE(client->setOrder("CLREF") && client->seek(Value(k.client)));
      CLIENTDETAILS window(nullptr, client, false, kTabOrders, nullptr);
      auto* page = qobject_cast<CLIENTORDER*>(window.pageOfId(kTabOrders));
      ASSERT_NE(page, nullptr);

      double moved = 0;
      double movedBal = 0;
      std::unique_ptr<glass_test::AccountsLeftOff> byHand;
      sink_.boxes.clear();
      const OrderStep step = [&](double order) {
        if (during == During::kNothing || moved != 0) return true;
        // Another workstation, while the run is at its first order.
        moved = order == invoices.back() ? invoices.front() : invoices.back();
        movedBal = Figure(moved, "BAL");
        INVOICE other;
        EXPECT_TRUE(other.setOrder("IORDER") && other.seek(Value(moved)));
        if (during == During::kTransferred) {
          std::string refusal;
          EXPECT_TRUE(orders::TransferOrder(other, kOtherHead, orders::TransferAgeingDate(), &refusal)) << refusal;
        } else {
          byHand = std::make_unique<glass_test::AccountsLeftOff>("Another program deletes the invoice's header.");
          pel2dll::RecordEdit edit(other, pel2dll::EditMode::kLock);
          EXPECT_TRUE(edit && edit.deleteRecord() && edit.commit());
        }
        return true;
      };
      const OrderRun run = CLIENTINVOICEBALANCE2ZERO(page->orders(), &window.client(), today_.addDays(1), step);
      byHand.reset();

      const int left = during == During::kNothing ? 0 : 1;
      EXPECT_EQ(run.credited, 4 - left);
      EXPECT_EQ(run.moved, left);
      for (const double order : invoices) {
        if (order == moved) continue;
        EXPECT_EQ(Figure(order, "BAL"), 0) << "invoice " << order;
      }
      if (during == During::kTransferred) {
        EXPECT_TRUE(Told(OrderTransferredText(moved)));
        EXPECT_EQ(Figure(moved, "CLIENTREF"), kOtherHead);
        EXPECT_EQ(Figure(moved, "BAL"), movedBal) << "no credit on another client's invoice";
        EXPECT_EQ(Credits(moved), 0);
      }
      if (during == During::kDeleted) {
        EXPECT_TRUE(Told(OrderGoneText(moved)));
        EXPECT_EQ(Credits(moved), 0);
      }
      if (during == During::kDeleted) deletedByHand = true;
      if (!deletedByHand) {
        EXPECT_EQ(AllAgree(), "") << "every bucket equals its re-total";
      }
      QApplication::processEvents();
    }
  }
}

// Another workstation holds an invoice the run has listed and re-dates it
// past the run's invoice date before letting it go: the run judges the
// invoice as it holds it and leaves it as it is, never crediting it off
// the date it read before the lock.
TEST_F(BalanceToZero, AnInvoiceReDatedWhileTheRunWaitsForItIsJudgedAsHeld) {
  const double order = TakeOrder(kPlain, 100);
  orders::account_testing::Invoice(order, today_);
  const double bal = Figure(order, "BAL");
  ASSERT_GT(bal, 0);
  const Date runDate = today_.addDays(1);
  auto client = std::make_shared<CLIENTPARENT>();
  ASSERT_TRUE(client->setOrder("CLREF") && client->seek(Value(kPlain)));
  CLIENTDETAILS window(nullptr, client, false, kTabOrders, nullptr);
  auto* page = qobject_cast<CLIENTORDER*>(window.pageOfId(kTabOrders));
  ASSERT_NE(page, nullptr);

  int ready[2], go[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(go), 0);
  glass_testing::ForkReady();
  const pid_t other = ::fork();
  ASSERT_GE(other, 0);
  if (other == 0) {
    // The other workstation: holds the invoice, then sets its date.
    INVOICE held;
    char c = held.setOrder("IORDER") && held.seek(Value(order)) && held.table().lockRecord() ? 'y' : 'n';
    (void)::write(ready[1], &c, 1);
    (void)::read(go[0], &c, 1);
    held.table().unlock();
    ::_exit(orders::SetInvoiceDate(held, Value(runDate.addDays(5))) ? 0 : 1);
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  bool waited = false;
  int status = -1;
  pel3dll::SetLockPause([&](int) {
    if (waited) return;
    waited = true;
    (void)::write(go[1], "g", 1);
    (void)::waitpid(other, &status, 0);
  });
  const OrderRun run = CLIENTINVOICEBALANCE2ZERO(page->orders(), &window.client(), runDate, {});
  pel3dll::SetLockPause([](int) {});
  if (!waited) {
    (void)::write(go[1], "g", 1);
    (void)::waitpid(other, &status, 0);
  }
  for (int fd : {ready[0], ready[1], go[0], go[1]}) ::close(fd);
  ASSERT_TRUE(waited) << "the run waited for the invoice";
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other workstation re-dated it";
  EXPECT_EQ(run.credited, 0);
  EXPECT_EQ(Credits(order), 0) << "no credit off the date read before the lock";
  EXPECT_EQ(Figure(order, "BAL"), bal);
  EXPECT_EQ(AllAgree(), "");
}

}  // namespace
}  // namespace didodevo::clients
