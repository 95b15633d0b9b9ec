/*
 * Maintains production streams, from a list of them down to the services linked to one. The list
 * opens a details window, which works on a stream table of its own and builds its two pages by tab
 * id. The table of station kinds, kKinds, drives both the station boxes on the details page and
 * the station columns in the list. The links page shows the rows of one stream and reloads when
 * its picker finishes or a delete has gone through. Adding and deleting links run inside a
 * ScopedChange, and their commit is reached only when each step before it succeeded.
 */
#include "didodevo/production/windows/stream_window.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <set>

#include "didodevo/business/app_getters.h"
#include "didodevo/business/check_security.h"
#include "didodevo/data/production/pssslink.h"
#include "didodevo/data/production/pstream.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/settings/security_word.h"
#include "didodevo/production/station_picks.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/scoped_change.h"
#include "helpers/pel3dll/record_lock.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/own_record.h"
#include "peldll/windows/standard_buttons.h"
#include "peldll/windows/window_services.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::production {

namespace {

// Ties a stream field that holds a station reference to its caption, to the station kind whose
// stations may fill it, and to the object name of its box on the details page.
struct StreamKind {
  const char* field;
  const char* caption;
  const char* kind;
  const char* control;
};
// The order here is the order on screen, for the boxes and the columns alike. A field added here
// must exist in PSTREAM, as both Bind and the list read it by name.
const StreamKind kKinds[] = {{"CUT", "Cutting", "1", "MCUT"},
                             {"WASHING", "Washing", "7", "MWASH"},
                             {"PAINTING", "Painting", "6", "MPAINT"},
                             {"TOUGH", "Toughening", "3", "MTOUGH"},
                             {"ASSEMBLY", "Assembly", "5", "MASSEMBLY"},
                             {"DESPATCH", "Despatch", "4", "MDESPATCH"}};

// Cutting and Despatch have no setting here and always count as in use. Only the list asks this;
// the details page builds a box for all six kinds.
bool KindInUse(const std::string& field) {
  if (field == "WASHING") return !GETNOSWASH();
  if (field == "PAINTING") return !GETNOSPAINT();
  if (field == "TOUGH") return !GETNOSTOUGH();
  if (field == "ASSEMBLY") return !GETNOSASSEM();
  return true;
}

// The same key at both ends narrows the table to the rows with exactly that key in the current
// order, so an order must be set first.
void Scope(xbase::Table& t, const std::string& key) {
  (void)t.setScope(xbase::ScopeEnd::kTop, runtime::Value(key));
  (void)t.setScope(xbase::ScopeEnd::kBottom, runtime::Value(key));
}

}  // namespace

// The seek moves the table passed in, so callers hand over a lookup table whose position they do
// not depend on. Reference 0, a closed table and an unknown station all give "Nil". The name comes
// back untrimmed.
std::string SHOWSTATION(STATIONLOOKUP& stations, double station) {
  if (station == 0 || !stations.isOpen() || !stations.seek(runtime::Value(station))) return "Nil";
  return stations.fieldGet("DESCRIPT").text();
}

// --- the details page

PRODUCTIONSTREAMFORM::PRODUCTIONSTREAMFORM(peldll::PageOf page, bool newStream) : NewRecordPage(page, newStream) {
  setObjectName("PRODUCTIONSTREAMFORM");
  auto* layout = new QGridLayout(this);
  int row = 0;
  layout->addWidget(new QLabel("Name:", this), row, 0);
  MSTREAMNAME = new QLineEdit(this);
  MSTREAMNAME->setObjectName("MSTREAMNAME");
  MSTREAMNAME->setMaxLength(50);
  layout->addWidget(MSTREAMNAME, row++, 1);
  Bind(MSTREAMNAME, "STREAMNAME");
  for (const StreamKind& k : kKinds) {
    auto* box = new QComboBox(this);
    box->setObjectName(k.control);
    // Sorted by trimmed name without regard to case, so " bench" comes before "Cutter". The sort
    // is stable: equal names keep the order STATIONSLIST gave them.
    std::vector<StationPick> picks = STATIONSLIST(k.kind);
    std::stable_sort(picks.begin(), picks.end(), [](const StationPick& a, const StationPick& b) {
      return runtime::Upper(runtime::Trim(a.first)) < runtime::Upper(runtime::Trim(b.first));
    });
    // The reference goes in as the item's data, since two stations may share a name and the text
    // alone could not tell them apart.
    for (const auto& [name, ref] : picks)
      box->addItem(QString::fromStdString(runtime::Trim(name)), static_cast<int>(ref));
    peldll::StoreItemData(box);
    box->setCurrentIndex(-1);
    Bind(box, k.field);
    // Keyed by field name, which is how Station() finds the box again.
    stations_[k.field] = box;
    layout->addWidget(new QLabel(QString(k.caption) + ":", this), row, 0);
    layout->addWidget(box, row++, 1);
  }
  OESELECTBOX = new QCheckBox("Allow Order Entry Selection:", this);
  OESELECTBOX->setObjectName("OESELECTBOX");
  OESELECTBOX->setLayoutDirection(Qt::RightToLeft);
  Bind(OESELECTBOX, "OESELECT");
  layout->addWidget(OESELECTBOX, row++, 0, 1, 2, Qt::AlignLeft);
  layout->setRowStretch(row, 1);
  layout->setColumnStretch(2, 1);
  // Comes last, when the controls have been created and bound.
  PostInit();
}

// Uses find because indexing the map would add an empty entry for an unknown field; such a field
// gives nullptr.
QComboBox* PRODUCTIONSTREAMFORM::Station(const std::string& field) const {
  auto it = stations_.find(field);
  return it == stations_.end() ? nullptr : it->second;
}

// A new stream needs its number in the record before the base class saves the bound fields. If no
// number can be drawn, the save ends here with false and the base save does not run. An existing
// stream keeps the number it has.
bool PRODUCTIONSTREAMFORM::SaveData(xbase::DataServer& s) {
  if (adding()) {
    // The next stream number, the branch settings held while it is drawn.
    GLASS glass;
    if (!peldll::PutNextNumber(glass, "GLASS", "STREAMREF", s, "STREAMREF")) return false;
  }
  return PelDataWindow::SaveData(s);
}

// --- the service links page

PSSERVICE::PSSERVICE(QObject* owner, double stream) : PelDataWindow(owner, peldll::WindowRecord()), stream_(stream) {
  setObjectName("PSSERVICE");
  auto* layout = new QVBoxLayout(this);
  grid_ = new peldll::BBROWSERCOLOR(this);
  // Several rows can be marked at once, and DeleteRecord takes them all together.
  grid_->setSelectionMode(grid::SelectionMode::kMultiple);
  layout->addWidget(grid_);
  Reload();
  PostInit();
}

// The grid is a child widget and outlives links_, so it is detached before the table is destroyed.
PSSERVICE::~PSSERVICE() { grid_->use(nullptr); }

// Opens a fresh table each time instead of moving the old one, so links just added or deleted show
// up.
void PSSERVICE::Reload() {
  auto links = std::make_unique<PSSSLINK>();
  if (links->isOpen() && links->setOrder("streamref")) {
    // The key is the reference padded to three places, as the order expects: stream 7 becomes "
    // 7". A page built for a new stream has stream_ 0 and so scopes to "  0".
    Scope(links->table(), runtime::Str(stream_, 3));
    (void)links->goTop();
    grid_->use(links.get(), {"SERVICENAM"});
    if (auto* c = grid_->getColumn("SERVICENAM")) c->setCaption("Service");
  } else {
    grid_->use(nullptr);
  }
  // Replacing links_ destroys the old table, so this must follow the use calls above, which have
  // already taken the grid off it. A table that failed to open is kept too, which is why
  // DeleteRecord tests isOpen.
  links_ = std::move(links);
}

// The dialog is opened without waiting for it, so the reload hangs on its finished signal, which
// comes after Save and after Cancel. Naming this page as the receiver drops the connection if the
// page goes first.
void PSSERVICE::ADDRECORD() {
  auto* d = new PSSLINKFORM(this, stream_);
  d->setAttribute(Qt::WA_DeleteOnClose);
  connect(d, &QDialog::finished, this, [this] { Reload(); });
  dialog_ = d;
  d->open();
}

void PSSERVICE::DeleteRecord() {
  if (!links_ || !links_->isOpen()) return;
  // Marked rows win; with none marked, the current row is taken. The question is asked only once
  // there is something to delete.
  std::vector<uint32_t> rows = grid_->selectedRecnos();
  if (rows.empty() && !links_->eof()) rows.push_back(links_->recNo());
  if (rows.empty()) return;
  if (!peldll::AskDeleteRecords("Confirm Delete Highlighted Service(s)?")) return;
  // All the rows go in one change. If the second of three cannot be locked, the method returns
  // before the commit and the grid is not reloaded.
  pel2dll::ScopedChange change;
  for (uint32_t r : rows) {
    if (change.lock(*links_, r) == 0 || !change.deleteRecord(*links_, r)) return;
  }
  (void)change.commit();
  Reload();
}

PSSLINKFORM::PSSLINKFORM(QWidget* owner, double stream) : QDialog(owner), stream_(stream) {
  setObjectName("PSSLINKFORM");
  setWindowTitle("Production Stream Service Link Add");
  auto* layout = new QVBoxLayout(this);
  SERVICEBOX = new QListWidget(this);
  SERVICEBOX->setObjectName("SERVICEBOX");
  SERVICEBOX->setSelectionMode(QAbstractItemView::MultiSelection);
  SERVICEBOX->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Sorting moves items as they are added, so a row's index says nothing about table order; the
  // service reference is therefore kept in the item's user data.
  SERVICEBOX->setSortingEnabled(true);
  {
    // The services done at a station.
    SERVICE services;
    for (bool more = services.goTop(); more && services.isOpen() && !services.eof(); more = services.skip()) {
      // A service with no station cannot be linked to a stream, so it is not offered.
      if (services.fieldGet("STATIONREF").number() == 0) continue;
      auto* item = new QListWidgetItem(QString::fromStdString(runtime::Trim(services.fieldGet("TYPE").text())));
      item->setData(Qt::UserRole, services.fieldGet("SERVICEREF").number());
      SERVICEBOX->addItem(item);
    }
  }
  layout->addWidget(SERVICEBOX);
  auto* buttons = new QHBoxLayout;
  auto* save = new QPushButton("Save", this);
  auto* cancel = new QPushButton("Cancel", this);
  auto* all = new QPushButton("Select All", this);
  auto* clear = new QPushButton("Clear Selection", this);
  for (QPushButton* b : {save, cancel, all, clear}) buttons->addWidget(b);
  layout->addLayout(buttons);
  save->setDefault(true);
  // Closes only when the links were saved; after a refusal the dialog stays open with its
  // selection.
  connect(save, &QPushButton::clicked, this, [this] {
    if (SAVEBUTTON()) accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(all, &QPushButton::clicked, this, &PSSLINKFORM::SELECTALLBUTTON);
  connect(clear, &QPushButton::clicked, this, &PSSLINKFORM::CLEARBUTTON);
}

// Links each selected service that the stream does not have yet. The order matters: find the
// stream, lock it, check it again, read its present links, then append. It returns true only if
// the commit succeeds.
bool PSSLINKFORM::SAVEBUTTON() {
  PSSSLINK links;
  PSTREAM streams;
  // The stream, held while its links are added: one another workstation
  // deleted since takes none.
  if (!streams.setOrder("streamref") || !streams.seek(runtime::Value(stream_)) || streams.eof()) {
    pel2dll::WarningMessage(pel3dll::kDeletedElsewhereText);
    return false;
  }
  pel2dll::ScopedChange change;
  if (change.lock(streams, pel3dll::Rank::kHeader) == 0 || !change.reads(links)) return false;
  // The stream was found before it was locked, and another workstation may have deleted it in
  // between, so the mark is tested again now that the record is held.
  if (streams.deleted()) {
    change.fail({xbase::Code::kFailed, pel3dll::kDeletedElsewhereText});
    return false;
  }
  // What the stream has linked now: a service another workstation linked
  // meanwhile is not linked twice.
  std::set<double> linked;
  for (bool more = links.goTop(); more && !links.eof(); more = links.skip()) {
    if (!links.deleted() && links.fieldGet("STREAMREF").number() == stream_)
      linked.insert(links.fieldGet("SERVICEREF").number());
  }
  // A walk that did not finish would leave the set short and let a service be linked twice, so the
  // save stops here.
  if (!change.walked(links)) return false;
  for (int i = 0; i < SERVICEBOX->count(); ++i) {
    QListWidgetItem* item = SERVICEBOX->item(i);
    if (!item->isSelected() || linked.count(item->data(Qt::UserRole).toDouble()) != 0) continue;
    // Record number 0 means the append was refused. Any refusal leaves before the commit, so the
    // selected services are linked together or not at all.
    const uint32_t rec = change.append(links);
    if (rec == 0 || !change.put(links, rec, "SERVICEREF", runtime::Value(item->data(Qt::UserRole).toDouble())) ||
        !change.put(links, rec, "SERVICENAM", runtime::Value(item->text().toStdString())) ||
        !change.put(links, rec, "STREAMREF", runtime::Value(stream_)))
      return false;
  }
  return change.commit();
}

void PSSLINKFORM::SELECTALLBUTTON() { SERVICEBOX->selectAll(); }
void PSSLINKFORM::CLEARBUTTON() { SERVICEBOX->clearSelection(); }

// --- the window

PSTREAMDETAILS::PSTREAMDETAILS(QObject* owner, std::shared_ptr<PSTREAM> stream, const runtime::Array& extra,
                               peldll::BBROWSERCOLORBASE* caller)
    : RecordDetails(owner, peldll::OwnRecordTable(stream), extra, caller, "Production Stream Details"),
      stream_(OwnTable<PSTREAM>()) {
  setObjectName("PSTREAMDETAILS");
  MDESCRIPT = AddHeaderName("Production Stream:", "STREAMNAME");
  // The ids 1 and 2 must match the cases in CreatePage and the lookups in form() and services().
  peldll::TabEntry details;
  details.caption = "Details";
  details.id = 1;
  details.symbol = "PRODUCTIONSTREAMFORM";
  details.save = true;
  peldll::TabEntry services;
  services.caption = "Service Stations";
  services.id = 2;
  services.symbol = "PSSERVICE";
  services.menu = {4, 1};
  FinishTabs({details, services}, {560, 420});
}

// The pages are deleted here, while stream_ and the rest of this window still exist, and not left
// to the base class. A tab without a page holds a null pointer, for which delete does nothing.
PSTREAMDETAILS::~PSTREAMDETAILS() {
  for (peldll::TabEntry& e : aTabs) delete e.page.data();
}

// Both give nullptr while the page does not exist.
PRODUCTIONSTREAMFORM* PSTREAMDETAILS::form() const { return qobject_cast<PRODUCTIONSTREAMFORM*>(pageOfId(1)); }
PSSERVICE* PSTREAMDETAILS::services() const { return qobject_cast<PSSERVICE*>(pageOfId(2)); }

// SelectTab takes no argument and works from SETTAB, so the tab has to be set first.
void PSTREAMDETAILS::ShowPage(int tab) {
  SETTAB = tab;
  SelectTab();
}

peldll::PelDataWindow* PSTREAMDETAILS::CreatePage(const peldll::TabEntry& entry) {
  switch (entry.id) {
    case 1:
      return new PRODUCTIONSTREAMFORM(peldll::PageOf(this), ACTION);
    case 2:
      // The condition covers both tests: a new stream, or a table at its end, gives 0, and only
      // otherwise is the reference read from the current record.
      return new PSSERVICE(this, ACTION || stream_->eof() ? 0 : stream_->fieldGet("STREAMREF").number());
    default:
      return nullptr;
  }
}

// --- the list

PRODUCTIONSTREAMLIST::PRODUCTIONSTREAMLIST(QObject* owner)
    : BrowseData(owner, nullptr, {}),
      streams_(std::make_shared<PSTREAM>()),
      stations_(std::make_unique<STATIONLOOKUP>()) {
  setObjectName("PRODUCTIONSTREAMLIST");
  setWindowTitle("Production Streams");
  (void)streams_->setOrder("streamname");
  (void)streams_->goTop();
  oGrid->GridSet(1);
  peldll::BBROWSERCOLOR& g = *oGrid;
  g.use(streams_.get(), {"STREAMNAME", "STREAMREF", "OESELECT"});
  if (auto* c = g.getColumn("STREAMNAME")) c->setCaption("Production Stream");
  if (auto* c = g.getColumn("STREAMREF")) c->setCaption("Ref.");
  if (auto* c = g.getColumn("OESELECT")) c->setCaption("Order Entry Selection");
  // The station columns are placed from position 2 on, and pos advances only for a kind in use, so
  // skipped kinds leave no gap. Without Washing and Painting, Cutting takes 2, Toughening 3,
  // Assembly 4 and Despatch 5.
  int pos = 2;
  PSTREAM& s = *streams_;
  STATIONLOOKUP& st = *stations_;
  for (const StreamKind& k : kKinds) {
    if (!KindInUse(k.field)) continue;
    const std::string field = k.field;
    // A computed column, named "SCUT" for the field CUT, that turns the reference into the
    // station's name as it is drawn. The field name is captured by copy because it ends with the
    // loop pass; the two tables are captured by reference and must outlive the grid's use of them.
    auto* col = g.addColumn(grid::GridColumn(std::string("S") + k.field, 'C', [&s, &st, field](xbase::DataServer&) {
      return runtime::Value(SHOWSTATION(st, s.fieldGet(field).number()));
    }));
    col->setCaption(k.caption);
    col->setLength(40);
    col->setWidth(150);
    g.openColumn(col, pos++);
  }
  g.SetColorCondition({});
  g.SetWindow({}, {}, 1);
  setAMenu({3, 1, 4});
}

// Takes the grid off the stream table before streams_ and stations_ are destroyed, as the column
// functions read both.
PRODUCTIONSTREAMLIST::~PRODUCTIONSTREAMLIST() { oGrid->use(nullptr); }

PSTREAMDETAILS* PRODUCTIONSTREAMLIST::lastDetails() const { return last_.data(); }

// Viewing needs a current row and gives nullptr without one. Adding skips that test, so the first
// stream can be entered in an empty list. Passing oGrid lets the window refresh this list.
PSTREAMDETAILS* PRODUCTIONSTREAMLIST::Open(bool isNew) {
  if (!isNew && (!streams_->isOpen() || streams_->eof())) return nullptr;
  auto* w =
      new PSTREAMDETAILS(peldll::WindowOwner(owner()), streams_, {runtime::Value(isNew), runtime::Value(1.0)}, oGrid);
  w->setAttribute(Qt::WA_DeleteOnClose);
  peldll::ShowChildWindow(w);
  last_ = w;
  return w;
}

void PRODUCTIONSTREAMLIST::ViewForm() { Open(false); }
void PRODUCTIONSTREAMLIST::ADDRECORD() { Open(true); }

void PRODUCTIONSTREAMLIST::DeleteRecord() {
  // Deleting a stream is stream maintenance: the Utilities right.
  if (!CHECKSECURITY(didodevo::rights::kUtilities, true)) return;
  (void)DeleteRows({});
}

}  // namespace didodevo::production
