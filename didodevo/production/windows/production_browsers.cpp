/*
 * Sets up a station's grid of order items or of services. For items, a table keyed by station kind
 * says which fields to bind and which of them play the scheduled, required, done and batch parts.
 * Captions are then set, computed columns opened among the bound ones, and row colour tests copied
 * into the brushed columns before the grid takes them. Computed columns and some tests hold
 * references to the item list, which must outlive its use by the grid.
 */
#include "didodevo/production/windows/production_browsers.h"

#include <memory>

#include "didodevo/business/app_getters.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/production/location.h"
#include "didodevo/production/windows/location_window.h"
#include "helpers/pel3dll/code_tables.h"
#include "helpers/pel3dll/paths.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::production {

namespace {

using grid::ColorCondition;
using grid::GridColumn;
using grid::RowInfo;
using runtime::Value;

// One kind's view: fields lists the bound columns, and the pointers name those with a role.
// available and batch may be null where a kind lacks them, but done may not, as it is turned into
// a std::string. firstComputed equals the count of fields up to and including PRIORITY, 6 for kind
// "1" and 7 for the others, so a field added before PRIORITY means raising it.
struct KindGrid {
  const char* kind;
  std::vector<std::string> fields;
  const char *sched, *required, *available, *processed, *done, *doneCaption;
  const char* batch;  // the station's own batch column
  int firstComputed;
};

const std::vector<KindGrid>& Kinds() {
  static const std::vector<KindGrid> kinds = {
      {"1",
       {"PIECES", "CSPROC", "REBATCH", "ORDER", "CUTSCHED", "PRIORITY", "PRODBATCHC", "RACK", "SLOT", "PRODBATCHT",
        "PRODBATCHD", "CUTDATE", "DELREF"},
       "CUTSCHED",
       "PIECES",
       nullptr,
       "CSPROC",
       "CUTDATE",
       "Cut",
       "PRODBATCHC",
       6},
      {"7",
       {"WASHREQ", "WASHAVAIL", "WASHPROC", "REBATCH", "ORDER", "WASHSCHED", "PRIORITY", "PRODBATCHC", "PRODBATCHT",
        "PRODBATCHD", "WASHDATE", "DELREF"},
       "WASHSCHED",
       "WASHREQ",
       "WASHAVAIL",
       "WASHPROC",
       "WASHDATE",
       "Washed",
       nullptr,
       7},
      {"3",
       {"TSREQ", "TSAVAIL", "TSPROC", "REBATCH", "ORDER", "TOUGHSCHED", "PRIORITY", "PRODBATCHC", "PRODBATCHT",
        "PRODBATCHD", "TOUGHDATE", "DELREF"},
       "TOUGHSCHED",
       "TSREQ",
       "TSAVAIL",
       "TSPROC",
       "TOUGHDATE",
       "Toughened",
       "PRODBATCHT",
       7},
      {"5",
       {"ASREQ", "ASAVAIL", "ASPROC", "REBATCH", "ORDER", "ASSEMSCHED", "PRIORITY", "PRODBATCHA", "ASSEMDATE",
        "DELREF"},
       "ASSEMSCHED",
       "ASREQ",
       "ASAVAIL",
       "ASPROC",
       "ASSEMDATE",
       "Assembled",
       "PRODBATCHA",
       7},
      {"4",
       {"DSREQ", "DSAVAIL", "DSPROC", "REBATCH", "ORDER", "DESSCHED", "PRIORITY", "BLOCKS", "PRODBATCHC", "PRODBATCHT",
        "PRODBATCHD", "DELDATE", "RUNREF", "DELREF"},
       "DESSCHED",
       "DSREQ",
       "DSAVAIL",
       "DSPROC",
       "DELDATE",
       "Delivered",
       "PRODBATCHD",
       7},
  };
  return kinds;
}

bool Filled(xbase::DataServer& s, const char* field) { return !s.fieldGet(field).isEmpty(); }

// A test as the pair that keeps the banding: on even rows over the
// alternate background, then on the default one.
void AddPair(std::vector<ColorCondition>& list, const QBrush& alternate, const QColor& colour,
             const std::function<bool(RowInfo&)>& test) {
  // The second test holds on even rows too, so the banded entry has to stand before it: position 4
  // is caught here with the alternate background, while position 5 fails the modulo and falls to
  // the next entry.
  list.emplace_back([test](RowInfo& r) { return r.orderPosition % 2 == 0 && test(r); }, colour, alternate);
  list.emplace_back(test, colour);
}

// Columns with a background of their own; the row's text colour still shows.
using Brushed = std::vector<std::pair<GridColumn*, QBrush>>;

void Caption(peldll::BBROWSERCOLORBASE& g, const char* field, const char* caption, Brushed* brushed = nullptr,
             const QBrush& brush = {}) {
  // A null name or a field the grid does not hold is passed over, so callers need not check the
  // kind first; kind "1", for example, has no available field.
  if (field == nullptr) return;
  GridColumn* c = g.getColumn(field);
  if (c == nullptr) return;
  c->setCaption(caption);
  if (brushed != nullptr) brushed->emplace_back(c, brush);
}

// A brushed column tries the rows' tests with its own background, so the
// text keeps the row's colour.
void ApplyBrushes(const Brushed& brushed, const std::vector<ColorCondition>& rows) {
  for (const auto& [column, brush] : brushed) {
    std::vector<ColorCondition>& own = column->colorConditions();
    // Cleared first, since a grid set up again would otherwise add its conditions behind the old
    // ones.
    own.clear();
    for (const ColorCondition& r : rows) {
      // Only tests that set a text colour matter here. Each is captured by copy because the caller
      // moves its list into the grid afterwards. Both halves of a banded pair get the same brush,
      // so a brushed column shows no banding.
      if (!r.foreground()) continue;
      own.emplace_back([r](RowInfo& row) { return r.holds(row); }, r.foreground(), brush);
    }
    // Gives the brush to rows no test matched. It holds for every row, so it has to stay last.
    own.emplace_back([](RowInfo&) { return true; }, std::nullopt, brush);
  }
}

// The client's search name of an item, from a client table kept by the grid.
std::function<Value(xbase::DataServer&)> ClientOf(DELIVERYLISTPROD& items) {
  // Shared ownership lets the copyable function carry the table, which lives until the last copy
  // is gone. The argument is ignored: the reference comes from items, which must be on the record
  // being drawn.
  auto clients = std::make_shared<CLIENTLOOKUP>();
  return [&items, clients](xbase::DataServer&) {
    const double ref = items.SHOWCLIENTREFERENCE();
    if (ref == 0 || !clients->seek(Value(ref))) return Value(std::string());
    const Value name = clients->fieldGet("SEARCHNAME");
    return Value(name.isText() ? runtime::AllTrim(name.text()) : std::string());
  };
}

// Opens a column whose value comes from a function. A width of 0 leaves the width unset, and the
// returned pointer lets the caller align the column or note a brush.
GridColumn* Computed(peldll::BBROWSERCOLORBASE& g, const char* name, const char* caption, char type, int width,
                     std::function<Value(xbase::DataServer&)> value, int pos) {
  GridColumn* c = g.addColumn(GridColumn(name, type, std::move(value)));
  c->setCaption(caption);
  if (width > 0) c->setWidth(width);
  g.openColumn(c, pos);
  return c;
}

Value Text(const std::string& s) { return Value(s); }

}  // namespace

QBrush BRUSHPINK() { return QBrush(QColor(255, 230, 230)); }
QBrush BRUSHGREEN() { return QBrush(QColor(230, 230, 255)); }
QBrush BRUSHYELLOW() { return QBrush(QColor(230, 255, 230)); }
QBrush BRUSHRED() { return QBrush(QColor(240, 200, 130)); }
QColor RebatchedColour() { return QColor(255, 40, 40); }
QColor DoneColour() { return QColor(0, 0, 205); }
QColor BatchedColour() { return QColor(139, 35, 35); }
QColor OnSheetColour() { return QColor(0, 205, 0); }

std::string LOCATIONDISPLAY(double locref) {
  // Opened once for the folder, not once a row, and kept to the end of the
  // run (never closed during the program's own teardown).
  static LOCATION* locations = nullptr;
  static std::string folder;
  // When the data folder differs from the remembered one, the old table is deleted and a new one
  // made. On the first call the pointer is null, which delete accepts.
  if (locations == nullptr || folder != pel3dll::SetDataPath()) {
    folder = pel3dll::SetDataPath();
    delete locations;
    locations = new LOCATION();
    (void)locations->setOrder("reference");
  }
  if (locref == 0 || !locations->isOpen() || !locations->seek(Value(locref))) return {};
  const Value d = locations->fieldGet("DESCRIPT");
  // A description that is not text counts as empty, and the result then starts with the blank.
  const std::string text = d.isText() ? runtime::AllTrim(d.text()) : std::string();
  return text + " " + pel3dll::TableGet(ALOCATIONCOLOUR(), locations->fieldGet("COLOUR").number());
}

void STATIONITEMBROWSER(peldll::BBROWSERCOLORBASE& g, DELIVERYLISTPROD& items, bool location, const std::string& kind,
                        bool stock, const std::vector<int>& contextMenu) {
  const std::string k = runtime::AllTrim(kind);
  const KindGrid* kg = nullptr;
  for (const KindGrid& candidate : Kinds()) {
    if (k == candidate.kind) kg = &candidate;
  }
  // An unknown kind leaves the grid exactly as it was.
  if (kg == nullptr) return;
  // A grid set up again (its rows read afresh) drops the old conditions.
  g.setColorConditions({});
  const QBrush alternate = g.GetAlternative();
  std::vector<ColorCondition> colours;
  // The pairs stand in order of precedence: an item with both REBATCH and the done field filled
  // takes the re-batched colour, and a done item no longer shows the on-sheet or batched one.
  AddPair(colours, alternate, RebatchedColour(), [](RowInfo& r) { return Filled(r.server, "REBATCH"); });
  g.use(&items, kg->fields);
  const std::string done = kg->done;
  AddPair(colours, alternate, DoneColour(), [done](RowInfo& r) { return Filled(r.server, done.c_str()); });
  if (k == "4") AddPair(colours, alternate, OnSheetColour(), [](RowInfo& r) { return Filled(r.server, "RUNREF"); });
  if (kg->batch != nullptr && k != "7") {
    const std::string batch = kg->batch;
    AddPair(colours, alternate, BatchedColour(), [batch](RowInfo& r) { return Filled(r.server, batch.c_str()); });
  }
  Caption(g, kg->sched, "Scheduled");
  Brushed brushed;
  Caption(g, kg->required, "Qty Req", &brushed, BRUSHPINK());
  Caption(g, kg->available, "Available", &brushed, BRUSHGREEN());
  Caption(g, kg->processed, "Processed", &brushed, BRUSHYELLOW());
  Caption(g, kg->done, kg->doneCaption);
  if (k == "1") {
    Caption(g, "RACK", "Rack");
    Caption(g, "SLOT", "Slot");
  }
  if (k == "4") Caption(g, "RUNREF", "Run Sht.");
  Caption(g, "ORDER", "Order");
  if (k == "5") {
    Caption(g, "PRODBATCHA", "Assem. Batch No.");
  } else {
    Caption(g, "PRODBATCHC", "Cut Batch No.");
    Caption(g, "PRODBATCHT", "Tough Batch No.");
    Caption(g, "PRODBATCHD", "Despatch Batch No.");
  }
  if (GridColumn* c = g.getColumn("REBATCH")) {
    c->setCaption("Re Bat");
    c->setValType('N');
    c->setWidth(50);
    brushed.emplace_back(c, BRUSHRED());
  }
  // Positions run on from firstComputed, and an optional column shifts those behind it. For kind
  // "1" with stock, Required is at 6, Stock at 7 and Client at 8; without stock, Client is at 7.
  int pos = kg->firstComputed;
  Computed(
      g, "REQUIRED", "Required", 'D', 0, [&items](xbase::DataServer&) { return Value(items.SHOWINVOICETOBEDEL()); },
      pos++);
  if (stock)
    Computed(
        g, "STOCK", "Stock", 'C', 175, [&items](xbase::DataServer&) { return Text(items.SHOWSTOCK()); }, pos++);
  Computed(g, "CLIENT", "Client", 'C', 150, ClientOf(items), pos++);
  Computed(
      g, "SIZE", "Size", 'C', 70, [&items](xbase::DataServer&) { return Text(items.SIZESTRING()); }, pos++)
      ->setAlignment(Qt::AlignCenter);
  Computed(
      g, "CUTSIZE", "Cutting Size", 'C', 70, [&items](xbase::DataServer&) { return Text(items.SHOWCUTSIZE()); }, pos++)
      ->setAlignment(Qt::AlignCenter);
  Computed(
      g, "CURRENTSTATION", "Current Station", 'C', 120,
      [&items](xbase::DataServer&) { return Text(items.SHOWSTATION("STATCURR")); }, pos++);
  // Asked once, so both uses agree: when true, NEXTSTATIONNM is left out, the caption changes and
  // Location takes a position one lower.
  const bool nextMonitor = NEXTMONITORSTATION();
  if (!nextMonitor)
    Computed(
        g, "NEXTSTATIONNM", "Next Station", 'C', 120,
        [&items](xbase::DataServer&) { return Text(items.SHOWSTATION("STATNEXTNM")); }, pos++);
  Computed(
      g, "NEXTSTATION", nextMonitor ? "Next Mon Stat" : "Next Station", 'C', 120,
      [&items](xbase::DataServer&) { return Text(items.SHOWSTATION("STATNEXT")); }, pos++);
  if (location)
    Computed(
        g, "LOCATION", "Location", 'C', 120,
        [&items](xbase::DataServer&) { return Text(LOCATIONDISPLAY(items.fieldGet("LOCREF").number())); }, pos++);
  // Has to come before the move below, as the brushed columns copy their tests from colours.
  ApplyBrushes(brushed, colours);
  g.SetColorCondition(std::move(colours));
  g.SetWindow({}, contextMenu, 0);
}

void STATIONSERVICEBROWSER(peldll::BBROWSERCOLORBASE& g, DELSERVLIST& services, DELIVERYLISTPROD& items) {
  g.use(&services,
        {"SSREQ", "SSAVAIL", "SSPROC", "SCHEDULED", "PRIORITY", "COMMENTS", "PRODBATCH", "ACTUAL", "DELREF"});
  const QBrush alternate = g.GetAlternative();
  std::vector<ColorCondition> colours;
  // REBATCH is read from items, not from r.server, because the row belongs to the services view.
  // The batch test stands before the done test here, the reverse of the item grid, so a service
  // with both PRODBATCH and ACTUAL filled takes the batch colour.
  AddPair(colours, alternate, RebatchedColour(), [&items](RowInfo&) { return Filled(items, "REBATCH"); });
  AddPair(colours, alternate, BatchedColour(), [](RowInfo& r) { return Filled(r.server, "PRODBATCH"); });
  AddPair(colours, alternate, DoneColour(), [](RowInfo& r) { return Filled(r.server, "ACTUAL"); });
  Brushed brushed;
  Caption(g, "SSREQ", "Qty Req", &brushed, BRUSHPINK());
  Caption(g, "SSAVAIL", "Available", &brushed, BRUSHGREEN());
  Caption(g, "SSPROC", "Processed", &brushed, BRUSHYELLOW());
  Caption(g, "PRODBATCH", "Batch No.");
  Caption(g, "DELREF", "Ref No.");
  Caption(g, "COMMENTS", "Service");
  if (GridColumn* c = g.getColumn("COMMENTS")) c->setWidth(150);
  // REBATCH belongs to the item, so it is a computed column here and gets its brush through the
  // returned pointer. The fixed positions rise from 4 to 17, with 5 and 11 left to bound columns;
  // moving one column means checking those behind it.
  brushed.emplace_back(
      Computed(
          g, "REBATCHI", "Re Bat", 'N', 50, [&items](xbase::DataServer&) { return items.fieldGet("REBATCH"); }, 4),
      BRUSHRED());
  Computed(
      g, "STOCK", "Stock", 'C', 150, [&items](xbase::DataServer&) { return Text(items.SHOWSTOCK()); }, 6);
  Computed(g, "CLIENT", "Client", 'C', 150, ClientOf(items), 7);
  Computed(
      g, "ORDER", "Order", 'N', 60, [&items](xbase::DataServer&) { return items.fieldGet("ORDER"); }, 8);
  Computed(
      g, "BLOCKS", " ", 'N', 20, [&items](xbase::DataServer&) { return items.fieldGet("BLOCKS"); }, 9);
  Computed(
      g, "SIZE", "Size", 'C', 70, [&items](xbase::DataServer&) { return Text(items.SIZESTRING()); }, 10)
      ->setAlignment(Qt::AlignCenter);
  // The date comes from SHOWDELIVERY here, whereas the item grid's Required column uses
  // SHOWINVOICETOBEDEL.
  Computed(
      g, "REQUIRED", "Required", 'D', 80, [&items](xbase::DataServer&) { return Value(items.SHOWDELIVERY()); }, 12);
  Computed(
      g, "CURRENTSTATION", "Current Station", 'C', 120,
      [&items](xbase::DataServer&) { return Text(items.SHOWSTATION("STATCURR")); }, 13);
  Computed(
      g, "NEXTSTATIONNM", "Next Station", 'C', 120,
      [&items](xbase::DataServer&) { return Text(items.SHOWSTATION("STATNEXTNM")); }, 14);
  Computed(
      g, "NEXTSTATION", "Next Mon Stat", 'C', 120,
      [&items](xbase::DataServer&) { return Text(items.SHOWSTATION("STATNEXT")); }, 15);
  Computed(
      g, "CUTSIZE", "Cutting Size", 'C', 70, [&items](xbase::DataServer&) { return Text(items.SHOWCUTSIZE()); }, 16)
      ->setAlignment(Qt::AlignCenter);
  Computed(
      g, "LOCATION", "Location", 'C', 120,
      [&items](xbase::DataServer&) { return Text(LOCATIONDISPLAY(items.fieldGet("LOCREF").number())); }, 17);
  ApplyBrushes(brushed, colours);
  g.SetColorCondition(std::move(colours));
  g.SetWindow({}, {}, 0);
}

}  // namespace didodevo::production
