/*
 * Works out which stations an order item passes through and in what order. SEQUENCEARRAY collects
 * the item's own stages from fields of the current item record, then its service lines, has
 * Describe fill in each station's sequence and flags, and sorts at the end. The caller's station
 * and service tables may come back in another order and at another record.
 */
#include "didodevo/production/station_route.h"

#include <algorithm>

#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/production/station.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::production {

namespace {

struct OwnStage {
  const char* station;
  int64_t code;
  const char *date, *required, *available, *processed;
};

constexpr OwnStage kOwnStages[] = {
    {"CUTSTAT", -1, "CUTDATE", "PIECES", "CSAVAIL", "CSPROC"},
    {"WASHSTAT", -5, "WASHDATE", "WASHREQ", "WASHAVAIL", "WASHPROC"},
    {"TOUGHSTAT", -2, "TOUGHDATE", "TSREQ", "TSAVAIL", "TSPROC"},
    {"ASSEMSTAT", -4, "ASSEMDATE", "ASREQ", "ASAVAIL", "ASPROC"},
    {"DESSTAT", -3, "DELDATE", "DSREQ", "DSAVAIL", "DSPROC"},
};

// A station that is not found keeps the row's defaults, so its sequence stays 0 and it sorts ahead
// of stations with a positive sequence.
void Describe(StationRow& row, STATION& stations) {
  if (stations.isOpen() && stations.seek(runtime::Value(row.station))) {
    row.sequence = stations.fieldGet("STATSEQ").number();
    row.movement = stations.fieldGet("LMOVEMENT").logic();
    row.monitorOut = stations.fieldGet("LMONOUT").logic();
  }
}

}  // namespace

std::vector<StationRow> SEQUENCEARRAY(DELIVERY& item, DELSERV& services, STATION& stations) {
  std::vector<StationRow> rows;
  (void)stations.setOrder("reference");
  for (const OwnStage& s : kOwnStages) {
    const double station = item.fieldGet(s.station).number();
    // Reference 0 means that the item has no station for this stage.
    if (station == 0) continue;
    StationRow row{station, 0, s.code, false, s.date, s.required, s.available, s.processed, false};
    Describe(row, stations);
    rows.push_back(row);
  }
  const double delref = item.fieldGet("DELREF").number();
  if (services.isOpen() && services.setOrder("DELSERV") &&
      services.seek(runtime::Value(runtime::Str(delref, 8)), true)) {
    // The seek lands on the item's first line, and the walk ends at the first line with another
    // DELREF.
    for (; !services.eof() && services.fieldGet("DELREF").number() == delref; services.skip()) {
      const double station = services.fieldGet("STATIONREF").number();
      if (station == 0) continue;
      StationRow row{station, 0, static_cast<int64_t>(services.recNo()), false, "ACTUAL", "SSREQ", "SSAVAIL", "SSPROC"};
      Describe(row, stations);
      rows.push_back(row);
    }
  }
  // With cutting at sequence 10, assembly at 30 and a service at 20, the rows come out as cutting,
  // service, assembly.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const StationRow& a, const StationRow& b) { return a.sequence < b.sequence; });
  return rows;
}

int FirstRowAt(const std::vector<StationRow>& rows, double station) {
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].station == station) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace didodevo::production
