#include "didodevo/production/windows/machine_window.h"

#include "peldll/windows/own_record.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>

#include "didodevo/data/settings/gcp.h"
#include "helpers/pel2dll/message_sink.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/record_details.h"
#include "peldll/windows/standard_buttons.h"
#include "peldll/windows/window_services.h"
#include "platform/gui/command_timer.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::production {

namespace {

std::string StationName(double station) {
  STATIONLOOKUP s;
  return station != 0 && s.seek(runtime::Value(station)) ? runtime::Trim(s.fieldGet("DESCRIPT").text()) : std::string();
}

QLineEdit* ShownField(QWidget* owner, const char* name) {
  auto* e = new QLineEdit(owner);
  e->setObjectName(name);
  e->setEnabled(false);
  return e;
}

}  // namespace

// --- the details page

MACHINEFORM::MACHINEFORM(peldll::PageOf page, bool newMachine, double station)
    : PelDataWindow(page, {newMachine}), newMachine_(newMachine), station_(station) {
  setObjectName("MACHINEFORM");
  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel("Machine:", this), 0, 0);
  MDESCRIPT = new QLineEdit(this);
  MDESCRIPT->setObjectName("MDESCRIPT");
  MDESCRIPT->setMaxLength(40);
  MDESCRIPT->setToolTip("Description:");
  layout->addWidget(MDESCRIPT, 0, 1);
  layout->setRowStretch(1, 1);
  layout->setColumnStretch(2, 1);
  Bind(MDESCRIPT, "DESCRIPT");
  PostInit();
}

void MACHINEFORM::GetData() {
  if (!newMachine_) PelDataWindow::GetData();
}

bool MACHINEFORM::SaveData(xbase::DataServer& s) {
  if (newMachine_) {
    // The next machine number, the counters record held while it is drawn.
    GCP gcp;
    if (!peldll::PutNextNumber(gcp, "GCP", "MACHINEREF", s, "MACHINEREF")) return false;
    if (!s.fieldPut("STATIONREF", runtime::Value(station_))) return false;
  }
  return PelDataWindow::SaveData(s);
}

// --- the window

MACHINEDETAILS::MACHINEDETAILS(QObject* owner, std::shared_ptr<MACHINE> machine, const runtime::Array& extra,
                               double station, peldll::BBROWSERCOLORBASE* caller)
    : TabDataWindow(owner, peldll::OwnRecordTable(machine), extra, caller),
      machine_(OwnTable<MACHINE>()),
      station_(station) {
  setObjectName("MACHINEDETAILS");
  setWindowTitle("Machine Details");
  SetCaption("Machine Details");
  auto* header = new QGridLayout;
  header->addWidget(new QLabel("Machine:", this), 0, 0);
  MDESCRIPT = ShownField(this, "MDESCRIPT");
  header->addWidget(MDESCRIPT, 0, 1);
  header->addWidget(new QLabel("Station:", this), 1, 0);
  MSTATIONREF = ShownField(this, "MSTATIONREF");
  header->addWidget(MSTATIONREF, 1, 1);
  header->setColumnStretch(2, 1);
  if (auto* box = qobject_cast<QBoxLayout*>(layout())) box->insertLayout(0, header);
  // There is no page 2; the list pages are not saved by Apply.
  peldll::TabEntry details{.caption = "Details", .id = 1, .symbol = "MACHINEFORM", .save = true};
  peldll::TabEntry actual{.caption = "Actual", .id = 3, .symbol = "MACHINEACTUAL", .menu = {4}};
  peldll::TabEntry batches{.caption = "Production Batches", .id = 4, .symbol = "MACHINEBATCH", .menu = {4}};
  SetATab({details, actual, batches}, false);
  AddDummies();
  PostInit();
  saveExitButton()->setDefault(true);
  resize(620, 360);
  GetData();
}

MACHINEDETAILS::~MACHINEDETAILS() {
  for (peldll::TabEntry& e : aTabs) delete e.page.data();
}

MACHINEFORM* MACHINEDETAILS::form() const { return qobject_cast<MACHINEFORM*>(pageOfId(1)); }

peldll::PelDataWindow* MACHINEDETAILS::CreatePage(const peldll::TabEntry& entry) {
  switch (entry.id) {
    case 1:
      return new MACHINEFORM(peldll::PageOf(this), ACTION, station_);
    case 3:
      return new MACHINEACTUAL(this, machine_.get());
    case 4:
      return new MACHINEBATCH(this, machine_.get());
    default:
      return nullptr;
  }
}

// --- the list pages

MACHINEACTUAL::MACHINEACTUAL(QObject* owner, xbase::DataServer* machine) : BrowseData(owner, nullptr, {}) {
  setObjectName("MACHINEACTUAL");
  setWindowTitle("Actual");
  machine_ = machine;
  setAMenu({4});
}

MACHINEBATCH::MACHINEBATCH(QObject* owner, xbase::DataServer* machine) : BrowseData(owner, nullptr, {}) {
  setObjectName("MACHINEBATCH");
  setWindowTitle("Production Batches");
  machine_ = machine;
  setAMenu({4});
}

void MACHINEDETAILS::showEvent(QShowEvent* event) {
  TabDataWindow::showEvent(event);
  gui::Later(this, [this] {
    if (MACHINEFORM* f = form()) f->MDESCRIPT->setFocus();
  });
}

void MACHINEDETAILS::GetData() {
  if (!MDESCRIPT) return;
  if (ACTION || !machine_->isOpen() || machine_->eof()) {
    MDESCRIPT->clear();
    MSTATIONREF->clear();
    return;
  }
  MDESCRIPT->setText(QString::fromStdString(runtime::Trim(machine_->fieldGet("DESCRIPT").text())));
  MSTATIONREF->setText(QString::fromStdString(StationName(machine_->fieldGet("STATIONREF").number())));
}

bool MACHINEDETAILS::ApplyButton() {
  const bool adding = ACTION;
  if (!TabDataWindow::ApplyButton()) return false;
  if (adding) {
    if (MACHINEFORM* f = form()) f->Added();
    AddDummies();
  }
  if (callerBrowser()) callerBrowser()->refresh();
  GetData();
  return true;
}

// --- the station's page

STATIONMACHINE::STATIONMACHINE(QObject* owner, double station)
    : PelDataWindow(owner, peldll::WindowRecord()), station_(station), machines_(std::make_shared<MACHINE>()) {
  setObjectName("STATIONMACHINE");
  setWindowTitle("Station Machines");
  auto* layout = new QVBoxLayout(this);
  grid_ = new peldll::BBROWSERCOLOR(this);
  layout->addWidget(grid_);
  if (machines_->isOpen() && machines_->setOrder("station")) {
    (void)machines_->table().setScope(xbase::ScopeEnd::kTop, runtime::Value(station_));
    (void)machines_->table().setScope(xbase::ScopeEnd::kBottom, runtime::Value(station_));
    (void)machines_->goTop();
    grid_->use(machines_.get(), {"DESCRIPT", "MACHINEREF"});
    if (auto* c = grid_->getColumn("DESCRIPT")) c->setCaption("Machine");
    if (auto* c = grid_->getColumn("MACHINEREF")) c->setCaption("Reference");
  }
  connect(grid_, &grid::GlassGrid::cellDoubleClicked, this, [this](grid::GridColumn*) { VIEWFORM(); });
  PostInit();
}

STATIONMACHINE::~STATIONMACHINE() { grid_->use(nullptr); }

MACHINEDETAILS* STATIONMACHINE::lastDetails() const { return last_.data(); }

MACHINEDETAILS* STATIONMACHINE::Open(bool isNew) {
  if (!isNew && (!machines_->isOpen() || machines_->eof())) return nullptr;
  auto* w = new MACHINEDETAILS(peldll::WindowOwner(owner()), machines_, {runtime::Value(isNew), runtime::Value(1.0)},
                               station_, grid_);
  w->setAttribute(Qt::WA_DeleteOnClose);
  peldll::ShowChildWindow(w);
  last_ = w;
  return w;
}

void STATIONMACHINE::VIEWFORM() { Open(false); }
void STATIONMACHINE::ADDRECORD() { Open(true); }

// --- the list

MACHINELIST::MACHINELIST(QObject* owner)
    : BrowseData(owner, nullptr, {}),
      machines_(std::make_shared<MACHINE>()),
      stations_(std::make_unique<STATIONLOOKUP>()) {
  setObjectName("MACHINELIST");
  setWindowTitle("List of Machines");
  (void)machines_->setOrder("descript");
  (void)machines_->goTop();
  oGrid->GridSet(1);
  peldll::BBROWSERCOLOR& g = *oGrid;
  g.use(machines_.get(), {"DESCRIPT", "MACHINEREF"});
  if (auto* c = g.getColumn("DESCRIPT")) c->setCaption("Descript");
  if (auto* c = g.getColumn("MACHINEREF")) c->setCaption("Reference");
  MACHINE& m = *machines_;
  STATIONLOOKUP& s = *stations_;
  auto* station = g.addColumn(grid::GridColumn("STATION", 'C', [&m, &s](xbase::DataServer&) {
    const double ref = m.fieldGet("STATIONREF").number();
    return runtime::Value(ref != 0 && s.seek(runtime::Value(ref)) ? s.fieldGet("DESCRIPT").text() : std::string());
  }));
  station->setCaption("Station");
  station->setLength(40);
  station->setWidth(200);
  g.openColumn(station, 2);
  g.SetColorCondition({});
  g.SetWindow({}, {32}, 0);
  setAMenu({3, 4, 32});
}

MACHINELIST::~MACHINELIST() { oGrid->use(nullptr); }

MACHINEDETAILS* MACHINELIST::lastDetails() const { return last_.data(); }

MACHINEDETAILS* MACHINELIST::Show(int page) {
  if (!machines_->isOpen() || machines_->eof()) return nullptr;
  auto* w = new MACHINEDETAILS(peldll::WindowOwner(owner()), machines_,
                               {runtime::Value(false), runtime::Value(static_cast<double>(page))}, 0, oGrid);
  w->setAttribute(Qt::WA_DeleteOnClose);
  peldll::ShowChildWindow(w);
  last_ = w;
  return w;
}

void MACHINELIST::ViewForm() { Show(1); }

}  // namespace didodevo::production
