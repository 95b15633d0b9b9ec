#pragma once
// REPBANK: the work table of the banking sheet and the payment allocation
// report ("Repbank.dbf" in the report data folder), opened exclusively and
// empty, no index.
#include "peldll/tables/column_row.h"
#include "peldll/tables/report_server.h"
#include "platform/runtime/date.h"

namespace didodevo {

#define TABLE_COLUMNS REPBANK, "didodevo/data/reports/repbank.def"
#include "peldll/tables/table_columns.h"

// The ageing column of an allocated amount: "DEPOSIT" without an invoice
// date, else by the calendar months from the invoice's month to the
// payment's: 0 "CURRENT", 1 "DUE", 2 "OVERDUE", anything else (an earlier
// month, no payment date) "OVERDUE2". Empty for an amount of 0.
const char* AgeColumn(double amount, runtime::Date invoiced, runtime::Date paid);

class REPBANK : public peldll::ReportServer {
 public:
  explicit REPBANK(const peldll::OpenArgs& args = {}) : ReportServer(Description()) { Init(args); }
  static const peldll::TableDesc& Description() { return REPBANKDescription(); }

  // Writes amount into the current row's ageing column of AgeColumn,
  // replacing what it held; the other columns stay.
  void AGEAMOUNT(double amount, runtime::Date invoiced, runtime::Date paid);
};

}  // namespace didodevo
