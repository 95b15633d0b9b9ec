#pragma once
// The work tables of the delivery prints.
#include "peldll/tables/table_registry.h"

namespace didodevo::delivery {

void AddTables(peldll::TableRegistry& tables);

}  // namespace didodevo::delivery
