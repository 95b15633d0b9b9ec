#pragma once
// Another workstation's act while this one's global price run is under
// way: the run's progress dialog keeps the event loop going, so the act is
// done from it once a row has changed.
#include <QApplication>
#include <QTimer>
#include <functional>

#include "platform/gui/progress_dialog.h"

namespace pricing_testing {

// Calls other once, from the event loop, when a progress dialog is shown
// and started() says the run has changed a row; never when no run gets so
// far (then *done stays false).
inline void WhileARunGoes(std::function<bool()> started, std::function<void()> other, bool* done,
                          int triesLeft = 100000) {
  QTimer::singleShot(0, [started, other, done, triesLeft] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* progress = qobject_cast<gui::ProgressDialog*>(w);
      if (progress != nullptr && progress->isVisible() && started()) {
        *done = true;
        other();
        return;
      }
    }
    if (triesLeft > 0) WhileARunGoes(started, other, done, triesLeft - 1);
  });
}

}  // namespace pricing_testing
