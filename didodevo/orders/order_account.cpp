#include "didodevo/orders/order_account.h"

#include <utility>
#include <vector>

#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delivery_base.h"
#include "helpers/pel3dll/record_lock.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::orders {

bool MoveOrderValue(didodevo::COMPANYPARENT& account, didodevo::INVOICE& order, double before) {
  const double moved = runtime::Round(order.BalanceAmount() - before, 2);
  return account.AGEINVOICEAMOUNT(moved, didodevo::DateOf(order, "PRINTEDI"), didodevo::AgedBalanceDate());
}

bool MoveInvoiceDate(didodevo::COMPANYPARENT& account, didodevo::INVOICE& order, const runtime::Date& from,
                     const runtime::Date& to) {
  if (from == to) return true;
  const runtime::Date asAt = didodevo::AgedBalanceDate();
  // By the measure of each date: an invoice's gross total, an order without
  // an invoice date its value before tax.
  const auto valueOn = [&order](const runtime::Date& d) {
    return d.isBlank() ? didodevo::Num(order, "COST") : runtime::Round(order.DEBITGROSS(), 2);
  };
  // What was allocated to it, by whichever account paid, on the day paid.
  std::vector<std::pair<double, runtime::Date>> credits;
  didodevo::DELIVERY rows;
  const double number = didodevo::Num(order, "ORDER");
  if (rows.setOrder("DORDER") && rows.seek(runtime::Value(number)))
    for (; !rows.eof() && didodevo::Num(rows, "ORDER") == number; (void)rows.skip(1))
      if (!rows.deleted() && didodevo::Num(rows, "PAYREF") != 0)
        credits.emplace_back(didodevo::Num(rows, "CREDIT"), didodevo::DateOf(rows, "DELDATE"));
  // Allocations that could not all be read would move the invoice without them.
  if (!pel3dll::OpenOrAbsent(rows) || !pel3dll::WalkFailureText(rows).empty()) return false;
  const uint32_t at = account.recNo();
  if (!account.AGEINVOICEAMOUNT(-valueOn(from), from, asAt) || !account.AGEINVOICEAMOUNT(valueOn(to), to, asAt))
    return false;
  for (const auto& [credit, paid] : credits) {
    (void)account.goTo(at);
    if (!account.AGECREDITAMOUNT(-credit, from, paid, asAt) || !account.AGECREDITAMOUNT(credit, to, paid, asAt))
      return false;
  }
  return true;
}

}  // namespace didodevo::orders
