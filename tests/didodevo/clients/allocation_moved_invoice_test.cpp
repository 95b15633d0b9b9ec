// Money keyed for an invoice that another workstation moved since it was
// listed (transferred to another client, or its branch made an account of
// its own): Speed Payments' Post, the allocation form's Save, a credit
// note's allocation and a contract's Import Orders judge the invoice as
// held, refusing in words naming where it went, and every account stays
// equal to its rows.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "didodevo/accounts/payment_rules.h"
#include "didodevo/accounts/speed_payment_rules.h"
#include "didodevo/app/corvan_app.h"
#include "didodevo/clients/contract_rules.h"
#include "didodevo/clients/windows/contract_import.h"
#include "didodevo/data/clients/speedpay.h"
#include "didodevo/orders/order_commands.h"
#include "didodevo/orders/order_rules.h"
#include "helpers/pel2dll/record_edit.h"
#include "peldll/app/colour_schemes.h"
#include "tests/didodevo/orders/account_folder_fixture.h"

namespace didodevo::accounts {
namespace {

using orders::account_testing::AccountFolder;
using orders::account_testing::AddRow;
using orders::account_testing::Agrees;
using orders::account_testing::Invoice;
using orders::account_testing::kBranch;
using orders::account_testing::kHead;
using orders::account_testing::kOtherHead;
using orders::account_testing::kPlain;
using orders::account_testing::Num;
using runtime::Value;

// Each case plays two workstations in one process: one lists and keys the money, the other moves
// the invoice. They are told apart only by the separate table objects they open, so both work on
// the same stored rows.
class MovedInvoice : public AccountFolder {
 protected:
  void SetUp() override {
    AccountFolder::SetUp();
    folder_.Create(SPEEDPAY::Description());
    windows_testing::App();
    app_ = std::make_unique<didodevo::CORVANAPP>();
    app_->nSecurity = 0x7FFFFFFF;
    app_->settings.NGST = 10;
    peldll::ModuleID(orders::kModuleOrderEntry);
  }
  void TearDown() override {
    // Taken down in the reverse of SetUp: the module first, then the application object, and the
    // base folder last.
    peldll::ModuleID(-1);
    app_.reset();
    AccountFolder::TearDown();
  }
  std::unique_ptr<didodevo::CORVANAPP> app_;
  // Opens an INVOICE of its own on each call, so it reads the stored row whatever position the
  // test's own cursors are at. EXPECT does not stop the read, so after a failed seek the figure
  // returned means nothing.
  static double Paid(double order) {
    INVOICE inv;
    EXPECT_TRUE(inv.setOrder("IORDER") && inv.seek(Value(order)));
    return Num(inv, "PAID");
  }
  static double JobOf(double order) {
    INVOICE inv;
    EXPECT_TRUE(inv.setOrder("IORDER") && inv.seek(Value(order)));
    return Num(inv, "JOBREF");
  }
  // Part of a box's text is enough, so the test fixes which invoice and client are named but not
  // the full wording.
  bool Told(const std::string& part) const {
    for (const auto& b : sink_.boxes)
      if (b.text.find(part) != std::string::npos) return true;
    return false;
  }
  std::string AllTold() const {
    std::string out;
    for (const auto& b : sink_.boxes) out += b.text + " | ";
    return out;
  }
};

TEST_F(MovedInvoice, MoneyForAnInvoiceMovedSinceItWasListedIsRefusedNamingWhereItWent) {
  enum class Path { kSpeedPost, kAllocationSave, kCreditNote, kContractImport };
  enum class Move { kTransferred, kBranchOnItsOwn };
  struct Case {
    const char* what;
    Path path;
    Move move;
  };
  const Case cases[] = {
      {"Speed Payments' Post, the invoice transferred", Path::kSpeedPost, Move::kTransferred},
      {"Speed Payments' Post, its branch made its own account", Path::kSpeedPost, Move::kBranchOnItsOwn},
      {"the allocation form's Save, the invoice transferred", Path::kAllocationSave, Move::kTransferred},
      {"the allocation form's Save, its branch made its own account", Path::kAllocationSave, Move::kBranchOnItsOwn},
      {"a credit note's allocation, the invoice transferred", Path::kCreditNote, Move::kTransferred},
      {"a credit note's allocation, its branch made its own account", Path::kCreditNote, Move::kBranchOnItsOwn},
      {"a contract's Import Orders, the invoice transferred", Path::kContractImport, Move::kTransferred},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sink_.boxes.clear();
    // The invoice of the client (the branch's, paid by its head office),
    // printed, owing its value; the payer the list was of.
    const double owner = c.move == Move::kTransferred ? kPlain : kBranch;
    // A branch's invoice is paid by its head office, so the payer differs from the owner there:
    // kHead for an invoice of kBranch. For a transfer both are kPlain.
    const double payer = c.move == Move::kTransferred ? kPlain : kHead;
    const double order = TakeOrder(owner, 100);
    Invoice(order, today_.addDays(-2));
    INVOICE inv;
    ASSERT_TRUE(inv.setOrder("IORDER") && inv.seek(Value(order)));
    // Read after invoicing and keyed as the full amount on each payment path. It must be above
    // zero, or the later check that PAID is still 0 would prove nothing.
    const double owes = Num(inv, "BAL");
    ASSERT_GT(owes, 0);

    // Listed and keyed on the first workstation.
    double payRef = 0;
    // Declared outside the switch because the dialog opened before the move is the one used after
    // it, still showing the old list.
    std::unique_ptr<clients::CONTRACTORDERIMPORT> dialog;
    JOBLOOKUP contract;
    switch (c.path) {
      case Path::kSpeedPost:
        AddRow<SPEEDPAY>({{"INVOICE", order},
                          {"CLIENTREF", payer},
                          {"AMOUNT", owes},
                          {"PTYPE", 2.0},
                          {"SPEEDDATE", today_},
                          {"DESCRIPT", std::string("batch")}});
        break;
      case Path::kAllocationSave:
      case Path::kCreditNote:
        // This only creates the payment. Its allocation to the invoice waits for the second
        // switch, after the move.
        payRef =
            CreatePayment(payer, {owes, c.path == Path::kCreditNote ? kCreditNoteType : kProposedType, "", today_});
        ASSERT_GT(payRef, 0);
        break;
      case Path::kContractImport: {
        GLASS glass;
        JOB jobs;
        pel2dll::ScopedChange change;
        const auto job = static_cast<double>(clients::CreateContract(change, glass, jobs, {owner, 0, today_}, {}));
        ASSERT_GT(job, 0);
        ASSERT_TRUE(contract.seek(Value(job)));
        dialog = std::make_unique<clients::CONTRACTORDERIMPORT>(nullptr, contract);
        // The earlier cases' transferred invoices went to kOtherHead, so one order is expected
        // here and item 0 is the one about to move.
        ASSERT_EQ(dialog->ORDERBOX->count(), 1);
        dialog->ORDERBOX->item(0)->setSelected(true);
        break;
      }
    }

    // The second workstation moves it.
    std::string moved;
    double now = 0;
    if (c.move == Move::kTransferred) {
      INVOICE other;
      ASSERT_TRUE(other.setOrder("IORDER") && other.seek(Value(order)));
      std::string refusal;
      ASSERT_TRUE(orders::TransferOrder(other, kOtherHead, clients::AgedTrialBalanceDate(), &refusal)) << refusal;
      now = kOtherHead;
    } else {
      CLIENTPARENT other;
      ASSERT_TRUE(other.setOrder("CLREF") && other.seek(Value(kBranch)));
      // Parent 0 makes the branch its own account. The invoice keeps its client and only the payer
      // changes, so the refusal is expected to name kBranch itself.
      ASSERT_TRUE(clients::ChangeParent(other, 0));
      now = kBranch;
    }
    // Drops what the set-up and the move said, so that Told finds only the words of the refusal.
    sink_.boxes.clear();

    // The first workstation goes on.
    switch (c.path) {
      case Path::kSpeedPost:
        EXPECT_EQ(PostSpeedPayments().posted, 0);
        break;
      case Path::kAllocationSave:
      case Path::kCreditNote:
        EXPECT_FALSE(AllocatePayment(payRef, {{order, owes}}));
        break;
      case Path::kContractImport:
        // Questions are answered yes. A no would also leave nothing imported, and the test would
        // pass without the order having been judged.
        sink_.answer = true;
        dialog->IMPORTBUTTON();
        EXPECT_EQ(dialog->imported(), 0);
        EXPECT_EQ(JobOf(order), 0) << "the order stays out of the contract";
        break;
    }
    // The import speaks of an order and the payment paths of an invoice, so order 12 is looked for
    // as "Order 12" or "Invoice 12".
    const std::string named = (c.path == Path::kContractImport ? "Order " : "Invoice ") + runtime::NTrim(order);
    EXPECT_TRUE(Told(named) && Told("Client " + runtime::NTrim(now))) << AllTold();
    EXPECT_EQ(Paid(order), 0) << "nothing paid on the invoice";
    for (const double account : {kPlain, kHead, kBranch, kOtherHead}) {
      CLIENT cl;
      ASSERT_TRUE(cl.setOrder("CLREF") && cl.seek(Value(account)));
      // Only accounts without a parent are compared with their rows. The branch is therefore
      // skipped while under kHead, and checked in the cases that set its parent to 0.
      if (Num(cl, "PARENT") == 0) {
        EXPECT_EQ(Agrees(account), "") << account;
      }
    }
    // The branch back under its head office for the next case.
    if (c.move == Move::kBranchOnItsOwn) {
      // The later branch cases take kHead as payer again, so the parent has to be put back before
      // they start.
      CLIENTPARENT back;
      ASSERT_TRUE(back.setOrder("CLREF") && back.seek(Value(kBranch)));
      ASSERT_TRUE(clients::ChangeParent(back, kHead));
    }
    // What stays in the batch is the user's to clear.
    SPEEDPAY batch;
    // A row refused in one case would still be in the batch when the next case calls
    // PostSpeedPayments, and would be judged again there, so the batch is emptied after each case.
    for (bool more = batch.goTop(); more && !batch.eof(); more = batch.skip(1)) {
      pel2dll::RecordEdit gone(batch, pel2dll::EditMode::kLock);
      ASSERT_TRUE(gone && gone.deleteRecord() && gone.commit(0));
    }
  }
}

}  // namespace
}  // namespace didodevo::accounts
