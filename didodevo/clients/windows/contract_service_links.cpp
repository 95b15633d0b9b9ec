/*
 * Lists the stored services of a contract line and opens a form to add or change one. The list is
 * limited to the line by its DELREF, and GetData sets that limit anew whenever the line or its
 * services change. The form gets record numbers and opens tables of its own, so it does not
 * disturb the list's position; a refresh callback brings its changes back. Deleting goes through
 * DeleteContractServices, which the list calls after asking.
 */
#include "didodevo/clients/windows/contract_service_links.h"
#include "didodevo/data/column_number.h"

#include <QPointer>

#include "didodevo/business/app_getters.h"
#include "didodevo/business/credit_check.h"
#include "didodevo/clients/contract_rules.h"
#include "didodevo/data/orders/item_rules.h"
#include "didodevo/data/services/service.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/own_record.h"
#include "peldll/windows/window_services.h"
#include "didodevo/orders/windows/service_link_list.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/scoped_change.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::clients {

namespace {

// A contract line's records in tables of the form's own.
struct LineRecords {
  std::unique_ptr<didodevo::JOBITEMLIST> item;
  std::unique_ptr<didodevo::DELSERVJ> services;
  std::unique_ptr<didodevo::JOB> contract;
  // Stays null when no client record is given or it cannot be found.
  std::unique_ptr<didodevo::CLIENTPARENT> client;
};

// Opens the line, contract, services and client afresh and fills the context with plain pointers
// into them. The context also holds the shared owner of these tables, so the pointers last as long
// as the context or a copy of it.
didodevo::pricing::LinkContext ContextOf(bool adding, const ContractLineRecords& at, std::function<void()> refresh) {
  auto own = std::make_shared<LineRecords>();
  own->item = peldll::RecordTable<didodevo::JOBITEMLIST>(at.item);
  own->contract = peldll::RecordTable<didodevo::JOB>(at.contract);
  own->services = std::make_unique<didodevo::DELSERVJ>();
  // The line's stored services, as its list shows them.
  const std::string key = runtime::Str(own->item->eof() ? -1 : Num(*own->item, "DELREF"), 8);
  (void)own->services->setOrder("DELSERV");
  (void)own->services->table().setScope(xbase::ScopeEnd::kTop, runtime::Value(key));
  (void)own->services->table().setScope(xbase::ScopeEnd::kBottom, runtime::Value(key));
  if (at.client != 0) {
    own->client = std::make_unique<didodevo::CLIENTPARENT>();
    (void)own->client->setOrder("CLREF");
    // A failed move drops the table, so the context carries no client rather than one on the wrong
    // record.
    if (!own->client->goTo(at.client)) own->client.reset();
  }
  didodevo::pricing::LinkContext c;
  c.adding = adding;
  c.lines = &own->services->table();
  // A service being added has no record yet, so 0 is passed whatever the caller gave.
  c.line = adding ? 0 : at.line;
  c.item = &own->item->table();
  c.header = &own->contract->table();
  // The client prices the service; a contract line books nothing to it.
  c.client = own->client ? &own->client->table() : nullptr;
  c.docKind = 2;
  const runtime::Value thick = own->item->STOCKFIELD("THICK");
  // A stock thickness that is not a number counts as 0.
  c.thickness = thick.isNumber() ? thick.number() : 0;
  const runtime::Value product = own->item->STOCKFIELD("PRODUCT");
  c.laminated = product.isText() && didodevo::orders::IsLami(product.text());
  c.refreshList = std::move(refresh);
  // Comes last because the pointers above are still read through own, which is empty after the
  // move.
  c.records = std::move(own);
  return c;
}
}  // namespace

SERVICELINKFORMJOB::SERVICELINKFORMJOB(QObject* owner, bool adding, const ContractLineRecords& at,
                                       std::function<void()> refresh)
    : SERVICELINKFORMITEM(owner, ContextOf(adding, at, std::move(refresh))) {
  setObjectName("SERVICELINKFORMJOB");
}

// Deletes each service in a change of its own and returns how many were committed, so the count
// can be lower than the number asked for. Without a current line nothing is touched.
int DeleteContractServices(didodevo::JOBITEMLIST& items, didodevo::DELSERVJ& services,
                           const std::vector<uint32_t>& recnos) {
  if (items.eof()) return 0;
  // Kept so that the line can be made current again once the deletions are done.
  const uint32_t item = items.recNo();
  int deleted = 0;
  for (uint32_t r : recnos) {
    pel2dll::ScopedChange change;
    // A refused deletion skips the commit, and a failed commit is not counted.
    if (DeleteContractService(change, items, item, services, r) && change.commit()) ++deleted;
  }
  (void)items.goTo(item);
  return deleted;
}

JOBPRODSERVICELIST::JOBPRODSERVICELIST(QObject* owner, didodevo::JOBITEMLIST& items, didodevo::JOB* contract,
                                       didodevo::CLIENTPARENT* client)
    : BrowseData(owner),
      items_(items),
      contract_(contract),
      client_(client),
      services_(std::make_unique<didodevo::DELSERVJ>()) {
  setObjectName("JOBPRODSERVICELIST");
  (void)services_->setOrder("DELSERV");
  auto names = didodevo::orders::UseServicesGrid(
      *oGrid, *services_, {"COST", "UNITS", "SERVCOST", "COMMENTS", "COMMENT2", "OLENGTH", "OWIDTH"},
      {{"COST", "Cost"},
       {"UNITS", "Units"},
       {"SERVCOST", "Rate"},
       {"COMMENTS", "Comments"},
       {"COMMENT2", "Comments"},
       {"OLENGTH", "Cut Len"},
       {"OWIDTH", "Cut Wid"}});
  // The callback shares ownership of the names table, which keeps it alive with the column. A
  // service that is not found there shows Nil.
  auto* stationColumn = oGrid->addColumn(grid::GridColumn("STATION", 'C', [names](xbase::DataServer& s) {
    if (!names->seek(runtime::Value(Num(s, "SERVICEREF"))) || names->eof()) return runtime::Value(std::string("Nil"));
    return runtime::Value(runtime::Trim(names->SHOWSTATION("STATIONREF")));
  }));
  stationColumn->setCaption("This Service");
  stationColumn->setLength(20);
  oGrid->openColumn(stationColumn);
  oGrid->setSelectionMode(grid::SelectionMode::kMultiple);
  setAMenu({2, 1, 4});
  GetData();
}

JOBPRODSERVICELIST::~JOBPRODSERVICELIST() { oGrid->use(nullptr); }

// Both ends of the scope get the same key, so just this line's services remain. DELREF 1234
// becomes the digits behind four spaces, eight characters in all; with no current line the key is
// made from -1.
void JOBPRODSERVICELIST::GetData() {
  const std::string key = runtime::Str(items_.eof() ? -1 : Num(items_, "DELREF"), 8);
  (void)services_->table().setScope(xbase::ScopeEnd::kTop, runtime::Value(key));
  (void)services_->table().setScope(xbase::ScopeEnd::kBottom, runtime::Value(key));
  (void)services_->goTop();
  oGrid->reload();
  oGrid->goTop();
}

void JOBPRODSERVICELIST::DELETERECORD() {
  if (items_.eof() || services_->eof()) return;
  if (!pel2dll::CurrentMessageSink().AskDecision("Delete Record(s)", "Confirm Delete Highlighted Service(s)?", "Delete",
                                                 "Cancel"))
    return;
  // With nothing highlighted, the current service is deleted.
  std::vector<uint32_t> recs = oGrid->selectedRecnos();
  if (recs.empty()) recs.push_back(services_->recNo());
  (void)DeleteContractServices(items_, *services_, recs);
  // Tells those listening to the items table that the line has changed, before this list is read
  // again.
  items_.notify(xbase::kNotifyRecordChange);
  oGrid->selectNone();
  GetData();
}

// Adding works on an empty list, but changing needs a current service. Both need a current line
// and contract; otherwise nullptr is returned.
SERVICELINKFORMJOB* JOBPRODSERVICELIST::Open(bool adding) {
  if (items_.eof() || (!adding && services_->eof()) || !contract_ || contract_->eof()) return nullptr;
  // The form can outlive this page, so the callback holds a guarded pointer that turns null when
  // the page is destroyed.
  QPointer<JOBPRODSERVICELIST> self(this);
  const auto refresh = [self] {
    if (!self) return;
    self->items_.notify(xbase::kNotifyRecordChange);
    self->GetData();
  };
  const ContractLineRecords at{peldll::RecordOf(&items_), adding ? 0 : peldll::RecordOf(services_.get()),
                               peldll::RecordOf(contract_), peldll::RecordOf(client_)};
  auto* form = new SERVICELINKFORMJOB(peldll::WindowOwner(this), adding, at, refresh);
  form->setAttribute(Qt::WA_DeleteOnClose);
  // Closing the form refreshes the list however it ended. Naming this page as the receiver ends
  // the connection when the page goes.
  connect(form, &QDialog::finished, this, [refresh] { refresh(); });
  form->show();
  // The form deletes itself on closing, so the returned pointer must not be kept beyond that.
  return form;
}

}  // namespace didodevo::clients
