/*
 * Gathers the options of an invoice run from the dialog's controls into its InvoicePrinter, starts
 * the run and tells how it went. The buttons call virtual slots that hand a kind to the virtual
 * Run, so a variant changes what is printed by replacing that one step. A run ends with accept(),
 * whatever was printed, and the count goes to the caller through lastPrinted().
 * EmailSelectedInvoices does its work without a dialog, on a printer of its own, and shares only
 * the telling of results.
 */
#include "didodevo/reports/windows/invoice_dialog.h"
#include "peldll/windows/typed_date.h"

#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "didodevo/business/app_getters.h"
#include "didodevo/orders/order_delivery.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/orders/invoice.h"
#include "peldll/windows/standard_buttons.h"
#include "peldll/windows/styled_labels.h"
#include "helpers/pel2dll/message_sink.h"
#include "platform/gui/progress_dialog.h"

#include <QProgressBar>

namespace didodevo::reports {
namespace {

constexpr int kAccountsModule = 32;
constexpr int kProductionModule = 16;

// As with the two helpers below, the control belongs to parent, which deletes it, so the pointers
// kept in the dialog are never freed by hand.
QCheckBox* Box(QWidget* parent, const char* caption, const char* name) {
  auto* c = new peldll::PelCheckBox(parent, QString::fromLatin1(caption));
  c->setObjectName(QString::fromLatin1(name));
  return c;
}
quil::DateSle* DateEdit(QWidget* parent, const char* name) {
  auto* e = new quil::DateSle(parent);
  e->SetFieldSpec({name, 'D', 8, 0});
  e->setObjectName(QString::fromLatin1(name));
  return e;
}
QLabel* Text(QWidget* parent, const char* text, const char* name) {
  auto* l = new QLabel(QString::fromLatin1(text), parent);
  l->setObjectName(QString::fromLatin1(name));
  l->setWordWrap(true);
  // A child label does not fill its background by default; without this the pale yellow set below
  // would not show.
  l->setAutoFillBackground(true);
  QPalette p = l->palette();
  p.setColor(QPalette::Window, QColor(255, 255, 204));
  l->setPalette(p);
  return l;
}

}  // namespace

DEBTORINVOICE::DEBTORINVOICE(QWidget* owner, int module) : QDialog(owner) {
  setObjectName(QStringLiteral("DEBTORINVOICE"));
  setWindowTitle(QStringLiteral("Print Debtor Invoices"));
  printer.module = module;
  PDATE = DateEdit(this, "PDATE");
  EBOX = Box(this, "Manually Send Emails:", "EBOX");
  EONLYBOX = Box(this, "Send Emails Only - No Printing:", "EONLYBOX");
  SBOX = Box(this, "Suppress Automatic Archiving", "SBOX");
  BULKBOX = Box(this, "Print As One Job", "BULKBOX");
  MARKDUPLICATE = Box(this, "Mark Invoices as Duplicate", "MARKDUPLICATE");
  PREVIEWBUTTON_ = new peldll::ButtonPreview(this);
  PRINTBUTTON_ = new peldll::ButtonPrint(this);
  EMAILBUTTON_ = new QPushButton(QStringLiteral("Email"), this);
  CANCEL = new peldll::ButtonCancel(this);
  TEXT1 = Text(this,
               "All invoices tagged as delivered, but not previously invoiced, and created on or before the process "
               "date will be invoiced.",
               "TEXT1");
  TEXT2 =
      Text(this,
           "Select 'Print' to print ALL invoices.  Select 'Email-Fax' to email or fax invoices so marked, and print "
           "the remainder.",
           "TEXT2");
  PDATESTART = DateEdit(this, "PDATESTART");
  TEXT3 = Text(this, "Print only - NO emails", "TEXT3");
  TEXT4 = Text(this, "2 Passes - Emails then Print - Check 'Send Emails Only' for no printing.", "TEXT4");
  PREVIEWEMAIL = Box(this, "Preview Email", "PREVIEWEMAIL");

  // Controls hidden later get their cells here too: a grid gives a hidden widget no room, so a
  // variant only has to call show() to bring one into place.
  auto* grid = new QGridLayout(this);
  grid->addWidget(TEXT1, 0, 0, 1, 3);
  grid->addWidget(TEXT2, 1, 0, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("Process Date:"), this), 2, 0);
  grid->addWidget(PDATESTART, 2, 1);
  grid->addWidget(PDATE, 2, 2);
  grid->addWidget(EBOX, 3, 0, 1, 3);
  grid->addWidget(EONLYBOX, 4, 0, 1, 3);
  grid->addWidget(SBOX, 5, 0, 1, 3);
  grid->addWidget(BULKBOX, 6, 0, 1, 3);
  grid->addWidget(MARKDUPLICATE, 7, 0, 1, 3);
  grid->addWidget(PREVIEWEMAIL, 8, 0, 1, 3);
  grid->addWidget(PREVIEWBUTTON_, 9, 0);
  grid->addWidget(PRINTBUTTON_, 10, 0);
  grid->addWidget(TEXT3, 10, 1, 1, 2);
  grid->addWidget(EMAILBUTTON_, 11, 0);
  grid->addWidget(TEXT4, 11, 1, 1, 2);
  grid->addWidget(CANCEL, 12, 2);
  // The slots are called at the click, when the object is complete, so a variant's Run is reached
  // although the base constructor makes the connections.
  connect(PREVIEWBUTTON_, &QPushButton::clicked, this, [this] { PREVIEWBUTTON(); });
  connect(PRINTBUTTON_, &QPushButton::clicked, this, [this] { PRINTBUTTON(); });
  connect(EMAILBUTTON_, &QPushButton::clicked, this, [this] { EMAILBUTTON(); });
  connect(CANCEL, &QPushButton::clicked, this, [this] { CANCELBUTTON(); });
  PRINTBUTTON_->setDefault(true);

  // EmailSelectedInvoices makes the same choice of date; change both together, or invoices
  // e-mailed from there carry another date than the dialog offers.
  const runtime::Date date = module == kAccountsModule || module == kProductionModule
                                 ? orders::GETINVOICEDATE(runtime::Date(), 0)
                                 : runtime::Date::Today();
  PDATE->setValue(runtime::Value(date));
  printer.processDate = date;
  MARKDUPLICATE->setChecked(false);
  MARKDUPLICATE->hide();
  PDATESTART->hide();
  PREVIEWEMAIL->hide();
  PDATE->setFocus();
}

// The field as it stands now, which can differ from printer.processDate until a run copies it
// over.
runtime::Date DEBTORINVOICE::processDate() const { return peldll::DateShown(PDATE); }

// Both dates are read into locals and reach the printer only when both are good, so a refusal
// leaves the printer's dates as they were. The start date is checked for a re-print only:
// elsewhere its field is hidden and the user could not correct it.
bool DEBTORINVOICE::DatesTyped() {
  runtime::Date date, start;
  if (!peldll::DateTyped(PDATE, &date)) return false;
  if (printer.reprint && !peldll::DateTyped(PDATESTART, &start)) return false;
  printer.processDate = date;
  printer.rangeStart = printer.reprint ? start : runtime::Date();
  return true;
}

void DEBTORINVOICE::Run(int kind) {
  if (!DatesTyped()) return;
  printer.markDuplicate = MARKDUPLICATE->isChecked();
  printer.manualSend = EBOX->isChecked();
  // The limit of files per message matters to the e-mail kind alone; the others pass 0.
  const int files = kind == kEmailPdf ? CurrentSettings().NEMAILFILES : 0;
  gui::ProgressDialog progress(this);
  progress.setWindowTitle(QStringLiteral("Invoice Print -  Run"));
  // An empty range makes the bar show activity without a percentage.
  progress.bar()->setRange(0, 0);
  progress.start();
  printed_ = printer.PRINTBULK(kind, BULKBOX->isChecked(), files, EONLYBOX->isChecked(),
                               [&progress](const std::string& caption) {
                                 // The returned value says whether to go on. EMAILSEND, for one,
                                 // stops taking rows at a false but still sends the batch it has
                                 // gathered.
                                 progress.setWindowTitle(QString::fromStdString(caption));
                                 return progress.advance();
                               });
  // Closed before the messages below, which speak up only when their lists hold something.
  progress.close();
  TellEmailed(printer.emailed);
  TellInvoicedElsewhere(printer.invoicedElsewhere);
  TellNotMarked(printer.notMarked);
  accept();
}

// Orders 101 and 102 are told as "2 Order(s) ... Skipped: 101, 102".
void TellInvoicedElsewhere(const std::vector<int>& orders) {
  if (orders.empty()) return;
  std::string list;
  for (int n : orders) list += (list.empty() ? "" : ", ") + std::to_string(n);
  pel2dll::WarningMessage(std::to_string(orders.size()) +
                          " Order(s) Invoiced On Another Workstation Meanwhile - Skipped: " + list);
}

// Unlike the skipped orders above, these are already on paper, so running again prints them a
// second time.
void TellNotMarked(const std::vector<int>& orders) {
  if (orders.empty()) return;
  std::string list;
  for (int n : orders) list += (list.empty() ? "" : ", ") + std::to_string(n);
  pel2dll::WarningMessage(
      std::to_string(orders.size()) +
      " Order(s) Printed But Not Marked Invoiced - In Use On Another Workstation - Run Again For: " + list);
}

// Tells one message at most, the most serious first: with 101 failed and 102 sent, only the
// warning naming 101 appears. An empty outcome tells nothing.
void TellEmailed(const InvoiceEmailOutcome& outcome) {
  auto list = [](const std::vector<int>& orders) {
    std::string out;
    for (int n : orders) out += (out.empty() ? "" : ", ") + std::to_string(n);
    return out;
  };
  // Also holds orders whose PDF could not be made: EMAILSEND starts its failed list from those.
  if (!outcome.failed.empty()) {
    pel2dll::WarningMessage("Failed To Email Invoice(s): " + list(outcome.failed) + " - Not Marked As Invoiced");
  } else if (!outcome.held.empty()) {
    pel2dll::WarningMessage("Email(s) Sent - Not Marked As Invoiced (In Use): " + list(outcome.held));
  } else if (!outcome.sent.empty()) {
    pel2dll::InfoMessage("Email(s) Sent");
  }
}

bool EmailSelectedInvoices(double clientRef, const std::vector<int>& orders, int module) {
  InvoicePrinter printer;
  printer.processDate = module == kAccountsModule || module == kProductionModule
                            ? orders::GETINVOICEDATE(runtime::Date(), 0)
                            : runtime::Date::Today();
  COMPANYPARENT client;
  // The index must be chosen before the seek, which looks the reference up in it. The client then
  // stays on the found record, from which the printer takes the folder and address.
  if (!client.setOrder("CLREF") || !client.seek(runtime::Value(clientRef))) {
    pel2dll::WarningMessage("Client Reference Not Found");
    return false;
  }
  const InvoiceEmailOutcome outcome =
      printer.INVOICEPROCESSSELECTEDEMAIL(client, orders, kEmailPdf, CurrentSettings().NEMAILFILES);
  // An order sent but held when marking also gives false, although its e-mail has gone.
  if (!outcome.failed.empty() || !outcome.held.empty()) {
    TellEmailed(outcome);
    return false;
  }
  // Reached with no failure to tell, for example when every order listed is a remake, which is
  // marked invoiced with nothing sent.
  if (outcome.sent.empty()) {
    pel2dll::WarningMessage("No Invoices Emailed");
    return false;
  }
  return true;
}

DEBTORINVOICEONE::DEBTORINVOICEONE(QWidget* owner, int module, int order)
    : DEBTORINVOICE(owner, module), order_(order) {
  setObjectName(QStringLiteral("DEBTORINVOICEONE"));
  // EBOX gives way to PREVIEWEMAIL because a single invoice's e-mail goes by previewEmail, while
  // the batches of a run go by manualSend.
  for (QWidget* w : std::initializer_list<QWidget*>{TEXT1, TEXT2, SBOX, BULKBOX, EBOX}) w->hide();
  PREVIEWEMAIL->show();
}

void DEBTORINVOICEONE::Run(int kind) {
  if (!DatesTyped()) return;
  printer.previewEmail = PREVIEWEMAIL->isChecked();
  // Cleared so that TellEmailed cannot repeat an earlier outcome when this print sends nothing.
  printer.emailed = {};
  // Printing from here never marks the order invoiced nor delivered.
  if (printer.PRINTONE(order_, kind, false, false, false)) printed_ = 1;
  TellEmailed(printer.emailed);
  accept();
}

DEBTORINVOICESREPRINT::DEBTORINVOICESREPRINT(QWidget* owner, int module) : DEBTORINVOICE(owner, module) {
  setObjectName(QStringLiteral("DEBTORINVOICESREPRINT"));
  MARKDUPLICATE->show();
  PDATESTART->show();
  TEXT1->setText(QStringLiteral("All invoices previously invoiced between the dates will be re-printed."));
  // Makes DatesTyped read the start date, and the e-mail pass take orders already invoiced within
  // the range: with 1 to 31 May, one invoiced on 15 May is included. It also keeps that pass from
  // marking them.
  printer.reprint = true;
}

DEBTORINVOICESREPRINT2::DEBTORINVOICESREPRINT2(QWidget* owner, int module) : DEBTORINVOICESREPRINT(owner, module) {
  setObjectName(QStringLiteral("DEBTORINVOICESREPRINT2"));
}

// Follows the base Run but selects by creation date. Nothing is marked here, so there are no
// skipped or unmarked orders to tell. The start date must still be valid, since reprint is set.
void DEBTORINVOICESREPRINT2::Run(int kind) {
  if (!DatesTyped()) return;
  printer.markDuplicate = MARKDUPLICATE->isChecked();
  printer.manualSend = EBOX->isChecked();
  const int files = kind == kEmailPdf ? CurrentSettings().NEMAILFILES : 0;
  gui::ProgressDialog progress(this);
  progress.setWindowTitle(QStringLiteral("Invoice Print -  Run"));
  progress.bar()->setRange(0, 0);
  progress.start();
  printed_ = printer.PRINTBULKBYCREATION(kind, BULKBOX->isChecked(), files, [&progress](const std::string& caption) {
    progress.setWindowTitle(QString::fromStdString(caption));
    return progress.advance();
  });
  progress.close();
  TellEmailed(printer.emailed);
  accept();
}

DEBTORINVOICETAG::DEBTORINVOICETAG(QWidget* owner, int module, std::vector<uint32_t> records)
    : DEBTORINVOICE(owner, module), records_(std::move(records)) {
  setObjectName(QStringLiteral("DEBTORINVOICETAG"));
  setWindowTitle(QStringLiteral("Tag And Print Selected Debtor Orders"));
  for (QWidget* w : std::initializer_list<QWidget*>{EBOX, BULKBOX, SBOX, TEXT2}) w->hide();
  TEXT1->setText(QStringLiteral("Selected Orders Will Be Tagged And Printed."));
}

// Prints without closing the dialog or telling the e-mail results, which Run adds. The count is
// added to printed_, not started afresh.
void DEBTORINVOICETAG::PRINTFROMARRAY(int kind) {
  printer.processDate = processDate();
  printer.previewEmail = PREVIEWEMAIL->isChecked();
  printer.emailed = {};
  INVOICE orders;
  for (uint32_t rec : records_) {
    // The list holds record numbers, not order numbers, so each is looked up directly; one that
    // cannot be reached is passed over and the rest still print.
    if (!orders.goTo(rec) || orders.eof()) continue;
    // The first flag is true here and false in DEBTORINVOICEONE: it lets the print mark the order
    // invoiced.
    if (printer.PRINTONE(static_cast<int>(orders.fieldGet("ORDER").number()), kind, true, false, false)) ++printed_;
  }
}

void DEBTORINVOICETAG::Run(int kind) {
  PRINTFROMARRAY(kind);
  TellEmailed(printer.emailed);
  accept();
}

}  // namespace didodevo::reports
