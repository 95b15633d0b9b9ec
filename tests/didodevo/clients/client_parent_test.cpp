// A client's parent changed: its money (invoices open, part paid and unpaid,
// what is booked and the deposit paid ahead) moves off the old paying
// account onto the new one in one change, so that every account equals its
// re-total from the rows and a fresh Balance Account changes nothing; a
// change that would leave money where no rule finds it is refused, nothing
// moved.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "didodevo/accounts/payment_rules.h"
#include "didodevo/accounts/trial_balance.h"
#include "didodevo/clients/client_rebalance.h"
#include "peldll/tables/row_lock.h"
#include "tests/didodevo/orders/account_folder_fixture.h"
#include "tests/support/failed_read_sweep.h"
#include "tests/support/held_elsewhere.h"
#include "tests/support/missing_table.h"
#include "tests/support/unreadable_table.h"

namespace didodevo::clients {
namespace {

using orders::account_testing::AccountFolder;
using orders::account_testing::Agrees;
using orders::account_testing::Balances;
using orders::account_testing::Invoice;
using orders::account_testing::kBranch;
using orders::account_testing::kHead;
using orders::account_testing::kOtherHead;
using orders::account_testing::kPlain;
using orders::account_testing::Num;
using orders::account_testing::Pay;

class ParentChange : public AccountFolder {
 protected:
  // The three changes, one after the other.
  struct Case {
    const char* what;
    double client, parent;
  };
  static constexpr Case kChanges[] = {
      {"a branch moved to another head office", kBranch, kOtherHead},
      {"a branch made a head office", kBranch, 0},
      {"a plain client made a branch", kPlain, kHead},
  };
  // Money of every kind on the client: an invoice unpaid (a month old), one
  // part paid, and an open order with a deposit paid ahead.
  void MoneyOf(double clientRef) {
    Invoice(TakeOrder(clientRef, 210), today_.addDays(-35));
    const double part = TakeOrder(clientRef, 120);
    Invoice(part, today_);
    Pay(clientRef, 50, today_, part);
    Pay(clientRef, 30, today_, TakeOrder(clientRef, 90));
  }
  static double ParentOf(double clientRef) {
    CLIENT c;
    EXPECT_TRUE(c.setOrder("CLREF") && c.seek(runtime::Value(clientRef)));
    return Num(c, "PARENT");
  }
  static bool Change(double clientRef, double parent) {
    CLIENTPARENT c;
    EXPECT_TRUE(c.setOrder("CLREF") && c.seek(runtime::Value(clientRef)));
    return ChangeParent(c, parent);
  }
  // Every account (a client without a parent) against its re-total.
  static std::string AllAgree() {
    std::string out;
    for (const double client : {kPlain, kHead, kBranch, kOtherHead})
      if (ParentOf(client) == 0) out += Agrees(client);
    return out;
  }
};

TEST_F(ParentChange, TheClientsMoneyMovesToItsNewPayingAccount) {
  for (const double client : {kPlain, kHead, kBranch, kOtherHead}) MoneyOf(client);
  ASSERT_EQ(AllAgree(), "") << "before";
  // One after the other, each client with fresh money on it.
  for (const Case& c : kChanges) {
    SCOPED_TRACE(c.what);
    MoneyOf(c.client);
    EXPECT_TRUE(Change(c.client, c.parent));
    EXPECT_EQ(ParentOf(c.client), c.parent);
    EXPECT_EQ(AllAgree(), "");
    if (c.parent == 0) {
      EXPECT_EQ(Agrees(c.client), "") << "its own account";
    } else {
      const orders::account_testing::Owed own = orders::account_testing::Held(c.client);
      EXPECT_EQ(own.now, 0) << "a branch's own record holds nothing";
      EXPECT_EQ(own.asAt, 0) << "a branch's own record holds nothing";
    }
  }
}

// After a posting, each parent change moves the figures the posting wrote
// with the rest (deposits by whose order they are, the month split of the
// oldest bucket, the payments not allocated): a posting again at the same
// date, and then a fresh Balance Account, move nothing on any account.
TEST_F(ParentChange, APostingAfterEachParentChangeAndThenBalanceAccountMoveNothing) {
  const runtime::Date atb = runtime::Date::FromYmd(today_.year(), today_.month(), 1).addDays(-1);
  const auto post = [atb] {
    return accounts::PostTrialBalance({atb, true, false, false}).outcome == accounts::AtbOutcome::kPosted;
  };
  const auto everything = [] {
    std::string out;
    for (const double client : {kPlain, kHead, kBranch, kOtherHead}) {
      CLIENT c;
      EXPECT_TRUE(c.setOrder("CLREF") && c.seek(runtime::Value(client)));
      out += Balances(client);
      for (const char* column : accounts::kAtbMonthColumns)
        out += std::string(column) + "=" + runtime::NTrim(Num(c, column)) + " ";
      out += "NOTALLOC=" + runtime::NTrim(Num(c, "NOTALLOC")) + "\n";
    }
    return out;
  };
  for (const double client : {kPlain, kHead, kBranch, kOtherHead}) {
    MoneyOf(client);
    // Old enough for the month split, and a payment not allocated, by the date.
    Invoice(TakeOrder(client, 150), atb.addDays(-130));
    ASSERT_GT(accounts::CreatePayment(client, {20, accounts::kProposedType, "", atb.addDays(-3)}), 0);
  }
  // A head office pays a deposit on its branch's order.
  Pay(kHead, 40, atb.addDays(-2), TakeOrder(kBranch, 80));
  ASSERT_TRUE(post());
  ASSERT_EQ(AllAgree(), "") << "after the first posting";
  for (const Case& c : kChanges) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(Change(c.client, c.parent));
    const std::string before = everything();
    ASSERT_TRUE(post());
    EXPECT_EQ(everything(), before) << "the posting moved something";
    EXPECT_EQ(AllAgree(), "");
  }
}

TEST_F(ParentChange, AChangeThatWouldLoseMoneyIsRefusedAndNothingMoves) {
  for (const double client : {kPlain, kHead, kBranch, kOtherHead}) MoneyOf(client);
  const auto everything = [] {
    std::string out;
    for (const double client : {kPlain, kHead, kBranch, kOtherHead}) out += Balances(client) + "\n";
    return out;
  };
  const std::string before = everything();
  struct Case {
    double client, parent;
    const char* told;
  } cases[] = {
      {kHead, kOtherHead, "Client 200 Is The Head Office Of Branches - Cannot Be Made A Branch"},
      {kPlain, kBranch, "Parent Company Reference 201 Is Itself A Branch"},
      {kPlain, 777, "Parent Company Reference 777 Is Not A Client"},
      {kPlain, kPlain, "Parent Company Reference Cannot Be The Client Itself"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.told);
    sink_.boxes.clear();
    EXPECT_FALSE(Change(c.client, c.parent));
    EXPECT_TRUE(sink_.saw(c.told));
    EXPECT_NE(ParentOf(c.client), c.parent);
  }
  // The new head office held by another workstation: refused, nothing moved.
  {
    COMPANYPARENT other;
    ASSERT_TRUE(other.setOrder("CLREF") && other.seek(runtime::Value(kOtherHead)));
    ASSERT_TRUE(peldll::LockRow(other.table()));
    EXPECT_FALSE(Change(kBranch, kOtherHead));
    ASSERT_TRUE(peldll::Release(other.table()));
  }
  EXPECT_EQ(ParentOf(kBranch), kHead);
  EXPECT_EQ(everything(), before);
  EXPECT_EQ(AllAgree(), "");
}

// A parent change beside each table of the folder made unreadable in turn
// (held elsewhere, as a Re-index or a Pack holds it), after a posting so
// that the posted figures move too: refused, naming the table, with the
// folder as it was; or, beside a table it does not read, made with every
// account equal to its re-total.
TEST_F(ParentChange, BesideEachHeldTableItIsRefusedNamingItOrMadeWhole) {
  const runtime::Date atb = runtime::Date::FromYmd(today_.year(), today_.month(), 1).addDays(-1);
  for (const double client : {kPlain, kHead}) {
    MoneyOf(client);
    ASSERT_GT(accounts::CreatePayment(client, {20, accounts::kProposedType, "", atb.addDays(-3)}), 0);
  }
  ASSERT_EQ(accounts::PostTrialBalance({atb, true, false, false}).outcome, accounts::AtbOutcome::kPosted);
  const std::map<std::string, std::string> sound = glass_testing::FolderTableFiles(folder_.path());
  const auto rows = glass_testing::FolderRows(folder_.path());
  for (const std::string& file : glass_testing::FolderTables(folder_.path())) {
    const std::string name = glass_testing::TableName(file);
    if (name == "CLIENT") continue;  // the window's own table: it holds the client
    SCOPED_TRACE(name + " held elsewhere");
    sink_.boxes.clear();
    bool made = false;
    {
      CLIENTPARENT c;
      ASSERT_TRUE(c.setOrder("CLREF") && c.seek(runtime::Value(kPlain)));
      xbase::ClearReadFailures();  // the window's Save: a command of its own
      glass_testing::UnreadableTable held(file);
      made = ChangeParent(c, kHead);
    }
    if (made) {
      EXPECT_EQ(ParentOf(kPlain), kHead);
      EXPECT_EQ(AllAgree(), "");
    } else {
      ASSERT_FALSE(sink_.boxes.empty()) << "refused without a word";
      EXPECT_NE(sink_.boxes.back().text.find("File : " + name + " "), std::string::npos) << sink_.boxes.back().text;
      EXPECT_TRUE(glass_testing::FolderRows(folder_.path()) == rows) << "refused, but written";
    }
    for (const auto& [f, bytes] : sound) std::ofstream(folder_.path() + f, std::ios::binary | std::ios::trunc) << bytes;
  }
}

// A table the parent change reads moved out of the folder (deleted by hand,
// left out of a restore): refused, naming it as missing, with the folder
// as it was; never the client's money read as none.
TEST_F(ParentChange, BesideATableMissingFromTheFolderItIsRefusedNamingIt) {
  MoneyOf(kPlain);
  ASSERT_GT(accounts::CreatePayment(kPlain, {20, accounts::kProposedType, "", today_}), 0);
  // The re-total reads the client's money from its orders and their rows.
  for (const char* table : {"INVOICE", "DELIVERY"}) {
    SCOPED_TRACE(std::string(table) + " missing");
    const glass_testing::MissingTable gone(folder_.path(), std::string(table) + ".DBF");
    const auto rows = glass_testing::FolderRows(folder_.path());
    sink_.boxes.clear();
    bool made = false;
    {
      CLIENTPARENT c;
      ASSERT_TRUE(c.setOrder("CLREF") && c.seek(runtime::Value(kPlain)));
      xbase::ClearReadFailures();  // the window's Save: a command of its own
      made = ChangeParent(c, kHead);
    }
    EXPECT_FALSE(made);
    ASSERT_FALSE(sink_.boxes.empty()) << "refused without a word";
    EXPECT_NE(sink_.boxes.back().text.find("File : " + std::string(table) +
                                           " Is Missing From The Data Folder - Run glass-setup --check"),
              std::string::npos)
        << sink_.boxes.back().text;
    EXPECT_TRUE(glass_testing::FolderRows(folder_.path()) == rows) << "refused, but written";
  }
  EXPECT_EQ(AllAgree(), "");
}

// Each table a parent change opens made unreadable in turn and each of its
// tags damaged each way, after a posting: refused naming a table with
// nothing moved, or made as on the sound folder.
TEST_F(ParentChange, EveryFailedReadOfAParentChangeIsRefusedByNameOrMadeAsSound) {
  const runtime::Date atb = runtime::Date::FromYmd(today_.year(), today_.month(), 1).addDays(-1);
  for (const double client : {kPlain, kBranch}) MoneyOf(client);
  ASSERT_GT(accounts::CreatePayment(kBranch, {20, accounts::kProposedType, "", atb.addDays(-3)}), 0);
  ASSERT_EQ(accounts::PostTrialBalance({atb, true, false, false}).outcome, accounts::AtbOutcome::kPosted);
  glass_testing::FailedReadSweep sweep(folder_.path());
  for (const Case& c : kChanges) {
    sweep.Run(c.what, [&] {
      CLIENTPARENT member;
      const bool there = member.setOrder("CLREF") && member.seek(runtime::Value(c.client));
      return glass_testing::SweepOutcome{there && ChangeParent(member, c.parent) ? "T" : "F", ""};
    });
  }
}

}  // namespace
}  // namespace didodevo::clients
