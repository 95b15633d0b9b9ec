#pragma once
// The menu symbols the subsystems answer: a window class to open, or a
// shell command to run. Each subsystem folder has one AddCommands(Commands&)
// that registers what it brings here, and the list of subsystems calls them
// once at start-up; the shell consults this registry after the active
// window, the window operations and its own methods (shell_frame.h).
//
// Symbols compare without regard to letter case and surrounding blanks. A
// symbol is registered once: registering it again, as a window or as a
// command, is refused with a log line and the first registration stays.
//
// Each registration declares what the user needs to reach it (Needs); the
// shell tests it before it opens the window or runs the command, whichever
// way the symbol came (menu, toolbar, shortcut, another window).
#include <QDialog>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <map>

namespace gui {

class ShellFrame;

// Makes the window with the shell as owner and returns it unshown: the
// shell shows a dialog as a window of its own and puts any other widget in
// its MDI area, whatever parent the factory gave it. A factory that runs a
// modal dialog itself returns nullptr.
using WindowFactory = std::function<QWidget*(ShellFrame& owner)>;
// Runs a shell command; the shell is the owner of anything it shows.
using ShellCommand = std::function<void(ShellFrame& shell)>;

// What a user needs of their rights word to reach a symbol: a bit of the
// module whose menus carry it (any of the bits, when several modules carry
// it) and a right besides. 0: nothing asked.
struct Needs {
  uint32_t module = 0;
  uint32_t right = 0;
  bool none() const { return module == 0 && right == 0; }
};
// The program's test of a Needs for a symbol; it tells the user when it
// refuses. Without one everything is allowed.
using RightsCheck = std::function<bool(const Needs& needs, const QString& symbol)>;

class Commands {
 public:
  // The registry the shell consults.
  static Commands& shell();

  // False (and logged) when the symbol is empty, the function is empty, or
  // the symbol is registered already.
  bool addWindow(const QString& symbol, WindowFactory factory, Needs needs = {});
  bool addCommand(const QString& symbol, ShellCommand command, Needs needs = {});
  // The window class Window made as new Window(&shell, args...), closing
  // for good when it is closed.
  template <class Window, class... Args>
  bool addWindow(const QString& symbol, Needs needs, Args... args) {
    return addWindow(
        symbol,
        [args...](ShellFrame& shell) -> QWidget* {
          QWidget* window = new Window(OwnerOf(shell), args...);
          window->setAttribute(Qt::WA_DeleteOnClose);
          return window;
        },
        needs);
  }
  // Forgets a symbol (tests); false when it was not registered.
  bool remove(const QString& symbol);

  bool answers(const QString& symbol) const;
  bool isWindow(const QString& symbol) const;
  // Empty functions when the symbol is not registered as that kind.
  WindowFactory window(const QString& symbol) const;
  ShellCommand command(const QString& symbol) const;
  // The registered symbols, upper case, sorted; windowSymbols() only those
  // that open a window.
  QStringList symbols() const;
  QStringList windowSymbols() const;

  // What a symbol needs; nothing for one not registered.
  Needs needs(const QString& symbol) const;
  // Whether the user may reach a symbol: true when it needs nothing, when
  // no check is set, or when the check allows it (else the check has told).
  bool permits(const QString& symbol) const;
  void setRightsCheck(RightsCheck check) { check_ = std::move(check); }

 private:
  struct Entry {
    WindowFactory window;
    ShellCommand command;
    Needs needs;
  };
  // The shell as the owner a window class takes (a QWidget*), without
  // this header knowing the shell's class.
  static QWidget* OwnerOf(ShellFrame& shell);
  bool add(const QString& symbol, Entry entry);

  std::map<QString, Entry> entries_;
  RightsCheck check_;
};

// A shell command of the shell's registry (Commands::shell().addCommand).
bool RegisterCommand(const QString& symbol, ShellCommand command);

}  // namespace gui
