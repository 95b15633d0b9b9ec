/*
 * Registers the descriptions of the report work tables with the registry it is given, one entry
 * for each report table class included here.
 */
#include "didodevo/data/reports/add_tables.h"

#include "didodevo/data/reports/repatb.h"
#include "didodevo/data/reports/repbank.h"
#include "didodevo/data/reports/repclfig.h"
#include "didodevo/data/reports/repclient.h"
#include "didodevo/data/reports/repdayp.h"
#include "didodevo/data/reports/reporder.h"
#include "didodevo/data/reports/repprice.h"
#include "didodevo/data/reports/repprsch.h"
#include "didodevo/data/reports/repsales.h"
#include "didodevo/data/reports/reppsale.h"
#include "didodevo/data/reports/repspl.h"
#include "didodevo/data/reports/repsmove.h"
#include "didodevo/data/reports/repsoh.h"
#include "didodevo/data/reports/repsppr.h"
#include "didodevo/data/reports/repssale.h"
#include "didodevo/data/reports/repstate.h"
#include "didodevo/data/reports/repstats.h"
#include "didodevo/data/reports/repstcap.h"
#include "didodevo/data/reports/reptax.h"
#include "didodevo/data/reports/reptop50.h"
#include "didodevo/data/reports/repuao.h"
#include "didodevo/data/reports/repncrs.h"
#include "didodevo/data/reports/repncrv.h"
#include "didodevo/data/reports/reppvol.h"
#include "didodevo/data/reports/repgoo.h"
#include "didodevo/data/reports/repytd.h"

namespace didodevo::reports {

// A new report table needs both its header above and a line here. The function keeps no state of
// its own and hands everything to the caller's registry.
void AddTables(peldll::TableRegistry& tables) {
  // What is passed is the address of the class's static Description function, not a table object.
  // Constructing a REPATB, for instance, runs Init and so opens its table exclusively; taking the
  // address of its Description does not, so registering leaves the work tables closed. The other
  // entries follow the same pattern.
  tables.Add({&REPSPECIALPRICELIST::Description});
  tables.Add({&REPCLIENT::Description});
  tables.Add({&REPSTATIONCAPACITY::Description});
  tables.Add({&REPUAO::Description});
  tables.Add({&REPSSALE::Description});
  tables.Add({&REPPRSCH::Description});
  tables.Add({&REPORDER::Description});
  tables.Add({&REPSTATEFILE::Description});
  tables.Add({&REPSMOVE::Description});
  tables.Add({&REPATB::Description});
  tables.Add({&REPSTATS::Description});
  tables.Add({&REPTOP50::Description});
  tables.Add({&REPPSALE::Description});
  tables.Add({&REPCLFIG::Description});
  tables.Add({&REPPRICE::Description});
  tables.Add({&REPSOH::Description});
  tables.Add({&REPNCRS::Description});
  tables.Add({&REPNCRV::Description});
  tables.Add({&REPPVOL::Description});
  tables.Add({&REPGOO::Description});
  tables.Add({&REPSALES::Description});
  tables.Add({&REPBANK::Description});
  tables.Add({&REPSPPR::Description});
  tables.Add({&REPDAYP::Description});
  tables.Add({&REPTAX::Description});
  tables.Add({&REPYTD::Description});
}

}  // namespace didodevo::reports
