#pragma once
// PRINTLABELSOPTIMISER: "Print Labels From An Optimisation File": the file
// an outside optimiser wrote, and "Print Labels", "Preview Labels" and
// "Cancel". The window stays open after a print.
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <functional>

#include "didodevo/documents/windows/label_print.h"

namespace didodevo::documents {

class PRINTLABELSOPTIMISER : public QWidget {
  Q_OBJECT

 public:
  explicit PRINTLABELSOPTIMISER(QWidget* parent = nullptr);

  QLineEdit* MFILE = nullptr;
  QPushButton* browseButton = nullptr;
  QPushButton* printButton = nullptr;
  QPushButton* previewButton = nullptr;
  QPushButton* cancelButton = nullptr;
  // The print of the labels of one line (the label print by default).
  std::function<void(const LabelJob&)> print;

  // Reads the file and prints (2) or previews (1) its labels.
  void PRINTLABELS(int mode);
  Q_INVOKABLE void PRINTBUTTON() { PRINTLABELS(2); }
  Q_INVOKABLE void PREVIEWBUTTON() { PRINTLABELS(1); }
  Q_INVOKABLE void CANCELBUTTON();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace didodevo::documents
