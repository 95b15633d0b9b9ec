#pragma once
// The data repairs of the Utilities module's "Fixes And Adjustments":
//
// FIXNONDELIVEREDITEMS: an order not delivered whose dockets were printed
// (else which was created) more than 120 days ago has its undelivered
// items marked delivered on the cut-off day (today less 120 days): DELDATE
// the cut-off, DELIVERED the pieces when 0, each station passed dated the
// cut-off where it has no date, STATCURR 0, and the item's services done
// (ACTUAL) on the cut-off. Payment lines and the order header are left. An
// item and its services change together in one change; one held on another
// workstation is listed and left with its services.
//
// DELETEUNATTACHEDDELSERV ("Fix Item Services"): an item service whose
// DELREF names no order item is deleted, each under its own lock (one
// held elsewhere is listed and stays); nothing is packed.
#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/date.h"

namespace didodevo::commands {

struct RepairCounts {
  size_t walked = 0;    // records walked
  size_t orders = 0;    // orders that qualify
  size_t items = 0;     // items marked delivered (or to mark)
  size_t services = 0;  // their services dated done; services deleted
  std::vector<std::string> held;
  bool stopped = false;
};

// The cut-off day of a run on `today`.
runtime::Date NonDeliveredCutOff(runtime::Date today);

// With write false it only counts. advance runs once per order record,
// before it; false stops there.
RepairCounts FixNonDeliveredItems(runtime::Date today, bool write, const std::function<bool()>& advance = {});

// With write false it only counts. advance runs once per service row.
RepairCounts DeleteUnattachedServices(bool write, const std::function<bool()>& advance = {});

}  // namespace didodevo::commands
