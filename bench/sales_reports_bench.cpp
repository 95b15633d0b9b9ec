// The sales, banking and volume reports' speed aims, run by hand (not by
// CI): on a folder of 200,000 orders over a year, 1,000,000 order items and
// 50,000 payments, each report's run (criteria in, rows out: what its first
// page shows) ends under 10 s with the process under 200 MB. Each benchmark
// prints its rows, the seconds of one run and the peak resident memory
// (maxrss_MB). The folder is built once in /tmp (GLASS_BENCH_ORDERS,
// GLASS_BENCH_ITEMS and GLASS_BENCH_PAYMENTS give smaller counts).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <QApplication>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_cold.h"
#include "bench/bench_first_page.h"
#include "bench/bench_folder.h"
#include "bench/bench_tables.h"
#include "bench/bench_walk_or_pass.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/settings/users.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/reports/table_scan.h"
#include "didodevo/reports/windows/banking_sheet.h"
#include "didodevo/reports/windows/daily_production.h"
#include "didodevo/reports/windows/invoice_volumes.h"
#include "didodevo/reports/windows/payment_allocation.h"
#include "didodevo/reports/windows/payment_days.h"
#include "didodevo/reports/windows/periodic_statistics.h"
#include "didodevo/reports/windows/sales_performance.h"
#include "didodevo/reports/windows/sales_team_summary.h"
#include "didodevo/reports/windows/sales_totals.h"
#include "helpers/pel3dll/paths.h"
#include "platform/xbase/table.h"

namespace {

namespace fs = std::filesystem;
using runtime::Date;
using runtime::Value;

QApplication& App() {
  static int argc = 1;
  static char name[] = "sales_reports_bench";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
  }();
  return *app;
}

double MaxRssMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

constexpr long kClients = 2000;
const Date kYearStart = Date::FromYmd(2026, 7, 1);
const Date kYearEnd = Date::FromYmd(2027, 6, 30);
const Date kMonthStart = Date::FromYmd(2026, 12, 1);
const Date kMonthEnd = Date::FromYmd(2026, 12, 31);

// The folder, made once: orders invoiced over the financial year, one in
// fifty a remake; five items an order, every tenth a payment allocation;
// payments spread over the year and the nine types. In
// GLASS_BENCH_SALES_DIR when set (kept, and used again by later runs of the same counts), else
// in /tmp and removed at the end.
const std::string& Folder() {
  static const std::string folder = [] {
    const long orders = benchfolder::Count("GLASS_BENCH_ORDERS", benchfolder::Size(200'000, 1'000));
    const long items = benchfolder::Count("GLASS_BENCH_ITEMS", benchfolder::Size(1'000'000, 5'000));
    const long payments = benchfolder::Count("GLASS_BENCH_PAYMENTS", benchfolder::Size(50'000, 500));
    const char* kept = std::getenv("GLASS_BENCH_SALES_DIR");
    const fs::path p = kept ? fs::path(kept) : fs::temp_directory_path() / "glass-bench-sales-reports";
    const std::string counts = std::to_string(orders) + " " + std::to_string(items) + " " + std::to_string(payments);
    const fs::path marker = p / "bench-counts.txt";
    const std::string f = p.string() + "/";
    pel3dll::SetDataPath(f);
    pel3dll::SetRepPath(f);
    if (kept) {
      std::string was;
      std::getline(std::ifstream(marker), was);
      if (was == counts) return f;
    }
    fs::remove_all(p);
    if (!kept) benchfolder::RemoveAtExit(p.string());
    fs::create_directories(p);
    benchfolder::Fill(f, didodevo::CLIENT::Description(), kClients, [](xbase::Table& t, long i) {
      (void)t.fieldPut("CLIENTREF", static_cast<double>(i + 1));
      (void)t.fieldPut("SEARCHNAME", "CLIENT " + std::to_string(i + 1));
      (void)t.fieldPut("PAY_NO", static_cast<double>(i % 5));
      (void)t.fieldPut("OPENDATE", Value(kYearStart.addDays(static_cast<int>(i % 365))));
    });
    benchfolder::Fill(f, didodevo::USERS::Description(), 4, [](xbase::Table& t, long i) {
      (void)t.fieldPut("PAY_NO", static_cast<double>(i + 1));
      (void)t.fieldPut("SURNAME", "MEMBER " + std::to_string(i + 1));
      (void)t.fieldPut("INSALES", Value(true));
    });
    benchfolder::Fill(f, didodevo::STOCK::Description(), 50, [](xbase::Table& t, long i) {
      (void)t.fieldPut("PRODUCTREF", static_cast<double>(i + 1));
      (void)t.fieldPut("PRODUCT", std::string(i % 5 == 0 ? "LAMI " : "FLOAT ") + std::to_string(i + 1));
    });
    benchfolder::Fill(f, didodevo::INVOICE::Description(), orders, [&](xbase::Table& t, long i) {
      const Date invoiced = kYearStart.addDays(static_cast<int>(i * 365 / orders));
      (void)t.fieldPut("ORDER", static_cast<double>(i + 1));
      (void)t.fieldPut("CLIENTREF", static_cast<double>(1 + i % kClients));
      (void)t.fieldPut("PAY_NO", static_cast<double>(i % 5));
      (void)t.fieldPut("DEUSER", static_cast<double>(1 + i % 4));
      (void)t.fieldPut("INVDATE", Value(invoiced.addDays(-7)));
      (void)t.fieldPut("PRINTEDC", Value(invoiced.addDays(-5)));
      (void)t.fieldPut("PRINTEDI", Value(invoiced));
      (void)t.fieldPut("COST", 100.0 + i % 900);
      (void)t.fieldPut("STAX", 10.0 + i % 90);
      if (i % 50 == 0) (void)t.fieldPut("NCRREF", static_cast<double>(i / 50 + 1));
    });
    benchfolder::Fill(f, didodevo::DELIVERYBASE::Description(), items, [&](xbase::Table& t, long i) {
      (void)t.fieldPut("ORDER", static_cast<double>(1 + i / 5 % orders));
      (void)t.fieldPut("DELREF", static_cast<double>(i + 1));
      if (i % 10 == 9) {
        (void)t.fieldPut("PAYREF", static_cast<double>(1 + i / 10 % payments));
        (void)t.fieldPut("CREDIT", 20.0);
        (void)t.fieldPut("DELDATE", Value(kYearStart.addDays(static_cast<int>(i % 365))));
      } else {
        (void)t.fieldPut("TRANTYPE", 3.0);
        (void)t.fieldPut("PRODUCTREF", static_cast<double>(1 + i % 50));
        (void)t.fieldPut("PIECES", 1.0 + i % 6);
        (void)t.fieldPut("DELIVERED", 1.0 + i % 6);
        (void)t.fieldPut("METRES", 0.5 + (i % 7) * 0.25);
        (void)t.fieldPut("NETT", 25.0 + i % 40);
        if (i % 3 == 0) (void)t.fieldPut("TOUGHSTAT", 1.0);
      }
    });
    benchfolder::Fill(f, didodevo::PAYMENT::Description(), payments, [&](xbase::Table& t, long i) {
      (void)t.fieldPut("PAYREF", static_cast<double>(i + 1));
      (void)t.fieldPut("CLIENTREF", static_cast<double>(1 + i % kClients));
      (void)t.fieldPut("PAYDATE", Value(kYearStart.addDays(static_cast<int>(i * 365 / payments))));
      (void)t.fieldPut("AMOUNT", 50.0 + i % 400);
      (void)t.fieldPut("PTYPE", static_cast<double>(1 + i % 9));
    });
    benchfolder::Fill(f, didodevo::GLASS::Description(), 1, [](xbase::Table&, long) {});
    benchfolder::Fill(f, didodevo::GCP::Description(), 1, [](xbase::Table&, long) {});
    std::ofstream(marker) << counts << "\n";
    return f;
  }();
  return folder;
}

// One run a round; its rows, its seconds and the peak memory as counters.
template <class Run>
void Measure(benchmark::State& state, Run run) {
  App();
  Folder();
  size_t rows = 0;
  for (auto _ : state) rows = run();
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["maxrss_MB"] = MaxRssMb();
}

using namespace didodevo::reports;

void BM_InvoiceVolumes(benchmark::State& s) {
  Measure(s, [] { return RunInvoiceVolumes({false, true, {}, kMonthStart, kMonthEnd}, {}).rows.size(); });
}
void BM_BankingSheet(benchmark::State& s) {
  Measure(s, [] {
    TypeTotals totals{};
    return RunBankingSheet({kMonthStart, kMonthEnd, {}, true, Date::Today()}, {}, totals, {}).rows.size();
  });
}
void BM_PaymentAllocation(benchmark::State& s) {
  Measure(s, [] {
    TypeTotals totals{};
    return RunPaymentAllocation({kMonthStart, kMonthEnd, {}, 10}, {}, totals, {}).rows.size();
  });
}
void BM_SalesTotals(benchmark::State& s) {
  Measure(s, [] { return static_cast<size_t>(RunSalesTotals({kMonthStart, kMonthEnd, 10, {}}, {}).invoices); });
}
void BM_PeriodicStatistics(benchmark::State& s) {
  Measure(s, [] { return RunPeriodicStatistics({kYearStart, kYearEnd, StatisticsSpan::kDay, 10}, {}).rows.size(); });
}
void BM_PaymentDays(benchmark::State& s) {
  Measure(s, [] { return RunPaymentDays({kYearEnd, Date::Today()}, {}).rows.size(); });
}
void BM_SalesSummary(benchmark::State& s) {
  Measure(s, [] {
    SalesSummaryCriteria c;
    c.first = kYearStart;
    c.last = kYearEnd;
    c.member = 1;
    c.top = 50;
    return RunSalesSummary(c, {}).rows.size();
  });
}
void BM_Performance(benchmark::State& s) {
  Measure(s, [] { return RunPerformance({kMonthStart, kMonthEnd, false, false}, {}).rows.size(); });
}
void BM_DailyProduction(benchmark::State& s) {
  Measure(s, [] { return RunDailyProduction(kMonthStart, kMonthEnd, {}).rows.size(); });
}

// The whole run of the team summary and the payment days over the year:
// warm (run once before, its tables in the page cache) and cold (the
// folder's pages dropped first); the label's total adds up every number of the rows,
// so that two builds can be seen to give the same figures.
peldll::ReportRows SalesSummaryRun() {
  SalesSummaryCriteria c;
  c.first = kYearStart;
  c.last = kYearEnd;
  c.member = 1;
  c.top = 50;
  return RunSalesSummary(c, {});
}
peldll::ReportRows PaymentDaysRun() { return RunPaymentDays({kYearEnd, Date::Today()}, {}); }

// state.range(0): 0 the team summary, 1 the payment days; state.range(1): 1 cold.
void BM_WholeRun(benchmark::State& state) {
  App();
  const std::string& folder = Folder();
  auto run = state.range(0) == 0 ? SalesSummaryRun : PaymentDaysRun;
  const bool cold = state.range(1) == 1;
  if (!cold) (void)run();
  peldll::ReportRows rows;
  double seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (cold) benchfolder::DropPages(folder);
    state.ResumeTiming();
    const auto began = std::chrono::steady_clock::now();
    rows = run();
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  }
  state.counters["rows"] = static_cast<double>(rows.rows.size());
  state.counters["seconds"] = seconds;
  state.SetLabel(std::string(state.range(0) == 0 ? "Sales team summary" : "Payment days") + ", total " +
                 benchfolder::TotalText(rows));
}

// The windows from Process to their first page painted with rows
// (first_page_s) and to their whole run shown (run_s); warm (Arg 0: the
// folder's pages read into the cache first) and cold (Arg 1: dropped from it
// first).
template <class Window, class Criteria>
void FirstPage(benchmark::State& state, Criteria criteria) {
  App();
  benchfirstpage::FirstPageOf<Window>(state, Folder(), criteria);
}
void BM_FirstPageSalesSummaryOfAYear(benchmark::State& s) {
  FirstPage<REPSALESPERSONSUMMARY>(s, [](REPSALESPERSONSUMMARY& w) {
    w.sDate(kYearStart);
    w.eDate(kYearEnd);
    w.ListBox2(Value(1.0));
  });
}
void BM_FirstPagePaymentDays(benchmark::State& s) {
  FirstPage<REPINVOICEPAYMENTDAYS>(s, [](REPINVOICEPAYMENTDAYS& w) { w.eDate(kYearEnd); });
}

// The windows whose runs read a long period in passes of the files, over
// a month and a year (range(1) 1: the year), warm and cold (range(0));
// range(2) 1 walks the tags alone, as the runs did before the passes.
// Beside each its peak memory, the bytes it read and a sequential pass of
// the same tables at the same moment.
template <class Window>
void FirstPageOfPeriod(benchmark::State& state, const std::vector<std::string>& tables) {
  App();
  const WalkThenPass was = state.range(2) == 1 ? SetWalkThenPass({0, 2}) : WalkThenPassNow();
  const bool year = state.range(1) == 1;
  benchfirstpage::FirstPageOf<Window>(
      state, Folder(),
      [year](Window& w) {
        w.sDate(year ? kYearStart : kMonthStart);
        w.eDate(year ? kYearEnd : kMonthEnd);
      },
      tables);
  SetWalkThenPass(was);
}
void BM_FirstPageInvoiceVolumes(benchmark::State& s) {
  FirstPageOfPeriod<REPINVVOL>(s, {"INVOICE.dbf", "DELIVERY.dbf"});
}
void BM_FirstPageDailyProduction(benchmark::State& s) {
  FirstPageOfPeriod<REPDAYINVOICE>(s, {"INVOICE.dbf", "DELIVERY.dbf"});
}
void BM_FirstPageSalesPerformance(benchmark::State& s) {
  FirstPageOfPeriod<REPSALESPERSONPERFORMANCE>(s, {"INVOICE.dbf", "DELIVERY.dbf", "DELSERV.dbf"});
}
void BM_FirstPagePaymentAllocation(benchmark::State& s) {
  FirstPageOfPeriod<PAYALLOCATION>(s, {"PAYMENT.dbf", "DELIVERY.dbf", "INVOICE.dbf"});
}
// Cold and warm, a month and a year (a run with no passes).
void PeriodArgsWalked(benchmark::internal::Benchmark* b) {
  b->ArgNames({"cold", "year", "walk_only"});
  for (int year : {0, 1})
    for (int cold : {0, 1}) b->Args({cold, year, 0});
  b->Unit(benchmark::kMillisecond)->Iterations(1);
}
BENCHMARK(BM_FirstPageInvoiceVolumes)->Apply(benchfirstpage::PeriodArgs);
BENCHMARK(BM_FirstPageDailyProduction)->Apply(benchfirstpage::PeriodArgs);
BENCHMARK(BM_FirstPageSalesPerformance)->Apply(benchfirstpage::PeriodArgs);
BENCHMARK(BM_FirstPagePaymentAllocation)->Apply(PeriodArgsWalked);

BENCHMARK(BM_FirstPageSalesSummaryOfAYear)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FirstPagePaymentDays)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK(BM_InvoiceVolumes)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BankingSheet)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PaymentAllocation)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SalesTotals)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PeriodicStatistics)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PaymentDays)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SalesSummary)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Performance)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DailyProduction)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WholeRun)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"report", "cold"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Each run that chooses between a walk of its tag and passes of its files,
// over the year and a month, cold and warm: as it chooses, beside the same
// run made to pass and made to walk, and a bare read of the files passed.
// range(0): 1 cold; range(1): 1 the year; range(2): 0 invoice volumes, 1
// daily production, 2 sales performance.
void BM_WalkOrPass(benchmark::State& state) {
  App();
  const int64_t which = state.range(2);
  benchfolder::WalkOrPass(state, Folder(),
                          which == 2 ? std::vector<std::string>{"INVOICE.dbf", "DELIVERY.dbf", "DELSERV.dbf"}
                                     : std::vector<std::string>{"INVOICE.dbf", "DELIVERY.dbf"},
                          [which](bool year) -> size_t {
                            const Date first = year ? kYearStart : kMonthStart;
                            const Date last = year ? kYearEnd : kMonthEnd;
                            if (which == 0) return RunInvoiceVolumes({false, true, {}, first, last}, {}).rows.size();
                            if (which == 1) return RunDailyProduction(first, last, {}).rows.size();
                            return RunPerformance({first, last, false, false}, {}).rows.size();
                          });
  state.SetLabel(which == 0 ? "Invoice volumes" : which == 1 ? "Daily production" : "Sales performance");
}
BENCHMARK(BM_WalkOrPass)
    ->ArgsProduct({{1, 0}, {1, 0}, {0, 1, 2}})
    ->ArgNames({"cold", "year", "run"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
