#pragma once
// Running an outside program and waiting for it without freezing the
// program: the program is started directly with an argument list (no shell
// parses anything), and while it runs a window-modal dialog over the owner
// keeps the event loop alive and offers Cancel, which ends the program.
#include <QString>
#include <QStringList>

class QWidget;

namespace gui {

struct WaitResult {
  bool started = false;    // the program could be started
  bool finished = false;   // it ran to its end by itself
  bool cancelled = false;  // the user pressed Cancel (the program was ended)
  int exitCode = -1;       // its exit code when finished
  QString error;           // why it could not be started
};

// Starts program with args in workingFolder (empty: the current folder) and
// waits until it ends or the user cancels. caption titles the dialog.
WaitResult RunAndWait(const QString& program, const QStringList& args, const QString& workingFolder, QWidget* owner,
                      const QString& caption);

}  // namespace gui
