#pragma once
// TimerSLE: an edit that shows a running clock or stop-watch, rewritten at
// every tick: the time of day (style 0), the seconds run (1), whole minutes
// (2) or minutes with two decimals (3), accumulated over several
// start/stop runs. Elapsed time is taken from the clock at each tick, not
// counted in ticks, and a run across midnight counts on.
#include <functional>

#include "platform/gui/command_timer.h"
#include "quillet/quillet_edit.h"

namespace quil {

class TimerSLE : public quillet {
  Q_OBJECT

 public:
  explicit TimerSLE(QWidget* owner = nullptr);

  void Start();
  void Stop();
  void Reset();
  void Style(int style) { nStyle = style; }
  void Interval(int ms) { nInterval = ms; }
  bool running() const { return timer_.isActive(); }
  long totalSeconds() const { return nTotalSeconds; }
  // Writes the value for the current style (the tick's work).
  void sleTimer();

  // Seconds since an arbitrary start, with fractions (a steady clock);
  // tests replace it.
  std::function<double()> clock;
  // The time of day as "hh:mm:ss"; tests replace it.
  std::function<std::string()> timeOfDay;

 private:
  gui::CommandTimer timer_;
  long nTotalSeconds = 0;
  double rStartTime = 0;
  int nStyle = 1;
  int nInterval = 500;
};

}  // namespace quil
