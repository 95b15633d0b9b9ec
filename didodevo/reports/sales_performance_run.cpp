#include "didodevo/reports/sales_performance_run.h"

#include <array>
#include <map>

#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/quotes/delservquote.h"
#include "didodevo/data/quotes/qdelivery.h"
#include "didodevo/data/quotes/qinvoice.h"
#include "didodevo/data/settings/users.h"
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
  std::array<double, 12> f{};
};
enum { kOrders, kTrans, kServices, kPerOrder, kShare, kValue, kQuotes };

// The services on a line: the DELSERV rows of its DELREF.
template <class Services>
int ServicesOf(Services& services, bool open, double delref) {
  if (!open || delref == 0) return 0;
  const std::string key = runtime::Str(delref, 8);
  int n = 0;
  if (services.seek(Value(key), true)) {
    for (; !services.eof() && services.fieldGet("DELREF").number() == delref; (void)services.skip(1)) ++n;
  }
  return n;
}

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
  const bool usersOpen = users.isOpen() && users.setOrder("PAY_NO");
  const char* personField = c.salesReps ? "PAY_NO" : "DEUSER";
  auto person = [&](double pay) -> Person& {
    auto found = people.find(pay);
    if (found != people.end()) return found->second;
    Person p;
    if (usersOpen && pay >= 1) p.name = runtime::Left(users.GETNAMESBYREF(pay), 40);
    // A number no user holds counts with the unknown ones, under 0.
    const double key = p.name.empty() ? 0 : pay;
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
    Shares(people, 0, total);
  }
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
  for (const auto& [pay, p] : people) {
    peldll::ReportRow row{Value(pay), Value(p.name)};
    for (double v : p.f) row.emplace_back(runtime::Round(v, 2));
    out.rows.push_back(std::move(row));
  }
  return out;
}

}  // namespace didodevo::reports
