/*
 * Registers the purchasing tables by passing each class's static Description function, without
 * creating a table object.
 */
#include "didodevo/data/purchasing/add_tables.h"

#include "didodevo/data/purchasing/container.h"
#include "didodevo/data/purchasing/delservpo.h"
#include "didodevo/data/purchasing/pitems.h"
#include "didodevo/data/purchasing/po_receipt.h"
#include "didodevo/data/purchasing/purchase_order.h"
#include "didodevo/data/purchasing/supplier_stock.h"

namespace didodevo::purchasing {

// CONTAINERLOOKUP, DELSERVPOSERV and PITEMSLIST inherit their table's Description, so the base
// class's entry covers them.
void AddTables(peldll::TableRegistry& tables) {
  tables.Add({&PURCHASEORDER::Description});
  tables.Add({&CONTAINER::Description});
  tables.Add({&PITEMS::Description});
  tables.Add({&DELSERVPO::Description});
  tables.Add({&PORECEIPT::Description});
  tables.Add({&SUPPSTOCK::Description});
}

}  // namespace didodevo::purchasing
