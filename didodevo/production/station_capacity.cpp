/*
 * Builds the capacity figures in two passes and copies them into an in-memory table.
 * StationCapacity first reads the stations with their daily capacity, then picks a table and order
 * for each through LoadMeasureOf and lets AddLoads sum the pending amounts by day. FillCapacity
 * writes the finished rows under the column names that CapacityColumns defines, so the names in
 * both must stay the same.
 */
#include "didodevo/production/station_capacity.h"

#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/production/station.h"
#include "didodevo/production/station_rules.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::production {

// The field names must belong to the table that the services flag selects, and the order must be
// keyed on the station field, because AddLoads seeks by station and reads on. An unknown kind
// returns an empty order name, which StationCapacity takes as nothing to load.
LoadMeasure LoadMeasureOf(const std::string& kind) {
  switch (StationKindNumber(kind)) {
    case 1:
      return {false, "cutpend", "CUTSTAT", "CUTSCHED", "METRES"};
    case 2:
    case 6:
      return {true, "statsched", "STATIONREF", "SCHEDULED", "UNITS"};
    case 3:
      return {false, "toughpend", "TOUGHSTAT", "TOUGHSCHED", "METRES"};
    case 4:
      return {false, "delpend", "DESSTAT", "DESSCHED", "METRES"};
    case 5:
      return {false, "assempend", "ASSEMSTAT", "ASSEMSCHED", "PIECES"};
    case 7:
      return {false, "washpend", "WASHSTAT", "WASHSCHED", "PIECES"};
    default:
      return {};
  }
}

namespace {

// A field that holds no number counts as 0, so it adds nothing to a load.
double Number(xbase::DataServer& s, int pos) {
  const runtime::Value v = s.fieldGet(pos);
  return v.isNumber() ? v.number() : 0;
}

// Adds the station's loads from its rows of the order the table stands in.
void AddLoads(xbase::DataServer& rows, const LoadMeasure& m, CapacityRow& row, runtime::Date first) {
  const int station = rows.fieldPos(m.station);
  const int date = rows.fieldPos(m.date);
  const int amount = rows.fieldPos(m.amount);
  // A field the table does not have leaves the station's loads at 0.
  if (station <= 0 || date <= 0 || amount <= 0) return;
  // A seek without an exact match may still leave the table on another station's row; the loop's
  // own test on the station then ends it at once.
  if (!rows.seek(runtime::Value(runtime::Str(row.ref, 6)), true)) {
    if (rows.eof()) return;
  }
  for (; !rows.eof() && Number(rows, station) == row.ref; rows.skip()) {
    const runtime::Value d = rows.fieldGet(date);
    if (!d.isDate()) continue;
    const int n = d.date().julian() - first.julian();
    // Day first goes to index 0 and first + 29 to index 29; anything earlier or later falls
    // outside the array and is left out.
    if (n < 0 || n >= kCapacityDays) continue;
    row.days[n] += Number(rows, amount);
  }
}

}  // namespace

std::vector<CapacityRow> StationCapacity(const std::string& kind, runtime::Date first) {
  std::vector<CapacityRow> rows;
  STATIONLOOKUP stations;
  if (!stations.isOpen()) return rows;
  // A known kind narrows the list with a scope on both ends; any other value lists every station
  // by description.
  const bool one = StationKindNumber(kind) != 0;
  if (one) {
    (void)stations.setOrder("stattype");
    (void)stations.table().setScope(xbase::ScopeEnd::kTop, runtime::Value(kind));
    (void)stations.table().setScope(xbase::ScopeEnd::kBottom, runtime::Value(kind));
  } else {
    (void)stations.setOrder("descript");
  }
  for (bool more = stations.goTop(); more && !stations.eof(); more = stations.skip()) {
    CapacityRow r;
    r.station = runtime::Trim(stations.fieldGet("DESCRIPT").text());
    r.ref = stations.fieldGet("STATIONREF").number();
    StationRates rates;
    for (int i = 0; i < 5; ++i) rates.upd[i] = stations.fieldGet("UPD" + std::to_string(i + 1)).number();
    rates.shiftDay = stations.fieldGet("SHIFTDAY").number();
    rates.shiftHours = stations.fieldGet("SHIFTHOURS").number();
    r.capacity = DAILYCAPACITY(rates);
    rows.push_back(std::move(r));
  }
  if (rows.empty()) return rows;
  // The tables open once for the whole build.
  DELIVERY items;
  DELSERV services;
  for (CapacityRow& r : rows) {
    // Each station by the measure of its own kind (a list of all stations
    // mixes kinds).
    std::string own = kind;
    if (!one) {
      if (!stations.seek(runtime::Value(r.ref))) continue;
      own = stations.fieldGet("STATTYPE").text();
    }
    const LoadMeasure m = LoadMeasureOf(own);
    // The row stays in the list with its capacity and zero loads.
    if (*m.order == 0) continue;
    xbase::DataServer& table = m.services ? static_cast<xbase::DataServer&>(services) : items;
    // The order has to be set before AddLoads, which seeks in whatever order the table stands in.
    if (!table.isOpen() || !table.setOrder(m.order)) continue;
    AddLoads(table, m, r, first);
  }
  return rows;
}

std::vector<xbase::FieldSpec> CapacityColumns() {
  std::vector<xbase::FieldSpec> columns;
  columns.push_back({"Station", 'C', 50, 0});
  columns.push_back({"Capacity", 'N', 10, 0});
  // Column names count from 1 and the array from 0, so Day1 shows days[0] and Day30 shows
  // days[29].
  for (int n = 1; n <= kCapacityDays; ++n) columns.push_back({"Day" + std::to_string(n), 'N', 12, 2});
  columns.push_back({"Ref", 'N', 6, 0});
  return columns;
}

// Stops at the first refusal without taking anything back: rows appended before it, and the one
// being filled, remain in the table.
bool FillCapacity(xbase::MemTable& table, const std::vector<CapacityRow>& rows) {
  for (const CapacityRow& r : rows) {
    if (!table.append()) return false;
    bool ok = table.fieldPut("Station", runtime::Value(r.station)) &&
              table.fieldPut("Capacity", runtime::Value(static_cast<double>(r.capacity))) &&
              table.fieldPut("Ref", runtime::Value(r.ref));
    for (int n = 0; ok && n < kCapacityDays; ++n)
      ok = table.fieldPut("Day" + std::to_string(n + 1), runtime::Value(r.days[n]));
    if (!ok) return false;
  }
  return true;
}

}  // namespace didodevo::production
