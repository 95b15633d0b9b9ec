/*
 * Sums the service lines of a period into one row per service and twelve months, from lines that
 * GatherServiceLines collects in whole passes of the tables. The lines come in no promised order,
 * so the run keeps for each service the earliest line in walk order and reads the station from
 * that line at the end. Only then are the rows sorted by service reference and laid out on
 * ServiceVolumesShape.
 */
#include "didodevo/reports/service_volumes_run.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/services/service.h"
#include "didodevo/reports/service_lines_run.h"
#include "didodevo/stock/stock_sales_base.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

using runtime::Value;

// A service's sums before they are laid out as a row; the station is filled in after all lines are
// added.
struct Gathered {
  std::string name, pricing, station;
  double ref = 0;
  std::array<ServiceMonth, 12> months{};  // January first
};

}  // namespace

// The side is chosen by toughened, but high and low are shared by both sides of the month.
void AddServiceLine(ServiceMonth& m, double amount, double volume, bool toughened) {
  (toughened ? m.toughened : m.annealed) += amount;
  (toughened ? m.volumeToughened : m.volumeAnnealed) += volume;
  // Rate 0 means there is none to compare: either figure is 0, or the quotient rounds to 0.
  const double rate = amount != 0 && volume != 0 ? runtime::Round(amount / volume, 2) : 0;
  m.high = std::max(m.high, rate);
  // The first rate replaces the starting 0, which min would otherwise keep for good: rates 8 and
  // then 6 give a low of 6.
  if (rate != 0) m.low = m.low == 0 ? rate : std::min(m.low, rate);
}

peldll::ReportStructure ServiceVolumesShape() {
  peldll::ReportStructure s = didodevo::stock::StockSalesStructure();
  peldll::StructureRemoveColumns(
      s, {"high", "low", "searchname", "length", "width", "pur", "pro", "thick", "client", "PRODUCT"});
  // The columns this report never fills stay out of sight.
  peldll::StructureRemoveColumns(s, {"limit", "mlimit", "pcode", "ave", "pcent"});
  // Added back before the headings change, so that the new column is the one renamed to "Service".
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
  // The lines the walk of the service lines meets, gathered from a pass of
  // each table (a year holds most of them), each added to its order's month.
  peldll::ReportRows out;
  MetServiceLines met;
  // A false result means either a stop or a table that did not open; the callback notes the stop
  // in aborted, so the caller can tell them apart. The places in the column lists are the indexes
  // used below: item values 0 TOUGHSTAT and 1 PIECES, line values 0 COST and 1 UNITS.
  if (!GatherServiceLines(
          c,
          [&](unsigned position, unsigned count) {
            out.aborted = !progress(position, count);
            return !out.aborted;
          },
          {{}, {"TOUGHSTAT", "PIECES"}, {"COST", "UNITS"}}, false, &met))
    return out;
  std::vector<Gathered> rows;
  std::map<double, size_t> byService;
  // A service's row takes the station of the first of its lines the walk
  // meets: by its order's date and record, its item's record, its station
  // sequence and its own record.
  using Met = std::tuple<int32_t, uint32_t, uint32_t, double, uint32_t>;
  // Runs parallel to rows, one entry for each service at the same position.
  std::vector<Met> firstMet;
  for (const MetServiceLines::Line& line : met.lines) {
    const MetServiceLines::Item& item = met.items[line.item];
    const MetServiceLines::Order& order = met.orders[item.order];
    auto [at, added] = byService.try_emplace(line.service, rows.size());
    if (added) {
      Gathered g;
      g.ref = line.service;
      const ServiceFacts& facts = met.services[line.service];
      if (facts.known) {
        g.name = facts.name;
        g.pricing = PricingText(facts.pricing);
      }
      rows.push_back(std::move(g));
      // Starts above any real line, so the first line compared takes its place.
      firstMet.emplace_back(INT32_MAX, UINT32_MAX, UINT32_MAX, 0, UINT32_MAX);
    }
    const Met seen{order.date.julian(), order.recno, item.recno, line.sequence, line.recno};
    // Tuples compare from the left: within one order, a line of item record 40 comes before one of
    // item record 52, whatever their sequences.
    if (seen < firstMet[at->second]) firstMet[at->second] = seen;
    // An order without its date gives the service its row, and adds nothing.
    if (order.date.isBlank()) continue;
    // Volume is UNITS times PIECES: 2.5 units on 4 pieces add 10, while the cost is added as it
    // stands.
    AddServiceLine(rows[at->second].months[order.date.month() - 1], line.values[0],
                   line.values[1] * met.ItemValue(line.item, 1), met.ItemValue(line.item, 0) != 0);
  }
  // Has to come before the sort, while rows and firstMet still share positions. It reads one
  // record per service, by the record number last in the tuple; where that cannot be reached the
  // station stays empty.
  DELSERVLIST lines;
  for (size_t i = 0; i < rows.size(); ++i)
    if (lines.isOpen() && lines.goTo(std::get<4>(firstMet[i])))
      rows[i].station = runtime::Trim(lines.SHOWSTATION("STATIONREF"));
  std::sort(rows.begin(), rows.end(), [](const Gathered& a, const Gathered& b) { return a.ref < b.ref; });
  const peldll::ReportStructure shape = ServiceVolumesShape();
  for (const Gathered& g : rows) {
    peldll::ReportRow row;
    for (const peldll::ReportColumn& col : shape) row.push_back(col.type == 'C' ? Value(std::string()) : Value(0.0));
    // A name that the shape lacks is passed over, and numbers are rounded to the decimals of their
    // column.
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
    // Sums the unrounded months; the rounding comes when the totals are set.
    ServiceMonth total;
    for (int m = 1; m <= 12; ++m) {
      const ServiceMonth& s = g.months[m - 1];
      set(didodevo::stock::MonthColumn("VAL", m), Value(s.annealed));
      set(didodevo::stock::MonthColumn("SERV", m), Value(s.toughened));
      set(didodevo::stock::MonthColumn("VOL", m), Value(s.volumeAnnealed));
      set(didodevo::stock::MonthColumn("UNIT", m), Value(s.volumeToughened));
      set(didodevo::stock::MonthColumn("HIGH", m), Value(s.high));
      set(didodevo::stock::MonthColumn("LOW", m), Value(s.low));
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
