/*
 * Registers the quote and contract tables by handing the registry the address of each Description
 * function, not its result, so a table class added to this group needs its own line here.
 */
#include "didodevo/data/quotes/add_tables.h"

#include "didodevo/data/quotes/delservj.h"
#include "didodevo/data/quotes/delservquote.h"
#include "didodevo/data/quotes/job.h"
#include "didodevo/data/quotes/jobitem.h"
#include "didodevo/data/quotes/qdelivery.h"
#include "didodevo/data/quotes/qinvoice.h"

namespace didodevo::quotes {

void AddTables(peldll::TableRegistry& tables) {
  tables.Add({&QINVOICE::Description});
  tables.Add({&QDELIVERY::Description});
  tables.Add({&DELSERVQUOTE::Description});
  tables.Add({&JOB::Description});
  tables.Add({&JOBITEM::Description});
  tables.Add({&DELSERVJ::Description});
}

}  // namespace didodevo::quotes
