#include "platform/gui/status_clock.h"

#include <QTime>

namespace gui {

StatusClock::StatusClock(QWidget* parent) : QLabel(parent), timer_(new CommandTimer(this)) {
  setObjectName("TIME");
  connect(timer_, &QTimer::timeout, this, &StatusClock::tick);
  timer_->start(1000);
  tick();
}

void StatusClock::tick() { setText(QTime::currentTime().toString("hh:mm:ss")); }

}  // namespace gui
