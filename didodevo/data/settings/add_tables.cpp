#include "didodevo/data/settings/add_tables.h"

#include "didodevo/data/settings/code_lookup.h"
#include "didodevo/data/settings/code_tries.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/settings/users.h"

namespace didodevo::settings {

void AddTables(peldll::TableRegistry& tables) {
  tables.Add({&GCP::Description, &GCPColumns});
  tables.Add({&GLASS::Description, &GLASSColumns});
  tables.Add({&USERS::Description});
  tables.Add({&CODETRY::Description});
  tables.Add({&CODELOOK::Description});
}

}  // namespace didodevo::settings
