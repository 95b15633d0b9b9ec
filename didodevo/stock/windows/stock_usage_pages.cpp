/*
 * Opens the order-item and re-batch tables narrowed to one stock reference and shows them in
 * grids. The free functions select an index order, limit it to a key, place the table on a
 * starting record and return it shared. A page keeps that table for as long as it lives, attaches
 * its grid to it in the constructor and detaches it in the destructor. The re-batch page also
 * computes two text columns from the current record.
 */
#include "didodevo/stock/windows/stock_usage_pages.h"

#include "didodevo/data/production/station.h"
#include "helpers/pel3dll/code_tables.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::stock {

namespace {

double Number(xbase::DataServer& s, const char* column) {
  const runtime::Value v = s.fieldGet(column);
  return v.isNumber() ? v.number() : 0;
}

// The same key at both ends leaves only the records that match it. The order is selected first
// because the scope applies to that order's keys. A table that is not open, or lacks the order, is
// left as it is.
template <class Table>
void Limit(Table& t, const char* order, const runtime::Value& key) {
  if (!t.isOpen() || !t.setOrder(order)) return;
  (void)t.table().setScope(xbase::ScopeEnd::kTop, key);
  (void)t.table().setScope(xbase::ScopeEnd::kBottom, key);
}

grid::GridColumn* TextColumn(peldll::BBROWSERCOLOR& g, const char* name, const char* caption, int width, int position,
                             std::function<std::string()> text) {
  // The function ignores the table the grid hands it. The text comes from what the caller's
  // function captured, so its result depends on the record that table stands on.
  auto* col = g.addColumn(grid::GridColumn(name, 'C', [text](xbase::DataServer&) { return runtime::Value(text()); }));
  col->setCaption(caption);
  col->setLength(40);
  col->setWidth(width);
  g.openColumn(col, position);
  return col;
}

}  // namespace

std::shared_ptr<didodevo::DELIVERYLISTPROD> UsageItemsOf(double productRef, bool cut) {
  auto items = std::make_shared<didodevo::DELIVERYLISTPROD>();
  // The booked key carries the cut schedule date: an empty one is eight
  // blanks, so only the items not yet scheduled for cutting match.
  const std::string key = runtime::Str(productRef, 4) + (cut ? std::string() : std::string(8, ' '));
  // Str pads the reference on the left to four characters: 57 gives "  57" for the cut items, and
  // the same followed by eight blanks for the booked ones.
  Limit(*items, cut ? "usage" : "booked", runtime::Value(key));
  if (items->isOpen()) {
    if (cut) {
      (void)items->goBottom();
    } else {
      (void)items->goTop();
    }
  }
  return items;
}

// The index limits the items to the stock reference, here with a plain number as key, and the
// filter then narrows them to the item code. A code of 0 is replaced by -1, so a size without a
// code does not pick up the items whose ITEMCODE is 0.
std::shared_ptr<didodevo::DELIVERYLISTPROD> SizeItemsOf(double productRef, double itemCode) {
  auto items = std::make_shared<didodevo::DELIVERYLISTPROD>();
  Limit(*items, "productref", runtime::Value(productRef));
  if (items->isOpen()) {
    // An item code is a number: nothing typed reaches the condition.
    (void)items->table().setFilter("ITEMCODE = " + runtime::NTrim(itemCode == 0 ? -1 : itemCode));
    (void)items->goTop();
  }
  return items;
}

std::shared_ptr<didodevo::REBATCH> RebatchesOf(double productRef) {
  auto rebatches = std::make_shared<didodevo::REBATCH>();
  Limit(*rebatches, "productref", runtime::Value(runtime::Str(productRef, 4)));
  if (rebatches->isOpen()) (void)rebatches->goTop();
  return rebatches;
}

StockItemsPage::StockItemsPage(QObject* owner, std::shared_ptr<didodevo::DELIVERYLISTPROD> items, const char* name,
                               const char* caption, bool location, const char* kind)
    : BrowseData(owner, nullptr, {}), items_(std::move(items)) {
  setObjectName(name);
  setWindowTitle(caption);
  // When the service is offered, it is left to set up the grid, and the plain columns are used
  // only without it. Both work on items_, since the items parameter has been moved from by now.
  if (const auto grid = gui::Services::shell().offered(kStationItemGrid)) {
    grid(*oGrid, *items_, location, kind);
  } else {
    oGrid->use(items_.get(), {"ORDER", "DELREF", "PIECES", "LENGTH", "WIDTH", "CUTSCHED", "CUTDATE", "DELDATE"});
    oGrid->SetColorCondition({});
    oGrid->SetWindow({}, {}, 0);
  }
}

// The grid belongs to the base class and outlives items_, so it is detached before the page gives
// up its share of the table.
StockItemsPage::~StockItemsPage() { oGrid->use(nullptr); }

STOCKUSED::STOCKUSED(QObject* owner, double productRef)
    : StockItemsPage(owner, UsageItemsOf(productRef, true), "STOCKUSED", "Usage - Items Cut", true, "1") {
  // The grid opens on its first row: this page stands on the latest cut.
  if (items().isOpen() && items().goBottom()) oGrid->followServer();
}

STOCKBOOKED::STOCKBOOKED(QObject* owner, double productRef)
    : StockItemsPage(owner, UsageItemsOf(productRef, false), "STOCKBOOKED", "Usage - Items To Be Cut", true, "1") {}

STOCKSIZEORDER::STOCKSIZEORDER(QObject* owner, double productRef, double itemCode)
    : StockItemsPage(owner, SizeItemsOf(productRef, itemCode), "STOCKSIZEORDER", "Order Items", false, "4") {}

// The column functions below capture this and read rebatches_ and stations_, so both tables are
// held by the page. Keeping the station lookup open means each cell costs a seek and not a fresh
// open.
STOCKREBATCH::STOCKREBATCH(QObject* owner, std::shared_ptr<didodevo::REBATCH> rebatches)
    : BrowseData(owner, nullptr, {}),
      rebatches_(std::move(rebatches)),
      stations_(std::make_shared<didodevo::STATIONLOOKUP>()) {
  setObjectName("STOCKREBATCH");
  setWindowTitle("Re Batches");
  peldll::BBROWSERCOLOR& g = *oGrid;
  g.use(rebatches_.get(), {"RBDATE", "RBTIME", "ORDER", "DELREF", "DELREFRB", "RBREF"});
  const std::pair<const char*, const char*> captions[] = {{"RBDATE", "Date"},         {"RBTIME", "Time"},
                                                          {"ORDER", "Order"},         {"DELREF", "Item Ref."},
                                                          {"DELREFRB", "Orig. Item"}, {"RBREF", "Ref."}};
  for (const auto& [field, caption] : captions) {
    if (auto* col = g.getColumn(field)) col->setCaption(caption);
  }
  // Station goes in at place 3, after Date and Time, and Reason then at 4, which pushes Order and
  // the rest to the right. Adding them the other way round would change the order.
  TextColumn(g, "STATION", "Station", 150, 3, [this] {
    const double ref = Number(*rebatches_, "STATIONREF");
    // No reference, a lookup table that is not open and a station that is not found all show as
    // "Nil".
    if (ref == 0 || !stations_->isOpen() || !stations_->seek(runtime::Value(ref)) || stations_->eof()) {
      return std::string("Nil");
    }
    return runtime::AllTrim(stations_->fieldGet("DESCRIPT").text());
  });
  // The reasons are expanded once and copied into the function, so drawing a row only searches the
  // array. Each entry holds its text first and its code second.
  const runtime::Array reasons = pel3dll::TableExpand("REBATCH REASON", 2);
  TextColumn(g, "REASON", "Reason", 100, 4, [this, reasons] {
    const double code = Number(*rebatches_, "RBREASON");
    for (const runtime::Value& e : reasons) {
      // Entries without a numeric code are passed over, and a code found in none of them leaves
      // the cell empty.
      if (e.isArray() && e.array().size() > 1 && e.array()[1].isNumber() && e.array()[1].number() == code) {
        return runtime::AllTrim(e.array()[0].text());
      }
    }
    return std::string();
  });
  g.SetColorCondition({});
  g.SetWindow({}, {}, 0);
}

STOCKREBATCH::~STOCKREBATCH() { oGrid->use(nullptr); }

}  // namespace didodevo::stock
