#include "didodevo/reports/on_time_reports_run.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice_lists.h"
#include "didodevo/data/production/runarea.h"
#include "didodevo/data/orders/item_rules.h"
#include "didodevo/data/reports/reppvol.h"
#include "didodevo/reports/station_done.h"
#include "peldll/tables/column_formats.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

using peldll::ReportColumn;
using runtime::Date;
using runtime::Value;

using didodevo::Num;

// The columns of a row, by their place in the shape.
enum Column {
  kClient,
  kPieces,
  kMetres,
  kOnTime,
  kOnTimeShare,
  kEarly,
  kEarlyShare,
  kLate,
  kLateShare,
  kRef,
  kOrder,
  kState,
  kNoDue
};

struct Counts {
  std::string client, state;
  double pieces = 0, metres = 0, early = 0, onTime = 0, late = 0, ref = 0, order = 0, noDue = 0;
  void Add(const std::string& verdict) {
    if (verdict == "Early") ++early;
    if (verdict == "On Time") ++onTime;
    if (verdict == "Late") ++late;
    if (verdict == kNoDueDate) ++noDue;
    state = verdict;
  }
  peldll::ReportRow Row() const {
    const double total = early + onTime + late;
    return {Value(client),
            Value(pieces),
            Value(metres),
            Value(onTime),
            Value(OnTimeShare(onTime, total)),
            Value(early),
            Value(OnTimeShare(early, total)),
            Value(late),
            Value(OnTimeShare(late, total)),
            Value(ref),
            Value(order),
            Value(state),
            Value(noDue)};
  }
};

}  // namespace

std::string OnTimeVerdict(Date due, Date done, Date today) {
  if (done.isBlank() && due < today) return "Late";
  if (!done.isBlank() && due < done) return "Late";
  if (due > done) return "Early";
  return "On Time";
}

double OnTimeShare(double count, double total) {
  return count == 0 || total == 0 ? 0 : runtime::Round(count * 100 / total, 2);
}

std::string OnTimeShareText(double count, double total) {
  const double share = OnTimeShare(count, total);
  return share == 0 ? std::string() : runtime::Str(share, 6, 2) + "%";
}

const peldll::ReportStructure& OnTimeShape(bool delivery) {
  static const auto make = [](bool d) {
    return peldll::ReportStructure{
        ReportColumn("CLIENT", 'C', 40, 0, d ? "Client" : "Station").DrillDown("CDCORDER"),
        ReportColumn("PIECES", 'N', 8, 0, d ? "Pieces" : "Quantity")
            .Spec(peldll::Numeric8)
            .Total(1)
            .DrillDown("CDCORDER"),
        ReportColumn("METRES", 'N', 12, 4, "Volume").Spec(peldll::Percent12).Total(1).DrillDown("CDCORDER"),
        ReportColumn("MM5", 'N', 12, 4, "On Time").Spec(peldll::Percent12).Total(1).DrillDown("CDCORDER"),
        ReportColumn("MM10", 'N', 12, 4, "%").Spec(peldll::Percent12).Total(0).DrillDown("CDCORDER"),
        ReportColumn("MM4", 'N', 12, 4, "Early").Spec(peldll::Percent12).Total(1).DrillDown("CDCORDER"),
        ReportColumn("MM12", 'N', 12, 4, "%").Spec(peldll::Percent12).Total(0).DrillDown("CDCORDER"),
        ReportColumn("MM6", 'N', 12, 4, "Late").Spec(peldll::Percent12).Total(1).DrillDown("CDCORDER"),
        ReportColumn("MM15", 'N', 12, 4, "%").Spec(peldll::Percent12).Total(0).DrillDown("CDCORDER"),
        ReportColumn("CLIENTREF", 'N', 6, 0, "Client Ref").Total(0).DrillDown("CDCORDER"),
        ReportColumn("ORDER", 'N', 8, 0, "Order").Spec(peldll::Numeric8).Total(0).DrillDown("CDCORDER"),
        ReportColumn("CSTATE", 'C', 12, 0, "Status").DrillDown("CDCORDER"),
        ReportColumn("MM8", 'N', 12, 4, kNoDueDate).Spec(peldll::Percent12).Total(1).DrillDown("CDCORDER"),
    };
  };
  static const peldll::ReportStructure stations = make(false), orders = make(true);
  return delivery ? orders : stations;
}

peldll::ReportRows RunProductionOnTime(const OnTimeCriteria& c, const peldll::RunProgress& progress) {
  return peldll::HoldRows([&](const peldll::RowSink& sink) { return RunProductionOnTime(c, progress, sink); });
}

bool RunProductionOnTime(const OnTimeCriteria& c, const peldll::RunProgress& progress, const peldll::RowSink& sink) {
  STATIONLOOKUP stations;
  DELIVERYLIST items;
  if (!stations.isOpen() || !stations.setOrder("reference") || !items.isOpen()) return false;
  // The monitored stations' rows, in the stations' order; their items are
  // counted in one pass of the files once the stations are known, so the
  // rows are final (and handed on) only when that pass ends.
  std::vector<Counts> rows;
  std::vector<DoneStation> counted;
  std::vector<size_t> rowOf;  // of each counted station
  const unsigned count = stations.keyCount();
  unsigned position = 0;
  for (bool more = stations.goTop(); more && !stations.eof(); more = stations.skip(1)) {
    if (!progress(++position, count * 2)) return true;
    if (!stations.fieldGet("LMOVEMENT").logic() && !stations.fieldGet("LMONIN").logic() &&
        !stations.fieldGet("LMONOUT").logic())
      continue;
    Counts row;
    row.client = runtime::Trim(stations.fieldGet("DESCRIPT").text());
    const std::string kind = runtime::AllTrim(stations.fieldGet("STATTYPE").text());
    if (!c.end.isBlank() && (kind == "1" || kind == "2" || kind == "3" || kind == "4" || kind == "5" || kind == "6")) {
      counted.push_back({Num(stations, "STATIONREF"), kind});
      rowOf.push_back(rows.size());
    }
    rows.push_back(std::move(row));
  }
  bool stopped = false;
  if (!counted.empty())
    (void)ForEachDone(
        c.start, c.end, counted, items, {"TRANTYPE", "PIECES"},
        [&](double share) {
          stopped = !progress(count + static_cast<unsigned>(share * count), count * 2);
          return !stopped;
        },
        [&](size_t i, Date done, Date due, const TableScan& item) {
          const auto type = static_cast<int>(std::llround(item.Num(0)));
          if (type != didodevo::orders::kOrderGoods && type != didodevo::orders::kContractGoods) return;
          Counts& row = rows[rowOf[i]];
          row.pieces += item.Num(1);
          ++row.metres;
          // A line with no due date is neither early nor late: counted apart.
          row.Add(due.isBlank() ? kNoDueDate : done < due ? "Early" : due < done ? "Late" : "On Time");
        });
  if (stopped) return true;
  for (Counts& row : rows) {
    row.state.clear();
    if (!sink(row.Row())) return true;
  }
  return false;
}

peldll::ReportRows RunDeliveryOnTime(const OnTimeCriteria& c, const peldll::RunProgress& progress) {
  peldll::ReportRows out;
  INVOICEBLIST orders;
  DELIVERY items;
  RUNAREA areas;
  if (!orders.isOpen() || !orders.setOrder("ITOBEDEL") || !items.isOpen() || !items.setOrder("DORDERF")) return out;
  const bool byArea = areas.isOpen() && areas.setOrder("arearef");
  (void)orders.table().setScope(xbase::ScopeEnd::kTop, Value(runtime::DTOS(c.start)));
  // Every order of the last day: its number follows the date in the key.
  (void)orders.table().setScope(xbase::ScopeEnd::kBottom, Value(runtime::DTOS(c.end) + "99999999"));
  std::vector<Counts> rows;
  std::map<double, size_t> byClient;
  const unsigned count = orders.keyCount();
  unsigned position = 0;
  for (bool more = orders.goTop(); more && !orders.eof(); more = orders.skip(1)) {
    if (!progress(++position, count)) {
      out.aborted = true;
      break;
    }
    const double client = Num(orders, "CLIENTREF"), order = Num(orders, "ORDER");
    const bool intoDespatch =
        byArea && areas.seek(orders.fieldGet("AREAREF")) && !areas.eof() && areas.fieldGet("LINTODESP").logic();
    Counts* row = nullptr;
    if (c.consolidate) {
      auto [at, added] = byClient.try_emplace(client, rows.size());
      if (added) rows.emplace_back();
      row = &rows[at->second];
      ++row->order;
    } else {
      rows.emplace_back();
      row = &rows.back();
      row->order = order;
    }
    row->client = runtime::Left(runtime::AllTrim(orders.SHOWCLIENTNAME()), 40);
    row->ref = client;
    for (bool on = items.seek(Value(order)); on && !items.eof() && Num(items, "ORDER") == order; on = items.skip(1))
      row->pieces += Num(items, "PIECES");
    row->Add(OnTimeVerdict(DateOf(orders, "TOBEDEL"), DateOf(orders, intoDespatch ? "DINDESP" : "DELDATE"), c.today));
  }
  for (const Counts& r : rows) out.rows.push_back(r.Row());
  return out;
}

}  // namespace didodevo::reports
