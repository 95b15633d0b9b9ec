#pragma once
// The status bar's time display: a label that shows the time of day and
// follows the clock by itself.
#include <QLabel>

#include "platform/gui/command_timer.h"

namespace gui {

class StatusClock : public QLabel {
  Q_OBJECT

 public:
  explicit StatusClock(QWidget* parent = nullptr);

 private:
  void tick();
  CommandTimer* timer_;
};

}  // namespace gui
