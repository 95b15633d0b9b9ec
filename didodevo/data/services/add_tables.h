#pragma once
// The service and price tables.
#include "peldll/tables/table_registry.h"

namespace didodevo::services {

void AddTables(peldll::TableRegistry& tables);

}  // namespace didodevo::services
