#include "didodevo/production/windows/location_window.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>

#include "didodevo/business/check_security.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/security_word.h"
#include "didodevo/production/windows/production_browsers.h"
#include "didodevo/production/station_kinds.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel3dll/code_tables.h"
#include "peldll/app/colour_schemes.h"
#include "peldll/app/progress.h"
#include "peldll/app/report_print.h"
#include "didodevo/data/reports/repuao.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/own_record.h"
#include "peldll/windows/standard_buttons.h"
#include "peldll/windows/window_services.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::production {

const runtime::Array& ALOCATIONCOLOUR() {
  static runtime::Array colours;
  if (colours.empty()) colours = pel3dll::TableExpand("LOCATION COLOUR", 2);
  return colours;
}

std::string LocationInUse(double location) {
  DELIVERY items;
  if (location == 0 || !items.isOpen() || !items.setOrder("locref")) return {};
  return items.seek(runtime::Value(location)) ? "Location Holds Order Items - Cannot Delete" : std::string();
}

// --- the details page

LOCATIONFORM::LOCATIONFORM(peldll::PageOf page, bool newLocation) : NewRecordPage(page, newLocation) {
  setObjectName("LOCATIONFORM");
  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel("Location:", this), 0, 0);
  MDESCRIPT = new QLineEdit(this);
  MDESCRIPT->setObjectName("MDESCRIPT");
  MDESCRIPT->setMaxLength(50);
  layout->addWidget(MDESCRIPT, 0, 1);
  Bind(MDESCRIPT, "DESCRIPT");
  layout->addWidget(new QLabel("Colour:", this), 1, 0);
  MCOLOUR = new QComboBox(this);
  MCOLOUR->setObjectName("MCOLOUR");
  for (const runtime::Value& pair : ALOCATIONCOLOUR()) {
    if (!pair.isArray() || pair.array().size() < 2) continue;
    MCOLOUR->addItem(QString::fromStdString(runtime::Trim(pair.array()[0].text())),
                     static_cast<int>(pair.array()[1].number()));
  }
  peldll::StoreItemData(MCOLOUR);
  MCOLOUR->setCurrentIndex(-1);
  Bind(MCOLOUR, "COLOUR");
  layout->addWidget(MCOLOUR, 1, 1);
  layout->setRowStretch(2, 1);
  layout->setColumnStretch(2, 1);
  PostInit();
}

bool LOCATIONFORM::SaveData(xbase::DataServer& s) {
  if (adding()) {
    GCP gcp;
    if (!peldll::PutNextNumber(gcp, "GCP", "LOCREF", s, "LOCREF")) return false;
  }
  return PelDataWindow::SaveData(s);
}

// --- the items page

LOCATIONITEM::LOCATIONITEM(QObject* owner, double location)
    : PelDataWindow(owner, peldll::WindowRecord()), items_(std::make_unique<DELIVERYLISTPROD>()) {
  setObjectName("LOCATIONITEM");
  auto* layout = new QVBoxLayout(this);
  grid_ = new peldll::BBROWSERCOLOR(this);
  layout->addWidget(grid_);
  if (items_->isOpen() && items_->setOrder("locref")) {
    (void)items_->table().setScope(xbase::ScopeEnd::kTop, runtime::Value(location));
    (void)items_->table().setScope(xbase::ScopeEnd::kBottom, runtime::Value(location));
    (void)items_->goTop();
    // The despatch station's grid, with the stock and without the location.
    STATIONITEMBROWSER(*grid_, *items_, false, "4", true);
  }
  PostInit();
}

LOCATIONITEM::~LOCATIONITEM() { grid_->use(nullptr); }

// --- the window

LOCATIONDETAILS::LOCATIONDETAILS(QObject* owner, std::shared_ptr<LOCATION> location, const runtime::Array& extra,
                                 peldll::BBROWSERCOLORBASE* caller)
    : RecordDetails(owner, peldll::OwnRecordTable(location), extra, caller, "Location Details"),
      location_(OwnTable<LOCATION>()) {
  setObjectName("LOCATIONDETAILS");
  MDESCRIPT = AddHeaderName("Location:", "DESCRIPT");
  peldll::TabEntry details;
  details.caption = "Details";
  details.id = 1;
  details.symbol = "LOCATIONFORM";
  details.save = true;
  peldll::TabEntry items;
  items.caption = "Items";
  items.id = 2;
  items.symbol = "LOCATIONITEM";
  items.menu = {4};
  FinishTabs({details, items}, {640, 420});
}

LOCATIONDETAILS::~LOCATIONDETAILS() {
  for (peldll::TabEntry& e : aTabs) delete e.page.data();
}

LOCATIONFORM* LOCATIONDETAILS::form() const { return qobject_cast<LOCATIONFORM*>(pageOfId(1)); }

peldll::PelDataWindow* LOCATIONDETAILS::CreatePage(const peldll::TabEntry& entry) {
  switch (entry.id) {
    case 1:
      return new LOCATIONFORM(peldll::PageOf(this), ACTION);
    case 2:
      return new LOCATIONITEM(this, ACTION || location_->eof() ? 0 : location_->fieldGet("LOCREF").number());
    default:
      return nullptr;
  }
}

// --- the list

LOCATIONLIST::LOCATIONLIST(QObject* owner) : BrowseData(owner, nullptr, {}), locations_(std::make_shared<LOCATION>()) {
  setObjectName("LOCATIONLIST");
  setWindowTitle("List of Locations");
  (void)locations_->setOrder("descript");
  (void)locations_->goTop();
  oGrid->GridSet(1);
  peldll::BBROWSERCOLOR& g = *oGrid;
  g.use(locations_.get(), {"DESCRIPT", "LOCREF"});
  if (auto* c = g.getColumn("DESCRIPT")) c->setCaption("Descript");
  if (auto* c = g.getColumn("LOCREF")) {
    c->setCaption("Reference");
    c->setWidth(100);
  }
  LOCATION& l = *locations_;
  auto* colour = g.addColumn(grid::GridColumn("COLOURNAME", 'C', [&l](xbase::DataServer&) {
    return runtime::Value(pel3dll::TableGet(ALOCATIONCOLOUR(), l.fieldGet("COLOUR").number()));
  }));
  colour->setCaption("Colour");
  colour->setLength(50);
  colour->setWidth(150);
  g.openColumn(colour, 2);
  g.SetColorCondition({});
  g.SetWindow({}, {}, 0);
  setAMenu({34, 3, 4, 1});
}

LOCATIONLIST::~LOCATIONLIST() { oGrid->use(nullptr); }

LOCATIONDETAILS* LOCATIONLIST::lastDetails() const { return last_.data(); }

LOCATIONDETAILS* LOCATIONLIST::Open(bool isNew, int tab) {
  if (!isNew && (!locations_->isOpen() || locations_->eof())) return nullptr;
  auto* w = new LOCATIONDETAILS(peldll::WindowOwner(owner()), locations_,
                                {runtime::Value(isNew), runtime::Value(static_cast<double>(tab))}, oGrid);
  w->setAttribute(Qt::WA_DeleteOnClose);
  peldll::ShowChildWindow(w);
  last_ = w;
  return w;
}

void LOCATIONLIST::ViewForm() { Open(false, 1); }
void LOCATIONLIST::ADDRECORD() { Open(true, 1); }
void LOCATIONLIST::SHOWITEMS() { Open(false, 2); }

void LOCATIONLIST::DeleteRecord() {
  if (!locations_->isOpen() || locations_->eof()) return;
  const uint32_t right =
      peldll::ModuleID() == kModuleUtilities ? didodevo::rights::kUtilities : didodevo::rights::kProduction;
  if (!CHECKSECURITY(right, true)) return;
  if (!peldll::AskDeleteRecords("Confirm Delete Selected Item(s)")) return;
  const uint32_t recno = locations_->recNo();
  if (const std::string use = LocationInUse(locations_->fieldGet("LOCREF").number()); !use.empty()) {
    pel2dll::WarningMessage(use);
    return;
  }
  (void)locations_->goTo(recno);
  {
    pel2dll::RecordEdit edit(*locations_, pel2dll::EditMode::kLock, false);
    if (!edit || !edit.deleteRecord() || !edit.commit(xbase::kNotifyDelete)) return;
  }
  (void)locations_->skip();
  if (locations_->eof()) (void)locations_->goBottom();
  oGrid->refresh();
}

bool LOCATIONLIST::PRINTLOCATIONLIST() {
  REPUAO rows;
  if (!rows.isOpen()) {
    pel2dll::WarningMessage("Unable To Connect To Data Source - Try Again");
    return false;
  }
  LOCATION& l = *locations_;
  const uint32_t at = l.recNo();
  peldll::Progress progress(qobject_cast<QWidget*>(peldll::WindowOwner(this)), 1, 100, "Location List");
  progress.Show();
  int written = 0;
  for (bool more = l.goTop(); more && !l.eof(); more = l.skip()) {
    if (!progress.Advance()) break;
    const bool ok =
        rows.table().append() && rows.fieldPut("ORDER", l.fieldGet("LOCREF")) &&
        rows.fieldPut("CLIENT", runtime::Value(runtime::PadR(l.fieldGet("DESCRIPT").text(), 40))) &&
        rows.fieldPut("CUSTORDNO", runtime::Value(runtime::PadR(
                                       pel3dll::TableGet(ALOCATIONCOLOUR(), l.fieldGet("COLOUR").number()), 30))) &&
        rows.table().commit().ok();
    if (!ok) {
      pel2dll::WarningMessage("Unable To Print - Try Again");
      break;
    }
    ++written;
  }
  progress.close();
  rows.close();
  (void)l.goTo(at);
  oGrid->refresh();
  if (written == 0) {
    pel2dll::WarningMessage("No Items Found.");
    return false;
  }
  peldll::AEmailgoprint({runtime::Value("Location List")}, 1, "reploc.rpt", 1, {runtime::Value("Location List")}, "", 1,
                        false);
  return true;
}

}  // namespace didodevo::production
