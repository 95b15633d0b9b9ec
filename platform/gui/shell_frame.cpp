#include "platform/gui/shell_frame.h"

#include <QDialog>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPaintEvent>
#include <QPointer>

#include "platform/gui/window_registry.h"

namespace gui {

namespace {
QList<QPointer<ShellFrame>>& Shells() {
  static QList<QPointer<ShellFrame>> shells;
  return shells;
}
}  // namespace

ShellFrame::ShellFrame(QWidget* parent) : QMainWindow(parent), mdi_(new QMdiArea(this)) {
  setCentralWidget(mdi_);
  mdi_->viewport()->installEventFilter(this);
  Shells().append(this);
}

ShellFrame::~ShellFrame() { Shells().removeAll(this); }

ShellFrame* ShellFrame::current() {
  auto& shells = Shells();
  shells.removeAll(nullptr);
  return shells.isEmpty() ? nullptr : shells.last().data();
}

QMdiSubWindow* ShellFrame::addChildWindow(QWidget* window) {
  QMdiSubWindow* frame = mdi_->addSubWindow(window);
  frame->setAttribute(Qt::WA_DeleteOnClose);
  window->show();
  frame->show();
  mdi_->setActiveSubWindow(frame);
  return frame;
}

QWidget* ShellFrame::activeChildWindow() const {
  QMdiSubWindow* frame = mdi_->currentSubWindow();
  return frame != nullptr ? frame->widget() : nullptr;
}

QList<QWidget*> ShellFrame::childWindows() const {
  QList<QWidget*> windows;
  for (QMdiSubWindow* frame : mdi_->subWindowList()) {
    if (frame->widget() != nullptr) windows << frame->widget();
  }
  return windows;
}

Answered ShellFrame::runCommand(const QString& symbol) {
  if (QWidget* active = activeChildWindow()) {
    if (auto* tabbed = dynamic_cast<CommandForwarder*>(active)) {
      if (InvokeCommand(tabbed->commandPage(), symbol)) return Answered::kPage;
    }
    if (InvokeCommand(active, symbol)) return Answered::kWindow;
    if (RunWindowOperation(active, symbol)) return Answered::kBuiltIn;
  }
  if (InvokeCommand(this, symbol)) return Answered::kShell;
  if (WindowFactory factory = WindowClassFactory(symbol)) {
    QWidget* window = factory(*this);
    // The window knows which command opened it (report restrictions name it).
    if (window != nullptr) window->setProperty(kCommandSymbolProperty, symbol.trimmed().toUpper());
    if (window != nullptr && qobject_cast<QDialog*>(window) == nullptr && window->parentWidget() == nullptr) {
      addChildWindow(window);
    }
    return Answered::kCreated;
  }
  return Answered::kNone;
}

void ShellFrame::paintBackground(QPainter&, const QRect&) {}

bool ShellFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == mdi_->viewport() && event->type() == QEvent::Paint && paintsBackground()) {
    QPainter painter(mdi_->viewport());
    paintBackground(painter, mdi_->viewport()->rect());
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace gui
