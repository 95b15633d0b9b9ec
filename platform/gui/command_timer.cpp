#include "platform/gui/command_timer.h"

#include <utility>

#include "platform/xbase/read_failure.h"

namespace gui {

void CommandTimer::timerEvent(QTimerEvent* event) {
  const xbase::CommandStart tick(xbase::CommandStart::kApart);
  QTimer::timerEvent(event);
}

void Later(QObject* context, std::function<void()> fn, int ms) {
  QTimer::singleShot(ms, context, [fn = std::move(fn)] {
    const xbase::CommandStart run(xbase::CommandStart::kApart);
    fn();
  });
}

}  // namespace gui
