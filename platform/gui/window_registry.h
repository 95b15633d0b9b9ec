#pragma once
// The window classes of the shell's registry by name (commands.h): a menu
// symbol that no open window answers names the class of a window to open,
// and the shell creates it with itself as the owner. Names compare without
// regard to letter case ("TableList" answers TABLELIST).
#include <QString>
#include <QStringList>

#include "platform/gui/commands.h"

class QWidget;

namespace gui {

// Registers the factory of a class name; false (and logged) when the name
// is registered already, as a window or a command: the first stays.
bool RegisterWindowClass(const QString& className, WindowFactory factory);
// Forgets a class name (tests).
void UnregisterWindowClass(const QString& className);
bool IsWindowClass(const QString& className);
// The factory of that name; an empty function when none is registered.
WindowFactory WindowClassFactory(const QString& className);
// The registered names, upper case, sorted.
QStringList WindowClassNames();

}  // namespace gui
