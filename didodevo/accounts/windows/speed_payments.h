#pragma once
// The speed payments: a batch of receipts keyed one after the other, each
// paying one invoice, posted later in one run.
//   SPEEDPAYMENTLIST ("Speed Payments"): the batch in entry order; Add and a
//     double click open the entry form, Delete removes lines, Process posts
//     the batch (PostSpeedPayments), Total shows its totals.
//   SPEEDPAYMENTFORM ("Speed Payment Details"): one line; the invoice number
//     is looked up when it is left (its client shown, an amount of 0 taking
//     the invoice's balance), and only a found invoice can be saved. "Save and
//     Add Another" keeps date, type and notes for the next line.
//   SPEEDPAYMENTTOTALS ("Speed Payment Totals"): the batch summed by type.
#include <QPointer>
#include <functional>
#include <memory>

#include "didodevo/data/clients/speedpay.h"
#include "peldll/windows/browse_data.h"
#include "peldll/windows/pel_data_window.h"
#include "peldll/windows/styled_labels.h"

class QLabel;
class QLineEdit;

namespace quil {
class CalcSLE;
class DateSle;
}  // namespace quil

namespace peldll {
class ButtonBase;
}

namespace didodevo::accounts {

void SPEEDPAYMENTBROWSER(peldll::BBROWSERCOLOR& grid, didodevo::SPEEDPAY& batch);

class SPEEDPAYMENTFORM : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  // batch: the form's own table, on the line to change unless adding;
  // saved: called after each committed save (the list reads its lines
  // again).
  SPEEDPAYMENTFORM(QObject* owner, std::unique_ptr<didodevo::SPEEDPAY> batch, bool adding,
                   std::function<void()> saved = {});

  QLineEdit* MORDER = nullptr;
  quil::CalcSLE* MAMOUNT = nullptr;
  peldll::PelcomboBox* MPTYPE = nullptr;
  QLineEdit* MDESCRIPT = nullptr;
  quil::DateSle* MSPEEDDATE = nullptr;
  QLineEdit* MCLIENTREF = nullptr;
  QLabel* message = nullptr;
  peldll::ButtonBase* saveExit = nullptr;
  peldll::ButtonBase* saveAdd = nullptr;

  // The invoice field was left: looks the number up.
  void EDITFOCUSCHANGE();
  // Writes the line (appended when adding); true when saved.
  bool SAVEDATA();
  // Saves and closes; a refused save keeps the form.
  void SAVEBUTTON();
  // Saves and clears the invoice and amount for the next line.
  void SAVEADDBUTTON();

 private:
  void Buttons(bool on);
  std::unique_ptr<didodevo::SPEEDPAY> own_;
  didodevo::SPEEDPAY& batch_;
  std::function<void()> saved_;
  bool adding_;
  uint32_t line_ = 0;
  pel3dll::LoadedRow loaded_;  // the line as shown, for its save
  double clientRef_ = 0, jobref_ = 0;
  bool found_ = false;
};

class SPEEDPAYMENTTOTALS : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  // The totals of the batch as it stands, read once.
  explicit SPEEDPAYMENTTOTALS(QObject* owner);
  QLabel* labels[9] = {};
  QLineEdit* TOTAL[10] = {};  // TOTAL[9] is the grand total
};

class SPEEDPAYMENTLIST : public peldll::BrowseData {
  Q_OBJECT

 public:
  explicit SPEEDPAYMENTLIST(QObject* owner);
  ~SPEEDPAYMENTLIST() override;

  didodevo::SPEEDPAY& batch() const { return *batch_; }
  Q_INVOKABLE void ADDRECORD();
  Q_INVOKABLE void VIEWFORM() { ViewForm(); }
  void ViewForm() override;
  Q_INVOKABLE void SPEEDPAYMENTSAVE();
  Q_INVOKABLE void SHOWTOTALS();
  SPEEDPAYMENTFORM* lastForm() const { return form_; }
  SPEEDPAYMENTTOTALS* lastTotals() const { return totals_; }

 protected:
  void CellDoubleClick(grid::GridColumn*) override { ViewForm(); }

 private:
  std::unique_ptr<didodevo::SPEEDPAY> batch_;
  QPointer<SPEEDPAYMENTFORM> form_;
  QPointer<SPEEDPAYMENTTOTALS> totals_;
};

}  // namespace didodevo::accounts
