#include "didodevo/reports/service_lines_run.h"

#include <algorithm>
#include <climits>
#include <map>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "didodevo/data/column_number.h"
#include "didodevo/data/services/service.h"
#include "didodevo/reports/sorted_walk.h"
#include "didodevo/reports/table_scan.h"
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

namespace {

// A column's value as a number: a date as its Julian day.
double ValueOf(const TableScan& scan, int column) {
  return scan.IsDate(column) ? scan.DateOf(column).julian() : scan.Num(column);
}

void Keep(const TableScan& scan, int first, size_t width, std::vector<double>* values) {
  for (size_t i = 0; i < width; ++i) values->push_back(ValueOf(scan, first + static_cast<int>(i)));
}

}  // namespace

bool GatherServiceLines(const ServiceLineCriteria& c, const peldll::RunProgress& progress,
                        const ServiceLineColumns& columns, bool inWalkOrder, MetServiceLines* met) {
  SERVICE services;
  DELSERVLIST lines;
  DELIVERYLIST items;
  INVOICEBLIST orders;
  if (!services.isOpen() || !services.setOrder("servref") || !lines.isOpen() || !lines.setOrder("DELSERV") ||
      !items.isOpen() || !items.setOrder("DORDER") || !orders.isOpen() ||
      !orders.setOrder(c.dateBasis == 1 ? "ORDERPC" : "IDATE"))
    return false;
  met->orderWidth = columns.orders.size();
  met->itemWidth = columns.items.size();
  const size_t lineWidth = std::min(columns.lines.size(), MetServiceLines::kLineValues);
  const double total = std::max(1.0, static_cast<double>(orders.recCount()) + items.recCount() + lines.recCount());
  uint64_t before = 0;
  auto going = [&](uint64_t read) { return progress(static_cast<unsigned>((before + read) * 1000 / total), 1000); };
  constexpr uint32_t kNone = UINT32_MAX;
  // The orders of the date tag's scope (a blank date its lowest key, and
  // the into-production tag without the orders not yet in it), NCR remakes
  // left out; each chained to the one before of the same number.
  std::vector<uint32_t> nextOrder;
  NumberIndex byNumber;  // the last of each number
  {
    std::vector<std::string> names{c.dateBasis == 1 ? "PRINTEDC" : "PRINTEDI", "NCRREF", "ORDER"};
    names.insert(names.end(), columns.orders.begin(), columns.orders.end());
    TableScan scan(orders.table(), names);
    if (!scan.Each([&] { return going(scan.read()); },
                   [&] {
                     const runtime::Date date = scan.DateOf(0);
                     if (date.julian() < c.start.julian() || date.julian() > c.end.julian()) return true;
                     if ((c.dateBasis == 1 && date.isBlank()) || scan.Num(1) != 0) return true;
                     const auto at = static_cast<uint32_t>(met->orders.size());
                     met->orders.push_back({date, scan.recNo()});
                     byNumber.Add(scan.Num(2), at);
                     Keep(scan, 3, met->orderWidth, &met->orderValues);
                     return true;
                   }))
      return false;
    before += scan.read();
    byNumber.Seal(&nextOrder);
  }
  // Their items: re-batched ones and the stock types not ticked left out,
  // and those without a reference, which no line's tag holds.
  std::vector<uint32_t> nextItem;
  NumberIndex byDelref;  // the last of each reference
  {
    std::vector<std::string> names{"ORDER", "REBATCH", "NTYPE", "DELREF"};
    names.insert(names.end(), columns.items.begin(), columns.items.end());
    TableScan scan(items.table(), names);
    if (!scan.Each([&] { return going(scan.read()); },
                   [&] {
                     const double order = scan.Num(0), delref = scan.Num(3);
                     if (order == 0 || delref == 0 || scan.Num(1) != 0) return true;
                     const uint32_t last = byNumber.Find(order);
                     if (last == kNone) return true;
                     // (An empty choice holds every value.)
                     if (!c.stockTypes.empty() && !peldll::IsInList(Value(scan.Num(2)), c.stockTypes)) return true;
                     for (uint32_t o = last; o != kNone; o = nextOrder[o]) {
                       const auto at = static_cast<uint32_t>(met->items.size());
                       met->items.push_back({o, scan.recNo()});
                       byDelref.Add(delref, at);
                       Keep(scan, 4, met->itemWidth, &met->itemValues);
                     }
                     return true;
                   }))
      return false;
    before += scan.read();
    byDelref.Seal(&nextItem);
  }
  auto serviceOf = [&](double service) -> const ServiceFacts& {
    auto [at, added] = met->services.try_emplace(service);
    if (added && services.seek(Value(service)) && !services.eof())
      at->second = {true, Num(services, "PRICING"), runtime::Trim(services.fieldGet("TYPE").text())};
    return at->second;
  };
  {
    std::vector<std::string> names{"DELREF", "SERVICEREF", "STATIONREF", "STATSEQ"};
    names.insert(names.end(), columns.lines.begin(), columns.lines.end());
    TableScan scan(lines.table(), names);
    if (!scan.Each([&] { return going(scan.read()); },
                   [&] {
                     const double delref = scan.Num(0);
                     if (delref == 0) return true;
                     const uint32_t last = byDelref.Find(delref);
                     if (last == kNone) return true;
                     const double service = scan.Num(1);
                     if (service == 0 || (!c.services.empty() && !peldll::IsInList(Value(service), c.services)))
                       return true;
                     const ServiceFacts& facts = serviceOf(service);
                     if (!c.pricing.empty() && !peldll::IsInList(Value(facts.pricing), c.pricing)) return true;
                     if (!c.stations.empty() && !peldll::IsInList(Value(scan.Num(2)), c.stations)) return true;
                     for (uint32_t i = last; i != kNone; i = nextItem[i]) {
                       MetServiceLines::Line& line = met->lines.emplace_back();
                       line.item = i;
                       line.recno = scan.recNo();
                       line.service = service;
                       line.sequence = scan.Num(3);
                       for (size_t v = 0; v < lineWidth; ++v) line.values[v] = ValueOf(scan, 4 + static_cast<int>(v));
                     }
                     return true;
                   }))
      return false;
  }
  if (!inWalkOrder) return true;
  auto walkKey = [met](const MetServiceLines::Line& l) {
    const MetServiceLines::Item& item = met->items[l.item];
    const MetServiceLines::Order& order = met->orders[item.order];
    return std::make_tuple(order.date.julian(), order.recno, item.recno, l.sequence, l.recno);
  };
  std::sort(met->lines.begin(), met->lines.end(),
            [&](const MetServiceLines::Line& a, const MetServiceLines::Line& b) { return walkKey(a) < walkKey(b); });
  return true;
}

}  // namespace didodevo::reports
