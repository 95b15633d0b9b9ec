/*
 * Schedules an item backwards through its route and writes the dates, counts and neighbouring
 * stations to the item and its services. SEQUENCEGENERATION builds the route, chooses the day to
 * work back from, sizes each row in days, places the rows on working days and stores the results
 * by row index, so route and rows must stay parallel. It writes through the caller's change and
 * leaves the commit to the caller. A blank date comes back for an empty route or a failed change.
 */
#include "didodevo/production/schedule_generation.h"

#include "didodevo/data/column_number.h"
#include "didodevo/data/clients/lockout_dates.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/production/station.h"
#include "didodevo/production/schedule_rules.h"
#include "didodevo/production/station_route.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::production {

namespace {

using pel3dll::Rank;
using runtime::Date;
using runtime::Value;

// Ties a route code to the item fields that hold that kind of work. These codes are negative,
// whereas a service row carries its record number; a null required means there is no such count to
// write.
struct Group {
  int64_t code;
  const char *sched, *required, *available;
};
constexpr Group kGroups[] = {
    {-1, "CUTSCHED", nullptr, "CSAVAIL"},   {-5, "WASHSCHED", "WASHREQ", "WASHAVAIL"},
    {-2, "TOUGHSCHED", "TSREQ", "TSAVAIL"}, {-4, "ASSEMSCHED", "ASREQ", "ASAVAIL"},
    {-3, "DESSCHED", "DSREQ", "DSAVAIL"},
};

}  // namespace

Date SEQUENCEGENERATION(pel3dll::ScopedChange& change, DELIVERYLIST& items, DELSERV& services, INVOICE& order,
                        const ScheduleSettings& settings) {
  // No record number is given, so the item current on entry is the one scheduled.
  const uint32_t item = change.lock(items, Rank::kItem);
  if (!change) return {};
  STATIONLOOKUP stations;
  std::vector<StationRow> route = SEQUENCEARRAY(items, services, stations);
  (void)items.goTo(item);
  if (route.empty()) return {};
  const double delref = Num(items, "DELREF");
  const double pieces = Num(items, "PIECES");
  const double metres = Num(items, "METRES");
  const int buffer = GETOEBUFFER(static_cast<unsigned>(route.size()), settings.buffers);

  // The day the last station must finish by.
  double parent = Num(items, "DELREFA");
  // An item that names itself as its assembly would be scheduled against its own date, so the link
  // is cleared and the order's date is used.
  if (parent != 0 && parent == delref) {
    change.put(items, item, "DELREFA", Value(0.0));
    parent = 0;
  }
  Date anchor = order.fieldGet("TOBEDEL").date();
  if (parent != 0) {
    // Sought through the reference tag, wherever the assembly stands.
    const int tag = items.orderNumber();
    // The seek changes the order and position of the caller's table; both are put back below,
    // whether or not the assembly is found.
    if (items.setOrder("DELREF") && items.seek(Value(parent))) {
      const Date assembled = items.fieldGet("ASSEMSCHED").date();
      // An assembly set for the 20th with a buffer of 2 gives the 22nd. One without a date gives a
      // blank anchor, while one not found leaves the order's TOBEDEL in force.
      anchor = assembled.isBlank() ? Date() : assembled.addDays(buffer);
    }
    (void)items.setOrder(tag);
    (void)items.goTo(item);
  }
  const Date today = Date::Today();
  // A day already past cannot be worked towards: on the 10th, an anchor of the 7th becomes the
  // 11th. Today itself is kept.
  if (!anchor.isBlank() && anchor < today) anchor = today.addDays(1);

  // Each station's days for the item.
  std::vector<ScheduleRow> rows;
  int needed = 0;
  for (const StationRow& r : route) {
    double quantity = metres;
    if (r.code == -4) quantity = pieces;
    // Services are measured in units: 4 pieces at 3 UNITS each make 12. A service record that
    // cannot be reached counts 0, but its row is still added below to keep the indexes in step.
    if (r.isService()) quantity = services.goTo(static_cast<uint32_t>(r.code)) ? pieces * Num(services, "UNITS") : 0;
    const int lead = stations.seek(Value(r.station)) ? static_cast<int>(Num(stations, "LEADDAYS")) : 0;
    (void)items.goTo(item);
    const int days = GETPROCESSINGDAYS(items.STATIONDAYCAPACITY(r.station, settings.bands), quantity, lead);
    rows.push_back({r.station, days, Date()});
    needed += days;
  }
  // The one lock-out rule, on the calendar held in memory.
  const didodevo::LockOutCalendar& calendar = didodevo::CurrentLockOutCalendar();
  const WorkingDay working = [&](Date d) { return didodevo::LockOutReason(calendar, d, d, d).empty(); };
  // Without an anchor the buffer is added to the days asked for: 5 needed and a buffer of 2 ask
  // for 7, against 5 when there is an anchor.
  const std::vector<Date> workdays =
      AAVAILABLEDAYS(today, static_cast<unsigned>(needed + (anchor.isBlank() ? buffer : 0)), anchor, working);
  PlaceBackwards(rows, workdays, buffer);

  // The item's groups, each from the first row of its kind.
  (void)items.goTo(item);
  const double first = route.front().station;
  for (const Group& g : kGroups) {
    size_t i = 0;
    while (i < route.size() && route[i].code != g.code) ++i;
    // Fields of a group that is not on the route are left as they were.
    if (i == route.size()) continue;
    change.put(items, item, g.sched, Value(rows[i].date));
    if (g.required != nullptr) change.put(items, item, g.required, Value(pieces));
    // Pieces are available at once for code -1, for a group at the first station, and for code -3
    // when STOCKSIZE is set; other groups keep their available count.
    const bool availNow =
        g.code == -1 || route[i].station == first || (g.code == -3 && items.fieldGet("STOCKSIZE").logic());
    if (availNow) change.put(items, item, g.available, Value(pieces));
  }
  change.put(items, item, "STATCURR", Value(first));
  change.put(items, item, "SEQCURR", Value(route.front().sequence));
  if (route.size() > 1) change.put(items, item, "STATNEXTNM", Value(route[1].station));
  // STATNEXT skips ahead to the first later row with monitorOut, unlike STATNEXTNM, which is
  // simply the second row. If there is none, STATNEXT keeps its value.
  for (size_t i = 1; i < route.size(); ++i) {
    if (route[i].monitorOut) {
      change.put(items, item, "STATNEXT", Value(route[i].station));
      break;
    }
  }
  // The services with a row.
  for (size_t i = 0; i < route.size(); ++i) {
    if (!route[i].isService()) continue;
    const uint32_t s = change.lock(services, static_cast<uint32_t>(route[i].code), Rank::kDetail);
    if (!change) return {};
    change.put(services, s, "SCHEDULED", Value(rows[i].date));
    change.put(services, s, "SSREQ", Value(pieces));
    if (route[i].station == first) change.put(services, s, "SSAVAIL", Value(pieces));
    // On a route through stations 3, 7 and 9, the service at 7 gets STATPEND 3 and STATNEXT 9. The
    // first row has nothing before it and the last nothing after, so those fields are not written.
    if (i > 0) {
      change.put(services, s, "SEQPEND", Value(route[i - 1].sequence));
      change.put(services, s, "STATPEND", Value(route[i - 1].station));
    }
    if (i + 1 < route.size()) {
      change.put(services, s, "SEQNEXT", Value(route[i + 1].sequence));
      change.put(services, s, "STATNEXT", Value(route[i + 1].station));
    }
  }
  (void)items.goTo(item);
  if (!change) return {};
  return NextWorkingDay(rows.back().date, working);
}

}  // namespace didodevo::production
