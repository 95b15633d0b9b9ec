/*
 * Builds two browse windows, one over production batches and one over re-batches, each on tables
 * it owns. Each constructor orders its table, gives it to the inherited grid, captions the columns
 * and puts in a computed station column. Commands act on the record the table stands on and reach
 * other windows through three hooks, which are static and shared by the whole program. A hook is
 * looked up when a command runs, so one set after a list was built still takes effect.
 */
#include "didodevo/production/production_lists.h"

#include "helpers/pel2dll/message_sink.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::production {

namespace {

// The function's static is built at the first call, so a hook can be set at any point of program
// start without depending on the order in which files initialise.
BatchWindowHook& BatchWindow() {
  static BatchWindowHook hook;
  return hook;
}
BatchCompleteHook& BatchComplete() {
  static BatchCompleteHook hook;
  return hook;
}
OrderWindowHook& OrderWindow() {
  static OrderWindowHook hook;
  return hook;
}

grid::GridColumn* StationColumn(peldll::BBROWSERCOLOR& g, xbase::DataServer& rows, STATIONLOOKUP& stations,
                                int position) {
  // The column's function keeps references to both tables and runs whenever the grid asks for a
  // value, so they must outlive the grid's use of the column. It moves the pointer of stations,
  // which is why each list has a lookup of its own. A reference of 0, or one not found, shows as
  // empty text.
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
    // A field without a column in the grid is passed over, so this runs after use() has named the
    // fields.
    if (auto* c = g.getColumn(field)) c->setCaption(caption);
  }
}

}  // namespace

void SetBatchWindowHook(BatchWindowHook hook) { BatchWindow() = std::move(hook); }
void SetBatchCompleteHook(BatchCompleteHook hook) { BatchComplete() = std::move(hook); }
void SetOrderWindowHook(OrderWindowHook hook) { OrderWindow() = std::move(hook); }
void OpenOrderWindow(double order) {
  // Calling an empty std::function throws, hence the test first.
  if (OrderWindow()) OrderWindow()(order);
}

PRODBATLIST::PRODBATLIST(QObject* owner)
    : BrowseData(owner, nullptr, {}),
      batches_(std::make_unique<PRODBAT>()),
      stations_(std::make_unique<STATIONLOOKUP>()) {
  setObjectName("PRODBATLIST");
  setWindowTitle("List of Production Batches");
  (void)batches_->setOrder("bdate");
  (void)batches_->goTop();
  oGrid->GridSet(1);
  peldll::BBROWSERCOLOR& g = *oGrid;
  g.use(batches_.get(), {"PRODBATCH", "BDATE", "DESCRIPT", "QUANTITY", "METRES", "PREFNUM", "OPFILE", "CASEID"});
  Captions(g, {{"PRODBATCH", "Batch No."},
               {"BDATE", "Date"},
               {"DESCRIPT", "Description"},
               {"QUANTITY", "Pieces"},
               {"METRES", "Metres"},
               {"PREFNUM", "Purchase Order"},
               {"OPFILE", "Optimisation file"},
               {"CASEID", "Case Id"}});
  StationColumn(g, *batches_, *stations_, 3);
  g.SetColorCondition({});
  g.SetWindow({}, {33}, 0);
  setAMenu({3, 4, 33});
}

// The members are destroyed before the base class, so the grid lets go of the table here, while
// batches_ still exists.
PRODBATLIST::~PRODBATLIST() { oGrid->use(nullptr); }

void PRODBATLIST::Show(int page) {
  if (batches_->isOpen() && !batches_->eof() && BatchWindow()) BatchWindow()(*batches_, page);
}

void PRODBATLIST::ViewForm() { Show(1); }
void PRODBATLIST::SHOWITEM() { Show(2); }
void PRODBATLIST::SHOWMOVEMENT() { Show(3); }
void PRODBATLIST::SHOWUSAGE() { Show(4); }

void PRODBATLIST::TAGBATCHCOMPLETE() {
  if (!batches_->isOpen() || batches_->eof()) return;
  // A completed batch is left as it is.
  if (batches_->fieldGet("COMPLETED").logic()) return;
  // The hook gets the list's own table, not a copy, so it must find the pointer on the batch to
  // complete; the refresh then shows what it changed.
  if (BatchComplete()) BatchComplete()(*batches_);
  oGrid->refresh();
}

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

REBATCHLIST::~REBATCHLIST() { oGrid->use(nullptr); }

void REBATCHLIST::ViewForm() {
  // At the end of the table there is no current re-batch to take an order number from.
  if (!rebatches_->isOpen() || rebatches_->eof()) return;
  OpenOrderWindow(rebatches_->fieldGet("ORDER").number());
}

}  // namespace didodevo::production
