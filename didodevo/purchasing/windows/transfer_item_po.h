#pragma once
// TRANSFERITEMPO: "Transfer Item(s) To A Purchase Order". The user picks a
// supplier and then " New Purchase Order" or one of that supplier's open
// purchase orders (neither printed nor received). The dialog only
// chooses: on Transfer it tells the caller the supplier (its SUPPLIERPUT,
// when it has one) and ends with RESULT -1 for a new purchase order or the
// chosen number (0 when no entry was chosen); Cancel, Escape or closing
// ends with RESULT 0. The caller makes the purchase order lines.
#include <QComboBox>
#include <QPointer>
#include <string>
#include <utility>
#include <vector>

#include "didodevo/stock/windows/stock_choosers.h"
#include "peldll/windows/pel_dialog.h"

namespace didodevo::purchasing {

// The entries of a supplier's purchase-order list: " New Purchase Order"
// (-1) first, then each purchase order of the supplier with neither
// PRINTED nor RECDATE as its trimmed number, in text order.
std::vector<std::pair<std::string, int>> OpenPurchaseOrders(int supplier);

// Runs the dialog: its RESULT.
int ChoosePurchaseOrder(QObject* owner, QObject* caller);

class TRANSFERITEMPO : public peldll::PelDialog {
  Q_OBJECT

 public:
  // owner: the main window; caller: told the supplier on Transfer.
  TRANSFERITEMPO(QObject* owner, QObject* caller);

  int RESULT = 0;
  stock::BCECOMPANYSUPPLIER* mSUPPLIER = nullptr;
  QComboBox* mPORDER = nullptr;

  // Fills the purchase-order list for the chosen supplier anew.
  Q_INVOKABLE void POFILL();
  Q_INVOKABLE void TRANSFERBUTTON();
  Q_INVOKABLE void CANCELBUTTON();
  void reject() override;

 protected:
  // Down and Page Down on the supplier open its list; leaving the supplier
  // with one chosen fills and enables the purchase orders.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SupplierLeft();
  QPointer<QObject> caller_;
  bool answered_ = false;
};

}  // namespace didodevo::purchasing
