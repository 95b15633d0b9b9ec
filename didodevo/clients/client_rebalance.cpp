#include "didodevo/clients/client_rebalance.h"

#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/settings/glass.h"
#include "helpers/pel2dll/record_edit.h"
#include "platform/runtime/strfuncs.h"

namespace clients {

using didodevo::DateOf;

runtime::Date AgedTrialBalanceDate() {
  didodevo::GLASS glass;
  if (!glass.isOpen() || glass.eof()) return {};
  return DateOf(glass, "ATBDATE");
}

bool RebalanceClient(didodevo::CLIENTPARENT& clients, const runtime::Date& asAt, const KeepGoing& keepGoing) {
  if (clients.eof()) return false;
  const double clientRef = didodevo::Num(clients, "CLIENTREF");
  const double parent = didodevo::Num(clients, "PARENT");
  // The account the balances belong to, on a table of its own.
  didodevo::CLIENTPARENT target;
  target.setOrder("clref");
  if (!target.seek(runtime::Value(parent != 0 ? parent : clientRef))) return false;
  const std::string name = runtime::Trim(target.fieldGet("SEARCHNAME").text());
  const std::string key = runtime::Str(clientRef, 6);
  const auto more = [&](const std::string& caption) { return !keepGoing || keepGoing(caption); };

  pel2dll::RecordEdit edit(target, pel2dll::EditMode::kLock);
  if (!edit) return false;
  if (!edit.wrote(target.ZEROALL())) return false;

  didodevo::INVOICE invoices;
  invoices.setOrder("ICLIDATE");
  for (bool on = invoices.seek(runtime::Value(key), true);
       on && !invoices.eof() && didodevo::Num(invoices, "CLIENTREF") == clientRef; on = invoices.skip(1)) {
    if (!more("2nd Pass - Invoices : " + name.substr(0, 15) + " - " + runtime::NTrim(didodevo::Num(invoices, "ORDER"))))
      return false;  // the edit ends unsaved: the balances stay as they were
    // Booked before it is invoiced, aged after: one measure with invoicing.
    const runtime::Date printed = DateOf(invoices, "PRINTEDI");
    const double amount = invoices.BalanceAmount();
    if (!printed.isBlank() && !edit.wrote(target.AGEATBAMOUNT(amount, printed, asAt))) break;
    if (!edit.wrote(target.AGECURRENTAMOUNT(amount, printed, asAt))) break;
  }

  didodevo::PAYMENT payments;
  payments.setOrder("PCREF");
  didodevo::DELIVERY items;
  items.setOrder("DPAYREF");
  didodevo::INVOICE orders;
  orders.setOrder("IORDER");
  for (bool on = payments.seek(runtime::Value(key), true);
       edit.ok() && on && !payments.eof() && didodevo::Num(payments, "CLIENTREF") == clientRef; on = payments.skip(1)) {
    const double payRef = didodevo::Num(payments, "PAYREF");
    if (!more("3rd Pass - Payments : " + name.substr(0, 15) + " - " + runtime::NTrim(payRef))) return false;
    for (bool item = items.seek(runtime::Value(payRef));
         item && !items.eof() && didodevo::Num(items, "PAYREF") == payRef; item = items.skip(1)) {
      // An item whose order header is missing is skipped.
      if (!orders.seek(runtime::Value(didodevo::Num(items, "ORDER")))) continue;
      const double credit = -didodevo::Num(items, "CREDIT");
      const runtime::Date printed = DateOf(orders, "PRINTEDI");
      if (!edit.wrote(target.AGEATBAMOUNT(credit, printed, asAt))) break;
      if (!edit.wrote(target.AGECURRENTAMOUNT(credit, printed, asAt))) break;
    }
  }
  return edit.commit(xbase::kNotifyRecordChange);
}

}  // namespace clients
