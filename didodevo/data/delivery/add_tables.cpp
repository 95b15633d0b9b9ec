#include "didodevo/data/delivery/add_tables.h"

#include "didodevo/data/delivery/reprun.h"

namespace didodevo::delivery {

void AddTables(peldll::TableRegistry& tables) { tables.Add({&REPRUN::Description}); }

}  // namespace didodevo::delivery
