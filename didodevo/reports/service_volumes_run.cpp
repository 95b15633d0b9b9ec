#include "didodevo/reports/service_volumes_run.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <map>
#include <string>
#include <vector>

#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice_lists.h"
#include "didodevo/data/services/service.h"
#include "didodevo/stock/stock_sales_base.h"
#include "didodevo/reports/table_scan.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

using runtime::Value;

struct Gathered {
  std::string name, pricing, station;
  double ref = 0;
  std::array<ServiceMonth, 12> months{};  // January first
};

}  // namespace

void AddServiceLine(ServiceMonth& m, double amount, double volume, bool toughened) {
  (toughened ? m.toughened : m.annealed) += amount;
  (toughened ? m.volumeToughened : m.volumeAnnealed) += volume;
  const double rate = amount != 0 && volume != 0 ? runtime::Round(amount / volume, 2) : 0;
  m.high = std::max(m.high, rate);
  if (rate != 0) m.low = m.low == 0 ? rate : std::min(m.low, rate);
}

peldll::ReportStructure ServiceVolumesShape() {
  peldll::ReportStructure s = stock::StockSalesStructure();
  peldll::StructureRemoveColumns(
      s, {"high", "low", "searchname", "length", "width", "pur", "pro", "thick", "client", "PRODUCT"});
  // The columns this report never fills stay out of sight.
  peldll::StructureRemoveColumns(s, {"limit", "mlimit", "pcode", "ave", "pcent"});
  peldll::StructureAddColumns(s, {"PRODUCT"});
  peldll::StructureHeadingChange(s, {{"vol", "Volume Ann"},
                                     {"val", "$ Ann"},
                                     {"serv", "$ Tough"},
                                     {"unit", "Volume Tough"},
                                     {"PRODUCT", "Service"},
                                     {"depart", "Pricing"},
                                     {"pstatus", "Station"}});
  for (peldll::ReportColumn& c : s) {
    // A service row names no client: no drill-down.
    c.drillDown.clear();
  }
  return s;
}

peldll::ReportRows RunServiceVolumes(const ServiceVolumesCriteria& c, const peldll::RunProgress& progress) {
  // The lines the service lines' walk meets (WalkServiceLines), gathered
  // from one pass of each table in record order: the orders of the period,
  // their items, then the lines of those items. A year holds most of the
  // three tables, which the walk reads a record at a time in its tags'
  // order.
  peldll::ReportRows out;
  std::vector<Gathered> rows;
  SERVICE services;
  DELSERVLIST lines;
  DELIVERYLIST items;
  INVOICEBLIST orders;
  if (!services.isOpen() || !services.setOrder("servref") || !lines.isOpen() || !lines.setOrder("DELSERV") ||
      !items.isOpen() || !items.setOrder("DORDER") || !orders.isOpen() ||
      !orders.setOrder(c.dateBasis == 1 ? "ORDERPC" : "IDATE"))
    return out;
  const double total = std::max(1.0, static_cast<double>(orders.recCount()) + items.recCount() + lines.recCount());
  uint64_t before = 0;
  auto going = [&](uint64_t read) {
    if (progress(static_cast<unsigned>((before + read) * 1000 / total), 1000)) return true;
    out.aborted = true;
    return false;
  };
  constexpr uint32_t kNone = UINT32_MAX;
  // The orders kept: the date tag's scope (a blank date its lowest key,
  // and the into-production tag without the orders not yet in it), NCR
  // remakes left out.
  struct Order {
    runtime::Date date;
    uint32_t recno, next;  // the next order of the same number
  };
  std::vector<Order> kept;
  std::unordered_map<double, std::pair<uint32_t, uint32_t>> byNumber;  // first and last of a number
  {
    TableScan scan(orders.table(), {c.dateBasis == 1 ? "PRINTEDC" : "PRINTEDI", "NCRREF", "ORDER"});
    const bool read = scan.Each([&] { return going(scan.read()); },
                                [&] {
                                  const runtime::Date date = scan.DateOf(0);
                                  if (date.julian() < c.start.julian() || date.julian() > c.end.julian()) return true;
                                  if ((c.dateBasis == 1 && date.isBlank()) || scan.Num(1) != 0) return true;
                                  const auto at = static_cast<uint32_t>(kept.size());
                                  kept.push_back({date, scan.recNo(), kNone});
                                  auto [known, added] = byNumber.try_emplace(scan.Num(2), at, at);
                                  if (!added) kept[std::exchange(known->second.second, at)].next = at;
                                  return true;
                                });
    if (!read) return out;
    before += scan.read();
  }
  // Their items kept: re-batched ones and the stock types not ticked left
  // out, and those without a reference, which no line's tag holds.
  struct Item {
    uint32_t order, recno, next;  // the next item of the same reference
    bool toughened;
    double pieces;
  };
  std::vector<Item> itemsKept;
  std::unordered_map<double, std::pair<uint32_t, uint32_t>> byDelref;
  {
    TableScan scan(items.table(), {"ORDER", "REBATCH", "NTYPE", "DELREF", "TOUGHSTAT", "PIECES"});
    const bool read = scan.Each([&] { return going(scan.read()); },
                                [&] {
                                  const double order = scan.Num(0), delref = scan.Num(3);
                                  if (order == 0 || delref == 0 || scan.Num(1) != 0) return true;
                                  const auto of = byNumber.find(order);
                                  if (of == byNumber.end() || !peldll::IsInList(Value(scan.Num(2)), c.stockTypes))
                                    return true;
                                  for (uint32_t o = of->second.first; o != kNone; o = kept[o].next) {
                                    const auto at = static_cast<uint32_t>(itemsKept.size());
                                    itemsKept.push_back({o, scan.recNo(), kNone, scan.Num(4) != 0, scan.Num(5)});
                                    auto [known, added] = byDelref.try_emplace(delref, at, at);
                                    if (!added) itemsKept[std::exchange(known->second.second, at)].next = at;
                                  }
                                  return true;
                                });
    if (!read) return out;
    before += scan.read();
  }
  // Each service's name and pricing, read once.
  std::map<double, ServiceFacts> serviceFacts;
  auto serviceOf = [&](double service) -> const ServiceFacts& {
    auto [at, added] = serviceFacts.try_emplace(service);
    if (added && services.seek(Value(service)) && !services.eof())
      at->second = {true, Num(services, "PRICING"), runtime::Trim(services.fieldGet("TYPE").text())};
    return at->second;
  };
  // Where the walk meets a line: by its order's date and record, its
  // item's record, its station sequence and its own record. A service's
  // row takes the station of the first line the walk meets.
  using Met = std::tuple<int32_t, uint32_t, uint32_t, double, uint32_t>;
  std::map<double, size_t> byService;
  std::vector<Met> firstMet;
  std::vector<uint32_t> firstLine;
  {
    TableScan scan(lines.table(), {"DELREF", "SERVICEREF", "STATIONREF", "COST", "UNITS", "STATSEQ"});
    const bool read = scan.Each(
        [&] { return going(scan.read()); },
        [&] {
          const double delref = scan.Num(0);
          if (delref == 0) return true;
          const auto of = byDelref.find(delref);
          if (of == byDelref.end()) return true;
          const double service = scan.Num(1);
          if (service == 0 || !peldll::IsInList(Value(service), c.services)) return true;
          const ServiceFacts& facts = serviceOf(service);
          if (!peldll::IsInList(Value(facts.pricing), c.pricing)) return true;
          if (!peldll::IsInList(Value(scan.Num(2)), c.stations)) return true;
          auto [at, added] = byService.try_emplace(service, rows.size());
          if (added) {
            Gathered g;
            g.ref = service;
            if (facts.known) {
              g.name = facts.name;
              g.pricing = PricingText(facts.pricing);
            }
            rows.push_back(std::move(g));
            firstMet.emplace_back(INT32_MAX, kNone, kNone, 0, kNone);
            firstLine.push_back(kNone);
          }
          const double cost = scan.Num(3), units = scan.Num(4);
          for (uint32_t i = of->second.first; i != kNone; i = itemsKept[i].next) {
            const Item& item = itemsKept[i];
            const Order& order = kept[item.order];
            const Met met{order.date.julian(), order.recno, item.recno, scan.Num(5), scan.recNo()};
            if (met < firstMet[at->second]) {
              firstMet[at->second] = met;
              firstLine[at->second] = scan.recNo();
            }
            // An order without its date gives the service its row, and adds nothing.
            if (order.date.isBlank()) continue;
            AddServiceLine(rows[at->second].months[order.date.month() - 1], cost, units * item.pieces, item.toughened);
          }
          return true;
        });
    if (!read) return out;
  }
  for (size_t i = 0; i < rows.size(); ++i)
    if (lines.goTo(firstLine[i])) rows[i].station = runtime::Trim(lines.SHOWSTATION("STATIONREF"));
  std::sort(rows.begin(), rows.end(), [](const Gathered& a, const Gathered& b) { return a.ref < b.ref; });
  const peldll::ReportStructure shape = ServiceVolumesShape();
  for (const Gathered& g : rows) {
    peldll::ReportRow row;
    for (const peldll::ReportColumn& col : shape) row.push_back(col.type == 'C' ? Value(std::string()) : Value(0.0));
    auto set = [&](const std::string& name, Value v) {
      for (size_t i = 0; i < shape.size(); ++i)
        if (shape[i].name == name) {
          row[i] = v.isNumber() ? Value(runtime::Round(v.number(), shape[i].decimals)) : std::move(v);
          return;
        }
    };
    set("PRODUCT", Value(runtime::Left(g.name, 60)));
    set("PRODUCTREF", Value(g.ref));
    set("DEPART", Value(runtime::Left(g.pricing, 20)));
    set("PSTATUS", Value(runtime::Left(g.station, 20)));
    ServiceMonth total;
    for (int m = 1; m <= 12; ++m) {
      const ServiceMonth& s = g.months[m - 1];
      set(stock::MonthColumn("VAL", m), Value(s.annealed));
      set(stock::MonthColumn("SERV", m), Value(s.toughened));
      set(stock::MonthColumn("VOL", m), Value(s.volumeAnnealed));
      set(stock::MonthColumn("UNIT", m), Value(s.volumeToughened));
      set(stock::MonthColumn("HIGH", m), Value(s.high));
      set(stock::MonthColumn("LOW", m), Value(s.low));
      total.annealed += s.annealed;
      total.toughened += s.toughened;
      total.volumeAnnealed += s.volumeAnnealed;
      total.volumeToughened += s.volumeToughened;
    }
    set("VALTOT", Value(total.annealed));
    set("SERVTOT", Value(total.toughened));
    set("VOLTOT", Value(total.volumeAnnealed));
    set("UNITTOT", Value(total.volumeToughened));
    out.rows.push_back(std::move(row));
  }
  return out;
}

}  // namespace didodevo::reports
