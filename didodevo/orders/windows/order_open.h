#pragma once
// The one opener of the order details window, for every list, report and
// window that shows an order; offered by name (didodevo::orders::kOpenOrder,
// kOpenOrderNumber) to the libraries below the orders.
#include <memory>

#include "didodevo/data/orders/invoice.h"

class QObject;
namespace peldll {
class BBROWSERCOLORBASE;
}

namespace didodevo::orders {

class ORDERDETAILS;

// The details window of the order orders stands on, on page (OrderPage),
// over an order table of the window's own on that order,
// shown and closing for good when closed; owned by the shell, or by owner
// when there is no shell. caller: the list refreshed after its saves, or null.
// Null when orders stands on no order.
ORDERDETAILS* OpenOrder(std::shared_ptr<didodevo::INVOICE> orders, int page,
                        peldll::BBROWSERCOLORBASE* caller = nullptr, QObject* owner = nullptr);
// The order of that number, over an order table of the window's own; null
// when no order has the number.
ORDERDETAILS* OpenOrder(double order, int page, peldll::BBROWSERCOLORBASE* caller = nullptr, QObject* owner = nullptr);

// Offers both by name on the shell's services.
void OfferOrderOpeners();

}  // namespace didodevo::orders
