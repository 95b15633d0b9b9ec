#include "didodevo/data/services/column_values.h"

#include "platform/runtime/strfuncs.h"

namespace didodevo::services {

bool WriteColumn(xbase::DataServer& table, std::string_view name, const runtime::Value& value) {
  const int pos = table.fieldPos(name);
  if (pos == 0) return false;
  if (value.isText() && runtime::Trim(value.text()).size() > static_cast<size_t>(table.field(pos).length)) {
    return false;
  }
  return table.fieldPut(pos, value);
}

}  // namespace didodevo::services
