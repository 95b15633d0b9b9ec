/*
 * Shows the re-batches in a browse window, each with the description of its station, and opens the
 * order of the current row on request. The list and the station table belong to the window, while
 * the grid and the station column only refer to them, so the grid is detached before they are
 * destroyed.
 */
#include "didodevo/production/windows/production_lists.h"

#include "didodevo/orders/common_openers.h"
#include "helpers/pel2dll/message_sink.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::production {

// The value function keeps references to rows and stations, so both must outlive the column.
// Reference 0 is not looked up and, like an unknown station, shows as empty text.
grid::GridColumn* StationColumn(peldll::BBROWSERCOLOR& g, xbase::DataServer& rows, STATIONLOOKUP& stations,
                                int position) {
  auto* col = g.addColumn(grid::GridColumn("STATION", 'C', [&rows, &stations](xbase::DataServer&) {
    const double ref = rows.fieldGet("STATIONREF").number();
    return runtime::Value(ref != 0 && stations.seek(runtime::Value(ref)) ? stations.fieldGet("DESCRIPT").text()
                                                                         : std::string());
  }));
  col->setCaption("Station");
  col->setLength(40);
  col->setWidth(150);
  g.openColumn(col, position);
  return col;
}

void Captions(peldll::BBROWSERCOLOR& g, std::initializer_list<std::pair<const char*, const char*>> captions) {
  for (const auto& [field, caption] : captions) {
    // A field without a column in the grid is passed over.
    if (auto* c = g.getColumn(field)) c->setCaption(caption);
  }
}

void OpenOrderWindow(double order) { (void)gui::Services::shell().call(orders::kOpenOrderNumber, order, 2); }

REBATCHLIST::REBATCHLIST(QObject* owner)
    : BrowseData(owner, nullptr, {}),
      rebatches_(std::make_unique<REBATCH>()),
      stations_(std::make_unique<STATIONLOOKUP>()) {
  setObjectName("REBATCHLIST");
  setWindowTitle("Re Batch List");
  (void)rebatches_->setOrder("rbdate");
  (void)rebatches_->goTop();
  oGrid->GridSet(1);
  peldll::BBROWSERCOLOR& g = *oGrid;
  g.use(rebatches_.get(), {"RBDATE", "RBTIME", "RBREASON", "ORDER", "DELREF", "DELREFRB", "RBREF"});
  Captions(g, {{"RBDATE", "Date"},
               {"RBTIME", "Time"},
               {"RBREASON", "Reason"},
               {"ORDER", "Order"},
               {"DELREF", "Item Ref."},
               {"DELREFRB", "Orig. Item"},
               {"RBREF", "Ref."}});
  StationColumn(g, *rebatches_, *stations_, 3);
  g.SetColorCondition({});
  g.SetWindow({}, {}, 0);
  setAMenu({2, 4});
}

// The members are destroyed before the base class, so the grid must let go of the table first.
REBATCHLIST::~REBATCHLIST() { oGrid->use(nullptr); }

void REBATCHLIST::ViewForm() {
  // Past the last row, or with the table not open, there is no order to read.
  if (!rebatches_->isOpen() || rebatches_->eof()) return;
  OpenOrderWindow(rebatches_->fieldGet("ORDER").number());
}

}  // namespace didodevo::production
