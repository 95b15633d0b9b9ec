/*
 * Asks for the table only while the kept list is empty, then answers from memory.
 */
#include "didodevo/app/settings/po_units.h"

#include "helpers/pel3dll/code_tables.h"

namespace didodevo {

runtime::Array APOUNITS() {
  static runtime::Array units;
  if (units.empty()) units = pel3dll::TableExpand("P/O UNITS", 2);
  return units;
}

}  // namespace didodevo
