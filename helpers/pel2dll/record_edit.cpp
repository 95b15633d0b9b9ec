#include "helpers/pel2dll/record_edit.h"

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

RecordEdit::RecordEdit(const TableRef& table, EditMode mode, bool suspend)
    : pel3dll::RecordEdit(table, mode, &Tell, suspend) {}

}  // namespace pel2dll
