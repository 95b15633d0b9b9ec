#include "helpers/pel2dll/scoped_change.h"

#include "helpers/pel2dll/message_sink.h"

namespace pel2dll {

namespace {
void Tell(const std::string& text, bool information) {
  if (information) {
    InfoMessage(text);
  } else {
    WarningMessage(text);
  }
}
}  // namespace

ScopedChange::ScopedChange(pel3dll::ScopedChange* outer) : pel3dll::ScopedChange(outer, &Tell, true) {}

}  // namespace pel2dll
