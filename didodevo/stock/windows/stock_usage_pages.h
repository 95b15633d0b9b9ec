#pragma once
// The order-item and re-batch pages of the stock windows:
//  - STOCKUSED "Usage - Items Cut": the item's order items cut or delivered,
//    by cut date, opening on the latest;
//  - STOCKBOOKED "Usage - Items To Be Cut": those neither cut nor delivered
//    and with no cut schedule date, opening on the first;
//  - STOCKREBATCH "Re Batches": the item's re-batched pieces, newest first;
//  - STOCKSIZEORDER "Order Items" (of a size): the order items that take
//    their pieces from the size, in the despatch view.
// They add and delete nothing. The order-item grids are the production's
// station grids, which lie above this library and are offered by name
// (kStationItemGrid); without them the grid shows the plain item columns.
#include <functional>
#include <memory>
#include <string>

#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/production/rebatch.h"
#include "peldll/windows/browse_data.h"
#include "platform/gui/services.h"

namespace didodevo {
class STATIONLOOKUP;
class STOCKLOOKUP;
}  // namespace didodevo

namespace didodevo::stock {

// Sets up an order-item grid for a station kind ("1" cutting, "4"
// despatch), with or without the location column, never the stock column
// nor a right-click menu: the production's station grid, offered by name;
// without it a short grid of its own.
inline constexpr gui::Service<void(peldll::BBROWSERCOLORBASE& grid, didodevo::DELIVERYLISTPROD& items, bool location,
                                   const std::string& kind)>
    kStationItemGrid{"StationItemGrid"};

// The order items of a stock reference: cut or delivered ("usage"), or
// booked without a cut schedule date ("booked").
std::shared_ptr<didodevo::DELIVERYLISTPROD> UsageItemsOf(double productRef, bool cut);
// The order items of one stock size (its stock reference and item code).
std::shared_ptr<didodevo::DELIVERYLISTPROD> SizeItemsOf(double productRef, double itemCode);
// The re-batches of a stock reference, by date and time.
std::shared_ptr<didodevo::REBATCH> RebatchesOf(double productRef);

class StockItemsPage : public peldll::BrowseData {
  Q_OBJECT

 public:
  StockItemsPage(QObject* owner, std::shared_ptr<didodevo::DELIVERYLISTPROD> items, const char* name,
                 const char* caption, bool location, const char* kind);
  ~StockItemsPage() override;
  didodevo::DELIVERYLISTPROD& items() const { return *items_; }
  // The rows are the production's: nothing opens from here.
  void ViewForm() override {}

 private:
  std::shared_ptr<didodevo::DELIVERYLISTPROD> items_;
};

class STOCKUSED : public StockItemsPage {
  Q_OBJECT
 public:
  STOCKUSED(QObject* owner, double productRef);
};

class STOCKBOOKED : public StockItemsPage {
  Q_OBJECT
 public:
  STOCKBOOKED(QObject* owner, double productRef);
};

class STOCKSIZEORDER : public StockItemsPage {
  Q_OBJECT
 public:
  STOCKSIZEORDER(QObject* owner, double productRef, double itemCode);
};

// "Date", "Time", "Station" (150), "Reason" (100), "Order", "Item Ref.",
// "Orig. Item", "Ref.".
class STOCKREBATCH : public peldll::BrowseData {
  Q_OBJECT

 public:
  STOCKREBATCH(QObject* owner, std::shared_ptr<didodevo::REBATCH> rebatches);
  ~STOCKREBATCH() override;
  didodevo::REBATCH& rebatches() const { return *rebatches_; }
  void ViewForm() override {}

 private:
  std::shared_ptr<didodevo::REBATCH> rebatches_;
  std::shared_ptr<didodevo::STATIONLOOKUP> stations_;
};

}  // namespace didodevo::stock
