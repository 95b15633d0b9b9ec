#pragma once
// Modal message boxes with an OK button, owned by a window (the main window
// as a rule). They run their own event loop, so the rest of the program
// keeps painting while one is open.
#include <QString>

class QWidget;

namespace gui {

enum class BoxIcon { kWarning, kQuestion, kInformation, kNone };

// Shows the box until the user closes it; beeps first when asked. Returns 1
// (the OK button), also when the box is closed from its frame.
int ShowMessageBox(QWidget* owner, BoxIcon icon, const QString& caption, const QString& text, bool beep);

}  // namespace gui
