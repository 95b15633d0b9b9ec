#pragma once
#include "peldll/tables/table_registry.h"

namespace didodevo::orders {

// The order header, order item, item services and component tables.
void AddTables(peldll::TableRegistry& tables);

}  // namespace didodevo::orders
