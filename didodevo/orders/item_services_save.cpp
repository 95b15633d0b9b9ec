/*
 * Works out the units, allowances, station, comment and cost of a service line from plain values,
 * without reading a table. Edge codes 1 to 7 name the same sides in SERVICEUNITS and
 * ZeroFlagAllowances, so a change to one switch needs the matching change in the other.
 */
#include "didodevo/orders/item_services_save.h"

#include <algorithm>
#include <cctype>

#include "platform/runtime/strfuncs.h"

namespace didodevo::orders::items {

double SERVICEUNITS(int pricing, int length, int width, double units, int edges) {
  // The cast comes before the product, which could overflow an int: 50000 x 50000 is 2.5 thousand
  // million.
  if (pricing == didodevo::pricing::kArea) return runtime::Round(static_cast<double>(length) * width / 1000000.0, 6);
  if (pricing != didodevo::pricing::kLineal) return units;
  // Long and short go by size, not by field: 2000 x 1000 and 1000 x 2000 both give 5 metres for
  // code 6.
  const double lng = std::max(length, width);
  const double sht = std::min(length, width);
  switch (edges) {
    case 1:
      return sht / 1000;
    case 2:
      return lng / 1000;
    case 3:
      return 2 * sht / 1000;
    case 4:
      return 2 * lng / 1000;
    case 5:
      return (lng + sht) / 1000;
    case 6:
      return (2 * lng + sht) / 1000;
    case 7:
      return (lng + 2 * sht) / 1000;
    default:
      return 2 * (lng + sht) / 1000;
  }
}

// Work on a short edge adds to the long dimension. Code 1 with a = 3 on 2000 x 1000 gives {3, 0}.
std::pair<int, int> ZeroFlagAllowances(int a, int edges, int length, int width) {
  int onLong = 2 * a, onShort = 2 * a;  // L on the longer dimension, S on the shorter
  switch (edges) {
    case 1:
      onLong = a, onShort = 0;
      break;
    case 2:
      onLong = 0, onShort = a;
      break;
    case 3:
      onLong = 2 * a, onShort = 0;
      break;
    case 4:
      onLong = 0, onShort = 2 * a;
      break;
    case 5:
      onLong = a, onShort = a;
      break;
    case 6:
      onLong = a, onShort = 2 * a;
      break;
    case 7:
      onLong = 2 * a, onShort = a;
      break;
    default:
      break;
  }
  // A square takes the second return, so its width counts as the longer dimension.
  if (length > width) return {onLong, onShort};
  return {onShort, onLong};
}

int GETITEMSTATIONREF(int itemToughStat, int serviceStationT, int serviceStationRef) {
  return itemToughStat != 0 && serviceStationT != 0 ? serviceStationT : serviceStationRef;
}

std::string EdgeWorkComment(const std::string& serviceType) {
  std::string t = runtime::AllTrim(serviceType);
  bool start = true;
  for (char& c : t) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (std::isspace(u)) {
      start = true;
      continue;
    }
    c = static_cast<char>(start ? std::toupper(u) : std::tolower(u));
    start = false;
  }
  return t + " All Non Processed Edges";
}

double ServiceLineCost(const LineCostInput& in) {
  // Ends before the cost rule is asked, so a minimum is not applied to a line with neither units
  // nor rate.
  if (in.units == 0 && in.rate == 0) return 0;
  didodevo::pricing::CostInput c;
  c.method = in.pricing;
  c.rate = in.rate;
  c.units = in.units;
  c.pieces = in.pieces;
  c.minimum = in.minimum;
  c.docKind = 1;
  c.itemDebit = in.itemDebit;
  c.itemNett = in.itemNett;
  c.orderCost = in.orderCost;
  const didodevo::pricing::CostResult r = didodevo::pricing::COSTCALCULATE(c);
  return r.changed ? r.cost : 0;
}

ServiceRow CountServiceRow(int64_t serviceRef, int count, const std::string& serviceType) {
  ServiceRow r;
  r.SERVICEREF = serviceRef;
  r.COMMENTS = serviceType;
  r.UNITS = count;
  return r;
}

}  // namespace didodevo::orders::items
