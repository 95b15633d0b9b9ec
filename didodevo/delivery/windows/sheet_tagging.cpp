/*
 * Lists orders by scheduled date and puts the current one on the running sheet. Enter and ViewForm
 * both end in TAGITEM, which works on whichever record orders_ stands on. The grid shares that
 * list, so the position must be right before the grid is refreshed or moved.
 */
#include "didodevo/delivery/windows/sheet_tagging.h"

#include <QKeyEvent>

#include "didodevo/clients/windows/client_orders.h"
#include "didodevo/delivery/field_values.h"
#include "didodevo/delivery/windows/running_sheet_details.h"
#include "didodevo/delivery/sheet_entries.h"
#include "didodevo/orders/windows/order_details.h"
#include "didodevo/orders/windows/order_open.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/window_services.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::delivery {

RUNNINGSHEETITEMFORM::RUNNINGSHEETITEMFORM(QObject* owner, double sheet, RUNSHTORDER* page)
    : BrowseData(owner, nullptr, {}), sheet_(sheet), page_(page), orders_(std::make_shared<didodevo::INVOICEBLIST>()) {
  setObjectName("RUNNINGSHEETITEMFORM");
  const QString caption = QString::fromStdString("Add Orders for Running Sheet : " + runtime::NTrim(sheet));
  setWindowTitle(caption);
  const bool listed = orders_->isOpen() && orders_->setOrder("ITOBEDEL");
  didodevo::clients::ORDERBROWSER(*oGrid, *orders_, {.withClient = true, .optimising = false, .shortList = true}, {});
  // From the first order scheduled today; earlier ones lie above it.
  if (listed) {
    (void)orders_->seek(runtime::Value(runtime::DTOS(runtime::Date::Today())), true);
    // With no order from today on there is no row to show, and the grid is not moved.
    if (!orders_->eof()) oGrid->followServer();
  }
  // None of the sheet's commands, nor Add or Delete, while tagging.
  setAMenu({24});
}

// The grid belongs to the base class, which is destroyed after orders_, so it lets go of the list
// first.
RUNNINGSHEETITEMFORM::~RUNNINGSHEETITEMFORM() { oGrid->use(nullptr); }

bool RUNNINGSHEETITEMFORM::TAGITEM() {
  if (!orders_->isOpen() || orders_->eof()) return false;
  const uint32_t at = orders_->recNo();
  // Placing the order may move the list, hence the record number kept before and the return to it
  // after.
  const bool placed = TagOrderOntoSheet(sheet_, Num(*orders_, "ORDER"));
  (void)orders_->goTo(at);
  oGrid->refresh();
  // Only a placed order moves the list on; a refused one stays current. The sheet's page is
  // reloaded in both cases, if it still exists.
  if (placed) oGrid->skip(1);
  if (page_) page_->Reload();
  return placed;
}

void RUNNINGSHEETITEMFORM::keyPressEvent(QKeyEvent* event) {
  // The keypad's Enter carries its own modifier, which is ignored here; Enter with Shift, Ctrl or
  // Alt goes to the base class.
  const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
    event->accept();
    (void)TAGITEM();
    return;
  }
  BrowseData::keyPressEvent(event);
}

void RUNNINGSHEETITEMFORM::ORDERITEM() {
  (void)didodevo::orders::OpenOrder(orders_, didodevo::orders::kItemsPage, oGrid, owner());
}

}  // namespace didodevo::delivery
