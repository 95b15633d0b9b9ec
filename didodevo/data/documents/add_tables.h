#pragma once
// The five document print tables: a document's header, lines, their
// services and notes, the order's history for the job ticket, and the
// glass labels' work table.
#include "peldll/tables/table_registry.h"

namespace didodevo::documents {

void AddTables(peldll::TableRegistry& tables);

}  // namespace didodevo::documents
