#include "didodevo/data/settings/add_tables.h"

#include "didodevo/data/settings/code_lookup.h"
#include "didodevo/data/settings/code_tries.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/settings/rights_rules.h"
#include "didodevo/data/settings/users.h"

namespace didodevo::settings {

// The rules that keep the users' rights come with the tables they guard:
// named here, so every program that registers the tables links them.
extern void (*const kRightsRulesKept)();
void (*const kRightsRulesKept)() = &SetRightsRules;

void AddTables(peldll::TableRegistry& tables) {
  tables.Add({&GCP::Description, &GCPColumns});
  tables.Add({&GLASS::Description, &GLASSColumns});
  tables.Add({&USERS::Description});
  tables.Add({&CODETRY::Description});
  tables.Add({&CODELOOK::Description});
}

}  // namespace didodevo::settings
