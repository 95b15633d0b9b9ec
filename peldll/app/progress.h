#pragma once
// Progress: the progress dialog of long loops, one Advance per record. It
// is window-modal over the main window (the windows whose tables the work
// uses cannot be closed meanwhile) and keeps the event loop alive; Abort,
// Escape and closing the dialog all stop the work at the next Advance.
//
//   Progress p(main window, first, last, title);
//   p.Show();
//   for (...) { if (!p.Advance()) break; ... }
#include <string>

#include "platform/gui/progress_dialog.h"

namespace peldll {

class Progress : public gui::ProgressDialog {
  Q_OBJECT

 public:
  // The bar runs from first to last, starts at 1, in a colour of its own;
  // the caption is the trimmed title + " - Processing.....", or
  // "Collating Data....." without a title.
  Progress(QWidget* owner, int first, int last, const std::string& title);

  void Show() { start(); }
  // 0 steps the bar by one, another position sets it; false once aborted.
  bool Advance(int position = 0) { return advance(position); }
  // The colour the bar was given (a palette index 1 to 410).
  int barColour() const { return colour_; }

 private:
  int colour_;
};

}  // namespace peldll
