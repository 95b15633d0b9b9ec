#include "platform/gui/commands.h"

#include <QtGlobal>

#include "platform/gui/shell_frame.h"

namespace gui {

namespace {
QString Key(const QString& symbol) { return symbol.trimmed().toUpper(); }
}  // namespace

Commands& Commands::shell() {
  static Commands commands;
  return commands;
}

bool Commands::add(const QString& symbol, Entry entry) {
  const QString key = Key(symbol);
  if (key.isEmpty() || (!entry.window && !entry.command)) {
    qWarning("Menu symbol \"%s\" refused: nothing to register", qPrintable(key));
    return false;
  }
  // Replacing silently would let two subsystems fight over one menu line.
  if (entries_.count(key) > 0) {
    qWarning("Menu symbol %s is registered already: the second registration is refused", qPrintable(key));
    return false;
  }
  entries_.emplace(key, std::move(entry));
  return true;
}

bool Commands::addWindow(const QString& symbol, WindowFactory factory, Needs needs) {
  return add(symbol, Entry{std::move(factory), {}, needs});
}

bool Commands::addCommand(const QString& symbol, ShellCommand command, Needs needs) {
  return add(symbol, Entry{{}, std::move(command), needs});
}

QWidget* Commands::OwnerOf(ShellFrame& shell) { return &shell; }

Needs Commands::needs(const QString& symbol) const {
  auto it = entries_.find(Key(symbol));
  return it == entries_.end() ? Needs() : it->second.needs;
}

bool Commands::permits(const QString& symbol) const {
  const Needs n = needs(symbol);
  return n.none() || !check_ || check_(n, Key(symbol));
}

bool Commands::remove(const QString& symbol) { return entries_.erase(Key(symbol)) > 0; }

bool Commands::answers(const QString& symbol) const { return entries_.count(Key(symbol)) > 0; }

bool Commands::isWindow(const QString& symbol) const { return static_cast<bool>(window(symbol)); }

WindowFactory Commands::window(const QString& symbol) const {
  auto it = entries_.find(Key(symbol));
  return it == entries_.end() ? WindowFactory() : it->second.window;
}

ShellCommand Commands::command(const QString& symbol) const {
  auto it = entries_.find(Key(symbol));
  return it == entries_.end() ? ShellCommand() : it->second.command;
}

QStringList Commands::symbols() const {
  QStringList out;
  for (const auto& [key, entry] : entries_) out << key;
  return out;
}

QStringList Commands::windowSymbols() const {
  QStringList out;
  for (const auto& [key, entry] : entries_) {
    if (entry.window) out << key;
  }
  return out;
}

bool RegisterCommand(const QString& symbol, ShellCommand command) {
  return Commands::shell().addCommand(symbol, std::move(command));
}

}  // namespace gui
