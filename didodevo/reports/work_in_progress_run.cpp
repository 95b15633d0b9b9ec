#include "didodevo/reports/work_in_progress_run.h"

#include <map>

#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice_lists.h"
#include "didodevo/data/reports/repsales.h"
#include "didodevo/reports/report_fields.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

using runtime::Date;
using runtime::Value;

}  // namespace

peldll::ReportRows RunWorkInProgress(const WipCriteria& c, const peldll::RunProgress& progress) {
  return peldll::HoldRows([&](const peldll::RowSink& sink) { return RunWorkInProgress(c, progress, sink); });
}

bool RunWorkInProgress(const WipCriteria& c, const peldll::RunProgress& progress, const peldll::RowSink& sink) {
  INVOICEBLIST orders;
  DELIVERY items;
  if (!orders.isOpen()) return false;
  const bool itemsOpen = items.isOpen() && items.setOrder("DORDER");
  bool ordered = false;
  switch (c.basis) {
    case WipBasis::kIntoProduction:
      ordered = orders.setOrder("ORDERPC");
      (void)orders.table().setScope(xbase::ScopeEnd::kTop, Value(c.first));
      (void)orders.table().setScope(xbase::ScopeEnd::kBottom, Value(c.last));
      break;
    case WipBasis::kRequired:
      // Every order number of the last day sorts before the tildes.
      ordered = orders.setOrder("SCHEDDEL");
      (void)orders.table().setScope(xbase::ScopeEnd::kTop, Value(runtime::DTOS(c.first)));
      (void)orders.table().setScope(xbase::ScopeEnd::kBottom, Value(runtime::DTOS(c.last) + "~~~~~~~~"));
      break;
    case WipBasis::kNotInvoiced:
      ordered = orders.setOrder("NOTINV");
      break;
  }
  if (!ordered) return false;
  // The team member's name, once a pay number: finding it opens the users.
  std::map<double, std::string> members;
  auto member = [&] {
    const double payNo = Num(orders.GETCLIENT(), "PAY_NO");
    auto [at, added] = members.try_emplace(payNo);
    if (added) at->second = runtime::Left(runtime::Trim(orders.SHOWUSER(true)), 25);
    return at->second;
  };
  const unsigned count = orders.keyCount();
  unsigned position = 0;
  for (bool more = orders.goTop(); more && !orders.eof(); more = orders.skip(1)) {
    if (progress && !progress(++position, count)) return true;
    if (!orders.fieldGet("DELDATE").date().isBlank()) continue;
    const Date on = orders.fieldGet(c.basis == WipBasis::kRequired ? "TOBEDEL" : "PRINTEDC").date();
    if (c.basis != WipBasis::kNotInvoiced && (on.isBlank() || on < c.first || c.last < on)) continue;
    const Value order = orders.fieldGet("ORDER");
    double volume = 0, units = 0;
    if (itemsOpen && items.seek(order)) {
      for (; !items.eof() && Num(items, "ORDER") == order.number(); (void)items.skip(1)) {
        if (Num(items, "REBATCH") != 0) continue;
        volume += Num(items, "METRES");
        units += Num(items, "PIECES");
      }
    }
    const bool kept =
        sink({Value(runtime::Left(orders.SHOWCLIENTNAME(), 40)), Value(std::string()), orders.fieldGet("INVDATE"),
              orders.fieldGet("PRINTEDC"), orders.fieldGet("TOBEDEL"), orders.fieldGet("PRINTEDI"),
              orders.fieldGet("DINDESP"), Value(orders.DEBITNETT()), Value(Num(orders, "STAX")), order,
              Value(runtime::Round(volume, 4)), Value(runtime::Round(units, 4)), Value(member())});
    if (!kept) return true;
  }
  return false;
}

}  // namespace didodevo::reports
