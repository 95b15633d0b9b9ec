#pragma once
// The purchasing tables: purchase orders, containers, purchase lines and
// the services on them.
#include "peldll/tables/table_registry.h"

namespace didodevo::purchasing {

void AddTables(peldll::TableRegistry& tables);

}  // namespace didodevo::purchasing
