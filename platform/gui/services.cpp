#include "platform/gui/services.h"

#include <QtGlobal>

namespace gui {

namespace {
QString Key(const QString& name) { return name.trimmed().toUpper(); }
}  // namespace

Services& Services::shell() {
  static Services services;
  return services;
}

bool Services::refuse(const QString& name, const char* why) {
  qWarning("Service \"%s\" refused: %s", qPrintable(Key(name)), why);
  return false;
}

bool Services::add(const QString& name, std::type_index type, std::any function) {
  const QString key = Key(name);
  if (key.isEmpty()) return refuse(name, "it has no name");
  // Replacing silently would let two subsystems answer one name.
  if (entries_.count(key) > 0) return refuse(name, "it is offered already");
  entries_.emplace(key, Entry{type, std::move(function)});
  return true;
}

const std::any* Services::lookup(const QString& name, std::type_index type) const {
  auto it = entries_.find(Key(name));
  if (it == entries_.end()) {
    qWarning("Service %s is not offered", qPrintable(Key(name)));
    return nullptr;
  }
  if (it->second.type != type) {
    qWarning("Service %s is offered with another signature than the one asked for", qPrintable(Key(name)));
    return nullptr;
  }
  return &it->second.function;
}

std::optional<Services::Entry> Services::exchange(const QString& name, std::optional<Entry> entry) {
  const QString key = Key(name);
  std::optional<Entry> before;
  if (auto it = entries_.find(key); it != entries_.end()) {
    before = std::move(it->second);
    entries_.erase(it);
  }
  if (entry) entries_.emplace(key, std::move(*entry));
  return before;
}

bool Services::offers(const QString& name) const { return entries_.count(Key(name)) > 0; }

QStringList Services::names() const {
  QStringList out;
  for (const auto& [key, entry] : entries_) out << key;
  return out;
}

bool Services::withdraw(const QString& name) { return entries_.erase(Key(name)) > 0; }

}  // namespace gui
