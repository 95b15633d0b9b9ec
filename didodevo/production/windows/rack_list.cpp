/*
 * Two linked grids show a station's racks and the slots of the rack under the cursor, with buttons
 * below that change the racks. Reload opens the rack table scoped to the station and hands it to
 * the left grid; each move there runs FollowRack, which does the same for the slots on the right.
 * The buttons gather their input, ask for confirmation, call the production function of the same
 * name and then Reload. Both grids read tables owned by this window, so a grid must let go of a
 * table before that table is destroyed.
 */
#include "didodevo/production/windows/rack_list.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include "didodevo/business/check_security.h"
#include "didodevo/data/settings/security_word.h"
#include "didodevo/production/rack_rules.h"
#include "didodevo/production/station_kinds.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/colour_schemes.h"
#include "helpers/pel2dll/message_sink.h"
#include "peldll/windows/number_validator.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::production {

namespace {

// The question through the program's message boxes.
bool Confirm(const char* caption, const char* text) {
  // The callers go on only when this is true.
  return pel2dll::CurrentMessageSink().AskDecision(caption, text, "Continue", "Cancel");
}

// A field for which the grid has no column is passed over.
void Caption(peldll::BBROWSERCOLOR& g, const char* field, const char* caption, int width) {
  if (auto* col = g.getColumn(field)) {
    col->setCaption(caption);
    col->setWidth(width);
  }
}

}  // namespace

// The grids and their signal must exist before Reload runs, because Reload fills both. The
// station's number and name are kept for later: the number makes the key of every Reload, and both
// go to ADDRACKS.
RACKLIST::RACKLIST(QObject* owner, double station, const std::string& descript)
    : PelDataWindow(owner, peldll::WindowRecord()), station_(station), descript_(descript) {
  setObjectName("RACKLIST");
  auto* layout = new QGridLayout(this);
  racksGrid_ = new peldll::BBROWSERCOLOR(this);
  racksGrid_->setObjectName("RACKBROWSER");
  racksGrid_->setSelectionMode(grid::SelectionMode::kMultiple);
  slotsGrid_ = new peldll::BBROWSERCOLOR(this);
  slotsGrid_->setObjectName("SLOTBROWSER");
  layout->addWidget(racksGrid_, 0, 0);
  layout->addWidget(slotsGrid_, 0, 1);
  layout->setColumnStretch(0, 1);
  layout->setColumnStretch(1, 2);
  auto* row = new QHBoxLayout;
  auto* racksLabel = new QLabel("Racks :", this);
  auto* slotsLabel = new QLabel("Slots :", this);
  const auto entry = [this](const char* name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    e->setAlignment(Qt::AlignRight);
    // The validator belongs to its edit and is destroyed with it.
    e->setValidator(new peldll::NumberValidator(2, 0, false, e));
    e->setMaximumWidth(50);
    return e;
  };
  MRACKS = entry("MRACKS");
  MSLOTS = entry("MSLOTS");
  addButton = new QPushButton("Add Racks", this);
  addButton->setObjectName("ADDRACKS");
  deleteButton = new QPushButton("Delete Racks", this);
  deleteButton->setObjectName("DELETERACKS");
  emptyButton = new QPushButton("Empty Racks", this);
  emptyButton->setObjectName("EMPTYRACKS");
  for (QWidget* w : std::initializer_list<QWidget*>{racksLabel, MRACKS, slotsLabel, MSLOTS, addButton, deleteButton})
    row->addWidget(w);
  row->addStretch();
  row->addWidget(emptyButton);
  layout->addLayout(row, 1, 0, 1, 2);
  connect(addButton, &QPushButton::clicked, this, &RACKLIST::ADDRACKS);
  connect(deleteButton, &QPushButton::clicked, this, &RACKLIST::DELETERACKS);
  connect(emptyButton, &QPushButton::clicked, this, &RACKLIST::EMPTYRACKS);
  // Racks are added and deleted in station maintenance only.
  if (peldll::ModuleID() != kModuleUtilities) {
    // The controls are hidden rather than left out, so the public pointers MRACKS, MSLOTS,
    // addButton and deleteButton stay valid in every module.
    for (QWidget* w : std::initializer_list<QWidget*>{racksLabel, MRACKS, slotsLabel, MSLOTS, addButton, deleteButton})
      w->hide();
  }
  // The record number in the signal is ignored: FollowRack reads the rack from the cursor of
  // racks_, which the grid shares.
  connect(racksGrid_, &grid::GlassGrid::currentChanged, this, [this](uint32_t) { FollowRack(); });
  Reload();
  PostInit();
}

// Members are destroyed before the child widgets, which go with the base class. Without these
// calls the grids would still point at the freed tables.
RACKLIST::~RACKLIST() {
  racksGrid_->use(nullptr);
  slotsGrid_->use(nullptr);
}

// Replaces the rack table with a freshly opened one. The grid is switched to the new table, or to
// none, before the old one is released by the move, so it is never left on a freed table.
void RACKLIST::Reload() {
  auto racks = std::make_unique<RACKS>();
  if (racks->isOpen() && racks->setOrder("station")) {
    // The same key at top and bottom leaves just this station's racks in view. For station 12 it
    // is the number 12 as text six wide.
    const std::string key = runtime::Str(station_, 6);
    (void)racks->table().setScope(xbase::ScopeEnd::kTop, runtime::Value(key));
    (void)racks->table().setScope(xbase::ScopeEnd::kBottom, runtime::Value(key));
    (void)racks->goTop();
    racksGrid_->use(racks.get(), {"RACKREF", "RACKNAME"});
    Caption(*racksGrid_, "RACKREF", "Rack #", 60);
    Caption(*racksGrid_, "RACKNAME", "Name", 100);
  } else {
    racksGrid_->use(nullptr);
  }
  // The table is kept even if it did not open, hence the isOpen tests elsewhere. FollowRack reads
  // racks_ and must come after the move.
  racks_ = std::move(racks);
  FollowRack();
}

// Builds a new slot table for the current rack in the same order as Reload: open, scope, show, and
// only then drop the old one.
void RACKLIST::FollowRack() {
  // With no table or no rack under the cursor, -1 is used as the key instead of a field read at
  // end of file.
  const double rack = racks_ && racks_->isOpen() && !racks_->eof() ? racks_->fieldGet("RACKREF").number() : -1;
  auto rackSlots = std::make_unique<SLOTS>();
  if (rackSlots->isOpen() && rackSlots->setOrder("rack")) {
    const std::string key = runtime::Str(rack, 6);
    (void)rackSlots->table().setScope(xbase::ScopeEnd::kTop, runtime::Value(key));
    (void)rackSlots->table().setScope(xbase::ScopeEnd::kBottom, runtime::Value(key));
    (void)rackSlots->goTop();
    slotsGrid_->use(rackSlots.get(), {"SLOTNUMBER", "ORDER", "DELREF", "DELREFA"});
    Caption(*slotsGrid_, "SLOTNUMBER", "Slot #", 60);
    Caption(*slotsGrid_, "ORDER", "Order", 120);
    Caption(*slotsGrid_, "DELREF", "Item", 120);
    Caption(*slotsGrid_, "DELREFA", "Owner", 120);
  } else {
    slotsGrid_->use(nullptr);
  }
  slots_ = std::move(rackSlots);
}

// Returns rack references, not record numbers. With records 4 and 9 selected, the result is the
// RACKREF of each; with none selected, that of the current rack; with no rack at all, an empty
// list.
std::vector<double> RACKLIST::Chosen() {
  std::vector<double> chosen;
  if (!racks_ || !racks_->isOpen()) return chosen;
  std::vector<uint32_t> recnos = racksGrid_->selectedRecnos();
  if (recnos.empty() && !racks_->eof()) recnos.push_back(racks_->recNo());
  // The grid shows this same table, so its position is remembered and put back after the loop has
  // moved through the records.
  const uint32_t at = racks_->recNo();
  for (uint32_t r : recnos) {
    if (racks_->goTo(r) && !racks_->eof()) chosen.push_back(racks_->fieldGet("RACKREF").number());
  }
  (void)racks_->goTo(at);
  return chosen;
}

// An empty or non-numeric entry reads as 0 and stops here before any question. With 3 and 20
// entered, 3 racks of 20 slots are asked for.
void RACKLIST::ADDRACKS() {
  const int n = MRACKS->text().toInt();
  const int s = MSLOTS->text().toInt();
  if (n <= 0 || s <= 0) return;
  if (!Confirm("Add Rack(s) and Slots", "Confirm Add Rack(s) and Slots")) return;
  (void)production::ADDRACKS(station_, descript_, n, s);
  Reload();
}

// The racks are collected first, then the right is checked, then the question asked, so a user
// without the right never sees the question.
void RACKLIST::DELETERACKS() {
  const std::vector<double> racks = Chosen();
  if (racks.empty()) return;
  if (!CHECKSECURITY(didodevo::rights::kUtilities, true)) return;
  if (!Confirm("Delete Rack(s) and Slots", "Confirm Delete Rack(s) and Slots")) return;
  (void)production::DELETERACKS(racks);
  Reload();
}

void RACKLIST::EMPTYRACKS() {
  const std::vector<double> racks = Chosen();
  if (racks.empty()) return;
  if (!Confirm("Empty Rack(s) and Slots", "Confirm Empty Selected Rack(s) and Their Slots")) return;
  (void)production::EMPTYRACKS(racks);
  // Reading the tables again also refreshes the slots grid, through FollowRack.
  Reload();
}

}  // namespace didodevo::production
