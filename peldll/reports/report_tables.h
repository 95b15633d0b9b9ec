#pragma once
// The work tables of the report centre's own runs.
#include "peldll/tables/table_registry.h"

namespace peldll {

void AddReportTables(TableRegistry& tables);

}  // namespace peldll
