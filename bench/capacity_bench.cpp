// A station with 50,000 pending items: its 30-day capacity figures and its
// statistics read and put into the views' in-memory tables. The aim is
// under 1 s each. Run by hand.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "bench/bench_folder.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/production/station.h"
#include "didodevo/production/station_capacity.h"
#include "didodevo/production/station_stats.h"
#include "helpers/pel3dll/paths.h"
#include "platform/xbase/table.h"

namespace {

using runtime::Value;
const int kItems = static_cast<int>(benchfolder::Size(50000, 500));

// The fixture's dates and the days asked for in both runs count from this fixed day, so they keep
// their distance from each other whatever day the bench is run.
const runtime::Date kFirst = runtime::Date::FromYmd(2026, 3, 1);

// Gives false at the first step that fails. The folder name must end in a slash, since the file
// names are joined straight onto it. The tables are opened for this process alone while the rows
// go in, and are local, so they are gone before a run reads the folder.
bool Fill(const std::string& folder) {
  for (const peldll::TableDesc* d :
       {&didodevo::DELIVERYBASE::Description(), &didodevo::DELSERV::Description(), &didodevo::STATION::Description()}) {
    if (!xbase::Table::Create(folder + d->Spec().file, d->Spec()).ok()) return false;
  }
  xbase::OpenOptions exclusive;
  exclusive.shared = false;
  xbase::Table stations, items;
  if (!stations.open(folder + "Station.dbf", exclusive).ok() || !items.open(folder + "DELIVERY.dbf", exclusive).ok())
    return false;
  bool ok = true;
  for (double s : {10.0, 11.0, 12.0}) {
    ok = ok && stations.append() && stations.fieldPut("STATIONREF", Value(s)) &&
         stations.fieldPut("STATTYPE", Value("1")) && stations.fieldPut("SHIFTDAY", Value(2.0)) &&
         stations.fieldPut("SHIFTHOURS", Value(8.0)) && stations.fieldPut("UPD1", Value(20.0));
  }
  // Every pending item at station 11, over 60 days; a few at the others.
  for (int i = 1; ok && i <= kItems + 2000; ++i) {
    // Items 1 to kItems go to station 11 and the 2,000 after them are shared evenly: with 50,000
    // items, i = 50,001 goes to station 10 and 50,002 to 12.
    const double station = i > kItems ? (i % 2 ? 10.0 : 12.0) : 11.0;
    ok = items.append() && items.fieldPut("DELREF", Value(double(i))) && items.fieldPut("PIECES", Value(2.0)) &&
         items.fieldPut("CSAVAIL", Value(2.0)) && items.fieldPut("CUTSTAT", Value(station)) &&
         items.fieldPut("CUTSCHED", Value(kFirst.addDays(i % 60 - 10))) && items.fieldPut("METRES", Value(1.25));
  }
  return ok && stations.commit().ok() && items.commit().ok();
}

// Made on the first call and kept for both cases, outside the timed loops. An empty string means
// it failed; that too is kept, so each case skips instead of trying again.
const std::string& Folder() {
  static const std::string folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "glass-capacity-bench-XXXXXX").string();
    std::string path = mkdtemp(pattern.data()) ? benchfolder::RemoveAtExit(pattern + "/") : std::string();
    if (path.empty() || !Fill(path)) return std::string();
    pel3dll::SetDataPath(path);
    return path;
  }();
  return folder;
}

void BM_CapacityOfCuttingStations(benchmark::State& state) {
  if (Folder().empty()) return state.SkipWithError("the folder could not be made");
  for (auto _ : state) {
    const std::vector<didodevo::production::CapacityRow> rows = didodevo::production::StationCapacity("1", kFirst);
    xbase::MemTable table(didodevo::production::CapacityColumns());
    // One row for each of the stations 10, 11 and 12; another count means the fixture was not read
    // as written.
    if (rows.size() != 3 || !didodevo::production::FillCapacity(table, rows)) {
      state.SkipWithError("the capacity was not read");
      break;
    }
    benchmark::DoNotOptimize(rows);
  }
}
BENCHMARK(BM_CapacityOfCuttingStations)->Unit(benchmark::kMillisecond);

// The statistics of the station with the 50,000 items over all their days.
void BM_StatisticsOfTheStation(benchmark::State& state) {
  if (Folder().empty()) return state.SkipWithError("the folder could not be made");
  const didodevo::production::StationRates rates{{20, 20, 20, 20, 20}, 2, 8};
  for (auto _ : state) {
    // Days -10 to 60 from kFirst take in all that Fill writes (-10 to 49), so no item of station
    // 11 is left out by its date.
    const didodevo::production::StationStatsResult s = didodevo::production::StationStatistics(
        11, "1", rates, {4, 6, 10, 12}, {kFirst.addDays(-10), kFirst.addDays(60), 99, 0});
    xbase::MemTable table(didodevo::production::StatsColumns());
    if (s.rows.size() != 1 || !didodevo::production::FillStats(table, s.rows)) {
      state.SkipWithError("the statistics were not read");
      break;
    }
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_StatisticsOfTheStation)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
