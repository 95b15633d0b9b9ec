#pragma once
#include "peldll/tables/table_registry.h"

namespace didodevo::production {

// The production tables: stations and the production item movements.
void AddTables(peldll::TableRegistry& tables);

}  // namespace didodevo::production
