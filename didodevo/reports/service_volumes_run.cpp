#include "didodevo/reports/service_volumes_run.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "didodevo/data/column_number.h"
#include "didodevo/data/services/service.h"
#include "didodevo/stock/stock_sales_base.h"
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
  // A row a service met, its lines added to their order's month.
  struct Gather : ServiceLineVisitor {
    explicit Gather(const char* dateField) : dateField(dateField) {}
    const char* dateField;
    std::vector<Gathered> rows;
    std::map<double, size_t> byService;
    runtime::Date date;
    bool toughened = false;
    double pieces = 0;

    void Order(INVOICEBLIST& orders) override {
      const Value dated = orders.fieldGet(dateField);
      date = dated.isDate() ? dated.date() : runtime::Date();
    }
    void Item(DELIVERYLIST& items) override {
      toughened = Num(items, "TOUGHSTAT") != 0;
      pieces = Num(items, "PIECES");
    }
    void Line(DELSERVLIST& lines, const ServiceFacts& facts) override {
      const double service = Num(lines, "SERVICEREF");
      auto [at, added] = byService.try_emplace(service, rows.size());
      if (added) {
        Gathered g;
        g.ref = service;
        if (facts.known) {
          g.name = facts.name;
          g.pricing = PricingText(facts.pricing);
        }
        g.station = runtime::Trim(lines.SHOWSTATION("STATIONREF"));
        rows.push_back(std::move(g));
      }
      // An order without its date gives the service its row, and adds nothing.
      if (date.isBlank()) return;
      AddServiceLine(rows[at->second].months[date.month() - 1], Num(lines, "COST"), Num(lines, "UNITS") * pieces,
                     toughened);
    }
  } gather(c.dateBasis == 1 ? "PRINTEDC" : "PRINTEDI");
  peldll::ReportRows out;
  out.aborted = WalkServiceLines(c, progress, gather);
  std::vector<Gathered>& rows = gather.rows;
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
