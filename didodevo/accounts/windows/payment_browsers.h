#pragma once
// The grids of payments and of allocation rows.
//   PAYMENTBROWSER: (Client), Type, Amount, Allocated, Reference, Received,
//     Description; a payment whose allocation differs from its amount in red.
//   PAYMENTITEMBROWSER: Invoice, Allocated, Date, then the invoice's credit,
//     balance, invoice date and creation date (empty when the invoice is
//     missing).
#include <vector>

#include "didodevo/data/clients/payment.h"
#include "didodevo/data/orders/delivery_list.h"
#include "peldll/windows/bbrowser_color.h"

namespace didodevo::accounts {

void PAYMENTBROWSER(peldll::BBROWSERCOLOR& grid, didodevo::PAYMENT& payments, bool withClient,
                    std::vector<peldll::SearchField> sorts, int contextGroup);
void PAYMENTITEMBROWSER(peldll::BBROWSERCOLOR& grid, didodevo::DELIVERYLISTPROD& rows);

}  // namespace didodevo::accounts
