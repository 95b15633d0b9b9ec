// The production and NCR reports' speed aims, run by hand (not by CI): on a
// folder of 200,000 orders and 1,000,000 order items each report's run over
// its period (the rows of its first page and all after) under 10 s, its
// memory under 200 MB; each figure is printed as a counter (seconds, rows,
// peak resident MB). The folder is built once in /tmp (GLASS_BENCH_ORDERS /
// GLASS_BENCH_ITEMS give smaller counts).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/bench_folder.h"
#include "bench/bench_tables.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/production/ncr.h"
#include "didodevo/data/production/runarea.h"
#include "didodevo/data/production/station.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/reports/ncr_reports.h"
#include "didodevo/reports/on_time_reports.h"
#include "didodevo/reports/open_orders_reports.h"
#include "didodevo/reports/ncr_ytd.h"
#include "didodevo/reports/station_reports.h"
#include "didodevo/reports/work_in_progress.h"
#include "didodevo/reports/ytd_volumes.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/tables/tables.h"
#include "platform/xbase/table.h"

namespace {

namespace fs = std::filesystem;
using runtime::Date;

const Date kToday = Date::FromYmd(2026, 12, 31);

// Orders over two years, one in fifty an NCR remake; five items an order,
// cut at one of four cutting stations on the order's day.
void Folder() {
  static const bool made = [] {
    const long orders = benchfolder::Count("GLASS_BENCH_ORDERS", benchfolder::Size(200'000, 1'000));
    const long items = benchfolder::Count("GLASS_BENCH_ITEMS", benchfolder::Size(1'000'000, 5'000));
    const fs::path p = fs::temp_directory_path() / "glass-bench-production-reports";
    fs::remove_all(p);
    benchfolder::RemoveAtExit(p.string());
    fs::create_directories(p);
    const std::string f = p.string() + "/";
    pel3dll::SetDataPath(f);
    pel3dll::SetRepPath(f);
    benchfolder::Fill(f, didodevo::CLIENT::Description(), 2000, [](xbase::Table& t, long i) {
      (void)t.fieldPut("CLIENTREF", static_cast<double>(i + 1));
      (void)t.fieldPut("SEARCHNAME", "CLIENT " + std::to_string(i + 1));
    });
    benchfolder::Fill(f, didodevo::STATION::Description(), 8, [](xbase::Table& t, long i) {
      (void)t.fieldPut("STATIONREF", static_cast<double>(10 + i));
      (void)t.fieldPut("DESCRIPT", "Station " + std::to_string(10 + i));
      (void)t.fieldPut("STATTYPE", std::string(i < 4 ? "1" : "3"));
      (void)t.fieldPut("LMOVEMENT", true);
    });
    benchfolder::Fill(f, didodevo::NCR::Description(), orders / 50, [](xbase::Table& t, long i) {
      (void)t.fieldPut("NCRREF", static_cast<double>(i + 1));
      (void)t.fieldPut("NCRREASON", static_cast<double>(1 + i % 5));
      (void)t.fieldPut("NCRORIGIN", static_cast<double>(1 + i % 9));
    });
    benchfolder::Fill(f, didodevo::INVOICE::Description(), orders, [&](xbase::Table& t, long i) {
      const Date day(kToday.julian() - static_cast<int>(i % 730));
      (void)t.fieldPut("ORDER", static_cast<double>(i + 1));
      (void)t.fieldPut("CLIENTREF", static_cast<double>(1 + i % 2000));
      (void)t.fieldPut("INVDATE", runtime::Value(day));
      (void)t.fieldPut("TOBEDEL", runtime::Value(Date(day.julian() + 5)));
      (void)t.fieldPut("PRINTEDC", runtime::Value(Date(day.julian() + 1)));
      if (i % 3 != 0) (void)t.fieldPut("DELDATE", runtime::Value(Date(day.julian() + 4 + i % 3)));
      if (i % 5 == 0) (void)t.fieldPut("PRINTEDI", runtime::Value(Date(day.julian() + 7)));
      if (i % 50 == 0) (void)t.fieldPut("NCRREF", static_cast<double>(1 + i / 50));
      (void)t.fieldPut("COST", 100.0 + i % 400);
      (void)t.fieldPut("BAL", 50.0 + i % 100);
      (void)t.fieldPut("AREAREF", static_cast<double>(1 + i % 4));
    });
    benchfolder::Fill(f, didodevo::DELIVERYBASE::Description(), items, [&](xbase::Table& t, long i) {
      const long order = i / 5 % orders;
      const Date day(kToday.julian() - static_cast<int>(order % 730));
      (void)t.fieldPut("ORDER", static_cast<double>(order + 1));
      (void)t.fieldPut("DELREF", static_cast<double>(i + 1));
      (void)t.fieldPut("PIECES", 1.0 + i % 6);
      (void)t.fieldPut("METRES", 0.25 + (i % 8) * 0.5);
      (void)t.fieldPut("NETT", 20.0 + i % 90);
      (void)t.fieldPut("TRANTYPE", 3.0);
      (void)t.fieldPut("CUTSTAT", static_cast<double>(10 + i % 4));
      (void)t.fieldPut("CUTDATE", runtime::Value(day));
      (void)t.fieldPut("CUTSCHED", runtime::Value(Date(day.julian() + static_cast<int>(i % 3) - 1)));
      (void)t.fieldPut("CSPROC", 1.0);
    });
    for (const peldll::TableDesc* d :
         {&didodevo::DELSERV::Description(), &didodevo::RUNAREA::Description(), &peldll::Tables::Description()})
      benchfolder::Fill(f, *d, 0, [](xbase::Table&, long) {});
    benchfolder::Fill(f, didodevo::GLASS::Description(), 1, [](xbase::Table&, long) {});
    benchfolder::Fill(f, didodevo::GCP::Description(), 1, [](xbase::Table&, long) {});
    return true;
  }();
  (void)made;
}

double PeakMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

template <class Run>
void Measure(benchmark::State& state, Run run) {
  Folder();
  size_t rows = 0;
  for (auto _ : state) rows = run().rows.size();
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["peak_MB"] = PeakMb();
}

const Date kYearStart = Date::FromYmd(2026, 1, 1);
const Date kMonthStart = Date::FromYmd(2026, 12, 1);

void BM_NcrVolumesOfAYear(benchmark::State& state) {
  Measure(state, [] {
    didodevo::reports::NcrCriteria c;
    c.start = kYearStart;
    c.end = kToday;
    c.includeUndelivered = true;
    return didodevo::reports::RunNcrVolumes(c, peldll::NoProgress);
  });
}
void BM_NcrStatisticsOfAYear(benchmark::State& state) {
  Measure(state, [] {
    didodevo::reports::NcrCriteria c;
    c.start = kYearStart;
    c.end = kToday;
    return didodevo::reports::RunNcrStats(c, peldll::NoProgress).rows;
  });
}
void BM_ProductionVolumesOfAStationsYear(benchmark::State& state) {
  Measure(state, [] { return didodevo::reports::RunProductionVolumes({10, kYearStart, kToday}, peldll::NoProgress); });
}
void BM_ProductionOnTimeOfAYear(benchmark::State& state) {
  Measure(state, [] {
    didodevo::reports::OnTimeCriteria c;
    c.start = kYearStart;
    c.end = kToday;
    return didodevo::reports::RunProductionOnTime(c, peldll::NoProgress);
  });
}
void BM_DeliveryOnTimeOfAMonth(benchmark::State& state) {
  Measure(state, [] {
    didodevo::reports::OnTimeCriteria c;
    c.start = kMonthStart;
    c.end = kToday;
    c.today = kToday;
    return didodevo::reports::RunDeliveryOnTime(c, peldll::NoProgress);
  });
}
void BM_OrdersNotInvoiced(benchmark::State& state) {
  Measure(state, [] {
    didodevo::reports::OpenOrdersCriteria c;
    c.kind = didodevo::reports::OpenOrders::kNotInvoiced;
    return didodevo::reports::RunOpenOrders(c, peldll::NoProgress);
  });
}
void BM_YtdClientVolumes(benchmark::State& state) {
  Measure(state, [] {
    didodevo::reports::YtdCriteria c;
    c.start = kYearStart;
    c.end = kToday;
    return didodevo::reports::RunYtdVolumes(c, peldll::NoProgress);
  });
}
void BM_YtdSalesRepVolumesIntoProduction(benchmark::State& state) {
  Measure(state, [] {
    didodevo::reports::YtdCriteria c;
    c.group = didodevo::reports::YtdGroup::kSalesRep;
    c.intoProduction = true;
    c.includeInactive = true;
    c.start = kYearStart;
    c.end = kToday;
    return didodevo::reports::RunYtdVolumes(c, peldll::NoProgress);
  });
}
void BM_NcrYtdByReason(benchmark::State& state) {
  Measure(state, [] {
    return didodevo::reports::RunNcrYtd({didodevo::reports::NcrYtdBy::kReason, kYearStart, kToday, false},
                                        peldll::NoProgress);
  });
}
void BM_WorkInProgressOfAYear(benchmark::State& state) {
  Measure(state, [] {
    return didodevo::reports::RunWorkInProgress({didodevo::reports::WipBasis::kIntoProduction, kYearStart, kToday},
                                                peldll::NoProgress);
  });
}

BENCHMARK(BM_NcrVolumesOfAYear)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_NcrStatisticsOfAYear)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ProductionVolumesOfAStationsYear)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ProductionOnTimeOfAYear)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DeliveryOnTimeOfAMonth)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OrdersNotInvoiced)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_YtdClientVolumes)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_YtdSalesRepVolumesIntoProduction)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_NcrYtdByReason)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WorkInProgressOfAYear)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
