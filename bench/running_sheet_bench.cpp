// The automatic running sheets of a day for 20 areas over 50,000 open
// orders (1,000 of them due that day, each with one item): the aim is
// under 2 s for the sheets and the placing. Run by hand.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "bench/bench_folder.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/production/runarea.h"
#include "didodevo/data/production/runningsheet.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/delivery/auto_running_sheets.h"
#include "helpers/pel3dll/paths.h"
#include "platform/xbase/table.h"

namespace {

using runtime::Date;
using runtime::Value;

constexpr int kAreas = 20;
// Both sizes divide evenly by kDays, which the check in the benchmark relies on: 50000 / 50 gives
// 1000 orders due on kRun, 500 / 50 gives 10.
const int kOrders = static_cast<int>(benchfolder::Size(50000, 500));
constexpr int kDays = 50;  // the orders spread over 50 due dates

// A fixed day rather than today, so each run has the same due dates: 1 June to 20 July 2027.
const Date kRun = Date::FromYmd(2027, 6, 1);

// The file name is appended to the folder as it stands, so the folder must end with a slash.
template <class T>
bool Create(const std::string& folder) {
  const auto& spec = T::Description().Spec();
  return xbase::Table::Create(folder + spec.file, spec).ok();
}

// A folder of the areas, the counter and the orders with their items.
bool MakeFolder(const std::string& folder) {
  if (!Create<didodevo::INVOICE>(folder) || !Create<didodevo::DELIVERYBASE>(folder) ||
      !Create<didodevo::RUNNINGSHEET>(folder) || !Create<didodevo::RUNAREA>(folder) ||
      !Create<didodevo::GLASS>(folder) || !Create<didodevo::CLIENT>(folder))
    return false;
  // The table objects below are given no folder, so the path is set before the first of them is
  // constructed.
  pel3dll::SetDataPath(folder);
  {
    didodevo::GLASS glass;
    (void)glass.table().append();
    (void)glass.table().commit();
    didodevo::RUNAREA areas;
    // The numbers 1 to kAreas must match those the orders carry and those the benchmark asks for.
    for (int a = 1; a <= kAreas; ++a) {
      (void)areas.table().append();
      (void)areas.fieldPut("AREAREF", double(a));
      (void)areas.fieldPut("AREANAME", "Area " + std::to_string(a));
      (void)areas.table().commit();
    }
  }
  didodevo::INVOICE orders;
  didodevo::DELIVERYBASE items;
  const Date printed = kRun.addDays(-10);
  // Order 50 gets area 11 and falls due on kRun itself; order 51 gets area 12 and falls due a day
  // later. The item takes the order's number as its DELREF too, which keeps it unique.
  for (int n = 1; n <= kOrders; ++n) {
    (void)orders.table().append();
    (void)orders.fieldPut("ORDER", double(n));
    (void)orders.fieldPut("AREAREF", double(1 + n % kAreas));
    (void)orders.fieldPut("TOBEDEL", Value(kRun.addDays(n % kDays)));
    (void)orders.fieldPut("PRINTEDC", Value(printed));
    (void)orders.table().commit();
    (void)items.table().append();
    (void)items.fieldPut("ORDER", double(n));
    (void)items.fieldPut("DELREF", double(n));
    (void)items.fieldPut("PIECES", 2.0);
    (void)items.table().commit();
  }
  return true;
}

void BM_AutoSheetsForTwentyAreas(benchmark::State& state) {
  didodevo::delivery::AutoRun run;
  run.date = kRun;
  for (int a = 1; a <= kAreas; ++a) run.areas.push_back(a);
  for (auto _ : state) {
    // Only CreateRunningSheets is timed. Each pass gets a new folder, because the sheets table
    // must start empty for the counts below to hold.
    state.PauseTiming();
    // mkdtemp writes the name over the X's, so this is a writable array, made afresh on each pass.
    char pattern[] = "/tmp/running_sheet_bench_XXXXXX";
    const std::string folder = std::string(mkdtemp(pattern)) + "/";
    if (!MakeFolder(folder)) {
      state.SkipWithError("no folder");
      return;
    }
    state.ResumeTiming();
    const didodevo::delivery::AutoRunResult r = didodevo::delivery::CreateRunningSheets(run, false);
    state.PauseTiming();
    // A run that made too few sheets or placed too few orders reports an error instead of a
    // misleadingly short time.
    if (r.sheets.size() != kAreas || r.placed.size() != static_cast<std::size_t>(kOrders / kDays))
      state.SkipWithError("not every order placed");
    std::filesystem::remove_all(folder);
    state.ResumeTiming();
  }
}
// The fixed count stops the library from choosing its own, which could repeat the slow, untimed
// filling many times.
BENCHMARK(BM_AutoSheetsForTwentyAreas)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
