#include "didodevo/data/glassselection/add_tables.h"

#include "didodevo/data/glassselection/span_temp.h"

namespace didodevo::glassselection {

void AddTables(peldll::TableRegistry& tables) { tables.Add({&SPANTEMP::Description}); }

}  // namespace didodevo::glassselection
