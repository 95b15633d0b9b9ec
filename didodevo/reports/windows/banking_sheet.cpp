/*
 * Lists the client payments of a period, prints them and marks the printed ones as posted.
 * ProcessButton reads the controls into one BankingCriteria, and the run fills the grid, totals_
 * and listed_ together. Printing takes its headings from totals_ and, once the sheet is out, hands
 * listed_ to the posting, so a run has to come before a print. types_, read once in the
 * constructor, serves the run, the headings and the chart alike.
 */
#include "didodevo/reports/windows/banking_sheet.h"

#include <map>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/reports/repbank.h"
#include "didodevo/reports/windows/client_row.h"
#include "didodevo/reports/windows/criteria_label.h"
#include "didodevo/reports/report_fields.h"
#include "helpers/pel2dll/record_edit.h"
#include "peldll/app/app_accessors.h"
#include "peldll/graphs/report_chart_data.h"
#include "peldll/graphs/report_chart_open.h"
#include "peldll/tables/column_formats.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

using runtime::Value;

}  // namespace

BANKINGSHEET::BANKINGSHEET(QObject* owner) : SalesReportBase(owner) {
  setObjectName("BANKINGSHEET");
  {
    // The payment table is needed only to read the type pairs; types_ keeps them after it goes out
    // of scope at the end of this block.
    PAYMENT payments;
    types_ = payments.SHOWTYPE();
  }
  runtime::Array types = types_;
  SetListBox3("Payment Type", types, 1);
  FitListCaption(oLISTTEXT3, oListBox3, oAllButton3, oClearButton3);
  SetCheckBox2("Print Items Previously Printed");
  setWindowTitle("Banking Report");
  cExportName = "Banking Report";
  cReportName = kBankingLayout;
  SetDatesThisMOnth();
  AllButton3();
  Box2(true);
}

BankingCriteria BANKINGSHEET::Criteria() {
  BankingCriteria c;
  c.first = sDate();
  c.last = eDate();
  c.types = ListBoxSelection3();
  c.previouslyPrinted = Box2();
  c.today = runtime::Date::Today();
  return c;
}

void BANKINGSHEET::ProcessButton() {
  const BankingCriteria c = Criteria();
  // Emptied before the run, so whatever becomes of this run, a later print cannot post payments
  // left from an earlier one.
  listed_.clear();
  // The posting date is fixed with the run: a sheet processed on 30 June and printed on 1 July is
  // still posted as 30 June.
  postDate_ = c.today;
  (void)RunReport(BankingSheetShape(), [&](const peldll::RunProgress& progress) {
    return RunBankingSheet(c, types_, totals_, progress, &listed_);
  });
  if (oBrowser) oBrowser->ContextMenuSet({{"CDCACCOUNT", "Client Payment(s)"}});
}

// The order is positional: company, caption and period come first, the nine type names fill places
// 4 to 12, and the totals follow from place 13.
runtime::Array BANKINGSHEET::PrintHeadings() const {
  runtime::Array heads{Value(peldll::LicenceName()), Value(windowTitle().toStdString()),
                       Value(runtime::DTOC(sDate()) + " to " + runtime::DTOC(eDate()))};
  for (int type = 1; type <= 9; ++type) heads.emplace_back(TypeName(types_, type));
  // Summing doubles leaves binary residue, so 0.1 + 0.2 would reach the layout as slightly more
  // than 0.3 without this rounding.
  for (double total : totals_) heads.emplace_back(runtime::Round(total, 2));
  return heads;
}

// Posting needs both a print that went through and a mode that counts as going out; the return
// value reports only the first.
bool BANKINGSHEET::PrintReport(int mode) {
  const bool went =
      PrintThrough<REPBANK>(kBankingLayout, mode, {Value(windowTitle().toStdString())}, PrintHeadings(), "");
  // Posted only once the sheet is out: a preview or a cancelled print posts
  // nothing, and a second print of the same run posts nothing again.
  if (went && BankingSheetWentOut(mode)) {
    (void)PostBankingSheet(listed_, postDate_);
    listed_.clear();
  }
  return went;
}

void BANKINGSHEET::GraphButton() {
  if (!oBBROWSER1) return;
  runtime::Array amounts;
  if (runtime::Array amount = peldll::ColumnChoice(*oBBROWSER1, "AMOUNT"); !amount.empty()) {
    amounts.emplace_back(std::move(amount));
  }
  const runtime::Array type = peldll::ColumnChoice(*oBBROWSER1, "TYPE");
  // A choice of two elements gives its second as the split, so a 4 there gives 4; without a TYPE
  // choice the split is 0.
  const int split = type.size() == 2 ? static_cast<int>(type[1].number()) : 0;
  peldll::OpenReportChart(*this, {Value(runtime::Array{Value("Date"), Value(1.0)})}, 1, amounts, 1, {}, 3,
                          peldll::kConfigConsolidateSplit, split, types_, 10);
}

QWidget* BANKINGSHEET::CDCBASE(int tab) { return OpenClientOfRow(*this, tab); }

}  // namespace didodevo::reports
