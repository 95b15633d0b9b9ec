/*
 * Sets up and runs the credit limit grid, which is for viewing and export only. The constructor
 * fills the branch and sales team lists, and ProcessButton turns the selections into criteria,
 * names the month groups from the end of the period and fills the grid.
 */
#include "didodevo/reports/windows/client_credit_limit.h"

#include "didodevo/business/app_getters.h"
#include "didodevo/business/lookup_lists.h"
#include "didodevo/reports/windows/client_sales_statistics.h"
#include "didodevo/stock/stock_sales_base.h"

namespace didodevo::reports {

using runtime::Value;

REPCLIENTCREDITLIMIT::REPCLIENTCREDITLIMIT(QObject* owner) : ReportCentre(owner) {
  setObjectName("REPCLIENTCREDITLIMIT");
  setWindowTitle("Client Credit Limit Analysis");
  cExportName = "Client Credit Limit Analysis";
  lNoGraph = true;
  lNoPrint = true;
  runtime::Array branches;
  // The list box takes text and value pairs, so each branch is repacked with its name shown and
  // its number as the value.
  for (const auto& [name, number] : GETBRANCHDATAARRAY()) {
    branches.push_back(Value(runtime::Array{Value(name), Value(number)}));
  }
  SetListBox1("Branch", branches, 1);
  SetCheckBox2("Include GST");
  runtime::Array reps = SALESPERSONARRAY();
  SetListBox3("Sales Team Member", reps, 1);
  SetDatesThisYear();
  if (oPreviewButton) oPreviewButton->hide();
  if (oPrintButton) oPrintButton->hide();
}

CreditLimitCriteria REPCLIENTCREDITLIMIT::Criteria() {
  CreditLimitCriteria c;
  c.start = sDate();
  c.end = eDate();
  c.withTax = Box2();
  c.branches = ListBoxSelection1();
  c.reps = ListBoxSelection3();
  return c;
}

void REPCLIENTCREDITLIMIT::ProcessButton() {
  const CreditLimitCriteria criteria = Criteria();
  aGroupNames = didodevo::stock::StockSalesGroups(criteria.end);
  (void)Run(CreditLimitShape(),
            [&](const peldll::RunProgress& progress) { return RunCreditLimit(criteria, progress); });
  // The entry names the invokable CDCACCOUNT of this window, so renaming that method means
  // changing this text too.
  if (oBrowser) oBrowser->ContextMenuSet({{"CDCACCOUNT", "Client Details"}});
}

}  // namespace didodevo::reports
