// The accounts' documents through the docket's layouts, over the work
// tables their runs fill, read back from the PDF: a credit note with each
// row and its tax, and the debtors' trial balance listing as posted.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "didodevo/accounts/payment_rules.h"
#include "didodevo/accounts/trial_balance.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/documents/windows/docket_print.h"
#include "helpers/pel3dll/paths.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/accounts/payment_rules_fixture.h"
#include "tests/didodevo/accounts/trial_balance_fixture.h"
#include "tests/support/test_paths.h"

namespace didodevo::accounts {
namespace {

using runtime::Value;

// The report path is set through a free function and outlives the test, so it is emptied again for
// whichever test runs next.
class CreditNotePrint : public paymenttest::PaymentTables {
 protected:
  void TearDown() override { pel3dll::SetRepPath(""); }
};

TEST_F(CreditNotePrint, ACreditNotePrintsThePaymentAndEachRowWithItsTax) {
  const std::string report = folder_.path() + "rep/";
  std::filesystem::create_directory(report);
  // The path must be set before the fill. The same folder is handed to the renderer, which reads
  // the work tables from it.
  pel3dll::SetRepPath(report);
  {
    // The address is written under a record lock, in the order seek, lock, put, commit, unlock;
    // the chain stops at the first step that fails. The block closes the table before the payment
    // work starts.
    didodevo::CLIENT c;
    ASSERT_TRUE(c.setOrder("CLREF") && c.seek(Value(1.0)) && c.table().lockRecord());
    ASSERT_TRUE(c.fieldPut("STREET1", Value(std::string("1 Wharf Rd"))) && c.table().commit().ok() &&
                c.table().unlock());
  }
  Invoice(5001, 1, 110);
  Invoice(5002, 1, 55);
  // The credit of 165 is fully used by the two invoices, 110 + 55. With tax of 10 percent included
  // in the amounts, the rows carry 10 and 5, which gives the 15.00 looked for in the print.
  const double ref = CreatePayment(1, {165, kCreditNoteType, "Returned panes", paymenttest::kPaid});
  ASSERT_TRUE(AllocatePayment(ref, {{5001, 110}, {5002, 55}}));
  std::string title;
  ASSERT_TRUE(FillCreditNote(ref, 10, &title));
  // The layout takes its headings by position. The slots start as empty strings, and only the two
  // this test looks at or needs are filled.
  runtime::Array heads(18, Value(std::string()));
  heads[0] = Value(std::string("Corvan Glass"));
  heads[9] = Value(std::string("Credit Note"));
  const std::string pdf = folder_.path() + "credit.pdf";
  std::string why;
  ASSERT_TRUE(didodevo::documents::RenderDocketPdf(std::string(GLASS_SOURCE_DIR) + "/didodevo/layouts/repcnote.rpt",
                                                   report, heads, pdf, &why))
      << why;
  const std::string txt = pdf + ".txt";
  // Needs the pdftotext program on the machine; without it the command returns non-zero and the
  // test stops here. The quotes keep a folder name with spaces in one piece.
  ASSERT_EQ(std::system(("pdftotext -layout '" + pdf + "' '" + txt + "' 2>/dev/null").c_str()), 0);
  std::ifstream in(txt);
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  // Looks for each text anywhere on the page, so moving a field in the layout does not break the
  // test, while losing one does.
  for (const char* shown : {"Credit Note", "Harbour Glaziers", "1 Wharf Rd", "Returned panes", "5001", "5002", "110.00",
                            "10.00", "165.00", "15.00"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in\n" << text;
}

// A credit note not allocated to any invoice says so, with its amount and
// nothing allocated against it.
TEST_F(CreditNotePrint, AnUnallocatedCreditNoteSaysNothingIsAllocated) {
  const std::string report = folder_.path() + "rep/";
  std::filesystem::create_directory(report);
  pel3dll::SetRepPath(report);
  const double ref = CreatePayment(1, {40, kCreditNoteType, "Returned panes", paymenttest::kPaid});
  std::string title;
  // The fill must succeed with no allocation at all, since AllocatePayment is not called here, and
  // still leave something for the layout to print.
  ASSERT_TRUE(FillCreditNote(ref, 10, &title));
  runtime::Array heads(18, Value(std::string()));
  heads[0] = Value(std::string("Corvan Glass"));
  heads[9] = Value(std::string("Credit Note"));
  const std::string pdf = folder_.path() + "unallocated.pdf";
  std::string why;
  ASSERT_TRUE(didodevo::documents::RenderDocketPdf(std::string(GLASS_SOURCE_DIR) + "/didodevo/layouts/repcnote.rpt",
                                                   report, heads, pdf, &why))
      << why;
  const std::string txt = pdf + ".txt";
  ASSERT_EQ(std::system(("pdftotext -layout '" + pdf + "' '" + txt + "' 2>/dev/null").c_str()), 0);
  std::ifstream in(txt);
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  for (const char* shown : {"Credit Note", "Harbour Glaziers", "Nothing Allocated", "0.00", "Amount: $40.00"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in\n" << text;
}

// Like the credit note fixture, empties the report path, then lets the base fixture finish its own
// clean-up.
class TrialBalancePrint : public atbtest::TrialBalanceFolder {
 protected:
  void TearDown() override {
    pel3dll::SetRepPath("");
    TrialBalanceFolder::TearDown();
  }
};

// The listing from the posted figures, printed to PDF and read back
// against a hand count.
TEST_F(TrialBalancePrint, TheListingIsPrintedAsPosted) {
  const std::string report = folder_.path() + "rep/";
  std::filesystem::create_directory(report);
  pel3dll::SetRepPath(report);
  // Posting comes first because the listing is made from the posted figures. Both calls take the
  // same date, kAtb, which the page shows as 31/03/2026.
  ASSERT_EQ(PostTrialBalance({atbtest::kAtb, true, false, false}).outcome, AtbOutcome::kPosted);
  // Three rows, matching the three client names looked for below.
  ASSERT_EQ(ListTrialBalance({false, false, false, false, atbtest::kAtb}), 3);
  const std::vector<std::string> heads = AtbHeadings("Corvan Glass", atbtest::kAtb, false);
  runtime::Array values;
  // The renderer takes runtime values, so the plain strings are wrapped one by one with their
  // order kept, as the layout relies on position.
  for (const std::string& h : heads) values.push_back(Value(h));
  const std::string pdf = folder_.path() + "atb.pdf";
  std::string why;
  ASSERT_TRUE(didodevo::documents::RenderDocketPdf(std::string(GLASS_SOURCE_DIR) + "/didodevo/layouts/repatb.rpt",
                                                   report, values, pdf, &why))
      << why;
  const std::string txt = pdf + ".txt";
  ASSERT_EQ(std::system(("pdftotext -layout '" + pdf + "' '" + txt + "' 2>/dev/null").c_str()), 0);
  std::ifstream in(txt);
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  for (const char* shown : {"Debtor's Trial Balance", "As at 31/03/2026", "Mar-Current", "Dec-90 Days+", "Alpha Glass",
                            "Beta Head Office", "Cash Sales", "610.00", "750.00", "1,393.00", "633.00", "370.00"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in\n" << text;
  // The branch must get no line of its own, while its head office is listed.
  EXPECT_EQ(text.find("Beta Branch"), std::string::npos);
}

}  // namespace
}  // namespace didodevo::accounts
