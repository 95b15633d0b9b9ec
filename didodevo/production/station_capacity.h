#pragma once
// The capacity view's figures: for each station of a list, its daily
// capacity and the load of its pending work scheduled on each of 30 days,
// read through the station-keyed pending orders of the order items (or of
// their service lines for servicing and painting stations), one seek and a
// forward scan per station.
#include <array>
#include <string>
#include <vector>

#include "didodevo/production/station_kinds.h"
#include "platform/runtime/date.h"
#include "platform/xbase/mem_table.h"

namespace didodevo::production {

// What a kind's load is read from: the table (true: the service lines),
// its order, the station field, the date field and the amount added.
struct LoadMeasure {
  bool services = false;
  const char* order = "";
  const char* station = "";
  const char* date = "";
  const char* amount = "";
};
LoadMeasure LoadMeasureOf(const std::string& kind);

struct CapacityRow {
  std::string station;  // DESCRIPT
  double ref = 0;       // STATIONREF
  long capacity = 0;    // DAILYCAPACITY
  std::array<double, kCapacityDays> days{};
};

// One row per station of kind (every station when kind is not "1".."7"),
// by name, with the loads of the days from first on.
std::vector<CapacityRow> StationCapacity(const std::string& kind, runtime::Date first);

// The in-memory table of the view: "Station", "Capacity", "Day1".."Day30",
// "Ref".
std::vector<xbase::FieldSpec> CapacityColumns();
// Appends the rows into table (made from CapacityColumns); false when a
// value is refused.
bool FillCapacity(xbase::MemTable& table, const std::vector<CapacityRow>& rows);

}  // namespace didodevo::production
