#pragma once
// The program's application object: the one door every action of a user
// passes (a click, a key, a shortcut, a window closed by its frame), so that
// each begins as a command of its own (xbase::CommandStart): what its reads
// fail decides what it may commit or show, and nothing an earlier command
// read is held against it. An action taken inside a command that waits (a
// button of a box or dialog it shows) is a command of its own too, and the
// waiting command keeps what stood for it.
#include <QApplication>

namespace gui {

class Application : public QApplication {
 public:
  Application(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

// Whether event is a user's action that begins a command.
bool BeginsCommand(const QEvent* event);

}  // namespace gui
