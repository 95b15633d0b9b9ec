#pragma once
// DEBTORINVOICE's worker: one order assembled into the document tables
// (OECUT header, OEITEM lines, OESERV services, OENOTES notes) and printed
// through the system's printing path as a tax invoice or an order
// confirmation. A first print may mark the order invoiced (its invoice date
// set, its balance moved from the client's booked amount to its current
// amount, both records held together or neither written); every print of an
// order already invoiced is a re-print that records "Duplicate Invoice
// Printed" in the client history and changes no amount.
#include <functional>
#include <memory>
#include <string>

#include "platform/runtime/date.h"
#include "platform/runtime/value.h"

namespace didodevo {
class INVOICE;
class COMPANYPARENT;
}  // namespace didodevo

namespace didodevo::reports {

// Output kinds of the printing path: 1 preview, 2 print, 3 PDF to e-mail,
// 4 PDF file only; others pass through.
enum InvoiceOutput { kPreview = 1, kPrint = 2, kEmailPdf = 3, kPdfOnly = 4 };

// Where a document goes: the layout, the output kind, the ten heading
// values, the PDF file name and whether a PDF copy is also written.
using InvoiceSend = std::function<void(const std::string& layout, int kind, const runtime::Array& heads,
                                       const std::string& pdf, bool filePdf)>;
// The printing path of the system (AEmailgoprint, title "Invoice").
InvoiceSend DefaultInvoiceSend();

// The unit price after discount, rounded to the cent.
double DiscountedUnit(double cost, double discount);

// The four document tables held open across the invoices of one job.
struct InvoiceTables;
struct InvoiceTablesDeleter {
  void operator()(InvoiceTables* t) const;
};
using InvoiceTablesPtr = std::unique_ptr<InvoiceTables, InvoiceTablesDeleter>;
InvoiceTablesPtr OpenInvoiceTables();

class InvoicePrinter {
 public:
  InvoicePrinter();

  runtime::Date processDate;   // PDATE
  bool markDuplicate = false;  // MARKDUPLICATE
  std::string layout = "repinv";
  int module = 0;  // the caller's module: Accounts Receivable (32) tags deliveries its own way
  bool confirmation = false;
  bool reprint = false;      // a re-print run: orders invoiced in a range, none marked
  runtime::Date rangeStart;  // PDATESTART
  InvoiceSend send;

  // Order-confirmation mode: the "repordcon" layout and "Conf" files.
  void SETFORORDERCONFIMATION();
  // A layout file that exists replaces the layout; anything else is ignored.
  void RPTFILENAME(const std::string& file);

  // Prints one order by its number. False when the order is not found
  // (the user is warned "Invoice <n> Not Found" and nothing changes).
  bool PRINTONE(int order, int kind, bool markPrinted, bool duplicate, bool tagDelivered);
  // Assembles and sends the order the table stands on (the client table on
  // its client).
  void INVOICEONEDATA(INVOICE& order, COMPANYPARENT& client, runtime::Date invoiceDate, const std::string& pdf,
                      int kind, bool duplicate, bool keepTotals, bool omitAmounts);
  // Fills the four document tables with the order (re-totalled first
  // unless asked not to); with into, the rows join the tables held open
  // for one job. The number of lines.
  int PRINTINVOICE(INVOICE& order, COMPANYPARENT& client, runtime::Date invoiceDate, bool omitPayments, bool keepTotals,
                   bool omitAmounts, InvoiceTables* into = nullptr);
  // The print pass of a run for the client the table stands on: every
  // order due (delivered by the process date, not invoiced, not completed;
  // in a re-print run also those invoiced between first and last) is
  // printed, a non-conformance order only marked, and outside a re-print
  // each is marked invoiced. The number printed.
  int INVOICEPROCESSPRINT(COMPANYPARENT& client, runtime::Date first, runtime::Date last, InvoiceTables* oneJob,
                          int kind);
  // The run over all clients in name order (preview or print; the e-mail
  // pass is not part of this run). The number of invoices printed.
  int PRINTBULK(int kind, bool oneJob);
  // The order the table stands on marked invoiced on the process date, its
  // balance moved from the client's booked to its current amount: both
  // records held first, else neither written (the user is told).
  bool MarkInvoiced(INVOICE& order, COMPANYPARENT& client);

  // The PDF name of one order: the client's dated document folder when
  // document storage is on, else the temporary folder; "Inv" or "Conf",
  // the order number, ".pdf".
  std::string FileName(const std::string& clientName, long clientRef, int order) const;

  // The headings the layout gets: the company header with element 10 the
  // order's delivery-charge label.
  static runtime::Array Headings(INVOICE& order);
};

// What the docket press calls to print an order's invoice: the order, the
// output kind, "Mark Invoice As Printed", "Suppress 'Duplicate' On
// Invoice:" and "Mark As Delivered".
using DocketInvoicePrint =
    std::function<void(int order, int kind, bool markPrinted, bool duplicate, bool tagDelivered)>;
DocketInvoicePrint DocketInvoicePrinter();

}  // namespace didodevo::reports
