#include "platform/gui/application.h"

#include <QEvent>
#include <optional>

#include "platform/xbase/read_failure.h"

namespace gui {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool BeginsCommand(const QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Drop:
    case QEvent::Close:
      return event->spontaneous() || event->type() == QEvent::Shortcut;
    default:
      return false;
  }
}

bool Application::notify(QObject* receiver, QEvent* event) {
  std::optional<xbase::CommandStart> command;
  if (BeginsCommand(event)) command.emplace();
  return QApplication::notify(receiver, event);
}

}  // namespace gui
