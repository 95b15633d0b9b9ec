/*
 * Holds the steps that order lists share: choosing the records to act on, clearing a delivery
 * date, asking for a client and finding the ageing date. Only UntagDelivered changes an order; the
 * others read or ask.
 */
#include "didodevo/orders/windows/order_list_actions.h"

#include "didodevo/data/settings/glass.h"
#include "didodevo/orders/windows/item_transfer.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"

namespace didodevo::orders {

std::vector<uint32_t> ChosenOrders(const peldll::BBROWSERCOLOR& grid, const didodevo::INVOICE& orders) {
  std::vector<uint32_t> recs = grid.selectedRecnos();
  if (recs.empty() && !orders.eof()) recs.push_back(orders.recNo());
  return recs;
}

void UntagDelivered(didodevo::INVOICE& orders) {
  if (orders.eof()) return;
  pel2dll::RecordEdit edit(orders, pel2dll::EditMode::kLock);
  if (!edit) return;
  // Decided as held: another workstation may have printed its invoice.
  const runtime::Value printed = orders.fieldGet("PRINTEDI");
  if (printed.isDate() && !printed.date().isBlank()) {
    pel2dll::WarningMessage("Invoice Already Printed - Cannot UnTag");
    return;
  }
  edit.put("DELDATE", runtime::Date());
  (void)edit.commit();
}

int AskTransferClient(QObject* owner) {
  // The dialog lives on the stack, so NRESULT can still be read after exec() has closed it.
  ITEMTRANSFER dialog(owner, {"Transfer An Invoice To Another Client", "Client Reference:"});
  dialog.exec();
  return dialog.NRESULT;
}

runtime::Date TransferAgeingDate() {
  didodevo::GLASS glass;
  glass.goTop();
  // An empty settings table yields an empty value, which fails the date test below and so leads to
  // today's date, as a blank ATBDATE does.
  const runtime::Value atb = glass.eof() ? runtime::Value() : glass.fieldGet("ATBDATE");
  return atb.isDate() && !atb.date().isBlank() ? atb.date() : runtime::Date::Today();
}

}  // namespace didodevo::orders
