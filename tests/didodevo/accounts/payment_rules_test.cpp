// The payment rules on a data folder: a new payment's number, last payment
// and credit-note line; an allocation over several invoices to the cent
// with every total; a held record refusing an allocation, a deletion, a
// change and a dishonour with nothing written; the dishonour reversing
// every row; the list lines and the choice of the oldest.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include <QApplication>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "tests/didodevo/accounts/account_measure.h"
#include "tools/setup/first_code_tables.h"
#include "didodevo/accounts/money_rights.h"
#include "didodevo/accounts/payment_rules.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/history.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/quotes/job.h"
#include "didodevo/data/settings/glass.h"
#include "helpers/pel3dll/code_tables.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/tables/row_lock.h"
#include "peldll/tables/table_object.h"
#include "peldll/tables/data_folder_recovery.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/data/services/services_fixture.h"
#include "tests/didodevo/accounts/payment_rules_fixture.h"
#include "tests/support/held_elsewhere.h"
#include "tests/support/missing_table.h"
#include "tests/peldll/windows/windows_fixture.h"
#include "tests/platform/gui/gui_script.h"
#include "tests/support/crash_points.h"
#include "tests/support/folder_change.h"
#include "tests/didodevo/data/documents/turn_holder.h"
#include "didodevo/accounts/windows/payment_item_list.h"
#include "tests/support/account_check.h"
#include "tests/support/damaged_index.h"
#include "tests/support/lock_elsewhere.h"
#include "tests/support/failed_read_sweep.h"
#include "platform/os/file_spec.h"
#include "platform/xbase/read_failure.h"
#include <fstream>

namespace didodevo::accounts {
namespace payment_rules_test {

using paymenttest::kPaid;
using paymenttest::Num;
using runtime::Date;
using runtime::Value;

// Every number of a record as a fresh object reads it.
template <class T>
double Stored(const char* tag, double key, const char* column) {
  T t;
  EXPECT_TRUE(t.setOrder(tag) && t.seek(Value(key))) << tag << " " << key;
  return Num(t, column);
}

struct Row {
  double payRef, order, credit;
  std::string descript;
  bool operator==(const Row&) const = default;
};

std::vector<Row> RowsOf(double payRef) {
  didodevo::DELIVERY d;
  std::vector<Row> out;
  for (bool more = d.goTop(); more && !d.eof(); more = d.skip(1)) {
    if (d.deleted() || Num(d, "PAYREF") != payRef) continue;
    out.push_back({payRef, Num(d, "ORDER"), Num(d, "CREDIT"), runtime::Trim(d.fieldGet("DESCRIPT").text())});
  }
  return out;
}

double Counter() {
  didodevo::GLASS g;
  return g.goTop() ? Num(g, "PAYREF") : -1;
}

std::vector<std::string> History() {
  didodevo::HISTORY h;
  std::vector<std::string> out;
  for (bool more = h.goTop(); more && !h.eof(); more = h.skip(1))
    out.push_back(runtime::Trim(h.fieldGet("DESCRIPT").text()));
  return out;
}

// The folder's table files as they stand, put back whole on demand, with
// the failed reads of the command before cleared.
class KeptFolder {
 public:
  explicit KeptFolder(std::string path) : path_(std::move(path)), files_(glass_testing::FolderTableFiles(path_)) {}
  void PutBack() const {
    for (const auto& [name, bytes] : files_) std::ofstream(path_ + name, std::ios::binary | std::ios::trunc) << bytes;
    xbase::ClearReadFailures();
  }

 private:
  std::string path_;
  std::map<std::string, std::string> files_;
};

// A payment's operation over a damaged folder, and what it gives on the
// sound one.
struct Operation {
  const char* name;
  std::function<bool()> run;     // true: done
  std::function<void()> expect;  // what the sound folder gives once done
};

class PaymentRules : public paymenttest::PaymentTables {
  // Its invoices and balances are written as rows.
  glass_test::AccountsLeftOff leftOff_{"Its invoices and balances are written as rows."};
};

TEST_F(PaymentRules, ANewPaymentTakesTheNextNumberAndIsTheClientsLastPayment) {
  const double ref = Pay(250.5);
  EXPECT_EQ(ref, 101);
  EXPECT_EQ(Pay(10), 102) << "the counter moves on";
  EXPECT_DOUBLE_EQ(Stored<didodevo::PAYMENT>("PPREF", 101, "AMOUNT"), 250.5);
  EXPECT_DOUBLE_EQ(Stored<didodevo::PAYMENT>("PPREF", 101, "ALLOCATED"), 0);
  EXPECT_DOUBLE_EQ(Stored<didodevo::PAYMENT>("PPREF", 101, "CLIENTREF"), 1);
  EXPECT_DOUBLE_EQ(Stored<didodevo::CLIENT>("CLREF", 1, "LASTPAYA"), 10);
  didodevo::CLIENT c;
  ASSERT_TRUE(c.setOrder("CLREF") && c.seek(Value(1.0)));
  EXPECT_EQ(c.fieldGet("LPAYDATEA").date(), kPaid);
  EXPECT_TRUE(History().empty()) << "a cheque writes no history line";
}

// A payment type means what its number means, whatever text the folder's
// own list gives it: a list renamed ("Refund" for the credit note, "Credit
// Card" and "Credit Account" for other types) keeps its texts, and only the
// credit note's number writes the history line.
TEST_F(PaymentRules, APaymentTypeMeansWhatItsNumberMeansWhateverItsText) {
  using M = PaymentTypeMeaning;
  const M meanings[] = {M::kPlain, M::kPlain, M::kProposed, M::kPlain, M::kCreditNote, M::kDishonourReversal,
                        M::kPlain, M::kPlain};
  for (int n = 0; n < 8; ++n) EXPECT_EQ(MeaningOfPaymentType(n), meanings[n]) << n;
  EXPECT_EQ(MeaningOfPaymentType(4.5), M::kPlain) << "no element of the list";
  EXPECT_EQ(MeaningOfPaymentType(-4), M::kPlain);

  folder_.Create(peldll::Tables::Description());
  struct List {
    const char* name;
    std::vector<std::string> texts;
  } lists[] = {
      {"as a new folder has it", {"Cash", "Cheque", "EFTPOS", "Credit Note", "Dishonour", "Card", "Direct Deposit"}},
      {"renamed", {"Credit Account", "Cheque", "Credit Note Old", "Refund", "Bounced", "Credit Card", "CREDIT"}},
  };
  double expected = 101;
  for (const List& l : lists) {
    {
      peldll::Tables codes;
      const bool there = codes.SeekTitle("PAYMENT TYPE");
      ASSERT_TRUE(there || codes.table().append());
      ASSERT_TRUE(codes.table().lockRecord());
      ASSERT_TRUE(codes.fieldPut("TITLE", Value(std::string("PAYMENT TYPE"))) &&
                  codes.fieldPut("ELEMENTS", Value(static_cast<double>(l.texts.size()))));
      for (size_t i = 0; i < l.texts.size(); ++i)
        ASSERT_TRUE(codes.fieldPut("A" + std::to_string(i + 1), Value(l.texts[i])));
      ASSERT_TRUE(codes.table().commit().ok() && codes.table().unlock());
    }
    for (int type = 1; type <= static_cast<int>(l.texts.size()); ++type) {
      SCOPED_TRACE(std::string(l.name) + ": " + std::to_string(type) + " " + l.texts[static_cast<size_t>(type - 1)]);
      const size_t before = History().size();
      const double ref = CreatePayment(1, {50, type, "", kPaid});
      ASSERT_EQ(ref, expected++);
      const std::vector<std::string> h = History();
      if (type == kCreditNoteType) {
        ASSERT_EQ(h.size(), before + 1);
        EXPECT_EQ(h.back(), "Credit Note: " + runtime::NTrim(ref) + " - $50.00");
      } else {
        EXPECT_EQ(h.size(), before);
      }
    }
    peldll::Tables codes;
    ASSERT_TRUE(codes.SeekTitle("PAYMENT TYPE"));
    EXPECT_EQ(runtime::Trim(codes.fieldGet("A4").text()), l.texts[3]) << "the folder's list is kept";
  }
}

// A new folder's payment types against what the program makes of each
// position: the one a new payment proposes, the one a credit note is (and
// no other reads as one), the one a dishonour's reversal is written with.
// A folder whose list is there already keeps it.
TEST_F(PaymentRules, ANewFoldersPaymentTypesMeanWhatTheProgramTakesThemFor) {
  folder_.Create(peldll::Tables::Description());
  {
    peldll::Tables kept;
    ASSERT_TRUE(kept.table().append());
    ASSERT_TRUE(kept.fieldPut("TITLE", Value(std::string("PAYMENT TERMS"))) && kept.fieldPut("ELEMENTS", Value(1.0)) &&
                kept.fieldPut("A1", Value(std::string("14 Days"))));
    ASSERT_TRUE(kept.table().commit().ok());
  }
  ASSERT_TRUE(setup::WriteFirstCodeTables(folder_.path()).ok());
  const runtime::Array types = pel3dll::TableExpand("PAYMENT TYPE", 2);
  ASSERT_GE(types.size(), static_cast<size_t>(kDishonourType));
  EXPECT_EQ(pel3dll::TableGet(types, 1), "Cash") << "the first, as the README names it";
  EXPECT_EQ(pel3dll::TableGet(types, kProposedType), "Cheque") << "a new payment's, as the README names it";
  for (size_t n = 1; n <= types.size(); ++n) {
    const std::string text = pel3dll::TableGet(types, static_cast<double>(n));
    SCOPED_TRACE(std::to_string(n) + " " + text);
    EXPECT_EQ(MeaningOfPaymentType(static_cast<double>(n)) == PaymentTypeMeaning::kCreditNote,
              runtime::Contains("credit note", runtime::Lower(text)));
    EXPECT_EQ(MeaningOfPaymentType(static_cast<double>(n)) == PaymentTypeMeaning::kDishonourReversal,
              runtime::Contains("dishonour", runtime::Lower(text)));
  }
  const runtime::Array terms = pel3dll::TableExpand("PAYMENT TERMS", 2);
  EXPECT_EQ(pel3dll::TableGet(terms, 1), "14 Days") << "a list already there keeps its texts";
}

TEST_F(PaymentRules, TheEntriesOfANewOrAlteredPaymentAreChecked) {
  struct Case {
    double amount;
    int type;
    const char* refusal;
  } cases[] = {{0, 2, kAmountMissing}, {0.004, 2, kAmountMissing},
               {0, 0, kAmountMissing}, {10, 0, kTypeMissing},
               {-25, 2, ""},           {0.01, 5, ""}};
  for (const Case& c : cases) EXPECT_EQ(NewPaymentRefusal(c.amount, c.type), c.refusal) << c.amount << "/" << c.type;
  struct Below {
    double allocated, amount;
    bool refused;
  } below[] = {{100, 99.99, true}, {100, 100, false}, {100, 150, false}, {0, -40, false}, {0, 0, false}};
  for (const Below& b : below)
    EXPECT_EQ(AmountBelowAllocated(b.allocated, b.amount), b.refused) << b.allocated << " " << b.amount;
}

TEST_F(PaymentRules, AnAlteredPaymentIsRewrittenAndNotedEvenWhenDiscarded) {
  Invoice(5001, 1, 100);
  const double ref = Pay(100);
  ASSERT_TRUE(AllocatePayment(ref, {{5001, 100}}));
  EXPECT_FALSE(AlterPayment(ref, {99.99, 2, "short", kPaid}));
  EXPECT_TRUE(sink_.saw(kBelowAllocated));
  EXPECT_DOUBLE_EQ(Stored<didodevo::PAYMENT>("PPREF", ref, "AMOUNT"), 100);
  EXPECT_EQ(History().back(), "Payment 101 Altered From $100.00 To $100.00");
  EXPECT_TRUE(AlterPayment(ref, {120, 4, "cheque 88", kPaid.addDays(1)}));
  EXPECT_DOUBLE_EQ(Stored<didodevo::PAYMENT>("PPREF", ref, "AMOUNT"), 120);
  EXPECT_DOUBLE_EQ(Stored<didodevo::PAYMENT>("PPREF", ref, "PTYPE"), 4);
  EXPECT_EQ(History().back(), "Payment 101 Altered From $100.00 To $120.00");
}

TEST_F(PaymentRules, AnAllocationOverSeveralInvoicesKeepsEveryTotalToTheCent) {
  Invoice(5001, 1, 33.33);
  Invoice(5002, 2, 33.33);  // the branch's: its parent account pays
  Invoice(5003, 1, 50.00, {{"JOBREF", 7.0}});
  const double ref = Pay(100);
  ASSERT_TRUE(AllocatePayment(ref, {{5001, 33.33}, {5002, 33.33}, {5003, 50.00}}));
  EXPECT_EQ(RowsOf(ref), (std::vector<Row>{{ref, 5001, 33.33, ""}, {ref, 5002, 33.33, ""}, {ref, 5003, 33.34, ""}}));
  EXPECT_DOUBLE_EQ(Stored<didodevo::PAYMENT>("PPREF", ref, "ALLOCATED"), 100.00);
  EXPECT_DOUBLE_EQ(Stored<didodevo::INVOICE>("IORDER", 5001, "PAID"), 33.33);
  EXPECT_DOUBLE_EQ(Stored<didodevo::INVOICE>("IORDER", 5001, "BAL"), 0);
  EXPECT_DOUBLE_EQ(Stored<didodevo::INVOICE>("IORDER", 5003, "PAID"), 33.34);
  EXPECT_DOUBLE_EQ(Stored<didodevo::INVOICE>("IORDER", 5003, "BAL"), 16.66);
  EXPECT_DOUBLE_EQ(measure::Owing(1), 400.00) << "the parent paid all three";
  EXPECT_DOUBLE_EQ(measure::Owing(2), 0);
  EXPECT_DOUBLE_EQ(Stored<didodevo::JOB>("jobref", 7, "CREDIT"), 33.34);
  EXPECT_DOUBLE_EQ(Stored<didodevo::JOB>("jobref", 7, "BAL"), 366.66);
  // The payment is spent: a further line gets no row at all.
  Invoice(5004, 1, 20);
  ASSERT_TRUE(AllocatePayment(ref, {{5004, 20}}));
  EXPECT_EQ(RowsOf(ref).size(), 3u);
  EXPECT_DOUBLE_EQ(Stored<didodevo::INVOICE>("IORDER", 5004, "BAL"), 20);
}

TEST_F(PaymentRules, AMissingInvoiceIsToldAndLeftOutWhileTheOthersAreWritten) {
  Invoice(5001, 1, 80);
  const double ref = Pay(100);
  ASSERT_TRUE(AllocatePayment(ref, {{4999, 10}, {5001, 80}}));
  EXPECT_TRUE(sink_.saw("4999 not found"));
  EXPECT_EQ(RowsOf(ref), (std::vector<Row>{{ref, 5001, 80, ""}}));
}

// Each record a rule must hold, held by another workstation in turn: every
// rule that needs it is refused and writes nothing at all.
TEST_F(PaymentRules, ARefusedLockWritesNothing) {
  Invoice(5001, 1, 60, {{"JOBREF", 7.0}});  // the allocation below pays it off
  Invoice(5002, 1, 90);
  const double ref = Pay(150);
  ASSERT_TRUE(AllocatePayment(ref, {{5001, 60}}));
  struct Held {
    const char* what;
    const char* tag;
    double key;
    int table;                                       // 0 invoice, 1 client, 2 payment, 3 contract
    bool allocate, allocateMore, remove, dishonour;  // which rules need it
  } held[] = {
      {"the second invoice", "IORDER", 5002, 0, true, false, false, false},
      {"the first invoice", "IORDER", 5001, 0, false, true, true, true},
      {"the paying account", "CLREF", 1, 1, true, true, true, true},
      {"the payment", "PPREF", ref, 2, true, true, true, false},
      {"the contract", "jobref", 7, 3, false, true, true, true},
  };
  for (const Held& h : held) {
    didodevo::INVOICE inv;
    didodevo::CLIENT client;
    didodevo::PAYMENT pay;
    didodevo::JOB job;
    peldll::TableObject* objects[] = {&inv, &client, &pay, &job};
    peldll::TableObject& t = *objects[h.table];
    ASSERT_TRUE(t.setOrder(h.tag) && t.seek(Value(h.key)) && t.table().lockRecord()) << h.what;
    const std::vector<Row> rows = RowsOf(ref);
    if (h.allocate) {
      EXPECT_FALSE(AllocatePayment(ref, {{5002, 90}})) << h.what;
    }
    if (h.allocateMore) {
      EXPECT_FALSE(AllocatePayment(ref, {{5001, 20}})) << h.what;
    }
    if (h.remove) {
      EXPECT_FALSE(DeleteAllocations(ref, {rows.empty() ? 0u : 1u})) << h.what;
    }
    if (h.dishonour) {
      EXPECT_EQ(DishonourPayment(ref, 5, kPaid), 0) << h.what;
    }
    EXPECT_EQ(RowsOf(ref), rows) << h.what;
    EXPECT_EQ(RowsOf(102), std::vector<Row>{}) << h.what << ": no reversing rows";
    EXPECT_DOUBLE_EQ(Stored<didodevo::PAYMENT>("PPREF", ref, "ALLOCATED"), 60) << h.what;
    EXPECT_DOUBLE_EQ(Stored<didodevo::INVOICE>("IORDER", 5001, "PAID"), 60) << h.what;
    EXPECT_DOUBLE_EQ(Stored<didodevo::INVOICE>("IORDER", 5002, "PAID"), 0) << h.what;
    EXPECT_DOUBLE_EQ(measure::Owing(1), 440) << h.what;
    EXPECT_DOUBLE_EQ(Stored<didodevo::JOB>("jobref", 7, "CREDIT"), 60) << h.what;
    EXPECT_DOUBLE_EQ(Counter(), 101) << h.what << ": no number taken";
    EXPECT_TRUE(t.table().unlock()) << h.what;
  }
  // Let go, the same allocation goes through.
  EXPECT_TRUE(AllocatePayment(ref, {{5002, 90}}));
  EXPECT_DOUBLE_EQ(Stored<didodevo::PAYMENT>("PPREF", ref, "ALLOCATED"), 150);
}

TEST_F(PaymentRules, ADishonourReversesEveryRowWithTheBankCharges) {
  struct Case {
    double charges;
    bool chargesRow;
  } cases[] = {{15, true}, {0, false}};
  double order = 6000;
  for (const Case& c : cases) {
    const double a = ++order, b = ++order;
    Invoice(a, 1, 300);
    Invoice(b, 2, 200);  // the branch's, paid from the parent
    const double ref = Pay(500);
    ASSERT_TRUE(AllocatePayment(ref, {{a, 300}, {b, 200}}));
    const double currentBefore = measure::Owing(1);
    const double back = DishonourPayment(ref, c.charges, kPaid.addDays(3));
    ASSERT_EQ(back, ref + 1) << c.charges;
    std::vector<Row> expected;
    if (c.chargesRow) expected.push_back({back, a, -c.charges, kBankCharges});
    expected.push_back({back, a, -300, ""});
    expected.push_back({back, b, -200, ""});
    EXPECT_EQ(RowsOf(back), expected) << c.charges;
    EXPECT_DOUBLE_EQ(Stored<didodevo::PAYMENT>("PPREF", back, "AMOUNT"), -500 - c.charges);
    EXPECT_DOUBLE_EQ(Stored<didodevo::PAYMENT>("PPREF", back, "ALLOCATED"), -500 - c.charges);
    EXPECT_DOUBLE_EQ(Stored<didodevo::PAYMENT>("PPREF", back, "PTYPE"), kDishonourType);
    didodevo::PAYMENT p;
    ASSERT_TRUE(p.setOrder("PPREF") && p.seek(Value(back)));
    EXPECT_EQ(runtime::Trim(p.fieldGet("DESCRIPT").text()), "Payment : " + runtime::NTrim(ref));
    EXPECT_EQ(p.fieldGet("PAYDATE").date(), kPaid.addDays(3));
    EXPECT_DOUBLE_EQ(Stored<didodevo::INVOICE>("IORDER", a, "PAID"), -c.charges);
    EXPECT_DOUBLE_EQ(Stored<didodevo::INVOICE>("IORDER", a, "BAL"), 300 + c.charges);
    EXPECT_DOUBLE_EQ(Stored<didodevo::INVOICE>("IORDER", b, "PAID"), 0);
    EXPECT_DOUBLE_EQ(Stored<didodevo::INVOICE>("IORDER", b, "BAL"), 200);
    EXPECT_DOUBLE_EQ(measure::Owing(1), currentBefore + 500 + c.charges);
    EXPECT_DOUBLE_EQ(Stored<didodevo::PAYMENT>("PPREF", ref, "ALLOCATED"), 500) << "the old payment stays";
    EXPECT_EQ(RowsOf(ref).size(), 2u);
  }
}

TEST_F(PaymentRules, BankChargesNeedARowToChargeAgainst) {
  const double ref = Pay(80);
  EXPECT_EQ(DishonourPayment(ref, 10, kPaid), 0);
  EXPECT_TRUE(sink_.saw(kNoRowsForCharges));
  EXPECT_DOUBLE_EQ(Counter(), 101);
  // Without charges the unallocated payment is reversed alone.
  const double back = DishonourPayment(ref, 0, kPaid);
  EXPECT_EQ(back, 102);
  EXPECT_DOUBLE_EQ(Stored<didodevo::PAYMENT>("PPREF", back, "AMOUNT"), -80);
  EXPECT_DOUBLE_EQ(Stored<didodevo::PAYMENT>("PPREF", back, "ALLOCATED"), 0);
}

TEST_F(PaymentRules, DeletingAnAllocationGivesItBackAndRecountsThePayment) {
  Invoice(5001, 2, 200);
  Invoice(5002, 1, 100);
  const double ref = Pay(300);
  ASSERT_TRUE(AllocatePayment(ref, {{5001, 200}, {5002, 100}}));
  didodevo::DELIVERY d;
  ASSERT_TRUE(d.setOrder("DPAYREF") && d.seek(Value(ref)));
  const unsigned first = d.recNo();
  ASSERT_TRUE(DeleteAllocations(ref, {first}));
  EXPECT_EQ(RowsOf(ref), (std::vector<Row>{{ref, 5002, 100, ""}}));
  EXPECT_DOUBLE_EQ(Stored<didodevo::INVOICE>("IORDER", 5001, "PAID"), 0);
  EXPECT_DOUBLE_EQ(Stored<didodevo::INVOICE>("IORDER", 5001, "BAL"), 200);
  EXPECT_DOUBLE_EQ(Stored<didodevo::PAYMENT>("PPREF", ref, "ALLOCATED"), 100);
  // The branch's invoice was paid from the parent, which gets it back.
  EXPECT_DOUBLE_EQ(measure::Owing(1), 500 - 300 + 200);
  EXPECT_DOUBLE_EQ(measure::Owing(2), 0);
}

TEST_F(PaymentRules, RecalculatingSumsTheRows) {
  const double ref = Pay(70);
  {
    didodevo::PAYMENT p;
    ASSERT_TRUE(p.setOrder("PPREF") && p.seek(Value(ref)) && p.table().lockRecord());
    ASSERT_TRUE(p.fieldPut("ALLOCATED", Value(55.0)) && p.table().commit().ok() && p.table().unlock());
  }
  EXPECT_TRUE(RecalculateAllocation(ref));
  EXPECT_DOUBLE_EQ(Stored<didodevo::PAYMENT>("PPREF", ref, "ALLOCATED"), 0) << "no rows: 0";
  Invoice(5001, 1, 40);
  ASSERT_TRUE(AllocatePayment(ref, {{5001, 40}}));
  EXPECT_TRUE(RecalculateAllocation(ref));
  EXPECT_DOUBLE_EQ(Stored<didodevo::PAYMENT>("PPREF", ref, "ALLOCATED"), 40);
}

TEST_F(PaymentRules, ChangingAnAllocationMovesEveryTotalByTheDifference) {
  Invoice(5001, 1, 200);
  const double ref = Pay(200);
  ASSERT_TRUE(AllocatePayment(ref, {{5001, 100}}));
  didodevo::DELIVERY d;
  ASSERT_TRUE(d.setOrder("DPAYREF") && d.seek(Value(ref)));
  const unsigned row = d.recNo();
  EXPECT_FALSE(ChangeAllocation(row, 200.01, "")) << "above the payment";
  EXPECT_TRUE(sink_.saw(kCreditExceeds));
  EXPECT_TRUE(ChangeAllocation(row, 150, "paid by phone"));
  EXPECT_EQ(RowsOf(ref), (std::vector<Row>{{ref, 5001, 150, ""}}));
  EXPECT_DOUBLE_EQ(Stored<didodevo::PAYMENT>("PPREF", ref, "ALLOCATED"), 150);
  EXPECT_DOUBLE_EQ(Stored<didodevo::INVOICE>("IORDER", 5001, "PAID"), 150);
  EXPECT_DOUBLE_EQ(Stored<didodevo::INVOICE>("IORDER", 5001, "BAL"), 50);
  EXPECT_DOUBLE_EQ(measure::Owing(1), 350);
  EXPECT_EQ(History().back(), "Payment Allocation Altered");
  didodevo::DELIVERY again;
  ASSERT_TRUE(again.goTo(row));
  EXPECT_EQ(runtime::Trim(again.fieldGet("NOTES").text()), "paid by phone");
  // Another row holds 50 of the payment: only what is left may be added.
  Invoice(5002, 1, 50);
  ASSERT_TRUE(AllocatePayment(ref, {{5002, 50}}));
  EXPECT_FALSE(ChangeAllocation(row, 150.01, "")) << "50 of the 200 is on the other row";
  EXPECT_DOUBLE_EQ(Stored<didodevo::INVOICE>("IORDER", 5001, "PAID"), 150);
  EXPECT_TRUE(ChangeAllocation(row, 150, "")) << "the row may keep what it has";
  struct Limit {
    double credit, old, amount, allocated;
    bool exceeds;
  } limits[] = {{200, 0, 200, 0, false},       {-200, 0, 200, 0, false},  {200.01, 0, 200, 0, true},
                {-50, 0, -40, 0, true},        {0, 0, 0, 0, false},       {120, 100, 200, 150, false},
                {120.01, 100, 200, 180, true}, {30, 100, 200, 250, false}};  // lowering an over-allocated row
  for (const Limit& l : limits)
    EXPECT_EQ(CreditExceedsPayment(l.credit, l.old, l.amount, l.allocated), l.exceeds)
        << l.credit << "/" << l.allocated;
}

TEST_F(PaymentRules, TheListShowsOpenOrdersThenInvoicesNewestFirst) {
  Invoice(7001, 1, 10, {{"PRINTEDI", Date()}});
  Invoice(7002, 1, 20, {{"PRINTEDI", Date::FromYmd(2026, 1, 10)}});
  Invoice(7003, 1, 0, {{"PRINTEDI", Date::FromYmd(2026, 2, 10)}});
  Invoice(7004, 1, 30, {{"PRINTEDI", Date::FromYmd(2026, 3, 10)}});
  Invoice(7005, 1, 40, {{"PRINTEDI", Date::FromYmd(2026, 3, 12)}, {"NCRREF", 3.0}});
  Invoice(7006, 2, 50);
  Invoice(7007, 1, 15, {{"PRINTEDI", Date()}});
  const auto orders = [](bool balanceOnly, bool invoices, Date from) {
    std::vector<double> out;
    for (const InvoiceLine& l : ShowInvoice(1, balanceOnly, invoices, from, Date::FromYmd(2026, 12, 31)))
      out.push_back(l.order);
    return out;
  };
  const Date all = Date::FromYmd(1980, 1, 1);
  EXPECT_EQ(orders(true, true, all), (std::vector<double>{7004, 7002}));
  EXPECT_EQ(orders(false, true, all), (std::vector<double>{7007, 7001, 7004, 7003, 7002}));
  EXPECT_EQ(orders(false, false, all), (std::vector<double>{7007, 7001}));
  EXPECT_EQ(orders(true, false, all), std::vector<double>{});
  EXPECT_EQ(orders(false, true, Date::FromYmd(2026, 2, 1)), (std::vector<double>{7007, 7001, 7004, 7003}));
  const std::string line = InvoiceLineText(7004, Date::FromYmd(2026, 3, 10), 1234.5);
  EXPECT_EQ(line, "Inv :     7004; Printed : 10/03/2026; Bal : $      1,234.50");
  EXPECT_DOUBLE_EQ(LineAmount(line), 1234.5);
  EXPECT_DOUBLE_EQ(LineAmount(InvoiceLineText(7001, Date(), -20.05)), -20.05);
  EXPECT_EQ(InvoiceLineText(7001, Date(), 0).substr(0, 37), "Inv :     7001; Printed : Not Printed");
}

TEST_F(PaymentRules, SelectOldestStopsAtTheFirstLineThatDoesNotFit) {
  struct Case {
    std::vector<double> amounts;  // top (newest) to bottom (oldest)
    double available;
    std::vector<size_t> chosen;
  } cases[] = {
      {{30, 50, 60}, 100, {2}},                                           // 60 fits, 50 does not: 30 is never looked at
      {{40, 60}, 100, {1, 0}},                                            // exactly the amount
      {{10.01, 89.99}, 100, {1, 0}},                                      // to the cent
      {{10.02, 89.99}, 100, {1}},    {{25}, 0, {}}, {{-10, 50}, 40, {}},  // 50 is already too much
  };
  for (const Case& c : cases) EXPECT_EQ(SelectOldest(c.amounts, c.available), c.chosen) << c.available;
}

TEST_F(PaymentRules, TheCreditsFollowTheMoneyLeft) {
  struct Case {
    std::vector<double> amounts;
    double available;
    std::vector<double> credits;
  } cases[] = {
      {{50, 40, 30}, 70, {50, 20, 0}},
      {{-20, 50, 30}, 60, {-20, 50, 30}},  // a credit line raises what is left
      {{50, 40}, -10, {0, 0}},             // allocated beyond the amount: nothing, never below 0
      {{33.33, 33.33, 50}, 100, {33.33, 33.33, 33.34}},
  };
  for (const Case& c : cases) EXPECT_EQ(SpreadCredits(c.amounts, c.available), c.credits) << c.available;
}

TEST_F(PaymentRules, ACreditNoteCarriesThePaymentAndEachRowWithItsTax) {
  const std::string report = folder_.path() + "rep/";
  std::filesystem::create_directory(report);
  pel3dll::SetRepPath(report);
  {
    didodevo::CLIENT c;
    ASSERT_TRUE(c.setOrder("CLREF") && c.seek(Value(1.0)) && c.table().lockRecord());
    ASSERT_TRUE(c.fieldPut("STREET1", Value(std::string("1 Wharf Rd"))) && c.table().commit().ok() &&
                c.table().unlock());
  }
  Invoice(5001, 1, 110);
  Invoice(5002, 1, 55);
  const double ref = CreatePayment(1, {165, kCreditNoteType, "Returned panes", kPaid});
  ASSERT_TRUE(AllocatePayment(ref, {{5001, 110}, {5002, 55}}));
  std::string title;
  ASSERT_TRUE(FillCreditNote(ref, 10, &title));
  EXPECT_EQ(title, "") << "no code table: the type has no text";
  struct Line {
    double order, credit, tax;
    bool operator==(const Line&) const = default;
  };
  std::vector<Line> lines;
  xbase::Table items;
  ASSERT_TRUE(items.open(report + "OEITEM.DBF").ok());
  for (bool more = items.goTop(); more && !items.eof(); more = items.skip(1))
    lines.push_back({Num(items, "ORDER"), Num(items, "CREDIT"), Num(items, "STAX")});
  EXPECT_EQ(lines, (std::vector<Line>{{5001, 110, 10}, {5002, 55, 5}}));
  xbase::Table cut;
  ASSERT_TRUE(cut.open(report + "OECUT.DBF").ok() && cut.goTop() && !cut.eof());
  EXPECT_EQ(Num(cut, "ORDER"), ref);
  EXPECT_EQ(Num(cut, "BAL"), 165);
  EXPECT_EQ(runtime::Trim(cut.fieldGet("CLIENT").text()), "Harbour Glaziers");
  EXPECT_EQ(runtime::Trim(cut.fieldGet("STREET1").text()), "1 Wharf Rd");
  EXPECT_EQ(runtime::Trim(cut.fieldGet("CUTCOM").text()), "Returned panes");
  items.close();
  cut.close();
  // A payment whose client is gone prints nothing.
  const double orphan = CreatePayment(1, {5, kCreditNoteType, "", kPaid});
  {
    didodevo::PAYMENT p;
    ASSERT_TRUE(p.setOrder("PPREF") && p.seek(Value(orphan)) && p.table().lockRecord());
    ASSERT_TRUE(p.fieldPut("CLIENTREF", Value(999.0)) && p.table().commit().ok() && p.table().unlock());
  }
  EXPECT_FALSE(FillCreditNote(orphan, 10, &title));
  pel3dll::SetRepPath("");
}

// Another workstation prints an invoice over the same report folder: Print
// Credit Note waits for the document tables' turn, is told it cannot have
// it, fills and previews nothing, and the invoice's rows stay its own.
TEST_F(PaymentRules, ACreditNoteLeavesAnotherWorkstationsInvoiceInTheTables) {
  const std::string report = folder_.path() + "rep/";
  std::filesystem::create_directory(report);
  pel3dll::SetRepPath(report);
  Invoice(5001, 1, 110);
  const double ref = CreatePayment(1, {110, kCreditNoteType, "Returned panes", kPaid});
  ASSERT_TRUE(AllocatePayment(ref, {{5001, 110}}));
  int sent = 0;
  const CreditNoteSend send = [&](const std::string&, const runtime::Array&) { ++sent; };
  sink_.boxes.clear();
  {
    glass_testing::InvoiceHeldElsewhere invoice(7001);
    ASSERT_TRUE(invoice.holding());
    EXPECT_FALSE(PrintCreditNote(ref, send));
    EXPECT_EQ(sent, 0);
    EXPECT_EQ(glass_testing::InvoiceHeldElsewhere::CutOrders(), std::vector<double>{7001});
    EXPECT_EQ(glass_testing::InvoiceHeldElsewhere::LineOrders(), std::vector<double>{7001});
    ASSERT_EQ(sink_.boxes.size(), 1u);
    EXPECT_EQ(sink_.boxes[0].text, didodevo::documents::kDocumentTurnRefusedText);
  }
  EXPECT_TRUE(PrintCreditNote(ref, send)) << "the invoice done, the credit note prints";
  EXPECT_EQ(sent, 1);
  EXPECT_EQ(glass_testing::InvoiceHeldElsewhere::CutOrders(), std::vector<double>{ref});
  pel3dll::SetRepPath("");
}

TEST_F(PaymentRules, EachMoneyOperationHasItsRightAndItsLineNamesTheUser) {
  using r = didodevo::rights;
  struct Case {
    MoneyOperation op;
    didodevo::SecurityWord right;
  } cases[] = {{MoneyOperation::kAlterPayment, r::kAlterPayments},
               {MoneyOperation::kChangeAllocation, r::kChangeAllocations},
               {MoneyOperation::kDeleteAllocations, r::kChangeAllocations},
               {MoneyOperation::kDishonour, r::kDishonourPayments},
               {MoneyOperation::kSpeedPost, r::kPostReceivables},
               {MoneyOperation::kTrialBalance, r::kPostReceivables},
               {MoneyOperation::kInvoiceDateAll, r::kPostReceivables}};
  for (const Case& c : cases) {
    EXPECT_EQ(RightOf(c.op), c.right) << OperationName(c.op);
    EXPECT_NE(r::kAllRights & c.right, 0u) << "every right holds it: " << OperationName(c.op);
    EXPECT_NE(didodevo::kModulesAndSecurityPageBits & c.right, 0u) << "the users page grants it";
  }
  // No money right takes a bit another right already uses.
  for (didodevo::SecurityWord bit :
       {r::kAlterPayments, r::kChangeAllocations, r::kDishonourPayments, r::kPostReceivables})
    for (didodevo::SecurityWord other : {r::kAlterInvoicePostPrinting,
                                         r::kAccountsReceivable,
                                         r::kContracts,
                                         r::kOptimisingAssistant,
                                         r::kOrderEntry,
                                         r::kPurchaseOrders,
                                         r::kDespatch,
                                         r::kStock,
                                         r::kUtilities,
                                         r::kProduction,
                                         r::kSelectionEdition,
                                         r::kDeleteItemsPostProcessing,
                                         r::kQuoting,
                                         r::kStore,
                                         r::kChangeProductionPriority,
                                         r::kOverrideMaximumVariance,
                                         r::kUpdateEmployeeDetails,
                                         r::kSuppressDuplicateInvoice,
                                         r::kInternetLogOn,
                                         r::kAllPurchaseOrders,
                                         r::kAlterPurchaseOrdersPostPrinting,
                                         r::kAdmitEveryUser,
                                         r::kBypassMonthlyCreditLimit,
                                         r::kBypassTotalCreditLimit,
                                         r::kSpecialPricePendingTabs,
                                         r::kDisableOrderPricing,
                                         r::kAlterItemsInProduction})
      EXPECT_EQ(bit & other, 0u) << bit;
  EXPECT_EQ(MoneyLogLine(MoneyOperation::kDishonour, "BOSS", 3, "Payment 104", false),
            "Accounts: Dishonour Payment by BOSS (pay no 3): Payment 104");
  EXPECT_EQ(MoneyLogLine(MoneyOperation::kSpeedPost, "", 0, "", true),
            "Accounts: Post Speed Payments by (no logon) (pay no 0) - Refused");
  EXPECT_EQ(RefusalText(MoneyOperation::kAlterPayment), "You Do Not Have The Right To Alter Payment");
}

TEST_F(PaymentRules, TheTaxContainedInACredit) {
  EXPECT_NEAR(ContainedTax(110, 10), 10, 1e-9);
  EXPECT_NEAR(ContainedTax(110, 0), 0, 1e-9);
}

// A payment's allocation over several invoices, an allocation changed and
// a dishonour, each killed at each of its writes in turn (the allocation
// also with each write refused in turn) and put back by
// the next opening of the folder: every record is as before or as after
// each change of the step, the payment's allocated sum equals its rows,
// each invoice's paid sum its rows (until the dishonour books its charges),
// and every tag checks.
TEST_F(PaymentRules, AnAllocationKilledAtAnyWriteIsPutBackWhole) {
  // As the program runs: a rolled-back append is a deleted row, which no
  // seek finds and no sum counts.
  struct Hidden {
    Hidden() { xbase::SetDeletedHidden(true); }
    ~Hidden() { xbase::SetDeletedHidden(false); }
  } hidden;
  Invoice(5001, 1, 33.33);
  Invoice(5002, 2, 33.33);
  Invoice(5003, 1, 50.00, {{"JOBREF", 7.0}});
  const double ref = Pay(100);
  const std::string data = pel3dll::SetDataPath();
  // A dishonour's bank charges go on the invoice and not on the
  // payment's rows: from then on only the payment's sum is its rows'.
  bool dishonoured = false;
  auto sumsHold = [&] {
    double rows = 0;
    std::map<double, double> paidOf;
    for (const Row& r : RowsOf(ref)) {
      rows += r.credit;
      paidOf[r.order] += r.credit;
    }
    EXPECT_NEAR(Stored<didodevo::PAYMENT>("PPREF", ref, "ALLOCATED"), rows, 0.005) << "allocated = its rows";
    if (dishonoured) return;
    for (double order : {5001.0, 5002.0, 5003.0})
      EXPECT_NEAR(Stored<didodevo::INVOICE>("IORDER", order, "PAID"), paidOf[order], 0.005) << order;
  };
  const std::pair<const char*, std::function<bool()>> steps[] = {
      {"allocation",
       [&] {
         return AllocatePayment(ref, {{5001, 33.33}, {5002, 33.33}, {5003, 50.00}});
       }},
      {"change",
       [&] {
         didodevo::DELIVERY d;
         return d.setOrder("DPAYREF") && d.seek(Value(ref)) && ChangeAllocation(d.recNo(), 20, "less");
       }},
      {"dishonour", [&] { return DishonourPayment(ref, 5, Date::FromYmd(2026, 4, 1)) != 0; }},
  };
  for (const auto& entry : steps) {
    // Named, not bound: a lambda below captures them.
    const char* const what = entry.first;
    const std::function<bool()>& step = entry.second;
    SCOPED_TRACE(what);
    dishonoured = std::string(what) == "dishonour";
    if (std::string(what) == "allocation") {
      // Each write refused in turn: restored and told once, or the journal
      // kept for the next opening (the folder as before after each try).
      glass_testing::RefusalTable r;
      r.folder = data;
      r.op = step;
      r.told = [&] {
        std::vector<std::string> out;
        for (const auto& b : sink_.boxes) out.push_back(b.text);
        return out;
      };
      r.recover = [&] { EXPECT_TRUE(peldll::RecoverDataFolder(data).kept.empty()); };
      r.check = sumsHold;
      const glass_testing::RefusalRun refused = glass_testing::RefuseEveryWrite(r);
      EXPECT_GT(refused.refused, refused.writes / 2);
      EXPECT_GT(refused.kept, 0);
    }
    glass_testing::KillTable t;
    t.folder = data;
    t.op = [&] {
      pel2dll::SetMessageSink(nullptr);
      return step();
    };
    t.recover = [&](int) { EXPECT_TRUE(peldll::RecoverDataFolder(data).kept.empty()); };
    t.check = sumsHold;
    const glass_testing::KillRun run = glass_testing::KillAtEveryWrite(t);
    EXPECT_TRUE(run.finished);
    EXPECT_GT(run.killed, 3);
    // Each step is one change, its history line in it; a dishonour
    // reverses the rows in one change and books its charges in another.
    EXPECT_TRUE(run.states.count(run.before)) << "a kill inside the change puts it back";
    EXPECT_LE(run.states.size(), std::string(what) == "dishonour" ? 3u : 2u)
        << "no state between the records of a change";
    sumsHold();
  }
}

// A credit note and a changed allocation tell the client's history in
// their own change: killed at any write (and put back by the next opening
// of the folder), or with any write refused, the payment or the new credit
// is on file with its line or neither is, and a refused write is told,
// never reported as done.
TEST_F(PaymentRules, ACreditNoteOrAChangedAllocationKilledOrRefusedAtAnyWriteKeepsItsHistoryLineWithIt) {
  struct Hidden {
    Hidden() { xbase::SetDeletedHidden(true); }
    ~Hidden() { xbase::SetDeletedHidden(false); }
  } hidden;
  Invoice(5001, 1, 200);
  const double ref = Pay(200);
  ASSERT_TRUE(AllocatePayment(ref, {{5001, 100}}));
  const std::string data = pel3dll::SetDataPath();
  const double note = ref + 1;
  const auto lines = [](const std::string& text) {
    didodevo::HISTORY h;
    int n = 0;
    for (bool more = h.goTop(); more && !h.eof(); more = h.skip(1))
      if (!h.deleted() && runtime::Trim(h.fieldGet("DESCRIPT").text()) == text) ++n;
    return n;
  };
  const auto paymentOnFile = [](double payRef) {
    didodevo::PAYMENT p;
    for (bool more = p.goTop(); more && !p.eof(); more = p.skip(1))
      if (!p.deleted() && Num(p, "PAYREF") == payRef) return true;
    return false;
  };
  struct Case {
    const char* name;
    std::function<bool()> op;    // what the window's save or its Change button calls
    std::function<bool()> made;  // the operation's records on file
    std::string line;
  };
  const Case cases[] = {
      {"credit note",
       [] {
         return CreatePayment(1, {50, kCreditNoteType, "", kPaid}) != 0;
       },
       [&] { return paymentOnFile(note); }, "Credit Note: " + runtime::NTrim(note) + " - $50.00"},
      {"changed allocation",
       [&] {
         didodevo::DELIVERY d;
         return d.setOrder("DPAYREF") && d.seek(Value(ref)) && ChangeAllocation(d.recNo(), 150, "by phone");
       },
       [&] { return Stored<didodevo::PAYMENT>("PPREF", ref, "ALLOCATED") == 150; }, "Payment Allocation Altered"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const glass_testing::FolderSnapshot fresh(data);
    const auto check = [&] { EXPECT_EQ(lines(c.line), c.made() ? 1 : 0) << "the history line with what it tells of"; };
    auto [r, t] = glass_testing::FolderChange(data, c.op, check, [&] { return sink_.texts(); });
    const glass_testing::RefusalRun refused = glass_testing::RefuseEveryWrite(r);
    EXPECT_GT(refused.refused, refused.writes / 2);
    EXPECT_FALSE(c.made()) << "the folder put back between tries";
    t.op = [&] {
      pel2dll::SetMessageSink(nullptr);
      return c.op();
    };
    const std::string before = t.stateNow();
    t.made = [&](const std::string& state) { return state != before; };
    const glass_testing::KillRun run = glass_testing::KillAtEveryWrite(t);
    EXPECT_TRUE(run.finished);
    EXPECT_GT(run.killed, 3);
    EXPECT_TRUE(run.wholeEachTime()) << "before, or made with its line: nothing between";
    EXPECT_TRUE(c.made());
    check();
    fresh.restore();
  }
}

// A payment saved while another workstation holds the clients, the settings
// (its counter) or the payments exclusively (a Re-index or a Pack holds
// each in turn) is refused naming that table, never as a client not found
// or with nothing said, and nothing is written.
TEST_F(PaymentRules, APaymentBesideAHeldTableIsRefusedNamingIt) {
  for (const peldll::TableDesc* d :
       {&didodevo::CLIENT::Description(), &didodevo::GLASS::Description(), &didodevo::PAYMENT::Description()}) {
    const std::string name = glass_testing::HeldName(*d);
    SCOPED_TRACE(name);
    sink_.boxes.clear();
    const std::map<std::string, std::string> before = glass_testing::FolderTableFiles(folder_.path());
    double ref = 0;
    {
      glass_testing::HeldElsewhere other(folder_.path() + d->Spec().file);
      ASSERT_TRUE(other.held());
      ref = CreatePayment(1, {50, kProposedType, "", kPaid});
    }
    EXPECT_EQ(ref, 0);
    ASSERT_EQ(sink_.boxes.size(), 1u);
    EXPECT_EQ(sink_.boxes[0].text, "Payment Not Saved - File : " + name +
                                       " Is In Use On Another Workstation (Re-index Or Pack) - Try Again");
    EXPECT_EQ(glass_testing::ChangedTableFiles(before, folder_.path()), std::vector<std::string>{});
  }
  EXPECT_GT(CreatePayment(1, {50, kProposedType, "", kPaid}), 0) << "saved once the tables are free";
}

// A table a dishonour or a payment's Balance reads, moved out of the folder
// (deleted by hand, left out of a restore): refused naming it as missing,
// with nothing written; never a dishonour that takes nothing back, nor
// ALLOCATED set to 0 for want of the rows' table.
TEST_F(PaymentRules, ADishonourAndABalanceBesideATableMissingFromTheFolderAreRefusedNamingIt) {
  Invoice(7001, 1, 40);
  const double ref = Pay(40);
  ASSERT_TRUE(AllocatePayment(ref, {{7001, 40}}));
  const struct {
    const char* name;
    std::function<bool()> run;  // true: done
    std::vector<const char*> tables;
  } operations[] = {
      // The payment's own table is its window's, open as it is asked.
      {"dishonour", [&] { return DishonourPayment(ref, 0, kPaid.addDays(3)) != 0; }, {"DELIVERY", "INVOICE"}},
      {"Balance", [&] { return RecalculateAllocation(ref); }, {"DELIVERY"}},
  };
  for (const auto& op : operations) {
    for (const char* table : op.tables) {
      SCOPED_TRACE(std::string(op.name) + " without " + table);
      const glass_testing::MissingTable gone(folder_.path(), std::string(table) + ".DBF");
      const auto rows = glass_testing::FolderRows(folder_.path());
      xbase::ClearReadFailures();  // the operation's button: a command of its own
      sink_.boxes.clear();
      EXPECT_FALSE(op.run());
      ASSERT_FALSE(sink_.boxes.empty()) << "refused without a word";
      EXPECT_NE(sink_.boxes.back().text.find("File : " + std::string(table) +
                                             " Is Missing From The Data Folder - Run glass-setup --check"),
                std::string::npos)
          << sink_.boxes.back().text;
      EXPECT_TRUE(glass_testing::FolderRows(folder_.path()) == rows) << "refused, but written";
    }
  }
  xbase::ClearReadFailures();
  EXPECT_DOUBLE_EQ(Stored<didodevo::PAYMENT>("PPREF", ref, "ALLOCATED"), 40);
}

// A dishonour and a payment's Balance find the payment's rows through
// DPAYREF: over that tag damaged each way they are refused naming DELIVERY,
// with nothing written, or do exactly what they do on the sound folder;
// never a dishonour that takes nothing back, nor ALLOCATED set to 0 while
// the rows stand.
TEST_F(PaymentRules, ADishonourAndABalanceOverADamagedPaymentIndexAreRefusedOrRight) {
  Invoice(7001, 1, 40);
  Invoice(7002, 1, 25);
  const double ref = Pay(65);
  ASSERT_TRUE(AllocatePayment(ref, {{7001, 40}, {7002, 25}}));
  const std::string cdx = os::FindFileNoCase(folder_.path() + "DELIVERY.cdx");
  ASSERT_FALSE(cdx.empty());
  uint32_t records = 0;
  {
    didodevo::DELIVERY d;
    records = d.table().recCount();
  }
  const KeptFolder sound(folder_.path());
  const Operation operations[] = {
      {"dishonour", [&] { return DishonourPayment(ref, 0, kPaid.addDays(3)) != 0; },
       [&] {
         EXPECT_DOUBLE_EQ(Stored<didodevo::INVOICE>("IORDER", 7001, "PAID"), 0);
         EXPECT_DOUBLE_EQ(Stored<didodevo::INVOICE>("IORDER", 7002, "PAID"), 0);
         EXPECT_EQ(RowsOf(ref + 1).size(), 2u);
       }},
      {"Balance", [&] { return RecalculateAllocation(ref); },
       [&] { EXPECT_DOUBLE_EQ(Stored<didodevo::PAYMENT>("PPREF", ref, "ALLOCATED"), 65); }},
  };
  for (const Operation& op : operations) {
    for (const glass_testing::TagDamage damage :
         {glass_testing::TagDamage::kRootPastTheEnd, glass_testing::TagDamage::kKeysOutOfOrder,
          glass_testing::TagDamage::kRecordPastTheTable, glass_testing::TagDamage::kKeyCountLowered}) {
      SCOPED_TRACE(std::string(op.name) + " over DPAYREF with " + glass_testing::TagDamageName(damage));
      if (!glass_testing::DamageTag(cdx, "DPAYREF", damage, records)) continue;  // too few keys for it
      const auto rows = glass_testing::FolderRows(folder_.path());
      xbase::ClearReadFailures();  // the operation's button: a command of its own
      sink_.boxes.clear();
      if (op.run()) {
        {
          // Read through a sound index again: the tag rebuilt from the rows.
          xbase::Table t;
          ASSERT_TRUE(t.open(os::FindFileNoCase(folder_.path() + "DELIVERY.DBF"), {.shared = false}).ok());
          ASSERT_TRUE(t.reindex().ok());
        }
        xbase::ClearReadFailures();
        op.expect();
      } else {
        ASSERT_FALSE(sink_.boxes.empty()) << "refused without a word";
        EXPECT_NE(sink_.boxes.back().text.find("File : DELIVERY Could Not Be Read"), std::string::npos)
            << sink_.boxes.back().text;
        EXPECT_TRUE(glass_testing::FolderRows(folder_.path()) == rows) << "refused, but written";
      }
      sound.PutBack();
    }
  }
}

// DPAYREF has a FOR condition, so the engine cannot count it against
// DELIVERY's records: with the entry of one of the payment's rows taken out
// of its leaf (the leaf otherwise consistent, as another program writing
// with the index closed leaves it), a dishonour, a payment's Balance and a
// deletion of one of its rows are refused naming DELIVERY and the tag,
// with nothing written; never a dishonour that takes back part of the
// payment, nor ALLOCATED set short of the rows that stand. Over the sound
// tag each does what it always did.
TEST_F(PaymentRules, APaymentsOperationsOverItsIndexLackingARowAreRefusedNamingIt) {
  Invoice(7001, 1, 40);
  Invoice(7002, 1, 25);
  Invoice(7003, 1, 10);
  const double ref = Pay(75);
  ASSERT_TRUE(AllocatePayment(ref, {{7001, 40}, {7002, 25}, {7003, 10}}));
  const std::string cdx = os::FindFileNoCase(folder_.path() + "DELIVERY.cdx");
  ASSERT_FALSE(cdx.empty());
  std::map<double, uint32_t> rowOf;  // invoice -> its allocation row
  {
    didodevo::DELIVERY d;
    for (bool more = d.goTop(); more && !d.eof(); more = d.skip(1))
      if (!d.deleted() && Num(d, "PAYREF") == ref) rowOf[Num(d, "ORDER")] = d.recNo();
  }
  ASSERT_EQ(rowOf.size(), 3u);
  const KeptFolder sound(folder_.path());
  const Operation operations[] = {
      {"dishonour", [&] { return DishonourPayment(ref, 0, kPaid.addDays(3)) != 0; },
       [&] {
         for (const double order : {7001, 7002, 7003})
           EXPECT_DOUBLE_EQ(Stored<didodevo::INVOICE>("IORDER", order, "PAID"), 0) << order;
         EXPECT_EQ(RowsOf(ref + 1).size(), 3u);
       }},
      {"Balance", [&] { return RecalculateAllocation(ref); },
       [&] { EXPECT_DOUBLE_EQ(Stored<didodevo::PAYMENT>("PPREF", ref, "ALLOCATED"), 75); }},
      {"a deletion of one row", [&] { return DeleteAllocations(ref, {rowOf.at(7003)}); },
       [&] {
         EXPECT_DOUBLE_EQ(Stored<didodevo::PAYMENT>("PPREF", ref, "ALLOCATED"), 65);
         EXPECT_DOUBLE_EQ(Stored<didodevo::INVOICE>("IORDER", 7003, "PAID"), 0);
       }},
  };
  for (const Operation& op : operations) {
    // The first row's entry, one in the middle and the last.
    for (const double lacking : {7001, 7002, 7003}) {
      if (std::string(op.name) == "a deletion of one row" && lacking == 7003) continue;  // the row it deletes
      SCOPED_TRACE(std::string(op.name) + " over DPAYREF lacking the row of invoice " + runtime::NTrim(lacking));
      ASSERT_TRUE(glass_testing::TakeEntryOut(cdx, "DPAYREF", rowOf.at(lacking)));
      const auto rows = glass_testing::FolderRows(folder_.path());
      xbase::ClearReadFailures();  // the operation's button: a command of its own
      sink_.boxes.clear();
      EXPECT_FALSE(op.run());
      EXPECT_TRUE(glass_testing::FolderRows(folder_.path()) == rows) << "refused, but written";
      const std::string told = sink_.boxes.empty() ? std::string("(nothing said)") : sink_.boxes.back().text;
      EXPECT_EQ(told.rfind("File : DELIVERY Could Not Be Read - ", 0), 0u) << told;
      EXPECT_NE(told.find("tag DPAYREF: holds no key for record " + std::to_string(rowOf.at(lacking))),
                std::string::npos)
          << told;
      sound.PutBack();
    }
    // Whatever another workstation holds meanwhile: the row's own lock, an
    // unrelated row's, the file's, an append of its own waiting for its
    // keys; the lack is never passed for a change still under way.
    const std::string table = os::FindFileNoCase(folder_.path() + "DELIVERY.DBF");
    const struct Writer {
      const char* what;
      std::function<std::unique_ptr<glass_testing::LockElsewhere>()> lock;
    } writers[] = {
        {"the row's own lock",
         [&] {
           return std::make_unique<glass_testing::LockElsewhere>(table, xbase::RecordLockOffset(rowOf.at(7002)), 1);
         }},
        {"an unrelated row's lock",
         [&] { return std::make_unique<glass_testing::LockElsewhere>(table, xbase::RecordLockOffset(1), 1); }},
        {"the file lock",
         [&] {
           return std::make_unique<glass_testing::LockElsewhere>(table, xbase::kFileLockStart, xbase::kFileLockLength);
         }},
        {"an append waiting for its keys", [] { return nullptr; }},
    };
    xbase::SetHeldRowWait(std::chrono::milliseconds(100));
    for (const Writer& w : writers) {
      SCOPED_TRACE(std::string(op.name) + " over DPAYREF lacking a row, another workstation holding " + w.what);
      ASSERT_TRUE(glass_testing::TakeEntryOut(cdx, "DPAYREF", rowOf.at(7002)));
      std::unique_ptr<glass_testing::LockElsewhere> lock = w.lock();
      auto appender = std::make_unique<didodevo::DELIVERY>();
      if (lock == nullptr) {
        ASSERT_TRUE(appender->table().append());
      }
      const auto rows = glass_testing::FolderRows(folder_.path());
      xbase::ClearReadFailures();
      sink_.boxes.clear();
      EXPECT_FALSE(op.run());
      EXPECT_TRUE(glass_testing::FolderRows(folder_.path()) == rows) << "refused, but written";
      // Refused for the lack, or, where it must lock what the other holds, for the lock.
      const std::string told = sink_.boxes.empty() ? std::string("(nothing said)") : sink_.boxes.back().text;
      EXPECT_TRUE((told.rfind("File : DELIVERY Could Not Be Read - ", 0) == 0 &&
                   told.find("tag DPAYREF") != std::string::npos) ||
                  told.rfind("Unable to Lock Record - File : DELIVERY", 0) == 0 ||
                  told.rfind("Unable to Add Record - File : DELIVERY", 0) == 0)
          << told;
      appender.reset();
      lock.reset();
      sound.PutBack();
    }
    xbase::SetHeldRowWait(std::chrono::milliseconds(2000));
    SCOPED_TRACE(std::string(op.name) + " over the sound tag");
    sink_.boxes.clear();
    EXPECT_TRUE(op.run());
    op.expect();
    sound.PutBack();
  }
}

// Each table a dishonour, a payment's Balance and a deletion of its rows
// open made unreadable in turn and each of its tags damaged each way:
// refused naming a table with nothing written, or written as on the sound
// folder.
TEST_F(PaymentRules, EveryFailedReadOfAPaymentsOperationsIsRefusedByNameOrRight) {
  Invoice(7101, 1, 40);
  Invoice(7102, 2, 25);
  const double ref = Pay(65);
  ASSERT_TRUE(AllocatePayment(ref, {{7101, 40}, {7102, 25}}));
  glass_testing::FailedReadSweep sweep(folder_.path());
  sweep.Run("a dishonour", [&] {
    return glass_testing::SweepOutcome{runtime::NTrim(DishonourPayment(ref, 5, kPaid.addDays(3))), ""};
  });
  sweep.Run("a payment's Balance", [&] {
    return glass_testing::SweepOutcome{RecalculateAllocation(ref) ? "T" : "F", ""};
  });
}

}  // namespace payment_rules_test
}  // namespace didodevo::accounts
