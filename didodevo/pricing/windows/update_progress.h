#pragma once
// The progress window every global price update runs under.
#include <QString>
#include <QWidget>
#include <string>

#include "didodevo/pricing/windows/price_book_run.h"
#include "peldll/app/progress.h"

namespace didodevo::pricing {

// Runs run(step) under a progress window of count rows titled title, the
// step answering false once the user stops; with captions the window's
// title follows each row's caption. What run returns.
template <class Run>
auto UnderProgress(QWidget* window, int count, const std::string& title, bool captions, Run run) {
  peldll::Progress progress(window, 1, count, title);
  progress.Show();
  auto out = run(RunStep([&](int, int, const std::string& caption) {
    if (!progress.Advance()) return false;
    if (captions) progress.setWindowTitle(QString::fromStdString(caption));
    return true;
  }));
  progress.hide();
  return out;
}

}  // namespace didodevo::pricing
