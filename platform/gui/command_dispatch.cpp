#include "platform/gui/command_dispatch.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QMetaMethod>
#include <QMetaObject>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>
#include <cstring>

namespace gui {

namespace {

// Qt's own classes are named without a namespace and begin with Q; ours
// carry a namespace or another initial.
bool IsQtClass(const QMetaObject* mo) {
  const char* name = mo->className();
  return name[0] == 'Q' && std::strstr(name, "::") == nullptr;
}

QMetaMethod FindCommand(const QObject* obj, const QString& symbol) {
  if (obj == nullptr || symbol.trimmed().isEmpty()) return {};
  const QByteArray wanted = symbol.trimmed().toLatin1().toLower();
  for (const QMetaObject* mo = obj->metaObject(); mo != nullptr && !IsQtClass(mo); mo = mo->superClass()) {
    for (int i = mo->methodOffset(); i < mo->methodCount(); ++i) {
      QMetaMethod m = mo->method(i);
      if (m.access() != QMetaMethod::Public || m.parameterCount() != 0) continue;
      if (m.methodType() != QMetaMethod::Method && m.methodType() != QMetaMethod::Slot) continue;
      if (m.name().toLower() == wanted) return m;
    }
  }
  return {};
}

void PrintPicture(QWidget* window) {
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, window);
  if (dialog.exec() != QDialog::Accepted) return;
  QPixmap picture = window->grab();
  QPainter painter(&printer);
  QRect page = painter.viewport();
  QSize size = picture.size().scaled(page.size(), Qt::KeepAspectRatio);
  painter.setViewport(page.x(), page.y(), size.width(), size.height());
  painter.setWindow(picture.rect());
  painter.drawPixmap(0, 0, picture);
}

bool EditOperation(QWidget* window, const char* slot) {
  // The focused widget of the application when it is inside the window,
  // else the one the window last gave the focus to.
  QWidget* focus = QApplication::focusWidget();
  if (focus == nullptr || (focus != window && !window->isAncestorOf(focus))) focus = window->focusWidget();
  if (focus == nullptr) return false;
  return QMetaObject::invokeMethod(focus, slot);
}

}  // namespace

bool AnswersCommand(const QObject* obj, const QString& symbol) { return FindCommand(obj, symbol).isValid(); }

bool InvokeCommand(QObject* obj, const QString& symbol) {
  QMetaMethod m = FindCommand(obj, symbol);
  return m.isValid() && m.invoke(obj, Qt::DirectConnection);
}

bool IsWindowOperation(const QString& symbol) {
  const QString s = symbol.trimmed().toUpper();
  return s == "DESTROY" || s == "PRINT" || s == "CUT" || s == "COPY" || s == "PASTE";
}

bool RunWindowOperation(QWidget* window, const QString& symbol) {
  if (window == nullptr) return false;
  const QString s = symbol.trimmed().toUpper();
  if (s == "DESTROY") {
    QWidget* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    (frame != nullptr ? frame : window)->close();
    return true;
  }
  if (s == "PRINT") {
    PrintPicture(window);
    return true;
  }
  if (s == "CUT") return EditOperation(window, "cut");
  if (s == "COPY") return EditOperation(window, "copy");
  if (s == "PASTE") return EditOperation(window, "paste");
  return false;
}

}  // namespace gui
