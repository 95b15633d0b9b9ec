#pragma once
// The Utilities module's bulk commands (System > Data Maintenance):
//   FIXNONDELIVEREDITEMS  old undelivered orders' items marked delivered
// Each needs the Utilities right, asks with the numbers it will change,
// runs under a progress dialog over the record count whose Abort stops
// after the current order, and tells what it changed and what was held.
#include <string>

#include "didodevo/commands/data_repairs.h"

class QWidget;

namespace commands {

struct RepairAnswer {
  bool done = false;
  RepairCounts counts;
  std::string told;  // the last message shown
};

RepairAnswer FixNonDelivered(QWidget* owner, runtime::Date today);

}  // namespace commands
