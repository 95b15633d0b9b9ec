#include "platform/gui/shell_frame.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTabBar>
#include <QLayout>
#include <algorithm>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPaintEvent>
#include <QPointer>

#include "platform/gui/command_timer.h"
#include "platform/gui/commands.h"
#include "platform/gui/modal_wait.h"

namespace gui {

namespace {
QList<QPointer<ShellFrame>>& Shells() {
  static QList<QPointer<ShellFrame>> shells;
  return shells;
}
}  // namespace

ShellFrame::ShellFrame(QWidget* parent) : QMainWindow(parent), mdi_(new QMdiArea(this)) {
  setCentralWidget(mdi_);
  // A window closed gives the front to the one used before it (an item's
  // order, not the first window opened).
  mdi_->setActivationOrder(QMdiArea::ActivationHistoryOrder);
  mdi_->viewport()->installEventFilter(this);
  Shells().append(this);
}

ShellFrame::~ShellFrame() { Shells().removeAll(this); }

ShellFrame* ShellFrame::current() {
  auto& shells = Shells();
  shells.removeAll(nullptr);
  return shells.isEmpty() ? nullptr : shells.last().data();
}

namespace {

// The size a window asked for before it went into a frame.
QSize IntendedSize(const QWidget* window) {
  QSize size = window->testAttribute(Qt::WA_Resized) ? window->size() : window->sizeHint();
  if (!size.isValid()) size = window->childrenRect().united(QRect(0, 0, 1, 1)).size() + QSize(8, 8);
  return size.expandedTo(window->minimumSizeHint()).expandedTo(window->minimumSize());
}

// The frame's width at which its title bar holds the whole title.
int TitleWidth(const QMdiSubWindow* frame, const QString& title) {
  QStyleOptionTitleBar option;
  option.initFrom(frame);
  option.subControls = QStyle::SC_All;
  option.titleBarFlags = frame->windowFlags();
  option.titleBarState = static_cast<int>(frame->windowState());
  option.text = title;
  option.icon = frame->windowIcon();
  const int height = frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, frame);
  option.rect = QRect(0, 0, frame->width(), height);
  const QRect label = frame->style()->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarLabel, frame);
  // The frame draws its title in its own font once one is set on it, else
  // in the title bar's; either may be bold when active.
  int text = 0;
  for (QFont f : {QApplication::font("QMdiSubWindowTitleBar"), frame->font()}) {
    f.setBold(true);
    text = std::max(text, QFontMetrics(f).horizontalAdvance(title));
  }
  return frame->width() + text + 8 - label.width();
}

// Closes a frame whose window has closed itself.
class FrameCloser : public QObject {
 public:
  FrameCloser(QMdiSubWindow* frame, QWidget* window) : QObject(frame), frame_(frame), window_(window) {
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && event->type() == QEvent::Close) {
      // Not from inside the window's own close: once it has run, and only
      // when the window accepted it (it is hidden then, or gone).
      Later(this, [this] {
        if (frame_.isNull() || frame_->widget() != window_.data()) return;
        if (!window_.isNull() && !window_->isHidden()) return;
        frame_->setWidget(nullptr);
        frame_->close();
      });
    }
    return false;
  }

 private:
  QPointer<QMdiSubWindow> frame_;
  QPointer<QWidget> window_;
};

// The first control in the window's tab order that takes typing: an edit,
// a list, a grid (not a button); failing one, the first that takes the focus.
QWidget* FirstField(QWidget* window) {
  QWidget* any = nullptr;
  QWidget* at = window;
  for (int steps = 0; steps < 10000; ++steps) {
    at = at->nextInFocusChain();
    if (at == nullptr || at == window) break;
    if (!window->isAncestorOf(at) || !at->isVisibleTo(window) || !at->isEnabled() ||
        (at->focusPolicy() & Qt::TabFocus) == 0 || at->focusProxy() != nullptr) {
      continue;
    }
    if (qobject_cast<QAbstractButton*>(at) == nullptr && qobject_cast<QTabBar*>(at) == nullptr) return at;
    if (any == nullptr) any = at;
  }
  return any;
}

// A window that chose no control of its own gets its first field.
void FocusFirstField(QWidget* window) {
  QWidget* chosen = window->focusWidget();
  if (chosen != nullptr && chosen != window && chosen->isVisibleTo(window) && chosen->isEnabled() &&
      qobject_cast<QTabBar*>(chosen) == nullptr) {
    return;
  }
  if (QWidget* first = FirstField(window)) first->setFocus(Qt::TabFocusReason);
}

}  // namespace

QPoint ShellFrame::cascadePoint() const {
  constexpr int kStep = 24;
  const int open = static_cast<int>(mdi_->subWindowList().size());
  const QSize area = mdi_->viewport()->size();
  const int steps = std::max(1, std::min(area.width(), area.height()) / 3 / kStep);
  const int n = open % steps;
  return QPoint(n * kStep, n * kStep);
}

QMdiSubWindow* ShellFrame::addChildWindow(QWidget* window) {
  const QSize intended = IntendedSize(window);
  const QPoint at = window->testAttribute(Qt::WA_Moved) ? window->pos() : cascadePoint();
  QMdiSubWindow* frame = mdi_->addSubWindow(window);
  frame->setAttribute(Qt::WA_DeleteOnClose);
  new FrameCloser(frame, window);
  window->show();
  frame->show();
  // The frame's title bar and borders: what the frame adds around its window.
  if (QLayout* layout = frame->layout()) layout->activate();
  const QSize decoration = (frame->size() - window->size()).expandedTo(QSize(0, 0));
  QSize size = intended + decoration;
  size.setWidth(std::max(size.width(), TitleWidth(frame, window->windowTitle())));
  // An area not yet shown has no size of its own to keep inside.
  const QSize area = mdi_->viewport()->size();
  const bool bounded = mdi_->isVisible() && area.width() > 0 && area.height() > 0;
  if (bounded) size = size.boundedTo(area);
  frame->resize(size);
  QPoint place = at;
  if (bounded) {
    place.setX(std::clamp(place.x(), 0, std::max(0, area.width() - size.width())));
    place.setY(std::clamp(place.y(), 0, std::max(0, area.height() - size.height())));
  }
  frame->move(place);
  mdi_->setActiveSubWindow(frame);
  FocusFirstField(window);
  return frame;
}

void ShellFrame::keepChildrenInside() {
  // The area shrinks when a bar takes a second row or the shell is made
  // smaller: a window stays whole inside it, never with its buttons out of reach.
  const QSize area = mdi_->viewport()->size();
  if (!mdi_->isVisible() || area.width() <= 0 || area.height() <= 0) return;
  for (QMdiSubWindow* frame : mdi_->subWindowList()) {
    if (frame->isMaximized() || frame->isMinimized()) continue;
    const QSize size = frame->size().boundedTo(area);
    if (size != frame->size()) frame->resize(size);
    const QPoint at(std::clamp(frame->x(), 0, std::max(0, area.width() - frame->width())),
                    std::clamp(frame->y(), 0, std::max(0, area.height() - frame->height())));
    if (at != frame->pos()) frame->move(at);
  }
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
  QWidget* active = activeChildWindow();
  // A window with a modal child open waits for it: none of its commands.
  if (active != nullptr && RefusedWhileModal(active)) active = nullptr;
  if (active != nullptr) {
    if (auto* tabbed = dynamic_cast<CommandForwarder*>(active)) {
      if (InvokeCommand(tabbed->commandPage(), symbol)) return Answered::kPage;
    }
    if (InvokeCommand(active, symbol)) return Answered::kWindow;
    if (auto* tabbed = dynamic_cast<CommandForwarder*>(active)) {
      if (InvokeCommand(tabbed->recordCommandPage(symbol), symbol)) return Answered::kPage;
    }
    if (RunWindowOperation(active, symbol)) return Answered::kBuiltIn;
  }
  if (InvokeCommand(this, symbol)) return Answered::kShell;
  Commands& registry = Commands::shell();
  if (!registry.answers(symbol)) return Answered::kNone;
  if (!registry.permits(symbol)) return Answered::kRefused;
  if (ShellCommand command = registry.command(symbol)) {
    command(*this);
    return Answered::kCommand;
  }
  if (WindowFactory factory = registry.window(symbol)) {
    QWidget* window = factory(*this);
    if (window == nullptr) return Answered::kCreated;  // a dialog that has run
    // The window knows which command opened it (report restrictions name it).
    window->setProperty(kCommandSymbolProperty, symbol.trimmed().toUpper());
    if (qobject_cast<QDialog*>(window) != nullptr) {
      window->show();
      window->raise();
      window->activateWindow();
    } else if (!IsInArea(window)) {
      addChildWindow(window);
    }
    return Answered::kCreated;
  }
  return Answered::kNone;
}

const QWidget* ShellFrame::childWindowOf(const QObject* front) const {
  for (const QObject* at = front; at != nullptr; at = at->parent()) {
    const auto* widget = qobject_cast<const QWidget*>(at);
    if (widget != nullptr && IsInArea(widget)) return widget;
  }
  return nullptr;
}

bool ShellFrame::answers(const QString& symbol, const QObject* front) const {
  const QWidget* active = front != nullptr ? childWindowOf(front) : activeChildWindow();
  if (active != nullptr) {
    if (front != nullptr && front != active && AnswersCommand(front, symbol)) return true;
    if (const auto* tabbed = dynamic_cast<const CommandForwarder*>(active)) {
      if (AnswersCommand(tabbed->commandPage(), symbol) || tabbed->answersForRecord(symbol)) return true;
    }
    if (AnswersCommand(active, symbol) || IsWindowOperation(symbol)) return true;
  }
  return AnswersCommand(this, symbol) || Commands::shell().answers(symbol);
}

bool ShellFrame::answersForRecord(const QString& symbol, const QObject* front) const {
  const QWidget* active = front != nullptr ? childWindowOf(front) : activeChildWindow();
  const auto* tabbed = dynamic_cast<const CommandForwarder*>(active);
  return tabbed != nullptr && tabbed->answersForRecord(symbol);
}

bool ShellFrame::IsInArea(const QWidget* window) const {
  for (const QMdiSubWindow* frame : mdi_->subWindowList()) {
    if (frame->widget() == window) return true;
  }
  return false;
}

void ShellFrame::paintBackground(QPainter&, const QRect&) {}

bool ShellFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == mdi_->viewport() && event->type() == QEvent::Resize) keepChildrenInside();
  if (watched == mdi_->viewport() && event->type() == QEvent::Paint && paintsBackground()) {
    QPainter painter(mdi_->viewport());
    paintBackground(painter, mdi_->viewport()->rect());
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace gui
