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
  // Orders left as found under their lock: on a sheet, delivered, invoiced,
  // due another day or moved out of the sheet's area by then (another
  // workstation's doing meanwhile).
  std::vector<double> left;
  std::vector<double> refused;  // orders or items held elsewhere (told)
  bool counterRefused = false;
};

// Whether each placed order is also tagged delivered on the run date:
// piece processing and "Auto Tag Orders Delivered When Placed On Running
// Sheet:" both on.
bool TagDeliveredOnRun();

// Makes the sheets and places the orders due on the date that carry no
// sheet and are neither delivered nor invoiced (menu mode: each passes the
// client's credit check first). The counter and the new sheets are one
// change; each order goes on with all its items or not at all, judged
// again as it stands under its lock, so that an order another workstation
// placed (by hand, or by a run of its own for the day), delivered,
// invoiced or moved to another area meanwhile is left and counted in left
// (a combined menu-mode sheet takes every area).
AutoRunResult CreateRunningSheets(const AutoRun& run, bool tagDelivered);

// What a run tells at its end: "Running Sheet(s) Created : 301, 302 -
// Orders Placed : 2", then the orders left, " - Orders Left, Already On A
// Running Sheet, Delivered Or Invoiced : 8002", and those held elsewhere,
// " - Orders Left, In Use : 8003".
std::string AutoRunText(const AutoRunResult& r);

// The diary's note for an order already on a sheet.
std::string OnSheetText(double order, int64_t sheet);

}  // namespace didodevo::delivery
