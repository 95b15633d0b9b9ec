#pragma once
// Commands by name. A menu item carries its event symbol; choosing it runs,
// in this order, the active window's method of that name (for a tabbed
// window, its current page's first, and after the window's own the page that
// answers it for the whole record), the window operations every window has
// (DESTROY, PRINT, CUT, COPY, PASTE), the shell's method of that name, and
// else the subsystems' registry (commands.h): a shell command of that name,
// or a window of the registered class of that name opened with the shell as
// owner, each only for a user who holds what it needs. A symbol nobody
// answers does nothing.
//
// A window answers a symbol with a public slot or Q_INVOKABLE method that
// takes no arguments and is declared by the window's own classes, not by
// Qt's (so "SHOW" never reaches QWidget::show); names compare without regard
// to letter case (WINDOWCASCADE runs WindowCascade).
#include <QString>

class QObject;
class QWidget;

namespace gui {

// A tabbed window forwards the commands it is given to its current page.
class CommandForwarder {
 public:
  virtual ~CommandForwarder() = default;
  // The page that gets commands first; nullptr when there is none.
  virtual QObject* commandPage() const = 0;
  // Whether a page other than the current one answers symbol for the whole
  // record (a record's window answers its commands from any of its pages).
  virtual bool answersForRecord(const QString& symbol) const {
    (void)symbol;
    return false;
  }
  // The page that answers symbol for the record, made (not shown) when it
  // is not made yet; nullptr when none does.
  virtual QObject* recordCommandPage(const QString& symbol) {
    (void)symbol;
    return nullptr;
  }
};

// Who answered a command.
enum class Answered {
  kNone,     // nobody: the command did nothing
  kPage,     // the active tabbed window's current page, or the page that
             // answers for its record
  kWindow,   // the active window
  kBuiltIn,  // one of the window operations every window has
  kShell,    // the shell window
  kCreated,  // a window of the registered class was opened
  kCommand,  // a registered shell command ran
  kRefused,  // registered, but the user lacks what it needs (they were told)
};

// Whether obj has a method that answers symbol (see above).
bool AnswersCommand(const QObject* obj, const QString& symbol);
// Runs that method; false when obj does not answer symbol.
bool InvokeCommand(QObject* obj, const QString& symbol);

// The window operations every child window has: DESTROY closes it, PRINT
// prints its picture, CUT, COPY and PASTE act on the focused edit inside
// it. False for any other symbol or when window is null.
bool RunWindowOperation(QWidget* window, const QString& symbol);
// Whether symbol is one of those window operations.
bool IsWindowOperation(const QString& symbol);

}  // namespace gui
