#pragma once
// The interactive RecordEdit (helpers/pel3dll/record_edit.h): a refused
// lock or append, a refused value and a failed commit are told in a warning
// box of the main window.
#include "helpers/pel2dll/record_helpers.h"
#include "helpers/pel3dll/record_edit.h"

namespace pel2dll {

using pel3dll::EditMode;

class RecordEdit : public pel3dll::RecordEdit {
 public:
  RecordEdit(const TableRef& table, EditMode mode, bool suspend = true);
};

}  // namespace pel2dll
