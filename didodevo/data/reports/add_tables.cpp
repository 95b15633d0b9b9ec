#include "didodevo/data/reports/add_tables.h"

#include "didodevo/data/reports/repprsch.h"
#include "didodevo/data/reports/repspl.h"
#include "didodevo/data/reports/repssale.h"

namespace didodevo::reports {

void AddTables(peldll::TableRegistry& tables) {
  tables.Add({&REPSPECIALPRICELIST::Description});
  tables.Add({&REPSSALE::Description});
  tables.Add({&REPPRSCH::Description});
}

}  // namespace didodevo::reports
