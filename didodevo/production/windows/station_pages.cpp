/*
 * Fills list pages that show one station's rows from production tables owned by the pages
 * themselves. The constructors share one sequence: bind the grid, set up columns, colours and
 * menu, and call Scope last, so that its index order and limits are the ones left standing. The
 * grid only borrows the table, so each destructor detaches it before the table member is
 * destroyed. Windows opened from a page are kept in QPointers, which turn null once the window is
 * deleted. Row actions work on the record the table stands on, so the steps that move it matter.
 */
#include "didodevo/production/windows/station_pages.h"

#include "didodevo/business/app_getters.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/invoice_lists.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/orders/windows/item_grid.h"
#include "didodevo/orders/windows/order_details.h"
#include "didodevo/orders/windows/order_open.h"
#include "didodevo/pricing/windows/service_details.h"
#include "didodevo/pricing/windows/services_list.h"
#include "didodevo/production/windows/batch_find.h"
#include "didodevo/production/windows/batch_tagging.h"
#include "didodevo/production/windows/batch_window.h"
#include "didodevo/production/windows/production_lists.h"
#include "didodevo/stock/windows/stock_movement_pages.h"
#include "didodevo/stock/windows/stock_take.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/scoped_change.h"
#include "helpers/pel3dll/code_tables.h"
#include "helpers/pel3dll/counters.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/window_services.h"
#include "platform/grid/grid_column.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::production {

namespace {

using runtime::Value;
using Rank = pel3dll::Rank;

// A text column computed per row, opened at position (0: at the end).
void TextColumn(peldll::BBROWSERCOLOR& g, const char* name, const char* caption, int width, int position,
                std::function<std::string()> text) {
  // The row passed by the grid is ignored: text takes no argument and reads the page's own table,
  // so it is right only while that table stands on the row being drawn. The callback is copied
  // into the column, but the page pointer it holds is not kept alive by it.
  auto* col = g.addColumn(grid::GridColumn(name, 'C', [text](xbase::DataServer&) { return Value(text()); }));
  col->setCaption(caption);
  col->setLength(40);
  col->setWidth(width);
  if (position > 0) {
    g.openColumn(col, position);
  } else {
    g.openColumn(col);
  }
}

}  // namespace

// The batch record is appended first and gets its number, station and date afterwards, because a
// number is drawn only once the lock and the append have both succeeded. Any step that fails
// returns 0 before commit is reached.
uint32_t AddStationBatch(PRODBAT& batches, double station) {
  GCP settings;
  // An open table standing at its end gets one goTop. If there is still no row, there is no
  // counter to draw from, and the method leaves before anything is locked or appended.
  if (!settings.isOpen() || (settings.eof() && !settings.goTop())) return 0;
  pel2dll::ScopedChange change;
  // The counter commits before the batch: a stop between them leaves a
  // number unused, never one given twice.
  change.lock(settings, Rank::kDetail);
  const uint32_t rec = change.append(batches, Rank::kHeader);
  // One test covers both the lock and the append above, so a refusal of either uses up no batch
  // number.
  if (!change) return 0;
  std::string refusal;
  const int64_t number = pel3dll::GetNextReference(settings, "PRODBATCH", &refusal);
  // Zero or less means that no number was given. The counter's own reason is shown when it
  // supplies one, otherwise the general text.
  if (number <= 0) {
    pel2dll::WarningMessage(refusal.empty() ? "Unable to Update Counter PRODBATCH" : refusal);
    return 0;
  }
  if (!change.wrote(true, settings)) return 0;
  change.put(batches, rec, "PRODBATCH", Value(static_cast<double>(number)));
  change.put(batches, rec, "STATIONREF", Value(station));
  change.put(batches, rec, "BDATE", Value(runtime::Date::Today()));
  return change.commit() ? rec : 0;
}

// --- the page base

StationPage::StationPage(QObject* owner, double station) : BrowseData(owner, nullptr, {}), station_(station) {}

// With an empty field list the table is not attached here. The service and stock pages use this
// and pass grid and table to their browser functions instead.
void StationPage::Bind(peldll::TableObject& rows, const std::vector<std::string>& fields) {
  oGrid->GridSet(1);
  if (!fields.empty()) oGrid->use(&rows, fields);
}

// Both ends of the scope get the same key, the station number right-aligned in six characters.
// Station 12 gives four spaces and "12", station 123 three spaces and "123", so the padding keeps
// 12 from also matching 123.
void StationPage::Scope(peldll::TableObject& rows, const char* order) {
  if (rows.isOpen() && rows.setOrder(order)) {
    const Value key(runtime::Str(station_, 6));
    (void)rows.table().setScope(xbase::ScopeEnd::kTop, key);
    (void)rows.table().setScope(xbase::ScopeEnd::kBottom, key);
    (void)rows.goTop();
  }
  // The grid was bound before the scope existed, so it has to read its rows again.
  oGrid->reload();
  oGrid->goTop();
}

// --- Production Batches

STATIONBATCH::STATIONBATCH(QObject* owner, double station)
    : StationPage(owner, station), batches_(std::make_unique<PRODBAT>()), users_(std::make_unique<USERS>()) {
  setObjectName("STATIONBATCH");
  Bind(*batches_,
       {"PRODBATCH", "BDATE", "PRODUCTREF", "DESCRIPT", "QUANTITY", "METRES", "PREFNUM", "OPFILE", "CASEID"});
  peldll::BBROWSERCOLOR& g = *oGrid;
  Captions(g, {{"PRODBATCH", "Batch No."},
               {"BDATE", "Date"},
               {"PRODUCTREF", "Stock Ref"},
               {"DESCRIPT", "Description"},
               {"QUANTITY", "Pieces"},
               {"METRES", "Metres"},
               {"PREFNUM", "Purchase Order"},
               {"OPFILE", "Optimisation file"},
               {"CASEID", "Case Id"}});
  if (auto* c = g.getColumn("OPFILE")) c->setWidth(150);
  TextColumn(g, "SUPERVISOR", "Supervisor", 140, 4, [this] {
    const double payNo = Num(*batches_, "PAYNO");
    // A pay number of zero or less stands for no supervisor and skips the lookup. The order is set
    // on each call because the seek is by pay number, and an unknown number leaves the cell blank.
    if (payNo <= 0 || !users_->isOpen() || !users_->setOrder("PAY_NO") || !users_->seek(Value(payNo)))
      return std::string();
    const std::string given = runtime::AllTrim(users_->fieldGet("CNAMES").text());
    const std::string last = runtime::AllTrim(users_->fieldGet("SURNAME").text());
    return given.empty() ? last : given + " " + last;
  });
  // Completed batches stand out.
  const auto done = [](grid::RowInfo& r) {
    // The type is tested before the value is read, so a field that does not yield a logical value
    // counts as not completed.
    const Value v = r.server.fieldGet("COMPLETED");
    return v.isLogic() && v.logic();
  };
  const QBrush alternate = g.GetAlternative();
  // A completed row at position 4 meets both conditions, one at position 5 only the second, so the
  // narrower one with the alternate brush is listed first.
  g.SetColorCondition({{[done](grid::RowInfo& r) { return done(r) && r.orderPosition % 2 == 0; },
                        ::didodevo::orders::OINVOICED(), alternate},
                       {done, ::didodevo::orders::OINVOICED()}});
  // No sorting by caption: another order would leave the station's scope.
  g.SetWindow({}, {33}, 0);
  setAMenu({4, 33, 1});
  Scope(*batches_, "stationref");
}

STATIONBATCH::~STATIONBATCH() {
  // The finder works on this page's table and calls back into the page, so it must not outlive
  // either. The batch window was given only a number and is left open.
  if (finder_) finder_->close();
  oGrid->use(nullptr);
}

// The window gets the batch number and not the table, so moving through this list later does not
// change which batch it was opened for.
void STATIONBATCH::Open(int page) {
  if (!batches_->isOpen() || batches_->eof()) return;
  auto* w = new PRODUCTIONBATCHDETAILS(nullptr, Num(*batches_, "PRODBATCH"), page);
  peldll::ShowChildWindow(w);
  last_ = w;
}

void STATIONBATCH::VIEWFORM() { Open(PRODUCTIONBATCHDETAILS::kDetails); }
void STATIONBATCH::SHOWITEM() { Open(PRODUCTIONBATCHDETAILS::kItems); }
void STATIONBATCH::SHOWNCR() { Open(PRODUCTIONBATCHDETAILS::kMovement); }

void STATIONBATCH::ADDRECORD() {
  const uint32_t rec = AddStationBatch(*batches_, station_);
  // The reload runs for a refused batch too. For a new one the table is then put on its record and
  // the grid follows, because VIEWFORM opens whatever batch the table stands on.
  oGrid->reload();
  if (rec == 0) return;
  (void)batches_->goTo(rec);
  oGrid->followServer();
  VIEWFORM();
}

void STATIONBATCH::LOCATE() {
  // An earlier finder is closed first, so the page keeps track of one at a time. The new one
  // shares this page's table, and its last callback brings the grid to the record the table was
  // moved to.
  if (finder_) finder_->close();
  finder_ = new PBLISTFIND(
      qobject_cast<QWidget*>(peldll::WindowOwner(this)), *batches_, [this] { TAGBATCHCOMPLETE(); }, station_,
      [this] {
        oGrid->reload();
        oGrid->followServer();
      });
  finder_->show();
}

void STATIONBATCH::TAGBATCHCOMPLETE() {
  if (!batches_->isOpen() || batches_->eof() || batches_->fieldGet("COMPLETED").logic()) return;
  // The record number is noted so that the page returns to this batch even if TAGBATCH moves the
  // shared table.
  const uint32_t at = batches_->recNo();
  (void)TAGBATCH(*batches_, GETSTATIONBYPASS());
  (void)batches_->goTo(at);
  oGrid->refresh();
}

// --- Services

STATIONSERVICE::STATIONSERVICE(QObject* owner, double station)
    : StationPage(owner, station), services_(std::make_unique<SERVICELIST>()) {
  setObjectName("STATIONSERVICE");
  Bind(*services_, {});
  ::didodevo::pricing::SERVICEBROWSER(*oGrid, *services_, true);
  oGrid->SetWindow({}, {322}, 0);
  setAMenu({4});
  Scope(*services_, "stationref");
}

STATIONSERVICE::~STATIONSERVICE() { oGrid->use(nullptr); }

// --- Re Batches

STATIONREBATCH::STATIONREBATCH(QObject* owner, double station)
    : StationPage(owner, station), rebatches_(std::make_unique<REBATCH>()), stock_(std::make_unique<STOCKLOOKUP>()) {
  setObjectName("STATIONREBATCH");
  Bind(*rebatches_, {"RBDATE", "RBTIME", "ORDER", "DELREF", "DELREFRB", "RBREF"});
  peldll::BBROWSERCOLOR& g = *oGrid;
  Captions(g, {{"RBDATE", "Date"},
               {"RBTIME", "Time"},
               {"ORDER", "Order"},
               {"DELREF", "Item Ref."},
               {"DELREFRB", "Orig. Item"},
               {"RBREF", "Ref."}});
  TextColumn(g, "STOCK", "Stock", 200, 3, [this] {
    const double product = Num(*rebatches_, "PRODUCTREF");
    // A re-batch without a product is shown as an adjustment and needs no stock lookup.
    return product == 0 ? std::string("Adjustment") : runtime::Trim(stock_->STOCKDISPLAYSEEK(product));
  });
  // The reasons are expanded once and copied into the column's callback, so cells search memory
  // and changes made to the code table later do not show on an open page.
  const runtime::Array reasons = pel3dll::TableExpand("REBATCH REASON", 2);
  TextColumn(g, "REASON", "Reason", 100, 4, [this, reasons] {
    const double code = Num(*rebatches_, "RBREASON");
    for (const Value& e : reasons) {
      // An entry counts only if it is an array whose second element is a number; its first element
      // is the text. Others are passed over, and a code without an entry gives a blank cell.
      if (e.isArray() && e.array().size() > 1 && e.array()[1].isNumber() && e.array()[1].number() == code)
        return runtime::AllTrim(e.array()[0].text());
    }
    return std::string();
  });
  g.SetColorCondition({});
  g.SetWindow({}, {}, 0);
  setAMenu({4});
  Scope(*rebatches_, "stationref");
}

STATIONREBATCH::~STATIONREBATCH() { oGrid->use(nullptr); }

void STATIONREBATCH::VIEWFORM() {
  if (!rebatches_->isOpen() || rebatches_->eof()) return;
  const double number = Num(*rebatches_, "ORDER");
  // The lookup is opened for this call and handed on as a shared pointer, so it can live longer
  // than this method.
  auto orders = std::make_shared<INVOICELOOKUP>();
  if (!orders->seek(Value(number)) || !orders->found()) {
    pel2dll::WarningMessage("Order : " + runtime::NTrim(number) + " Not Found");
    return;
  }
  order_ = ::didodevo::orders::OpenOrder(orders, ::didodevo::orders::kItemsPage, oGrid, this);
}

// --- Samples

STATIONSAMPLE::STATIONSAMPLE(QObject* owner, double station)
    : StationPage(owner, station), samples_(std::make_unique<TSAMPLE>()) {
  setObjectName("STATIONSAMPLE");
  Bind(*samples_, {"TSDATE", "TSTIME", "THICK", "QUANTITY"});
  peldll::BBROWSERCOLOR& g = *oGrid;
  Captions(g, {{"TSDATE", "Date"}, {"TSTIME", "Time"}, {"THICK", "Thickness"}, {"QUANTITY", "Fragments"}});
  for (const char* f : {"THICK", "QUANTITY"}) {
    if (auto* c = g.getColumn(f)) c->setWidth(80);
  }
  g.SetColorCondition({});
  g.SetWindow({}, {}, 0);
  setAMenu({4});
  Scope(*samples_, "stationref");
}

STATIONSAMPLE::~STATIONSAMPLE() { oGrid->use(nullptr); }

// --- Stock Usage

STATIONSTOCK::STATIONSTOCK(QObject* owner, double station, const std::string& description)
    : StationPage(owner, station), description_(runtime::Trim(description)), moves_(std::make_unique<STORES>()) {
  setObjectName("STATIONSTOCK");
  Bind(*moves_, {});
  didodevo::stock::STOREBROWSER(*oGrid, *moves_, 1, true);
  setAMenu({4, 1});
  Scope(*moves_, "station");
}

STATIONSTOCK::~STATIONSTOCK() {
  // Closing the page's entry window here keeps it from staying open for a station page that is
  // gone.
  if (entry_) entry_->close();
  oGrid->use(nullptr);
}

void STATIONSTOCK::ADDRECORD() {
  if (entry_) entry_->close();
  auto* w =
      new didodevo::stock::STOCKTAKE(peldll::WindowOwner(this), "Stock Usage - Cutting", 8, station_, description_);
  // Closing must delete the window, because its destruction is what triggers the reload below. The
  // connection names this page as its context, so Qt drops it if the page goes first.
  w->setAttribute(Qt::WA_DeleteOnClose);
  // Rows booked there show here.
  connect(w, &QObject::destroyed, this, [this] { oGrid->reload(); });
  peldll::ShowChildWindow(w);
  entry_ = w;
  // This comes after the window is shown, so that the user sees the new entry being started for
  // the station.
  w->ADDRECORD();
}

}  // namespace didodevo::production
