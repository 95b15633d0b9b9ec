#pragma once
// The services an item takes when the writer stores it: the automatic
// edge-work service of a new toughened sheet, the services of the template
// line it came from, one per processing count of a made-up item's
// component, and those the producer handed in. The rules are plain
// functions; SaveItemServices writes the lines within the writer's change.
#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "didodevo/orders/item_row.h"
#include "didodevo/pricing/price_rules.h"

namespace didodevo::orders::items {

// SERVICEUNITS: the units of one piece for a service priced by `pricing`:
// "Area" the area of one piece (length x width, to 6 decimals); "Lineal"
// the metres of the edges the code names (any code but 1 to 7: all four);
// any other method `units` unchanged.
double SERVICEUNITS(int pricing, int length, int width, double units, int edges);
// The allowances {length, width} of a template-line service with ZEROFLAG
// set: A on the sides its edge code names, the longer dimension taking L.
std::pair<int, int> ZeroFlagAllowances(int allowance, int edges, int length, int width);
// GETITEMSTATIONREF: the service's toughening station for an item with a
// toughening station when the service has one, else its own station.
int GETITEMSTATIONREF(int itemToughStat, int serviceStationT, int serviceStationRef);
// The comment of the edge-work service: its name with each word's first
// letter a capital, a blank, "All Non Processed Edges".
std::string EdgeWorkComment(const std::string& serviceType);
// The cost of one service line by the services' cost rule
// (didodevo::pricing::COSTCALCULATE): percentage methods on the item's gross, nett or
// the order's goods; the others rate x units x pieces.
struct LineCostInput {
  int pricing = didodevo::pricing::kEach;
  double rate = 0;
  double units = 0;
  double pieces = 0;
  double itemNett = 0;   // the item's nett
  double itemDebit = 0;  // the item's gross: nett and the services costed before this line
  double orderCost = 0;  // the order header's goods
  double minimum = 0;    // the service's minimum for the item's stock type (MINPRICE<NTYPE>)
};
double ServiceLineCost(const LineCostInput& in);

// How a processing count enters its service row: the count as the units of
// the looked-up rate (element 9 false, the rate left to the look-up).
ServiceRow CountServiceRow(int64_t serviceRef, int count, const std::string& serviceType);

}  // namespace didodevo::orders::items
