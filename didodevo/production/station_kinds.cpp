/*
 * Turns a station's kind code into captions, menu numbers, form controls and window pages, and a
 * day's load into a colour band. The caption and menu lookups go through StationKindNumber, whose
 * 0 for an unknown code selects their fallback, while StationTabs compares the code's text itself.
 * CapacityBand yields the number that the colour and palette functions take. No function here
 * keeps state beyond constant tables.
 */
#include "didodevo/production/station_kinds.h"

#include "platform/runtime/strfuncs.h"

namespace didodevo::production {

std::string StationKindCaption(const std::string& kind) {
  static const char* const kCaptions[] = {"Cutting",  "Servicing", "Toughening", "Despatch",
                                          "Assembly", "Painting",  "Washing"};
  const int n = StationKindNumber(kind);
  // The captions start at index 0 for kind 1, so 0 has to be caught before the subtraction.
  return n == 0 ? std::string() : kCaptions[n - 1];
}

int StationKindNumber(const std::string& kind) {
  // The length test comes first, so an empty string is never indexed and a code such as "12" or "1
  // " counts as unknown.
  if (kind.size() != 1 || kind[0] < '1' || kind[0] > '7') return 0;
  return kind[0] - '0';
}

// The table has eight entries because index 0 serves unknown codes with the cutting number. The
// values follow no formula: "6" gives 312 and "7" gives 311.
int StationMenuKind(const std::string& kind) {
  static const int kKinds[] = {31, 31, 35, 36, 37, 44, 312, 311};
  return kKinds[StationKindNumber(kind)];
}

// Indexed like StationMenuKind, with entry 0 repeating cutting's; "3" gives 39 and "7" gives 313.
int BatchMenuKind(const std::string& kind) {
  static const int kKinds[] = {38, 38, 39, 40, 41, 43, 314, 313};
  return kKinds[StationKindNumber(kind)];
}

const std::vector<std::pair<std::string, int>>& UnitTypes() {
  static const std::vector<std::pair<std::string, int>> kUnits = {{"Each", 1},
                                                                  {"Area", 2},
                                                                  {"Lineal", 3},
                                                                  {"Item Percentage Gross", 4},
                                                                  {"Order Percentage", 5},
                                                                  {"Item Percentage Nett", 6},
                                                                  {"Flat Per Item", 7}};
  return kUnits;
}

std::string UnitTypeText(int code) {
  for (const auto& [caption, c] : UnitTypes()) {
    if (c == code) return caption;
  }
  return {};
}

std::string RateCaption(int band, double limit) {
  return (band >= 5 ? "> " : "<= ") + runtime::Str(limit, 6, 3) + "mm";
}

// The place in the list is not the code: the first entry has code 5. Keep the code with its
// caption when a choice is stored or looked up.
const std::vector<std::pair<std::string, int>>& FILLOPT() {
  static const std::vector<std::pair<std::string, int>> kPrograms = {
      {"FastCUT", 5},          {"EasyCut", 1},     {"Optima Pre Version 4", 2},
      {"Optima Version 4", 3}, {"Perfect Cut", 4}, {"GYGlassCutCSV", 6}};
  return kPrograms;
}

// Starts from the defaults in KindControls and changes just what differs. Kind 1 is the one case
// that switches a control off, monitorIn.
KindControls SETCONTROLS(int kind) {
  KindControls c;
  switch (kind) {
    case 1:
      c.optimiser = true;
      c.monitorIn = false;
      c.cuttingLabels = true;
      c.supplier = true;
      c.washing = true;
      break;
    case 3:
      c.sampling = true;
      c.toughLabel = true;
      c.supplier = true;
      c.washing = true;
      break;
    case 5:
      c.assemblyLabel = true;
      c.cutFromAssembly = true;
      c.washing = true;
      break;
    default:
      break;
  }
  return c;
}

// Builds the list by adding pages as module and kind allow. A module that is neither utilities nor
// optimising counts as production. A despatch station ("4") in production, for example, gets
// Details, Available, Statistics, Total Pending, Completed, Movement and Re Batches.
std::vector<StationTab> StationTabs(int module, const std::string& kind, int batchKind) {
  const bool utilities = module == kModuleUtilities;
  const bool optimising = module == kModuleOptimising;
  const bool production = !utilities && !optimising;
  const int k = batchKind;
  std::vector<StationTab> tabs;
  tabs.push_back({1, "Details", "STATIONFORM", true, {}});
  if (!optimising && kind != "4" && kind != "5") tabs.push_back({2, "Machines", "STATIONMACHINE", false, {4, 319, 1}});
  if (kind == "2" || kind == "6") tabs.push_back({8, "Services", "STATIONSERVICE", false, {4}});
  if (utilities) {
    if (kind == "5") tabs.push_back({15, "Racks", "RACKLIST", false, {4, 1}});
    // Returning here keeps the pending, batch and movement pages out of the utilities module, and
    // means Racks, also added further down for production, cannot appear twice.
    return tabs;
  }
  tabs.push_back({5, "Available", "STATIONSCHEDULE1", false, {4, 306, k}});
  tabs.push_back({3, "Statistics", "STATIONSTATS", false, {4, 42, k, 994, 309}});
  // Page 4 is added exactly once on each branch; the caption varies, and Stock Usage joins it for
  // cutting stations outside the optimising module.
  if (optimising) {
    tabs.push_back({4, "Available - Not Batched", "STATIONSCHEDULE", false, {4, 306, k}});
  } else if (kind == "1") {
    tabs.push_back({4, "Available - Not Batched", "STATIONSCHEDULE", false, {4, 306, k}});
    tabs.push_back({12, "Stock Usage", "STATIONSTOCK", false, {4, 1}});
  } else {
    tabs.push_back({4, "Total Pending", "STATIONSCHEDULE", false, {4, 306, k}});
  }
  if (production) {
    tabs.push_back({6, "Completed", "STATIONSCHEDULE2", false, {4, 306}});
    if (kind == "5") {
      tabs.push_back({14, "Available Components", "STATIONSCHEDULE3", false, {4, 306, k}});
      tabs.push_back({13, "Total Pending Components", "STATIONSCHEDULE4", false, {4, 306, k}});
      tabs.push_back({15, "Racks", "RACKLIST", false, {4, 1}});
    }
  }
  if (kind != "4") tabs.push_back({7, "Production Batches", "STATIONBATCH", false, {4, 33, 1}});
  if (production) {
    tabs.push_back({9, "Movement", "PRODUCTIONITEMS", false, {4, 305, 996}});
    tabs.push_back({10, "Re Batches", "STATIONREBATCH", false, {4}});
    if (kind == "3") tabs.push_back({11, "Samples", "STATIONSAMPLE", false, {4}});
  }
  return tabs;
}

// Returns the symbols of the lines to grey, so an empty list leaves them all enabled. With all
// three flags false it holds four names.
std::vector<std::string> DisabledTagLines(bool monitorIn, bool monitorOut, bool sampling) {
  std::vector<std::string> off;
  if (!monitorIn) off.emplace_back("TAGINTOSTATION");
  if (!monitorOut) {
    off.emplace_back("TAGOUTOFSTATION");
    off.emplace_back("TAGREBATCHSTATION");
  }
  if (!sampling) off.emplace_back("TAGSAMPLE");
  return off;
}

runtime::Date CapacityFirstDay(runtime::Date today) { return today.addDays(1); }

std::string DayCaption(runtime::Date d) {
  // A blank date has no weekday or month to name, so it is answered first.
  if (d.isBlank()) return {};
  return runtime::CDow(d.dayOfWeek()).substr(0, 3) + ", " + runtime::CMonth(d.month()).substr(0, 3) + " " +
         std::to_string(d.day());
}

int CapacityBand(double load, double capacity) {
  // Also keeps the division below from a zero divisor.
  if (capacity <= 0) return 0;
  // Loads have 2 decimals and capacities none: a percentage rounded to 6
  // decimals keeps a day at exactly a limit on it, whatever the binary
  // arithmetic left.
  const double percent = runtime::Round(load * 100 / capacity, 6);
  // The limits are tested from the top down and are strict: against a capacity of 100, a load of
  // 81 gives band 1, 80 gives band 2 and 20 gives 0.
  if (percent > 80) return 1;
  if (percent > 60) return 2;
  if (percent > 40) return 3;
  if (percent > 20) return 4;
  return 0;
}

std::array<int, 3> CapacityBandColour(int band) {
  switch (band) {
    case 1:
      return {205, 38, 38};
    case 2:
      return {205, 102, 0};
    case 3:
      return {205, 149, 12};
    case 4:
      return {205, 170, 125};
    default:
      return {0, 0, 0};
  }
}

int CapacityBandPalette(int band) {
  static const int kPalette[] = {0, 128, 92, 80, 48};
  // Entry 0 is a filler that lets the band index the table directly; the range test keeps other
  // numbers from reading outside it.
  return band >= 1 && band <= 4 ? kPalette[band] : 0;
}

}  // namespace didodevo::production
