#include "didodevo/reports/windows/service_lines.h"

#include <map>

#include "didodevo/settings/windows/text_date_helpers.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/production/station.h"
#include "didodevo/data/services/service.h"
#include "didodevo/reports/sorted_walk.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

using runtime::Value;

runtime::Array Pair(const std::string& text, double code) { return runtime::Array{Value(text), Value(code)}; }

}  // namespace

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

void SetServiceLineChoices(peldll::ReportCentre& window) {
  window.SetComboBox2("Date", {Value(Pair("Into Production Date", 1)), Value(Pair("Invoice Date", 2))}, 1);
  runtime::Array stations, services, pricing, stock;
  {
    STATIONLOOKUP s;
    if (s.isOpen() && s.setOrder("reference"))
      for (bool more = s.goTop(); more && !s.eof(); more = s.skip(1)) {
        const std::string kind = runtime::AllTrim(s.fieldGet("STATTYPE").text());
        if (kind == "2" || kind == "6" || kind == "7")
          stations.push_back(Value(Pair(runtime::Trim(s.fieldGet("DESCRIPT").text()), Num(s, "STATIONREF"))));
      }
    SERVICE all;
    if (all.isOpen())
      for (bool more = all.goTop(); more && !all.eof(); more = all.skip(1))
        services.push_back(Value(Pair(runtime::Trim(all.fieldGet("TYPE").text()), Num(all, "SERVICEREF"))));
  }
  for (int code = 1; code <= 7; ++code) pricing.push_back(Value(Pair(PricingText(code), code)));
  for (const CodePair& t : ASTOCKTYPES(true)) stock.push_back(Value(Pair(t.text, t.code)));
  window.SetListBox1("Station", stations, 0);
  window.SetListBox2("Service", services, 0);
  window.SetListBox3("Pricing", pricing, 0);
  window.SetListBox4("Stock Type", stock, 0);
  window.SetDatesThisYear();
}

ServiceLineCriteria ServiceLineCriteriaOf(peldll::ReportCentre& window) {
  ServiceLineCriteria c;
  c.start = window.sDate();
  c.end = window.eDate();
  c.dateBasis = window.ComboBox2() == 2 ? 2 : 1;
  c.stations = window.ListBoxSelection1();
  c.services = window.ListBoxSelection2();
  c.pricing = window.ListBoxSelection3();
  c.stockTypes = window.ListBoxSelection4();
  return c;
}

}  // namespace didodevo::reports
