#include "didodevo/pricing/windows/client_code_lists.h"

#include "didodevo/stock/windows/stock_browsers.h"
#include "didodevo/data/stock/stock.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/window_services.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::pricing {

namespace {

struct ColumnLook {
  const char* field;
  const char* caption;
  int width;
};

void Look(peldll::BBROWSERCOLOR& g, std::initializer_list<ColumnLook> looks) {
  for (const ColumnLook& l : looks) {
    if (grid::GridColumn* c = g.getColumn(l.field)) {
      c->setCaption(QString::fromUtf8(l.caption));
      c->setWidth(l.width);
    }
  }
}

// The grid's set-up with the columns at their widths.
void SetUp(peldll::BBROWSERCOLOR& g, std::initializer_list<ColumnLook> looks, std::vector<peldll::SearchField> sortable,
           int frozen) {
  Look(g, looks);
  g.recalculate();
  g.SetColorCondition({});
  g.SetWindow(std::move(sortable), {}, frozen);
}

template <class Form>
Form* ShowForm(Form* form) {
  form->setAttribute(Qt::WA_DeleteOnClose);
  form->show();
  return form;
}

}  // namespace

void CLIENTSTOCKBROWSER(peldll::BBROWSERCOLOR& grid, xbase::DataServer& view,
                        std::vector<peldll::SearchField> sortable) {
  grid.use(&view, {"PRODUCT", "PRODUCTREF", "REFERENCE"});
  SetUp(grid, {{"PRODUCT", "Product", 280}, {"PRODUCTREF", "Productref", 82}, {"REFERENCE", "Reference", 187}},
        std::move(sortable), 1);
}

void CLIENTSERVICEBROWSER(peldll::BBROWSERCOLOR& grid, xbase::DataServer& view) {
  grid.use(&view, {"SERVICENAM", "SERVICEREF", "REFERENCE"});
  SetUp(grid, {{"SERVICENAM", "Service", 187}, {"SERVICEREF", "Ref.", 60}, {"REFERENCE", "Client Ref.", 187}}, {}, 0);
}

ClientPageList::ClientPageList(QObject* owner, peldll::TableObject& view, peldll::TableObject& client,
                               const QString& caption)
    : BrowseData(owner), view_(view), client_(client) {
  setWindowTitle(caption);
  setAMenu({4, 2, 1});
}

ClientPageList::~ClientPageList() { oGrid->use(nullptr); }

double ClientPageList::ClientRef() const {
  if (!client_.isOpen() || client_.eof()) return 0;
  const runtime::Value ref = client_.fieldGet("CLIENTREF");
  return ref.isNumber() ? ref.number() : 0;
}

std::optional<std::string> ClientPageList::BaseKeyGet() { return runtime::Str(ClientRef(), 6); }

bool ClientPageList::RelationReset() {
  // Moving the client view onto its own row scopes the page again.
  if (!client_.isOpen() || client_.eof()) return false;
  (void)client_.goTo(client_.recNo());
  view_.goTop();
  return true;
}

CLIENTSTOCKCODE::CLIENTSTOCKCODE(QObject* owner, peldll::TableObject& view, peldll::TableObject& client)
    : ClientPageList(owner, view, client, "Stock Codes") {
  CLIENTSTOCKBROWSER(*oGrid, view_, {{"PRODUCT", 0, 1, "clientref"}});
}

CLIENTSCFORMSTOCK* CLIENTSTOCKCODE::AddRecord() {
  if (ClientRef() <= 0) return nullptr;  // no client shown: nothing to add to
  form_ = ShowForm(new CLIENTSCFORMSTOCK(peldll::WindowOwner(this), ClientRef(), oGrid));
  return form_;
}

CLIENTSERVICECODE::CLIENTSERVICECODE(QObject* owner, peldll::TableObject& view, peldll::TableObject& client)
    : ClientPageList(owner, view, client, "Service Codes") {
  CLIENTSERVICEBROWSER(*oGrid, view_);
}

CLIENTSCFORMSERVICE* CLIENTSERVICECODE::AddRecord() {
  if (ClientRef() <= 0) return nullptr;  // no client shown: nothing to add to
  form_ = ShowForm(new CLIENTSCFORMSERVICE(peldll::WindowOwner(this), ClientRef(), oGrid));
  return form_;
}

void CLIENTSERVICECODE::DeleteRecord() {
  if (!DeleteRight()) {
    peldll::InformUser("Delete Function Not Available.");
    return;
  }
  // The rows are collected before any goes; each is deleted under its own
  // lock, and one held elsewhere is told and stays.
  DeleteRows("Confirm Delete Highlighted Item(s)?");
}

CLIENTSTOCK::CLIENTSTOCK(QObject* owner, didodevo::STOCK& view, peldll::TableObject& client)
    : ClientPageList(owner, view, client, "Stock Items") {
  didodevo::stock::STOCKBROWSER(*oGrid, view, 1, true, {}, {7});
}

}  // namespace didodevo::pricing
