/*
 * Lists the services of one order or quote item and lets the user add, view and delete them while
 * the item, document and account figures follow. The list holds its services table to one item by
 * a scope on DELREF. A re-total needs the services of the other lines too, so that scope is lifted
 * around it and then put back. Deleting takes one change per service: lock, check again, lower the
 * item, delete, re-total, commit. Adding and viewing give a form tables of its own and hooks that
 * re-total inside the form's save.
 */
#include "didodevo/orders/windows/service_link_list.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <cmath>

#include "didodevo/business/check_security.h"
#include "didodevo/business/credit_check.h"
#include "didodevo/orders/invoice_balance.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/quotes/delservquote.h"
#include "didodevo/data/services/service.h"
#include "didodevo/orders/item_actions.h"
#include "didodevo/orders/order_account.h"
#include "didodevo/pricing/windows/service_link_form.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/scoped_change.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/own_record.h"
#include "peldll/windows/window_services.h"
#include "platform/grid/grid_column.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::orders {

namespace {

using pel3dll::Rank;

// The services table without the list's limit to one item, for as long as
// it lives (a re-total reads every line's services).
class ScopeLift {
 public:
  // Members are set in the order they are declared, so the tag and both scope ends are read before
  // the body clears the scope.
  explicit ScopeLift(peldll::dbServerData& t)
      : t_(t),
        tag_(t.orderNumber()),
        top_(t.table().scope(xbase::ScopeEnd::kTop)),
        bottom_(t.table().scope(xbase::ScopeEnd::kBottom)) {
    t_.table().clearScope();
  }
  // The remembered ends are keys of the remembered tag, so the tag comes back before them. This
  // runs on each way out of the block, a refused re-total included.
  ~ScopeLift() {
    (void)t_.setOrder(tag_);
    (void)t_.table().setScope(xbase::ScopeEnd::kTop, top_);
    (void)t_.table().setScope(xbase::ScopeEnd::kBottom, bottom_);
  }
  // A copy would put the tag and scope back a second time, perhaps after the table had moved on.
  ScopeLift(const ScopeLift&) = delete;
  ScopeLift& operator=(const ScopeLift&) = delete;

 private:
  // Held by reference: the table has to outlive this object, whose destructor still uses it.
  peldll::dbServerData& t_;
  const int tag_;
  const runtime::Value top_, bottom_;
};

// Under the locks of a service's deletion: the item still the header's and
// the service still the item's, else the change ends told why.
bool HeldServiceOfItem(pel3dll::ScopedChange& change, peldll::dbServerData& items, uint32_t item,
                       peldll::dbServerData& header, peldll::dbServerData& services, uint32_t rec, const char* owner) {
  (void)items.goTo(item);
  std::string refusal = pricing::HeldItemRefusal(items.table(), header.table(), owner);
  // The service was picked before the locks were taken, so it is read again now. It must still
  // exist, not be deleted, and carry the same DELREF as the item.
  if (refusal.empty() && (!services.goTo(rec) || services.deleted() || Num(services, "DELREF") != Num(items, "DELREF")))
    refusal = "Service Was Deleted Or Moved By Another Workstation - Nothing Deleted";
  if (refusal.empty()) return true;
  change.fail(xbase::Status::Error(refusal));
  return false;
}

}  // namespace

// An unprinted invoice passes whatever the right is; a printed one passes only with it.
std::string ServiceDeleteRefusal(bool invoicePrinted, bool deleteRight) {
  return invoicePrinted && !deleteRight ? "Invoice Printed - Cannot Delete" : std::string();
}

int DeleteItemServices(didodevo::DELIVERYLIST& items, didodevo::INVOICE& header, didodevo::COMPANYPARENT* client,
                       didodevo::DELSERV& services, const std::vector<uint32_t>& recnos) {
  if (items.eof()) return 0;
  // The re-total walks the order's lines and moves this table. The number kept here brings it back
  // for each service, and once more after the loop, also when the last pass ended early.
  const uint32_t item = items.recNo();
  int deleted = 0;
  for (uint32_t rec : recnos) {
    if (!services.goTo(rec) || services.eof()) continue;
    // Made anew for each service, so one that is refused does not take the others with it: of
    // three services with the second refused, two are deleted and 2 is returned.
    pel2dll::ScopedChange change;
    (void)change.lock(items, item, Rank::kItem);
    // A zero here means the header is not held. The paying account is then not looked up and stays
    // null.
    const uint32_t head = change.lock(header, Rank::kHeader);
    // The service's cost comes off the account that pays for the order as
    // it stands now, whatever client the window read.
    didodevo::COMPANYPARENT* account = head != 0 ? HoldPayingAccount(change, header, client) : nullptr;
    (void)change.lock(services, rec, Rank::kDetail);
    // The lock results are not looked at one by one. This test stands for them all, so nothing
    // below works on records that are not held.
    if (!change) continue;
    if (!HeldServiceOfItem(change, items, item, header, services, rec, "ORDER")) continue;
    // Read while the service record is still there, since the item's figures are lowered by it
    // before the deletion.
    const double cost = Num(services, "COST");
    // The order's value as held, by the measure of booking and invoicing.
    (void)header.goTo(head);
    // Has to be taken before the item changes: FollowOrderValue later measures the move of the
    // account from this figure.
    const double before = header.BalanceAmount();
    (void)items.goTo(item);
    // The item carries the sum of its services' allowances, so an OLENGTH of 10 that includes 4
    // from this service goes down to 6.
    change.put(items, item, "OLENGTH", runtime::Value(Num(items, "OLENGTH") - Num(services, "OLENGTH")));
    change.put(items, item, "OWIDTH", runtime::Value(Num(items, "OWIDTH") - Num(services, "OWIDTH")));
    // NETT and CREDIT go in as they stand and the cost goes in negative, so a cost of 25 takes 25
    // off.
    change.wrote(items.BALANCE(Num(items, "NETT"), Num(items, "CREDIT"), -cost), items);
    change.deleteRecord(services, rec);
    if (!change) continue;
    // The order's other items keep their services: the re-total reads them
    // all, not only the list's item's (the deletion is seen through this
    // table until the commit).
    const int tag = services.orderNumber();
    // Tag and scope are kept by hand here and put back before the result is tested, so a refused
    // re-total also leaves the list on its own item.
    const runtime::Value top = services.table().scope(xbase::ScopeEnd::kTop);
    const runtime::Value bottom = services.table().scope(xbase::ScopeEnd::kBottom);
    services.table().clearScope();
    const bool balanced = INVOICEBALANCE(items, header, &services, true, false, &change);
    (void)services.setOrder(tag);
    (void)services.table().setScope(xbase::ScopeEnd::kTop, top);
    (void)services.table().setScope(xbase::ScopeEnd::kBottom, bottom);
    // Leaving here skips the commit, so the service is not counted as deleted.
    if (!balanced) continue;
    // Off booked while the order is open, off the invoice's figure once invoiced.
    (void)FollowOrderValue(change, header, head, before, account);
    // Only a commit that succeeds counts; the account move above belongs to the same change.
    if (change.commit()) ++deleted;
    (void)items.goTo(item);
  }
  (void)items.goTo(item);
  return deleted;
}

// Follows the steps of DeleteItemServices with two differences: no paying account is involved, and
// the line's SERVICES and DEBIT are written directly instead of through BALANCE.
int DeleteQuoteLineServices(peldll::dbServerData& items, peldll::dbServerData& header, peldll::dbServerData& services,
                            const std::vector<uint32_t>& recnos, const items::QuoteRetotal& retotal) {
  if (items.eof()) return 0;
  const uint32_t line = items.recNo();
  // Rounds to the cent, as subtracting doubles can leave a tail: 0.3 less 0.1 gives
  // 0.19999999999999998, which becomes 0.2.
  const auto cents = [](double v) { return std::round(v * 100) / 100; };
  int deleted = 0;
  for (uint32_t rec : recnos) {
    if (!services.goTo(rec) || services.eof()) continue;
    pel2dll::ScopedChange change;
    (void)change.lock(items, line, Rank::kItem);
    (void)change.lock(services, rec, Rank::kDetail);
    if (!change) continue;
    if (!HeldServiceOfItem(change, items, line, header, services, rec, "QORDER")) continue;
    const double cost = Num(services, "COST");
    change.put(items, line, "OLENGTH", runtime::Value(Num(items, "OLENGTH") - Num(services, "OLENGTH")));
    change.put(items, line, "OWIDTH", runtime::Value(Num(items, "OWIDTH") - Num(services, "OWIDTH")));
    change.put(items, line, "SERVICES", runtime::Value(cents(Num(items, "SERVICES") - cost)));
    change.put(items, line, "DEBIT", runtime::Value(cents(Num(items, "DEBIT") - cost)));
    change.deleteRecord(services, rec);
    if (!change) continue;
    // The re-total reads every line's services, not only this line's.
    const int tag = services.orderNumber();
    const runtime::Value top = services.table().scope(xbase::ScopeEnd::kTop);
    const runtime::Value bottom = services.table().scope(xbase::ScopeEnd::kBottom);
    services.table().clearScope();
    // An empty retotal counts as a refusal and is not called. The last test catches a change that
    // failed even though the re-total answered true.
    const bool balanced = retotal && retotal(change, header, items, services) && change;
    (void)services.setOrder(tag);
    (void)services.table().setScope(xbase::ScopeEnd::kTop, top);
    (void)services.table().setScope(xbase::ScopeEnd::kBottom, bottom);
    if (balanced && change.commit()) ++deleted;
    (void)items.goTo(line);
  }
  (void)items.goTo(line);
  return deleted;
}

std::shared_ptr<didodevo::SERVICELIST> UseServicesGrid(
    peldll::BBROWSERCOLOR& grid, xbase::DataServer& services, std::vector<std::string> fields,
    const std::vector<std::pair<const char*, const char*>>& captions) {
  // The list of fields is taken by value so that the money columns can be struck out before the
  // grid sees them.
  if (!didodevo::USERORDERPRICE())
    std::erase_if(fields, [](const std::string& f) { return f == "COST" || f == "SERVCOST"; });
  grid.use(&services, fields);
  // A caption whose column was struck out finds no column and is passed over, so callers can pass
  // the full set of captions.
  for (const auto& [field, caption] : captions)
    if (grid::GridColumn* c = grid.getColumn(field)) c->setCaption(caption);
  // Shared with the column's getter below, so the name table lives as long as the column needs it,
  // even when a caller drops the returned pointer.
  auto names = std::make_shared<didodevo::SERVICELIST>();
  (void)names->setOrder("servref");
  // Works for each row by a seek in the name table; a service that is not found shows as an empty
  // text.
  auto* name = grid.addColumn(grid::GridColumn("SERVICE", 'C', [names](xbase::DataServer& s) {
    if (!names->seek(runtime::Value(Num(s, "SERVICEREF"))) || names->eof()) return runtime::Value(std::string());
    return names->fieldGet("TYPE");
  }));
  name->setCaption("Service");
  name->setLength(30);
  name->setWidth(160);
  // Positions count from zero, so 1 makes it the second column.
  grid.openColumn(name, 1);
  return names;
}

// The two public constructors fix the quote flag together with the table types. The casts to order
// or quote tables further down rely on that pairing.
ORDERITEMSERVICELIST::ORDERITEMSERVICELIST(QObject* owner, didodevo::DELIVERYLIST& items, didodevo::INVOICE& header,
                                           didodevo::CLIENTPARENT* client)
    : ORDERITEMSERVICELIST(owner, items, header, client, false, {}) {}

ORDERITEMSERVICELIST::ORDERITEMSERVICELIST(QObject* owner, didodevo::QDITEMLIST& items, didodevo::QINVOICE& quote,
                                           didodevo::CLIENTPARENT* client, items::QuoteRetotal retotal)
    : ORDERITEMSERVICELIST(owner, items, quote, client, true, std::move(retotal)) {}

// Keeps references to the caller's item and header tables, which must outlive the list, but opens
// a services table of its own so that its scope disturbs no other reader.
ORDERITEMSERVICELIST::ORDERITEMSERVICELIST(QObject* owner, peldll::dbServerData& items, peldll::dbServerData& header,
                                           didodevo::CLIENTPARENT* client, bool quote, items::QuoteRetotal retotal)
    : BrowseData(owner),
      items_(items),
      header_(header),
      client_(client),
      quote_(quote),
      retotal_(std::move(retotal)),
      stations_(std::make_unique<StationLookup>()) {
  setObjectName("ORDERITEMSERVICELIST");
  if (quote_)
    services_ = std::make_unique<didodevo::DELSERVQUOTE>();
  else
    services_ = std::make_unique<didodevo::DELSERVLIST>();
  (void)services_->setOrder("DELSERV");
  (void)UseServicesGrid(*oGrid, *services_,
                        {"COST", "UNITS", "SERVCOST", "COMMENTS", "SCHEDULED", "ACTUAL", "OLENGTH", "OWIDTH"},
                        {{"COST", "Cost"},
                         {"UNITS", "Units"},
                         {"SERVCOST", "Rate"},
                         {"COMMENTS", "Comments"},
                         {"SCHEDULED", "Scheduled"},
                         {"ACTUAL", "Completed"},
                         {"OLENGTH", "Cut Len"},
                         {"OWIDTH", "Cut Wid"}});
  // "Nil" for no station, "<n> Not Found" for a missing one.
  auto station = [this](const char* column, const char* caption) {
    // The getter keeps the bare column pointer, so station must be called with string literals, as
    // it is below. The prefix gives the looked-up text a column name apart from the field's own.
    auto* c =
        oGrid->addColumn(grid::GridColumn(std::string("STATION_") + column, 'C', [this, column](xbase::DataServer& s) {
          // Decimals are cut before the lookup, and zero is answered without one. A missing
          // station 7 shows as "7 Not Found".
          const double n = std::trunc(Num(s, column));
          if (n == 0) return runtime::Value(std::string("Nil"));
          if (stations_->Seek(n)) return stations_->Column(n, "DESCRIPT");
          return runtime::Value(runtime::NTrim(n) + " Not Found");
        }));
    c->setCaption(caption);
    c->setLength(20);
    oGrid->openColumn(c);
  };
  station("STATPEND", "Previous Station");
  station("STATIONREF", "This Service");
  station("STATNEXT", "Next Station");
  oGrid->setSelectionMode(grid::SelectionMode::kMultiple);
  // Runs last because it needs the table, tag and columns set up above; until then the services
  // are not narrowed to the item.
  GetData();
}

// The grid belongs to the base class and outlives this class's members, so it has to let go of the
// services table before that table is destroyed.
ORDERITEMSERVICELIST::~ORDERITEMSERVICELIST() { oGrid->use(nullptr); }

void ORDERITEMSERVICELIST::GetData() {
  // With no current item the key is built from -1 and not from what the field reads at the end of
  // the table. The text is eight wide to match the tag, and the same key at both ends leaves just
  // this item's services.
  const std::string key = runtime::Str(items_.eof() ? -1 : Num(items_, "DELREF"), 8);
  (void)services_->table().setScope(xbase::ScopeEnd::kTop, runtime::Value(key));
  (void)services_->table().setScope(xbase::ScopeEnd::kBottom, runtime::Value(key));
  (void)services_->goTop();
  // The scope has to be in place first, as the reload reads the rows through it.
  oGrid->reload();
  oGrid->goTop();
}

void ORDERITEMSERVICELIST::ShowItem(uint32_t item) {
  // Zero means to stay on the current record. The move is needed after a save or re-total has
  // walked the lines.
  if (item != 0 && items_.recNo() != item) (void)items_.goTo(item);
  GetData();
}

std::string ORDERITEMSERVICELIST::StockText() {
  // The item table is held by its common base, so the cast finds which kind it is; a table of
  // neither kind gives an empty text.
  if (auto* lines = dynamic_cast<didodevo::QDITEMLIST*>(&items_)) return lines->SHOWSTOCK();
  if (auto* lines = dynamic_cast<didodevo::DELIVERYLIST*>(&items_)) return lines->SHOWSTOCK();
  return {};
}

std::string ORDERITEMSERVICELIST::SizeText() {
  if (auto* lines = dynamic_cast<didodevo::QDITEMLIST*>(&items_)) return lines->SIZESTRING();
  if (auto* lines = dynamic_cast<didodevo::DELIVERYLIST*>(&items_)) return lines->SIZESTRING();
  return {};
}

namespace {

// The records a service form saves on, each in a table of its own: the
// window that opened it may move its tables or close while it is open.
struct FormRecords {
  std::unique_ptr<peldll::dbServerData> items, header, services;
  std::unique_ptr<didodevo::CLIENTPARENT> client;
};

// The key must be the same DELREF text that GetData uses for its scope, or the form would see
// other services than the list.
std::shared_ptr<FormRecords> FormRecordsOf(bool quote, peldll::dbServerData& items, peldll::dbServerData& header,
                                           didodevo::CLIENTPARENT* client, const std::string& key) {
  auto own = std::make_shared<FormRecords>();
  if (quote) {
    own->items = peldll::RecordTable<didodevo::QDITEMLIST>(peldll::RecordOf(&items));
    own->header = peldll::RecordTable<didodevo::QINVOICE>(peldll::RecordOf(&header));
    own->services = std::make_unique<didodevo::DELSERVQUOTE>();
  } else {
    own->items = peldll::RecordTable<didodevo::DELIVERYLIST>(peldll::RecordOf(&items));
    own->header = peldll::RecordTable<didodevo::INVOICE>(peldll::RecordOf(&header));
    own->services = std::make_unique<didodevo::DELSERVLIST>();
  }
  // The item's services as the list shows them.
  (void)own->services->setOrder("DELSERV");
  (void)own->services->table().setScope(xbase::ScopeEnd::kTop, runtime::Value(key));
  (void)own->services->table().setScope(xbase::ScopeEnd::kBottom, runtime::Value(key));
  // The client is optional. With none given, one at the end of its table, or a record that cannot
  // be reached, the pointer stays null and the form gets no client.
  if (client != nullptr && !client->eof()) {
    own->client = std::make_unique<didodevo::CLIENTPARENT>();
    (void)own->client->setOrder("CLREF");
    if (!own->client->goTo(client->recNo())) own->client.reset();
  }
  return own;
}

}  // namespace

// Builds the form's context from tables of its own, then picks the hooks for a quote or an order.
// The form is shown without waiting, so whatever must happen after it hangs on its finished
// signal.
void ORDERITEMSERVICELIST::Open(bool adding) {
  // Adding needs only an item, while viewing also needs a current service.
  if (items_.eof() || (!adding && services_->eof())) return;
  // The save's commit walks the document's lines: the list comes back to its item.
  const uint32_t item = items_.recNo();
  std::shared_ptr<FormRecords> own =
      FormRecordsOf(quote_, items_, header_, client_, runtime::Str(Num(items_, "DELREF"), 8));
  didodevo::pricing::LinkContext c;
  c.adding = adding;
  c.lines = &own->services->table();
  c.line = adding ? 0 : services_->recNo();
  c.item = &own->items->table();
  c.header = &own->header->table();
  c.client = own->client ? &own->client->table() : nullptr;
  // The table pointers above point into these records, so shared ownership travels with the
  // context and keeps them valid while the form is open.
  c.records = own;
  if (auto* lines = dynamic_cast<didodevo::QDITEMLIST*>(&items_)) {
    c.thickness = lines->STOCKTHICKMM();
    c.laminated = lines->DETECTLAMI();
  } else if (auto* lines = dynamic_cast<didodevo::DELIVERYLIST*>(&items_)) {
    c.thickness = lines->STOCKTHICKMM();
    c.laminated = lines->DETECTLAMI();
  }
  if (quote_) {
    // A quote line's service saves through the quote path: no client, and
    // the quote re-totalled over the form's own services in the change.
    c.docKind = 3;
    // Captures the form's records and a copy of the re-total function but not the list, so a save
    // still works after the list is gone.
    c.hooks.retotal = [own, retotal = retotal_](pel3dll::ScopedChange& change) {
      // Lasts until the return value has been worked out, so the whole re-total sees the services
      // of each line and the scope is back afterwards.
      ScopeLift all(*own->services);
      return retotal && retotal(change, *own->header, *own->items, *own->services);
    };
    // The guarded pointer turns null when the list is destroyed, and the refresh then does
    // nothing.
    c.refreshList = [list = QPointer<ORDERITEMSERVICELIST>(this), item] {
      if (list) list->ShowItem(item);
    };
  } else {
    c.docKind = 1;
    // The line, the item's and the order's totals and the account that pays
    // for the order move in the save's one change: the re-total reads the
    // form's own services, which hold the line being saved, and the account
    // moves by what the order's value moved by (booked, or the invoice's
    // figure once invoiced).
    auto* header = dynamic_cast<didodevo::INVOICE*>(own->header.get());
    if (header != nullptr) {
      // The re-total is handed in and comes back wrapped with the hooks that hold and move the
      // account; all three must come from this one call to work on the same order.
      ValueMoveHooks moving = MoveAccountWith(*header, own->client.get(), [own, header](pel3dll::ScopedChange& change) {
        auto* lines = dynamic_cast<didodevo::DELIVERYLIST*>(own->items.get());
        auto* services = dynamic_cast<didodevo::DELSERV*>(own->services.get());
        // A table of another type makes the re-total answer false, so no totals are worked out
        // from it.
        if (!lines || !services) return false;
        ScopeLift all(*own->services);
        return INVOICEBALANCE(*lines, *header, services, true, false, &change);
      });
      c.hooks.account = moving.account;
      c.hooks.retotal = std::move(moving.retotal);
      c.hooks.book = std::move(moving.book);
    } else {
      // Without an order header there is nothing to re-total, so the hook refuses instead of being
      // left empty.
      c.hooks.retotal = [own](pel3dll::ScopedChange&) { return false; };
    }
  }
  auto* form = new didodevo::pricing::SERVICELINKFORMITEM(peldll::WindowOwner(this), std::move(c));
  form->setAttribute(Qt::WA_DeleteOnClose);
  // Giving the list as the receiver drops the connection when the list is destroyed. The signal
  // comes after a cancel as well as a save, so the list goes back to its item in both cases.
  connect(form, &QDialog::finished, this, [this, item] {
    ShowItem(item);
    if (changed) changed();
  });
  form->show();
}

void ORDERITEMSERVICELIST::DELETERECORD() {
  if (items_.eof() || services_->eof()) return;
  const runtime::Value printed = header_.fieldGet("PRINTEDI");
  // Only a real, filled date counts as printed; a blank one leaves the deletion open to users
  // without the right.
  const std::string refusal = ServiceDeleteRefusal(printed.isDate() && !printed.date().isBlank(),
                                                   didodevo::CHECKSECURITY(kRightDeleteProcessed, false));
  if (!refusal.empty()) {
    pel2dll::WarningMessage(refusal);
    return;
  }
  if (!pel2dll::CurrentMessageSink().AskDecision("Delete Record(s)", "Confirm Delete Highlighted Service(s)?", "Delete",
                                                 "Cancel"))
    return;
  std::vector<uint32_t> recs = oGrid->selectedRecnos();
  // With no row highlighted the current service is deleted; the check at the top made sure there
  // was one.
  if (recs.empty()) recs.push_back(services_->recNo());
  int deleted = 0;
  if (quote_) {
    deleted = DeleteQuoteLineServices(items_, header_, *services_, recs, retotal_);
  } else {
    auto* lines = dynamic_cast<didodevo::DELIVERYLIST*>(&items_);
    auto* header = dynamic_cast<didodevo::INVOICE*>(&header_);
    auto* services = dynamic_cast<didodevo::DELSERV*>(services_.get());
    // All three tables must be of the order types. Otherwise nothing is deleted and the count
    // stays 0.
    if (lines && header && services) deleted = DeleteItemServices(*lines, *header, client_, *services, recs);
  }
  // The selection may name records that are now deleted, so it is dropped before the list is read
  // again.
  oGrid->selectNone();
  GetData();
  // The list is refreshed in any case, but the holding window is told only when at least one
  // service went.
  if (deleted > 0 && changed) changed();
}

}  // namespace didodevo::orders
