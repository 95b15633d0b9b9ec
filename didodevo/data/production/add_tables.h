#pragma once
#include "peldll/tables/table_registry.h"

namespace didodevo::production {

// The production tables: stations, movements, batches, streams, optimiser
// jobs, racks and slots, locations, machines, re-batches, samples, NCRs,
// delivery areas and running sheets.
void AddTables(peldll::TableRegistry& tables);

}  // namespace didodevo::production
