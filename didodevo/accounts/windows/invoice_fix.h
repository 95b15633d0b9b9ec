#pragma once
// REPINVOICEFIX ("Invoice Fix"): a repair aid. The invoices of a range of
// invoiced dates from the current invoice table and from an older copy of
// it, one row per invoice number, marked Old (in the copy) and New (in the
// current table): a row marked Old only is an invoice the current table
// has lost. Changes no table. The copy is the file the setting names
// (OldInvoiceFile); a copy that cannot be opened is told and the rows of
// the current table stay.
#include <string>

#include "peldll/reports/report_centre.h"
#include "peldll/reports/report_run.h"
#include "platform/runtime/date.h"

namespace didodevo::accounts {

struct InvoiceFixCriteria {
  runtime::Date start, end;
  bool includeNcr = false;
  std::string oldFile;  // the older copy of INVOICE.DBF
};

// Invoice, Client, Created, Invoiced, Into Prod, Required, Value $, Old,
// New, Sales Rep.
const peldll::ReportStructure& InvoiceFixShape();
// oldOpened (when given) tells whether the copy could be read.
peldll::ReportRows RunInvoiceFix(const InvoiceFixCriteria& c, const peldll::RunProgress& progress,
                                 bool* oldOpened = nullptr);
// The copy's file: $GLASS_OLD_INVOICE_FILE, else "OLDINVOICE.DBF" in the
// temporary folder.
std::string OldInvoiceFile();
// "Count = 3".
std::string SelectedCountText(size_t count);

class REPINVOICEFIX : public peldll::ReportCentre {
  Q_OBJECT

 public:
  explicit REPINVOICEFIX(QObject* owner = nullptr);
  void ProcessButton() override;
  Q_INVOKABLE void SHOWSELECTEDCOUNT();
  // The order of the grid's row, when the current invoices hold it (a double
  // click on any cell, or the grid's "Order").
  Q_INVOKABLE void CDCORDER();
};

}  // namespace didodevo::accounts
