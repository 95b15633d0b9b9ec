#include "didodevo/data/reports/add_tables.h"

#include "didodevo/data/reports/repclient.h"
#include "didodevo/data/reports/repspl.h"

namespace didodevo::reports {

void AddTables(peldll::TableRegistry& tables) {
  tables.Add({&REPSPECIALPRICELIST::Description});
  tables.Add({&REPCLIENT::Description});
}

}  // namespace didodevo::reports
