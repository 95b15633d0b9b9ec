/*
 * Counts orders and quotes per team member, with their lines, services and value, and works out
 * each member's share. RunPerformance does the orders first and the quotes after them, unless
 * progress stopped the run, and adds both into one map of Person. The orders are read either in
 * passes of whole files by PassOrders or by a walk of the tag with a seek per order, depending on
 * how many there are. Shares closes each half, because it needs that half's finished total and
 * turns item counts into averages in place.
 */
#include "didodevo/reports/sales_performance_run.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/quotes/delservquote.h"
#include "didodevo/data/quotes/qdelivery.h"
#include "didodevo/data/quotes/qinvoice.h"
#include "didodevo/data/settings/users.h"
#include "didodevo/reports/order_items_pass.h"
#include "didodevo/reports/table_scan.h"
#include "peldll/tables/column_formats.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

using peldll::ReportColumn;
using runtime::Value;

// One person's figures: orders, lines, services, per order, share, value,
// then the same for quotes.
struct Person {
  std::string name;
  // Slots 0 to 5 are the orders and 6 to 11 the quotes, so the value of the quotes is at 6 + 5 =
  // 11. RunPerformance writes the slots out in this order, which must stay that of the columns in
  // PerformanceShape.
  std::array<double, 12> f{};
};
enum { kOrders, kTrans, kServices, kPerOrder, kShare, kValue, kQuotes };

// The services on a line: the DELSERV rows of its DELREF.
template <class Services>
int ServicesOf(Services& services, bool open, double delref) {
  // A line with reference 0 has no services to look for, and a closed table counts as none.
  if (!open || delref == 0) return 0;
  const std::string key = runtime::Str(delref, 8);
  int n = 0;
  // The seek lands on the first row of the reference and the loop counts until the reference
  // changes, which relies on the DELSERV order set by the caller.
  if (services.seek(Value(key), true)) {
    for (; !services.eof() && services.fieldGet("DELREF").number() == delref; (void)services.skip(1)) ++n;
  }
  return n;
}

// The orders of the period in a pass of the orders (the tag's condition
// and scope as its walk meets them), their items in a pass of the items
// and the items' services in a pass of the service lines, counted into
// person's figures and total. False when progress stopped it.
template <class PersonOf>
bool PassOrders(const PerformanceCriteria& c, INVOICE& orders, DELIVERY& items, DELSERV& services, bool servicesOpen,
                unsigned count, const peldll::RunProgress& progress, PersonOf& person, double& total) {
  // The work is measured in records of all the files to be read, as a pass reads far more than the
  // orders of the period.
  const double records = static_cast<double>(orders.recCount()) + items.recCount() +
                         (servicesOpen ? static_cast<double>(services.recCount()) : 0.0);
  double done = 0;
  auto going = [&](const TableScan& scan) {
    // Progress is scaled back to the caller's count of orders. With 101 orders and 500 of 1000
    // records read, the share is 0.5 and the position told is 1 + 50 = 51.
    const double share = (done + static_cast<double>(scan.read())) / std::max(1.0, records);
    return !progress || progress(1 + static_cast<unsigned>(share * (count > 0 ? count - 1 : 0)), count);
  };
  std::vector<double> numbers;
  // These pointers stay good while person adds more people, because a std::map does not move its
  // entries.
  std::vector<Person*> whose;
  {
    // The numbers given to scan below are places in this list: 0 the date, 1 NCRREF, 2 the person,
    // 3 the order number, 4 and 5 the two parts of the value.
    TableScan scan(orders.table(), {c.intoProduction ? "PRINTEDC" : "PRINTEDI", "NCRREF",
                                    c.salesReps ? "PAY_NO" : "DEUSER", "ORDER", "COST", "DELIVCHG"});
    if (!scan.Each([&] { return going(scan); },
                   [&] {
                     const runtime::Date on = scan.DateOf(0);
                     if (on.isBlank() || on < c.first || c.last < on || scan.Num(1) != 0) return true;
                     Person& p = person(scan.Num(2));
                     p.f[kOrders] += 1;
                     p.f[kValue] += scan.Num(4) + scan.Num(5);
                     numbers.push_back(scan.Num(3));
                     whose.push_back(&p);
                     return true;
                   }))
      return false;
    done += static_cast<double>(scan.read());
  }
  // Both run parallel to numbers and whose, so one index finds an order's lines, services and
  // person.
  std::vector<int> lines(numbers.size(), 0), extras(numbers.size(), 0);
  std::vector<std::pair<uint32_t, double>> delrefs;  // an order's place, an item's reference
  if (!EachItemOfOrders(items.table(), numbers, {"PAYREF", "DELREF"}, going, [&](uint32_t at, const TableScan& item) {
        if (item.Num(0) != 0) return;
        ++lines[at];
        if (item.Num(1) != 0) delrefs.emplace_back(at, item.Num(1));
      }))
    return false;
  done += static_cast<double>(items.recCount());
  if (servicesOpen && !delrefs.empty()) {
    // Several lines may carry the same DELREF. Find gives one of them and before leads to the
    // others, so a service row counts once for each such line, as it would with a seek per line.
    NumberIndex byRef;
    for (size_t i = 0; i < delrefs.size(); ++i) byRef.Add(delrefs[i].second, static_cast<uint32_t>(i));
    std::vector<uint32_t> before;
    byRef.Seal(&before);
    TableScan scan(services.table(), {"DELREF"});
    if (!scan.Each([&] { return going(scan); },
                   [&] {
                     for (uint32_t at = byRef.Find(scan.Num(0)); at != NumberIndex::kNone; at = before[at])
                       ++extras[delrefs[at].first];
                     return true;
                   }))
      return false;
  }
  // Lines and services reach the people only after all the passes are through. When progress stops
  // one earlier, the orders and values already counted stay, but total gets nothing.
  for (size_t i = 0; i < numbers.size(); ++i) {
    Person& p = *whose[i];
    p.f[kTrans] += lines[i];
    p.f[kServices] += extras[i];
    p.f[kPerOrder] += lines[i] + extras[i];
    total += lines[i] + extras[i];
  }
  return true;
}

// Expects the per-order slot to hold the plain count of lines and services, and so may run only
// once per half. The share has to be taken before the slot is divided: 30 items on 10 orders out
// of a total of 120 give a share of 25 and then 3 items per order.
void Shares(std::map<double, Person>& people, int base, double total) {
  if (!(total > 0)) return;
  for (auto& [pay, p] : people) {
    double& perDoc = p.f[base + kPerOrder];
    if (perDoc > 0 && p.f[base + kOrders] > 0) {
      p.f[base + kShare] = perDoc * 100 / total;
      perDoc = perDoc / p.f[base + kOrders];
    }
  }
}

}  // namespace

// A row is the pay number, the name and the twelve figures of Person, so a column added or moved
// here needs the same change there.
const peldll::ReportStructure& PerformanceShape() {
  static const peldll::ReportStructure shape = {
      ReportColumn("PAY_NO", 'N', 6, 0, "Ref.").Group(1).Total(0),
      ReportColumn("EMPLOYEE", 'C', 40, 0, "Team Member").Group(1).Width(200),
      ReportColumn("ORDERS", 'N', 8, 0, "Orders").Spec(peldll::Numeric8).Group(2).Total(1),
      ReportColumn("TRANS", 'N', 8, 0, "Transactions").Spec(peldll::Numeric8).Group(2).Total(1),
      ReportColumn("SERVICES", 'N', 8, 0, "Services").Spec(peldll::Numeric8).Group(2).Total(1),
      ReportColumn("TOTALTRAN", 'N', 8, 2, "Items/Order").Spec(peldll::Percent82).Group(2).Total(2),
      ReportColumn("TOTALCOMP", 'N', 8, 2, "% Total").Spec(peldll::Percent82).Group(2).Total(1),
      ReportColumn("VALUE", 'N', 12, 2, "Value").Spec(peldll::Dollar12).Group(2).Total(1),
      ReportColumn("QUOTES", 'N', 8, 0, "Quotes").Spec(peldll::Numeric8).Group(3).Total(1),
      ReportColumn("QTRANS", 'N', 8, 0, "Transactions").Spec(peldll::Numeric8).Group(3).Total(1),
      ReportColumn("QSERVICES", 'N', 8, 0, "Services").Spec(peldll::Numeric8).Group(3).Total(1),
      ReportColumn("QTOTALTRAN", 'N', 8, 2, "Items/Quote").Spec(peldll::Percent82).Group(3).Total(2),
      ReportColumn("QTOTALCOMP", 'N', 8, 2, "% Total").Spec(peldll::Percent82).Group(3).Total(1),
      ReportColumn("QVALUE", 'N', 12, 2, "Value").Spec(peldll::Dollar12).Group(3).Total(1),
  };
  return shape;
}

std::string PerformanceSubtitle(const PerformanceCriteria& c) {
  return std::string(c.intoProduction ? " Order Into Production" : " Invoiced") +
         (c.salesReps ? "- Sales Rep" : "- Order Entry");
}

peldll::ReportRows RunPerformance(const PerformanceCriteria& c, const peldll::RunProgress& progress) {
  peldll::ReportRows out;
  std::map<double, Person> people;
  USERS users;
  // Without the users table no name is found, and everybody is counted together under 0.
  const bool usersOpen = users.isOpen() && users.setOrder("PAY_NO");
  const char* personField = c.salesReps ? "PAY_NO" : "DEUSER";
  auto person = [&](double pay) -> Person& {
    auto found = people.find(pay);
    if (found != people.end()) return found->second;
    Person p;
    if (usersOpen && pay >= 1) p.name = runtime::Left(users.GETNAMESBYREF(pay), 40);
    // A number no user holds counts with the unknown ones, under 0.
    const double key = p.name.empty() ? 0 : pay;
    // When 0 is already there, emplace leaves it as it is and returns it, so all unknown numbers
    // share one row. A number without a name is not kept under its own key and is looked up again
    // at its next order.
    return people.emplace(key, std::move(p)).first->second;
  };
  bool stopped = false;
  {
    INVOICE orders;
    DELIVERY items;
    DELSERV services;
    const bool itemsOpen = items.isOpen() && items.setOrder("DORDER");
    const bool servicesOpen = services.isOpen() && services.setOrder("DELSERV");
    double total = 0;
    if (orders.isOpen() && orders.setOrder(c.intoProduction ? "ORDERPC" : "IDATE")) {
      (void)orders.table().setScope(xbase::ScopeEnd::kTop, Value(c.first));
      (void)orders.table().setScope(xbase::ScopeEnd::kBottom, Value(c.last));
      const unsigned count = orders.keyCount();
      // Many orders: every figure adds up in passes of the orders, their
      // items and the items' services rather than a seek each.
      if (itemsOpen && !c.first.isBlank() && !c.last.isBlank() && PassBetter(orders.table(), 1, count)) {
        // The pass compares each order's date with the period itself, which is why a blank limit
        // goes to the walk below.
        stopped = !PassOrders(c, orders, items, services, servicesOpen, count, progress, person, total);
      } else {
        unsigned at = 0;
        for (bool more = orders.goTop(); more && !orders.eof(); more = orders.skip(1)) {
          if (progress && !progress(++at, count)) {
            stopped = true;
            break;
          }
          if (Num(orders, "NCRREF") != 0) continue;
          Person& p = person(Num(orders, personField));
          p.f[kOrders] += 1;
          p.f[kValue] += orders.DEBITNETT();
          int lines = 0, extras = 0;
          const Value order = orders.fieldGet("ORDER");
          if (itemsOpen && items.seek(order)) {
            for (; !items.eof() && Num(items, "ORDER") == order.number(); (void)items.skip(1)) {
              // An item with a payment reference counts neither as a line nor through its
              // services, the same rule as in PassOrders.
              if (Num(items, "PAYREF") != 0) continue;
              ++lines;
              extras += ServicesOf(services, servicesOpen, Num(items, "DELREF"));
            }
          }
          p.f[kTrans] += lines;
          p.f[kServices] += extras;
          p.f[kPerOrder] += lines + extras;
          total += lines + extras;
        }
      }
    }
    Shares(people, 0, total);
  }
  // The quotes follow the pattern of the walk above, with each figure six slots further on and a
  // total of their own. No quote or quote line is left out for an NCRREF or PAYREF.
  if (!stopped) {
    QINVOICE quotes;
    QDELIVERY items;
    DELSERVQUOTE services;
    const bool itemsOpen = items.isOpen() && items.setOrder("QDQORDER");
    const bool servicesOpen = services.isOpen() && services.setOrder("DELSERV");
    double total = 0;
    if (quotes.isOpen() && quotes.setOrder("QDATE")) {
      (void)quotes.table().setScope(xbase::ScopeEnd::kTop, Value(c.first));
      (void)quotes.table().setScope(xbase::ScopeEnd::kBottom, Value(c.last));
      const unsigned count = quotes.keyCount();
      unsigned at = 0;
      for (bool more = quotes.goTop(); more && !quotes.eof(); more = quotes.skip(1)) {
        if (progress && !progress(++at, count)) {
          stopped = true;
          break;
        }
        Person& p = person(Num(quotes, personField));
        p.f[6 + kOrders] += 1;
        p.f[6 + kValue] += Num(quotes, "COST") + Num(quotes, "DELIVCHG");
        int lines = 0, extras = 0;
        const Value quote = quotes.fieldGet("QORDER");
        if (itemsOpen && items.seek(quote)) {
          for (; !items.eof() && Num(items, "QORDER") == quote.number(); (void)items.skip(1)) {
            ++lines;
            extras += ServicesOf(services, servicesOpen, Num(items, "DELREF"));
          }
        }
        p.f[6 + kTrans] += lines;
        p.f[6 + kServices] += extras;
        p.f[6 + kPerOrder] += lines + extras;
        total += lines + extras;
      }
    }
    Shares(people, 6, total);
  }
  out.aborted = stopped;
  // The map gives the people by ascending pay number, so the unknown ones under 0 come before the
  // positive numbers. A stopped run also returns its rows.
  for (const auto& [pay, p] : people) {
    peldll::ReportRow row{Value(pay), Value(p.name)};
    for (double v : p.f) row.emplace_back(runtime::Round(v, 2));
    out.rows.push_back(std::move(row));
  }
  return out;
}

}  // namespace didodevo::reports
