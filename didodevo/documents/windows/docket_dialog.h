#pragma once
// DOCKETPRINT: "Print Dockets", one order's copies per ticket kind, job
// ticket and invoice, the options of the press, and the seven buttons. The
// defaults come from the order-entry settings and the order; the payment
// group is open only to a cash-on-delivery client (by the client's terms);
// "Suppress 'Duplicate' On Invoice:" only to a user with that right, tested
// when the dialog opens and again when it prints. Every button ends it.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "didodevo/documents/windows/docket_press.h"

namespace didodevo::documents {

class DOCKETPRINT : public QDialog {
  Q_OBJECT

 public:
  DOCKETPRINT(QWidget* parent, int order);

  QSpinBox* MOECUT = nullptr;
  QSpinBox* MOESERVICE = nullptr;
  QSpinBox* MOEBEVEL = nullptr;
  QSpinBox* MOETOUGH = nullptr;
  QSpinBox* MOEDESPATCH = nullptr;
  QSpinBox* MOEINVOICE = nullptr;
  QSpinBox* MJOB = nullptr;
  QCheckBox* TAGDEL = nullptr;
  QCheckBox* TAG = nullptr;
  QCheckBox* PICFLAG = nullptr;
  QCheckBox* LORDERCONFIRMATION = nullptr;
  QCheckBox* PRINTLABELS = nullptr;
  QRadioButton* labelsNow = nullptr;
  QRadioButton* labelsLater = nullptr;
  QRadioButton* perLine = nullptr;
  QRadioButton* perUnit = nullptr;
  QRadioButton* paidFull = nullptr;
  QRadioButton* paidDeposit = nullptr;
  QRadioButton* paidNil = nullptr;
  QLineEdit* MCREDIT = nullptr;
  QComboBox* MPTYPE = nullptr;
  QCheckBox* RENUMBERFLAG = nullptr;
  QCheckBox* DUPINVOICE = nullptr;
  QCheckBox* PEMAILFLAG = nullptr;
  QLabel* CLIENT = nullptr;
  QLabel* ORDER = nullptr;

  // Where the press goes (the report path by default).
  DocketOutputs outputs;
  const PressResult& lastPress() const { return last_; }
  // The options of a press as the controls hold them.
  DocketOptions options() const;
  // Whether the suppression of "Duplicate" counts for this press.
  bool suppressDuplicate() const;

  Q_INVOKABLE void PRINTDOCKET(int mode);
  Q_INVOKABLE void PREVIEWBUTTON() { Press(kPreview); }
  Q_INVOKABLE void PRINTBUTTON() { Press(kPrint); }
  Q_INVOKABLE void EMAILBUTTON() { Press(kEmail); }
  Q_INVOKABLE void PRODUCTIONBUTTON() { Press(kIntoProduction); }
  Q_INVOKABLE void PROOFBUTTON() { Press(kProof); }
  Q_INVOKABLE void DESPATCHBUTTON() { DESPATCHBUTTONPROCESS(MOEDESPATCH->value(), MOEINVOICE->value()); }
  Q_INVOKABLE void DESPATCHBUTTONPROCESS(int despatch, int invoice);
  Q_INVOKABLE void CANCELBUTTON() { reject(); }
  // Leaving the invoice count opens or closes "Mark Invoice As Printed"
  // (and the suppression, with its right); leaving the toughening count
  // ticks "Print Labels" when the settings ask for it.
  void EDITFOCUSCHANGE(QWidget* left);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Whether "Mark Invoice As Printed" is open for an invoice count.
  bool InvoiceTagOpen(int invoices) const;
  void POSTINIT();
  void Press(int mode);

  int order_ = 0;
  std::string terms_;
  KindRouting routing_;
  std::array<std::string, 5> labels_;
  runtime::Date proposedDue_;
  double balance_ = 0;
  bool delivered_ = false, invoiced_ = false, secTag_ = false;
  PressResult last_;
};

// The despatch docket of order twice and invoices copies of its invoice:
// the dialog's despatch press over the shell (owner when there is none),
// through outputs (null: the press's own). The windows below ask for it by
// name (didodevo::kPrintDespatchDockets).
PressResult PressDespatchDockets(QWidget* owner, int order, const DocketOutputs* outputs = nullptr, int invoices = 0);

}  // namespace didodevo::documents
