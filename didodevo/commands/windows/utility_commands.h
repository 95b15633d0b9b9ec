#pragma once
// The Utilities module's bulk commands (System > Data Maintenance):
//   FIXNONDELIVEREDITEMS   old undelivered orders' items marked delivered
//   DELETEUNATTACHEDDELSERV  item services of no item deleted
//   FIXDUPLICATESTOCKITEM  shared stock item codes made unique
//   IMPORTSTOCKREF, IMPORTSERVICEREF, IMPORTITEMCODE  the reference
//                          imports (reference_imports.h) from the folder of
//                          the workstation setting "ImportSource="
// Each needs the Utilities right, asks with the numbers it will change and
// tells what it changed and what was held. The first runs under a progress
// dialog over the record count whose Abort stops after the current order;
// the second is one change, whole or not at all, and has no Abort.
#include <string>

#include "didodevo/commands/data_repairs.h"
#include "didodevo/commands/duplicate_items.h"
#include "didodevo/commands/reference_imports.h"

class QWidget;

namespace didodevo::commands {

struct RepairAnswer {
  bool done = false;
  RepairCounts counts;
  std::string told;  // the last message shown
};

RepairAnswer FixNonDelivered(QWidget* owner, runtime::Date today);
RepairAnswer FixItemServices(QWidget* owner);

struct DuplicateAnswer {
  bool done = false;
  DuplicateFix fix;
  std::string told;
};
DuplicateAnswer FixDuplicateStockItem();

struct ImportAnswer {
  bool done = false;
  ImportCounts counts;
  std::string told;
};
// Asks with the numbers it will change, runs under a progress dialog whose
// Abort keeps the rows done, and tells what it changed.
ImportAnswer ImportRefs(QWidget* owner, ImportKind kind);

}  // namespace didodevo::commands
