#include "didodevo/data/orders/add_tables.h"

#include "didodevo/data/orders/construc.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invexp.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/orders/webimp.h"

namespace didodevo::orders {

void AddTables(peldll::TableRegistry& tables) {
  tables.Add({&INVOICE::Description});
  tables.Add({&DELIVERYBASE::Description});
  tables.Add({&DELSERV::Description});
  tables.Add({&CONSTRUC::Description});
  tables.Add({&INVEXP::Description});
  tables.Add({&WEBIMP::Description});
}

}  // namespace didodevo::orders
