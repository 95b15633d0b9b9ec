#include "didodevo/data/services/column_values.h"

#include <algorithm>

#include "platform/runtime/strfuncs.h"

namespace didodevo::services {

bool WriteColumn(xbase::DataServer& table, std::string_view name, const runtime::Value& value) {
  const int pos = table.fieldPos(name);
  if (pos == 0) return false;
  if (value.isText()) {
    // Characters, not UTF-8 bytes: the file holds one byte per character.
    const std::string text = runtime::Trim(value.text());
    const size_t chars = std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; });
    if (chars > static_cast<size_t>(table.field(pos).length)) return false;
  }
  return table.fieldPut(pos, value);
}

}  // namespace didodevo::services
