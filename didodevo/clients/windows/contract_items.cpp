/*
 * Lists a contract's items in a browser, deletes them, and opens a tabbed window to add or edit
 * one. The browser hands the window record numbers and its own grid, which the window refreshes
 * after a save. The save buttons and the template callback all lead to APPLYDATA, which writes the
 * line and its services through fresh tables in one change, then moves the window's items_ to the
 * saved line. ACTION says whether the next save appends or edits, and savedItem_ remembers which
 * line a later edit must go to.
 */
#include "didodevo/clients/windows/contract_items.h"
#include "didodevo/data/column_number.h"

#include <QCheckBox>
#include <QGridLayout>

#include "didodevo/business/app_getters.h"
#include "didodevo/stock/windows/stock_choosers.h"
#include "platform/richtext/notes_editor.h"
#include "didodevo/clients/contract_rules.h"
#include "didodevo/clients/windows/contract_service_links.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/orders/item_form_sizes.h"
#include "didodevo/orders/item_pricing.h"
#include "didodevo/orders/order_rules.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/scoped_change.h"
#include "peldll/app/decision.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/own_record.h"
#include "peldll/windows/window_services.h"
#include "platform/gui/modal_wait.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::clients {

namespace {}  // namespace

// The stock and size columns are computed, not fields: their getters hold items by reference and
// read whatever record it stands on. The table must therefore outlive its use by the grid.
void JOBITEMBROWSER(peldll::BBROWSERCOLOR& g, didodevo::JOBITEMLIST& items) {
  g.use(&items, {"DESCRIPT", "PIECES", "METRES", "DEBIT", "NETT", "COST", "SERVICES", "PURCHASE", "DELREF"});
  const std::pair<const char*, const char*> captions[] = {
      {"DESCRIPT", "Description"}, {"PIECES", "Quantity"},   {"METRES", "Metres"},
      {"DEBIT", "Debit"},          {"NETT", "Nett"},         {"COST", "Unit Cost"},
      {"SERVICES", "Services"},    {"PURCHASE", "Purchase"}, {"DELREF", "Ref."}};
  for (const auto& [field, caption] : captions) {
    // A field for which the grid has no column is passed over.
    if (auto* c = g.getColumn(field)) c->setCaption(caption);
  }
  if (auto* c = g.getColumn("DESCRIPT")) c->setWidth(200);
  auto* stock = g.addColumn(
      grid::GridColumn("STOCK", 'C', [&items](xbase::DataServer&) { return runtime::Value(items.SHOWSTOCK()); }));
  stock->setCaption("Stock");
  stock->setLength(50);
  stock->setWidth(200);
  g.openColumn(stock, 2);
  auto* size = g.addColumn(
      grid::GridColumn("SIZE", 'C', [&items](xbase::DataServer&) { return runtime::Value(items.SIZESTRING()); }));
  size->setCaption("Size");
  size->setLength(15);
  size->setWidth(70);
  g.openColumn(size, 5);
  g.SetWindow({}, {}, 4);
}

// --- JOBPROD

JOBPROD::JOBPROD(QObject* owner, didodevo::JOBITEMLIST& items, didodevo::JOB& contract, didodevo::CLIENTPARENT& client)
    : BrowseData(owner), items_(items), contract_(contract), client_(client) {
  setObjectName("JOBPROD");
  setWindowTitle("Items");
  JOBITEMBROWSER(*oGrid, items_);
  // DELETERECORD works on this multiple selection.
  oGrid->setSelectionMode(grid::SelectionMode::kMultiple);
  items_.goTop();
  oGrid->goTop();
}

// Detaches the grid from the table before the members and the base class are destroyed, so the
// grid no longer reads through items_.
JOBPROD::~JOBPROD() { oGrid->use(nullptr); }

void JOBPROD::ADDRECORD() {
  if (contract_.eof()) return;
  // Record 0 with the new flag set opens an empty item; the contract goes by record number, and
  // the grid is passed so that it can be refreshed after a save.
  auto* w = new CONTRACTITEMDETAILS(peldll::WindowOwner(owner()), 0, true, contract_.recNo(), oGrid);
  w->setAttribute(Qt::WA_DeleteOnClose);
  peldll::ShowChildWindow(w);
}

void JOBPROD::ViewForm() {
  if (contract_.eof() || items_.eof()) return;
  auto* w = new CONTRACTITEMDETAILS(peldll::WindowOwner(owner()), items_.recNo(), false, contract_.recNo(), oGrid);
  w->setAttribute(Qt::WA_DeleteOnClose);
  peldll::ShowChildWindow(w);
}

void JOBPROD::DELETERECORD() {
  if (items_.eof()) return;
  if (!pel2dll::CurrentMessageSink().AskDecision("Delete Record(s)", "Confirm Delete Highlighted Item(s)?", "Delete",
                                                 "Cancel"))
    return;
  // With nothing highlighted, the current record is the one deleted. The record numbers are
  // collected before the first deletion, and the deletions run through a separate table, so the
  // browser's position plays no part in the loop.
  std::vector<uint32_t> recs = oGrid->selectedRecnos();
  if (recs.empty()) recs.push_back(items_.recNo());
  didodevo::JOBITEMLIST lines;
  didodevo::DELSERVJ services;
  for (uint32_t r : recs) {
    // Each line has its own change, so one that cannot be deleted does not undo or stop the
    // others.
    pel2dll::ScopedChange change;
    if (DeleteContractItem(change, lines, r, services)) (void)change.commit();
  }
  // The selection is cleared before the reload, as it may still name deleted records.
  oGrid->selectNone();
  items_.goTop();
  oGrid->reload();
  oGrid->goTop();
}

// --- JOBPRODFORM

JOBPRODFORM::JOBPRODFORM(peldll::PageOf page, bool newItem, didodevo::COMPANYPARENT* client)
    : ORDERITEMFORM(page, newItem, nullptr, client, didodevo::orders::kContractDoc) {
  setObjectName("JOBPRODFORM");
  // The label is found by its exact text, so a different wording in ORDERITEMFORM would leave it
  // unrenamed without any error.
  for (QLabel* l : findChildren<QLabel*>()) {
    if (l->text() == "Mark Glass (Label):") l->setText("Item Description:");
  }
  if (SUPPLYFIT) SUPPLYFIT->hide();
  if (MBLOCKRATE) MBLOCKRATE->hide();
}

// --- CONTRACTITEMDETAILS

CONTRACTITEMDETAILS::CONTRACTITEMDETAILS(QObject* owner, uint32_t item, bool newItem, uint32_t contract,
                                         peldll::BBROWSERCOLORBASE* callerBrowser)
    : TabDataWindow(owner, peldll::RecordTable<didodevo::JOBITEMLIST>(newItem ? 0 : item), {newItem, kItemDetails},
                    callerBrowser),
      items_(OwnTable<didodevo::JOBITEMLIST>()),
      list_(callerBrowser) {
  setWindowTitle("Contract Item Details");
  SetCaption("Contract Item Details");
  (void)items_->setOrder(0);
  contract_ = peldll::RecordTable<didodevo::JOB>(contract);
  (void)contract_->setOrder(0);
  // Without a contract the reference is 0 and no client is sought; the window still opens, but
  // APPLYDATA refuses to save.
  jobRef_ = contract_->eof() ? 0 : Num(*contract_, "JOBREF");
  client_ = std::make_unique<didodevo::CLIENTPARENT>();
  (void)client_->setOrder("CLREF");
  if (!contract_->eof()) (void)client_->SEEKCLIENT(Num(*contract_, "CLIENTREF"));

  auto* band = new QGridLayout;
  const auto shown = [this](const char* name) {
    auto* l = new peldll::PelFixedTextBL(this);
    l->setObjectName(QString::fromLatin1(name));
    return l;
  };
  MORDER = shown("MORDER");
  QFont big = MORDER->font();
  big.setPointSize(14);
  MORDER->setFont(big);
  MNAME = shown("MNAME");
  ITEMTEXT = shown("ITEMTEXT");
  band->addWidget(new peldll::PelFixedText(this, "Contract:"), 0, 0);
  band->addWidget(MORDER, 0, 1);
  band->addWidget(new peldll::PelFixedText(this, "Client:"), 1, 0);
  band->addWidget(MNAME, 1, 1, 1, 3);
  band->addWidget(new peldll::PelFixedText(this, "Item:"), 2, 0);
  band->addWidget(ITEMTEXT, 2, 1, 1, 3);
  band->setColumnStretch(3, 1);
  if (auto* box = qobject_cast<QBoxLayout*>(layout())) box->insertLayout(0, band);

  saveAddButton = new peldll::ButtonSave(this, "Save Add Another");
  saveAddButton->setObjectName("SAVEADDBUTTON");
  buttonRow()->insertWidget(buttonRow()->indexOf(applyButton()) + 1, saveAddButton);
  // Drops the connections from these two buttons to this window before making new ones; otherwise
  // a click could run an inherited handler as well as the one below.
  disconnect(saveExitButton(), &QPushButton::clicked, this, nullptr);
  disconnect(applyButton(), &QPushButton::clicked, this, nullptr);
  connect(saveExitButton(), &QPushButton::clicked, this, &CONTRACTITEMDETAILS::SAVEEXITBUTTON);
  connect(applyButton(), &QPushButton::clicked, this, [this] { (void)ApplyButton(); });
  connect(saveAddButton, &QPushButton::clicked, this, &CONTRACTITEMDETAILS::SAVEADDBUTTON);

  SetATab({{"Details", kItemDetails, "JOBPRODFORM", true, {}},
           {"Services", kItemServices, "JOBPRODSERVICELIST", false, {2, 1, 4}}},
          false);
  AddDummies();
  PostInit();
  ButtonRegister({saveExitButton(), applyButton(), saveAddButton});
  // Fills the band now that client_ and MORDER exist; an earlier call returns at once.
  GetData();
  saveExitButton()->setDefault(true);
}

CONTRACTITEMDETAILS::~CONTRACTITEMDETAILS() = default;

JOBPRODFORM* CONTRACTITEMDETAILS::form() const { return qobject_cast<JOBPRODFORM*>(pageOfId(kItemDetails)); }

peldll::PelDataWindow* CONTRACTITEMDETAILS::CreatePage(const peldll::TabEntry& entry) {
  switch (entry.id) {
    case kItemDetails: {
      auto* f = new JOBPRODFORM(peldll::PageOf(this), ACTION, client_.get());
      f->oJob = contract_.get();
      // Lets the form start a save that belongs to the window, since only the window knows the
      // record and the tables.
      f->saveTemplate = [this] { SAVETEMPLATE(); };
      return f;
    }
    case kItemServices:
      // The services page works on items_, one reason why APPLYDATA moves that table to the saved
      // line.
      return new JOBPRODSERVICELIST(this, *items_, contract_.get(), client_.get());
    default:
      return nullptr;
  }
}

void CONTRACTITEMDETAILS::GetData() {
  if (!client_ || !MORDER) return;  // still being built
  MORDER->setText(QString::fromStdString(runtime::NTrim(jobRef_)));
  MNAME->setText(client_->eof() ? QString()
                                : QString::fromStdString(runtime::Trim(client_->fieldGet("SEARCHNAME").text())));
  if (ACTION || items_->eof()) {
    ITEMTEXT->clear();
    return;
  }
  ITEMTEXT->setText(QString::fromStdString(
      didodevo::orders::DISPLAYITEM(*items_, runtime::Trim(items_->SHOWSTOCK()), items_->SIZESTRING())));
}

// Saves the form as a new line or over the existing one and returns true only after a commit.
// keepAdding leaves the window in its adding state for another item. A zero quantity is refused
// for edits as well as additions.
bool CONTRACTITEMDETAILS::APPLYDATA(bool keepAdding) {
  JOBPRODFORM* f = form();
  if (!f) return false;
  if (f->Value(f->MPIECES) == 0) {
    pel2dll::WarningMessage("Quantity Not Specified - Cannot Add");
    return false;
  }
  const bool adding = ACTION;
  // An item added by Apply has no loaded record, so savedItem_ comes first. If Apply appends
  // record 57, the next Apply edits 57 instead of appending a second line.
  const uint32_t record = adding ? 0 : (savedItem_ != 0 ? savedItem_ : loadedRecord());
  if (!adding && record == 0) return false;
  if (!contract_ || contract_->eof()) return false;
  // The listed services go with the line on every save.
  f->SETSERVICEADD(true);
  didodevo::JOBITEMLIST lines;
  (void)lines.setOrder(0);
  didodevo::DELSERVJ services;
  (void)services.setOrder("DELSERV");
  bool committed = false;
  uint32_t savedRecord = 0;
  {
    // The contract, the line (a made-up item's components and a template's
    // lines with it) and their services: all of it or nothing.
    pel2dll::ScopedChange change;
    // An addition needs no position; an edit whose record cannot be reached leaves committed
    // false, and nothing is written.
    if (adding || lines.goTo(record)) {
      if (f->SAVEITEM(lines, services, adding, change)) {
        savedRecord = lines.recNo();
        committed = change.commit();
      }
    }
  }
  // Called for failure too, so the form learns the outcome either way, and only once the change
  // has gone out of scope.
  f->AfterSave(committed);
  if (!committed) return false;
  // The window follows the line itself, not the last of its components.
  (void)lines.goTo(savedRecord);
  // When the saved line is a component, DELREFA names the line that owns it. With DELREFA 12, the
  // line whose DELREF is 12 becomes the saved record; if that seek fails, the component stays the
  // saved record.
  const runtime::Value component = lines.fieldGet("ITEMFLAG");
  const double owner = Num(lines, "DELREFA");
  if (component.isLogic() && component.logic() && owner != 0 && lines.setOrder("DELREF") &&
      lines.seek(runtime::Value(owner)) && !lines.eof())
    savedRecord = lines.recNo();
  // After an addition that keeps adding, 0 is stored so that no later save takes this line for the
  // one being edited.
  savedItem_ = keepAdding && adding ? 0 : savedRecord;
  (void)items_->goTo(savedRecord);
  items_->notify(adding ? xbase::kNotifyAppend : xbase::kNotifyRecordChange);
  if (list_) list_->refresh();
  if (adding && !keepAdding) {
    // From here on the item exists: the next save edits it, and the tabs are set up again on that
    // basis.
    ACTION = false;
    AddDummies();
  }
  GetData();
  return true;
}

void CONTRACTITEMDETAILS::SAVETEMPLATE() {
  // A template's lines are saved at once and the window closes when they were.
  if (APPLYDATA(true)) CancelButton();
}

bool CONTRACTITEMDETAILS::ApplyButton() {
  // Under a dialog of its own (the services) the window waits for it.
  if (gui::RefusedWhileModal(this)) return false;
  // The buttons are disabled only after a successful save, so a refused one can be tried again.
  if (!APPLYDATA(false)) return false;
  ButtonDisable();
  return true;
}

void CONTRACTITEMDETAILS::SAVEEXITBUTTON() {
  if (gui::RefusedWhileModal(this)) return;
  // A save that did not go through keeps the window and everything on it.
  if (APPLYDATA(false)) CancelButton();
}

void CONTRACTITEMDETAILS::SAVEADDBUTTON() {
  if (gui::RefusedWhileModal(this)) return;
  JOBPRODFORM* f = form();
  if (!APPLYDATA(true)) return;
  if (f) f->RESET();
  // Set even when an existing item was being edited: the cleared form now stands for a new line,
  // and the next save must append instead of overwriting the one just saved.
  ACTION = true;
  ButtonDisable();
}

}  // namespace didodevo::clients
