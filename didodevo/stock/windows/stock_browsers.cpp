/*
 * Turns a grid into the stock list or the supplier list. Both functions follow the same order:
 * use() makes the columns from the table's fields, captions and computed columns are laid over
 * them, and SetWindow comes last with the search fields, the context groups and the number of
 * frozen columns. The computed columns keep plain pointers to the table they were given, so the
 * table must outlive its use by the grid.
 */
#include "didodevo/stock/windows/stock_browsers.h"

#include <memory>
#include <string>

#include "didodevo/settings/windows/text_date_helpers.h"
#include "didodevo/data/production/station.h"
#include "didodevo/data/stock/stock.h"
#include "helpers/pel3dll/code_tables.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/tables/supplier.h"
#include "platform/os/file_spec.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/table.h"

namespace didodevo::stock {

namespace {

// Works only after use() has made the columns; a field without a column is passed over silently. A
// width of 0 leaves the column's width as it is.
void Caption(peldll::BBROWSERCOLOR& g, const char* field, const char* caption, int width = 0) {
  if (grid::GridColumn* c = g.getColumn(field)) {
    c->setCaption(QString::fromUtf8(caption));
    if (width > 0) c->setWidth(width);
  }
}

// A computed text column, opened at open position pos.
void Computed(peldll::BBROWSERCOLOR& g, const char* name, const char* caption, int width, int pos,
              grid::GridColumn::ValueFunction value) {
  // The column passed in is a temporary, so the caption, the width and the opening go to the one
  // addColumn returns.
  grid::GridColumn* c = g.addColumn(grid::GridColumn(name, 'C', std::move(value)));
  c->setCaption(QString::fromUtf8(caption));
  c->setWidth(width);
  g.openColumn(c, pos);
}

// The names of the production stations, looked up by reference in the data
// folder's station table when there is one.
class StationNames {
 public:
  std::string Name(double stationRef) {
    // The test for an open table comes before the seek, so a data folder without stations gives
    // empty names. Reference 0 means no station and is not looked up.
    if (!table_.isOpen() || stationRef == 0 || !table_.seek(runtime::Value(stationRef))) return {};
    return runtime::Trim(table_.fieldGet("DESCRIPT").text());
  }

 private:
  // Opened once with the object and used for every row, not once for each cell.
  STATIONLOOKUP table_;
};

}  // namespace

void STOCKBROWSER(peldll::BBROWSERCOLOR& g, STOCK& stock, int type, bool fullSet,
                  std::vector<peldll::SearchField> searchFields, const std::vector<int>& contextGroups) {
  (void)fullSet;  // every caller asks for the full set
  // Template stock gets the short set of columns; everything below the else serves the other
  // types.
  if (settings::ISSTANDARDSTOCKTYPE(type)) {
    g.use(&stock, {"PRODUCT", "PRODUCTREF", "LUSETEMP"});
    g.SetColorCondition({});
    Caption(g, "LUSETEMP", "Use Template", 125);
    Caption(g, "PRODUCTREF", "Reference", 125);
  } else {
    g.use(&stock, {"PRODUCT", "PRODUCTREF", "OPTIMISE", "LMINTOUGH", "EXTRACT", "INACTIVE", "INPRICEL", "WASHNOT",
                   "OVERSEAS", "LEXCOUNT", "CORVANREF"});
    Caption(g, "PRODUCTREF", "Reference", 75);
    Caption(g, "CORVANREF", "Corvan Ref", 75);
    Caption(g, "LMINTOUGH", "Ex Min T S", 75);
    Caption(g, "INACTIVE", "Inactive");
    Caption(g, "OPTIMISE", "Optimise");
    Caption(g, "EXTRACT", "Extract");
    Caption(g, "INPRICEL", "Ex Price List");
    Caption(g, "WASHNOT", "No Wash");
    Caption(g, "OVERSEAS", "OS");
    Caption(g, "LEXCOUNT", "No Count");
    Caption(g, "PRODUCT", "Stock Name");
    // p is the place, counted from 1, where the next column is opened, and each opening pushes
    // later columns right. With "Thick" at 1 the name moves to 2, "Sold As" opens at 3, the
    // reference moves to 4, and "Status", "Department" and "Type" open at 5, 6 and 7. Without
    // "Thick" each place is one less.
    int p = 1;
    if (type == 0 || type == 1 || type == 4 || type == 5 || type == 12) {
      const int thick = stock.fieldPos("THICK");
      if (thick > 0) {
        grid::GridColumn* c = g.addColumn(grid::GridColumn(stock, thick));
        c->setCaption(QStringLiteral("Thick"));
        c->setValType('N');
        c->setWidth(50);
        g.openColumn(c, p);
      }
      ++p;
    }
    ++p;  // past the stock name
    // The callbacks need STOCK's own methods, which the DataServer they are handed does not offer,
    // so they go through this pointer and read the row the table stands on.
    STOCK* s = &stock;
    Computed(g, "SOLDAS", "Sold As", 120, p, [s](xbase::DataServer&) { return runtime::Value(s->SLSPRODTYPE()); });
    p += 2;  // past the reference
    Computed(g, "STATUS", "Status", 120, p, [s](xbase::DataServer&) { return runtime::Value(s->SLSSTATUS()); });
    ++p;
    Computed(g, "DEPARTMENT", "Department", 120, p, [s](xbase::DataServer&) { return runtime::Value(s->SLSDEPART()); });
    ++p;
    Computed(g, "TYPE", "Type", 70, p, [s](xbase::DataServer&) { return runtime::Value(s->SLSTYPE()); });
    // The station's name stands before the type.
    auto stations = std::make_shared<StationNames>();
    // Opened at the same p as "Type", which pushes "Type" one place to the right. The callback
    // shares ownership of the station table, so it stays open for as long as the column holds the
    // callback.
    Computed(g, "STATION", "Cutting Station", 120, p, [s, stations](xbase::DataServer&) {
      return runtime::Value(stations->Name(s->fieldGet("STATIONREF").number()));
    });
  }
  g.SetColorCondition({});
  // The place of the name column doubles as the number of frozen columns: 2 when "Thick" stands
  // before it, otherwise 1. It is asked for last, when the columns have their final places.
  g.SetWindow(std::move(searchFields), contextGroups, g.openColumnNo(g.getOpenColumn("PRODUCT")));
}

void SUPPLIERBROWSER(peldll::BBROWSERCOLOR& g, peldll::Supplier& suppliers,
                     std::vector<peldll::SearchField> searchFields, const std::vector<int>& contextGroups) {
  g.use(&suppliers, {"SUPPNAME", "KEYCON", "PHONE", "FAX", "ADDRESS", "SUBURB", "LASTPAY", "LPAYDATE", "DAYS90",
                     "DAYS60", "DAYS30", "CURRENT", "BOOKED", "BALANCE", "SREFNUM"});
  g.SetColorCondition({});
  peldll::Supplier* s = &suppliers;
  // The terms are read once for the grid, not for every cell.
  auto terms = std::make_shared<runtime::Array>(pel3dll::TableExpand("PAYMENT TERMS", 2));
  // Place 3 puts the terms after the name and the key contact, ahead of PHONE. The callback shares
  // the array read above, which therefore outlives this function.
  Computed(g, "TERMS", "Terms", 80, 3, [s, terms](xbase::DataServer&) {
    return runtime::Value(pel3dll::TableGet(*terms, s->fieldGet("TERMS").number()));
  });
  Caption(g, "SUPPNAME", "Name");
  Caption(g, "KEYCON", "Key Contact");
  Caption(g, "SREFNUM", "Ref. No.");
  Caption(g, "LASTPAY", "Last Payment");
  Caption(g, "LPAYDATE", "Received");
  Caption(g, "DAYS90", "Overdue 90 Days");
  Caption(g, "DAYS60", "Overdue 60 Days");
  Caption(g, "DAYS30", "Due 30 Days");
  Caption(g, "CURRENT", "Current");
  Caption(g, "BOOKED", "Booked");
  Caption(g, "BALANCE", "Balance");
  g.SearchTypeSet(1);
  g.SetWindow(std::move(searchFields), contextGroups, 1);
}

}  // namespace didodevo::stock
