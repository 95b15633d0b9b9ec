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
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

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

// Runs the cases of filter again in a new process on the offscreen screen
// of 1366 x 768 with that device pixel ratio; the cases run there find
// OnFitScreen() true.
inline void RunOnScreen(const char* filter, double pixelRatio) {
  if (OnFitScreen()) GTEST_SKIP() << "already on the screen";
  apptest::TempFolder folder;
  const std::string config = folder.sub("screen") + "screen.json";
  std::ofstream(config) << "{\"screens\": [{\"name\": \"fit\", \"x\": 0, \"y\": 0, \"width\": " << kScreenWidth
                        << ", \"height\": " << kScreenHeight
                        << ", \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": " << pixelRatio << "}]}";
  const pid_t run = fork();
  ASSERT_GE(run, 0);
  if (run == 0) {
    setenv("GLASS_TEST_PLATFORM", ("offscreen:configfile=" + config).c_str(), 1);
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
