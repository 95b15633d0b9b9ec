#pragma once
// The frame of the application: a main window whose central area is an MDI
// area in which the data windows open as child windows. It dispatches menu
// commands by name (command_dispatch.h), opening the windows and running
// the shell commands the subsystems registered (commands.h). One shell
// exists per process while the program runs; current() finds it.
#include <QList>
#include <QMainWindow>
#include <QString>

#include "platform/gui/command_dispatch.h"

class QMdiArea;
class QMdiSubWindow;
class QPainter;

namespace gui {

// The property that holds, on a window the shell opened for a menu symbol,
// that symbol in upper case.
inline constexpr char kCommandSymbolProperty[] = "glassCommandSymbol";

class ShellFrame : public QMainWindow {
  Q_OBJECT

 public:
  explicit ShellFrame(QWidget* parent = nullptr);
  ~ShellFrame() override;

  // The shell created last that still exists; nullptr when there is none.
  static ShellFrame* current();

  QMdiArea* mdiArea() const { return mdi_; }

  // Opens window as a child window of the shell and shows it; the shell
  // takes ownership. Returns its frame. The frame is sized so that the
  // window gets its intended size (the size set on it, else its size hint,
  // never below its minimum), placed where the window was moved to, else
  // cascaded below the open windows, and kept inside the area. A window
  // that has not put the focus on a control of its own gets it on its first
  // field (the first in its tab order that is not a button). When the
  // window closes itself (Save, Cancel), its frame closes with it.
  QMdiSubWindow* addChildWindow(QWidget* window);
  // Where the next child window opens when it sets no place of its own:
  // steps down and right for each open child window, back at the top when
  // the step would leave the area.
  QPoint cascadePoint() const;
  // The widget of the active child window (the one last activated while
  // the shell was inactive too); nullptr when none is open.
  QWidget* activeChildWindow() const;
  // The widgets of all child windows, in the order the area lists them.
  QList<QWidget*> childWindows() const;

  // Runs a command by name as command_dispatch.h describes and says who
  // answered it. A registered window or command runs only when the user
  // holds what it needs (Commands::permits). What a window factory returns
  // is shown: a dialog as a window of its own, any other widget as a child
  // window, whatever its parent. The active child window answers nothing
  // while a modal window it is not inside is open (modal_wait.h).
  Answered runCommand(const QString& symbol);
  // Whether runCommand(symbol) would find somebody to answer it with front
  // as the active child window (a page of one stands for its window;
  // nullptr: the active one), without running anything. A window that is
  // not in the area gets no commands, so its own methods do not count.
  bool answers(const QString& symbol, const QObject* front = nullptr) const;
  // Whether the child window that holds front (nullptr: the active one)
  // answers symbol for its whole record from whichever page is shown
  // (CommandForwarder::answersForRecord).
  bool answersForRecord(const QString& symbol, const QObject* front = nullptr) const;
  // Whether window is the widget of one of the child windows.
  bool IsInArea(const QWidget* window) const;

 protected:
  // Whether the shell paints the empty client area of the MDI area itself
  // (paintBackground); otherwise the area's own background shows.
  virtual bool paintsBackground() const { return false; }
  virtual void paintBackground(QPainter& painter, const QRect& area);

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void keepChildrenInside();
  // The child window that is front or holds it; nullptr when none does.
  const QWidget* childWindowOf(const QObject* front) const;

  QMdiArea* mdi_;
};

}  // namespace gui
