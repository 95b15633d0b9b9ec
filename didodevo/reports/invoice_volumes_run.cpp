/*
 * Lists the orders of a period with their client, amounts and the summed volume and units of their
 * items. The orders are walked through the index of the chosen date; when that would be slow for a
 * long period, the walk stops after a first stretch and the remaining orders are found and summed
 * in passes over the tables. Both stages build rows with the same helpers, which read the order
 * the table stands on, so orders must be positioned before they are called. Rows go to the sink
 * one by one, and a refusal by the sink or by progress ends the run.
 */
#include "didodevo/reports/invoice_volumes_run.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "didodevo/business/lookup_lists.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice_lists.h"
#include "didodevo/reports/order_items_pass.h"
#include "didodevo/reports/report_fields.h"
#include "didodevo/reports/table_scan.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

using runtime::Value;

// What a row shows of its client.
struct ClientSide {
  // The defaults are what a row shows when its client is not found: empty texts.
  Value name{std::string()};
  std::string email;
  Value salesRep{std::string()};
};

}  // namespace

// Collects the rows of the streaming form below, for callers that want them all at once.
peldll::ReportRows RunInvoiceVolumes(const InvoiceVolumeCriteria& c, const peldll::RunProgress& progress) {
  return peldll::HoldRows([&](const peldll::RowSink& sink) { return RunInvoiceVolumes(c, progress, sink); });
}

bool RunInvoiceVolumes(const InvoiceVolumeCriteria& c, const peldll::RunProgress& progress,
                       const peldll::RowSink& sink) {
  INVOICEBLIST orders;
  DELIVERY items;
  CLIENTLOOKUP clients;
  const char* dateColumn = c.intoProduction ? "PRINTEDC" : "PRINTEDI";
  if (!orders.isOpen() || !orders.setOrder(c.intoProduction ? "ORDERPC" : "IDATE")) return false;
  // Only the orders are indispensable. Without the items the volumes and units are 0, and without
  // the clients their columns stay empty, but the orders are still listed.
  const bool itemsOpen = items.isOpen() && items.setOrder("DORDER");
  const bool clientsOpen = clients.isOpen() && clients.setOrder("CLREF");
  (void)orders.table().setScope(xbase::ScopeEnd::kTop, Value(c.first));
  (void)orders.table().setScope(xbase::ScopeEnd::kBottom, Value(c.last));
  std::map<double, ClientSide> seen;  // the clients met so far
  // A client that is not found is remembered too, so its number is sought only once. The reference
  // returned stays valid while more clients are added, since a std::map does not move its
  // elements.
  auto clientOf = [&](double ref) -> const ClientSide& {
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
    return known->second;
  };
  // The row of the order orders stands on.
  auto rowOf = [&](double volume, double units) {
    // An order with an NCRREF shows N in place of the client's E or F, and its value and tax are
    // 0, so it adds nothing to those totals. Its volume and units still count.
    const bool ncr = Num(orders, "NCRREF") != 0;
    const ClientSide& client = clientOf(Num(orders, "CLIENTREF"));
    return peldll::ReportRow{client.name,
                             Value(ncr ? std::string("N") : client.email),
                             orders.fieldGet("INVDATE"),
                             orders.fieldGet("PRINTEDC"),
                             orders.fieldGet("TOBEDEL"),
                             orders.fieldGet("PRINTEDI"),
                             orders.fieldGet("DINDESP"),
                             Value(ncr ? 0.0 : Num(orders, "COST") + Num(orders, "DELIVCHG")),
                             Value(ncr ? 0.0 : Num(orders, "STAX")),
                             orders.fieldGet("ORDER"),
                             Value(runtime::Round(volume, 4)),
                             Value(runtime::Round(units, 4)),
                             client.salesRep};
  };
  // The order's volume and units delivered.
  auto itemsOf = [&](double order) {
    // The seek lands on the order's first item, and its other items follow it in DORDER order, so
    // the loop ends at the first item of another order.
    std::pair<double, double> sum{0, 0};
    if (itemsOpen && items.seek(Value(order))) {
      for (; !items.eof() && Num(items, "ORDER") == order; (void)items.skip(1)) {
        sum.first += Num(items, "METRES");
        sum.second += Num(items, "DELIVERED");
      }
    }
    return sum;
  };
  // Whether the order orders stands on is one of the run's.
  auto listed = [&] {
    // Repeats the tests of the run on the record as it is now, for orders that may have been
    // written after the passes read them.
    const runtime::Date on = DateOf(orders, dateColumn);
    if (on.isBlank() || on < c.first || c.last < on) return false;
    if (Num(orders, "NCRREF") != 0 && !c.includeNcrs) return false;
    return peldll::IsInList(orders.fieldGet("PAY_NO"), c.members);
  };
  const unsigned count = orders.keyCount();
  // Many orders of a whole period: the first page's through the tag, the
  // rest in passes.
  const bool pass = itemsOpen && !c.first.isBlank() && !c.last.isBlank() && PassBetter(orders.table(), 1, count);
  // UINT32_MAX leaves the walk to run to the end of the period. A pass is considered only when the
  // items are open and both dates are given.
  const uint32_t walkRows = pass ? WalkThenPassNow().firstRows : UINT32_MAX;
  unsigned counted = 0;
  bool ended = true;
  for (bool more = orders.goTop(); more && !orders.eof(); more = orders.skip(1)) {
    if (counted == walkRows) {
      // The order the table stands on has not been listed yet; the passes start with it, so it is
      // neither lost nor doubled.
      ended = false;
      break;
    }
    const bool ncr = Num(orders, "NCRREF") != 0;
    if (ncr && !c.includeNcrs) continue;
    if (!peldll::IsInList(orders.fieldGet("PAY_NO"), c.members)) continue;
    if (progress && !progress(++counted, count)) return true;
    const auto [volume, units] = itemsOf(Num(orders, "ORDER"));
    if (!sink(rowOf(volume, units))) return true;
  }
  if (ended) return false;
  // The tag's entries from the order the walk stopped on (by date, then
  // record), found in a pass of the orders, their items in a pass of the items.
  const OrderPlace from{DateOf(orders, dateColumn).julian(), orders.recNo()};
  // The records of both tables together, against which the progress of the passes is measured.
  const double total = static_cast<double>(orders.recCount()) + items.recCount();
  std::vector<OrderPlace> rest;
  std::vector<std::pair<double, double>> sums;  // volume, units
  PassMoment moment(orders.table(), items.table());
  // The numbers given to scan follow the column list: 0 is the date, 1 NCRREF, 2 PAY_NO. A blank
  // date returned leaves the order out.
  if (!SumOrdersFrom(
          orders.table(), items.table(), from, {dateColumn, "NCRREF", "PAY_NO"},
          [&](const TableScan& scan) {
            const runtime::Date on = scan.DateOf(0);
            if (on.isBlank() || on < c.first || c.last < on) return runtime::Date();
            if (scan.Num(1) != 0 && !c.includeNcrs) return runtime::Date();
            if (!peldll::IsInList(Value(scan.Num(2)), c.members)) return runtime::Date();
            return on;
          },
          {"METRES", "DELIVERED"},
          [&](double read) {
            // Spreads the passes over what is left of the count: with 4000 records in total, 1000
            // read, count 200 and counted 40, it reports 40 + 0.25 * 160 = 80. The max avoids a
            // division by zero, and the min keeps the unsigned subtraction from wrapping.
            const double share = read / std::max(1.0, total);
            return !progress ||
                   progress(counted + static_cast<unsigned>(share * (count - std::min(count, counted))), count);
          },
          [](std::pair<double, double>& sum, const TableScan& item) {
            sum.first += item.Num(0);
            sum.second += item.Num(1);
          },
          &rest, &sums))
    return true;
  // rest and sums run in parallel: sums[i] belongs to the order at rest[i].
  for (size_t i = 0; i < rest.size(); ++i) {
    if (progress && !progress(counted, count)) return true;
    if (!orders.goTo(rest[i].recno)) continue;
    // While the moment holds, the sums of the pass are used and the items are not sought again.
    if (moment.held()) {
      if (!sink(rowOf(sums[i].first, sums[i].second))) return true;
      continue;
    }
    // Written since the passes: the order as it stands now, if it is still
    // one of the period's, with its items as they stand.
    if (Num(orders, "ORDER") != rest[i].order || !listed()) continue;
    const auto [volume, units] = itemsOf(rest[i].order);
    if (!sink(rowOf(volume, units))) return true;
  }
  return false;
}

}  // namespace didodevo::reports
