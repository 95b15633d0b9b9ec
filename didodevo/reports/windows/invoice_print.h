#pragma once
// DEBTORINVOICE's worker: one order assembled into the document tables
// (OECUT header, OEITEM lines, OESERV services, OENOTES notes) and printed
// through the system's printing path as a tax invoice or an order
// confirmation. A first print may mark the order invoiced (booked on the
// account that pays for it by the accounts core, both records held together
// or neither written); every print of an
// order already invoiced is a re-print that records "Duplicate Invoice
// Printed" in the client history and changes no amount.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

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
// values, the PDF file name and whether a PDF copy is also written. True
// when it went out (printed, previewed or written); false when, say, the
// layout is missing.
using InvoiceSend = std::function<bool(const std::string& layout, int kind, const runtime::Array& heads,
                                       const std::string& pdf, bool filePdf)>;
// The printing path of the system (AEmailgoprint, title "Invoice").
InvoiceSend DefaultInvoiceSend();

// How a message goes: silently, through the sender's Send button path (its
// outcome told), or in the e-mail window for the user to edit and send.
// kSms: a text message through the SMS gateway (its destinations mobile numbers).
enum class MailWay { kSilent, kTold, kWindow, kSms };
// Sends one message of the glass sender (params as EMAILSENDGLASS takes
// them: attachments, text, subject, destinations, sender name, sender
// address, history rows); true only when the server took it.
using InvoiceMailer = std::function<bool(const runtime::Array& params, MailWay way)>;
// The glass e-mail sender owned by the main window.
InvoiceMailer DefaultInvoiceMailer();

// One PDF of an e-mail run: the file, the address it goes to, its client
// and order, and whether the order is to be marked invoiced once sent.
struct InvoiceEmailRow {
  std::string pdf;
  std::string address;
  double clientRef = 0;
  double order = 0;
  bool invoice = false;
};
// What a run's sending did: the orders sent, those whose e-mail failed (not
// marked invoiced) and those sent but held elsewhere when marking.
struct InvoiceEmailOutcome {
  std::vector<int> sent;
  std::vector<int> failed;
  std::vector<int> held;
  int messages = 0;
};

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
  InvoiceMailer mailer;
  bool manualSend = false;    // "Manually Send Emails:"
  bool previewEmail = false;  // "Preview Email" or the e-mail preview mode
  // The run's e-mail list and what its sending did.
  std::vector<InvoiceEmailRow> emailList;
  InvoiceEmailOutcome emailed;
  // The orders of this run another workstation invoiced meanwhile: skipped,
  // neither billed nor counted as printed here.
  std::vector<int> invoicedElsewhere;
  // The orders this run printed whose invoiced mark stayed refused (their
  // records in use elsewhere through every retry): printed, not invoiced.
  std::vector<int> notMarked;
  // Why the document tables could not hold the last PRINTINVOICE's order
  // whole (its document is told and not sent); empty when they did.
  std::string refusal;
  // Told the progress caption of each step; false stops the pass.
  using RunProgress = std::function<bool(const std::string& caption)>;

  // Order-confirmation mode: the "repordcon" layout and "Conf" files.
  void SETFORORDERCONFIMATION();
  // A layout file that exists replaces the layout; anything else is ignored.
  void RPTFILENAME(const std::string& file);

  // Prints one order by its number. True when the document came out; false
  // when it did not (the order not found: "Invoice <n> Not Found"; a turn,
  // a table or the send refused: told by the print).
  bool PRINTONE(int order, int kind, bool markPrinted, bool duplicate, bool tagDelivered);
  // Assembles and sends the order the table stands on (the client table on
  // its client). True when the send went out.
  bool INVOICEONEDATA(INVOICE& order, COMPANYPARENT& client, runtime::Date invoiceDate, const std::string& pdf,
                      int kind, bool duplicate, bool keepTotals, bool omitAmounts);
  // Fills the four document tables with the order (re-totalled first
  // unless asked not to); with into, the rows join the tables held open
  // for one job. The number of lines; a write the tables refused is kept
  // in refusal.
  int PRINTINVOICE(INVOICE& order, COMPANYPARENT& client, runtime::Date invoiceDate, bool omitPayments, bool keepTotals,
                   bool omitAmounts, InvoiceTables* into = nullptr);
  // The print pass of a run for the client the table stands on: every
  // order due (delivered by the process date, not invoiced, not completed;
  // in a re-print run also those invoiced between first and last) is
  // printed, a non-conformance order only marked. Outside a re-print each
  // is marked invoiced once it went to the printer (kinds 2 to 4 print the
  // pass): never in a preview nor when the send failed. With oneJob the
  // orders wait in pendingMarks until the job is printed. The number
  // printed.
  int INVOICEPROCESSPRINT(COMPANYPARENT& client, runtime::Date first, runtime::Date last, InvoiceTables* oneJob,
                          int kind);
  // The run over all clients in name order: in kinds 3 and 4 first the
  // e-mail pass over the clients who take invoices by e-mail (FAXEMAIL "1"
  // or "2"), then, unless emailsOnly, the print pass over every client
  // (the orders listed for e-mail left out outside a re-print), then the
  // e-mail list sent. The number of invoices printed. A run that went
  // through every client and found no order to issue says so ("No
  // Invoices To Print").
  int PRINTBULK(int kind, bool oneJob, int filesPerEmail = 0, bool emailsOnly = false,
                const RunProgress& progress = {});
  // The re-print by creation date: every order created (INVDATE) on the
  // process date, invoiced or not, never a remake; in kinds 3 and 4 the
  // e-mail clients' invoices e-mailed first, then every such order printed
  // (e-mail clients' too), none marked invoiced. The number printed.
  int PRINTBULKBYCREATION(int kind, bool oneJob, int filesPerEmail = 0, const RunProgress& progress = {});
  // The recipients of the order the table stands on: for a confirmation the
  // client's production address (else the order's first address, else the
  // client's), then the order's fourth; for an invoice the order's first
  // address (else the client's), then its second to fourth. Only non-empty.
  std::vector<std::string> EMAILSENDTO(INVOICE& order, COMPANYPARENT& client) const;
  // The order's invoice assembled and written as a PDF at pdf (up to five
  // tries until the file is there), which replaces a file left by an
  // earlier try only once made. The path; empty when the document tables
  // refused a write (told, nothing written) or this render did not write
  // the PDF (the order is then counted as failed by the run's sending,
  // never sent with an older file, which stays as it was).
  std::string EMAILFILECREATE(INVOICE& order, COMPANYPARENT& client, const std::string& pdf, int kind);
  // E-mail processing of the order the table stands on: in kind 3 with an
  // address its PDF made into folder and listed (one whose PDF could not be
  // made is told as failed and left out of the print pass, as a failed
  // e-mail is); a remake (NCRREF) only marked invoiced outside a re-print.
  // The order is marked invoiced only once its e-mail has gone (EMAILSEND).
  void INVOICEPROCESSONEEMAIL(INVOICE& order, COMPANYPARENT& client, const std::string& folder, int kind);
  // The client's orders due (or, in a re-print, invoiced between first and
  // last), not completed, through INVOICEPROCESSONEEMAIL.
  void INVOICEPROCESSEMAIL(COMPANYPARENT& client, runtime::Date first, runtime::Date last, int kind);
  // The given orders of one client e-mailed and sent at once.
  InvoiceEmailOutcome INVOICEPROCESSSELECTEDEMAIL(COMPANYPARENT& client, const std::vector<int>& orders, int kind,
                                                  int filesPerEmail);
  // Sends the e-mail list in batches per address (sorted by address, at
  // most filesPerEmail PDFs each, one each for 0 or 1); each order of a
  // batch that went is marked invoiced when its row asks, nothing of a
  // batch that failed. Progress may stop the taking of further rows; the
  // batch collected is still sent.
  InvoiceEmailOutcome EMAILSEND(int filesPerEmail, const RunProgress& progress = {});
  // One e-mail of the batch's PDFs to one address; true when it went.
  bool EMAILINVOICE(const std::vector<InvoiceEmailRow>& batch, const std::string& address);
  // The single invoice (or confirmation) e-mail of PRINTONE in kind 3; true
  // when it went.
  bool EMAILINVOICEONE(INVOICE& order, COMPANYPARENT& client, const std::string& pdf);
  // Sends the order's notifications of bits (the EMAILFLAG bits: e-mail
  // 0x281f, staff 0x1000, SMS 0x4780), interactive: the sender tells its
  // outcome. Each outcome goes into the client history and the bits dealt
  // with are cleared whatever it was (one attempt each); an order or client
  // not found clears nothing. An invoice e-mail (0x800) marks the order
  // invoiced only once it has gone.
  void EMAILORDERNOTIFICATION(double order, int64_t bits, bool interactive);
  // The document folder of the client for the process date (document
  // storage on), else the temporary folder.
  std::string EmailFolder(COMPANYPARENT& client) const;
  // The order the table stands on booked as invoiced on the process date on
  // the account that pays for it, as the accounts core books an invoice
  // (accounts::BookInvoice): a branch's order on its head office. One
  // invoiced meanwhile is left as it is, listed in invoicedElsewhere, and
  // false; false too when a record is held elsewhere (told).
  bool MarkInvoiced(INVOICE& order);

  // The PDF name of one order: the client's dated document folder when
  // document storage is on, else the temporary folder; "Inv" or "Conf",
  // the order number, ".pdf".
  std::string FileName(const std::string& clientName, long clientRef, int order) const;

  // The headings the layout gets: the company header with element 10 the
  // order's delivery-charge label.
  static runtime::Array Headings(INVOICE& order);

 private:
  std::set<double> listedForEmail_;               // the orders this run e-mails, or could not make the PDF of
  std::vector<int> notMade_;                      // orders whose PDF this run could not make: told as failed
  std::vector<std::uint32_t> pendingMarks_;       // the one job's orders, marked once it printed
  std::vector<std::uint32_t> markLater_;          // printed orders whose mark a lock refused: tried again at the end
  std::vector<std::uint32_t> unbalancedPrinted_;  // printed orders whose re-total a lock refused: told at the end
  // Marks the orders at recs (invoiced elsewhere meanwhile: listed, and one
  // fewer printed); returns those a lock still refused.
  std::vector<std::uint32_t> MarkPrinted(const std::vector<std::uint32_t>& recs, int* printed);
  bool jobRefused_ = false;  // the one job lacks a document: none of it prints
  std::string unread_;       // a walk of the run's orders or clients failed: why (the run stops)
  bool unbalanced_ = false;  // the last PRINTINVOICE's re-total was refused a record: printed, never marked
  int due_ = 0;              // the orders a run found to issue, in either pass: none is told
  // A single invoice printed as delivered: the tag's change, which the
  // re-total joins and which commits only once the invoice went out, and
  // the lines and services it holds, which the fill reads.
  struct TagHeld;
  TagHeld* tagHeld_ = nullptr;
  // The tables a run (PRINTBULK) reads, opened once for all its orders;
  // null outside a run, where each print opens its own.
  struct RunTables;
  RunTables* run_ = nullptr;
  // Opens the run's tables and holds them until the run ends.
  class RunHold {
   public:
    explicit RunHold(InvoicePrinter& printer);
    ~RunHold();
    RunHold(const RunHold&) = delete;
    RunHold& operator=(const RunHold&) = delete;

   private:
    InvoicePrinter& printer_;
    std::unique_ptr<RunTables> tables_;
  };
  // True when the last PRINTINVOICE's order is whole in the document
  // tables; else the user is told it is not printed.
  bool Whole(INVOICE& order);
  // True when every table a run reads opens (or the folder has none of
  // it); else the one held elsewhere is told. client is the run's own.
  bool RunTablesOpen(COMPANYPARENT& client);
};

// What the docket press calls to print an order's invoice: the order, the
// output kind, "Mark Invoice As Printed", "Suppress 'Duplicate' On
// Invoice:" and "Mark As Delivered".
using DocketInvoicePrint =
    std::function<void(int order, int kind, bool markPrinted, bool duplicate, bool tagDelivered)>;
DocketInvoicePrint DocketInvoicePrinter();

// The order notifier the invoicing offers (kOrderNotifier): a hidden
// invoice printer of the current module sending EMAILORDERNOTIFICATION.
std::function<void(double order, int64_t bits, bool interactive)> OrderNotificationMailer();

}  // namespace didodevo::reports
