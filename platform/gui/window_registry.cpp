#include "platform/gui/window_registry.h"

#include <map>

namespace gui {

namespace {
std::map<QString, WindowFactory>& Registry() {
  static std::map<QString, WindowFactory> registry;
  return registry;
}
}  // namespace

void RegisterWindowClass(const QString& className, WindowFactory factory) {
  Registry()[className.trimmed().toUpper()] = std::move(factory);
}

void UnregisterWindowClass(const QString& className) { Registry().erase(className.trimmed().toUpper()); }

bool IsWindowClass(const QString& className) {
  return Registry().count(className.trimmed().toUpper()) > 0;
}

WindowFactory WindowClassFactory(const QString& className) {
  auto it = Registry().find(className.trimmed().toUpper());
  return it == Registry().end() ? WindowFactory() : it->second;
}

QStringList WindowClassNames() {
  QStringList names;
  for (const auto& [name, factory] : Registry()) names << name;
  return names;
}

}  // namespace gui
