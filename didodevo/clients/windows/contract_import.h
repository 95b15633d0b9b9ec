#pragma once
// CONTRACTORDERIMPORT ("Contract Order Import"): the contract client's open
// orders that belong to no contract, any number chosen and put into the
// contract by Import ("Confirm Import" first), each order with all its items
// or, when one of them is held elsewhere, not at all.
#include <QListWidget>

#include "didodevo/data/quotes/job.h"
#include "peldll/windows/pel_dialog.h"

namespace didodevo::clients {

class CONTRACTORDERIMPORT : public peldll::PelDialog {
  Q_OBJECT

 public:
  // contract: standing on the contract (borrowed).
  CONTRACTORDERIMPORT(QWidget* owner, didodevo::JOB& contract);
  QListWidget* ORDERBOX = nullptr;
  Q_INVOKABLE void IMPORTBUTTON();
  Q_INVOKABLE void CANCELBUTTON();
  // The orders put into the contract by the last Import.
  int imported() const { return imported_; }

 private:
  didodevo::JOB& contract_;
  int imported_ = 0;
};

}  // namespace didodevo::clients
