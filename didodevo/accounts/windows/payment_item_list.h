#pragma once
// PAYMENTITEMLIST ("Allocation(s)"): the page of a payment's allocation
// rows in the payment window. Add opens the allocation form, a double click
// the allocation change, Delete gives the highlighted rows back to their
// invoices and paying accounts, "Re Calculate Allocation" sums the rows
// into the payment and "Dishonour Payment" asks for the bank charges
// (PAYMENTDISHONOUR) and writes the reversing payment; "Print Credit Note"
// previews the payment and its rows as a credit note. Each command runs one
// payment rule (payment_rules.h) and then refreshes the window.
#include <QPointer>
#include <functional>
#include <memory>
#include <string>

#include "didodevo/accounts/windows/payment_item_form.h"
#include "didodevo/data/orders/delivery_list.h"
#include "platform/runtime/value.h"
#include "peldll/windows/browse_data.h"
#include "peldll/windows/pel_dialog.h"

class QLineEdit;

namespace didodevo::accounts {

class PAYMENTITEMS;

// Where a credit note goes: its title and the heading values.
using CreditNoteSend = std::function<void(const std::string& title, const runtime::Array& heads)>;
// The preview of "repcnote" through the printing path.
CreditNoteSend DefaultCreditNoteSend();
// Fills the document tables with payment payRef's credit note and sends
// it, in the report folder's turn of those tables. False, nothing sent,
// while another workstation keeps the turn (told, nothing filled) or when
// the payment or its client is not on file.
bool PrintCreditNote(double payRef, const CreditNoteSend& send = DefaultCreditNoteSend());

// "Dishonour Payment": the bank charges (digits only); Dishonour accepts.
class PAYMENTDISHONOUR : public peldll::PelDialog {
  Q_OBJECT

 public:
  explicit PAYMENTDISHONOUR(QWidget* owner);
  QLineEdit* CHARGES = nullptr;
  double BANKCHARGES() const;
};

class PAYMENTITEMLIST : public peldll::BrowseData {
  Q_OBJECT

 public:
  PAYMENTITEMLIST(QObject* owner, PAYMENTITEMS& window);
  ~PAYMENTITEMLIST() override;

  didodevo::DELIVERYLISTPROD& rows() const { return *rows_; }
  // Follows the payment the window shows.
  void ScopeToPayment();

  Q_INVOKABLE void ADDRECORD();
  Q_INVOKABLE void VIEWFORM() { ViewForm(); }
  void ViewForm() override;
  Q_INVOKABLE void DeleteRecord() override;
  Q_INVOKABLE void PAYMENTBALANCE();
  Q_INVOKABLE void DISHONOURPAYMENT();
  // Previews the payment as a credit note ("repcnote"), titled with its
  // type; nothing when its client is not on file.
  Q_INVOKABLE void PRINTCREDITNOTE();
  // After a rule wrote: the rows, the window's header, the caller's grid.
  void AfterChange();

  PAYMENTITEMFORM* lastForm() const { return form_; }
  PAYMENTITEMUPDATE* lastUpdate() const { return update_; }
  PAYMENTDISHONOUR* lastDishonour() const { return dishonour_; }

 protected:
  void CellDoubleClick(grid::GridColumn*) override { ViewForm(); }

 private:
  PAYMENTITEMS& window_;
  std::unique_ptr<didodevo::DELIVERYLISTPROD> rows_;
  QPointer<PAYMENTITEMFORM> form_;
  QPointer<PAYMENTITEMUPDATE> update_;
  QPointer<PAYMENTDISHONOUR> dishonour_;
};

}  // namespace didodevo::accounts
