#include "didodevo/production/rebatch_item.h"

#include <ctime>
#include <vector>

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

double Num(xbase::DataServer& t, std::string_view f) { return t.fieldGet(f).number(); }

std::string TimeOfDay() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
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
    change.fail(xbase::Status::Error(refusal.empty() ? std::string("Unable to Update Counter ") + field : refusal));
    return 0;
  }
  return change.wrote(true, counters) ? static_cast<double>(n) : 0;
}

constexpr const char* kServiceCopies[] = {"SERVICEREF", "SERVCOST", "UNITS",      "COMMENTS", "COMMENT2",
                                          "OLENGTH",    "OWIDTH",   "STATIONREF", "STATSEQ"};

}  // namespace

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
  if (p < 0) return;
  std::vector<int> run{p};
  if (rows[p].isService()) {
    for (int i = p + 1; i < static_cast<int>(rows.size()) && rows[i].station == station; ++i) {
      if (rows[i].isService()) run.push_back(i);
    }
  }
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
    if (!last && r.requiredField != "PIECES") change.put(*t, rec, r.requiredField, Value(Num(*t, r.requiredField) - q));
    const double a = Num(*t, r.availableField);
    if (a < q) {
      pel2dll::WarningMessage("Scan Qty : " + runtime::NTrim(q) + "Available : " + runtime::NTrim(a) +
                              " - Cannot Scan");
      continue;
    }
    change.put(*t, rec, r.availableField, Value(a - q));
    if (Num(*t, r.requiredField) <= Num(*t, r.processedField))
      change.put(*t, rec, r.dateField, Value(runtime::Date::Today()));
  }
  (void)items.goTo(item);
}

}  // namespace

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
  if (quantity > items.PRODUCTIONPIECES(false)) return out;
  const double order = Num(items, "ORDER");
  // Every record is had before the first write.
  std::vector<uint32_t> sources;
  if (services.seek(Value(runtime::Str(delref, 8)), true)) {
    for (; !services.eof() && Num(services, "DELREF") == delref; services.skip()) sources.push_back(services.recNo());
  }
  change.lock(counters, Rank::kDetail);
  uint32_t head = 0;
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
  const double metres = RemakeMetres(Num(items, "METRES"), pieces, quantity);
  const double cost = Num(items, "COST");
  const double product = Num(items, "PRODUCTREF");
  const double cutstat = Num(items, "CUTSTAT");
  const double tough =
      RemakeToughening(static_cast<int>(Num(items, "NTYPE")), Num(items, "TOUGHSTAT"), settings.defaultToughening);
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
  for (const auto& [name, v] : copy) change.put(items, remake, name, v);
  const runtime::Date blank;
  const double nett = runtime::Round(cost * metres, 2);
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
  change.put(rebatches, line, "DELREF", Value(out.remake));
  change.put(rebatches, line, "DELREFRB", Value(delref));
  change.put(rebatches, line, "RBDATE", Value(runtime::Date::Today()));
  change.put(rebatches, line, "RBTIME", Value(TimeOfDay()));
  change.put(rebatches, line, "RBREASON", Value(double(reason)));
  change.put(rebatches, line, "PRODUCTREF", Value(product));

  for (const auto& [source, target] : copies) {
    (void)services.goTo(source);
    std::vector<std::pair<const char*, Value>> values;
    for (const char* f : kServiceCopies) values.emplace_back(f, services.fieldGet(f));
    (void)services.goTo(target);
    change.put(services, target, "DELREF", Value(out.remake));
    for (const auto& [f, v] : values) change.put(services, target, f, v);
    change.put(services, target, "COST", Value(0.0));
    change.put(services, target, "PRIORITY", Value(settings.priority));
  }
  if (!change) return out;

  // The remake through the stations, and the order's delivery no earlier.
  (void)items.goTo(remake);
  (void)services.setOrder("DELSERV");
  if (head != 0) (void)orders.goTo(head);
  out.due = SEQUENCEGENERATION(change, items, services, orders, settings.schedule);
  if (head != 0 && !out.due.isBlank()) {
    (void)orders.goTo(head);
    if (orders.fieldGet("ESTDEL").date() < out.due) change.put(orders, head, "ESTDEL", Value(out.due));
  }
  out.made = change.commit();
  return out;
}

}  // namespace didodevo::production
