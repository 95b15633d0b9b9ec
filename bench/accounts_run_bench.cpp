// The runs over every client or every due order, run by hand: the trial
// balance posted over 20,000 clients (each with an invoice, an open order,
// their lines and a payment) and the invoice run of 300 delivered orders.
// Each reports its time and the tables it opened for each client or order
// (opens_per_client, opens_per_order): a run opens the tables it walks once,
// not again for each client. Beside them the index rebuilds (a work table's
// emptying among them) and the index files renamed in by them, each for one
// client or order (rebuilds_per_..., renames_per_...): a work table filled
// for each document is emptied where it lies, not built anew beside and
// renamed over itself every time. Each also reports the process's peak
// resident size over the run (peak_MB; its file-backed part at that peak is
// not told apart by the kernel, the resident file pages after the run are
// file_MB). GLASS_BENCH_SMALL runs 500 clients and 30 orders.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/bench_first_page.h"
#include "bench/bench_folder.h"
#include "didodevo/accounts/payment_rules.h"
#include "didodevo/accounts/trial_balance.h"
#include "didodevo/business/app_settings.h"
#include "didodevo/reports/windows/invoice_print.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/app/corvan_app_base.h"
#include "platform/xbase/cdx_file.h"
#include "platform/xbase/read_failure.h"
#include "platform/xbase/table.h"
#include "tools/setup/data_folder_setup.h"

namespace {

using runtime::Date;
using runtime::Value;

const int kClients = static_cast<int>(benchfolder::Size(20000, 500));
const int kOrders = static_cast<int>(benchfolder::Size(300, 30));
const Date kDay = Date::FromYmd(2026, 12, 1);

// A fresh data folder made by the setup tool, with its report and
// temporary folders; the paths set to it. Empty when it could not be made.
std::string Folder(const char* name) {
  std::string pattern = (std::filesystem::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
  if (!mkdtemp(pattern.data())) return std::string();
  benchfolder::RemoveAtExit(pattern);
  const std::string data = setup::FolderPath(pattern + "/data");
  if (const auto made = setup::MakeDataFolder(data); !made.ok()) {
    std::fprintf(stderr, "cannot make %s: %s\n", data.c_str(), made.message().c_str());
    return std::string();
  }
  for (const char* sub : {"/rep/", "/tmp/"}) std::filesystem::create_directories(pattern + sub);
  pel3dll::SetDataPath(data);
  pel3dll::SetRepPath(pattern + "/rep/");
  pel3dll::SetTempPath(pattern + "/tmp/");
  return data;
}

// Rows appended through the engine with the indexes open (the fixture, not
// the aim); false when a write failed.
template <class Cells>
bool Append(const std::string& path, int rows, Cells cells) {
  xbase::Table t;
  const xbase::Status opened = t.open(path, {.shared = false});
  if (!opened.ok()) {
    std::fprintf(stderr, "cannot open %s: %s\n", path.c_str(), opened.message().c_str());
    return false;
  }
  for (int i = 0; i < rows; ++i)
    if (!t.append() || !cells(t, i)) {
      std::fprintf(stderr, "cannot append row %d to %s\n", i, path.c_str());
      return false;
    }
  return t.commit().ok();
}

bool Put(xbase::Table& t, std::initializer_list<std::pair<const char*, Value>> cells) {
  for (const auto& [column, value] : cells)
    if (!t.fieldPut(column, value)) {
      std::fprintf(stderr, "cannot put %s in %s\n", column, t.path().c_str());
      return false;
    }
  return true;
}

// clients clients, each with a printed invoice of 110.00 (its line and a
// payment of 50.00 allocated to it) and an open delivered order of 55.00
// with its line; orders of those open ones are due for the invoice run.
bool Fill(const std::string& data, int clients) {
  return Append(data + "CLIENT.DBF", clients,
                [](xbase::Table& t, int i) {
                  return Put(t, {{"CLIENTREF", Value(double(i + 1))},
                                 {"SEARCHNAME", Value("CLIENT " + std::to_string(100000 + i))},
                                 {"LIMIT", Value(100000.0)}});
                }) &&
         Append(data + "INVOICE.DBF", 2 * clients,
                [](xbase::Table& t, int i) {
                  const bool printed = i % 2 == 0;
                  return Put(t, {{"ORDER", Value(double(i + 1))},
                                 {"CLIENTREF", Value(double(i / 2 + 1))},
                                 {"INVDATE", Value(kDay.addDays(-20))},
                                 {"DELDATE", Value(kDay.addDays(-10))},
                                 {"PRINTEDI", printed ? Value(kDay.addDays(-5)) : Value(Date())},
                                 {"COST", Value(printed ? 100.0 : 50.0)},
                                 {"STAX", Value(printed ? 10.0 : 5.0)},
                                 {"BAL", Value(printed ? 60.0 : 55.0)},
                                 {"PAID", Value(printed ? 50.0 : 0.0)}});
                }) &&
         Append(data + "DELIVERY.DBF", 3 * clients,
                [](xbase::Table& t, int i) {
                  const int order = i / 3 * 2 + (i % 3 == 2 ? 2 : 1);
                  if (i % 3 == 1)  // the payment's allocation to the printed invoice
                    return Put(t, {{"ORDER", Value(double(order))},
                                   {"PAYREF", Value(double(i / 3 + 1))},
                                   {"TRANTYPE", Value(9.0)},
                                   {"CREDIT", Value(50.0)},
                                   {"DELDATE", Value(kDay.addDays(-3))}});
                  const double cost = i % 3 == 0 ? 100.0 : 50.0;
                  return Put(t, {{"ORDER", Value(double(order))},
                                 {"DELREF", Value(double(i + 1))},
                                 {"PRODUCTREF", Value(2.0)},
                                 {"TRANTYPE", Value(3.0)},
                                 {"PIECES", Value(1.0)},
                                 {"DELIVERED", Value(1.0)},
                                 {"METRES", Value(1.0)},
                                 {"DEBIT", Value(cost)},
                                 {"NETT", Value(cost)},
                                 {"COST", Value(cost)}});
                }) &&
         Append(data + "PAYMENT.DBF", clients, [](xbase::Table& t, int i) {
           return Put(t, {{"PAYREF", Value(double(i + 1))},
                          {"CLIENTREF", Value(double(i + 1))},
                          {"PAYDATE", Value(kDay.addDays(-3))},
                          {"AMOUNT", Value(50.0)}});
         });
}

// A field of /proc/self/status in MiB ("VmHWM", "RssFile").
double StatusMiB(const char* field) {
  std::ifstream in("/proc/self/status");
  const std::string prefix = std::string(field) + ":";
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) return std::atof(line.c_str() + prefix.size()) / 1024;
  return 0;
}

// Times one run over count clients or orders (what), with the tables it
// opened for each in counter; a run that did not take every one stops the
// benchmark.
template <class Run>
void Timed(benchmark::State& state, const char* title, const char* what, const char* each, int count, Run run) {
  const uint64_t before = xbase::TablesOpened();
  const xbase::CdxRebuildCount rebuiltBefore = xbase::CdxRebuilds();
  std::ofstream("/proc/self/clear_refs") << "5";  // the peak from here
  const auto start = std::chrono::steady_clock::now();
  const bool whole = run();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double peak = StatusMiB("VmHWM"), file = StatusMiB("RssFile");
  if (!whole) {
    state.SkipWithError((std::string("the run did not take every one of the ") + what).c_str());
    return;
  }
  const double opens = static_cast<double>(xbase::TablesOpened() - before);
  const xbase::CdxRebuildCount rebuilt = xbase::CdxRebuilds();
  const double rebuilds = static_cast<double>(rebuilt.rebuilds - rebuiltBefore.rebuilds);
  const double renames = static_cast<double>(rebuilt.renamed - rebuiltBefore.renamed);
  state.counters["seconds"] = seconds;
  state.counters[std::string("opens_per_") + each] = opens / count;
  state.counters[std::string("rebuilds_per_") + each] = rebuilds / count;
  state.counters[std::string("renames_per_") + each] = renames / count;
  state.counters["peak_MB"] = peak;
  state.counters["file_MB"] = file;
  std::printf(
      "%s %d %s: %.2f s, %.0f tables opened (%.3f each), %.0f index rebuilds (%.3f each), %.0f renamed in, "
      "peak %.0f MiB resident (%.0f MiB of files resident after)\n",
      title, count, what, seconds, opens, opens / count, rebuilds, rebuilds / count, renames, peak, file);
}

void TrialBalancePosting(benchmark::State& state) {
  static pel2dll::LogSink quiet;
  pel2dll::SetMessageSink(&quiet);
  if (Folder("glass-atb-bench").empty() || !Fill(pel3dll::SetDataPath(), kClients)) {
    state.SkipWithError("the folder could not be made");
    return;
  }
  didodevo::accounts::AtbOptions o;
  o.atbDate = kDay;
  o.current = true;
  for (auto _ : state) {
    Timed(state, "trial balance over", "clients", "client", kClients, [&o] {
      const didodevo::accounts::AtbRun run = didodevo::accounts::PostTrialBalance(o, {});
      return run.outcome == didodevo::accounts::AtbOutcome::kPosted && run.clients == kClients;
    });
  }
}
BENCHMARK(TrialBalancePosting)->Iterations(1)->Unit(benchmark::kMillisecond);

// An application object holding the settings, as a workstation runs.
struct BenchApp : peldll::CorvanAppBase, didodevo::AppSettingsHolder {};

void InvoiceRun(benchmark::State& state) {
  benchfirstpage::App("accounts_run_bench");
  static pel2dll::LogSink quiet;
  pel2dll::SetMessageSink(&quiet);
  // kOrders clients, each with one order due.
  if (Folder("glass-invoice-run-bench").empty() || !Fill(pel3dll::SetDataPath(), kOrders)) {
    state.SkipWithError("the folder could not be made");
    return;
  }
  // The application's settings, as a workstation holds them.
  BenchApp app;
  app.settings.NGST = 10;
  for (auto _ : state) {
    didodevo::reports::InvoicePrinter p;
    p.processDate = kDay;
    p.send = [](const std::string&, int, const runtime::Array&, const std::string&, bool) { return true; };
    Timed(state, "invoice run of", "orders", "order", kOrders, [&p] { return p.PRINTBULK(2, false) == kOrders; });
  }
}
BENCHMARK(InvoiceRun)->Iterations(1)->Unit(benchmark::kMillisecond);

// A payment's Balance and its dishonour beside 200,000 rows of DELIVERY
// (66,667 clients, each with its invoice's line, its payment's allocation
// and an open order's line): each reads the payment's rows through DPAYREF
// and confirms them from the table's rows. The folder is made once for
// both; each dishonour takes another payment.
const int kPaymentClients = static_cast<int>(benchfolder::Size(66667, 500));

bool PaymentFolder() {
  static const bool made = [] {
    static pel2dll::LogSink quiet;
    pel2dll::SetMessageSink(&quiet);
    return !Folder("glass-payment-bench").empty() && Fill(pel3dll::SetDataPath(), kPaymentClients);
  }();
  return made;
}

void PeakMemory(benchmark::State& state) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024;
}

void PaymentBalance(benchmark::State& state) {
  if (!PaymentFolder()) {
    state.SkipWithError("the folder could not be made");
    return;
  }
  const double payRef = kPaymentClients / 2;
  for (auto _ : state) {
    const xbase::CommandStart command;
    if (!didodevo::accounts::RecalculateAllocation(payRef)) state.SkipWithError("the Balance was refused");
  }
  PeakMemory(state);
}
BENCHMARK(PaymentBalance)->Unit(benchmark::kMillisecond);

void PaymentDishonour(benchmark::State& state) {
  if (!PaymentFolder()) {
    state.SkipWithError("the folder could not be made");
    return;
  }
  double payRef = 1;
  for (auto _ : state) {
    const xbase::CommandStart command;
    if (didodevo::accounts::DishonourPayment(payRef++, 0, kDay) == 0) state.SkipWithError("the dishonour was refused");
  }
  PeakMemory(state);
}
BENCHMARK(PaymentDishonour)->Iterations(50)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
