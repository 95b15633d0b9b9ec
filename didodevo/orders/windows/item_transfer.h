#pragma once
// ITEMTRANSFER: the small dialog that asks for the number of the record
// something moves to (another invoice, client, purchase order or running
// sheet). It only asks: NRESULT is the number typed after "Transfer" (a
// negative one as typed, which ends the caller's command as Cancel does),
// -1 after "Cancel" or closing the window, and the caller does the moving.
// A key that is no figure is refused with a word, never dropped unseen;
// Return in the number presses Transfer.
#include <QLabel>

#include "peldll/windows/pel_dialog.h"
#include "quillet/quillet_edit.h"

namespace didodevo::orders {

class ITEMTRANSFER : public peldll::PelDataDialog {
  Q_OBJECT

 public:
  // texts: {caption, prompt}; a missing one keeps the invoice texts.
  ITEMTRANSFER(QObject* owner, const std::vector<std::string>& texts = {});

  int NRESULT = 0;
  quil::quillet* mORDER = nullptr;
  QLabel* prompt = nullptr;

  Q_INVOKABLE void TRANSFERBUTTON();
  Q_INVOKABLE void CANCELBUTTON();

  // Escape and the window's own close end as Cancel, never as a request
  // for a new invoice.
  void reject() override;

 private:
  bool answered_ = false;
};

}  // namespace didodevo::orders
