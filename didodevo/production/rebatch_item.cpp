/*
 * Turns pieces of an order item, or of an assembly with its components, into remake items that run
 * through the stations again. Both entry points lock or append their main records, draw
 * references, copy fields, write the re-batch record and let SEQUENCEGENERATION schedule the
 * copies. One ScopedChange carries the writes and remembers a failure, so it is tested after
 * groups of steps and only its commit sets made. Each table's current record is shared state as
 * well, which is why goTo precedes reads and writes.
 */
#include "didodevo/production/rebatch_item.h"

#include <ctime>
#include <vector>

#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/production/rebatch.h"
#include "didodevo/data/production/station.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/production/station_route.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/scoped_change.h"
#include "helpers/pel3dll/counters.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::production {

namespace {

using pel3dll::Rank;
using runtime::Value;

std::string TimeOfDay() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  // Eight characters and the terminator, as in "14:05:09", local time on a 24-hour clock.
  char text[9];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
  return text;
}

// The counter's next number inside the change; 0 (the change failed, told)
// when it has none left.
double Next(pel3dll::ScopedChange& change, GCP& counters, const char* field) {
  std::string refusal;
  const int64_t n = pel3dll::GetNextReference(counters, field, &refusal);
  if (n <= 0) {
    // Failing the shared change here means callers need only test for 0; the counter's own refusal
    // text is preferred to the general one.
    change.fail(xbase::Status::Error(refusal.empty() ? std::string("Unable to Update Counter ") + field : refusal));
    return 0;
  }
  // The counter record was raised outside the change's own put, so the change has to be told of
  // the write; if it refuses, the number is not used.
  return change.wrote(true, counters) ? static_cast<double>(n) : 0;
}

// Service fields a copy takes unchanged from its source. DELREF, COST and PRIORITY are left out
// because the copy gets its own values for them.
constexpr const char* kServiceCopies[] = {"SERVICEREF", "SERVCOST", "UNITS",      "COMMENTS", "COMMENT2",
                                          "OLENGTH",    "OWIDTH",   "STATIONREF", "STATSEQ"};

}  // namespace

// 12 metres over 4 pieces give 9 metres for 3 pieces. An item with no pieces gives 0, which avoids
// dividing by zero.
double RemakeMetres(double metres, double pieces, int quantity) { return pieces == 0 ? 0 : metres / pieces * quantity; }

double RemakeToughening(int stockType, double station, double defaultStation) {
  if (stockType != 5) return 0;
  return station != 0 ? station : defaultStation;
}

namespace {

// The re-batched pieces leave the station's counts (TAGRB), in the change
// that holds the item.
void TAGRB(pel3dll::ScopedChange& change, DELIVERYLIST& items, uint32_t item, DELSERV& services, double station,
           int q) {
  STATIONLOOKUP stations;
  const std::vector<StationRow> rows = SEQUENCEARRAY(items, services, stations);
  (void)items.goTo(item);
  const int p = FirstRowAt(rows, station);
  // A station that is not on the item's route has no counts to lower, so nothing is booked and the
  // change goes on.
  if (p < 0) return;
  // The run starts at the station's first row. If that row is a service, the other services
  // directly following at the same station are booked with it; the walk stops at the first row of
  // another station. A row of the item itself is booked alone.
  std::vector<int> run{p};
  if (rows[p].isService()) {
    for (int i = p + 1; i < static_cast<int>(rows.size()) && rows[i].station == station; ++i) {
      if (rows[i].isService()) run.push_back(i);
    }
  }
  // Finds the record that holds a row's counts. A row of the item uses the item record, which the
  // caller has already locked; for a service the row's code is its record number in DELSERV,
  // locked here. A refused lock shows in the change, which the loop tests before using the record.
  auto rowTable = [&](const StationRow& r) -> std::pair<peldll::dbServerData*, uint32_t> {
    if (!r.isService()) {
      (void)items.goTo(item);
      return {&items, item};
    }
    const uint32_t rec = change.lock(services, static_cast<uint32_t>(r.code), Rank::kDetail);
    return {&services, rec};
  };
  const bool last = p == static_cast<int>(rows.size()) - 1;
  for (int i : run) {
    const StationRow& r = rows[i];
    auto [t, rec] = rowTable(r);
    if (!change) return;
    // A row whose required field is PIECES is skipped because that field is the item's own
    // quantity, not a count of the station.
    if (!last && r.requiredField != "PIECES") change.put(*t, rec, r.requiredField, Value(Num(*t, r.requiredField) - q));
    const double a = Num(*t, r.availableField);
    if (a < q) {
      pel2dll::WarningMessage("Scan Qty : " + runtime::NTrim(q) + "Available : " + runtime::NTrim(a) +
                              " - Cannot Scan");
      continue;
    }
    change.put(*t, rec, r.availableField, Value(a - q));
    // The required count is read again after the put above, so the lowered figure is compared: 10
    // required less 2 re-batched against 8 processed is 8 <= 8, and the date is stamped.
    if (Num(*t, r.requiredField) <= Num(*t, r.processedField))
      change.put(*t, rec, r.dateField, Value(runtime::Date::Today()));
  }
  (void)items.goTo(item);
}

}  // namespace

// Callers must test made before using the outcome: rbref and remake are filled in as the numbers
// are drawn, so after a later failure they can hold references that belong to no saved record.
RebatchOutcome REBATCHITEM(double delref, double station, int quantity, int reason, const RebatchSettings& settings,
                           bool bookAtStation) {
  RebatchOutcome out;
  if (quantity < 1) return out;
  DELIVERYLIST items;
  DELSERV services;
  GCP counters;
  INVOICE orders;
  REBATCH rebatches;
  if (!items.setOrder("DELREF") || delref <= 0 || !items.seek(Value(delref))) {
    pel2dll::WarningMessage("Item Not Found");
    return out;
  }
  if (!services.setOrder("DELSERV") || !orders.setOrder("IORDER") || !rebatches.isOpen() || !counters.goTop()) {
    return out;
  }
  pel2dll::ScopedChange change;
  const uint32_t item = change.lock(items, Rank::kItem);
  if (!change) return out;
  const double pieces = Num(items, "PIECES");
  // Tested after the lock, so the pieces compared cannot be altered by another user before the
  // commit.
  if (quantity > items.PRODUCTIONPIECES(false)) return out;
  const double order = Num(items, "ORDER");
  // Every record is had before the first write.
  std::vector<uint32_t> sources;
  if (services.seek(Value(runtime::Str(delref, 8)), true)) {
    for (; !services.eof() && Num(services, "DELREF") == delref; services.skip()) sources.push_back(services.recNo());
  }
  change.lock(counters, Rank::kDetail);
  uint32_t head = 0;
  // When the order is not found head stays 0, and the delivery step at the end is skipped while
  // the remake is still made.
  if (change && orders.seek(Value(order))) head = change.lock(orders, Rank::kHeader);
  const uint32_t remake = change ? change.append(items, Rank::kItem) : 0;
  const uint32_t line = change ? change.append(rebatches, Rank::kDetail) : 0;
  std::vector<std::pair<uint32_t, uint32_t>> copies;  // source, copy
  for (uint32_t s : sources) {
    if (!change) break;
    copies.emplace_back(s, change.append(services, Rank::kDetail));
  }
  if (!change) return out;

  // The re-batch reference first, then the remake's.
  out.rbref = Next(change, counters, "REBATCH");
  out.remake = out.rbref != 0 ? Next(change, counters, "DELREF") : 0;
  if (out.remake == 0) return out;

  (void)items.goTo(item);
  // The values the remake needs are read before the first write to the item and before TAGRB
  // lowers its counts.
  const double metres = RemakeMetres(Num(items, "METRES"), pieces, quantity);
  const double cost = Num(items, "COST");
  const double product = Num(items, "PRODUCTREF");
  const double cutstat = Num(items, "CUTSTAT");
  const double tough =
      RemakeToughening(static_cast<int>(Num(items, "NTYPE")), Num(items, "TOUGHSTAT"), settings.defaultToughening);
  // Taken while the item is unchanged, so the remake does not inherit counts that TAGRB lowers
  // below. Empty fields are left out, as the appended record has nothing in them to replace.
  std::vector<std::pair<std::string, Value>> copy;
  for (int pos = 1; pos <= items.fieldCount(); ++pos) {
    Value v = items.fieldGet(pos);
    if (!v.isEmpty()) copy.emplace_back(items.field(pos).name, std::move(v));
  }
  change.put(items, item, "PIECESRB", Value(Num(items, "PIECESRB") + quantity));
  if (bookAtStation) {
    TAGRB(change, items, item, services, station, quantity);
    if (!change) return out;
  }

  (void)items.goTo(remake);
  // The whole copy goes in first and the new values after it. In the other order the original's
  // DELREF, dates and counts would overwrite the remake's.
  for (const auto& [name, v] : copy) change.put(items, remake, name, v);
  const runtime::Date blank;
  // Priced on the remake's share of the metres: a cost of 12.50 over 1.333 metres is 16.6625,
  // stored as 16.66 in both NETT and DEBIT.
  const double nett = runtime::Round(cost * metres, 2);
  // These values make the copy a fresh start: its own references, blank dates and zero counts,
  // with CSAVAIL alone among the available counts holding the quantity. SEQUENCEGENERATION then
  // overwrites STATCURR, and the schedule dates of the groups on the route.
  const std::pair<const char*, Value> set[] = {
      {"DELREF", Value(out.remake)},
      {"REBATCH", Value(out.rbref)},
      {"PRIORITY", Value(settings.priority)},
      {"PROV", Value(false)},
      {"CUTSCHED", Value(blank)},
      {"ASSEMSCHED", Value(blank)},
      {"TOUGHSCHED", Value(blank)},
      {"DESSCHED", Value(blank)},
      {"WASHSCHED", Value(blank)},
      {"WASHDATE", Value(blank)},
      {"CUTDATE", Value(blank)},
      {"TOUGHDATE", Value(blank)},
      {"ASSEMDATE", Value(blank)},
      {"DELDATE", Value(blank)},
      {"PIECES", Value(double(quantity))},
      {"STATCURR", Value(cutstat)},
      {"CSAVAIL", Value(double(quantity))},
      {"CSPROC", Value(0.0)},
      {"TSAVAIL", Value(0.0)},
      {"TSPROC", Value(0.0)},
      {"ASAVAIL", Value(0.0)},
      {"ASPROC", Value(0.0)},
      {"DSAVAIL", Value(0.0)},
      {"DSPROC", Value(0.0)},
      {"PRODBATCHC", Value(0.0)},
      {"PRODBATCHT", Value(0.0)},
      {"PRODBATCHA", Value(0.0)},
      {"PRODBATCHD", Value(0.0)},
      {"RUNREF", Value(0.0)},
      {"RUNSEQ", Value(0.0)},
      {"PIECESRB", Value(0.0)},
      {"STATRB", Value(0.0)},
      {"COST", Value(cost)},
      {"NETT", Value(nett)},
      {"DEBIT", Value(nett)},
      {"METRES", Value(metres)},
      {"TOUGHSTAT", Value(tough)},
  };
  for (const auto& [name, v] : set) change.put(items, remake, name, v);

  (void)rebatches.goTo(line);
  change.put(rebatches, line, "RBREF", Value(out.rbref));
  change.put(rebatches, line, "STATIONREF", Value(station));
  change.put(rebatches, line, "ORDER", Value(order));
  // DELREF names the new item and DELREFRB the one the pieces came from, which links the two.
  change.put(rebatches, line, "DELREF", Value(out.remake));
  change.put(rebatches, line, "DELREFRB", Value(delref));
  change.put(rebatches, line, "RBDATE", Value(runtime::Date::Today()));
  change.put(rebatches, line, "RBTIME", Value(TimeOfDay()));
  change.put(rebatches, line, "RBREASON", Value(double(reason)));
  change.put(rebatches, line, "PRODUCTREF", Value(product));

  for (const auto& [source, target] : copies) {
    (void)services.goTo(source);
    // Source and copy lie in one table with one current record, so the values are held here before
    // moving to the copy.
    std::vector<std::pair<const char*, Value>> values;
    for (const char* f : kServiceCopies) values.emplace_back(f, services.fieldGet(f));
    (void)services.goTo(target);
    change.put(services, target, "DELREF", Value(out.remake));
    for (const auto& [f, v] : values) change.put(services, target, f, v);
    change.put(services, target, "COST", Value(0.0));
    change.put(services, target, "PRIORITY", Value(settings.priority));
  }
  // The results of the puts above are not tested one by one; a failure in one of them is kept by
  // the change and found here.
  if (!change) return out;

  // The remake through the stations, and the order's delivery no earlier.
  (void)items.goTo(remake);
  (void)services.setOrder("DELSERV");
  // SEQUENCEGENERATION schedules the current item and reads TOBEDEL from the current order, so
  // both are positioned before the call.
  if (head != 0) (void)orders.goTo(head);
  out.due = SEQUENCEGENERATION(change, items, services, orders, settings.schedule);
  if (head != 0 && !out.due.isBlank()) {
    (void)orders.goTo(head);
    // The date only moves later: an ESTDEL of the 10th stays for a remake due on the 8th and
    // becomes the 12th for one due on the 12th. A blank due date, as for an empty route, leaves it
    // alone.
    if (orders.fieldGet("ESTDEL").date() < out.due) change.put(orders, head, "ESTDEL", Value(out.due));
  }
  out.made = change.commit();
  return out;
}

namespace {

// One line of an assembly re-batch: the source record, its services and
// what its copy takes.
struct AssemblyLine {
  // source and copy are record numbers in the item table, while delref and remake are item
  // references. goTo and lock take the former; the DELREF fields hold the latter.
  uint32_t source = 0, copy = 0;
  double delref = 0, remake = 0;
  std::vector<std::pair<uint32_t, uint32_t>> services;  // source, copy
};

// The fields a line's copy takes from it as they stand.
constexpr const char* kAssemblyCopies[] = {"ORDER",    "USERID",     "TBDDATE",    "TRANTYPE", "PRODUCTREF", "LENGTH",
                                           "WIDTH",    "NOTES",      "DESCRIPT",   "CUTSTAT",  "TOUGHSTAT",  "OLENGTH",
                                           "OWIDTH",   "DESSTAT",    "CUTTICKET",  "BLOCKS",   "ASSEMSTAT",  "CUTFLAG",
                                           "ITEMFLAG", "STOCKSIZE",  "SHAPEFILE",  "NSOLD",    "LABELLET",   "CUTSCHED",
                                           "PSCUTREF", "PSTOUGHREF", "PSASSEMREF", "COST"};

}  // namespace

// Runs the steps of REBATCHITEM phase by phase over a list of lines, in which lines[0] is the
// assembly and the rest are its components. Later steps rely on that position for ownership, for
// the station booking and for the order of scheduling. As there, only made tells that the
// references in the outcome were saved.
RebatchOutcome REBATCHASSEMBLY(double delref, double station, int quantity, int reason, const RebatchSettings& settings,
                               bool bookAtStation) {
  RebatchOutcome out;
  if (quantity < 1) return out;
  DELIVERYLIST items;
  // A second handle on the item table, with its own order and position, so the walk by DELREFA
  // leaves the DELREF order of items in place.
  DELIVERYLIST components;
  DELSERV services;
  GCP counters;
  INVOICE orders;
  REBATCH rebatches;
  if (!items.setOrder("DELREF") || delref <= 0 || !items.seek(Value(delref))) {
    pel2dll::WarningMessage("Item Not Found");
    return out;
  }
  if (!components.setOrder("DELREFAI") || !services.setOrder("DELSERV") || !orders.setOrder("IORDER") ||
      !rebatches.isOpen() || !counters.goTop()) {
    return out;
  }
  pel2dll::ScopedChange change;
  std::vector<AssemblyLine> lines(1);
  lines[0].source = change.lock(items, Rank::kItem);
  lines[0].delref = delref;
  if (!change) return out;
  if (quantity > items.PRODUCTIONPIECES(false)) return out;
  const double order = Num(items, "ORDER");
  const double product = Num(items, "PRODUCTREF");
  // The components through their tag, wherever they lie in the order.
  if (components.seek(Value(delref))) {
    // Only record numbers and references are gathered here; locking waits until the walk is over.
    for (; !components.eof() && Num(components, "DELREFA") == delref; components.skip()) {
      AssemblyLine l;
      l.source = components.recNo();
      l.delref = Num(components, "DELREF");
      lines.push_back(l);
    }
  }
  // Every record is had before the first write.
  for (size_t i = 1; i < lines.size() && change; ++i)
    lines[i].source = change.lock(items, lines[i].source, Rank::kItem);
  for (AssemblyLine& l : lines) {
    if (!change) break;
    std::vector<uint32_t> sources;
    if (services.seek(Value(runtime::Str(l.delref, 8)), true)) {
      for (; !services.eof() && Num(services, "DELREF") == l.delref; services.skip())
        sources.push_back(services.recNo());
    }
    for (uint32_t src : sources) {
      if (!change) break;
      // Each new service record is paired with its source under its own line, so the copy loop can
      // give it that line's new DELREF. A line without services keeps an empty list.
      l.services.emplace_back(src, change.append(services, Rank::kDetail));
    }
  }
  if (change) change.lock(counters, Rank::kDetail);
  uint32_t head = 0;
  if (change && orders.seek(Value(order))) head = change.lock(orders, Rank::kHeader);
  for (AssemblyLine& l : lines) {
    if (!change) break;
    l.copy = change.append(items, Rank::kItem);
  }
  const uint32_t line = change ? change.append(rebatches, Rank::kDetail) : 0;
  if (!change) return out;

  // The re-batch reference first, then one reference for each copy.
  out.rbref = Next(change, counters, "REBATCH");
  // References are drawn in line order, so if the counter next gives 900, 901 and 902, the
  // assembly's copy takes 900 and two components take the others. All must be known before the
  // copies are written, as components name the assembly's copy.
  for (AssemblyLine& l : lines) {
    if (out.rbref == 0) break;
    l.remake = Next(change, counters, "DELREF");
    if (l.remake == 0) return out;
  }
  if (out.rbref == 0) return out;
  out.remake = lines[0].remake;

  for (size_t i = 0; i < lines.size(); ++i) {
    const AssemblyLine& l = lines[i];
    (void)items.goTo(l.source);
    std::vector<std::pair<const char*, Value>> copy;
    for (const char* f : kAssemblyCopies) copy.emplace_back(f, items.fieldGet(f));
    const double cost = Num(items, "COST");
    // Scaled by the line's own figures: a component with 16 metres over 8 pieces gives 4 metres
    // when 2 are re-batched.
    const double metres = RemakeMetres(Num(items, "METRES"), Num(items, "PIECES"), quantity);
    const double nett = runtime::Round(cost * metres, 2);
    const double cutstat = Num(items, "CUTSTAT");
    // Written while the source record is current. PIECESRB is not among the copied fields, so the
    // raised count does not pass to the copy.
    change.put(items, l.source, "PIECESRB", Value(Num(items, "PIECESRB") + quantity));
    (void)items.goTo(l.copy);
    for (const auto& [f, v] : copy) change.put(items, l.copy, f, v);
    // The assembly's copy gets DELREFA 0 and each component's copy the assembly's new reference,
    // which keeps the new set apart from the old one. SEQUENCEGENERATION also follows this link to
    // schedule components against their assembly.
    const std::pair<const char*, Value> set[] = {
        {"DELREF", Value(l.remake)},   {"DELREFA", Value(i == 0 ? 0.0 : lines[0].remake)},
        {"DELREFRB", Value(l.delref)}, {"PIECES", Value(double(quantity))},
        {"METRES", Value(metres)},     {"NETT", Value(nett)},
        {"DEBIT", Value(nett)},        {"STATCURR", Value(cutstat)},
        {"REBATCH", Value(out.rbref)}, {"PRIORITY", Value(settings.priority)},
    };
    for (const auto& [f, v] : set) change.put(items, l.copy, f, v);
    for (const auto& [source, target] : l.services) {
      (void)services.goTo(source);
      std::vector<std::pair<const char*, Value>> values;
      for (const char* f : kServiceCopies) values.emplace_back(f, services.fieldGet(f));
      (void)services.goTo(target);
      change.put(services, target, "DELREF", Value(l.remake));
      for (const auto& [f, v] : values) change.put(services, target, f, v);
      change.put(services, target, "COST", Value(0.0));
      change.put(services, target, "PRIORITY", Value(settings.priority));
    }
  }
  if (bookAtStation) {
    // Only the assembly's own line is booked at the station; the station counts of the component
    // lines stay as they are.
    TAGRB(change, items, lines[0].source, services, station, quantity);
    if (!change) return out;
  }

  (void)rebatches.goTo(line);
  const std::pair<const char*, Value> record[] = {
      {"RBREF", Value(out.rbref)},    {"STATIONREF", Value(station)},      {"ORDER", Value(order)},
      {"DELREF", Value(out.remake)},  {"DELREFRB", Value(delref)},         {"RBDATE", Value(runtime::Date::Today())},
      {"RBTIME", Value(TimeOfDay())}, {"RBREASON", Value(double(reason))}, {"PRODUCTREF", Value(product)},
  };
  for (const auto& [f, v] : record) change.put(rebatches, line, f, v);
  if (!change) return out;

  // Each copy through the stations, the assembly's first; the order's
  // delivery no earlier.
  (void)services.setOrder("DELSERV");
  // The assembly's pass writes its ASSEMSCHED, which the later passes read as the day to work back
  // from. Scheduling a component first would find no such date for its new parent.
  for (const AssemblyLine& l : lines) {
    (void)items.goTo(l.copy);
    if (head != 0) (void)orders.goTo(head);
    const runtime::Date due = SEQUENCEGENERATION(change, items, services, orders, settings.schedule);
    if (!change) return out;
    // The order has to wait for the slowest line: copies due on the 9th, 12th and 10th give the
    // 12th.
    if (due > out.due) out.due = due;
  }
  if (head != 0 && !out.due.isBlank()) {
    (void)orders.goTo(head);
    if (orders.fieldGet("ESTDEL").date() < out.due) change.put(orders, head, "ESTDEL", Value(out.due));
  }
  out.made = change.commit();
  return out;
}

}  // namespace didodevo::production
