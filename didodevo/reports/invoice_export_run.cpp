#include "didodevo/reports/invoice_export_run.h"

#include "didodevo/data/orders/invexp.h"
#include "didodevo/data/orders/invoice_lists.h"
#include "didodevo/reports/export_fields.h"
#include "didodevo/reports/report_fields.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

using peldll::ReportColumn;
using runtime::Value;

const peldll::ReportStructure& SalesFileShape() {
  static const peldll::ReportStructure shape = {
      ExportColumn("Clientname", "Co./Last Name", false),
      ExportColumn("firstname", "First Name", true),
      ExportColumn("AddrLine1", "Addr 1 - Line 1", true),
      ExportColumn("AddrLine2", "Addr 1 - Line 2", true),
      ExportColumn("AddrLine3", "Addr 1 - Line 3", true),
      ExportColumn("AddrLine4", "Addr 1 - Line 4", true),
      ExportColumn("Inclusive", "Inclusive", true),
      ReportColumn("Invoice", 'N', 8, 0, "Invoice No.").Total(0),
      ReportColumn("Invdate", 'D', 8, 0, "Date").Width(84),
      ExportColumn("CustOrdNo", "Customer PO", false),
      ExportColumn("AddrCountry", "Ship Via", true),
      ExportColumn("DeliveryS", "Delivery Status", true),
      ExportColumn("Descript", "Description", true),
      ExportColumn("Accountno", "Account No.", false),
      ReportColumn("Debit", 'N', 12, 2, "Amount").Total(1),
      ExportColumn("Job", "Job", true),
      ExportColumn("comment", "Comment", true),
      ExportColumn("Journal", "Journal Memo", true),
      ExportColumn("SalesF", "Salesperson Last Name", true),
      ExportColumn("SalesL", "Salesperson First Name", true),
      ReportColumn("Scheduled", 'D', 8, 0, "Promised Date").Width(96),
      ExportColumn("Referral", "Referral Source", true),
      ExportColumn("TaxCode", "Tax Code", true),
      ExportColumn("GST", "Tax Amount", true),
      ExportColumn("Delivery", "Freight Amount", true),
      ExportColumn("DTaxCode", "Freight Tax Code", true),
      ExportColumn("dgst", "Freight Tax Amount", true),
      ExportColumn("SaleStatus", "Sale Status", false),
      ExportColumn("TermP", "Terms - Payment Is Due", true),
      ExportColumn("TermD", "Terms - Discount Days", true),
      ExportColumn("TermB", "Terms - Balance Due Days", true),
      ExportColumn("TermT", "Terms - % Discount", true),
      ExportColumn("TermC", "Terms - % Monthly Charge", true),
      ExportColumn("Credit", "Amount Paid", true),
      ExportColumn("PayMethod", "Payment Method", true),
      ExportColumn("PayNotes", "Payment Notes", true),
      ExportColumn("CardName", "Name On Card", true),
      ExportColumn("CardNumber", "Card Number", true),
      ExportColumn("ACode", "Authorisation Code", true),
      ExportColumn("bsb", "BSB", true),
      // Its own field name: "Accountno" above is the same name to the table.
      ExportColumn("AccountNum", "Account Number", true),
      ExportColumn("AccountName", "Drawer/Account Name", true),
      ExportColumn("ChequeNo", "Cheque Number", true),
      ExportColumn("Category", "Category", true),
      ExportColumn("Clientref", "Card Id", false, 8),
      ExportColumn("recordid", "Record Id", false),
  };
  return shape;
}

namespace {

bool Exported(INVEXP& done, double order) {
  return done.isOpen() && done.seek(Value(order)) && !done.eof() && done.fieldGet("ORDER").number() == order;
}

}  // namespace

int StampInvoicesExported(const std::vector<double>& orders, runtime::Date day) {
  INVEXP done;
  if (!done.isOpen() || !done.setOrder("ORDER")) {
    pel2dll::WarningMessage("Unable To Open INVEXP.DBF - The Invoices Are Not Marked As Exported");
    return 0;
  }
  int marked = 0;
  for (const double order : orders) {
    if (order == 0 || Exported(done, order)) continue;
    pel2dll::RecordEdit add(done, pel2dll::EditMode::kAppend);
    if (add && add.put("ORDER", Value(order)) && add.put("MYOBEXP", Value(day)) && add.commit(xbase::kNotifyAppend))
      ++marked;
  }
  return marked;
}

peldll::ReportRows RunSalesFile(const InvoiceExportCriteria& c, const peldll::RunProgress& progress) {
  peldll::ReportRows out;
  INVEXP done;
  if (done.isOpen()) (void)done.setOrder("ORDER");
  INVOICEBLIST invoices;
  if (!invoices.isOpen() || !invoices.setOrder("IDATE")) return out;
  (void)invoices.table().setScope(xbase::ScopeEnd::kTop, Value(c.first));
  (void)invoices.table().setScope(xbase::ScopeEnd::kBottom, Value(c.last));
  int row = 0;
  const Value none{std::string()};
  const auto fixed = [](const char* text) { return Value(std::string(text)); };
  WalkCounted(invoices, progress, out, [&] {
    const runtime::Date invoiced = invoices.fieldGet("PRINTEDI").date();
    // The scope holds the range; an unprinted order has no invoice date.
    if (invoiced.isBlank() || invoiced < c.first || c.last < invoiced) return;
    if (!c.includeNcrs && invoices.fieldGet("NCRREF").number() != 0) return;
    // Already in a written sales file: the package would post it twice.
    if (Exported(done, invoices.fieldGet("ORDER").number())) return;
    out.rows.push_back({
        ExportField(invoices.SHOWCLIENTNAME()),
        none,
        ExportField(ColumnText(invoices, "STREET1")),
        ExportField(ColumnText(invoices, "STREET2")),
        ExportField(ColumnText(invoices, "SUBURB")),
        ExportField(ColumnText(invoices, "COUNTRY")),
        none,
        invoices.fieldGet("ORDER"),
        Value(invoiced),
        ExportField(ColumnText(invoices, "CUSTORDNO")),
        none,
        fixed("A"),
        fixed("Invoice From CorvanGlass"),
        fixed("41100"),
        Value(runtime::Round(invoices.DEBITNETT(), 2)),
        none,
        none,
        none,
        ExportField(invoices.SHOWUSER(false)),
        none,
        invoices.fieldGet("TOBEDEL"),
        none,
        fixed("GST"),
        none,
        none,
        fixed("GST"),
        none,
        fixed("I"),
        fixed("2"),
        none,
        fixed("14"),
        none,
        none,
        none,
        none,
        none,
        none,
        none,
        none,
        none,
        none,
        none,
        none,
        none,
        ExportField(ColumnNumberText(invoices, "CLIENTREF"), 8),
        ExportField(std::to_string(++row)),
    });
  });
  return out;
}

}  // namespace didodevo::reports
