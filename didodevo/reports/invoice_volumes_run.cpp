#include "didodevo/reports/invoice_volumes_run.h"

#include <map>

#include "didodevo/business/lookup_lists.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice_lists.h"
#include "didodevo/reports/report_fields.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

using runtime::Value;

// What a row shows of its client.
struct ClientSide {
  Value name{std::string()};
  std::string email;
  Value salesRep{std::string()};
};

}  // namespace

peldll::ReportRows RunInvoiceVolumes(const InvoiceVolumeCriteria& c, const peldll::RunProgress& progress) {
  peldll::ReportRows out;
  INVOICEBLIST orders;
  DELIVERY items;
  CLIENTLOOKUP clients;
  if (!orders.isOpen() || !orders.setOrder(c.intoProduction ? "ORDERPC" : "IDATE")) return out;
  const bool itemsOpen = items.isOpen() && items.setOrder("DORDER");
  const bool clientsOpen = clients.isOpen() && clients.setOrder("CLREF");
  (void)orders.table().setScope(xbase::ScopeEnd::kTop, Value(c.first));
  (void)orders.table().setScope(xbase::ScopeEnd::kBottom, Value(c.last));
  std::map<double, ClientSide> seen;  // the clients met so far
  const unsigned count = orders.keyCount();
  unsigned counted = 0;
  for (bool more = orders.goTop(); more && !orders.eof(); more = orders.skip(1)) {
    const bool ncr = Num(orders, "NCRREF") != 0;
    if (ncr && !c.includeNcrs) continue;
    if (!peldll::IsInList(orders.fieldGet("PAY_NO"), c.members)) continue;
    if (progress && !progress(++counted, count)) {
      out.aborted = true;
      break;
    }
    const double ref = Num(orders, "CLIENTREF");
    auto known = seen.find(ref);
    if (known == seen.end()) {
      ClientSide side;
      if (clientsOpen && clients.seek(Value(ref)) && !clients.eof()) {
        side.name = TrimmedText(clients, "SEARCHNAME", 40);
        const std::string how = Trimmed(clients, "FAXEMAIL");
        side.email = how == "1" ? "E" : how == "2" ? "F" : "";
        side.salesRep = Value(runtime::Left(runtime::Trim(clients.SHOWUSER(false)), 25));
      }
      known = seen.emplace(ref, std::move(side)).first;
    }
    const ClientSide& client = known->second;
    const Value order = orders.fieldGet("ORDER");
    double volume = 0, units = 0;
    if (itemsOpen && items.seek(order)) {
      for (; !items.eof() && Num(items, "ORDER") == order.number(); (void)items.skip(1)) {
        volume += Num(items, "METRES");
        units += Num(items, "DELIVERED");
      }
    }
    out.rows.push_back({client.name, Value(ncr ? std::string("N") : client.email), orders.fieldGet("INVDATE"),
                        orders.fieldGet("PRINTEDC"), orders.fieldGet("TOBEDEL"), orders.fieldGet("PRINTEDI"),
                        orders.fieldGet("DINDESP"), Value(ncr ? 0.0 : Num(orders, "COST") + Num(orders, "DELIVCHG")),
                        Value(ncr ? 0.0 : Num(orders, "STAX")), order, Value(runtime::Round(volume, 4)),
                        Value(runtime::Round(units, 4)), client.salesRep});
  }
  return out;
}

}  // namespace didodevo::reports
