#pragma once
// The stock tables: stock items, sizes, the stock-level ledger, movements,
// client stock codes and the services of stock component lines.
#include "peldll/tables/table_registry.h"

namespace didodevo::stock {

void AddTables(peldll::TableRegistry& tables);

}  // namespace didodevo::stock
