/*
 * Sums the service lines of a period into one row per service, with amounts and volumes by
 * calendar month, split into annealed and toughened, and drives the window and chart for them.
 * RunServiceVolumes walks orders, items and lines, and AddServiceLine adds each dated line it
 * keeps to a month of its service. After the walk the rows are sorted by service reference and
 * laid out by column name on ServiceVolumesShape, a stock sales structure with its headings
 * changed. ProcessButton sets the month group names from the end date, and GraphButton takes the
 * chart's months from them.
 */
#include "didodevo/reports/service_volumes.h"

#include <algorithm>
#include <map>

#include "didodevo/business/windows/text_date_helpers.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice_lists.h"
#include "didodevo/data/production/station.h"
#include "didodevo/data/services/service.h"
#include "didodevo/reports/sorted_walk.h"
#include "didodevo/stock/windows/stock_sales_base.h"
#include "didodevo/stock/windows/stock_sales_chart.h"
#include "peldll/graphs/report_chart_open.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

using runtime::Value;

// An entry of a pick list: the text first, then its code.
runtime::Array Pair(const std::string& text, double code) { return runtime::Array{Value(text), Value(code)}; }

// A service's row while the walk is still adding to it. The name and pricing stay empty for a
// service gone from the services table.
struct Gathered {
  std::string name, pricing, station;
  double ref = 0;
  std::array<ServiceMonth, 12> months{};  // January first
};

}  // namespace

// Adds a line to one side of the month, toughened or annealed, while high and low take in the
// rates of both sides.
void AddServiceLine(ServiceMonth& m, double amount, double volume, bool toughened) {
  (toughened ? m.toughened : m.annealed) += amount;
  (toughened ? m.volumeToughened : m.volumeAnnealed) += volume;
  // An amount or volume of 0 gives rate 0, which also keeps the division from a zero volume. An
  // amount of 50 over a volume of 4 gives 12.5.
  const double rate = amount != 0 && volume != 0 ? runtime::Round(amount / volume, 2) : 0;
  m.high = std::max(m.high, rate);
  // A low of 0 stands for no rate yet, so zero rates are passed over. After 12.5, a rate of 7.5
  // makes low 7.5 and leaves high at 12.5. A rate that rounds to 0, such as 0.01 over 10, changes
  // neither.
  if (rate != 0) m.low = m.low == 0 ? rate : std::min(m.low, rate);
}

// Starts from the stock sales columns and returns a fresh copy on each call, which the caller may
// change.
peldll::ReportStructure ServiceVolumesShape() {
  peldll::ReportStructure s = stock::StockSalesStructure();
  peldll::StructureRemoveColumns(
      s, {"high", "low", "searchname", "length", "width", "pur", "pro", "thick", "client", "PRODUCT"});
  // The columns this report never fills stay out of sight.
  peldll::StructureRemoveColumns(s, {"limit", "mlimit", "pcode", "ave", "pcent"});
  // PRODUCT went out with the first removal and comes back here, before the heading changes, so
  // that "Service" lands on the column added.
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

// A table or order that is not to be had gives an empty result. When progress stops the walk,
// aborted is set and the rows summed so far are still sorted and laid out.
peldll::ReportRows RunServiceVolumes(const ServiceVolumesCriteria& c, const peldll::RunProgress& progress) {
  peldll::ReportRows out;
  SERVICE services;
  DELSERVLIST lines;
  DELIVERYLIST items;
  INVOICEBLIST orders;
  // Has to name the date that the tag chosen below is ordered by, or lines would be summed under
  // the month of another date than the one that put their order in the period.
  const char* dateField = c.dateBasis == 1 ? "PRINTEDC" : "PRINTEDI";
  if (!services.isOpen() || !services.setOrder("servref") || !lines.isOpen() || !lines.setOrder("DELSERV") ||
      !items.isOpen() || !items.setOrder("DORDER") || !orders.isOpen() ||
      !orders.setOrder(c.dateBasis == 1 ? "ORDERPC" : "IDATE"))
    return out;
  (void)orders.table().setScope(xbase::ScopeEnd::kTop, Value(c.start));
  (void)orders.table().setScope(xbase::ScopeEnd::kBottom, Value(c.end));
  std::vector<Gathered> rows;
  // Holds positions in rows rather than pointers, because rows may move its elements as it grows.
  std::map<double, size_t> byService;
  // The orders come by date, their numbers mostly rising, and an order's
  // items by item: each found by skipping on from the last.
  // Each service's name and pricing, read once.
  struct ServiceFacts {
    bool known = false;
    double pricing = 0;
    std::string name;
  };
  std::map<double, ServiceFacts> serviceFacts;
  // A failed seek leaves its entry behind with known false and pricing 0, so the same missing
  // service is not sought again.
  auto serviceOf = [&](double service) -> const ServiceFacts& {
    auto [at, added] = serviceFacts.try_emplace(service);
    if (added && services.seek(Value(service)) && !services.eof())
      at->second = {true, Num(services, "PRICING"), runtime::Trim(services.fieldGet("TYPE").text())};
    return at->second;
  };
  NearSeek itemsOf(items, "ORDER");
  // The seek value is the item reference as text 8 wide, where the items take the plain order
  // number.
  NearSeek linesOf(lines, "DELREF", [](double delref) { return Value(runtime::Str(delref, 8)); });
  const unsigned count = orders.keyCount();
  unsigned position = 0;
  for (bool more = orders.goTop(); more && !orders.eof(); more = orders.skip(1)) {
    // Called for every order reached, NCR remakes included, so the position keeps step with the
    // count.
    if (!progress(++position, count)) {
      out.aborted = true;
      break;
    }
    if (Num(orders, "NCRREF") != 0) continue;
    const double order = Num(orders, "ORDER");
    const Value dated = orders.fieldGet(dateField);
    const runtime::Date date = dated.isDate() ? dated.date() : runtime::Date();
    for (bool on = itemsOf.Find(order); on && Num(items, "ORDER") == order; on = itemsOf.Next()) {
      if (Num(items, "REBATCH") != 0) continue;
      if (!peldll::IsInList(Value(Num(items, "NTYPE")), c.stockTypes)) continue;
      const double delref = Num(items, "DELREF");
      // Read from the item, so all lines of an item go to the same side, annealed or toughened.
      const bool toughened = Num(items, "TOUGHSTAT") != 0;
      for (bool l = linesOf.Find(delref); l && Num(lines, "DELREF") == delref; l = linesOf.Next()) {
        const double service = Num(lines, "SERVICEREF");
        if (service == 0 || !peldll::IsInList(Value(service), c.services)) continue;
        const ServiceFacts& facts = serviceOf(service);
        const bool known = facts.known;
        // With pricing 0, a service gone from its table passes when no pricing method is ticked
        // and fails as soon as one of 1 to 7 is.
        if (!peldll::IsInList(Value(facts.pricing), c.pricing)) continue;
        if (!peldll::IsInList(Value(Num(lines, "STATIONREF")), c.stations)) continue;
        // The position is taken before the row is pushed: with two services met already, a third
        // gets 2, which is where push_back then puts it.
        auto [at, added] = byService.try_emplace(service, rows.size());
        if (added) {
          Gathered g;
          g.ref = service;
          if (known) {
            g.name = facts.name;
            g.pricing = PricingText(facts.pricing);
          }
          // The row shows the station of the first line met for the service. Later lines at other
          // stations still add to the same row.
          g.station = runtime::Trim(lines.SHOWSTATION("STATIONREF"));
          rows.push_back(std::move(g));
        }
        // An order without its date gives the service its row, and adds nothing.
        if (date.isBlank()) continue;
        // COST goes in as it stands, while UNITS is multiplied by the item's pieces: 1.5 units on
        // 4 pieces is a volume of 6, and with a cost of 90 the rate is 15. The month alone picks
        // the slot, so the same month of two years adds up in one.
        AddServiceLine(rows[at->second].months[date.month() - 1], Num(lines, "COST"),
                       Num(lines, "UNITS") * Num(items, "PIECES"), toughened);
      }
    }
  }
  // From here on the positions in byService no longer fit the rows.
  std::sort(rows.begin(), rows.end(), [](const Gathered& a, const Gathered& b) { return a.ref < b.ref; });
  const peldll::ReportStructure shape = ServiceVolumesShape();
  for (const Gathered& g : rows) {
    peldll::ReportRow row;
    // Every cell gets a value of its column's kind first, so columns that are not set below still
    // hold an empty text or 0.
    for (const peldll::ReportColumn& col : shape) row.push_back(col.type == 'C' ? Value(std::string()) : Value(0.0));
    // Finds the column by its exact name and rounds a number to that column's decimals. A name the
    // shape does not have is passed over without effect.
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
    // Adds up the months before rounding, so a total can differ from the sum of the months shown:
    // at two decimals, two months of 0.004 show 0.00 each and total 0.01. High and low have no
    // total.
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

// Builds on the stock sales window and gives it the service pick lists, whose codes
// ServiceCriteria later reads back.
REPSERVICES::REPSERVICES(QObject* owner) : REPSTOCKSALESVOLUMES(owner) {
  setObjectName("REPSERVICES");
  setWindowTitle("Service Volumes");
  cExportName = "Service Volumes";
  cReportName = kServiceVolumesLayout;
  lNoGraph = false;
  SetComboBox2("Date", {Value(Pair("Into Production Date", 1)), Value(Pair("Invoice Date", 2))}, 1);
  runtime::Array stations, services, stock;
  {
    STATIONLOOKUP s;
    if (s.isOpen() && s.setOrder("reference"))
      for (bool more = s.goTop(); more && !s.eof(); more = s.skip(1)) {
        const std::string kind = runtime::AllTrim(s.fieldGet("STATTYPE").text());
        // A station of another type cannot be ticked, but its lines count when the station list
        // has no ticks.
        if (kind == "2" || kind == "6" || kind == "7")
          stations.push_back(Value(Pair(runtime::Trim(s.fieldGet("DESCRIPT").text()), Num(s, "STATIONREF"))));
      }
    SERVICE all;
    if (all.isOpen())
      for (bool more = all.goTop(); more && !all.eof(); more = all.skip(1))
        services.push_back(Value(Pair(runtime::Trim(all.fieldGet("TYPE").text()), Num(all, "SERVICEREF"))));
  }
  runtime::Array pricing;
  // PricingText also gives the text of the Pricing column, so the list and the rows use the same
  // wording.
  for (int code = 1; code <= 7; ++code) pricing.push_back(Value(Pair(PricingText(code), code)));
  for (const CodePair& t : ASTOCKTYPES(true)) stock.push_back(Value(Pair(t.text, t.code)));
  SetListBox1("Station", stations, 0);
  SetListBox2("Service", services, 0);
  SetListBox3("Pricing", pricing, 0);
  SetListBox4("Stock Type", stock, 0);
  SetDatesThisYear();
}

// The date basis is 2 when the box says 2 and otherwise 1, which settles the tag, the date field
// and the caption.
ServiceVolumesCriteria REPSERVICES::ServiceCriteria() {
  ServiceVolumesCriteria c;
  c.start = sDate();
  c.end = eDate();
  c.dateBasis = ComboBox2() == 2 ? 2 : 1;
  c.stations = ListBoxSelection1();
  c.services = ListBoxSelection2();
  c.pricing = ListBoxSelection3();
  c.stockTypes = ListBoxSelection4();
  return c;
}

void REPSERVICES::ProcessButton() {
  cReportName = kServiceVolumesLayout;
  const ServiceVolumesCriteria c = ServiceCriteria();
  // The groups follow the end date of the criteria; GraphButton reads them afterwards, so they are
  // set again on each run.
  aGroupNames = stock::StockSalesGroups(c.end);
  setWindowTitle(c.dateBasis == 1 ? QStringLiteral("Service Volumes Into Production Date")
                                  : QStringLiteral("Service Volumes Invoice Printed Date"));
  (void)Run(ServiceVolumesShape(), [&](const peldll::RunProgress& progress) { return RunServiceVolumes(c, progress); });
}

// Charts by the PRODUCT column, which holds the service's name. The four series carry the headings
// given in ServiceVolumesShape, so a heading changed there should be changed here too.
void REPSERVICES::GraphButton() {
  peldll::OpenReportChart(*this, peldll::ColumnChoice(*oBBROWSER1, "PRODUCT"), 1,
                          stock::ChartPairs({{"$ Ann", 1}, {"$ Tough", 2}, {"Volume Ann", 3}, {"Volume Tough", 4}}), 1,
                          stock::StockChartMonths(aGroupNames), 0, peldll::kConfigGroup, 0, {}, 0);
}

}  // namespace didodevo::reports
