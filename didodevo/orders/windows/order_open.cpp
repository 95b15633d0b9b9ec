/*
 * Opens the order details window, either from a table already standing on an order or from an
 * order number, and offers both ways by name. The number form finds the order in a fresh table and
 * then hands that table to the first form.
 */
#include "didodevo/orders/windows/order_open.h"

#include <QWidget>

#include "didodevo/orders/common_openers.h"
#include "didodevo/orders/windows/order_details.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/window_services.h"

namespace didodevo::orders {

ORDERDETAILS* OpenOrder(std::shared_ptr<didodevo::INVOICE> orders, int page, peldll::BBROWSERCOLORBASE* caller,
                        QObject* owner) {
  if (!orders || !orders->isOpen() || orders->eof()) return nullptr;
  QObject* shell = peldll::WindowOwner(owner);
  auto* w = new ORDERDETAILS(shell, std::move(orders), false, page, 0, caller);
  // Closing the window deletes it, so a returned pointer must not be used after that.
  w->setAttribute(Qt::WA_DeleteOnClose);
  peldll::ShowChildWindow(w);
  return w;
}

ORDERDETAILS* OpenOrder(double order, int page, peldll::BBROWSERCOLORBASE* caller, QObject* owner) {
  auto orders = std::make_shared<didodevo::INVOICE>();
  // The tests run left to right and stop at the first failure: the tag has to be active before the
  // seek looks for the number in it.
  if (order == 0 || !orders->isOpen() || !orders->setOrder("IORDER") || !orders->seek(runtime::Value(order)) ||
      orders->eof())
    return nullptr;
  return OpenOrder(std::move(orders), page, caller, owner);
}

void OfferOrderOpeners() {
  auto& services = gui::Services::shell();
  (void)services.offer(kOpenOrder,
                       [](std::shared_ptr<didodevo::INVOICE> orders, int page, peldll::BBROWSERCOLORBASE* caller) {
                         (void)OpenOrder(std::move(orders), page, caller);
                       });
  (void)services.offer(kOpenOrderNumber, [](double order, int page) { (void)OpenOrder(order, page); });
}

}  // namespace didodevo::orders
