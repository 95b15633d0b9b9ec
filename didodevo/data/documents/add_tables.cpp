#include "didodevo/data/documents/add_tables.h"

#include "didodevo/data/documents/label.h"
#include "didodevo/data/documents/oecut.h"
#include "didodevo/data/documents/oehist.h"
#include "didodevo/data/documents/oeitem.h"
#include "didodevo/data/documents/oenotes.h"
#include "didodevo/data/documents/oeserv.h"

namespace didodevo::documents {

void AddTables(peldll::TableRegistry& tables) {
  tables.Add({&OECUT::Description});
  tables.Add({&OEITEM::Description});
  tables.Add({&OESERV::Description});
  tables.Add({&OENOTES::Description});
  tables.Add({&OEHIST::Description});
  tables.Add({&LABEL::Description});
}

}  // namespace didodevo::documents
