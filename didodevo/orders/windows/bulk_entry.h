#pragma once
// BULKITEMFORM: the base of the dialogs that take up to fifty references
// at once (orders or items for a running sheet, items for a production
// batch or a station tag): fifty number fields MRUNREF1 to MRUNREF50 in
// five columns of ten, four running-sheet option boxes (hidden here), Save
// and Cancel. The base has no Save of its own: a subclass gives SAVEBUTTON,
// its caption and, where it uses them, shows the option boxes.
//
// The fields lie in five columns; the second field of the second column is
// MRUNREF15 (the tab order runs MRUNREF1 to MRUNREF11, MRUNREF15,
// MRUNREF12 to MRUNREF14, MRUNREF16 to MRUNREF50), while processing runs
// by name.
#include <QCheckBox>
#include <QPushButton>
#include <array>
#include <functional>

#include "peldll/windows/pel_dialog.h"
#include "quillet/quillet_edit.h"

namespace didodevo::orders {

class BULKITEMFORM : public peldll::PelDataDialog {
  Q_OBJECT

 public:
  explicit BULKITEMFORM(QObject* owner);

  // Field MRUNREFn (1 to 50): its number, 0 when empty; writing shows it.
  double MRUNREF(int n) const;
  void MRUNREF(int n, double value);
  quil::quillet* field(int n) const { return fields_[static_cast<size_t>(n - 1)]; }
  // The fields in tab order.
  const std::array<quil::quillet*, 50>& tabOrder() const { return tabOrder_; }

  // Each field from MRUNREF1 to MRUNREF50 that holds a number other than 0
  // is passed to process, and takes back what process returns.
  void ProcessReferences(const std::function<double(double reference)>& process);

  QCheckBox *TAGASDELIVEREDBOX = nullptr, *DELIVERYDOCKETBOX = nullptr, *CASHSALEINVOICEBOX = nullptr,
            *RUNNINGSHEETBOX = nullptr;
  QPushButton *saveButton = nullptr, *cancelButton = nullptr;
  // The per-field checks of a subclass run only while this is true.
  bool lEntryChecks = false;

  Q_INVOKABLE virtual void SAVEBUTTON() {}
  // Clears lEntryChecks and closes the dialog.
  Q_INVOKABLE virtual void CANCELBUTTON();

 private:
  std::array<quil::quillet*, 50> fields_{};
  std::array<quil::quillet*, 50> tabOrder_{};
};

}  // namespace didodevo::orders
