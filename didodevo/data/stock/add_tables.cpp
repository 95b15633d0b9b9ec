/*
 * Hands the registry the address of each stock table class's static Description function, so
 * registering builds no table object; a class left out here is not registered by this function.
 */
#include "didodevo/data/stock/add_tables.h"

#include "didodevo/data/stock/cli_stock.h"
#include "didodevo/data/stock/delserv_stock.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/data/stock/stock_level.h"
#include "didodevo/data/stock/stock_size.h"
#include "didodevo/data/stock/store.h"

namespace didodevo::stock {

void AddTables(peldll::TableRegistry& tables) {
  tables.Add({&STOCK::Description});
  tables.Add({&STOCKSIZE::Description});
  tables.Add({&STOCKLVL::Description});
  tables.Add({&STORE::Description});
  tables.Add({&CLISTOCK::Description});
  tables.Add({&DELSERVSTOCK::Description});
}

}  // namespace didodevo::stock
