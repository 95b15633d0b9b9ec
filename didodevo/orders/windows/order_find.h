#pragma once
// ORDERLISTFIND ("Find an Order"): positions a list's order server on the
// order named by one of its criteria (order number, customer order number,
// client, invoice printed date, running sheet, scheduled delivery date),
// re-sorting the list by that criterion's index. With an action box ticked
// it is a bulk tool: each order found by its number is tagged by the list
// window at once and the dialog stays open, cleared, for the next number.
// An action the list window does not answer is skipped.
#include <QCheckBox>
#include <QPointer>

#include "peldll/windows/pel_dialog.h"
#include "quillet/date_edits.h"
#include "quillet/quillet_edit.h"

class QLineEdit;

namespace didodevo::orders {

class ORDERLISTFIND : public peldll::PelDataDialog {
  Q_OBJECT

 public:
  // orders: the list's order server; list: the window that answers the
  // actions (none: no action runs).
  ORDERLISTFIND(QObject* owner, xbase::DataServer* orders, QObject* list);

  // The search; true when an order was found (the server stands on it).
  bool Search();
  Q_INVOKABLE void FINDBUTTON();
  void CONTROLABLE(bool on, QWidget* control);
  void ButtonClick(QWidget* control) override;

  quil::quillet *mORDER = nullptr, *mCLIENTREF = nullptr, *mRUNREF = nullptr, *mMANUALREF = nullptr;
  QLineEdit* mCUSTORDNO = nullptr;
  quil::DateSle *mPRINTEDI = nullptr, *mTOBEDEL = nullptr;
  QCheckBox *ITEMBOX = nullptr, *DELBOX = nullptr, *TAGBOX = nullptr, *TAGDESP = nullptr, *OPTBOX = nullptr,
            *TAGCUTBOX = nullptr, *TAGDESPPRINT = nullptr;

 private:
  void Clear();
  QPointer<QObject> list_;
};

}  // namespace didodevo::orders
