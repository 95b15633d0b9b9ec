#pragma once
// The quote and contract tables: quote headers and lines, the services on
// quote lines, contracts, contract items and the services on them.
#include "peldll/tables/table_registry.h"

namespace didodevo::quotes {

void AddTables(peldll::TableRegistry& tables);

}  // namespace didodevo::quotes
