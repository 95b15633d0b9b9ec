#pragma once
// The program's timers. A tick is work the program begins by itself, so
// each runs as a command of its own (xbase::CommandStart, apart): nothing an
// earlier tick or another command read and failed is held against what it
// commits or sends, and what it fails is told for it alone, also when it
// ticks while a user's command waits on a dialog. Every timer of the program
// is a CommandTimer or a Later (scripts/check-timers.sh refuses a bare
// QTimer, single shot or queued call elsewhere).
#include <QObject>
#include <QTimer>
#include <functional>

namespace gui {

class CommandTimer : public QTimer {
 public:
  using QTimer::QTimer;

 protected:
  void timerEvent(QTimerEvent* event) override;
};

// Runs fn once, as a command of its own, after ms milliseconds (0: once the
// events waiting now are handled), in context's thread; not at all when
// context is gone by then. May be called from any thread.
void Later(QObject* context, std::function<void()> fn, int ms = 0);

}  // namespace gui
