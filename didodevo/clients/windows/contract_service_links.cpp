#include "didodevo/clients/windows/contract_service_links.h"
#include "didodevo/data/column_number.h"

#include <QPointer>

#include "didodevo/business/app_getters.h"
#include "didodevo/business/credit_check.h"
#include "didodevo/clients/contract_rules.h"
#include "didodevo/data/orders/item_rules.h"
#include "didodevo/data/services/service.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/window_services.h"
#include "didodevo/orders/windows/service_link_list.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/scoped_change.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::clients {

namespace {

didodevo::pricing::LinkContext ContextOf(bool adding, didodevo::JOBITEMLIST& items, didodevo::DELSERVJ& services,
                                         didodevo::JOB& contract, didodevo::CLIENTPARENT* client,
                                         std::function<void()> refresh) {
  didodevo::pricing::LinkContext c;
  c.adding = adding;
  c.lines = &services.table();
  c.line = adding || services.eof() ? 0 : services.recNo();
  c.item = &items.table();
  c.header = &contract.table();
  // The client prices the service; a contract line books nothing to it.
  c.client = client && !client->eof() ? &client->table() : nullptr;
  c.docKind = 2;
  const runtime::Value thick = items.STOCKFIELD("THICK");
  c.thickness = thick.isNumber() ? thick.number() : 0;
  const runtime::Value product = items.STOCKFIELD("PRODUCT");
  c.laminated = product.isText() && didodevo::orders::IsLami(product.text());
  c.refreshList = std::move(refresh);
  return c;
}
}  // namespace

SERVICELINKFORMJOB::SERVICELINKFORMJOB(QObject* owner, bool adding, didodevo::JOBITEMLIST& items,
                                       didodevo::DELSERVJ& services, didodevo::JOB& contract,
                                       didodevo::CLIENTPARENT* client, std::function<void()> refresh)
    : SERVICELINKFORMITEM(owner, ContextOf(adding, items, services, contract, client, std::move(refresh))) {
  setObjectName("SERVICELINKFORMJOB");
}

int DeleteContractServices(didodevo::JOBITEMLIST& items, didodevo::DELSERVJ& services,
                           const std::vector<uint32_t>& recnos) {
  if (items.eof()) return 0;
  const uint32_t item = items.recNo();
  int deleted = 0;
  for (uint32_t r : recnos) {
    pel2dll::ScopedChange change;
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
  std::vector<uint32_t> recs = oGrid->selectedRecnos();
  if (recs.empty()) recs.push_back(services_->recNo());
  (void)DeleteContractServices(items_, *services_, recs);
  items_.notify(xbase::kNotifyRecordChange);
  oGrid->selectNone();
  GetData();
}

SERVICELINKFORMJOB* JOBPRODSERVICELIST::Open(bool adding) {
  if (items_.eof() || (!adding && services_->eof()) || !contract_ || contract_->eof()) return nullptr;
  QPointer<JOBPRODSERVICELIST> self(this);
  const auto refresh = [self] {
    if (!self) return;
    self->items_.notify(xbase::kNotifyRecordChange);
    self->GetData();
  };
  auto* form =
      new SERVICELINKFORMJOB(peldll::WindowOwner(this), adding, items_, *services_, *contract_, client_, refresh);
  form->setAttribute(Qt::WA_DeleteOnClose);
  connect(form, &QDialog::finished, this, [refresh] { refresh(); });
  form->show();
  return form;
}

SERVICELINKLISTJOB::SERVICELINKLISTJOB(QObject* owner, didodevo::JOBITEMLIST& items, didodevo::JOB* contract,
                                       didodevo::CLIENTPARENT* client)
    : JOBPRODSERVICELIST(owner, items, contract, client) {
  setObjectName("SERVICELINKLISTJOB");
  setWindowTitle("Services Attached To An Item");
  STOCKITEM = didodevo::orders::AddItemRow(*this);
  GetData();
}

void SERVICELINKLISTJOB::GetData() {
  JOBPRODSERVICELIST::GetData();
  if (STOCKITEM && !items_.eof()) didodevo::orders::ShowItemRow(STOCKITEM, items_.SHOWSTOCK(), items_.SIZESTRING());
}

}  // namespace didodevo::clients
