#pragma once
// PRINTITEMLABELS: "Print Item Labels", the labels of one order item by its
// reference, typed or scanned one after the other. Only digits reach the
// reference (at most 10); after each print the edit shows 0 and keeps the
// focus for the next one.
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <functional>

#include "didodevo/documents/windows/label_print.h"

namespace didodevo::documents {

class PRINTITEMLABELS : public QWidget {
  Q_OBJECT

 public:
  explicit PRINTITEMLABELS(QWidget* parent = nullptr);

  QLineEdit* MDELREF = nullptr;
  QPushButton* printButton = nullptr;
  QPushButton* cancelButton = nullptr;
  // The print of the labels (the label print by default).
  std::function<void(const LabelJob&)> print;

  // The labels of the item in the edit: one label, per piece when its
  // order asks for labels per unit, previewed.
  Q_INVOKABLE void PRINTBUTTON();
  Q_INVOKABLE void CANCELBUTTON();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace didodevo::documents
