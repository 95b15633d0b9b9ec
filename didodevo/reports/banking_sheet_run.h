#pragma once
// The rows of the banking sheet and its totals by payment type (windows/banking_sheet.h).
#include <array>
#include <cstdint>
#include <vector>

#include "peldll/reports/report_run.h"
#include "platform/runtime/date.h"

namespace didodevo::reports {

inline constexpr char kBankingLayout[] = "repbank.rpt";

struct BankingCriteria {
  runtime::Date first, last;  // a blank side leaves that side open
  runtime::Array types;       // payment type numbers; empty: every type
  bool previouslyPrinted = true;
  runtime::Date today;  // the posting date
};

// The amount listed per payment type 1 to 9.
using TypeTotals = std::array<double, 9>;

// The grid: Date, Client, Description, Amount $, Type, and the client's
// reference (closed).
const peldll::ReportStructure& BankingSheetShape();
// The rows; totals gets the amounts per type. typeNames: {text, number}
// pairs of the "PAYMENT TYPE" code table. Nothing is written: listed gets
// the records of the listed payments not yet posted, which
// PostBankingSheet stamps once the sheet has been printed or exported.
peldll::ReportRows RunBankingSheet(const BankingCriteria& c, const runtime::Array& typeNames, TypeTotals& totals,
                                   const peldll::RunProgress& progress, std::vector<uint32_t>* listed = nullptr);
// Stamps POSTED with today on each payment record still unposted, decided
// under its own record lock; one held elsewhere is told and left for the
// next sheet. Returns how many were stamped.
int PostBankingSheet(const std::vector<uint32_t>& listed, runtime::Date today);
// Whether a printing mode puts the sheet out (printed or exported), not a
// preview (report_print.h).
bool BankingSheetWentOut(int mode);
// The name of type number (1 to 9) in the pairs; empty when none.
std::string TypeName(const runtime::Array& typeNames, int number);

}  // namespace didodevo::reports
