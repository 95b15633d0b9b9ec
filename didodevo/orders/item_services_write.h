#pragma once
// Writing an item's services within the writer's change: the edge-work
// service of a new toughened sheet and the item's listed, template-line
// and processing-count services, each line priced, given its station and
// station sequence, and widening the item's overall sizes by its allowance.
#include <cstdint>
#include <functional>

#include "didodevo/orders/item_row.h"
#include "helpers/pel3dll/scoped_change.h"
#include "peldll/tables/db_server.h"

namespace didodevo {
class SERVICE;
class SPECIALSERVICELOOKUP;
class DELSERVSTOCK;

namespace orders {
class StationLookup;
}
}  // namespace didodevo

namespace didodevo::orders::items {

// The read-only tables a services save looks in.
struct ServiceSources {
  didodevo::SERVICE& service;                // on tag "SERVREF"
  didodevo::SPECIALSERVICELOOKUP& specials;  // client special service prices
  didodevo::DELSERVSTOCK& lineServices;      // template-line services, tag "DELSERV"
  didodevo::orders::StationLookup& stations;
};

// The stored item as the services see it.
struct ServicedItem {
  int64_t DELREF = 0;
  int PIECES = 0, LENGTH = 0, WIDTH = 0;
  int TOUGHSTAT = 0;
  int NTYPE = 0;
  double NETT = 0;
  int OLENGTH = 0, OWIDTH = 0;  // grow by every line's allowance
};

// The objects an item's new service lines are appended on, in turn: lines,
// the object the change holds them on, and a second object on the same
// file when the writer has one (opened at its first line). An append sends
// the line before it on the same object to its file, and a line the change
// takes after its first write makes its journal wait on the disk once more:
// on two objects an item's first two lines are both in the journal before
// anything is written.
struct ServiceLines {
  peldll::dbServerData& lines;
  std::function<peldll::dbServerData*()> openSecond = nullptr;  // none: lines alone
  peldll::dbServerData* second = nullptr;
  int appended = 0;
  // The object the next line is appended on.
  peldll::dbServerData& next();
};

// The client's service price levels (SERV1, SERVL1, SERVT1; 2 when none).
struct ServiceLevels {
  double clientRef = 0;
  int annealed = 2, laminated = 2, toughened = 2;
};

// ITEMEDGEALLOWANCE: the edge-work service of the stock thickness's band
// (edgeService, GCP RAREF..RAREF4; 0 or unknown: none) appended to the
// item's lines, all edges, no rate and no cost, widening the item by twice
// the band's allowance. Nothing for a stock with LMINTOUGH. False when the
// change ended.
bool ITEMEDGEALLOWANCE(pel3dll::ScopedChange& change, ServiceLines& lines, const ServiceSources& sources,
                       ServicedItem& item, int band, double edgeService, bool minTough, int kind);

// ITEMSERVICESAVE: the given rows, then the template line's services and
// one per processing count of the row, each written as a line of the item;
// returns the total cost written (its value is 0 when the change ended:
// look at change.ok()). orderCost is the header's goods, for order
// percentages.
double ITEMSERVICESAVE(pel3dll::ScopedChange& change, ServiceLines& lines, const ServiceSources& sources,
                       ServicedItem& item, const ItemRow& row, ServiceRows rows, const ServiceLevels& levels,
                       bool laminated, int band, double orderCost);

}  // namespace didodevo::orders::items
