#pragma once
// One press of a button of the docket print: the refusals, the calls of the
// ticket run, and for each call, in this order, the tickets of kinds 1 to 5
// (or, by e-mail, one in-production notice for the whole press), the
// cutting ticket filed in the client's document store as a PDF rendered
// first, the job ticket with the order's own history entries, the counter
// payment and the invoice, the order confirmation (once a press) and the
// labels. The tickets print before the invoice and the confirmation, which
// fill the document tables again for themselves. A call whose order or
// items are held elsewhere ends the press: nothing more is printed. The call
// that carries the labels prints them now, or leaves the order waiting for
// the bulk label print; the first print of an order asks for the client's
// in-production notices. A preview shows what a print would give and
// stamps nothing: no production, history line, counter payment, filed copy
// or label wait. A Print whose tickets cannot come out (a layout missing, no
// valid printer, an output that cannot be written whole) is told and does
// nothing at all: its tickets print before the run's stamps are committed.
#include <array>
#include <functional>
#include <string>

#include "didodevo/documents/docket_rules.h"
#include "platform/gui/services.h"
#include "platform/runtime/value.h"

namespace didodevo::documents {

struct DocketOptions {
  DocketCopies copies;
  KindRouting routing;
  std::string terms;  // the client's payment-terms text
  bool renumber = false;
  bool labels = false;
  bool labelsLater = false;         // "Print Labels Later": the order waits in the bulk label print
  bool labelsPerUnit = true;        // "1 label per unit", else one per line item
  double credit = 0;                // the amount paid at the counter
  int paymentType = 0;              // its entry of "PAYMENT TYPE"
  runtime::Date proposedDue;        // the date proposed when the order had none
  bool previewEmail = true;         // "Preview EMail:"
  bool docStore = false;            // copies of cutting tickets go to the document store
  bool markInvoicePrinted = false;  // "Mark Invoice As Printed"
  bool suppressDuplicate = false;   // "Suppress 'Duplicate' On Invoice:", with its right
  bool markDelivered = false;       // "Mark As Delivered"
  bool orderConfirmation = false;   // "Order Confirmation"
  std::array<std::string, 5> kindLabels{"Cutting", "Services", "Bevel", "Tough", "Despatch"};
};

// Where the press's output goes; the defaults print through the report
// path, send the in-production e-mail through the order notifier
// (SENDEMAILCONFIRMATION with the e-mail bit, sent at once unless "Preview
// EMail:" is ticked) and file through the document store.
struct DocketOutputs {
  // Prints a ticket; false when it did not come out (told), and a Print then
  // stamps nothing.
  std::function<bool(int mode, const std::string& layout, const runtime::Array& heads, int copies)> print;
  // Whether a print of the layout in the mode can come out (its file, its
  // printer), told when not; asked before a Print puts the order into
  // production. Empty: not asked.
  std::function<bool(int mode, const std::string& layout)> canPrint;
  // Sends the order's in-production e-mail (an e-mail press, once).
  std::function<void(double order, bool preview)> confirm;
  // Renders the layout to the PDF file; false with the reason.
  std::function<bool(const std::string& layout, const runtime::Array& heads, const std::string& pdf, std::string* why)>
      render;
  // Files the PDF for the client; the name stored, empty when not filed.
  std::function<std::string(const std::string& pdf)> file;
  // Prints the labels of every item of the order now.
  std::function<void(int order, int mode, bool perUnit)> labels;
  // Prints the order's invoice: the mode, then whether to mark it printed,
  // to suppress "Duplicate" and to mark it delivered.
  std::function<void(int order, int mode, bool markPrinted, bool suppressDuplicate, bool markDelivered)> invoice;
  // Prints the order's confirmation ("repordcon") in the press's mode;
  // previewEmail: "Preview EMail:".
  std::function<void(int order, int mode, bool previewEmail)> confirmation;
};
DocketOutputs DefaultDocketOutputs(const std::string& clientName, long clientRef);

// The invoice printer lives above this library and offers itself by name.
// Without it a press prints no invoice.
using DocketInvoice =
    std::function<void(int order, int mode, bool markPrinted, bool suppressDuplicate, bool markDelivered)>;
inline constexpr gui::Service<void(int order, int mode, bool markPrinted, bool suppressDuplicate, bool markDelivered)>
    kDocketInvoicePrinter{"DocketInvoicePrinter"};
// The order confirmation's printer, offered beside the invoice printer;
// without it a press prints no confirmation.
using DocketConfirmation = std::function<void(int order, int mode, bool previewEmail)>;
inline constexpr gui::Service<void(int order, int mode, bool previewEmail)> kDocketConfirmationPrinter{
    "DocketConfirmationPrinter"};
// The invoice printer, as offered; empty when none is.
DocketInvoice InstalledInvoicePrinter();

struct PressResult {
  bool refused = false;        // a refusal or a held record: nothing printed
  int calls = 0;               // ticket run calls made
  int prints = 0;              // tickets sent to print
  int confirmations = 0;       // in-production notices sent by e-mail
  int orderConfirmations = 0;  // order confirmations printed
  int filed = 0;               // PDFs filed in the document store
  int labelRuns = 0;
  int invoices = 0;             // invoices handed to the invoice printer
  double payRef = 0;            // the counter payment recorded; 0 when none
  bool labelsDeferred = false;  // the order's LABELS holds the label choice
};

// Records amount paid at the counter for the order: the payment (numbered
// from the settings' counter), a payment line among the order's items, the
// order's paid amount and balance, the paying account's balances (moved as
// every allocation moves them) and the client's last payment, to the cent,
// as one change: every record is held before the new ones
// are added, so a refusal leaves nothing behind. It needs the right of the
// payment entry (Accounts Receivable); a client history line stamped with
// the user records who took it. Returns the payment's number, 0 when
// refused (told).
double RecordCounterPayment(int order, double amount, int paymentType, runtime::Date today);

// The reason and action texts of the non-conformance report ncrRef; "Not
// Specified" for both when there is none.
std::pair<std::string, std::string> NcrTexts(double ncrRef);

// The press of mode for the order; texts go to the message helpers. Every
// mode but Into Production runs in the report folder's turn of the document
// tables: refused, with nothing changed, while another workstation keeps it.
PressResult PRINTDOCKET(int order, int mode, const DocketOptions& options, const DocketOutputs& outputs);

// Fills OEHIST with the user's own history entries of the order, in date and
// time order; returns the rows. A write OEHIST refuses stops the fill and
// its reason goes to refusal (left empty when the rows are whole).
int FillOrderHistory(int order, std::string* refusal = nullptr);

}  // namespace didodevo::documents
