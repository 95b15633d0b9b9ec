#pragma once
// The delivery runs of one day made in one step: one running sheet per
// chosen area (or one for all), each with its area's driver, registration
// and telephone, and the day's due orders put on them with their items.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/date.h"

namespace didodevo::delivery {

struct AutoRun {
  runtime::Date date;
  std::vector<int> areas;  // the chosen areas, in the list's (name) order
  bool combine = false;    // one sheet, filed under the first area
  bool diary = false;      // orders area by area, no credit check
};

struct AutoRunResult {
  std::vector<std::pair<int, int64_t>> sheets;  // (area, sheet), in creation order
  std::vector<double> placed;                   // the orders put on a sheet
  bool counterRefused = false;
};

// Whether each placed order is also tagged delivered on the run date:
// piece processing and "Auto Tag Orders Delivered When Placed On Running
// Sheet:" both on.
bool TagDeliveredOnRun();

// Makes the sheets and places the orders due on the date that carry no
// sheet and are neither delivered nor invoiced (menu mode: each passes the
// client's credit check first). The counter and the new sheets are one
// change; each order goes on with all its items or not at all.
AutoRunResult CreateRunningSheets(const AutoRun& run, bool tagDelivered);

// The diary's note for an order already on a sheet.
std::string OnSheetText(double order, int64_t sheet);

}  // namespace didodevo::delivery
