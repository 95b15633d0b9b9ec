/*
 * Lists the items of a contract and edits one of them in a window of its own. The list page opens
 * that window for adding or viewing and deletes highlighted rows itself. The window works on its
 * own copy of the item table, placed by record number, so moving in the list does not disturb an
 * open item. A save gathers the form into plain values, checks the minimum rate, writes item and
 * services in one change, and only then refreshes the caller's list. ACTION says whether the next
 * save adds or edits, and savedItem_ remembers the record a previous save produced.
 */
#include "didodevo/clients/contract_items.h"
#include "didodevo/data/column_number.h"

#include <QCheckBox>
#include <QGridLayout>

#include "didodevo/business/app_getters.h"
#include "didodevo/business/stock_choosers.h"
#include "platform/richtext/notes_editor.h"
#include "didodevo/clients/contract_rules.h"
#include "didodevo/clients/contract_service_links.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/orders/item_form_sizes.h"
#include "didodevo/orders/items/item_pricing.h"
#include "didodevo/orders/order_rules.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/scoped_change.h"
#include "peldll/app/decision.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/window_services.h"
#include "platform/runtime/strfuncs.h"

namespace clients {

namespace {

using didodevo::Num;

// The main shell is preferred as owner of the item windows, and the fallback serves only when
// there is no shell.
QObject* FormOwner(QObject* fallback) {
  return peldll::MainShell() ? static_cast<QObject*>(peldll::MainShell()) : fallback;
}

}  // namespace

// Besides the table fields the grid gets two computed columns, stock and size. Their blocks ignore
// the server they are handed and read the captured items list, so that list must live as long as
// the grid uses it.
void JOBITEMBROWSER(peldll::BBROWSERCOLOR& g, didodevo::JOBITEMLIST& items) {
  g.use(&items, {"DESCRIPT", "PIECES", "METRES", "DEBIT", "NETT", "COST", "SERVICES", "PURCHASE", "DELREF"});
  const std::pair<const char*, const char*> captions[] = {
      {"DESCRIPT", "Description"}, {"PIECES", "Quantity"},   {"METRES", "Metres"},
      {"DEBIT", "Debit"},          {"NETT", "Nett"},         {"COST", "Unit Cost"},
      {"SERVICES", "Services"},    {"PURCHASE", "Purchase"}, {"DELREF", "Ref."}};
  for (const auto& [field, caption] : captions) {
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
  oGrid->setSelectionMode(grid::SelectionMode::kMultiple);
  items_.goTop();
  oGrid->goTop();
}

// The page only borrows the items list. The grid is detached first so that the rest of the
// teardown cannot reach the list through it.
JOBPROD::~JOBPROD() { oGrid->use(nullptr); }

// A new item needs a contract to belong to, so nothing opens when the contract is at end of file.
// The window deletes itself on close, and no pointer to it is kept.
void JOBPROD::ADDRECORD() {
  if (contract_.eof()) return;
  auto* w = new CONTRACTITEMDETAILS(FormOwner(owner()), &items_, true, contract_, oGrid);
  w->setAttribute(Qt::WA_DeleteOnClose);
  peldll::ShowChildWindow(w);
}

void JOBPROD::ViewForm() {
  if (contract_.eof() || items_.eof()) return;
  auto* w = new CONTRACTITEMDETAILS(FormOwner(owner()), &items_, false, contract_, oGrid);
  w->setAttribute(Qt::WA_DeleteOnClose);
  peldll::ShowChildWindow(w);
}

// Deletes the highlighted rows, or the current row when none is highlighted. Each row has its own
// change, so one refusal does not undo the others: with three rows of which the second is locked,
// the first and third go and the second stays. The deletes run on separate table objects, which
// keeps the grid's own list from being moved during the loop.
void JOBPROD::DELETERECORD() {
  if (items_.eof()) return;
  if (!pel2dll::CurrentMessageSink().AskDecision("Delete Record(s)", "Confirm Delete Highlighted Item(s)?", "Delete",
                                                 "Cancel"))
    return;
  // Record numbers are collected before the first delete, because the selection belongs to the
  // grid and is cleared afterwards.
  std::vector<uint32_t> recs = oGrid->selectedRecnos();
  if (recs.empty()) recs.push_back(items_.recNo());
  didodevo::JOBITEMLIST lines;
  didodevo::DELSERVJ services;
  for (uint32_t r : recs) {
    pel2dll::ScopedChange change;
    if (DeleteContractItem(change, lines, r, services)) (void)change.commit();
  }
  oGrid->selectNone();
  items_.goTop();
  oGrid->reload();
  oGrid->goTop();
}

// --- JOBPRODFORM

JOBPRODFORM::JOBPRODFORM(QObject* owner, xbase::DataServer* items, bool newItem, didodevo::COMPANYPARENT* client)
    : ORDERITEMFORM(owner, items, newItem, nullptr, client, orders::kContractDoc) {
  setObjectName("JOBPRODFORM");
  // The label is found by its exact text. If the base form words it differently, no label matches
  // and the caption silently stays as it was.
  for (QLabel* l : findChildren<QLabel*>()) {
    if (l->text() == "Mark Glass (Label):") l->setText("Item Description:");
  }
  if (SUPPLYFIT) SUPPLYFIT->hide();
  if (MBLOCKRATE) MBLOCKRATE->hide();
}

// Turns the form into the plain values SaveContractItem writes. The stored record supplies the
// toughening station and the cut and component flags, since the save writes these on an edit too
// and would otherwise reset them. For a new item stored is null and they keep their defaults.
ContractItem ContractItemOf(const orders::ORDERITEMFORM& f, double jobRef, xbase::DataServer* stored) {
  ContractItem item;
  item.jobRef = jobRef;
  item.productRef = f.MPRODUCTREF->PRODUCTREF();
  item.ntype = f.MPRODUCTREF->NTYPE();
  item.nsold = f.MPRODUCTREF->NSOLD();
  item.pieces = f.Value(f.MPIECES);
  item.length = f.Value(f.MLENGTH);
  item.width = f.Value(f.MWIDTH);
  item.metres = f.Value(f.MMETRES);
  item.cost = f.Value(f.MUNITCOST);
  item.discount = f.storedDiscount();
  item.nett = f.Value(f.MNETT);
  item.descript = f.MDESCRIPT->text().toStdString();
  item.departmt = f.MDEPARTMT->text().toStdString();
  item.shapeFile = f.MSHAPEFILE->text().toStdString();
  item.notes = f.MNOTES->storedText();
  item.userId = orders::CurrentUserId();
  item.itemCode = f.StockSizeCode();
  // The flag follows the code: a stock size code of 0 means the item is not a stock size.
  item.stockSize = f.StockSizeCode() != 0;
  // A combo box with nothing selected has index -1, which must not be used to look up a value, so
  // 0 is stored.
  item.stampPos = f.MSTAMPPOS->currentIndex() < 0 ? 0 : f.MSTAMPPOS->valueAt(f.MSTAMPPOS->currentIndex());
  if (stored && !stored->eof()) {
    item.toughStat = Num(*stored, "TOUGHSTAT");
    // A field that does not hold a logical value counts as false.
    const runtime::Value cut = stored->fieldGet("CUTFLAG"), component = stored->fieldGet("ITEMFLAG");
    item.cutFlag = cut.isLogic() && cut.logic();
    item.itemFlag = component.isLogic() && component.logic();
  }
  return item;
}

// --- CONTRACTITEMDETAILS

CONTRACTITEMDETAILS::CONTRACTITEMDETAILS(QObject* owner, xbase::DataServer* items, bool newItem,
                                         didodevo::JOB& contract, peldll::BBROWSERCOLORBASE* callerBrowser)
    : CONTRACTITEMDETAILS(owner, std::make_shared<didodevo::JOBITEMLIST>(), items, newItem, contract, callerBrowser) {}

// The item table is created by the delegating constructor and passed in as a parameter, because
// the base class needs the pointer before any member exists. Only after the base is built does
// items_ take over ownership. Creating the table in the member initialiser would hand the base a
// null pointer.
CONTRACTITEMDETAILS::CONTRACTITEMDETAILS(QObject* owner, std::shared_ptr<didodevo::JOBITEMLIST> own,
                                         xbase::DataServer* items, bool newItem, didodevo::JOB& contract,
                                         peldll::BBROWSERCOLORBASE* callerBrowser)
    : TabDataWindow(owner, own.get(), {newItem, kItemDetails}, callerBrowser),
      items_(std::move(own)),
      list_(callerBrowser) {
  setWindowTitle("Contract Item Details");
  SetCaption("Contract Item Details");
  (void)items_->setOrder(0);
  // Only the record number is taken from the caller's list. For a new item the table is not
  // positioned on the caller's row.
  if (!newItem && items && !items->eof()) (void)items_->goTo(items->recNo());
  // The contract number is copied once. If the caller later moves its contract table, this item
  // still saves to the contract it was opened for.
  jobRef_ = Num(contract, "JOBREF");
  client_ = std::make_unique<didodevo::CLIENTPARENT>();
  (void)client_->setOrder("CLREF");
  (void)client_->SEEKCLIENT(Num(contract, "CLIENTREF"));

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
  // The header band goes above everything already in the window, which works only for a box
  // layout. With another layout the band is not inserted.
  if (auto* box = qobject_cast<QBoxLayout*>(layout())) box->insertLayout(0, band);

  saveAddButton = new peldll::ButtonSave(this, "Save Add Another");
  saveAddButton->setObjectName("SAVEADDBUTTON");
  buttonRow()->insertWidget(buttonRow()->indexOf(applyButton()) + 1, saveAddButton);
  // Drops the connections from these two buttons to this window made by the base class. Without
  // this a click would run the base handler as well as the one connected below.
  disconnect(saveExitButton(), &QPushButton::clicked, this, nullptr);
  disconnect(applyButton(), &QPushButton::clicked, this, nullptr);
  connect(saveExitButton(), &QPushButton::clicked, this, &CONTRACTITEMDETAILS::SAVEEXITBUTTON);
  connect(applyButton(), &QPushButton::clicked, this, [this] { (void)ApplyButton(); });
  connect(saveAddButton, &QPushButton::clicked, this, &CONTRACTITEMDETAILS::SAVEADDBUTTON);

  // Each id listed here needs a case in CreatePage, which returns null for an id it does not know.
  SetATab({{"Details", kItemDetails, "JOBPRODFORM", true, {}},
           {"Services", kItemServices, "JOBPRODSERVICELIST", false, {2, 1, 4}}},
          false);
  AddDummies();
  PostInit();
  ButtonRegister({saveExitButton(), applyButton(), saveAddButton});
  GetData();
  saveExitButton()->setDefault(true);
}

CONTRACTITEMDETAILS::~CONTRACTITEMDETAILS() = default;

// Null when the details page does not exist or is of another class, so callers must check the
// result.
JOBPRODFORM* CONTRACTITEMDETAILS::form() const { return qobject_cast<JOBPRODFORM*>(pageOfId(kItemDetails)); }

// Both pages are given the window's own item table. When a save moves that table to the saved
// record, the services page therefore refers to the same item as the details page.
peldll::PelDataWindow* CONTRACTITEMDETAILS::CreatePage(const peldll::TabEntry& entry) {
  switch (entry.id) {
    case kItemDetails:
      return new JOBPRODFORM(this, items_.get(), ACTION, client_.get());
    case kItemServices:
      return new JOBPRODSERVICELIST(this, *items_);
    default:
      return nullptr;
  }
}

void CONTRACTITEMDETAILS::GetData() {
  if (!client_ || !MORDER) return;  // still being built
  MORDER->setText(QString::fromStdString(runtime::NTrim(jobRef_)));
  MNAME->setText(client_->eof() ? QString()
                                : QString::fromStdString(runtime::Trim(client_->fieldGet("SEARCHNAME").text())));
  // An item still being added has no stored record to describe, so the text is cleared instead of
  // showing whatever row the table is on.
  if (ACTION || items_->eof()) {
    ITEMTEXT->clear();
    return;
  }
  ITEMTEXT->setText(
      QString::fromStdString(orders::DISPLAYITEM(*items_, runtime::Trim(items_->SHOWSTOCK()), items_->SIZESTRING())));
}

// Saves the form and returns true only when the change was committed. With keepAdding the window
// stays ready for another new item; without it, a first save turns the window into an editor of
// the item just added. A false result leaves ACTION and savedItem_ as they were, so the user can
// correct the form and try again.
bool CONTRACTITEMDETAILS::APPLYDATA(bool keepAdding) {
  JOBPRODFORM* f = form();
  if (!f) return false;
  if (f->Value(f->MPIECES) == 0) {
    pel2dll::WarningMessage("Quantity Not Specified - Cannot Add");
    return false;
  }
  const bool adding = ACTION;
  // Record 0 asks SaveContractItem for a new item. Say a new item is applied and becomes record
  // 120: savedItem_ is then 120 and ACTION false, so a second Apply edits record 120 and does not
  // add a duplicate.
  const uint32_t record = adding ? 0 : (savedItem_ != 0 ? savedItem_ : loadedRecord());
  if (!adding && record == 0) return false;
  // The stored record is read through a separate table object, so items_ does not move if the save
  // is refused later.
  didodevo::JOBITEMLIST stored;
  if (!adding && !stored.goTo(record)) return false;
  const ContractItem item = ContractItemOf(*f, jobRef_, adding ? nullptr : &stored);
  // Only the services held in the form's buffer are passed on. The save appends a row for each of
  // them, so a row already stored must not be among them.
  std::vector<ContractService> added;
  for (const pricing::ServiceBufferRow& r : f->serviceBuffer()) {
    ContractService s;
    s.serviceRef = r.serviceRef;
    s.servCost = r.servCost;
    s.units = r.units;
    s.cost = r.cost;
    s.edges = r.edges;
    s.olength = r.olength;
    s.owidth = r.owidth;
    s.comments = r.comments;
    s.comment2 = r.comment2;
    s.noLabel = r.noLabel;
    added.push_back(std::move(s));
  }
  didodevo::JOBITEMLIST lines;
  didodevo::DELSERVJ services;
  didodevo::GCP gcp;
  (void)gcp.goTop();
  bool committed = false;
  uint32_t savedRecord = 0;
  // Runs the whole save in one change and returns the item's reference, or nothing when it did not
  // go through. It reports the outcome through committed and savedRecord as well, because the
  // authoriser below may be the one that calls it. It captures locals by reference, so it may only
  // run before this method returns.
  const auto save = [&]() -> std::optional<double> {
    pel2dll::ScopedChange change;
    const ContractItemResult r = SaveContractItem(change, lines, services, gcp, record, item, added);
    if (!r.ok) {
      if (!r.message.empty()) pel2dll::WarningMessage(r.message);
      return std::nullopt;
    }
    if (!change.commit()) return std::nullopt;
    committed = true;
    savedRecord = r.record;
    return static_cast<double>(r.delref);
  };
  // What the line is really sold at, against the minimum rate.
  const orders::items::MinimumRate verdict =
      orders::items::MinimumRateCheck(didodevo::GETMINIMUMRATEAUTHORISATION(), f->Value(f->MNETT), f->Value(f->MMETRES),
                                      f->Value(f->MUNITCOST), f->storedDiscount(), f->minimumRate());
  if (verdict == orders::items::MinimumRate::kClear) {
    (void)save();
  } else if (verdict == orders::items::MinimumRate::kNoMinimum) {
    // Without a minimum rate to judge against nothing is saved, and committed stays false.
    pel2dll::WarningMessage(orders::kNoMinimumRateText);
  } else if (!orders::CurrentMinimumRateAuthoriser()) {
    // A rate that needs authorising is refused when no authoriser is installed, so the check
    // cannot be skipped for want of one.
    pel2dll::WarningMessage("Minimum Rate Authorisation Is Not Available - The Item Was Not Saved");
  } else {
    // The authoriser receives the save as a callback and decides whether to run it. Its return
    // value is ignored: committed alone tells whether the item was written.
    orders::MinimumRateCheck check;
    check.rate = runtime::Round(orders::items::EffectiveRatePerUnit(f->Value(f->MNETT), f->Value(f->MMETRES),
                                                                    f->Value(f->MUNITCOST), f->storedDiscount()),
                                2);
    check.minimum = f->minimumRate();
    check.stockText = f->MPRODUCTREF->text().toStdString();
    check.client = client_.get();
    check.save = save;
    (void)orders::CurrentMinimumRateAuthoriser()(check);
  }
  // The form is told of the outcome in either case, so this has to come before the early return.
  f->AfterSave(committed);
  if (!committed) return false;
  // While items are being added one after another the id is cleared, so the next save does not
  // edit the one just stored.
  savedItem_ = keepAdding && adding ? 0 : savedRecord;
  (void)items_->goTo(savedRecord);
  // Sent after items_ has moved to the saved record, so listeners read that record.
  items_->notify(adding ? xbase::kNotifyAppend : xbase::kNotifyRecordChange);
  if (list_) list_->refresh();
  // The item now exists, so later saves must edit it.
  if (adding && !keepAdding) {
    ACTION = false;
    AddDummies();
  }
  // Has to follow the switch of ACTION: while that is still true, GetData clears the item text
  // instead of showing the saved item.
  GetData();
  return true;
}

// The buttons are disabled only after a successful save. After a refusal they keep their state so
// that the user can try again.
bool CONTRACTITEMDETAILS::ApplyButton() {
  if (!APPLYDATA(false)) return false;
  ButtonDisable();
  return true;
}

void CONTRACTITEMDETAILS::SAVEEXITBUTTON() {
  // A save that did not go through keeps the window and everything on it.
  if (APPLYDATA(false)) CancelButton();
}

// Saves, empties the form and goes on with a new item. ACTION is set here because the item just
// saved may have been an existing one, and the next save would otherwise edit it again. After a
// refused save nothing is reset, so the entries stay on the form.
void CONTRACTITEMDETAILS::SAVEADDBUTTON() {
  JOBPRODFORM* f = form();
  if (!APPLYDATA(true)) return;
  if (f) f->RESET();
  ACTION = true;
  ButtonDisable();
}

}  // namespace clients
