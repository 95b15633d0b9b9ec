#pragma once
// The tables of the AS 1288 selection tool that are the program's own.
#include "peldll/tables/table_registry.h"

namespace didodevo::glassselection {

void AddTables(peldll::TableRegistry& tables);

}  // namespace didodevo::glassselection
