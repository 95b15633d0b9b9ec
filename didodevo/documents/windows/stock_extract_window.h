#pragma once
// ESTOCKBAV: "Extract Stock File For Bavelloni Optimiser", two check boxes
// for the material and the sheet-size lists, "Extract" and "Cancel". The
// window stays open after an extract.
#include <QCheckBox>
#include <QPushButton>
#include <QWidget>

namespace didodevo::documents {

class ESTOCKBAV : public QWidget {
  Q_OBJECT

 public:
  explicit ESTOCKBAV(QWidget* parent = nullptr);

  QCheckBox* ESTOCK = nullptr;
  QCheckBox* ESIZE = nullptr;
  QPushButton* extractButton = nullptr;
  QPushButton* cancelButton = nullptr;

  Q_INVOKABLE void EXTRACTBUTTON();
  Q_INVOKABLE void CANCELBUTTON();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace didodevo::documents
