#include "didodevo/reports/service_lines_run.h"

#include <map>

#include "didodevo/data/column_number.h"
#include "didodevo/data/services/service.h"
#include "didodevo/reports/sorted_walk.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

using runtime::Value;

bool WalkServiceLines(const ServiceLineCriteria& c, const peldll::RunProgress& progress, ServiceLineVisitor& visitor) {
  SERVICE services;
  DELSERVLIST lines;
  DELIVERYLIST items;
  INVOICEBLIST orders;
  if (!services.isOpen() || !services.setOrder("servref") || !lines.isOpen() || !lines.setOrder("DELSERV") ||
      !items.isOpen() || !items.setOrder("DORDER") || !orders.isOpen() ||
      !orders.setOrder(c.dateBasis == 1 ? "ORDERPC" : "IDATE"))
    return false;
  (void)orders.table().setScope(xbase::ScopeEnd::kTop, Value(c.start));
  (void)orders.table().setScope(xbase::ScopeEnd::kBottom, Value(c.end));
  // Each service's name and pricing, read once.
  std::map<double, ServiceFacts> serviceFacts;
  auto serviceOf = [&](double service) -> const ServiceFacts& {
    auto [at, added] = serviceFacts.try_emplace(service);
    if (added && services.seek(Value(service)) && !services.eof())
      at->second = {true, Num(services, "PRICING"), runtime::Trim(services.fieldGet("TYPE").text())};
    return at->second;
  };
  NearSeek itemsOf(items, "ORDER");
  NearSeek linesOf(lines, "DELREF", [](double delref) { return Value(runtime::Str(delref, 8)); });
  const unsigned count = orders.keyCount();
  unsigned position = 0;
  for (bool more = orders.goTop(); more && !orders.eof(); more = orders.skip(1)) {
    if (!progress(++position, count)) return true;
    if (Num(orders, "NCRREF") != 0) continue;
    const double order = Num(orders, "ORDER");
    visitor.Order(orders);
    for (bool on = itemsOf.Find(order); on && Num(items, "ORDER") == order; on = itemsOf.Next()) {
      if (Num(items, "REBATCH") != 0) continue;
      if (!peldll::IsInList(Value(Num(items, "NTYPE")), c.stockTypes)) continue;
      const double delref = Num(items, "DELREF");
      visitor.Item(items);
      for (bool l = linesOf.Find(delref); l && Num(lines, "DELREF") == delref; l = linesOf.Next()) {
        const double service = Num(lines, "SERVICEREF");
        if (service == 0 || !peldll::IsInList(Value(service), c.services)) continue;
        const ServiceFacts& facts = serviceOf(service);
        if (!peldll::IsInList(Value(facts.pricing), c.pricing)) continue;
        if (!peldll::IsInList(Value(Num(lines, "STATIONREF")), c.stations)) continue;
        visitor.Line(lines, facts);
      }
    }
  }
  return false;
}

}  // namespace didodevo::reports
