#pragma once
// What a user waits for after a key or a menu line: the handler, then the
// window painted. UntilPainted delivers the events the change posted
// (layouts, updates), so every widget waiting for a paint is painted, and
// paints the window itself when nothing was (a window not yet exposed);
// the paint events are counted, so a figure that painted nothing shows it.
#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <cstdint>

namespace benchpaint {

class PaintCounter final : public QObject {
 public:
  uint64_t paints = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return QObject::eventFilter(watched, event);
  }
};

// Installed on the application at the first call. REQUIRES: a QApplication.
inline PaintCounter& Counter() {
  static PaintCounter* counter = [] {
    auto* c = new PaintCounter;
    QApplication::instance()->installEventFilter(c);
    return c;
  }();
  return *counter;
}

// Returns the paint events delivered meanwhile (at least one).
inline uint64_t UntilPainted(QWidget* window) {
  const uint64_t before = Counter().paints;
  QApplication::processEvents();
  if (Counter().paints == before && window) window->repaint();
  return Counter().paints - before;
}

}  // namespace benchpaint
