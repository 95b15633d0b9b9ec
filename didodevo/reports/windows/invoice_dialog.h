#pragma once
// DEBTORINVOICE, "Print Debtor Invoices": the process date and options of
// an invoice run over every order delivered by that date and not yet
// invoiced; Preview and Print run it and close the dialog. Two variants:
// DEBTORINVOICEONE prints one order's invoice without marking it invoiced,
// and DEBTORINVOICETAG, "Tag And Print Selected Debtor Orders", invoices
// the orders selected in a grid (each marked invoiced on its first print).
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <vector>

#include "didodevo/reports/windows/invoice_print.h"
#include "quillet/date_edits.h"

class QPushButton;

namespace didodevo::reports {

// Tells the user what a run's e-mails did: the orders whose e-mail failed
// (left not invoiced), those sent but in use when marking, or "Email(s) Sent".
void TellEmailed(const InvoiceEmailOutcome& outcome);
// Tells the orders a run skipped because another workstation invoiced them
// while it ran; nothing when there were none.
void TellInvoicedElsewhere(const std::vector<int>& orders);
// Orders a run printed whose invoiced mark stayed refused (in use elsewhere).
void TellNotMarked(const std::vector<int>& orders);

// E-mails the given orders of the client (by its reference) at once, on the
// process date the invoice dialog of the module starts with; a failure or an
// order in use is told. True only when every invoice listed went, false too
// when none had an address to go to ("No Invoices Emailed").
bool EmailSelectedInvoices(double clientRef, const std::vector<int>& orders, int module);

class DEBTORINVOICE : public QDialog {
  Q_OBJECT

 public:
  // module: the module the dialog is opened in (the process date is the
  // kept invoice date in Accounts Receivable and Production).
  DEBTORINVOICE(QWidget* owner, int module);

  quil::DateSle* PDATE = nullptr;
  QCheckBox* EBOX = nullptr;
  QCheckBox* EONLYBOX = nullptr;
  QCheckBox* SBOX = nullptr;
  QCheckBox* BULKBOX = nullptr;
  QCheckBox* MARKDUPLICATE = nullptr;
  QPushButton* PREVIEWBUTTON_ = nullptr;
  QPushButton* PRINTBUTTON_ = nullptr;
  QPushButton* EMAILBUTTON_ = nullptr;
  QPushButton* CANCEL = nullptr;
  QLabel* TEXT1 = nullptr;
  QLabel* TEXT2 = nullptr;
  quil::DateSle* PDATESTART = nullptr;
  QLabel* TEXT3 = nullptr;
  QLabel* TEXT4 = nullptr;
  QCheckBox* PREVIEWEMAIL = nullptr;

  InvoicePrinter printer;
  runtime::Date processDate() const;
  int lastPrinted() const { return printed_; }

  Q_INVOKABLE virtual void PREVIEWBUTTON() { Run(kPreview); }
  Q_INVOKABLE virtual void PRINTBUTTON() { Run(kPrint); }
  // The run in kind 3: the invoices of e-mail clients e-mailed (each marked
  // invoiced once its e-mail has gone), the rest printed.
  Q_INVOKABLE virtual void EMAILBUTTON() { Run(kEmailPdf); }
  Q_INVOKABLE void CANCELBUTTON() { reject(); }

 protected:
  // The run in the kind, then the dialog closes.
  virtual void Run(int kind);
  // The process date (and a re-print's first date) into the printer; false,
  // told and focused, when one is not a date: nothing runs, the dialog stays.
  bool DatesTyped();
  int printed_ = 0;
};

class DEBTORINVOICEONE : public DEBTORINVOICE {
  Q_OBJECT

 public:
  DEBTORINVOICEONE(QWidget* owner, int module, int order);
  int order() const { return order_; }

 protected:
  void Run(int kind) override;

 private:
  int order_ = 0;
};

// "Re-Print - Invoice Date": the run over the orders invoiced between the
// range start and the process date (and those delivered by it and never
// invoiced), none marked invoiced; "Mark Invoices as Duplicate" shown.
class DEBTORINVOICESREPRINT : public DEBTORINVOICE {
  Q_OBJECT

 public:
  DEBTORINVOICESREPRINT(QWidget* owner, int module);
};

// "Re-Print - Creation Date": the invoices of the orders created on the
// process date (the range start is shown but not used), invoiced or not,
// e-mailed to e-mail clients in kind 3 and printed for every client; none
// marked invoiced.
class DEBTORINVOICESREPRINT2 : public DEBTORINVOICESREPRINT {
  Q_OBJECT

 public:
  DEBTORINVOICESREPRINT2(QWidget* owner, int module);

 protected:
  void Run(int kind) override;
};

class DEBTORINVOICETAG : public DEBTORINVOICE {
  Q_OBJECT

 public:
  // records: the order table's record numbers of the selected rows.
  DEBTORINVOICETAG(QWidget* owner, int module, std::vector<uint32_t> records);
  // Each selected order's invoice, marked invoiced on its first print.
  void PRINTFROMARRAY(int kind);

 protected:
  void Run(int kind) override;

 private:
  std::vector<uint32_t> records_;
};

}  // namespace didodevo::reports
