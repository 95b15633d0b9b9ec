#pragma once
// PAYMENTLIST: every payment ("List of Payments", by date, amount or
// number) or those not wholly allocated ("List of Payments Not Allocated",
// by number), newest first, one not wholly allocated in red. Details and
// "Payment's Allocation(s)" open the payment window on the list's table;
// Find (PAYMENTLISTFIND, "Find A Payment") positions the list by the first
// field filled: reference, date, amount or client.
#include <QPointer>
#include <memory>

#include "didodevo/accounts/windows/payment_items.h"
#include "didodevo/data/clients/payment.h"
#include "peldll/windows/browse_data.h"
#include "peldll/windows/pel_dialog.h"

class QLineEdit;

namespace quil {
class DateSle;
}

namespace didodevo::accounts {

class PAYMENTLISTFIND : public peldll::PelDialog {
  Q_OBJECT

 public:
  PAYMENTLISTFIND(QWidget* owner, didodevo::PAYMENT& payments);
  QLineEdit* MREF = nullptr;
  quil::DateSle* MDATE = nullptr;
  QLineEdit* MAMOUNT = nullptr;
  QLineEdit* MCLI = nullptr;
  // Seeks (soft) by the first field filled and closes.
  void FINDBUTTON();

 private:
  didodevo::PAYMENT& payments_;
};

class PAYMENTLIST : public peldll::BrowseData {
  Q_OBJECT

 public:
  // all: every payment; else those not wholly allocated.
  PAYMENTLIST(QObject* owner, bool all);
  ~PAYMENTLIST() override;

  didodevo::PAYMENT& payments() const { return *payments_; }
  void ViewForm() override { VIEWFORM(); }
  Q_INVOKABLE void VIEWFORM();
  Q_INVOKABLE void PAYMENTITEMSLIST();
  Q_INVOKABLE void LOCATE();
  bool DeleteOK() override { return false; }
  PAYMENTITEMS* lastWindow() const { return window_; }
  PAYMENTLISTFIND* lastFind() const { return find_; }

 protected:
  void CellDoubleClick(grid::GridColumn*) override { VIEWFORM(); }

 private:
  void Open(int tab);
  std::unique_ptr<didodevo::PAYMENT> payments_;
  QPointer<PAYMENTITEMS> window_;
  QPointer<PAYMENTLISTFIND> find_;
};

}  // namespace didodevo::accounts
