#pragma once
// PAYMENTITEMFORM ("Payment Item Details"): spreads a payment over the
// client's orders. The list shows the orders not yet invoiced and the
// invoices with their balances (by the view buttons and a date range);
// lines are picked by hand, by Select All / Clear All, or by Select Oldest
// (from the oldest, while the money lasts). Save writes every picked line
// as one change (AllocatePayment) and closes; a refused lock keeps the form.
//
// PAYMENTITEMUPDATE ("Payment Allocation Details"): the amount and notes of
// one allocation row, beside its invoice's debit, credit and balance.
#include <QDate>
#include <QPointer>
#include <functional>
#include <string>

#include "peldll/windows/pel_data_window.h"
#include "peldll/windows/pel_dialog.h"
#include "platform/gui/services.h"
#include "platform/runtime/date.h"

class QLineEdit;
class QListWidget;
class QTextEdit;

namespace quil {
class CalcSLE;
}

namespace didodevo::accounts {

class PAYMENTITEMLIST;

// The date-range dialog the form asks through (the settings offer it: it
// shows the range of the form's SDATE and EDATE properties and writes the
// chosen one back). None offered: Set Date Range does nothing.
inline constexpr gui::Service<void(QWidget* form)> kDateRangeAsker{"DateRangeAsker"};

class PAYMENTITEMFORM : public peldll::PelDataWindow {
  Q_OBJECT
  Q_PROPERTY(QDate SDATE READ startDate WRITE setStartDate)
  Q_PROPERTY(QDate EDATE READ endDate WRITE setEndDate)

 public:
  // payRef: the payment allocated; caller: the allocation page refreshed
  // after saving (may be null).
  PAYMENTITEMFORM(QObject* owner, double payRef, PAYMENTITEMLIST* caller);

  QListWidget* INVOICELIST = nullptr;
  QLineEdit* MCREDIT = nullptr;
  QLineEdit* AVAILABLE = nullptr;

  // The view: the balance-only list ("iinvbal") or every order
  // ("iclidate"), the invoice pass, and its date range.
  bool balanceOnly = false;
  bool ORDERFLAG = true;
  runtime::Date SDATE_, EDATE_;
  double available() const { return available_; }
  double selectedTotal() const;

  void SHOWINVOICE();
  void SELECTALLBUTTON();
  void CLEARBUTTON();
  void SELECTOLDEST();
  void NONZEROBUTTON();
  void SHOWALLBUTTON();
  void ORDERSONLY();
  void DATERANGEBUTTON();
  // True when saved (or nothing picked); the form then closes.
  bool SAVEBUTTON();

  QDate startDate() const;
  QDate endDate() const;
  void setStartDate(const QDate& d);
  void setEndDate(const QDate& d);

 private:
  void ShowTotal();
  double payRef_;
  double clientRef_ = 0;
  double available_ = 0;
  QPointer<PAYMENTITEMLIST> caller_;
};

class PAYMENTITEMUPDATE : public peldll::PelDialog {
  Q_OBJECT

 public:
  // rowRec: the allocation row (DELIVERY record) to change.
  PAYMENTITEMUPDATE(QWidget* owner, unsigned rowRec, PAYMENTITEMLIST* caller);

  QLineEdit* ORDER = nullptr;
  QLineEdit* MCOST = nullptr;
  QLineEdit* MPAID = nullptr;
  QLineEdit* MBAL = nullptr;
  quil::CalcSLE* MCREDIT = nullptr;
  QTextEdit* NOTES = nullptr;

  // Refuses an allocation above the payment (the dialog stays); else
  // writes and closes. True when written.
  bool SAVEBUTTON();

 private:
  unsigned rowRec_;
  double paymentAmount_ = 0;
  double allocated_ = 0;
  double oldCredit_ = 0;
  QPointer<PAYMENTITEMLIST> caller_;
};

}  // namespace didodevo::accounts
