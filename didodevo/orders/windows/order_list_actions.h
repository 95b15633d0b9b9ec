#pragma once
// What the order lists (the order list and a client's orders page) do
// alike to the orders they stand on.
#include <QObject>
#include <cstdint>
#include <vector>

#include "didodevo/data/orders/invoice.h"
#include "peldll/windows/bbrowser_color.h"
#include "platform/runtime/date.h"

namespace didodevo::orders {

// The orders a list's command acts on: those highlighted, else the one it
// stands on (none at the end of the list).
std::vector<uint32_t> ChosenOrders(const peldll::BBROWSERCOLOR& grid, const didodevo::INVOICE& orders);
// "Un-Tag Invoice": the current order's delivery date cleared, unless its
// invoice is printed ("Invoice Already Printed - Cannot UnTag").
void UntagDelivered(didodevo::INVOICE& orders);
// The client typed in "Transfer An Invoice To Another Client"; 0 or less:
// none.
int AskTransferClient(QObject* owner);
// The date a transferred order's amounts are aged against: the aged trial
// balance date of the settings, today when none is set.
runtime::Date TransferAgeingDate();

}  // namespace didodevo::orders
