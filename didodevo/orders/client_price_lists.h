#pragma once
// A client's stock and service price lists as rows: what the desk's price
// list run prints and the portal's price list pages show. Reads the client,
// stock, special price, component, service and special service tables,
// without locks.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "didodevo/pricing/price_list.h"
#include "platform/runtime/date.h"

namespace didodevo::orders {

using pricing::PriceListChoice;
using pricing::PriceListClient;

// What the dialog hands the run.
struct PriceListRequest {
  std::vector<uint32_t> clients;            // CLIENT record numbers, in the order chosen
  PriceListChoice choice;                   // filters, columns, departments (stockType unused)
  std::vector<int> stockTypes;              // the chosen stock types in list order; empty: none
  std::array<bool, 3> kinds{};              // annealed, laminated, toughened; none: no service list
  std::array<bool, 5> bands{};              // the ticked service band boxes
  std::array<std::string, 5> bandCaptions;  // the band boxes' captions as shown
  bool groupByStation = true;               // "Sort Services By" "Station", else "Type"
  bool showComments = false;                // "Display Services By" "Comments", else "Name"
  std::string heading;
  std::string notes;
  runtime::Date date;
};

// One client's two lists.
struct ClientLists {
  uint32_t recno = 0;
  PriceListClient client;
  std::string email;  // trimmed
  std::vector<pricing::PriceListRow> stock;
  std::vector<pricing::ServiceRow> services;
};

// The lists of one client (the record number of the client table). The
// stock is walked once per chosen type, in the order of the type's walk
// (type 5 every product that can be toughened, in name order; another type
// its own products; no type every product), the rows of each walk after
// those of the one before. False when the client's record is not there.
bool CollectClientLists(const PriceListRequest& request, uint32_t recno, ClientLists* out);

}  // namespace didodevo::orders
