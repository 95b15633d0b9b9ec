/*
 * Builds the grid of station movements and the read-only page that shows it for one item.
 * BATCHITEMBROWSER attaches the movement table to a grid, captions and colours its rows, closes
 * the columns the caller did not ask for, then adds computed columns whose text is looked up or
 * formatted from the row's record. PRODUCTIONITEMS owns the movement table and the station lookup,
 * ties the movements to the window's item through a relation, and passes both to that set-up. The
 * grid works on tables it does not own, so it has to let go of them before they are destroyed.
 */
#include "didodevo/orders/windows/item_details_pages.h"

#include <cmath>
#include <cstdio>

#include "didodevo/data/column_number.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/orders/windows/item_grid.h"
#include "platform/grid/grid_column.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::orders {

namespace {

// Inserts the column just before the open column named before.
void OpenBefore(peldll::BBROWSERCOLOR& g, grid::GridColumn* column, const char* before) {
  // A before column that is not open gives position 0 instead of a lookup on a null column.
  grid::GridColumn* at = g.getColumn(before);
  g.openColumn(column, at ? g.openColumnNo(at) : 0);
}

}  // namespace

std::string SecondsAsTime(double seconds) {
  // Rounding comes before the wrap at one day, so 86399.6 becomes 86400 and shows as "00:00:00";
  // 3661 shows as "01:01:01".
  const long s = std::lround(seconds) % 86400;
  char text[16];
  std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
  return text;
}

void BATCHITEMBROWSER(peldll::BBROWSERCOLOR& g, didodevo::PRODITEM& moves, didodevo::STATIONLOOKUP& stations,
                      const MovementColumns& c) {
  // ORDER is attached even when it is not wanted and its column is closed further down; the owner
  // fields are left out from the start.
  std::vector<std::string> fields = {"ORDER"};
  if (!c.noOwner) fields.insert(fields.end(), {"DELREF", "PIECES"});
  fields.insert(fields.end(), {"QTYIN", "QTYOUT", "QTYRB", "DATEIN", "DATEOUT", "PRODBATCH", "REBATCH"});
  g.use(&moves, fields);
  const std::pair<const char*, const char*> captions[] = {
      {"DELREF", "Item Ref"}, {"PIECES", "Qty"},          {"QTYIN", "In"},         {"QTYOUT", "Out"},
      {"QTYRB", "Re Bat"},    {"DATEIN", "Date In"},      {"DATEOUT", "Date Out"}, {"REBATCH", "Re Batch"},
      {"ORDER", "Order"},     {"PRODBATCH", "Prod Batch"}};
  for (const auto& [field, caption] : captions)
    if (auto* col = g.getColumn(field)) col->setCaption(caption);
  // A whole date shows (the column format's width cuts the year).
  for (const char* field : {"DATEIN", "DATEOUT"})
    if (auto* col = g.getColumn(field)) col->setWidth(80);
  const QBrush alternate = g.GetAlternative();
  const auto even = [](grid::RowInfo& r) { return r.orderPosition % 2 == 0; };
  const auto complete = [](grid::RowInfo& r) {
    // In 10, out 7 and re-batched 3 is complete; so is a row whose three quantities are all 0.
    return Num(r.server, "QTYIN") == Num(r.server, "QTYOUT") + Num(r.server, "QTYRB");
  };
  const auto rebatched = [](grid::RowInfo& r) { return Num(r.server, "REBATCH") != 0; };
  // An even row that is complete also meets the plain complete test, so the variants with the
  // alternate background stand before the plain ones.
  g.SetColorCondition({
      grid::ColorCondition([=](grid::RowInfo& r) { return complete(r) && even(r); }, OINVOICED(), alternate),
      grid::ColorCondition(complete, OINVOICED()),
      grid::ColorCondition([=](grid::RowInfo& r) { return rebatched(r) && even(r); }, ONCR(), alternate),
      grid::ColorCondition(rebatched, ONCR()),
  });
  if (!c.order)
    if (auto* col = g.getColumn("ORDER")) g.closeColumn(col);
  if (auto* col = g.getColumn("PRODBATCH")) {
    if (c.batch) {
      col->setWidth(40);
    } else {
      g.closeColumn(col);
    }
  }
  if (c.station) {
    // The column keeps a reference to stations and moves its record position as rows are drawn. A
    // zero or unknown STATIONREF shows "Nil".
    auto* col = g.addColumn(grid::GridColumn("STATION", 'C', [&stations](xbase::DataServer& s) {
      const double ref = Num(s, "STATIONREF");
      if (ref == 0 || !stations.seek(runtime::Value(ref)) || stations.eof()) return runtime::Value(std::string("Nil"));
      return runtime::Value(runtime::AllTrim(stations.fieldGet("DESCRIPT").text()));
    }));
    col->setCaption("Station");
    col->setLength(40);
    col->setWidth(150);
    g.openColumn(col, 1);
  }
  if (!c.noOwner) {
    // The column's function holds a share of this table, so it outlives this call and goes when
    // the function does.
    auto stock = std::make_shared<didodevo::STOCK>();
    (void)stock->setOrder("PPRODREF");
    auto* col = g.addColumn(grid::GridColumn("PRODUCT", 'C', [stock](xbase::DataServer& s) {
      const double ref = Num(s, "PRODUCTREF");
      // A movement without a product is shown as an adjustment, while a product that is no longer
      // found leaves the cell empty.
      if (ref == 0) return runtime::Value(std::string("Adjustment"));
      if (!stock->seek(runtime::Value(ref)) || stock->eof()) return runtime::Value(std::string());
      return runtime::Value(runtime::AllTrim(stock->fieldGet("PRODUCT").text()));
    }));
    col->setCaption("Product");
    col->setLength(50);
    col->setWidth(200);
    OpenBefore(g, col, "PIECES");
  }
  const std::pair<const char*, const char*> times[] = {{"TIMEIN", "DATEIN"}, {"TIMEOUT", "DATEOUT"}};
  for (const auto& [field, before] : times) {
    const std::string column = field;
    // The computed columns are named SHOWTIMEIN and SHOWTIMEOUT, distinct from the raw fields they
    // read, and go in just before their dates.
    auto* col = g.addColumn(grid::GridColumn(std::string("SHOW") + field, 'C', [column](xbase::DataServer& s) {
      return runtime::Value(SecondsAsTime(Num(s, column.c_str())));
    }));
    col->setCaption(column == "TIMEIN" ? "Time In" : "Time Out");
    col->setLength(8);
    col->setWidth(60);
    OpenBefore(g, col, before);
  }
  g.SetWindow({}, {}, 0);
}

PRODUCTIONITEMS::PRODUCTIONITEMS(QObject* owner, xbase::Table& item)
    : BrowseData(owner, nullptr, {}),
      moves_(std::make_unique<didodevo::PRODITEM>()),
      stations_(std::make_unique<didodevo::STATIONLOOKUP>()) {
  setObjectName("PRODUCTIONITEMS");
  setWindowTitle("Production");
  (void)moves_->setOrder("delref");
  // The item's movements only, following the window's item.
  (void)item.setRelation(moves_->table(), "Str(delref,8)", true);
  BATCHITEMBROWSER(*oGrid, *moves_, *stations_, {.station = true, .batch = true, .noOwner = true});
  moves_->goTop();
  oGrid->refresh();
  setAMenu({4});
}

// The members are destroyed before the base class, so the grid is detached here while the movement
// table still exists.
PRODUCTIONITEMS::~PRODUCTIONITEMS() { oGrid->use(nullptr); }

}  // namespace didodevo::orders
