#include "didodevo/reports/on_time_reports_run.h"

#include <algorithm>
#include <map>
#include <vector>

#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice_lists.h"
#include "didodevo/data/production/runarea.h"
#include "didodevo/data/reports/reppvol.h"
#include "didodevo/reports/sorted_walk.h"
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
  bool aborted = false;
  STATIONLOOKUP stations;
  DELIVERYLIST items;
  DELSERV services;
  if (!stations.isOpen() || !stations.setOrder("reference") || !items.isOpen()) return false;
  const unsigned count = stations.keyCount();
  unsigned position = 0;
  for (bool more = stations.goTop(); more && !stations.eof(); more = stations.skip(1)) {
    if (!progress(++position, count)) {
      aborted = true;
      break;
    }
    if (!stations.fieldGet("LMOVEMENT").logic() && !stations.fieldGet("LMONIN").logic() &&
        !stations.fieldGet("LMONOUT").logic())
      continue;
    Counts row;
    row.client = runtime::Trim(stations.fieldGet("DESCRIPT").text());
    const double station = Num(stations, "STATIONREF");
    const std::string kind = runtime::AllTrim(stations.fieldGet("STATTYPE").text());
    struct Walk {
      const char *tag, *stationField, *doneField, *dueField;
    };
    Walk walk{};
    if (kind == "1") walk = {"CUTACTUAL", "CUTSTAT", "CUTDATE", "CUTSCHED"};
    if (kind == "3") walk = {"TOUGHACTUA", "TOUGHSTAT", "TOUGHDATE", "TOUGHSCHED"};
    if (kind == "5") walk = {"ASSEMACTUA", "ASSEMSTAT", "ASSEMDATE", "ASSEMSCHED"};
    if (kind == "4") walk = {"DELACTUAL", "DESSTAT", "DELDATE", "DESSCHED"};
    const bool servicing = kind == "2" || kind == "6";
    if (servicing) walk = {"STATACTUAL", "STATIONREF", "ACTUAL", "SCHEDULED"};
    if (walk.tag != nullptr && !c.end.isBlank()) {
      xbase::DataServer& lines = servicing ? static_cast<xbase::DataServer&>(services) : items;
      const bool ready = servicing ? services.isOpen() && services.setOrder(walk.tag) && items.setOrder("DELREF")
                                   : items.setOrder(walk.tag);
      if (ready) {
        // A soft seek stands on the first key not below, found or not.
        (void)lines.seek(Value(runtime::Str(station, 6) + (c.start.isBlank() ? "" : runtime::DTOS(c.start))), true);
        // The item of the row under items, done and due on the days given.
        auto tally = [&](Date done, Date due) {
          if (!items.ISMERCHCONTRACT()) return;
          row.pieces += Num(items, "PIECES");
          ++row.metres;
          // A line with no due date is neither early nor late: counted apart.
          row.Add(due.isBlank() ? kNoDueDate : done < due ? "Early" : due < done ? "Late" : "On Time");
        };
        // A servicing station's lines are gathered and their items met in
        // item order: one walk of the items rather than a seek a line.
        struct Line {
          double delref;
          Date done, due;
        };
        std::vector<Line> gathered;
        unsigned walked = 0;
        for (; !lines.eof(); (void)lines.skip(1)) {
          if (Num(lines, walk.stationField) != station) break;
          const Date done = DateOf(lines, walk.doneField);
          if (done > c.end) break;
          if (++walked % 512 == 0 && !progress(position, count)) {
            aborted = true;
            break;
          }
          const Date due = DateOf(lines, walk.dueField);
          if (servicing)
            gathered.push_back({Num(lines, "DELREF"), done, due});
          else
            tally(done, due);
        }
        if (aborted) break;
        std::stable_sort(gathered.begin(), gathered.end(),
                         [](const Line& a, const Line& b) { return a.delref < b.delref; });
        std::vector<double> delrefs;
        delrefs.reserve(gathered.size());
        for (const Line& l : gathered) delrefs.push_back(l.delref);
        size_t at = 0;
        double last = -1;
        (void)WalkSorted(items, "DELREF", delrefs, [&](double delref) {
          // An item held twice counts once, as a seek found it.
          if (delref == last) return true;
          last = delref;
          while (at < gathered.size() && gathered[at].delref < delref) ++at;
          for (; at < gathered.size() && gathered[at].delref == delref; ++at)
            tally(gathered[at].done, gathered[at].due);
          return true;
        });
      }
    }
    row.state.clear();
    if (!sink(row.Row())) return true;
  }
  return aborted;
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
