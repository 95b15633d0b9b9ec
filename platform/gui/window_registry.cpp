#include "platform/gui/window_registry.h"

namespace gui {

bool RegisterWindowClass(const QString& className, WindowFactory factory) {
  return Commands::shell().addWindow(className, std::move(factory));
}

void UnregisterWindowClass(const QString& className) {
  if (Commands::shell().isWindow(className)) Commands::shell().remove(className);
}

bool IsWindowClass(const QString& className) { return Commands::shell().isWindow(className); }

WindowFactory WindowClassFactory(const QString& className) { return Commands::shell().window(className); }

QStringList WindowClassNames() { return Commands::shell().windowSymbols(); }

}  // namespace gui
