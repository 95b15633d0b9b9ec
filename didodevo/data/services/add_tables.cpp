/*
 * Registers the live and pending service and price tables by handing the registry the address of
 * each class's static Description function, so registration builds no table object and opens no
 * file.
 */
#include "didodevo/data/services/add_tables.h"

#include "didodevo/data/services/cliserv.h"
#include "didodevo/data/services/cliservp.h"
#include "didodevo/data/services/cservice.h"
#include "didodevo/data/services/pricepen.h"
#include "didodevo/data/services/prices.h"
#include "didodevo/data/services/service.h"

namespace didodevo::services {

void AddTables(peldll::TableRegistry& tables) {
  tables.Add({&SERVICE::Description});
  tables.Add({&SPECIALSERVICE::Description});
  tables.Add({&CLISERVP::Description});
  tables.Add({&SPECIALPRICE::Description});
  tables.Add({&PRICEPEN::Description});
  tables.Add({&CLIENTSERVICE::Description});
}

}  // namespace didodevo::services
