#include "didodevo/data/production/add_tables.h"

#include "didodevo/data/production/proditem.h"
#include "didodevo/data/production/station.h"

namespace didodevo::production {

void AddTables(peldll::TableRegistry& tables) {
  tables.Add({&STATION::Description});
  tables.Add({&PRODITEM::Description});
}

}  // namespace didodevo::production
