#pragma once
// The rows of the banking sheet and its totals by payment type (windows/banking_sheet.h).
#include <array>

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
// The rows, each listed payment posted; totals gets the amounts per type.
// typeNames: {text, number} pairs of the "PAYMENT TYPE" code table.
peldll::ReportRows RunBankingSheet(const BankingCriteria& c, const runtime::Array& typeNames, TypeTotals& totals,
                                   const peldll::RunProgress& progress);
// The name of type number (1 to 9) in the pairs; empty when none.
std::string TypeName(const runtime::Array& typeNames, int number);

}  // namespace didodevo::reports
