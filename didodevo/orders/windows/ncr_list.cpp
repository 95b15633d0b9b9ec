/*
 * Lists the reports in a grid and opens the report or its remake order from the current row. The
 * report table drives everything: a relation on its order number moves the remake table along, and
 * the calculated columns read whichever row that table stands on. LOCATE runs the find dialog on a
 * separate order table, and FollowFind carries the order found there back to the report list.
 * ORDERITEM uses the same step when it is called while that dialog is still open.
 */
#include "didodevo/orders/windows/ncr_list.h"

#include "didodevo/business/lookup_lists.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/orders/windows/ncr_form.h"
#include "didodevo/orders/windows/order_find.h"
#include "didodevo/orders/windows/order_details.h"
#include "didodevo/orders/windows/order_open.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/window_services.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::orders {

namespace {

// A code that is zero, not a number or absent from the pairs gives an empty text, so the cell
// stays blank.
std::string CodeText(const runtime::Array& pairs, const runtime::Value& code) {
  if (!code.isNumber() || code.number() == 0) return {};
  for (const runtime::Value& p : pairs) {
    if (p.isArray() && p.array().size() >= 2 && p.array()[1].isNumber() && p.array()[1].number() == code.number())
      return runtime::AllTrim(p.array()[0].isText() ? p.array()[0].text() : std::string());
  }
  return {};
}

}  // namespace

bool SeekReportOfOrder(didodevo::NCR& reports, double order) {
  // A report without a number in one of its order columns reads as 0 there, so looking for 0 would
  // match it.
  if (order == 0) return false;
  const uint32_t was = reports.recNo();
  const auto num = [&reports](const char* column) {
    const runtime::Value v = reports.fieldGet(column);
    return v.isNumber() ? v.number() : 0;
  };
  // The table has no tag on either order: a report list is read through.
  for (bool more = reports.goTop(); more && !reports.eof(); more = reports.skip(1)) {
    if (!reports.deleted() && (num("ORDER") == order || num("NCRORDER") == order)) return true;
  }
  (void)reports.goTo(was);
  return false;
}

void NCRBROWSER(peldll::BBROWSERCOLOR& g, didodevo::NCR& ncr, didodevo::INVOICE& remake, bool withClient) {
  g.use(&ncr, {"NCRREF", "ORDER", "NCRDATE", "NCRORDER"});
  const std::pair<const char*, const char*> captions[] = {
      {"NCRREF", "Ref."}, {"ORDER", "Order"}, {"NCRDATE", "Created"}, {"NCRORDER", "Original Order"}};
  for (const auto& [field, caption] : captions) {
    if (auto* c = g.getColumn(field)) c->setCaption(caption);
  }
  int pos = 1;
  if (withClient) {
    // The column's function shares ownership of this table, which keeps it open for as long as the
    // column can be drawn.
    auto clients = std::make_shared<didodevo::CLIENTLOOKUP>();
    (void)clients->setOrder("CLREF");
    auto* c = g.addColumn(grid::GridColumn("CLIENT", 'C', [clients](xbase::DataServer& s) {
      const runtime::Value ref = s.fieldGet("CLIENTREF");
      return runtime::Value(clients->SEEKCLIENT(ref.isNumber() ? ref.number() : 0));
    }));
    c->setCaption("Client");
    c->setLength(50);
    c->setWidth(160);
    g.openColumn(c, pos++);
  }
  // The remake order's columns (the order table follows the report).
  const auto fromOrder = [&remake](const char* column) {
    // The remake table is captured by reference and must outlive the grid's use of these columns.
    // When it stands on no order, the cell gets an empty value.
    return [&remake, column](xbase::DataServer&) { return remake.eof() ? runtime::Value() : remake.fieldGet(column); };
  };
  const struct {
    const char* name;
    char type;
    const char* column;
    const char* caption;
  } orderColumns[] = {{"CUSTORDNO", 'C', "CUSTORDNO", "Customer Order No"},
                      {"TOBEDEL", 'D', "TOBEDEL", "Scheduled"},
                      {"OPDATE", 'D', "OPDATE", "Optimised"}};
  // The four report columns come first. With Client at 1 they take 2 to 5 and the order columns
  // start at 6; without it they take 1 to 4 and the start is 5.
  int at = pos + 4;
  for (const auto& oc : orderColumns) {
    auto* c = g.addColumn(grid::GridColumn(oc.name, oc.type, fromOrder(oc.column)));
    c->setCaption(oc.caption);
    g.openColumn(c, at++);
  }
  const struct {
    const char* name;
    const char* column;
    const char* caption;
    const runtime::Array& (*pairs)(int);
  } codes[] = {{"REASON", "NCRREASON", "Reason", &didodevo::ANCRREASON},
               {"ACTION", "NCRACTION", "Action", &didodevo::ANCRACTION},
               {"ORIGIN", "NCRORIGIN", "Origin", &didodevo::ANCRORIGIN}};
  for (const auto& code : codes) {
    const char* column = code.column;
    const auto pairs = code.pairs;
    auto* c = g.addColumn(grid::GridColumn(code.name, 'C', [column, pairs](xbase::DataServer& s) {
      return runtime::Value(CodeText(pairs(1), s.fieldGet(column)));
    }));
    c->setCaption(code.caption);
    c->setLength(30);
    g.openColumn(c, at++);
  }
  auto* run = g.addColumn(grid::GridColumn("RUNREF", 'N', fromOrder("RUNREF")));
  run->setCaption("Run Sht");
  g.openColumn(run, at++);
  g.SetWindow({}, {}, 0);
}

NCRLIST::NCRLIST(QObject* owner)
    : BrowseData(owner, nullptr, {}),
      ncr_(std::make_shared<didodevo::NCR>()),
      remake_(std::make_unique<didodevo::INVOICE>()) {
  setObjectName("NCRLIST");
  setWindowTitle("List of NCRs");
  (void)ncr_->setOrder("NCRDATE");
  (void)remake_->setOrder("IORDER");
  (void)ncr_->table().setRelation(remake_->table(), "order");
  NCRBROWSER(*oGrid, *ncr_, *remake_, true);
  oGrid->GridSet(7);
  // Newest first: the date tag read from its end.
  ncr_->table().setDescending(!ncr_->table().descending());
  // Flipping the direction alone doesn't choose a row; this puts the list on the newest report.
  ncr_->goTop();
  oGrid->refresh();
  setAMenu({14, 3, 4});
}

// The tables are members and are destroyed before the base class, so the grid has to let go of
// them first.
NCRLIST::~NCRLIST() { oGrid->use(nullptr); }

void NCRLIST::ViewForm() {
  if (ncr_->eof()) return;
  auto* w = new NCRFORM(peldll::WindowOwner(owner()), ncr_, false);
  w->setAttribute(Qt::WA_DeleteOnClose);
  peldll::ShowChildWindow(w);
  form_ = w;
}

// On false the list stays on the report it showed, whether no order was found or the order has no
// report.
bool NCRLIST::FollowFind() {
  if (findOrders_->eof() || !findOrders_->found()) return false;
  const runtime::Value order = findOrders_->fieldGet("ORDER");
  if (!SeekReportOfOrder(*ncr_, order.isNumber() ? order.number() : 0)) return false;
  oGrid->refresh();
  return true;
}

void NCRLIST::LOCATE() {
  findOrders_ = std::make_unique<didodevo::INVOICE>();
  (void)findOrders_->setOrder("IORDER");
  auto* dialog = new ORDERLISTFIND(peldll::WindowOwner(owner()), findOrders_.get(), this);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  // Set before exec(), because ORDERITEM can be called while the dialog runs and looks at find_.
  // The dialog is deleted when it ends, which clears the pointer, so later calls use the list's
  // own row.
  find_ = dialog;
  dialog->exec();
  (void)FollowFind();
}

void NCRLIST::ORDERITEM() {
  // "Show Items" of the find dialog asks before the dialog closes.
  if (find_ && !FollowFind()) return;
  if (ncr_->eof()) return;
  // The details window works on an order table of its own, on the remake.
  orders_ = std::make_shared<didodevo::INVOICE>();
  (void)orders_->setOrder("IORDER");
  // Nothing opens when the report's remake order can't be found.
  if (!orders_->seek(ncr_->fieldGet("ORDER"))) return;
  details_ = OpenOrder(orders_, kItemsPage, oGrid, owner());
}

void NCRLIST::CellDoubleClick(grid::GridColumn*) { ViewForm(); }

}  // namespace didodevo::orders
