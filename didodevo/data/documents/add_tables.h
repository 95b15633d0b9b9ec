#pragma once
// The five document print tables: a document's header, lines, their
// services and notes, and the order's history for the job ticket.
#include "peldll/tables/table_registry.h"

namespace didodevo::documents {

void AddTables(peldll::TableRegistry& tables);

}  // namespace didodevo::documents
