#include "didodevo/reports/station_volumes_run.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/production/station.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/reports/sorted_walk.h"
#include "didodevo/reports/station_done.h"
#include "didodevo/reports/ytd_volumes_run.h"
#include "didodevo/stock/stock_sales_base.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

using runtime::Value;

struct StockFacts {
  int department = 0;
  double thick = 0, purchase = 0;
};

// The bar's steps a station.
constexpr unsigned kStationSteps = 100;

struct Gathered {
  double station = 0, product = 0;
  std::string name, thick, stationName, department;
  std::array<didodevo::stock::SaleMonth, 12> months{};  // January first
};

std::string DepartmentName(int code) {
  for (const Value& pair : ASTOCKDEPARTMENT()) {
    const runtime::Array& p = pair.array();
    if (p.size() > 1 && p[1].isNumber() && static_cast<int>(p[1].number()) == code) return runtime::Trim(p[0].text());
  }
  return {};
}

// The figures of an item that its station's row adds.
struct ItemFigures {
  double rebatch = 0, product = 0, pieces = 0, piecesRb = 0, metres = 0, nett = 0, services = 0;
};

}  // namespace

StationWalk StationVolumeWalk(const std::string& kind, int basis) {
  const bool done = basis == 2;
  if (kind == "1")
    return done ? StationWalk{"CUTACTUAL", "CUTSTAT", "CUTDATE"} : StationWalk{"CUTPEND", "CUTSTAT", "CUTSCHED"};
  if (kind == "3")
    return done ? StationWalk{"TOUGHACTUA", "TOUGHSTAT", "TOUGHDATE"}
                : StationWalk{"TOUGHSCHED", "TOUGHSTAT", "TOUGHSCHED"};
  if (kind == "5")
    return done ? StationWalk{"ASSEMACTUA", "ASSEMSTAT", "ASSEMDATE"}
                : StationWalk{"ASSEMSCHED", "ASSEMSTAT", "ASSEMSCHED"};
  if (kind == "4")
    return done ? StationWalk{"DELACTUAL", "DESSTAT", "DELDATE"} : StationWalk{"DELPEND", "DESSTAT", "DESSCHED"};
  if (kind == "2" || kind == "6")
    return done ? StationWalk{"STATACTUAL", "STATIONREF", "ACTUAL", true}
                : StationWalk{"STATSCHED", "STATIONREF", "SCHEDULED", true};
  return {};
}

peldll::ReportStructure StationVolumesShape(bool perStation) {
  peldll::ReportStructure s = didodevo::stock::StockSalesStructure();
  peldll::StructureRemoveColumns(
      s, {"high", "low", "length", "width", "pro", "pur", "serv", "PRODUCT", "pcent", "limit", "mlimit"});
  if (perStation) peldll::StructureRemoveColumns(s, {"thick", "pstatus", "searchname"});
  peldll::StructureHeadingChange(
      s, {{"searchname", "Stock Item"}, {"depart", "Station"}, {"pstatus", "Stock Department"}});
  // Stock item, department, thickness, station, post code.
  const std::map<std::string, int> rank{{"SEARCHNAME", 1}, {"PSTATUS", 2}, {"PRODUCT", 3}, {"THICK", 4},
                                        {"DEPART", 5},     {"LENGTH", 6},  {"WIDTH", 7}};
  std::stable_sort(s.begin(), s.begin() + 7, [&](const peldll::ReportColumn& a, const peldll::ReportColumn& b) {
    return rank.at(a.name) < rank.at(b.name);
  });
  for (peldll::ReportColumn& c : s) {
    c.drillDown.clear();
    if (c.name == "THICK") c.width = 64;  // "12.00 mm" on one line
  }
  return s;
}

peldll::ReportRows RunStationVolumes(const StationVolumesCriteria& c, const peldll::RunProgress& progress) {
  return peldll::HoldRows([&](const peldll::RowSink& sink) { return RunStationVolumes(c, progress, sink); });
}

bool RunStationVolumes(const StationVolumesCriteria& c, const peldll::RunProgress& progress,
                       const peldll::RowSink& sink) {
  peldll::ReportRows out;  // its rows stay empty: they go to sink
  STATIONLOOKUP stations;
  DELIVERYLIST items;
  if (!stations.isOpen() || !stations.setOrder("reference") || !items.isOpen()) return false;
  std::map<std::pair<double, double>, Gathered> rows;
  const peldll::ReportStructure shape = StationVolumesShape(c.perStation);
  const double months = YtdMonths(c.start, c.end);
  bool refused = false;
  // The rows of the stations below limit, in station and product order: the
  // stations are walked in their reference order, so those are complete.
  auto handOn = [&](double limit) {
    for (auto at = rows.begin(); at != rows.end() && at->first.first < limit && !refused; at = rows.erase(at)) {
      const Gathered& g = at->second;
      peldll::ReportRow row;
      for (const peldll::ReportColumn& col : shape) row.push_back(col.type == 'C' ? Value(std::string()) : Value(0.0));
      auto set = [&](const std::string& name, Value v) {
        for (size_t i = 0; i < shape.size(); ++i)
          if (shape[i].name == name) {
            row[i] = v.isNumber() ? Value(runtime::Round(v.number(), shape[i].decimals))
                                  : Value(runtime::Left(v.text(), static_cast<size_t>(shape[i].length)));
            return;
          }
      };
      set("STATIONREF", Value(g.station));
      set("PRODUCTREF", Value(g.product));
      set("SEARCHNAME", Value(g.name));
      set("THICK", Value(g.thick));
      set("DEPART", Value(g.stationName));
      set("PSTATUS", Value(g.department));
      // Averages over the months of the chosen range, as the year-to-date reports take them.
      didodevo::stock::SetSaleYear(g.months, months, set);
      refused = !sink(std::move(row));
    }
  };
  // What the items read of their stock, once a stock item: the items of a
  // station pass from one stock item to another at almost every row.
  std::map<double, StockFacts> stockFacts;
  // The item of figures adds to station's row for a day; onItem puts items
  // on that item's record, for what is read through it (its stock).
  auto add = [&](double station, const std::string& stationName, runtime::Date date, const ItemFigures& f,
                 const std::function<void()>& onItem) {
    if (f.rebatch != 0) return;
    auto known = stockFacts.find(f.product);
    if (known == stockFacts.end()) {
      onItem();
      known = stockFacts
                  .emplace(f.product, StockFacts{items.STOCKDEPARTMENT(), items.STOCKTHICKMM(), items.STOCKPURCHASE()})
                  .first;
    }
    const StockFacts& stockOf = known->second;
    if (!peldll::IsInList(Value(static_cast<double>(stockOf.department)), c.departments)) return;
    const double product = c.perStation ? 0 : f.product;
    auto [at, added] = rows.try_emplace({station, product});
    Gathered& g = at->second;
    if (added) {
      g.station = station;
      g.product = product;
      g.stationName = stationName;
      g.department = DepartmentName(stockOf.department);
      if (!c.perStation) {
        const double thick = stockOf.thick;
        g.thick = thick == 0 ? std::string() : runtime::AllTrim(runtime::Str(thick, 10, 2)) + " mm";
        onItem();
        g.name = f.product == 0 ? std::string("Non Stock Item") : runtime::Trim(items.SHOWSTOCKNAME(0));
      }
    }
    if (date.isBlank()) return;
    didodevo::stock::AddSale(g.months[date.month() - 1],
                             {f.metres, f.nett, f.services, f.pieces - f.piecesRb, stockOf.purchase});
  };
  const auto standing = [] {};
  auto figuresOf = [&items] {
    return ItemFigures{Num(items, "REBATCH"), Num(items, "PRODUCTREF"), Num(items, "PIECES"),  Num(items, "PIECESRB"),
                       Num(items, "METRES"),  Num(items, "NETT"),       Num(items, "SERVICES")};
  };
  // By processed date the chosen stations are gathered first and their
  // items read in one pass of the files.
  std::vector<DoneStation> done;
  std::vector<std::string> doneNames;
  const unsigned count = stations.keyCount();
  unsigned position = 0;
  for (bool more = stations.goTop(); more && !stations.eof(); more = stations.skip(1), ++position) {
    if (!progress(position * kStationSteps + 1, count * kStationSteps)) {
      out.aborted = true;
      break;
    }
    const double station = Num(stations, "STATIONREF");
    handOn(station);
    if (refused) return true;
    if (!peldll::IsInList(Value(station), c.stations)) continue;
    // The volumes count the stations that monitor their items; the year to
    // date reads every chosen one.
    if (!c.perStation && !stations.fieldGet("LMOVEMENT").logic() && !stations.fieldGet("LMONIN").logic() &&
        !stations.fieldGet("LMONOUT").logic())
      continue;
    const StationWalk walk = StationVolumeWalk(runtime::AllTrim(stations.fieldGet("STATTYPE").text()), c.basis);
    if (walk.order == nullptr) continue;
    const std::string stationName = runtime::Trim(stations.fieldGet("DESCRIPT").text());
    if (c.basis == 2) {
      done.push_back({station, runtime::AllTrim(stations.fieldGet("STATTYPE").text())});
      doneNames.push_back(stationName);
      continue;
    }
    DELSERV lines;
    if (walk.serviceLines ? (!lines.isOpen() || !lines.setOrder(walk.order) || !items.setOrder("DELREF"))
                          : !items.setOrder(walk.order))
      continue;
    xbase::DataServer& walked = walk.serviceLines ? static_cast<xbase::DataServer&>(lines) : items;
    // The bar moves (and Abort is heard) within a station's walk too.
    unsigned walkedCount = 0;
    auto going = [&] {
      if (++walkedCount % 512 != 0) return true;
      const unsigned step = std::min(walkedCount / 8192, kStationSteps - 1);
      if (progress(position * kStationSteps + step, count * kStationSteps)) return true;
      out.aborted = true;
      return false;
    };
    const std::string key = runtime::Str(station, 6) + (c.start.isBlank() ? std::string() : runtime::DTOS(c.start));
    (void)walked.seek(Value(key), true);
    // A servicing station's lines are gathered first and their items met
    // in item order: one walk of the items rather than a seek a line.
    std::vector<std::pair<double, runtime::Date>> wanted;
    for (; !walked.eof(); (void)walked.skip(1)) {
      if (Num(walked, walk.station) != station) break;
      const runtime::Date date = DateOf(walked, walk.date);
      if (!c.end.isBlank() && date > c.end) break;
      if (!going()) break;
      if (walk.serviceLines)
        wanted.emplace_back(Num(lines, "DELREF"), date);
      else
        add(station, stationName, date, figuresOf(), standing);
    }
    if (out.aborted) break;
    if (!walk.serviceLines) continue;
    std::stable_sort(wanted.begin(), wanted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<double> delrefs;
    delrefs.reserve(wanted.size());
    for (const auto& w : wanted) delrefs.push_back(w.first);
    size_t at = 0;
    double last = -1;
    (void)WalkSorted(items, "DELREF", delrefs, [&](double delref) {
      // An item held twice counts once, as a seek found it.
      if (delref == last) return true;
      last = delref;
      while (at < wanted.size() && wanted[at].first < delref) ++at;
      if (at < wanted.size() && wanted[at].first == delref) {
        const ItemFigures f = figuresOf();
        for (; at < wanted.size() && wanted[at].first == delref; ++at) {
          if (!going()) return false;
          add(station, stationName, wanted[at].second, f, standing);
        }
      }
      return true;
    });
    if (out.aborted) break;
  }
  if (!out.aborted && !done.empty()) {
    const unsigned total = count * kStationSteps;
    const std::vector<std::string> columns{"REBATCH", "PRODUCTREF", "PIECES", "PIECESRB", "METRES", "NETT", "SERVICES"};
    (void)ForEachDone(
        c.start, c.end, done, items, columns,
        [&](double share) {
          out.aborted = !progress(static_cast<unsigned>(share * (total - 1)) + 1, total);
          return !out.aborted;
        },
        [&, f = ItemFigures(), of = uint32_t{0}](size_t i, runtime::Date date, runtime::Date,
                                                 const TableScan& item) mutable {
          // An item done at several stations is read once.
          if (of != item.recNo())
            f = {item.Num(0), item.Num(1), item.Num(2), item.Num(3), item.Num(4), item.Num(5), item.Num(6)};
          of = item.recNo();
          add(done[i].station, doneNames[i], date, f, [&] { (void)items.goTo(item.recNo()); });
        });
  }
  // By processed date every row is made in the last pass: all go now.
  handOn(std::numeric_limits<double>::infinity());
  return out.aborted || refused;
}

}  // namespace didodevo::reports
