/*
 * Lists stations in one of two grids, chosen once in the constructor by kind_.list: the station
 * records themselves, or a table of daily capacity worked out at that moment. Both modes begin by
 * ordering stations_ and narrowing it to the kind asked for. Opening and deleting act on the
 * current row of stations_, which the details window shares, and both do nothing in the capacity
 * view.
 */
#include "didodevo/production/windows/station_list.h"

#include <QKeySequence>

#include "didodevo/business/app_getters.h"
#include "didodevo/business/check_security.h"
#include "didodevo/data/settings/security_word.h"
#include "didodevo/production/station_capacity.h"
#include "didodevo/production/station_kinds.h"
#include "didodevo/production/station_use.h"
#include "didodevo/production/windows/station_window.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/colour_schemes.h"
#include "peldll/app/palette.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/window_services.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::production {

namespace {

// A kind that is not among the seven gets the general title, in step with the constructor, which
// leaves the list unscoped for kind number 0.
QString Caption(const std::string& kind) {
  switch (StationKindNumber(kind)) {
    case 1:
      return "List of Cutting Station(s)";
    case 2:
      return "List of Service Station(s)";
    case 3:
      return "List of Toughening Station(s)";
    case 4:
      return "List of Despatch Station(s)";
    case 5:
      return "List of Assembly Station(s)";
    case 6:
      return "List of Paint Station(s)";
    case 7:
      return "List of Washing Station(s)";
    default:
      return "List of Stations";
  }
}

}  // namespace

STATIONLIST::STATIONLIST(QObject* owner, StationListKind kind)
    : BrowseData(owner, nullptr, {}), kind_(std::move(kind)), stations_(std::make_shared<STATIONLOOKUP>()) {
  setObjectName("STATIONLIST");
  setWindowTitle(Caption(kind_.kind));
  // The same value at both ends of the scope confines the table to one kind. The goTop comes after
  // it so that the first row lies inside the scope; with no kind, every station is listed by
  // description.
  if (StationKindNumber(kind_.kind) != 0) {
    (void)stations_->setOrder("stattype");
    (void)stations_->table().setScope(xbase::ScopeEnd::kTop, runtime::Value(kind_.kind));
    (void)stations_->table().setScope(xbase::ScopeEnd::kBottom, runtime::Value(kind_.kind));
  } else {
    (void)stations_->setOrder("descript");
  }
  (void)stations_->goTop();
  oGrid->GridSet(1);
  if (kind_.list) {
    StationBrowser();
    // Enter opens the station of the row, as a double click does.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) oGrid->addKeyCommand(QKeySequence(key), [this] { ViewForm(); });
    setAMenu({kind_.menuKind, 1, 3, 4, 319});
  } else {
    SetStationCapBrowser();
    setAMenu({kind_.menuKind, 3, 4, 319});
    oGrid->selectNone();
  }
}

// The grid lets go of its table here, while stations_ and capacity_ still exist; they are
// destroyed as soon as this body ends.
STATIONLIST::~STATIONLIST() { oGrid->use(nullptr); }

STATIONDETAILS* STATIONLIST::lastDetails() const { return last_.data(); }

void STATIONLIST::StationBrowser() {
  peldll::BBROWSERCOLOR& g = *oGrid;
  g.use(stations_.get(),
        {"DESCRIPT", "STATSEQ", "LMOVEMENT", "LMONIN", "LMONOUT", "UPD1", "UPD2", "UPD3", "UPD4", "UPD5", "LEADDAYS",
         "LEADMAX", "SHIFTDAY", "SHIFTHOURS", "LABELLET", "LABELFILE", "STATIONREF"});
  // There may be fewer than five thickness bands. With three, UPD4 and UPD5 are captioned with a
  // limit of 0 instead of reading past the end of the list.
  const std::vector<ServiceBand>& bands = GETSERVICETHICK();
  for (int n = 1; n <= 5; ++n) {
    const double limit = n <= static_cast<int>(bands.size()) ? bands[n - 1].limit : 0;
    if (auto* col = g.getColumn("UPD" + std::to_string(n)))
      col->setCaption(QString::fromStdString(RateCaption(n, limit)));
  }
  // A width of 0 leaves the column's own width alone.
  const struct {
    const char* field;
    const char* caption;
    int width;
  } kCaptions[] = {{"DESCRIPT", "Station", 0},       {"STATSEQ", "Sequence", 70},      {"LMOVEMENT", "Mon. M'ment", 70},
                   {"LMONIN", "Mon. In", 70},        {"LMONOUT", "Mon. Out", 70},      {"LEADDAYS", "Lead Days", 70},
                   {"LEADMAX", "Day Max", 70},       {"SHIFTDAY", "Shift/Day", 70},    {"SHIFTHOURS", "Hr/Shift", 70},
                   {"STATIONREF", "Reference", 100}, {"LABELFILE", "Label File", 150}, {"LABELLET", "Lab Let", 0}};
  for (const auto& c : kCaptions) {
    if (auto* col = g.getColumn(c.field)) {
      col->setCaption(c.caption);
      if (c.width > 0) col->setWidth(c.width);
    }
  }
  // The unit text is worked out from the station's current row whenever the column is read, so it
  // follows edits without being stored. The lambda holds a reference to the table, which must
  // therefore outlive the grid's use of it. A UNITTYPE that is not a number counts as 0.
  STATION& s = *stations_;
  auto* unit = g.addColumn(grid::GridColumn("UNIT", 'C', [&s](xbase::DataServer&) {
    const runtime::Value v = s.fieldGet("UNITTYPE");
    return runtime::Value(UnitTypeText(v.isNumber() ? static_cast<int>(v.number()) : 0));
  }));
  unit->setCaption("Unit");
  unit->setLength(25);
  unit->setWidth(100);
  g.openColumn(unit, 2);
  // The label file and letter stand after the rates as the list shows them.
  g.SetColorCondition({});
  g.SetWindow({}, {kind_.menuKind}, 1);
}

// The figures are a snapshot: they are computed and copied into a memory table here, and later
// changes to the schedule do not reach it. The title is appended to, so a second call would add
// the suffix twice.
void STATIONLIST::SetStationCapBrowser() {
  setWindowTitle(windowTitle() + " - 30 Day Capacity");
  const runtime::Date first = CapacityFirstDay(runtime::Date::Today());
  capacity_ = std::make_unique<xbase::MemTable>(CapacityColumns());
  (void)FillCapacity(*capacity_, StationCapacity(kind_.kind, first));
  (void)capacity_->goTop();
  peldll::BBROWSERCOLOR& g = *oGrid;
  std::vector<std::string> fields = {"Station", "Capacity"};
  for (int n = 1; n <= kCapacityDays; ++n) fields.push_back("Day" + std::to_string(n));
  g.use(capacity_.get(), fields);
  if (auto* col = g.getColumn("Station")) col->setCaption("Station");
  if (auto* col = g.getColumn("Capacity")) col->setCaption("Capacity");
  xbase::MemTable* table = capacity_.get();
  // Field positions are looked up once, outside the colour tests, which would otherwise search by
  // name for each cell they judge.
  const int capacityPos = table->fieldPos("Capacity");
  for (int n = 1; n <= kCapacityDays; ++n) {
    grid::GridColumn* col = g.getColumn("Day" + std::to_string(n));
    if (!col) continue;
    // Day1 is the first day itself, hence n - 1: if that is 3 June, Day5 is headed 7 June.
    col->setCaption(QString::fromStdString(DayCaption(first.addDays(n - 1))));
    const int dayPos = table->fieldPos("Day" + std::to_string(n));
    // Each day column gets four tests, one per band, comparing that day's figure with the row's
    // capacity. A cell whose band is not 1 to 4 matches none and keeps its normal colour. The
    // tests run long after this loop, so they capture their values by copy.
    for (int band = 1; band <= 4; ++band) {
      const auto test = [band, dayPos, capacityPos](grid::RowInfo& row) {
        return CapacityBand(row.server.fieldGet(dayPos).number(), row.server.fieldGet(capacityPos).number()) == band;
      };
      const std::array<int, 3> rgb = CapacityBandColour(band);
      col->colorConditions().emplace_back(test, std::nullopt, QBrush(QColor(rgb[0], rgb[1], rgb[2])));
    }
  }
  g.SetColorCondition({});
  g.SetWindow({}, {}, 2);
  g.refresh();
}

STATIONDETAILS* STATIONLIST::SHOWDETAILS(int tab, bool isNew) {
  if (!kind_.list) return nullptr;
  // A new station can be started from an empty list; viewing needs a current row.
  if (!isNew && stations_->eof()) return nullptr;
  // The window receives the same table object as the list, so it opens on the highlighted station
  // and the two share one record position. The values passed are, in order, the new flag, the tab
  // and the batch menu kind.
  auto* w = new STATIONDETAILS(peldll::WindowOwner(owner()), stations_,
                               {runtime::Value(isNew), runtime::Value(static_cast<double>(tab)),
                                runtime::Value(static_cast<double>(kind_.batchMenuKind))},
                               oGrid);
  w->setAttribute(Qt::WA_DeleteOnClose);
  peldll::ShowChildWindow(w);
  last_ = w;
  return w;
}

void STATIONLIST::ViewForm() { SHOWDETAILS(1, false); }

// The right is checked first, then the user confirms, and only then is the station's use looked
// up; a station in use is refused with the reason StationInUse gives.
void STATIONLIST::DeleteRecord() {
  if (!kind_.list || stations_->eof()) return;
  // Deleting a station is station maintenance: the right of the module.
  const uint32_t right =
      peldll::ModuleID() == kModuleUtilities ? didodevo::rights::kUtilities : didodevo::rights::kProduction;
  if (!CHECKSECURITY(right, true)) return;
  if (!peldll::AskDeleteRecords("Confirm Delete Highlighted Item(s)?")) return;
  // The reference and record number are noted before the use check, and the table is put back on
  // that record afterwards, so the row deleted is the one the user confirmed.
  const double ref = stations_->fieldGet("STATIONREF").number();
  const uint32_t recno = stations_->recNo();
  if (const std::string use = StationInUse(ref); !use.empty()) {
    pel2dll::WarningMessage(use);
    return;
  }
  (void)stations_->goTo(recno);
  {
    // Lock, delete and commit must all succeed; a failure at any of them leaves without moving the
    // row or refreshing the grid. The edit ends with this block, before the table is moved.
    pel2dll::RecordEdit edit(*stations_, pel2dll::EditMode::kLock, false);
    if (!edit || !edit.deleteRecord() || !edit.commit(xbase::kNotifyDelete)) return;
  }
  (void)stations_->skip();
  // After the last row is deleted the skip runs off the end, so the highlight falls back to the
  // new last row.
  if (stations_->eof()) (void)stations_->goBottom();
  oGrid->refresh();
}

}  // namespace didodevo::production
