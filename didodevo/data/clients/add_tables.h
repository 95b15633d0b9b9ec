#pragma once
// The client, contact and account tables.
#include "peldll/tables/table_registry.h"

namespace didodevo::clients {

void AddTables(peldll::TableRegistry& tables);

}  // namespace didodevo::clients
