/*
 * Runs the window that adds or edits one item of an order or a quote, with one class serving both
 * through kind_. The openers at the end turn the caller's tables into record numbers, and the
 * window opens its own tables on them. The constructor builds the band and the pages, then works
 * out whether the window is read only. Every save button ends in APPLYDATA, which locks the
 * records, checks an order's credit, has the form write the item and commits it all as one change.
 * Only after the commit are the window, its opener and the list brought up to date.
 */
#include "didodevo/orders/windows/item_details.h"

#include <QDragEnterEvent>
#include <QDropEvent>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include "didodevo/business/app_getters.h"
#include "didodevo/business/check_security.h"
#include "didodevo/business/client_history.h"
#include "didodevo/business/credit_check.h"
#include "didodevo/data/column_number.h"
#include "didodevo/orders/invoice_balance.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/quotes/delservquote.h"
#include "didodevo/orders/windows/item_details_pages.h"
#include "didodevo/orders/windows/item_form.h"
#include "didodevo/orders/windows/order_files.h"
#include "didodevo/orders/order_rules.h"
#include "didodevo/orders/windows/service_link_list.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/scoped_change.h"
#include "peldll/app/colour_schemes.h"
#include "peldll/windows/own_record.h"
#include "peldll/windows/styled_labels.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/window_services.h"
#include "platform/gui/modal_wait.h"
#include "didodevo/orders/invoice_alteration.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::orders {

namespace {

using didodevo::DateOf;

// Gives an empty string for a value that is not text, so a caller can trim the result without a
// test of its own.
std::string Text(const runtime::Value& v) { return v.isText() ? v.text() : std::string(); }

constexpr uint32_t kRightAlterPrinted = 1;

}  // namespace

// The first rule that fits decides. A client limit of -2 locks the window in every module,
// production is locked throughout, and order entry is locked once the invoice date is set.
// Elsewhere the refusal text decides: an empty text means the item may be altered.
bool ItemWindowReadOnly(const ItemLock& in) {
  if (in.clientLimit == -2) return true;
  if (in.module == static_cast<unsigned>(kModuleProduction)) return true;
  if (in.module == static_cast<unsigned>(kModuleOrderEntry)) return !in.invoiced.isBlank();
  // As the save itself judges a printed invoice (invoice_alteration.h).
  return !PrintedInvoiceRefusal(in.invoiced, in.alterRight, static_cast<int>(in.module), in.invDays, in.today).empty();
}

// The amount by which the save raises what the client owes. An item stored at 100 and now worth
// 120 with 10 of services counts 30; the same item newly added counts 130. A cheaper item gives a
// negative amount, and a nett of 0 gives 0 whatever the services are.
double ItemCreditAmount(bool adding, double nett, double services, double storedDebit) {
  if (nett == 0) return 0;
  return adding ? nett + services : nett + services - storedDebit;
}

// The product named is the new one for an added item and the one held before the save for a
// changed item, so the caller must read the latter before the item is written.
std::string ItemHistoryText(double previousBalance, double cost, bool added, double productRef) {
  return "Original Debit : " + runtime::NTrim(previousBalance) + " ; Current Debit : " + runtime::NTrim(cost) +
         (added ? "; Added Product Ref : " : "; Original Product Ref : ") + runtime::NTrim(productRef);
}

// An added item has no record yet, so its table is opened on record 0 whatever order.item holds.
ORDERITEMDETAILS::ORDERITEMDETAILS(QObject* owner, const ItemRecords& order, bool adding, int page,
                                   peldll::BBROWSERCOLORBASE* list)
    : ORDERITEMDETAILS(owner, peldll::RecordTable<didodevo::DELIVERYLIST>(adding ? 0 : order.item),
                       peldll::RecordTable<didodevo::INVOICE>(order.header), order.client, adding, page, kOrderDoc, {},
                       list) {}

// The quote's counterpart: it differs in its tables and in the retotal function, which is handed
// on to the item form and the services page.
ORDERITEMDETAILS::ORDERITEMDETAILS(QObject* owner, const ItemRecords& quote, bool adding, int page,
                                   QuoteRetotal retotal, peldll::BBROWSERCOLORBASE* list)
    : ORDERITEMDETAILS(owner, peldll::RecordTable<didodevo::QDITEMLIST>(adding ? 0 : quote.item),
                       peldll::RecordTable<didodevo::QINVOICE>(quote.header), quote.client, adding, page, kQuoteDoc,
                       std::move(retotal), list) {}

// The item table goes to the base class first, and items_ is then fetched back from it. Items and
// header are held by their common base type here; the code that needs the order or quote type
// casts them back.
ORDERITEMDETAILS::ORDERITEMDETAILS(QObject* owner, std::unique_ptr<peldll::dbServerData> items,
                                   std::shared_ptr<peldll::dbServerData> header, uint32_t client, bool adding, int page,
                                   int kind, QuoteRetotal retotal, peldll::BBROWSERCOLORBASE* list)
    : TabDataWindow(owner, std::move(items), {adding, page}, list),
      items_(OwnTable<peldll::dbServerData>()),
      order_(std::move(header)),
      kind_(kind),
      retotal_(std::move(retotal)),
      client_(std::make_shared<didodevo::CLIENTPARENT>()),
      list_(list) {
  (void)client_->setOrder("CLREF");
  // The client's record number is tried first and the header's CLIENTREF second.
  if (client == 0 || !client_->goTo(client)) {
    if (order_->eof()) {
      // With no header there is no client to find, so the table is moved past its last record. The
      // rest of the window reads eof() as having no client.
      if (client_->goBottom()) (void)client_->skip(1);
    } else {
      (void)client_->SEEKCLIENT(Num(order_->fieldGet("CLIENTREF")));
    }
  }
  const char* caption = quote() ? "Quote Item Details" : "Order Item Details";
  setWindowTitle(caption);
  SetCaption(caption);
  auto* band = new QGridLayout;
  const auto shown = [this](const char* name) {
    auto* l = new peldll::PelFixedTextBL(this);
    l->setObjectName(QString::fromLatin1(name));
    return l;
  };
  STATUSTEXT = shown("STATUSTEXT");
  DOCLABEL = new peldll::PelFixedText(this, quote() ? "Quote" : "Order");
  DOCLABEL->setObjectName("DOCLABEL");
  DOCNUMBER = shown("DOCNUMBER");
  CLIENTNAME = shown("CLIENTNAME");
  ITEMTEXT = shown("ITEMTEXT");
  band->addWidget(STATUSTEXT, 0, 0, 1, 2);
  band->addWidget(DOCLABEL, 0, 2);
  band->addWidget(DOCNUMBER, 0, 3);
  band->addWidget(new peldll::PelFixedText(this, "Client:"), 1, 0);
  band->addWidget(CLIENTNAME, 1, 1, 1, 3);
  band->addWidget(new peldll::PelFixedText(this, "Item:"), 2, 0);
  band->addWidget(ITEMTEXT, 2, 1, 1, 3);
  // Puts the band above everything the base class has already laid out.
  if (auto* box = qobject_cast<QBoxLayout*>(layout())) box->insertLayout(0, band);

  saveAddButton = new peldll::ButtonSave(this, "Save Add Another");
  saveAddButton->setObjectName("SAVEADDBUTTON");
  // The place is looked up from Apply's own position, so the new button stands right after it.
  buttonRow()->insertWidget(buttonRow()->indexOf(applyButton()) + 1, saveAddButton);
  // The buttons say what each save passes and what follows it.
  disconnect(saveExitButton(), &QPushButton::clicked, this, nullptr);
  disconnect(applyButton(), &QPushButton::clicked, this, nullptr);
  connect(saveExitButton(), &QPushButton::clicked, this, &ORDERITEMDETAILS::SAVEEXITBUTTON);
  connect(applyButton(), &QPushButton::clicked, this, [this] { (void)ApplyButton(); });
  connect(saveAddButton, &QPushButton::clicked, this, &ORDERITEMDETAILS::SAVEADDBUTTON);

  // Production must stay the third entry, because a quote drops the page at index 2.
  std::vector<peldll::TabEntry> pages{{"Attached Files", kItemFilesPage, "CLIENTSCAN", false, {2, 1, 4, 996}},
                                      {"Details", kItemDetailsPage, "ORDERITEMFORM", true, {3, 1}},
                                      {"Production", kItemProductionPage, "PRODUCTIONITEMS", false, {4}},
                                      {"Services", kItemServicesPage, "ORDERITEMSERVICELIST", false, {2, 1, 4}}};
  // A quote is not produced.
  if (quote()) pages.erase(pages.begin() + 2);
  SetATab(pages, true);
  AddDummies();
  PostInit();
  setAcceptDrops(true);
  ButtonRegister({saveExitButton(), applyButton(), saveAddButton});
  // Must come before the next line and before the first save, since it sets readOnly_, which both
  // of them read.
  SETBUTTONSECURITY();
  if (readOnly_) lButtonLock = true;
  GetData();
  saveExitButton()->setDefault(true);
}

ORDERITEMDETAILS::~ORDERITEMDETAILS() = default;

ORDERITEMFORM* ORDERITEMDETAILS::form() const { return qobject_cast<ORDERITEMFORM*>(pageOfId(kItemDetailsPage)); }

void ORDERITEMDETAILS::ShowPage(int page) {
  SETTAB = page;
  SelectTab();
}

// Builds the page for a tab. A null result means the page does not apply to this kind of document,
// or the tables are not of the expected type.
peldll::PelDataWindow* ORDERITEMDETAILS::CreatePage(const peldll::TabEntry& entry) {
  switch (entry.id) {
    case kItemDetailsPage: {
      // The form works on the same header and client objects that APPLYDATA locks, so both see one
      // record position. They belong to the window, and the form gets plain pointers.
      auto* f = new ORDERITEMFORM(peldll::PageOf(this), ACTION, order_.get(), client_.get(), kind_);
      // The form reaches its window only through these functions: it can change the Apply button
      // or ask for a template save without knowing the window's class.
      f->setApplyButton = [this](bool hide) { SETAPPLYBUTTON(hide); };
      f->quoteRetotal = retotal_;
      f->saveTemplate = [this] { SAVETEMPLATE(); };
      return f;
    }
    case kItemServicesPage: {
      // The item's stored services, deleted here with the document re-totalled.
      ORDERITEMSERVICELIST* page = nullptr;
      // Each cast gives null when the table is of the other kind, so only the pair that matches
      // the document leads to a page.
      auto* quoteLines = dynamic_cast<didodevo::QDITEMLIST*>(items_.get());
      auto* quoteHeader = dynamic_cast<didodevo::QINVOICE*>(order_.get());
      auto* orderLines = dynamic_cast<didodevo::DELIVERYLIST*>(items_.get());
      auto* orderHeader = dynamic_cast<didodevo::INVOICE*>(order_.get());
      if (quote() && quoteLines && quoteHeader) {
        page = new ORDERITEMSERVICELIST(this, *quoteLines, *quoteHeader, client_.get(), retotal_);
      } else if (!quote() && orderLines && orderHeader) {
        page = new ORDERITEMSERVICELIST(this, *orderLines, *orderHeader, client_.get());
      }
      // The opener shows the item's and the document's new totals.
      if (page)
        page->changed = [this] {
          // Passes false because a change of services adds no item. The opener is told before the
          // list is refreshed, as after a save.
          if (saved) saved(false);
          if (list_) list_->refresh();
        };
      return page;
    }
    case kItemProductionPage:
      return quote() ? nullptr : new PRODUCTIONITEMS(this, items_->table());
    case kItemFilesPage:
      // A quote's ORDER is the order it became: a quote line's documents are
      // filed under the client and the line only.
      return new CLIENTSCAN(this, items_->table(), quote() ? nullptr : order_.get(), client_.get());
    default:
      return nullptr;
  }
}

void ORDERITEMDETAILS::dragEnterEvent(QDragEnterEvent* event) {
  // Files are taken only while the files page is in front; a drag over another page is left to the
  // base class.
  if (qobject_cast<CLIENTSCAN*>(currentPage()) && !DroppedFiles(event->mimeData()).empty()) {
    event->acceptProposedAction();
    return;
  }
  TabDataWindow::dragEnterEvent(event);
}

void ORDERITEMDETAILS::dropEvent(QDropEvent* event) {
  auto* files = qobject_cast<CLIENTSCAN*>(currentPage());
  const std::vector<std::string> dropped = DroppedFiles(event->mimeData());
  // Tested again at the drop, so that a null page or an empty list never reaches DROP.
  if (files == nullptr || dropped.empty()) return TabDataWindow::dropEvent(event);
  event->acceptProposedAction();
  (void)files->DROP(dropped);
}

// Gathers what ItemWindowReadOnly judges. It runs once, from the constructor, so readOnly_
// reflects the records as they were when the window opened.
void ORDERITEMDETAILS::SETBUTTONSECURITY() {
  ItemLock in;
  // With no client the limit counts as 0, so the rule for -2 does not apply.
  in.clientLimit = client_->eof() ? 0 : Num(client_->fieldGet("LIMIT"));
  in.module = static_cast<unsigned>(peldll::ModuleID());
  // A missing header gives a blank date, which stands for not invoiced.
  in.invoiced = order_->eof() ? runtime::Date() : DateOf(order_->fieldGet("PRINTEDI"));
  in.alterRight = didodevo::CHECKSECURITY(kRightAlterPrinted, false);
  in.invDays = didodevo::INVDAYS();
  in.today = runtime::Date::Today();
  readOnly_ = ItemWindowReadOnly(in);
}

// Tries both item types, since DISPLAYITEM needs the stock and size that each concrete class
// supplies itself.
std::string ORDERITEMDETAILS::ShownItem() {
  if (auto* quoteLines = dynamic_cast<didodevo::QDITEMLIST*>(items_.get()))
    return DISPLAYITEM(*quoteLines, quoteLines->SHOWSTOCK(), quoteLines->SIZESTRING());
  if (auto* orderLines = dynamic_cast<didodevo::DELIVERYLIST*>(items_.get()))
    return DISPLAYITEM(*orderLines, orderLines->SHOWSTOCK(), orderLines->SIZESTRING());
  return {};
}

void ORDERITEMDETAILS::GetData() {
  if (quote() && !order_->eof()) {
    STATUSTEXT->setText("Quote");
    DOCNUMBER->setText(QString::fromStdString(runtime::NTrim(Num(order_->fieldGet("QORDER")))));
  } else if (!order_->eof()) {
    // The invoice date is tested first, so an order that carries both dates shows as invoiced.
    if (!DateOf(order_->fieldGet("PRINTEDI")).isBlank()) {
      STATUSTEXT->setText("Invoice Printed");
    } else if (!DateOf(order_->fieldGet("PRINTEDC")).isBlank()) {
      STATUSTEXT->setText("Order Into Production");
    } else {
      STATUSTEXT->setText("Order Pending");
    }
    DOCNUMBER->setText(QString::fromStdString(runtime::NTrim(Num(order_->fieldGet("ORDER")))));
  }
  CLIENTNAME->setText(client_->eof() ? QString()
                                     : QString::fromStdString(runtime::AllTrim(Text(client_->fieldGet("SEARCHNAME")))));
  // An item still being added has nothing stored to describe, so its line stays blank until a save
  // has turned the window to editing.
  if (!ACTION && items_ && !items_->eof()) {
    ITEMTEXT->setText(QString::fromStdString(ShownItem()));
  } else {
    ITEMTEXT->clear();
  }
}

// Hiding applies to every window, but the buttons are enabled again only where saving is allowed.
void ORDERITEMDETAILS::SETAPPLYBUTTON(bool hide) {
  applyButton()->SetHide(hide);
  lButtonsOn = false;
  if (!readOnly_) ButtonEnable();
}

// Saves the item and returns true only once the change is committed. A refusal returns false and
// leaves ACTION alone, so the user can correct the form and try again. With keepAdding an adding
// window stays in adding mode.
bool ORDERITEMDETAILS::APPLYDATA(bool keepAdding) {
  ORDERITEMFORM* f = form();
  if (!f || readOnly_) return false;
  // Refused before any record is locked.
  if (f->Value(f->MPIECES) == 0) {
    pel2dll::WarningMessage("Quantity Not Specified - Cannot Add");
    return false;
  }
  const bool adding = ACTION;
  // The item this window edits: the one it opened on, or the one it added.
  const uint32_t itemRecord = adding ? 0 : (savedItem_ != 0 ? savedItem_ : loadedRecord());
  // After Apply has added an item at record 812, say, ACTION is false and savedItem_ is 812, so
  // the next Apply updates that record instead of adding a second one. An edit that has neither a
  // saved nor a loaded record is refused here.
  if (!adding && itemRecord == 0) return false;
  // One change: the header (and an order's client) first, then the item,
  // its services and the re-total.
  std::unique_ptr<peldll::dbServerData> lines, services;
  // The save works through item and service tables of its own, so the window's items_ stays where
  // it is until the commit.
  if (quote()) {
    lines = std::make_unique<didodevo::QDITEMLIST>();
    services = std::make_unique<didodevo::DELSERVQUOTE>();
  } else {
    lines = std::make_unique<didodevo::DELIVERYLIST>();
    services = std::make_unique<didodevo::DELSERV>();
  }
  (void)services->setOrder("DELSERV");
  // These three outlive the block below, because the form and the window are brought up to date
  // after the change has closed.
  bool committed = false;
  uint32_t savedRecord = 0;
  double productBefore = 0;
  {
    // The locks are taken in one order: header, client balance, item. Each later lock is tried
    // only if the earlier ones held.
    pel2dll::ScopedChange change;
    (void)change.lock(*order_, order_->recNo(), pel3dll::Rank::kHeader);
    if (change && !quote()) (void)change.lock(*client_, client_->recNo(), pel3dll::Rank::kBalance);
    if (change && !adding) (void)change.lock(*lines, itemRecord, pel3dll::Rank::kItem);
    // Nothing has been written at this point; the form is told that the save failed.
    if (!change) {
      f->AfterSave(false);
      return false;
    }
    // Decided on what the held records hold: another workstation may have
    // changed the item or the client's account since the window loaded.
    const double storedDebit = adding ? 0 : Num(lines->fieldGet("DEBIT"));
    // Read now because SAVEITEM may put another product on the record, and the history line names
    // the earlier one.
    if (!adding) productBefore = Num(lines->fieldGet("PRODUCTREF"));
    // A quote is not held to the client's credit.
    const double amount = ItemCreditAmount(adding, f->Value(f->MNETT), f->Value(f->MSERVICES), storedDebit);
    // For an update the amount is only the rise over the stored debit, so the part already charged
    // is not counted twice. The check comes before SAVEITEM, so a refusal has no written item to
    // undo.
    if (!quote() && !didodevo::CHECKLIMIT(*client_, order_.get(),
                                          adding ? "Add Item To An Order" : "Update Item On An Order", amount)) {
      change.abandon();
      return false;
    }
    // The writer re-totals the document (and books an order's client) in the change.
    if (f->SAVEITEM(*lines, *services, adding, change)) {
      savedRecord = lines->recNo();
      // A printed invoice's item change is told in the client's history,
      // in the item's change: on file with it or not at all.
      bool told = true;
      if (!quote() && !DateOf(order_->fieldGet("PRINTEDC")).isBlank()) {
        didodevo::HistoryEntry line;
        line.clientRef = client_->eof() ? 0 : Num(client_->fieldGet("CLIENTREF"));
        line.order = Num(order_->fieldGet("ORDER"));
        // The header's figures are read after SAVEITEM has re-totalled the document, so COST
        // already includes this item.
        line.text = ItemHistoryText(Num(order_->fieldGet("PREVBAL")), Num(order_->fieldGet("COST")), adding,
                                    adding ? Num(lines->fieldGet("PRODUCTREF")) : productBefore);
        line.logical = true;
        line.delref = Num(lines->fieldGet("DELREF"));
        line.jobref = Num(lines->fieldGet("JOBREF"));
        line.hidden = true;
        told = didodevo::HISTORYSAVEARRAY(line, change);
      }
      // Without this commit the item, its services and the new totals do not stand, and the code
      // below treats the save as failed.
      committed = told && change.commit();
    }
  }
  // Called once the block has ended, so the form does its follow-up work without the records being
  // held.
  f->AfterSave(committed);
  if (!committed) return false;
  // The window follows the item it saved.
  savedItem_ = savedRecord;
  (void)items_->goTo(savedRecord);
  // Sent after items_ has moved to the saved record, so whoever listens reads the right item.
  items_->notify(adding ? xbase::kNotifyAppend : xbase::kNotifyRecordChange);
  order_->notify(xbase::kNotifyRecordChange);
  // Comes before the list's refresh: the function set by FollowSaves reads the opener's header
  // again, and the list is then drawn against the new totals.
  if (saved) saved(adding);
  if (list_) list_->refresh();
  // After Apply or Save Exit on a new item the window goes on as an edit of that item. Save Add
  // Another passes keepAdding and stays in adding mode.
  if (adding && !keepAdding) {
    ACTION = false;
    AddDummies();
  }
  GetData();
  return true;
}

// Saves and keeps the window open. The buttons are disabled and the form's cost is reset only
// after a save that went through.
bool ORDERITEMDETAILS::ApplyButton() {
  // A save under an open dialog of the window (its services, a code) would
  // close or change the window beneath it: the window waits for it.
  if (gui::RefusedWhileModal(this)) return false;
  ORDERITEMFORM* f = form();
  if (f) f->SETSERVICEADD(false);
  if (!APPLYDATA(false)) return false;
  if (f) f->RESETCOST();
  ButtonDisable();
  return true;
}

// Called by the item form. It closes the window straight after a good save, so there is no need to
// turn it to editing first, hence keepAdding.
void ORDERITEMDETAILS::SAVETEMPLATE() {
  if (ORDERITEMFORM* f = form()) f->SETSERVICEADD(true);
  if (APPLYDATA(true)) CancelButton();
}

void ORDERITEMDETAILS::SAVEEXITBUTTON() {
  if (gui::RefusedWhileModal(this)) return;
  if (ORDERITEMFORM* f = form()) f->SETSERVICEADD(true);
  // A save that did not go through keeps the window and everything on it.
  if (APPLYDATA(false)) CancelButton();
}

// Saves, then empties the form for the next item. ACTION is set to true because the window may
// have been opened to edit: without it the next save would overwrite the item just saved.
void ORDERITEMDETAILS::SAVEADDBUTTON() {
  if (gui::RefusedWhileModal(this)) return;
  ORDERITEMFORM* f = form();
  if (f) f->SETSERVICEADD(true);
  if (!APPLYDATA(true)) return;
  if (f) f->RESET();
  ACTION = true;
  ButtonDisable();
}

namespace {
// The window deletes itself when closed, so a caller must not keep the returned pointer beyond
// that.
QWidget* Shown(ORDERITEMDETAILS* w) {
  w->setAttribute(Qt::WA_DeleteOnClose);
  peldll::ShowChildWindow(w);
  return w;
}

// The opener's header shows what a save of the window wrote, for as long
// as its list lives: read again where it stands and told, never written.
void FollowSaves(ORDERITEMDETAILS& w, peldll::dbServerData& header, peldll::BBROWSERCOLORBASE* list) {
  // Without a list there is nothing to show how long the header will live, so no function is set.
  if (list == nullptr) return;
  w.saved = [alive = QPointer<peldll::BBROWSERCOLORBASE>(list), &header](bool) {
    // The list pointer is tested first because the header is held by reference, and may be gone
    // once the list is.
    if (!alive || header.eof()) return;
    (void)header.goTo(header.recNo());
    header.notify(xbase::kNotifyRecordChange);
  };
}
}  // namespace

// Opens the window on the records where the caller's tables stand. Returns null when there is no
// order, or no item to edit.
QWidget* OpenListItem(didodevo::DELIVERYLIST& items, didodevo::INVOICE& order, didodevo::CLIENTPARENT* client,
                      bool adding, int page, peldll::BBROWSERCOLORBASE* list) {
  if (order.eof() || (!adding && items.eof())) return nullptr;
  // Only record numbers are passed on, so the caller may move its tables while the window is open.
  const ItemRecords at{peldll::RecordOf(&order), adding ? 0 : peldll::RecordOf(&items), peldll::RecordOf(client)};
  auto* w = new ORDERITEMDETAILS(peldll::WindowOwner(), at, adding, page, list);
  FollowSaves(*w, order, list);
  return Shown(w);
}

// Does for a quote what OpenListItem does for an order, and hands over the function that re-totals
// the quote.
QWidget* OpenQuoteItem(didodevo::QDITEMLIST& items, didodevo::QINVOICE& quote, didodevo::CLIENTPARENT& client,
                       bool adding, int page, QuoteRetotal retotal, peldll::BBROWSERCOLORBASE* list) {
  if (quote.eof() || (!adding && items.eof())) return nullptr;
  const ItemRecords at{peldll::RecordOf(&quote), adding ? 0 : peldll::RecordOf(&items), peldll::RecordOf(&client)};
  auto* w = new ORDERITEMDETAILS(peldll::WindowOwner(), at, adding, page, std::move(retotal), list);
  FollowSaves(*w, quote, list);
  return Shown(w);
}

// For callers that know only the order number and the item's DELREF. The tables used for the
// search end with this function, and only the record numbers found go to the window.
QWidget* OpenOrderItem(QWidget* owner, double order, double delref, bool adding, int page,
                       peldll::BBROWSERCOLORBASE* list) {
  didodevo::INVOICE header;
  if (!header.setOrder("IORDER") || !header.seek(runtime::Value(order)) || header.eof()) return nullptr;
  // The client is left at 0, so the constructor finds it by the header's CLIENTREF.
  ItemRecords at{header.recNo(), 0, 0};
  if (!adding) {
    didodevo::DELIVERYLIST items;
    if (!items.setOrder("DELREF") || !items.seek(runtime::Value(delref)) || items.eof()) return nullptr;
    at.item = items.recNo();
  }
  // No header of the caller's is at hand to follow the saves; a list, if given, is still refreshed
  // by the window itself.
  return Shown(new ORDERITEMDETAILS(peldll::WindowOwner(owner), at, adding, page, list));
}

}  // namespace didodevo::orders
