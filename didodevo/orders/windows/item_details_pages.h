#pragma once
// The order item window's "Production" page (PRODUCTIONITEMS over the
// item's station movements, read only) and the grid set-up it shares with
// the production movement lists (BATCHITEMBROWSER).
#include <memory>

#include "didodevo/data/production/proditem.h"
#include "didodevo/data/production/station.h"
#include "peldll/windows/browse_data.h"

namespace didodevo::orders {

// What the movement grid shows besides the movement columns.
struct MovementColumns {
  bool station = false;  // "Station", the station's name
  bool order = false;    // "Order"
  bool batch = false;    // "Prod Batch"
  bool noOwner = false;  // no "Item Ref", "Qty" or "Product"
};

// BATCHITEMBROWSER for the item's page (station and batch, no order, no
// owner): Station, In, Out, Re Bat, Time In, Date In, Time Out, Date Out,
// Prod Batch, Re Batch; complete rows (in = out + re-batched) in the
// invoiced colour, then re-batched rows in the NCR colour. stations: the
// station names, kept by the caller while the grid lives.
void BATCHITEMBROWSER(peldll::BBROWSERCOLOR& grid, didodevo::PRODITEM& moves, didodevo::STATIONLOOKUP& stations,
                      const MovementColumns& columns);

// A time of day kept as seconds after midnight, "HH:MM:SS".
std::string SecondsAsTime(double seconds);

// The item's movements through the stations, newest last; nothing is
// changed from here.
class PRODUCTIONITEMS : public peldll::BrowseData {
  Q_OBJECT

 public:
  // item: the window's item server; its moves follow it.
  PRODUCTIONITEMS(QObject* owner, xbase::Table& item);
  ~PRODUCTIONITEMS() override;

  didodevo::PRODITEM& moves() { return *moves_; }
  bool DeleteOK() override { return false; }

 private:
  std::unique_ptr<didodevo::PRODITEM> moves_;
  std::unique_ptr<didodevo::STATIONLOOKUP> stations_;
};

}  // namespace didodevo::orders
