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
#include <QString>
#include <QStringList>
#include <functional>
#include <map>

class QWidget;

namespace gui {

class ShellFrame;

// Makes the window with the shell as owner. A dialog shows itself (modally)
// and may return nullptr; any other widget is returned unshown and the shell
// opens it as a child window.
using WindowFactory = std::function<QWidget*(ShellFrame& owner)>;
// Runs a shell command; the shell is the owner of anything it shows.
using ShellCommand = std::function<void(ShellFrame& shell)>;

class Commands {
 public:
  // The registry the shell consults.
  static Commands& shell();

  // False (and logged) when the symbol is empty, the function is empty, or
  // the symbol is registered already.
  bool addWindow(const QString& symbol, WindowFactory factory);
  bool addCommand(const QString& symbol, ShellCommand command);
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

 private:
  struct Entry {
    WindowFactory window;
    ShellCommand command;
  };
  bool add(const QString& symbol, Entry entry);

  std::map<QString, Entry> entries_;
};

// A shell command of the shell's registry (Commands::shell().addCommand).
bool RegisterCommand(const QString& symbol, ShellCommand command);

}  // namespace gui
