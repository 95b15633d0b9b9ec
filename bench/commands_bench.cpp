// The speed aims of the shell's bulk commands, run by hand (not by CI):
// the manufactured stock re-price over the 9,999 stock items a folder
// holds, the stock price ripple and Set Initial Cutting Stations over
// 20,000 stock rows and the invoice
// re-balance over 100,000 orders, bounded by the disk rather than by the
// work per record. Each case builds its data folder once in /tmp, runs the
// command once and reports its time, the rows it changed, the process's
// peak memory (maxrss_kb) and how far the run itself raised the resident
// memory above where it began (run_peak_kb: the peak is reset before the
// run), which stays flat as the table grows.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/bench_folder.h"
#include "bench/bench_tables.h"
#include "didodevo/commands/windows/cutting_stations.h"
#include "didodevo/commands/invoice_rebalance.h"
#include "didodevo/commands/windows/price_ripple.h"
#include "didodevo/commands/windows/stock_reprice.h"
#include "didodevo/data/orders/construc.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/production/station.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/stock/stock.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/tables/table_desc.h"
#include "platform/xbase/table.h"

namespace {

namespace fs = std::filesystem;

std::string Folder(const char* name) {
  const fs::path p = fs::temp_directory_path() / name;
  fs::remove_all(p);
  fs::create_directories(p);
  benchfolder::RemoveAtExit(p.string());
  pel3dll::SetDataPath(p.string() + "/");
  return p.string() + "/";
}

// Appends rows straight through the engine: the fixture, not the aim.

long MaxRssKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

// A figure of /proc/self/status in kB ("VmRSS", "VmHWM"); 0 when unread.
long StatusKb(const std::string& key) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(key + ":", 0) == 0) return std::atol(line.c_str() + key.size() + 1);
  }
  return 0;
}

// Around one run: the peak resident memory reset at the start, and the
// rise of the peak over the memory resident then.
class RunPeak {
 public:
  RunPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
    start_ = StatusKb("VmRSS");
  }
  long RiseKb() const { return std::max(0L, StatusKb("VmHWM") - start_); }

 private:
  long start_ = 0;
};

// Sheets and made-up products of two components each, one component with a
// service; PRODUCTREF is N 4, so a folder holds at most 9,999 stock items
// (9,998 here: half sheets, half made up).
void BM_StockReprice(benchmark::State& state) {
  const long made = state.range(0) / 2;
  const std::string folder = Folder("glass-bench-reprice");
  benchfolder::Fill(folder, didodevo::STOCK::Description(), 2 * made, [&](xbase::Table& t, long i) {
    (void)t.fieldPut("PRODUCTREF", static_cast<double>(i + 1));
    (void)t.fieldPut("TYPE", i < made ? 1.0 : 3.0);
    (void)t.fieldPut("PRODTYPE", 1.0);
    (void)t.fieldPut("PURCHASE", 20.0 + i % 7);
    (void)t.fieldPut("PRODUCT", std::string("ITEM ") + std::to_string(i));
  });
  benchfolder::Fill(folder, didodevo::CONSTRUC::Description(), 2 * made, [&](xbase::Table& t, long i) {
    (void)t.fieldPut("PRODUCTREF", static_cast<double>(made + 1 + i / 2));
    (void)t.fieldPut("P2REF", static_cast<double>(1 + i % made));
    (void)t.fieldPut("PIECES", 2.0);
    (void)t.fieldPut("LENGTH", 1000.0);
    (void)t.fieldPut("WIDTH", 500.0);
    (void)t.fieldPut("DELREF", static_cast<double>(i + 1));
  });
  benchfolder::Fill(folder, didodevo::DELSERV::Description(), made, [&](xbase::Table& t, long i) {
    (void)t.fieldPut("DELREF", static_cast<double>(2 * i + 1));
    (void)t.fieldPut("SERVCOST", 1.5);
    (void)t.fieldPut("UNITS", 2.0);
  });
  didodevo::commands::RepriceCounts n;
  const RunPeak peak;
  for (auto _ : state) n = didodevo::commands::RepriceManufactured(true);
  state.counters["run_peak_kb"] = static_cast<double>(peak.RiseKb());
  if (!n.status.ok()) state.SkipWithError(n.status.message().c_str());
  state.counters["products"] = static_cast<double>(n.products);
  state.counters["lines"] = static_cast<double>(n.components + n.services);
  state.counters["maxrss_kb"] = static_cast<double>(MaxRssKb());
}
BENCHMARK(BM_StockReprice)
    ->Arg(benchfolder::Size(2000, 500))
    ->Arg(benchfolder::Size(6000, 800))
    ->Arg(benchfolder::Size(9998, 1000))
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Stock rows with a level-2 price in each of the six kinds: every derived
// level (48 a row) changes. The ripple walks the rows whatever their
// references, so 20,000 rows measure it beyond a real folder's 9,999.
void BM_StockPriceRipple(benchmark::State& state) {
  const long items = state.range(0);
  const std::string folder = Folder("glass-bench-ripple");
  benchfolder::Fill(folder, didodevo::GCP::Description(), 1, [&](xbase::Table& t, long) {
    (void)t.fieldPut("STOCKMART", -10.0);
    for (int l = 1; l <= 7; ++l) (void)t.fieldPut("STOCKMAR" + std::to_string(l), 5.0 * l);
    (void)t.fieldPut("STROUNDUP", 2.0);
  });
  benchfolder::Fill(folder, didodevo::STOCK::Description(), items, [&](xbase::Table& t, long i) {
    (void)t.fieldPut("PRODUCTREF", static_cast<double>(i % 9999 + 1));
    for (const char* c : {"CTSVAL20", "BLOCKVAL20", "IGUVAL20", "TOUGHVAL20", "IGUTVAL20", "SHEETVAL02"}) {
      (void)t.fieldPut(c, 40.0 + i % 13);
    }
  });
  didodevo::commands::RippleCounts n;
  const RunPeak peak;
  for (auto _ : state) n = didodevo::commands::StockPriceRipple(true);
  state.counters["run_peak_kb"] = static_cast<double>(peak.RiseKb());
  if (!n.status.ok()) state.SkipWithError(n.status.message().c_str());
  state.counters["items"] = static_cast<double>(n.records);
  state.counters["prices"] = static_cast<double>(n.prices);
  state.counters["maxrss_kb"] = static_cast<double>(MaxRssKb());
}
BENCHMARK(BM_StockPriceRipple)
    ->Arg(benchfolder::Size(2000, 500))
    ->Arg(benchfolder::Size(20000, 1500))
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Set Initial Cutting Stations over stock rows that all take a new
// station: the run commits as it goes, so run_peak_kb stays flat.
void BM_SetCuttingStations(benchmark::State& state) {
  const long items = state.range(0);
  const std::string folder = Folder("glass-bench-stations");
  benchfolder::Fill(folder, didodevo::STATION::Description(), 2, [&](xbase::Table& t, long i) {
    (void)t.fieldPut("STATIONREF", static_cast<double>(10 + i));
    (void)t.fieldPut("DESCRIPT", std::string(i == 0 ? "Annealed Cutting" : "Laminate Cutting"));
  });
  benchfolder::Fill(folder, didodevo::STOCK::Description(), items, [&](xbase::Table& t, long i) {
    (void)t.fieldPut("PRODUCTREF", static_cast<double>(i % 9999 + 1));
    (void)t.fieldPut("PRODUCT", std::string(i % 3 == 0 ? "6.38 LAMI CLEAR" : "6MM CLEAR FLOAT"));
    (void)t.fieldPut("STATIONREF", 9.0);
  });
  didodevo::commands::CuttingCounts n;
  const RunPeak peak;
  for (auto _ : state) n = didodevo::commands::SetCuttingStations(true);
  state.counters["run_peak_kb"] = static_cast<double>(peak.RiseKb());
  if (!n.status.ok()) state.SkipWithError(n.status.message().c_str());
  state.counters["items"] = static_cast<double>(n.changed);
  state.counters["maxrss_kb"] = static_cast<double>(MaxRssKb());
}
BENCHMARK(BM_SetCuttingStations)
    ->Arg(benchfolder::Size(2000, 500))
    ->Arg(benchfolder::Size(20000, 1500))
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Orders of one goods line each, every one needing its re-total.
void BM_InvoiceRebalance(benchmark::State& state) {
  const long orders = state.range(0);
  const std::string folder = Folder("glass-bench-rebalance");
  benchfolder::Fill(folder, didodevo::INVOICE::Description(), orders, [&](xbase::Table& t, long i) {
    (void)t.fieldPut("ORDER", static_cast<double>(i + 1));
    (void)t.fieldPut("CLIENTREF", 5.0);
  });
  benchfolder::Fill(folder, didodevo::DELIVERYBASE::Description(), orders, [&](xbase::Table& t, long i) {
    (void)t.fieldPut("ORDER", static_cast<double>(i + 1));
    (void)t.fieldPut("TRANTYPE", 3.0);
    (void)t.fieldPut("METRES", 2.0);
    (void)t.fieldPut("COST", 10.0 + i % 5);
    (void)t.fieldPut("NTYPE", 1.0);
    (void)t.fieldPut("NETT", 1.0);
    (void)t.fieldPut("DEBIT", 1.0);
  });
  {
    xbase::TableSpec spec = didodevo::DELSERV::Description().Spec();
    (void)xbase::Table::Create(folder + spec.file, spec);
  }
  didodevo::commands::RebalanceCounts n;
  const RunPeak peak;
  for (auto _ : state)
    n = didodevo::commands::RebalanceInvoices(didodevo::commands::RebalanceKind::kInvoices, true, false, {10, {}});
  state.counters["run_peak_kb"] = static_cast<double>(peak.RiseKb());
  state.counters["totalled"] = static_cast<double>(n.totalled);
  state.counters["held"] = static_cast<double>(n.held.size());
  state.counters["maxrss_kb"] = static_cast<double>(MaxRssKb());
}
BENCHMARK(BM_InvoiceRebalance)
    ->Arg(benchfolder::Size(2000, 500))
    ->Arg(benchfolder::Size(6000, 800))
    ->Arg(benchfolder::Size(100000, 3000))
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
