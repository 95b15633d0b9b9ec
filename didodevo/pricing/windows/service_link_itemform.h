#pragma once
// SERVICELINKFORMITEMFORM: the dialog in which a service is added to, or
// changed in, the services of an item still being entered on the item
// form. The services are rows of the item form's buffer until the item is
// saved, so the dialog writes only the buffer and takes no locks; the
// item's size, pieces, band and glass come from what is typed on the item
// form (PUTVARIABLES). When the item's stock changes, the item form
// re-prices every row through the same dialog without showing it
// (RepriceServiceBuffer), by the same cost rule as the user's choice.
#include <memory>
#include <string>
#include <vector>

#include "didodevo/data/services/cliserv.h"
#include "didodevo/data/services/service.h"
#include "didodevo/pricing/windows/service_link.h"
#include "didodevo/pricing/windows/service_link_base.h"
#include "quillet/quillet_edit.h"

namespace didodevo::pricing {

// A row of the item form's service buffer.
struct ServiceBufferRow {
  double serviceRef = 0;
  double servCost = 0;
  double units = 0;
  int edges = 0;
  double cost = 0;
  std::string comments{}, comment2{};
  double priority = 0;
  int olength = 0, owidth = 0;
  bool noLabel = false;
};
using ServiceBuffer = std::vector<ServiceBufferRow>;

// What the item form has typed for its item.
struct ItemEntry {
  int band = 1;
  double pieces = 0;
  int length = 0, width = 0;
  bool toughened = false;
  bool laminated = false;
};

struct ItemFormTables {
  xbase::Table* item = nullptr;    // the item record (size check, totals, stock type)
  xbase::Table* header = nullptr;  // the order (PRIORITY, COST)
  xbase::Table* client = nullptr;  // price levels and CLIENTREF
  int docKind = 1;                 // 1 order item, 3 quote item
};

class SERVICELINKFORMITEMFORM : public SERVICELINKFORM {
  Q_OBJECT

 public:
  // adding: each save appends a row; else the dialog changes buffer[row].
  SERVICELINKFORMITEMFORM(QObject* owner, bool adding, ServiceBuffer& buffer, size_t row, ItemFormTables tables);
  ~SERVICELINKFORMITEMFORM() override;

  quil::quillet* mILENGTH = nullptr;
  quil::quillet* mIWIDTH = nullptr;

  // edges and units: the row's when changing one, 0 when adding.
  void PUTVARIABLES(const ItemEntry& entry, int edges, double units);
  void CAPTIONPUT(const std::string& caption, double pieces);
  void COSTCALCULATE();
  // An item without a size yet has no edges to measure.
  void SETEDGE() override;
  double GETSERVICECOST();
  // Prices the current row again without the user: the rate from the book
  // and the units and cost by the form's own rule. False when the service
  // is gone or cannot take the item's size (told).
  bool LISTBOXREMOTE();
  // Writes the form into the buffer (a new row when adding).
  bool SAVESERVICE();
  bool SaveButton();
  bool SaveAddButton();

 private:
  void ServiceChosen() override;
  void Recalculate() override { COSTCALCULATE(); }
  bool SizeFits();
  double ItemNum(const char* column) const;

  bool adding_;
  ServiceBuffer& buffer_;
  size_t row_;
  ItemFormTables t_;
  ItemEntry entry_;
  std::unique_ptr<didodevo::SPECIALSERVICELOOKUP> specials_;
};

// The service tables a re-pricing reads: the services by reference and
// the client's special service prices, opened once for many rows.
struct ServiceRepriceTables {
  ServiceRepriceTables();
  ~ServiceRepriceTables();
  std::unique_ptr<didodevo::SERVICELIST> services;
  std::unique_ptr<didodevo::SPECIALSERVICELOOKUP> specials;
};

// Prices one row again for the item as now entered, without a dialog: what
// the dialog's LISTBOXREMOTE and SAVESERVICE give, to the digits its boxes
// hold (the rate and cost to the cent, units to 4 decimals, allowances
// whole, comments as its 50-character boxes keep them). False when the
// service is gone or cannot take the item's size (told); the row is then
// left as it was.
bool RepriceServiceRow(ServiceBufferRow& row, const ItemEntry& entry, const ItemFormTables& tables,
                       ServiceRepriceTables& services);

// Re-prices every row of the buffer for the item as now entered (its stock
// changed) by RepriceServiceRow. The rows that could not be priced keep
// their values; their count is returned.
int RepriceServiceBuffer(ServiceBuffer& buffer, const ItemEntry& entry, const ItemFormTables& tables);

}  // namespace didodevo::pricing
