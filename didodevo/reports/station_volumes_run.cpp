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

namespace {

// The stations are walked in their reference order, each chosen one's
// items by its tag (a servicing station's through its service lines), or,
// by processed date, the chosen stations gathered first and their items
// read in passes of the files (ForEachDone). A station's rows go to the
// sink once the walk has passed it.
class StationVolumesPass {
 public:
  StationVolumesPass(const StationVolumesCriteria& c, const peldll::RunProgress& progress, const peldll::RowSink& sink)
      : c_(c),
        progress_(progress),
        sink_(sink),
        shape_(StationVolumesShape(c.perStation)),
        months_(YtdMonths(c.start, c.end)) {}

  bool Open() { return stations_.isOpen() && stations_.setOrder("reference") && items_.isOpen(); }
  bool aborted() const { return aborted_; }
  bool refused() const { return refused_; }

  // False when the sink refused a row on the way.
  bool WalkStations() {
    count_ = stations_.keyCount();
    position_ = 0;
    for (bool more = stations_.goTop(); more && !stations_.eof(); more = stations_.skip(1), ++position_) {
      if (!progress_(position_ * kStationSteps + 1, count_ * kStationSteps)) {
        aborted_ = true;
        break;
      }
      const double station = Num(stations_, "STATIONREF");
      HandOn(station);
      if (refused_) return false;
      if (!peldll::IsInList(Value(station), c_.stations)) continue;
      // The volumes count the stations that monitor their items; the year to
      // date reads every chosen one.
      if (!c_.perStation && !stations_.fieldGet("LMOVEMENT").logic() && !stations_.fieldGet("LMONIN").logic() &&
          !stations_.fieldGet("LMONOUT").logic())
        continue;
      const std::string kind = runtime::AllTrim(stations_.fieldGet("STATTYPE").text());
      const StationWalk walk = StationVolumeWalk(kind, c_.basis);
      if (walk.order == nullptr) continue;
      const std::string stationName = runtime::Trim(stations_.fieldGet("DESCRIPT").text());
      if (c_.basis == 2) {
        done_.push_back({station, kind});
        doneNames_.push_back(stationName);
        continue;
      }
      WalkStation(station, stationName, walk);
      if (aborted_) break;
    }
    return true;
  }

  // By processed date: the gathered stations' items, in a pass of the
  // items; the rows of the stations below the first servicing one are
  // final (and handed on) once that pass ends, before the service lines
  // are read.
  void GatherDone() {
    if (aborted_ || done_.empty()) return;
    double firstServicing = std::numeric_limits<double>::infinity();
    for (const DoneStation& d : done_)
      if (StationVolumeWalk(d.kind, c_.basis).serviceLines) {
        firstServicing = d.station;
        break;
      }
    const unsigned total = count_ * kStationSteps;
    const std::vector<std::string> columns{"REBATCH", "PRODUCTREF", "PIECES", "PIECESRB", "METRES", "NETT", "SERVICES"};
    (void)ForEachDone(
        c_.start, c_.end, done_, items_, columns,
        [&](double share) {
          if (refused_) return false;
          aborted_ = !progress_(static_cast<unsigned>(share * (total - 1)) + 1, total);
          return !aborted_;
        },
        [&, f = ItemFigures(), of = uint32_t{0}](size_t i, runtime::Date date, runtime::Date,
                                                 const TableScan& item) mutable {
          // An item done at several stations is read once.
          if (of != item.recNo())
            f = {item.Num(0), item.Num(1), item.Num(2), item.Num(3), item.Num(4), item.Num(5), item.Num(6)};
          of = item.recNo();
          Add(done_[i].station, doneNames_[i], date, f, [&] { (void)items_.goTo(item.recNo()); });
        },
        [&] { HandOn(firstServicing); });
  }

  // The rows of the stations below limit, in station and product order:
  // the stations are walked in their reference order, so those are complete.
  void HandOn(double limit) {
    for (auto at = rows_.begin(); at != rows_.end() && at->first.first < limit && !refused_; at = rows_.erase(at))
      refused_ = !sink_(RowOf(at->second));
  }

 private:
  peldll::ReportRow RowOf(const Gathered& g) const {
    peldll::ReportRow row;
    for (const peldll::ReportColumn& col : shape_) row.push_back(col.type == 'C' ? Value(std::string()) : Value(0.0));
    auto set = [&](const std::string& name, Value v) {
      for (size_t i = 0; i < shape_.size(); ++i)
        if (shape_[i].name == name) {
          row[i] = v.isNumber() ? Value(runtime::Round(v.number(), shape_[i].decimals))
                                : Value(runtime::Left(v.text(), static_cast<size_t>(shape_[i].length)));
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
    didodevo::stock::SetSaleYear(g.months, months_, set);
    return row;
  }

  ItemFigures FiguresOf() {
    return ItemFigures{Num(items_, "REBATCH"),  Num(items_, "PRODUCTREF"), Num(items_, "PIECES"),
                       Num(items_, "PIECESRB"), Num(items_, "METRES"),     Num(items_, "NETT"),
                       Num(items_, "SERVICES")};
  }

  // The item of figures adds to station's row for a day; onItem puts items
  // on that item's record, for what is read through it (its stock). What
  // the items read of their stock is kept a stock item: the items of a
  // station pass from one stock item to another at almost every row.
  void Add(double station, const std::string& stationName, runtime::Date date, const ItemFigures& f,
           const std::function<void()>& onItem) {
    if (f.rebatch != 0) return;
    auto known = stockFacts_.find(f.product);
    if (known == stockFacts_.end()) {
      onItem();
      known =
          stockFacts_
              .emplace(f.product, StockFacts{items_.STOCKDEPARTMENT(), items_.STOCKTHICKMM(), items_.STOCKPURCHASE()})
              .first;
    }
    const StockFacts& stockOf = known->second;
    if (!peldll::IsInList(Value(static_cast<double>(stockOf.department)), c_.departments)) return;
    const double product = c_.perStation ? 0 : f.product;
    auto [at, added] = rows_.try_emplace({station, product});
    Gathered& g = at->second;
    if (added) {
      g.station = station;
      g.product = product;
      g.stationName = stationName;
      g.department = DepartmentName(stockOf.department);
      if (!c_.perStation) {
        const double thick = stockOf.thick;
        g.thick = thick == 0 ? std::string() : runtime::AllTrim(runtime::Str(thick, 10, 2)) + " mm";
        onItem();
        g.name = f.product == 0 ? std::string("Non Stock Item") : runtime::Trim(items_.SHOWSTOCKNAME(0));
      }
    }
    if (date.isBlank()) return;
    didodevo::stock::AddSale(g.months[date.month() - 1],
                             {f.metres, f.nett, f.services, f.pieces - f.piecesRb, stockOf.purchase});
  }

  // The bar moves (and Abort is heard) within a station's walk too.
  bool Going(unsigned& walked) {
    if (++walked % 512 != 0) return true;
    const unsigned step = std::min(walked / 8192, kStationSteps - 1);
    if (progress_(position_ * kStationSteps + step, count_ * kStationSteps)) return true;
    aborted_ = true;
    return false;
  }

  // One station's items by its tag from the period's start; a servicing
  // station's lines are gathered first and their items met in item order:
  // one walk of the items rather than a seek a line.
  void WalkStation(double station, const std::string& stationName, const StationWalk& walk) {
    DELSERV lines;
    if (walk.serviceLines ? (!lines.isOpen() || !lines.setOrder(walk.order) || !items_.setOrder("DELREF"))
                          : !items_.setOrder(walk.order))
      return;
    xbase::DataServer& walked = walk.serviceLines ? static_cast<xbase::DataServer&>(lines) : items_;
    unsigned walkedCount = 0;
    const std::string key = runtime::Str(station, 6) + (c_.start.isBlank() ? std::string() : runtime::DTOS(c_.start));
    (void)walked.seek(Value(key), true);
    std::vector<std::pair<double, runtime::Date>> wanted;
    for (; !walked.eof(); (void)walked.skip(1)) {
      if (Num(walked, walk.station) != station) break;
      const runtime::Date date = DateOf(walked, walk.date);
      if (!c_.end.isBlank() && date > c_.end) break;
      if (!Going(walkedCount)) break;
      if (walk.serviceLines)
        wanted.emplace_back(Num(lines, "DELREF"), date);
      else
        Add(station, stationName, date, FiguresOf(), [] {});
    }
    if (aborted_ || !walk.serviceLines) return;
    WalkLinesItems(station, stationName, wanted, walkedCount);
  }

  void WalkLinesItems(double station, const std::string& stationName,
                      std::vector<std::pair<double, runtime::Date>>& wanted, unsigned& walkedCount) {
    std::stable_sort(wanted.begin(), wanted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<double> delrefs;
    delrefs.reserve(wanted.size());
    for (const auto& w : wanted) delrefs.push_back(w.first);
    size_t at = 0;
    double last = -1;
    (void)WalkSorted(items_, "DELREF", delrefs, [&](double delref) {
      // An item held twice counts once, as a seek found it.
      if (delref == last) return true;
      last = delref;
      while (at < wanted.size() && wanted[at].first < delref) ++at;
      if (at < wanted.size() && wanted[at].first == delref) {
        const ItemFigures f = FiguresOf();
        for (; at < wanted.size() && wanted[at].first == delref; ++at) {
          if (!Going(walkedCount)) return false;
          Add(station, stationName, wanted[at].second, f, [] {});
        }
      }
      return true;
    });
  }

  const StationVolumesCriteria& c_;
  const peldll::RunProgress& progress_;
  const peldll::RowSink& sink_;
  const peldll::ReportStructure shape_;
  const double months_;
  STATIONLOOKUP stations_;
  DELIVERYLIST items_;
  std::map<std::pair<double, double>, Gathered> rows_;
  std::map<double, StockFacts> stockFacts_;
  std::vector<DoneStation> done_;
  std::vector<std::string> doneNames_;
  unsigned count_ = 0;
  unsigned position_ = 0;
  bool aborted_ = false;
  bool refused_ = false;
};

}  // namespace

bool RunStationVolumes(const StationVolumesCriteria& c, const peldll::RunProgress& progress,
                       const peldll::RowSink& sink) {
  StationVolumesPass pass(c, progress, sink);
  if (!pass.Open()) return false;
  if (!pass.WalkStations()) return true;
  pass.GatherDone();
  // By processed date every row is made in the last pass: all go now.
  pass.HandOn(std::numeric_limits<double>::infinity());
  return pass.aborted() || pass.refused();
}

}  // namespace didodevo::reports
