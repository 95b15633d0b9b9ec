#pragma once
// The bulk updates of special prices: over every client's special stock or
// service prices (the Stock module's "Price Adjustments - Global"), or over
// the rows that one client's list holds (the lists' "Bulk Update" lines).
#include <QWidget>

#include "peldll/tables/table_object.h"

namespace didodevo::pricing {

// The one-client updates over a list's own view: the client's SPECIALPRICE
// or PRICEPEN rows (stock), SPECIALSERVICE or CLISERVP rows (services). The
// view is the list's and stays open; the window is owned by parent and
// deleted on close. nullptr when the window cannot open (said to the user).
QWidget* OpenClientSpecialStockUpdate(QWidget* parent, peldll::TableObject& view);
QWidget* OpenClientSpecialServiceUpdate(QWidget* parent, peldll::TableObject& view);

}  // namespace didodevo::pricing
