#pragma once
// What the purchasing windows' entries and find dialogs share: the
// drop-down list of a code table, and the find that seeks by the first
// criterion given.
#include <QComboBox>
#include <QWidget>
#include <initializer_list>
#include <optional>

#include "platform/runtime/value.h"
#include "platform/xbase/data_server.h"

namespace quil {
class DateSle;
}

namespace didodevo::purchasing {

// A drop-down list of a code table's {text, element} pairs (an element
// that is no number counts by its place); the first, empty entry stands
// for 0. With plainTexts a bare text entry is listed too, numbered by its
// place.
QComboBox* CodeCombo(QWidget* parent, const char* name, const runtime::Array& pairs, bool plainTexts = false);

// One criterion of a find: the index it seeks by and its key, none when
// the entry is left empty.
struct FindKey {
  const char* tag;
  std::optional<runtime::Value> key;
};
// The key of a date entry: none while it holds no date.
std::optional<runtime::Value> DateKey(quil::DateSle* entry);
// Puts table on the nearest record of the first criterion given (a soft
// seek in its index; nothing moves when none is given or the index is
// missing) and tells its windows the file changed.
void SeekFirstGiven(xbase::DataServer& table, std::initializer_list<FindKey> keys);

}  // namespace didodevo::purchasing
