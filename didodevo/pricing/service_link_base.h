#pragma once
// SERVICELINKFORM: what the service link dialogs share: the service box,
// the edge choice from "LINEAR SERVICES", the cost, units, comment and
// allowance boxes and the save/cancel buttons. Each dialog builds them in
// its constructor, in its own tab order, and lays them out itself.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <string>
#include <utility>
#include <vector>

#include "peldll/windows/pel_dialog.h"
#include "platform/runtime/value.h"
#include "quillet/quillet_edit.h"

namespace pricing {

class SERVICELINKFORM : public peldll::PelDialog {
  Q_OBJECT

 public:
  explicit SERVICELINKFORM(QObject* owner);

  QComboBox* mSERVICEREF = nullptr;
  quil::quillet* mSERVCOST = nullptr;
  QComboBox* EDGEBOX = nullptr;
  quil::quillet* mUNITS = nullptr;
  quil::quillet* mCOST = nullptr;
  QLineEdit* mCOMMENTS = nullptr;
  QLineEdit* mCOMMENT2 = nullptr;
  QLabel* itemText = nullptr;
  QLabel* SERVICETYPE = nullptr;
  quil::quillet* mLEN = nullptr;
  quil::quillet* mWID = nullptr;
  quil::quillet* nQTY = nullptr;
  QPushButton* saveButton = nullptr;
  QPushButton* saveAddButton = nullptr;
  QPushButton* cancelButton = nullptr;

 protected:
  // The boxes from the service box to the pieces box, in that order; the
  // services {name, reference} are offered sorted.
  void BuildBoxes(std::vector<std::pair<std::string, double>> services, int costWidth, const char* costPicture);
  // Save and Exit (the default), Save and Add Another, Cancel.
  void BuildButtons();

  runtime::Array edgeTexts_;
};

}  // namespace pricing
