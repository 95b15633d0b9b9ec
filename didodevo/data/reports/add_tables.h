#pragma once
// The work tables of the stock, price and purchasing reports.
#include "peldll/tables/table_registry.h"

namespace didodevo::reports {

void AddTables(peldll::TableRegistry& tables);

}  // namespace didodevo::reports
