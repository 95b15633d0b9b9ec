#pragma once
// A shell's menu bar that needs more than the shell's width goes on in a
// second row below it, instead of hiding the menus that do not fit behind
// the toolkit's overflow button. The bar keeps every one of its actions
// (what reads the menu bar sees them all); the second row shows the same
// actions, the ones the first row has no room for.
#include <QObject>
#include <QPointer>

class QMainWindow;
class QMenuBar;
class QToolBar;

namespace peldll {

class MenuBarRows : public QObject {
 public:
  // Watches bar (the shell's menu bar; this lives as long as it does) and
  // keeps the second row of shell up to date with bar's width.
  MenuBarRows(QMainWindow* shell, QMenuBar* bar);
  ~MenuBarRows() override;

  // The second row's bar (hidden while the first row holds everything).
  QMenuBar* secondRow() const { return more_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Lay();
  void LayLater();

  QPointer<QMainWindow> shell_;
  QMenuBar* bar_;
  QPointer<QToolBar> row_;
  QPointer<QMenuBar> more_;
  bool queued_ = false;
};

}  // namespace peldll
