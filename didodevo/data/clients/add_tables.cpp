/*
 * Lists the twelve client-side tables with the caller's registry, one entry a table. Each entry is
 * the address of a static Description function, not its result, so listing a table needs no table
 * object.
 */
#include "didodevo/data/clients/add_tables.h"

#include "didodevo/data/clients/bank_account.h"
#include "didodevo/data/clients/branch.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/contact.h"
#include "didodevo/data/clients/crm.h"
#include "didodevo/data/clients/dates.h"
#include "didodevo/data/clients/history.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/clients/scanned.h"
#include "didodevo/data/clients/speedpay.h"
#include "didodevo/data/clients/state_not.h"
#include "didodevo/data/clients/webemail.h"

namespace didodevo::clients {

void AddTables(peldll::TableRegistry& tables) {
  // One entry serves the whole CLIENT family, since CLIENTLOOKUP and the classes derived from it
  // are built on this same description.
  tables.Add({&CLIENT::Description});
  tables.Add({&BRANCH::Description});
  tables.Add({&CONTACT::Description});
  tables.Add({&CRM::Description});
  tables.Add({&DATES::Description});
  tables.Add({&HISTORY::Description});
  tables.Add({&PAYMENT::Description});
  tables.Add({&SPEEDPAY::Description});
  tables.Add({&BANKACCOUNT::Description});
  tables.Add({&STATENOT::Description});
  tables.Add({&SCANNED::Description});
  tables.Add({&WEBEMAIL::Description});
}

}  // namespace didodevo::clients
