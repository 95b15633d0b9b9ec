/*
 * Works out how many pieces of work were early, on time or late, per production station or per
 * delivery order or client. Both runs gather figures in Counts and hand finished rows to a sink;
 * the overloads without a sink collect those same rows. The station run lists the stations first
 * and then counts their items in one pass. The delivery run walks the required-date tag and, when
 * there are many orders, leaves the tag and reads the rest in passes over the files. For single
 * orders, those passes must continue exactly where the walk stopped.
 */
#include "didodevo/reports/on_time_reports_run.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "didodevo/data/clients/client.h"

#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice_lists.h"
#include "didodevo/data/production/runarea.h"
#include "didodevo/data/orders/item_rules.h"
#include "didodevo/data/reports/reppvol.h"
#include "didodevo/reports/order_items_pass.h"
#include "didodevo/reports/station_done.h"
#include "didodevo/reports/table_scan.h"
#include "peldll/tables/column_formats.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

using peldll::ReportColumn;
using runtime::Date;
using runtime::Value;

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

// One output row in the making: a station, an order, or a client with its orders added up.
struct Counts {
  std::string client, state;
  double pieces = 0, metres = 0, early = 0, onTime = 0, late = 0, ref = 0, order = 0, noDue = 0;
  // Verdicts are matched by their exact text, so a new wording has to be changed here too. The
  // state keeps the latest verdict only, which on a client's row is that of the last order added.
  void Add(const std::string& verdict) {
    if (verdict == "Early") ++early;
    if (verdict == "On Time") ++onTime;
    if (verdict == "Late") ++late;
    if (verdict == kNoDueDate) ++noDue;
    state = verdict;
  }
  // The values follow the column order of OnTimeShape. Items without a due date stay out of the
  // total: 2 early, 1 on time, 1 late and 3 with no due date give shares of 50, 25 and 25.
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

// The two Late tests come first: not done and due before today, or done after the due date. For
// work due on the 10th, done on the 12th is Late, on the 8th Early and on the 10th On Time.
std::string OnTimeVerdict(Date due, Date done, Date today) {
  if (done.isBlank() && due < today) return "Late";
  if (!done.isBlank() && due < done) return "Late";
  if (due > done) return "Early";
  return "On Time";
}

// A percentage to two decimals: 1 of 3 gives 33.33. The zero test also keeps an empty row from
// dividing by zero.
double OnTimeShare(double count, double total) {
  return count == 0 || total == 0 ? 0 : runtime::Round(count * 100 / total, 2);
}

// A zero share prints as nothing, and so does one that rounds to zero, such as 1 of 30000. 3 of 8
// prints as 37.50%, padded on the left to the width of Str.
std::string OnTimeShareText(double count, double total) {
  const double share = OnTimeShare(count, total);
  return share == 0 ? std::string() : runtime::Str(share, 6, 2) + "%";
}

// Both reports share one set of columns, so Counts::Row serves either; only the captions of the
// first two differ.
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
  // Both are built on the first call and kept, so the returned reference stays valid.
  static const peldll::ReportStructure stations = make(false), orders = make(true);
  return delivery ? orders : stations;
}

peldll::ReportRows RunProductionOnTime(const OnTimeCriteria& c, const peldll::RunProgress& progress) {
  return peldll::HoldRows([&](const peldll::RowSink& sink) { return RunProductionOnTime(c, progress, sink); });
}

// The result is true only when progress or the sink stopped the run. Tables that cannot be opened
// give false and no rows.
bool RunProductionOnTime(const OnTimeCriteria& c, const peldll::RunProgress& progress, const peldll::RowSink& sink) {
  STATIONLOOKUP stations;
  DELIVERYLIST items;
  if (!stations.isOpen() || !stations.setOrder("reference") || !items.isOpen()) return false;
  // The monitored stations' rows, in the stations' order; their items are
  // counted in one pass of the files once the stations are known, so the
  // rows are final (and handed on) only when that pass ends.
  std::vector<Counts> rows;
  // Runs parallel to rowOf: entry i here belongs to rows[rowOf[i]]. The two must grow together.
  std::vector<DoneStation> counted;
  std::vector<size_t> rowOf;  // of each counted station
  const unsigned count = stations.keyCount();
  unsigned position = 0;
  for (bool more = stations.goTop(); more && !stations.eof(); more = stations.skip(1)) {
    // The stations fill the first half of the scale and the items the second. With 10 stations the
    // walk reports 1 to 10 of 20, and halfway through the items 15 of 20 is shown.
    if (!progress(++position, count * 2)) return true;
    // One of the three flags is enough for a station to be reported.
    if (!stations.fieldGet("LMOVEMENT").logic() && !stations.fieldGet("LMONIN").logic() &&
        !stations.fieldGet("LMONOUT").logic())
      continue;
    Counts row;
    row.client = runtime::Trim(stations.fieldGet("DESCRIPT").text());
    const std::string kind = runtime::AllTrim(stations.fieldGet("STATTYPE").text());
    // A station of another kind, or a run with no end date, is not counted but still gets its row,
    // with zeros.
    if (!c.end.isBlank() && (kind == "1" || kind == "2" || kind == "3" || kind == "4" || kind == "5" || kind == "6")) {
      counted.push_back({Num(stations, "STATIONREF"), kind});
      rowOf.push_back(rows.size());
    }
    rows.push_back(std::move(row));
  }
  // Set by the progress callback because the result of ForEachDone is dropped; it tells a stopped
  // pass from a finished one.
  bool stopped = false;
  if (!counted.empty())
    (void)ForEachDone(
        c.start, c.end, counted, items, {"TRANTYPE", "PIECES"},
        [&](double share) {
          stopped = !progress(count + static_cast<unsigned>(share * count), count * 2);
          return !stopped;
        },
        [&](size_t i, Date done, Date due, const TableScan& item) {
          // The column is read as a double, so it is rounded before being compared with the
          // whole-number item types.
          const auto type = static_cast<int>(std::llround(item.Num(0)));
          if (type != didodevo::orders::kOrderGoods && type != didodevo::orders::kContractGoods) return;
          Counts& row = rows[rowOf[i]];
          row.pieces += item.Num(1);
          // Here the metres field counts the items met, one for each, and is no measurement.
          ++row.metres;
          // A line with no due date is neither early nor late: counted apart.
          row.Add(due.isBlank() ? kNoDueDate : done < due ? "Early" : due < done ? "Late" : "On Time");
        });
  // After a stop the counts are partial, so no row is handed on.
  if (stopped) return true;
  for (Counts& row : rows) {
    // The state holds only the verdict of the last item counted, which says nothing about the
    // station as a whole.
    row.state.clear();
    if (!sink(row.Row())) return true;
  }
  return false;
}

peldll::ReportRows RunDeliveryOnTime(const OnTimeCriteria& c, const peldll::RunProgress& progress) {
  return peldll::HoldRows([&](const peldll::RowSink& sink) { return RunDeliveryOnTime(c, progress, sink); });
}

namespace {

// An order's place in the required-date tag: the date, the order, the record.
struct DuePlace {
  // The due date as a day number, which the comparison below uses first.
  int32_t day = 0;
  double order = 0;
  uint32_t recno = 0;
  double client = 0, area = 0;
  Date due, delivered, inDespatch;
  // Has to agree with the order of the tag, since it decides which orders the walk has already
  // handled. The record number separates entries with the same date and order number.
  bool operator<(const DuePlace& o) const {
    return day != o.day ? day < o.day : order != o.order ? order < o.order : recno < o.recno;
  }
};

}  // namespace

// Orders come in required-date order. Without consolidation each row goes to the sink as soon as
// it is made; with it, rows are held until all orders are in, because a later order may still add
// to an earlier client.
bool RunDeliveryOnTime(const OnTimeCriteria& c, const peldll::RunProgress& progress, const peldll::RowSink& sink) {
  INVOICEBLIST orders;
  DELIVERY items;
  RUNAREA areas;
  if (!orders.isOpen() || !orders.setOrder("ITOBEDEL") || !items.isOpen() || !items.setOrder("DORDERF")) return false;
  // Areas are optional: without them each order is judged by its DELDATE.
  const bool byArea = areas.isOpen() && areas.setOrder("arearef");
  (void)orders.table().setScope(xbase::ScopeEnd::kTop, Value(runtime::DTOS(c.start)));
  // Every order of the last day: its number follows the date in the key.
  (void)orders.table().setScope(xbase::ScopeEnd::kBottom, Value(runtime::DTOS(c.end) + "99999999"));
  std::vector<Counts> rows;
  std::map<double, size_t> byClient;
  std::map<double, bool> areaIntoDespatch;
  const unsigned count = orders.keyCount();
  // Many orders: the first page's through the tag, the rest in passes (a
  // client's row, made of all its orders, only from the passes).
  const bool pass = PassBetter(orders.table(), 1, count);
  // The number of orders to take from the tag: no limit when passes would not pay, none for client
  // rows, otherwise the first page.
  const uint32_t walkRows = !pass ? UINT32_MAX : c.consolidate ? 0 : WalkThenPassNow().firstRows;
  // The order's row (a client's counts its orders).
  auto rowFor = [&](double client, double order) -> Counts& {
    if (c.consolidate) {
      auto [at, added] = byClient.try_emplace(client, rows.size());
      if (added) rows.emplace_back();
      Counts& row = rows[at->second];
      // On a client's row the order column holds the number of its orders, not an order number.
      ++row.order;
      return row;
    }
    rows.emplace_back();
    rows.back().order = order;
    // The reference holds only until rows grows or is cleared, so the caller must finish with it
    // before the next call.
    return rows.back();
  };
  unsigned position = 0;
  uint32_t walked = 0;
  bool ended = true;
  for (bool more = orders.goTop(); more && !orders.eof(); more = orders.skip(1)) {
    // Tested before the order is handled, so the table is left standing on the first order not yet
    // reported. If the tag runs out first, ended stays true and the passes are skipped.
    if (walked == walkRows) {
      ended = false;
      break;
    }
    if (!progress(++position, count)) return true;
    ++walked;
    const double client = Num(orders, "CLIENTREF"), order = Num(orders, "ORDER");
    // Orders of an area with LINTODESP set are judged by the date in DINDESP instead of DELDATE.
    const bool intoDespatch =
        byArea && areas.seek(orders.fieldGet("AREAREF")) && !areas.eof() && areas.fieldGet("LINTODESP").logic();
    Counts& row = rowFor(client, order);
    row.client = runtime::Left(runtime::AllTrim(orders.SHOWCLIENTNAME()), 40);
    row.ref = client;
    // The tag keeps an order's items together, so the loop ends at the first item of another
    // order. An order without items keeps zero pieces.
    for (bool on = items.seek(Value(order)); on && !items.eof() && Num(items, "ORDER") == order; on = items.skip(1))
      row.pieces += Num(items, "PIECES");
    row.Add(OnTimeVerdict(DateOf(orders, "TOBEDEL"), DateOf(orders, intoDespatch ? "DINDESP" : "DELDATE"), c.today));
    if (!c.consolidate) {
      if (!sink(row.Row())) return true;
      rows.clear();
    }
  }
  if (!ended) {
    // The tag's entries from the order the walk stopped on, found in a pass
    // of the orders, their items in a pass of the items.
    DuePlace from;
    // Read while the table still stands on that order; the pass below needs its place to know
    // where to begin.
    from.day = DateOf(orders, "TOBEDEL").julian();
    from.order = Num(orders, "ORDER");
    from.recno = orders.recNo();
    const double total = static_cast<double>(orders.recCount()) + items.recCount();
    double before = 0;
    auto going = [&](const TableScan& scan) {
      // One share spans both passes, weighted by record counts. With 50 of 1000 orders walked and
      // half of all records read, progress shows 50 + 0.5 * 950 = 525.
      const double share = (before + static_cast<double>(scan.read())) / std::max(1.0, total);
      return progress(position + static_cast<unsigned>(share * (count - std::min(count, position))), count);
    };
    std::vector<DuePlace> rest;
    {
      TableScan scan(orders.table(), {"TOBEDEL", "PRINTEDC", "ORDER", "CLIENTREF", "AREAREF", "DELDATE", "DINDESP"});
      if (!scan.Each([&] { return going(scan); },
                     [&] {
                       const Date due = scan.DateOf(0);
                       if (due.isBlank() || scan.DateOf(1).isBlank()) return true;
                       // The scope does not apply to a pass over the file, so the period is tested
                       // by hand. A blank start leaves the beginning open, while a blank end lets
                       // nothing through.
                       if ((!c.start.isBlank() && due < c.start) || c.end.isBlank() || c.end < due) return true;
                       DuePlace p{due.julian(), scan.Num(2), scan.recNo(),   scan.Num(3),
                                  scan.Num(4),  due,         scan.DateOf(5), scan.DateOf(6)};
                       // Keeps the order the walk stopped on, since it was not handled there, and
                       // drops those before it, which already have their rows.
                       if (!(p < from)) rest.push_back(p);
                       return true;
                     }))
        return true;
      // Added once the scan is done, so the items pass carries the progress on from here.
      before += static_cast<double>(scan.read());
    }
    // The pass met the orders in file order; sorting restores the order of the tag. It must come
    // before numbers is filled, because numbers and pieces refer to rest by index.
    std::sort(rest.begin(), rest.end());
    std::vector<double> numbers(rest.size());
    for (size_t i = 0; i < rest.size(); ++i) numbers[i] = rest[i].order;
    std::vector<double> pieces(rest.size(), 0.0);
    if (!EachItemOfOrders(items.table(), numbers, {"ITEMFLAG", "PIECES"}, going,
                          [&](uint32_t at, const TableScan& item) {
                            // Items with ITEMFLAG set do not count towards the pieces.
                            if (!item.Logic(0)) pieces[at] += item.Num(1);
                          }))
      return true;
    CLIENTLOOKUP clients;
    std::map<double, std::string> clientNames;
    for (size_t i = 0; i < rest.size(); ++i) {
      const DuePlace& p = rest[i];
      if (!progress(position, count)) return true;
      // Each client's name is looked up once and kept. A client that is not found keeps an empty
      // name and is not sought again.
      auto [name, unnamed] = clientNames.try_emplace(p.client);
      if (unnamed && p.client != 0 && clients.isOpen() && clients.seek(Value(p.client)) && !clients.eof())
        name->second = runtime::Left(runtime::AllTrim(clients.fieldGet("SEARCHNAME").text()), 40);
      // The area's flag is remembered in the same way, and an area not found counts as not going
      // by despatch.
      auto [area, unknown] = areaIntoDespatch.try_emplace(p.area);
      if (unknown)
        area->second = byArea && areas.seek(Value(p.area)) && !areas.eof() && areas.fieldGet("LINTODESP").logic();
      Counts& row = rowFor(p.client, p.order);
      row.client = name->second;
      row.ref = p.client;
      row.pieces += pieces[i];
      row.Add(OnTimeVerdict(p.due, area->second ? p.inDespatch : p.delivered, c.today));
      if (!c.consolidate) {
        if (!sink(row.Row())) return true;
        rows.clear();
      }
    }
  }
  // Only client rows are left by now, in the order in which each client was first met.
  // Single-order rows were cleared after being handed on.
  for (const Counts& r : rows)
    if (!sink(r.Row())) return true;
  return false;
}

}  // namespace didodevo::reports
