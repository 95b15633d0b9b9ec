#pragma once
// Rules of the station windows over plain values: the station kinds, the
// unit and rate captions, which form controls a kind uses, which pages the
// station window offers by module and kind, the optimiser programs, and
// the capacity view's days and colour bands.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/date.h"

namespace didodevo::production {

inline constexpr int kModuleUtilities = 2;
inline constexpr int kModuleOptimising = 512;

// "Cutting", "Servicing", ... for the codes "1" to "7"; empty otherwise.
std::string StationKindCaption(const std::string& kind);
// The kind code as a number: "1".."7" give 1..7, anything else 0.
int StationKindNumber(const std::string& kind);

// The menu kind of a kind's station commands (31 cutting ... 311 washing)
// and of its "Create Production Batch" (38 cutting ... 313 washing); 31
// and 38 for any other code.
int StationMenuKind(const std::string& kind);
int BatchMenuKind(const std::string& kind);

// The services' pricing-unit captions {caption, code}, codes 1 to 7.
const std::vector<std::pair<std::string, int>>& UnitTypes();
// The caption of a unit code; empty for 0 or any code outside 1 to 7.
std::string UnitTypeText(int code);

// The caption of rate band n (1 to 5) for the band's limit in millimetres:
// "<= " and the limit 6 wide with 3 decimals and "mm" for bands 1 to 4,
// "> " and the same for band 5 ("<=  6.000mm", "> 19.000mm").
std::string RateCaption(int band, double limit);

// The optimiser programs {caption, code} in the order they are offered.
const std::vector<std::pair<std::string, int>>& FILLOPT();

// The controls of the station form a kind enables (the others always are).
struct KindControls {
  bool optimiser = false;      // "Optimiser Software:"
  bool monitorIn = true;       // "Monitor Pieces In ..."
  bool sampling = false;       // "Enforce Sampling ..."
  bool cuttingLabels = false;  // the three cutting label lists and buttons
  bool toughLabel = false;     // "Post Toughening Label File:"
  bool assemblyLabel = false;  // "Assembly Station Label File:"
  bool cutFromAssembly = false;
  bool supplier = false;  // the creditor and the two purchase-order boxes
  bool washing = false;   // "Washing Station :"
  bool operator==(const KindControls&) const = default;
};
// For the numeric kind code: 1 cutting, 3 toughening, 5 assembly, any
// other number the common state.
KindControls SETCONTROLS(int kind);

// One page of the station window.
struct StationTab {
  int id = 0;
  std::string caption;
  std::string symbol;     // the page's class
  bool save = false;      // Apply saves it
  std::vector<int> menu;  // its menu kinds
};
// The pages offered for a station of kind in module, in the window's
// order (the tab control sorts them by caption); batchKind is the menu
// kind of the station kind's "Create Production Batch".
std::vector<StationTab> StationTabs(int module, const std::string& kind, int batchKind);

// The Tagging menu lines the Movement page greys by the station's flags:
// "Tag Into Station" without LMONIN, "Tag Out Of Station" and "Tag Re
// Batch" without LMONOUT, "Tag A Sample" without TSFLAG.
std::vector<std::string> DisabledTagLines(bool monitorIn, bool monitorOut, bool sampling);

// The capacity view: 30 days from the first day, which is tomorrow (the
// load it shows is work still to do).
inline constexpr int kCapacityDays = 30;
runtime::Date CapacityFirstDay(runtime::Date today);
// "Mon, Mar 7": weekday and month cut to three letters, the day unpadded.
std::string DayCaption(runtime::Date d);
// The colour band of a day's load against the daily capacity: 1 above 80
// per cent, 2 above 60, 3 above 40, 4 above 20, 0 otherwise and for a
// capacity of 0 or less.
int CapacityBand(double load, double capacity);
// The background of a band (1 to 4) as red, green, blue.
std::array<int, 3> CapacityBandColour(int band);
// The palette entry of a band (1 to 4): 128, 92, 80, 48.
int CapacityBandPalette(int band);

}  // namespace didodevo::production
