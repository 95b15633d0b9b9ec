/*
 * Builds the station window: a header with the station's name, reference and statistics fields
 * above a set of tabs, one of which holds the movements and their tagging dialogs. The station's
 * kind, the module and the batch kind decide which tabs are offered, and CreatePage turns a tab's
 * id into a page for the station on record. The header's dates and priorities serve page 3 alone
 * and are switched off for the others. Tagging commands given to the window first bring up page 9,
 * which then carries them out. The pages must be gone before the station table closes.
 */
#include "didodevo/production/windows/station_window.h"

#include "peldll/windows/own_record.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "didodevo/production/windows/machine_window.h"
#include "didodevo/production/windows/station_pages.h"
#include "didodevo/production/windows/rack_list.h"
#include "didodevo/production/windows/item_summary.h"
#include "didodevo/production/windows/sample_dialogs.h"
#include "didodevo/production/windows/station_form.h"
#include "didodevo/production/windows/station_schedule.h"
#include "didodevo/production/windows/station_stats_page.h"
#include "didodevo/production/windows/tagging_dialog.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/colour_schemes.h"
#include "peldll/app/corvan_menu.h"
#include "peldll/windows/window_services.h"
#include "peldll/windows/standard_buttons.h"
#include "peldll/windows/styled_labels.h"
#include "platform/grid/glass_grid.h"
#include "platform/gui/command_timer.h"
#include "platform/runtime/strfuncs.h"
#include "peldll/windows/typed_date.h"

namespace didodevo::production {

namespace {

const std::vector<std::string> kColumns = {"DELREF", "ORDER",  "QTYIN",   "QTYOUT",
                                           "QTYRB",  "DATEIN", "DATEOUT", "PRODBATCH"};

std::shared_ptr<STATION> StationOn(double station) {
  auto table = std::make_shared<STATIONLOOKUP>();
  // When the station is not found, the table is moved past its last record, so that the window
  // sees no record instead of some other station's.
  if (table->isOpen() && !table->seek(runtime::Value(station))) (void)table->goBottom(), (void)table->skip();
  return table;
}

// Gives empty text when there is no station record to read.
std::string KindOf(STATION& s) { return s.isOpen() && !s.eof() ? s.fieldGet("STATTYPE").text() : std::string(); }

// Reads an optional number from the opening arguments; a missing entry or one of another type
// gives the fallback, and a fraction is cut off.
int ExtraInt(const runtime::Array& extra, size_t i, int fallback) {
  return i < extra.size() && extra[i].isNumber() ? static_cast<int>(extra[i].number()) : fallback;
}

}  // namespace

// Filters the tabs the window offers. An id accepted here needs its own case in CreatePage, which
// returns null for the rest.
bool StationPageBuilt(int id) {
  switch (id) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return true;
    default:
      return false;
  }
}

// --- the movement page

void PRODUCTIONITEMS::SetMenu(const std::vector<int>& codes) {
  // The base sets the menu first, so that the lines disabled for this station are applied on top
  // of it.
  PelDataWindow::SetMenu(codes);
  peldll::CorvanMenu* menu = peldll::ShellMenu();
  STATIONLOOKUP stations;
  if (!menu || !stations.seek(runtime::Value(station_)) || !stations.found()) return;
  // A column that does not hold a logical value counts as false.
  const auto flag = [&stations](const char* column) {
    const runtime::Value v = stations.fieldGet(column);
    return v.isLogic() && v.logic();
  };
  for (const std::string& symbol : DisabledTagLines(flag("LMONIN"), flag("LMONOUT"), flag("TSFLAG")))
    menu->DisableItemSymbol(symbol);
  // With Tagging Out open, "Print Delivery Docket(s)" answers here.
  if (qobject_cast<PRODUCTIONITEMTAGOUT*>(dialog_.data()) != nullptr) {
    for (const peldll::CorvanMenu::MethodRow& row : menu->METHODIDS) {
      if (row.symbol == "PRINTDELIVERYDOCKETS") menu->EnableItem(row.id);
    }
  }
}

PRODUCTIONITEMS::PRODUCTIONITEMS(QObject* owner, double station)
    : PelDataWindow(owner, peldll::WindowRecord()), station_(station) {
  setObjectName("PRODUCTIONITEMS");
  auto* layout = new QVBoxLayout(this);
  grid_ = new grid::GlassGrid(this);
  connect(grid_, &grid::GlassGrid::cellDoubleClicked, this, [this](grid::GridColumn*) { VIEWFORM(); });
  Refresh();
  layout->addWidget(grid_, 1);
  auto* buttons = new QHBoxLayout;
  auto* in = new QPushButton("Tag &In", this);
  auto* out = new QPushButton("Tag &Out", this);
  // event() finds the two buttons by these names, so they have to match there.
  in->setObjectName("TAGINTOSTATION");
  out->setObjectName("TAGOUTOFSTATION");
  buttons->addWidget(in);
  buttons->addWidget(out);
  buttons->addStretch();
  layout->addLayout(buttons);
  connect(in, &QPushButton::clicked, this, &PRODUCTIONITEMS::TAGINTOSTATION);
  connect(out, &QPushButton::clicked, this, &PRODUCTIONITEMS::TAGOUTOFSTATION);
  // Station 0 means there is no station on file, for instance while one is being added, so there
  // is nothing to tag at.
  const bool found = station_ != 0;
  in->setEnabled(found);
  out->setEnabled(found);
  PostInit();
}

namespace {
// The page's own key: Alt I tags in, Alt O out; nothing else.
int TagKey(QEvent* event) {
  // Qt sends ShortcutOverride ahead of the key press, and event() needs to recognise both.
  if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) return 0;
  auto* key = static_cast<QKeyEvent*>(event);
  if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier) return 0;
  return key->key() == Qt::Key_I || key->key() == Qt::Key_O ? key->key() : 0;
}
}  // namespace

// Accepting the ShortcutOverride makes Qt deliver the key as a normal key press, not as a
// shortcut. The button is clicked on the key press only, so one stroke tags once. With the button
// disabled, the event goes on to the base class.
bool PRODUCTIONITEMS::event(QEvent* event) {
  if (const int key = TagKey(event); key != 0) {
    auto* button = findChild<QPushButton*>(key == Qt::Key_I ? "TAGINTOSTATION" : "TAGOUTOFSTATION");
    if (button != nullptr && button->isEnabled()) {
      event->accept();
      if (event->type() == QEvent::KeyPress) button->click();
      return true;
    }
  }
  return PelDataWindow::event(event);
}

// The dialog goes first because its callback calls Refresh on this page. The grid then lets go of
// the table that moves_ owns.
PRODUCTIONITEMS::~PRODUCTIONITEMS() {
  if (dialog_) dialog_->close();
  grid_->use(nullptr);
}

void PRODUCTIONITEMS::Refresh() {
  // The tags wrote through the dialog's own tables: the rows are read
  // through a table object opened afresh.
  auto moves = std::make_unique<PRODITEM>();
  if (!moves->isOpen() || !moves->setOrder("statdel")) {
    // Without the table or its order the grid is left empty; moves_ still takes the new object,
    // and VIEWFORM checks that it is open before reading.
    grid_->use(nullptr);
    moves_ = std::move(moves);
    return;
  }
  // The station number is padded to six characters to match the index key, so 42 becomes four
  // spaces and 42. The same key at both ends of the scope keeps the rows to this station.
  const std::string key = runtime::Str(station_, 6);
  (void)moves->table().setScope(xbase::ScopeEnd::kTop, runtime::Value(key));
  (void)moves->table().setScope(xbase::ScopeEnd::kBottom, runtime::Value(key));
  (void)moves->goTop();
  grid_->use(moves.get(), kColumns);
  // Comes after the grid has switched over, as it destroys the table shown before.
  moves_ = std::move(moves);
}

// One tagging dialog is open at a time, so an earlier one is closed first. The dialog gets Refresh
// as its callback, through which the grid picks up the new movements.
void PRODUCTIONITEMS::TAGINTOSTATION() {
  if (station_ == 0) return;
  if (dialog_) dialog_->close();
  dialog_ = new PRODUCTIONITEMTAGIN(this, station_, [this] { Refresh(); });
  dialog_->show();
  dialog_->MDELREF()->setFocus();
}

void PRODUCTIONITEMS::TAGOUTOFSTATION() {
  if (station_ == 0) return;
  if (dialog_) dialog_->close();
  dialog_ = new PRODUCTIONITEMTAGOUT(this, station_, [this] { Refresh(); });
  dialog_->show();
  dialog_->MDELREF()->setFocus();
  // Set again now that dialog_ is the Tagging Out dialog, because SetMenu enables the docket line
  // only while it is.
  SetMenu();
}

void PRODUCTIONITEMS::VIEWATTACHEDFILE() {
  if (station_ == 0) return;
  if (dialog_) dialog_->close();
  dialog_ = new PRODUCTIONITEMVIEW(this, station_, [this] { Refresh(); });
  dialog_->show();
  dialog_->MDELREF()->setFocus();
}

// Does nothing unless Tagging Out is the dialog that is open.
void PRODUCTIONITEMS::PRINTDELIVERYDOCKETS() {
  if (auto* out = qobject_cast<PRODUCTIONITEMTAGOUT*>(dialog_.data())) out->PRINTDELIVERYDOCKETS();
}

void PRODUCTIONITEMS::VIEWFORM() {
  if (!moves_ || !moves_->isOpen() || moves_->eof()) return;
  STATIONLOOKUP s;
  // The summary still opens when the station cannot be found, with an empty kind.
  const std::string kind = s.isOpen() && s.setOrder("reference") && s.seek(runtime::Value(station_))
                               ? s.fieldGet("STATTYPE").text()
                               : std::string();
  auto* summary = new ITEMSUMMARY(this, moves_->fieldGet("DELREF").number(), kind);
  summary->show();
}

// --- the window

STATIONDETAILS::STATIONDETAILS(QWidget* parent, double station, int page)
    : STATIONDETAILS(parent, StationOn(station), {false, page, 0}, nullptr) {}

// The base class receives the station table and station_ is taken back from it, so window and base
// work on the same record.
STATIONDETAILS::STATIONDETAILS(QObject* owner, std::shared_ptr<STATION> station, const runtime::Array& extra,
                               peldll::BBROWSERCOLORBASE* caller)
    : TabDataWindow(owner, peldll::OwnRecordTable(station), extra, caller), station_(OwnTable<STATION>()) {
  setObjectName("STATIONDETAILS");
  setWindowTitle("Station Details");
  SetCaption("Station Details");
  const std::string kind = KindOf(*station_);
  // The third opening argument may name the batch kind. When it is missing or 0, as from the other
  // constructor, the kind is worked out from the station's own kind.
  batchKind_ = ExtraInt(extra, 2, 0);
  if (batchKind_ == 0) batchKind_ = BatchMenuKind(kind);

  auto* header = new QGridLayout;
  MDESCRIPT = new peldll::PelFixedTextBL(this);
  MDESCRIPT->setObjectName("MDESCRIPT");
  header->addWidget(MDESCRIPT, 0, 0, 1, 2);
  header->addWidget(new peldll::PelFixedText(this, "Reference No.:"), 1, 0);
  MSTATIONREF = new QLineEdit(this);
  MSTATIONREF->setObjectName("MSTATIONREF");
  MSTATIONREF->setEnabled(false);
  MSTATIONREF->setMaximumWidth(90);
  header->addWidget(MSTATIONREF, 1, 1);
  // Puts the caption in the given column and the edit in the next: Start and End take columns 4
  // and 5, which leaves 6 for the button.
  const auto field = [this, header](const char* caption, const char* name, int column, int row) {
    header->addWidget(new peldll::PelFixedText(this, caption), row, column);
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    e->setMaximumWidth(90);
    header->addWidget(e, row, column + 1);
    return e;
  };
  MLOW = field("Low P:", "MLOW", 2, 0);
  MHIGH = field("High P:", "MHIGH", 2, 1);
  MSDATE = field("Start:", "MSDATE", 4, 0);
  MEDATE = field("End:", "MEDATE", 4, 1);
  CALCULATEBUTTON = new QPushButton("Calculate Stats", this);
  CALCULATEBUTTON->setObjectName("CALCULATEBUTTON");
  connect(CALCULATEBUTTON, &QPushButton::clicked, this, &STATIONDETAILS::CALCULATE);
  header->addWidget(CALCULATEBUTTON, 1, 6);
  header->setColumnStretch(1, 1);
  // Position 0 puts the header above whatever the base class has already laid out.
  if (auto* box = qobject_cast<QBoxLayout*>(layout())) box->insertLayout(0, header);

  std::vector<peldll::TabEntry> entries;
  for (const StationTab& t : StationTabs(peldll::ModuleID(), kind, batchKind_)) {
    if (!StationPageBuilt(t.id)) continue;
    peldll::TabEntry e;
    e.caption = t.caption;
    e.id = t.id;
    e.symbol = t.symbol;
    e.save = t.save;
    e.menu = t.menu;
    entries.push_back(std::move(e));
  }
  SetATab(std::move(entries), true);
  AddDummies();
  PostInit();
  // Outside Utilities the window shows the station's work and changes nothing.
  if (peldll::ModuleID() != kModuleUtilities) SaveNothingHere();
  // Sets the header fields for the tab the window opens on.
  if (SETTAB == 3) {
    STATSCONTROLSENABLE();
  } else {
    STATSCONTROLSKILL();
  }
  saveExitButton()->setDefault(true);
  // Wide enough for the page the station opens on: at 1366 its labels stand whole, no sideways scroll.
  resize(sizeHint().expandedTo(QSize(900, 560)));
  GetData();
}

// A tab whose page was never made holds a null pointer, which delete accepts.
STATIONDETAILS::~STATIONDETAILS() {
  // The pages let go of their tables before the station table closes.
  for (peldll::TabEntry& e : aTabs) delete e.page.data();
}

// Returns 0 while a station is being added or when there is no record; the movement page takes 0
// as no station and disables tagging.
double STATIONDETAILS::station() const {
  return station_->isOpen() && !station_->eof() && !ACTION ? station_->fieldGet("STATIONREF").number() : 0;
}

peldll::PelDataWindow* STATIONDETAILS::CreatePage(const peldll::TabEntry& entry) {
  switch (entry.id) {
    case 1:
      return new STATIONFORM(peldll::PageOf(this), ACTION);
    case 2:
      return new STATIONMACHINE(this, station());
    case 3: {
      StationRates rates;
      // The fields count from 1 and the array from 0: UPD1 goes to upd[0] and UPD5 to upd[4].
      for (int i = 0; i < 5; ++i) rates.upd[i] = station_->fieldGet("UPD" + std::to_string(i + 1)).number();
      rates.shiftDay = station_->fieldGet("SHIFTDAY").number();
      rates.shiftHours = station_->fieldGet("SHIFTHOURS").number();
      auto* page = new STATIONSTATS(this, station(), KindOf(*station_), rates);
      STATSCONTROLSENABLE();
      return page;
    }
    // These five tabs share one page class, which is told them apart by the id passed to it.
    case 4:
    case 5:
    case 6:
    case 13:
    case 14:
      return new STATIONSCHEDULE(this, station(), KindOf(*station_), entry.id,
                                 runtime::Trim(station_->fieldGet("DESCRIPT").text()) + " " + entry.caption);
    case 7:
      return new STATIONBATCH(this, station());
    case 8:
      return new STATIONSERVICE(this, station());
    case 9:
      return new PRODUCTIONITEMS(this, station());
    case 10:
      return new STATIONREBATCH(this, station());
    case 11:
      return new STATIONSAMPLE(this, station());
    case 12:
      return new STATIONSTOCK(this, station(), station_->fieldGet("DESCRIPT").text());
    case 15:
      return new RACKLIST(this, station(), station_->fieldGet("DESCRIPT").text());
    default:
      return nullptr;
  }
}

// Null until page 9 has been made, so callers have to test it.
PRODUCTIONITEMS* STATIONDETAILS::movementPage() const { return qobject_cast<PRODUCTIONITEMS*>(pageOfId(9)); }

grid::GlassGrid* STATIONDETAILS::movements() const {
  PRODUCTIONITEMS* page = movementPage();
  return page ? page->movements() : nullptr;
}

PRODUCTIONITEMTAG* STATIONDETAILS::tagging() const {
  PRODUCTIONITEMS* page = movementPage();
  return page ? page->tagging() : nullptr;
}

STATIONFORM* STATIONDETAILS::form() const { return qobject_cast<STATIONFORM*>(pageOfId(1)); }

void STATIONDETAILS::ShowPage(int tab) {
  SETTAB = tab;
  SelectTab();
}

// Does nothing when the station has no movement tab. The tab is selected before the page is asked
// for, because the page may not exist until then.
void STATIONDETAILS::TAGINTOSTATION() {
  if (!entryOfId(9)) return;
  ShowPage(9);
  if (PRODUCTIONITEMS* page = movementPage()) page->TAGINTOSTATION();
}

void STATIONDETAILS::VIEWATTACHEDFILE() {
  if (!entryOfId(9)) return;
  ShowPage(9);
  if (PRODUCTIONITEMS* page = movementPage()) page->VIEWATTACHEDFILE();
}

void STATIONDETAILS::TAGOUTOFSTATION() {
  if (!entryOfId(9)) return;
  ShowPage(9);
  if (PRODUCTIONITEMS* page = movementPage()) page->TAGOUTOFSTATION();
}

// Does not switch tabs: dockets come from a Tagging Out dialog, and without the movement page
// there can be none.
void STATIONDETAILS::PRINTDELIVERYDOCKETS() {
  if (PRODUCTIONITEMS* page = movementPage()) page->PRINTDELIVERYDOCKETS();
}

QString STATIONDETAILS::CURRENTTABCAPTION() const {
  const int i = oTabControl ? oTabControl->currentIndex() : -1;
  return i < 0 ? QString() : oTabControl->tabText(i);
}

// Acts only once the statistics page exists, and stops if either date is not accepted. Priority
// text that is not a whole number is read as 0.
void STATIONDETAILS::CALCULATE() {
  if (auto* page = qobject_cast<STATIONSTATS*>(pageOfId(3))) {
    runtime::Date start, end;
    if (!peldll::DateTyped(MSDATE, &start) || !peldll::DateTyped(MEDATE, &end)) return;
    page->CALCULATEBUTTON(start, end, MLOW->text().toInt(), MHIGH->text().toInt());
  }
}

// Enabling also resets the fields: both dates become today and the priorities 99 and 0, so
// anything typed earlier is lost.
void STATIONDETAILS::STATSCONTROLSENABLE() {
  for (QWidget* w : std::initializer_list<QWidget*>{MLOW, MHIGH, MSDATE, MEDATE, CALCULATEBUTTON}) w->setEnabled(true);
  const QString today = QString::fromStdString(runtime::DTOC(runtime::Date::Today()));
  MSDATE->setText(today);
  MEDATE->setText(today);
  MLOW->setText("99");
  MHIGH->setText("0");
}

void STATIONDETAILS::STATSCONTROLSKILL() {
  for (QWidget* w : std::initializer_list<QWidget*>{MLOW, MHIGH, MSDATE, MEDATE, CALCULATEBUTTON}) w->setEnabled(false);
}

// MLOW is still null until the header has been built, so a call before that must not reach the
// fields.
void STATIONDETAILS::SetButtonsForTab() {
  if (SETTAB == 3) {
    STATSCONTROLSENABLE();
  } else if (MLOW) {
    STATSCONTROLSKILL();
  }
}

void STATIONDETAILS::showEvent(QShowEvent* event) {
  TabDataWindow::showEvent(event);
  // The focus is set after the show event has been dealt with, and only when the station form is
  // the current page.
  gui::Later(this, [this] {
    if (STATIONFORM* f = qobject_cast<STATIONFORM*>(currentPage())) {
      if (QLineEdit* e = f->Edit("MDESCRIPT")) e->setFocus();
    }
  });
}

void STATIONDETAILS::GetData() {
  // Returns quietly while the header labels do not exist yet.
  if (!MDESCRIPT) return;
  // While adding, or with no record, the header is cleared so that it does not keep showing an
  // earlier station.
  if (ACTION || !station_->isOpen() || station_->eof()) {
    MDESCRIPT->clear();
    MSTATIONREF->clear();
    return;
  }
  MDESCRIPT->setText(QString::fromStdString(runtime::Trim(station_->fieldGet("DESCRIPT").text())));
  MSTATIONREF->setText(QString::fromStdString(runtime::NTrim(station_->fieldGet("STATIONREF").number())));
}

bool STATIONDETAILS::ApplyButton() {
  // Read before the base class saves, since afterwards ACTION may no longer tell that this was a
  // new station.
  const bool adding = ACTION;
  if (!TabDataWindow::ApplyButton()) return false;
  if (adding) {
    if (STATIONFORM* f = form()) f->Added();
    // The station is on file: the other pages are offered.
    AddDummies();
  }
  // The list the window was opened from, if there is one, is refreshed to show the saved values.
  if (callerBrowser()) callerBrowser()->refresh();
  GetData();
  return true;
}

}  // namespace didodevo::production
