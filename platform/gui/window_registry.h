#pragma once
// The registry of window classes by name. A menu symbol that no open window
// answers names the class of a window to open: each window class registers a
// factory under its class name, and the shell creates it with itself as the
// owner. Names compare without regard to letter case ("TableList" answers
// TABLELIST).
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace gui {

class ShellFrame;

// Makes the window with the shell as owner. A dialog shows itself (modally)
// and may return nullptr; any other widget is returned unshown and the shell
// opens it as a child window.
using WindowFactory = std::function<QWidget*(ShellFrame& owner)>;

// Registers (or replaces) the factory of a class name.
void RegisterWindowClass(const QString& className, WindowFactory factory);
// Forgets a class name (tests).
void UnregisterWindowClass(const QString& className);
bool IsWindowClass(const QString& className);
// The factory of that name; an empty function when none is registered.
WindowFactory WindowClassFactory(const QString& className);
// The registered names, upper case, sorted.
QStringList WindowClassNames();

}  // namespace gui
