#pragma once
// The settings and user tables.
#include "peldll/tables/table_registry.h"

namespace didodevo::settings {

void AddTables(peldll::TableRegistry& tables);

}  // namespace didodevo::settings
