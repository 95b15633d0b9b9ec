#pragma once
// The screen of a small notebook, 1366 x 768, for the cases that check what
// a user sees there: the offscreen platform's screen is set when the
// application starts, so RunOnScreen runs the test program again on it.
// FitCheck says what stops a user seeing or using a window on the screen.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionToolButton>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "peldll/windows/hover_button.h"
#include "tests/peldll/app/app_fixture.h"

namespace fitscreen {

constexpr int kScreenWidth = 1366;
constexpr int kScreenHeight = 768;

// True when this run's screen is the one the cases below are about.
inline bool OnFitScreen() { return std::getenv("GLASS_FIT_SCREEN") != nullptr; }

// What stops a user seeing or using a window: one line a fault.
class FitCheck {
 public:
  // window: the window itself; outer: what stands on the screen (its MDI
  // frame, or the window when it is a top-level dialog).
  // focusOnTop: the line opened a window over this one, which takes the focus.
  FitCheck(QWidget* window, QWidget* outer, bool focusOnTop = false)
      : window_(window), outer_(outer), focusOnTop_(focusOnTop) {}

  std::vector<std::string> Faults() {
    const QRect screen = outer_->screen()->availableGeometry();
    const QRect onScreen =
        outer_->isWindow() ? outer_->frameGeometry() : QRect(outer_->mapToGlobal(QPoint(0, 0)), outer_->size());
    if (!screen.contains(onScreen)) Fault("off the screen: " + Text(onScreen) + " on " + Text(screen));
    if (auto* frame = qobject_cast<QMdiSubWindow*>(outer_)) {
      if (QMdiArea* area = frame->mdiArea(); area != nullptr && !area->viewport()->rect().contains(frame->geometry()))
        Fault("outside the shell: " + Text(frame->geometry()) + " in " + Text(area->viewport()->rect()));
    }
    if (window_->layout() != nullptr) {
      const QSize need = window_->minimumSizeHint();
      if (need.isValid() && (window_->width() < need.width() || window_->height() < need.height()))
        Fault("squashed: " + Text(window_->size()) + ", its layout needs " + Text(need));
    }
    for (QLabel* label : window_->findChildren<QLabel*>()) {
      if (!Shown(label) || label->wordWrap() || label->text().isEmpty() || InsideScroller(label)) continue;
      if (label->sizeHint().width() > label->width())
        Fault("label \"" + label->text().toStdString() + "\" cut: " + std::to_string(label->width()) + " of " +
              std::to_string(label->sizeHint().width()));
    }
    for (QAbstractButton* button : window_->findChildren<QAbstractButton*>()) {
      if (!Shown(button) || InsideScroller(button) || qobject_cast<QTabBar*>(button->parentWidget()) != nullptr ||
          qobject_cast<QToolBar*>(button->parentWidget()) != nullptr)
        continue;
      if (button->visibleRegion().boundingRect() != button->rect())
        Fault("button \"" + Name(button) + "\" not whole: " + Text(button->visibleRegion().boundingRect()) + " of " +
              Text(button->rect()));
    }
    // A caption wider than the room its button gives it shows cut ("Proces"
    // for "Process"), whether or not the page scrolls.
    for (QAbstractButton* button : window_->findChildren<QAbstractButton*>()) {
      if (!Shown(button) || button->text().isEmpty() || InsideItemView(button) ||
          qobject_cast<QTabBar*>(button->parentWidget()) != nullptr ||
          (ToolStyle(button) == Qt::ToolButtonIconOnly && !button->icon().isNull()))
        continue;
      const QRect room = CaptionRoom(button);
      const QSize need = CaptionSize(button, room);
      if (need.width() > room.width() || need.height() > room.height())
        Fault("button \"" + Name(button) + "\" caption cut: " + Text(need) + " in " + Text(room.size()));
    }
    for (QWidget* edit : window_->findChildren<QWidget*>()) {
      if (!IsEdit(edit) || !Shown(edit)) continue;
      if (edit->height() < edit->fontMetrics().height())
        Fault("edit " + Name(edit) + " " + std::to_string(edit->height()) + " high, a line is " +
              std::to_string(edit->fontMetrics().height()));
    }
    QWidget* focus = QApplication::focusWidget();
    if (!focusOnTop_ && HasField() &&
        (focus == nullptr || !window_->isAncestorOf(focus) || qobject_cast<QPushButton*>(focus) != nullptr ||
         qobject_cast<QToolButton*>(focus) != nullptr || qobject_cast<QTabBar*>(focus) != nullptr))
      Fault(std::string("focus not in a field of the window: ") +
            (focus == nullptr ? "none" : focus->metaObject()->className()));
    return faults_;
  }

 private:
  static std::string Text(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
  }
  static std::string Text(const QSize& s) { return std::to_string(s.width()) + "x" + std::to_string(s.height()); }
  static std::string Name(QWidget* w) {
    if (auto* b = qobject_cast<QAbstractButton*>(w); b != nullptr && !b->text().isEmpty())
      return b->text().toStdString();
    return w->objectName().isEmpty() ? w->metaObject()->className() : w->objectName().toStdString();
  }
  // The room the button's style leaves for its caption (and its icon).
  static QRect CaptionRoom(QAbstractButton* b) {
    QStyle* style = b->style();
    if (auto* tool = qobject_cast<QToolButton*>(b)) {
      QStyleOptionToolButton o;
      o.initFrom(tool);
      o.subControls = QStyle::SC_ToolButton;
      if (tool->popupMode() == QToolButton::MenuButtonPopup) o.subControls |= QStyle::SC_ToolButtonMenu;
      o.features = tool->popupMode() == QToolButton::MenuButtonPopup ? QStyleOptionToolButton::MenuButtonPopup
                                                                     : QStyleOptionToolButton::None;
      const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, tool);
      return style->subControlRect(QStyle::CC_ToolButton, &o, QStyle::SC_ToolButton, tool)
          .adjusted(frame, frame, -frame, -frame);
    }
    QStyleOptionButton o;
    o.initFrom(b);
    o.text = b->text();
    o.icon = b->icon();
    o.iconSize = b->iconSize();
    if (qobject_cast<QCheckBox*>(b) != nullptr) return style->subElementRect(QStyle::SE_CheckBoxContents, &o, b);
    if (qobject_cast<QRadioButton*>(b) != nullptr) return style->subElementRect(QStyle::SE_RadioButtonContents, &o, b);
    if (auto* push = qobject_cast<QPushButton*>(b); push != nullptr && push->autoDefault())
      o.features |= QStyleOptionButton::AutoDefaultButton;
    return style->subElementRect(QStyle::SE_PushButtonContents, &o, b);
  }
  // What the caption takes at the font it is drawn in: one line, or the
  // framework's own buttons' lines wrapped at blanks in a font that may be
  // a point or two smaller (a word wider than the room still shows cut).
  static QSize CaptionSize(QAbstractButton* b, const QRect& room) {
    int icon = 0, iconHigh = 0;
    if (!b->icon().isNull()) {
      if (ToolStyle(b) == Qt::ToolButtonTextUnderIcon) {
        iconHigh = b->iconSize().height();
      } else {
        icon = b->iconSize().width() + 4;
      }
    }
    if (auto* hover = qobject_cast<peldll::HoverButton*>(b)) {
      const QFontMetrics fm(peldll::CaptionFont(hover->font(), hover->rect(), b->text()));
      const QRect wrapped = fm.boundingRect(QRect(0, 0, room.width(), 10000), Qt::TextWordWrap, b->text());
      return QSize(wrapped.width() + icon, wrapped.height());
    }
    // Line by line, the "&" of the Alt key left out.
    const QSize lines = b->fontMetrics().size(Qt::TextShowMnemonic, b->text());
    return QSize(lines.width() + icon, lines.height() + iconHigh);
  }
  // How a tool button shows itself (a push button: its text beside its icon).
  static Qt::ToolButtonStyle ToolStyle(QAbstractButton* b) {
    auto* tool = qobject_cast<QToolButton*>(b);
    if (tool == nullptr) return Qt::ToolButtonTextBesideIcon;
    if (tool->toolButtonStyle() != Qt::ToolButtonFollowStyle) return tool->toolButtonStyle();
    return static_cast<Qt::ToolButtonStyle>(tool->style()->styleHint(QStyle::SH_ToolButtonStyle, nullptr, tool));
  }
  bool InsideItemView(QWidget* w) const {
    for (QWidget* p = w->parentWidget(); p != nullptr && p != window_; p = p->parentWidget()) {
      if (qobject_cast<QAbstractItemView*>(p) != nullptr) return true;
    }
    return false;
  }
  static bool IsEdit(QWidget* w) {
    return (qobject_cast<QLineEdit*>(w) != nullptr && qobject_cast<QAbstractSpinBox*>(w->parentWidget()) == nullptr &&
            qobject_cast<QComboBox*>(w->parentWidget()) == nullptr) ||
           qobject_cast<QComboBox*>(w) != nullptr || qobject_cast<QAbstractSpinBox*>(w) != nullptr;
  }
  // Shown on the window's current page (not on a page behind a tab).
  bool Shown(QWidget* w) const { return w->isVisible() && w->window() == window_->window(); }
  // Scrolled into view by the user: a grid's cells, a scrolled page.
  bool InsideScroller(QWidget* w) const {
    for (QWidget* p = w->parentWidget(); p != nullptr && p != window_; p = p->parentWidget()) {
      if (qobject_cast<QAbstractScrollArea*>(p) != nullptr) return true;
    }
    return false;
  }
  bool HasField() const {
    for (QWidget* w : window_->findChildren<QWidget*>()) {
      if (!Shown(w) || !w->isEnabled() || (w->focusPolicy() & Qt::TabFocus) == 0) continue;
      if (IsEdit(w) || qobject_cast<QAbstractItemView*>(w) != nullptr) return true;
    }
    return false;
  }
  void Fault(const std::string& text) { faults_.push_back(text); }

  QWidget* window_;
  QWidget* outer_;
  bool focusOnTop_;
  std::vector<std::string> faults_;
};

// True when this program was started on a real X display
// (QT_QPA_PLATFORM=xcb, as under xvfb-run) rather than offscreen.
inline bool OnXDisplay() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  return platform != nullptr && std::string(platform) == "xcb" && std::getenv("DISPLAY") != nullptr;
}

// The screen a run on it must find: 1366 x 768 points.
inline std::string ScreenFault(const QScreen* screen) {
  if (screen == nullptr) return "no screen";
  const QSize size = screen->geometry().size();
  if (size == QSize(kScreenWidth, kScreenHeight)) return {};
  return "the screen is " + std::to_string(size.width()) + "x" + std::to_string(size.height()) + ", not " +
         std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) +
         " (a real display for the run at twice the pixels is twice that size)";
}

// Runs the cases of filter again in a new process on a screen of 1366 x 768
// with that device pixel ratio; the cases run there find OnFitScreen()
// true. Offscreen the screen is made so; on a real X display it is the
// display's (of 1366 x 768 pixels, or twice that for a ratio of 2, which
// the toolkit then scales), with the fonts the system really draws.
inline void RunOnScreen(const char* filter, double pixelRatio) {
  if (OnFitScreen()) GTEST_SKIP() << "already on the screen";
  apptest::TempFolder folder;
  const std::string config = folder.sub("screen") + "screen.json";
  std::ofstream(config) << "{\"screens\": [{\"name\": \"fit\", \"x\": 0, \"y\": 0, \"width\": " << kScreenWidth
                        << ", \"height\": " << kScreenHeight
                        << ", \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": " << pixelRatio << "}]}";
  const bool display = OnXDisplay();
  const pid_t run = fork();
  ASSERT_GE(run, 0);
  if (run == 0) {
    if (display) {
      setenv("GLASS_TEST_PLATFORM", "xcb", 1);
      if (pixelRatio != 1.0) setenv("QT_SCALE_FACTOR", std::to_string(pixelRatio).c_str(), 1);
    } else {
      setenv("GLASS_TEST_PLATFORM", ("offscreen:configfile=" + config).c_str(), 1);
    }
    setenv("GLASS_FIT_SCREEN", "1", 1);
    execl("/proc/self/exe", "fit_screen", (std::string("--gtest_filter=") + filter).c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(run, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "the run on the screen crashed (signal " << WTERMSIG(status) << ")";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "a case failed on the screen (its run above says which)";
}

}  // namespace fitscreen
