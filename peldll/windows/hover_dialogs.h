#pragma once
// The two dialog bases of the hover buttons. Qt's buttons paint themselves,
// so the dialogs have no drawing to hand on; what they differ in is Escape:
//  - HoverDialogWindow, a plain dialog (the framework's dialog base stands
//    on it), closes itself on Escape and when its cancel button is pressed,
//    through its own close, as the close box does;
//  - HoverDataDialog, a dialog bound to data (the data dialog base stands
//    on it), does not close by itself on Escape.
#include <QDialog>

class QAbstractButton;

namespace peldll {

class HoverDialogWindow : public QDialog {
  Q_OBJECT

 public:
  explicit HoverDialogWindow(QWidget* parent = nullptr) : QDialog(parent) {}
  // The button that closes the dialog like Escape (a Cancel button); none
  // by default.
  void SetCancelButton(QAbstractButton* button);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

class HoverDataDialog : public QDialog {
  Q_OBJECT

 public:
  explicit HoverDataDialog(QWidget* parent = nullptr) : QDialog(parent) {}

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace peldll
