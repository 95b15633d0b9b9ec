#include "didodevo/reports/invoice_export.h"

#include <unistd.h>

#include <cerrno>

#include "didodevo/data/orders/invoice_lists.h"
#include "didodevo/reports/client_export.h"
#include "helpers/pel2dll/message_sink.h"
#include "peldll/reports/report_data_export.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {
using peldll::ReportColumn;
using runtime::Value;

ReportColumn Text(const char* name, const char* heading, bool hidden, int width = 40) {
  return ReportColumn(name, 'C', width, 0, heading).Closed(hidden);
}

// The value as the sales file holds it: trimmed, no comma, within its column.
Value Field(const std::string& text, int width = 40) {
  return Value(runtime::Left(runtime::StrTran(runtime::AllTrim(text), ",", " "), width));
}
std::string Column(xbase::DataServer& s, const char* column) {
  const Value v = s.fieldGet(column);
  return v.isText() ? v.text() : std::string();
}

// Hides the result buttons until a run, and names the file by the day.
void SetUpExport(peldll::ReportCentre& w, const std::string& base) {
  w.lExportHeading = true;
  w.oPreviewButton->hide();
  w.oPrintButton->hide();
  w.oExportButton->hide();
  w.cExportName = base + DATEYMD(runtime::Date::Today()) + ".txt";
}
}  // namespace

const peldll::ReportStructure& SalesFileShape() {
  static const peldll::ReportStructure shape = {
      Text("Clientname", "Co./Last Name", false),
      Text("firstname", "First Name", true),
      Text("AddrLine1", "Addr 1 - Line 1", true),
      Text("AddrLine2", "Addr 1 - Line 2", true),
      Text("AddrLine3", "Addr 1 - Line 3", true),
      Text("AddrLine4", "Addr 1 - Line 4", true),
      Text("Inclusive", "Inclusive", true),
      ReportColumn("Invoice", 'N', 8, 0, "Invoice No.").Total(0),
      ReportColumn("Invdate", 'D', 8, 0, "Date").Width(84),
      Text("CustOrdNo", "Customer PO", false),
      Text("AddrCountry", "Ship Via", true),
      Text("DeliveryS", "Delivery Status", true),
      Text("Descript", "Description", true),
      Text("Accountno", "Account No.", false),
      ReportColumn("Debit", 'N', 12, 2, "Amount").Total(1),
      Text("Job", "Job", true),
      Text("comment", "Comment", true),
      Text("Journal", "Journal Memo", true),
      Text("SalesF", "Salesperson Last Name", true),
      Text("SalesL", "Salesperson First Name", true),
      ReportColumn("Scheduled", 'D', 8, 0, "Promised Date").Width(96),
      Text("Referral", "Referral Source", true),
      Text("TaxCode", "Tax Code", true),
      Text("GST", "Tax Amount", true),
      Text("Delivery", "Freight Amount", true),
      Text("DTaxCode", "Freight Tax Code", true),
      Text("dgst", "Freight Tax Amount", true),
      Text("SaleStatus", "Sale Status", false),
      Text("TermP", "Terms - Payment Is Due", true),
      Text("TermD", "Terms - Discount Days", true),
      Text("TermB", "Terms - Balance Due Days", true),
      Text("TermT", "Terms - % Discount", true),
      Text("TermC", "Terms - % Monthly Charge", true),
      Text("Credit", "Amount Paid", true),
      Text("PayMethod", "Payment Method", true),
      Text("PayNotes", "Payment Notes", true),
      Text("CardName", "Name On Card", true),
      Text("CardNumber", "Card Number", true),
      Text("ACode", "Authorisation Code", true),
      Text("bsb", "BSB", true),
      // Its own field name: "Accountno" above is the same name to the table.
      Text("AccountNum", "Account Number", true),
      Text("AccountName", "Drawer/Account Name", true),
      Text("ChequeNo", "Cheque Number", true),
      Text("Category", "Category", true),
      Text("Clientref", "Card Id", false, 8),
      Text("recordid", "Record Id", false),
  };
  return shape;
}

peldll::ReportRows RunSalesFile(const InvoiceExportCriteria& c, const peldll::RunProgress& progress) {
  peldll::ReportRows out;
  INVOICEBLIST invoices;
  if (!invoices.isOpen() || !invoices.setOrder("IDATE")) return out;
  (void)invoices.table().setScope(xbase::ScopeEnd::kTop, Value(c.first));
  (void)invoices.table().setScope(xbase::ScopeEnd::kBottom, Value(c.last));
  const unsigned count = invoices.keyCount();
  unsigned at = 0;
  int row = 0;
  const Value none{std::string()};
  const auto fixed = [](const char* text) { return Value(std::string(text)); };
  for (bool more = invoices.goTop(); more && !invoices.eof(); more = invoices.skip(1)) {
    if (progress && !progress(++at, count)) {
      out.aborted = true;
      break;
    }
    const runtime::Date invoiced = invoices.fieldGet("PRINTEDI").date();
    // The scope holds the range; an unprinted order has no invoice date.
    if (invoiced.isBlank() || invoiced < c.first || c.last < invoiced) continue;
    if (!c.includeNcrs && invoices.fieldGet("NCRREF").number() != 0) continue;
    out.rows.push_back({
        Field(invoices.SHOWCLIENTNAME()),
        none,
        Field(Column(invoices, "STREET1")),
        Field(Column(invoices, "STREET2")),
        Field(Column(invoices, "SUBURB")),
        Field(Column(invoices, "COUNTRY")),
        none,
        invoices.fieldGet("ORDER"),
        Value(invoiced),
        Field(Column(invoices, "CUSTORDNO")),
        none,
        fixed("A"),
        fixed("Invoice From CorvanGlass"),
        fixed("41100"),
        Value(runtime::Round(invoices.DEBITNETT(), 2)),
        none,
        none,
        none,
        Field(invoices.SHOWUSER(false)),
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
        Field(runtime::NTrim(invoices.fieldGet("CLIENTREF").number()), 8),
        Field(std::to_string(++row)),
    });
  }
  return out;
}

EXPORTINVOICES::EXPORTINVOICES(QObject* owner) : ReportCentre(owner) {
  setObjectName("EXPORTINVOICES");
  setWindowTitle("Export Invoices - CSV");
  SetCheckBox1("Include NCRs");
  Box1(false);
  SetDatesLastMonth();
  SetUpExport(*this, "CorvanInvoices");
}

void EXPORTINVOICES::ProcessButton() {
  const InvoiceExportCriteria criteria{sDate(), eDate(), Box1()};
  SetForProcess(true);
  Run(SalesFileShape(), [&](const peldll::RunProgress& progress) { return RunSalesFile(criteria, progress); });
  SELECTAll();
}

bool EXPORTINVOICES::SetExportBuffer(int fd, const std::string& fullName, bool heading) {
  if (!ReportCentre::SetExportBuffer(fd, fullName, heading)) return false;
  if (::write(fd, "\r\n", 2) == 2) return true;
  pel2dll::WarningMessage(peldll::FileErrorText("ERROR WRITING", fullName, errno != 0 ? errno : ENOSPC));
  return false;
}

EXPORTPAYMENTS::EXPORTPAYMENTS(QObject* owner) : ReportCentre(owner) {
  setObjectName("EXPORTPAYMENTS");
  setWindowTitle("Export Payments - CSV");
  SetDatesLastMonth();
  SetUpExport(*this, "CorvanPayments");
}

}  // namespace didodevo::reports
