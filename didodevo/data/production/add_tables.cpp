/*
 * Registers the production tables with a table registry, so that code holding the registry can
 * reach their descriptions without naming the classes. Each entry carries the address of a class's
 * static Description function, and no table object is constructed here.
 */
#include "didodevo/data/production/add_tables.h"

#include "didodevo/data/production/location.h"
#include "didodevo/data/production/machine.h"
#include "didodevo/data/production/ncr.h"
#include "didodevo/data/production/optjob.h"
#include "didodevo/data/production/prodbat.h"
#include "didodevo/data/production/proditem.h"
#include "didodevo/data/production/pssslink.h"
#include "didodevo/data/production/pstream.h"
#include "didodevo/data/production/rackslot.h"
#include "didodevo/data/production/racks.h"
#include "didodevo/data/production/rebatch.h"
#include "didodevo/data/production/runarea.h"
#include "didodevo/data/production/runningsheet.h"
#include "didodevo/data/production/slots.h"
#include "didodevo/data/production/station.h"
#include "didodevo/data/production/tsample.h"

namespace didodevo::production {

// A new production table needs its header included above and an entry here. Classes such as
// STATIONLOOKUP, SLOTR and RACKSLOTI inherit the Description of the table they extend, so they
// have no entry of their own.
void AddTables(peldll::TableRegistry& tables) {
  tables.Add({&STATION::Description});
  tables.Add({&PRODITEM::Description});
  tables.Add({&PRODBAT::Description});
  tables.Add({&PSTREAM::Description});
  tables.Add({&PSSSLINK::Description});
  tables.Add({&OPTJOB::Description});
  tables.Add({&RACKS::Description});
  tables.Add({&SLOTS::Description});
  tables.Add({&RACKSLOT::Description});
  tables.Add({&LOCATION::Description});
  tables.Add({&MACHINE::Description});
  tables.Add({&REBATCH::Description});
  tables.Add({&TSAMPLE::Description});
  tables.Add({&NCR::Description});
  tables.Add({&RUNAREA::Description});
  tables.Add({&RUNNINGSHEET::Description});
}

}  // namespace didodevo::production
