#pragma once
// An item and its services priced from the tables as the item form prices
// them on every change of a size, quantity or stock: the stock's price
// breaks at the client's levels, the client's special prices, the
// chargeable quantity, and each service's rate and cost. Reads only.
#include <cstdint>
#include <memory>
#include <vector>

#include "didodevo/orders/item_pricing.h"
#include "didodevo/orders/item_row.h"
#include "didodevo/orders/special_check.h"
#include "helpers/pel3dll/record_lock.h"
#include "platform/xbase/data_server.h"

namespace didodevo::orders::items {

struct RepriceItem {
  int64_t productRef = 0;
  int stockType = 0;  // 0: the stock's TYPE
  int soldAs = 0;     // 0: the stock's PRODTYPE
  int pieces = 0, delivered = 0, length = 0, width = 0;
  int igu = 0;
  bool blockRate = false, sizeChosen = false;
  bool adding = true, changed = false;  // the form's flags: the rate is proposed again
  double unitCost = 0, baseCost = 0;    // kept when neither flag is set
  double discount = 0, surcharge = 0;
  bool sizeChanged = false;
  int toughStat = 0;     // the item's toughening station (the services' glass kind)
  double orderCost = 0;  // the order's goods, for order percentages
  bool clientExempt = false, orderExempt = false;
  int minItemSize = 0;
  ServiceRows services;     // rows without a fixed rate are priced for the client
  int chosenLine = 0;       // the special-price line chosen when there are several (IGU)
  double supplyAndFit = 0;  // the supply-and-fit price per unit added to a proposed rate
};

struct RepricedItem {
  bool found = false;  // the stock item exists
  SpecialCheck check;
  ItemPrice price;
  std::vector<double> serviceRates, serviceCosts;  // one per service row (0 for a row skipped)
};

class ItemRepricer {
 public:
  // Opens the stock, special stock and service prices, services and the
  // branch settings (thickness bands) of the data folder.
  ItemRepricer();
  ~ItemRepricer();
  ItemRepricer(const ItemRepricer&) = delete;
  ItemRepricer& operator=(const ItemRepricer&) = delete;

  // client: the item's client record (its levels and reference), or none
  // (level 2 everywhere, no special prices).
  RepricedItem Price(xbase::DataServer* client, const RepriceItem& item, const didodevo::pricing::ITEMVOLUME& volume,
                     const OversizeLimits& oversize = {}, const VarianceBounds& variance = {});
  // The tables the pricing reads, for a save that checks them before it writes.
  void ReadTables(std::vector<pel3dll::TableRef>& into);

 private:
  struct Tables;
  std::unique_ptr<Tables> t_;
};

// A client's price levels as its record holds them (2 for an unset one).
ClientLevels ClientLevelsOf(xbase::DataServer& client);
// A stock record's price breaks.
StockBreaks StockBreaksOf(xbase::DataServer& stock);

}  // namespace didodevo::orders::items
