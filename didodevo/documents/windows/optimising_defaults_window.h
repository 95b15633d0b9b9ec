#pragma once
// OPTIMISINGDEFAULTS: "Optimiser Defaults", the optimising module's eight
// settings with "Save" and "Cancel". Save writes what the user changed,
// after the checks of optimising_defaults.h, and closes the window; a
// refused save keeps it open with the entries.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include "didodevo/documents/optimising_defaults.h"

namespace didodevo::documents {

class OPTIMISINGDEFAULTS : public QWidget {
  Q_OBJECT

 public:
  explicit OPTIMISINGDEFAULTS(QWidget* parent = nullptr);

  QLineEdit* MOPTIMISE = nullptr;
  QLineEdit* MSHAPE = nullptr;
  QLineEdit* MSHAPEEXE = nullptr;
  QCheckBox* MAUTO = nullptr;
  QCheckBox* MOPTOUGHT = nullptr;
  QCheckBox* MOPTOUGHN = nullptr;
  QCheckBox* MOPDELREF = nullptr;
  QComboBox* MOPTIMISER = nullptr;
  QPushButton* saveButton = nullptr;
  QPushButton* cancelButton = nullptr;

  // The controls' values.
  OptimisingDefaults entered() const;
  // True when saved (the window then closes).
  Q_INVOKABLE bool SAVEBUTTON();
  Q_INVOKABLE void CANCELBUTTON();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void POSTINIT();
  void closeFrame();

  OptimisingDefaults loaded_;
};

}  // namespace didodevo::documents
