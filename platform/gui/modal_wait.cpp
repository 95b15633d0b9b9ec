#include "platform/gui/modal_wait.h"

#include <QApplication>
#include <QWidget>

namespace gui {

bool WaitsForModal(const QWidget* w) {
  if (w == nullptr) return false;
  const QWidget* modal = QApplication::activeModalWidget();
  if (modal == nullptr) return false;
  // Walks up across windows: the modal's own controls answer as usual.
  for (const QWidget* p = w; p != nullptr; p = p->parentWidget())
    if (p == modal) return false;
  return true;
}

bool RefusedWhileModal(const QWidget* w) {
  if (!WaitsForModal(w)) return false;
  QWidget* modal = QApplication::activeModalWidget();
  modal->raise();
  modal->activateWindow();
  return true;
}

}  // namespace gui
