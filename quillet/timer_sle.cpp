#include "quillet/timer_sle.h"

#include <QTime>
#include <chrono>
#include <cmath>

#include "platform/runtime/strfuncs.h"

namespace quil {

TimerSLE::TimerSLE(QWidget* owner) : quillet(owner) {
  clock = [] {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
  };
  timeOfDay = [] { return QTime::currentTime().toString(QStringLiteral("hh:mm:ss")).toStdString(); };
  connect(&timer_, &QTimer::timeout, this, &TimerSLE::sleTimer);
}

void TimerSLE::Start() {
  if (timer_.isActive()) return;
  rStartTime = clock();
  timer_.start(nInterval);
}

void TimerSLE::Stop() {
  if (!timer_.isActive()) return;
  timer_.stop();
  nTotalSeconds += static_cast<long>(clock() - rStartTime);
}

void TimerSLE::Reset() {
  Stop();
  rStartTime = 0;
  nTotalSeconds = 0;
  setText(QStringLiteral("0"));
}

void TimerSLE::sleTimer() {
  const double run = timer_.isActive() ? clock() - rStartTime : 0;
  const long seconds = static_cast<long>(run) + nTotalSeconds;
  switch (nStyle) {
    case 0:
      setText(QString::fromStdString(timeOfDay()));
      break;
    case 1:
      setText(QString::number(seconds));
      break;
    case 2:
      setText(QString::number(seconds / 60));
      break;
    case 3:
      setText(QString::fromStdString(runtime::NTrim(runtime::Round((nTotalSeconds + run) / 60.0, 2))));
      break;
    default:
      break;
  }
}

}  // namespace quil
