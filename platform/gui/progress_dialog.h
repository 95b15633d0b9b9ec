#pragma once
// A progress dialog for long work done in steps on the GUI thread. It is
// window-modal over its owner (the main window, with every child window in
// it), so the user cannot close or change the windows whose tables the work
// uses, and it keeps the event loop alive between steps. Abort, the Escape
// key and closing the dialog from its frame all mean the same: the next
// advance() answers false and the work stops.
#include <QDialog>

class QProgressBar;
class QPushButton;

namespace gui {

class ProgressDialog : public QDialog {
  Q_OBJECT

 public:
  explicit ProgressDialog(QWidget* owner);

  QProgressBar* bar() const { return bar_; }
  QPushButton* abortButton() const { return abort_; }

  // Puts the dialog on screen, window-modal, and returns at once.
  void start();
  // Position 0 advances the bar by one step; any other value sets it. Then
  // handles the events that are waiting (an Abort click among them).
  // Returns keepGoing().
  bool advance(int position = 0);
  // True until the user aborts; never true again afterwards.
  bool keepGoing() const { return keepGoing_; }

 public slots:
  // The Abort button: stops the work at the next advance().
  void abortWork();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  QProgressBar* bar_;
  QPushButton* abort_;
  bool keepGoing_ = true;
};

}  // namespace gui
