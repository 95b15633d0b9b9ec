#include "platform/gui/message_box.h"

#include <QApplication>
#include <QMessageBox>

namespace gui {

int ShowMessageBox(QWidget* owner, BoxIcon icon, const QString& caption, const QString& text, bool beep) {
  QMessageBox box(owner);
  switch (icon) {
    case BoxIcon::kWarning:
      box.setIcon(QMessageBox::Warning);
      break;
    case BoxIcon::kQuestion:
      box.setIcon(QMessageBox::Question);
      break;
    case BoxIcon::kInformation:
      box.setIcon(QMessageBox::Information);
      break;
    case BoxIcon::kNone:
      box.setIcon(QMessageBox::NoIcon);
      break;
  }
  box.setWindowTitle(caption);
  box.setText(text);
  box.setStandardButtons(QMessageBox::Ok);
  box.setWindowModality(Qt::ApplicationModal);
  if (beep) QApplication::beep();
  box.exec();
  return 1;
}

}  // namespace gui
