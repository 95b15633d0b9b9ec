#include "didodevo/production/windows/production_item_list.h"

#include "didodevo/data/orders/invoice_lists.h"
#include "didodevo/orders/windows/item_grid.h"
#include "didodevo/orders/windows/order_details.h"
#include "didodevo/orders/windows/order_open.h"
#include "didodevo/production/windows/production_item_find.h"
#include "helpers/pel2dll/message_sink.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/window_services.h"

namespace didodevo::production {

std::vector<peldll::SearchField> ItemListSortColumns() {
  return {{"DELDATE", 0, 3, "ddate"},         {"ORDER", 0, 2, "dorder"},          {"DELREF", 0, 2, "delref"},
          {"PRODBATCHC", 0, 2, "prodbatchc"}, {"PRODBATCHT", 0, 2, "prodbatcht"}, {"PRODBATCHD", 0, 2, "prodbatchd"},
          {"PRODBATCHA", 0, 2, "prodbatcha"}, {"JOBREF", 0, 2, "jobref"},         {"OPTJOB", 0, 4, "optjob"}};
}

PRODITEMLIST::PRODITEMLIST(QObject* owner, const runtime::Array& extra)
    : BrowseData(owner, nullptr, extra), items_(std::make_unique<DELIVERYLIST>()) {
  setObjectName("PRODITEMLIST");
  // The order item grid with its Delivered, Credit and row colours, the
  // Order column and the production columns; no shell context menu.
  ::didodevo::orders::ORDERITEMBROWSER(*oGrid, *items_, ::didodevo::orders::CurrentSwitches(false, true, true),
                                       ItemListSortColumns(), {});
  // The sortable columns leave the table in the first one's order; the
  // list opens in item-reference order.
  (void)items_->setOrder("delref");
  (void)items_->goTop();
  oGrid->reload();
  oGrid->goTop();
  setWindowTitle("List Of (Production) Items");
  // Navigation, Find, searches, filters and selection; no Add or Delete.
  setAMenu({3, 4});
}

PRODITEMLIST::~PRODITEMLIST() {
  if (finder_) finder_->close();
  oGrid->use(nullptr);
}

void PRODITEMLIST::LOCATE() {
  if (finder_) finder_->close();
  finder_ = new PRODITEMFIND(peldll::WindowOwner(this), nullptr, oGrid);
  finder_->setAttribute(Qt::WA_DeleteOnClose);
  finder_->show();
}

void PRODITEMLIST::VIEWFORM() {
  const runtime::Value number = items_->eof() ? runtime::Value() : items_->fieldGet("ORDER");
  auto orders = std::make_shared<INVOICELOOKUP>();
  if (!number.isNumber() || number.number() == 0 || !orders->seek(number) || !orders->found()) {
    pel2dll::WarningMessage("Invoice Not Found");
    return;
  }
  order_ = ::didodevo::orders::OpenOrder(orders, ::didodevo::orders::kItemsPage, oGrid, this);
}

}  // namespace didodevo::production
