// The client and stock lists as an office user meets them: the client list
// over 20,000 clients and the stock list over 50,000 stock items, each
// opened until its first page is painted and answering a typed search
// until the answer is painted, and the client window opened on a client
// until its first page is painted. The aims: each list opens and answers
// under 0.1 s, the client window opens under 0.3 s; each figure is printed
// in milliseconds, with the paint events it took. The folder is made once
// per run (the setup tool's tables) in a temporary folder. Runs offscreen;
// run by hand.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/bench_folder.h"
#include "bench/bench_paint.h"
#include "didodevo/app/corvan_app.h"
#include "didodevo/app/module_menus.h"
#include "didodevo/clients/windows/client_details.h"
#include "didodevo/clients/windows/client_list.h"
#include "didodevo/clients/client_rules.h"
#include "didodevo/data/settings/security_word.h"
#include "didodevo/stock/windows/stock_list.h"
#include "helpers/pel2dll/message_sink.h"
#include "peldll/app/app_state.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/table.h"
#include "tools/setup/data_folder_setup.h"

namespace {

using runtime::Value;
const int kClients = static_cast<int>(benchfolder::Size(20000, 200));
const int kStock = static_cast<int>(benchfolder::Size(50000, 10000));

QApplication& App() {
  static int argc = 1;
  static char name[] = "clientstock_bench";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
  }();
  return *app;
}

std::string Name(int i) {
  static const char* const words[] = {"Harbour", "Acme", "Bayside", "Coastal", "Delta", "Eastern", "Fairview", "Glen"};
  return std::string(words[i % 8]) + " Glass " + std::to_string(100000 + (i * 7919) % 900000);
}

bool Fill(const std::string& folder) {
  xbase::OpenOptions exclusive;
  exclusive.shared = false;
  xbase::Table clients, stock;
  if (!clients.open(folder + "CLIENT.DBF", exclusive).ok() || !stock.open(folder + "STOCK.DBF", exclusive).ok()) {
    return false;
  }
  bool ok = true;
  for (int i = 1; ok && i <= kClients; ++i) {
    ok = clients.append() && clients.fieldPut("SEARCHNAME", Value(Name(i))) &&
         clients.fieldPut("CLIENTREF", Value(double(i))) && clients.fieldPut("LIMIT", Value(double(i % 5) * 1000)) &&
         clients.fieldPut("TELEPHONE1", Value(std::string("02 9555 ") + std::to_string(1000 + i % 9000))) &&
         clients.fieldPut("SUBURB", Value(std::string("Balmain")));
  }
  for (int i = 1; ok && i <= kStock; ++i) {
    ok = stock.append() && stock.fieldPut("TYPE", Value(1.0)) && stock.fieldPut("PRODUCT", Value(Name(i))) &&
         stock.fieldPut("PRODUCTREF", Value(double(1 + i % 9999))) && stock.fieldPut("THICK", Value(6.0));
  }
  return ok && clients.commit().ok() && stock.commit().ok();
}

// The running program on the folder (the windows read its settings).
didodevo::CORVANAPP* Program() {
  static didodevo::CORVANAPP* app = []() -> didodevo::CORVANAPP* {
    App();
    std::string pattern = (std::filesystem::temp_directory_path() / "glass-clientstock-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return nullptr;
    benchfolder::RemoveAtExit(pattern);
    const std::string data = setup::FolderPath(pattern + "/data");
    const std::string start = pattern + "/start/";
    std::filesystem::create_directories(start);
    if (!setup::MakeDataFolder(data).ok() || !Fill(data) || !setup::WritePathsFile(start + "glass.ini", data).ok()) {
      return nullptr;
    }
    std::filesystem::current_path(start);
    auto* program = new didodevo::CORVANAPP();
    if (!program->START(didodevo::kFullEdition, "Corvan Glass", didodevo::rights::kAdmitEveryUser, "ICON")) {
      return nullptr;
    }
    static pel2dll::LogSink quiet;
    pel2dll::SetMessageSink(&quiet);
    return program;
  }();
  return app;
}

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void Report(benchmark::State& state, const char* what, double worst) {
  state.counters["worst_ms"] = worst;
  std::printf("%s: worst %.1f ms\n", what, worst);
}

// A list window opened until its first page is painted, then a name's
// first letters typed until the row found is painted.
template <typename List, typename Make>
void OpenAndSearch(benchmark::State& state, const char* what, Make make, int stride) {
  if (!Program()) return state.SkipWithError("the folder could not be made");
  double openWorst = 0, searchWorst = 0, worst = 0;
  uint64_t paints = 0;
  int i = 0;
  for (auto _ : state) {
    const auto began = std::chrono::steady_clock::now();
    std::unique_ptr<List> list = make();
    list->show();
    paints += benchpaint::UntilPainted(list.get());
    const auto opened = std::chrono::steady_clock::now();
    const bool found = list->Browser()->KeyChar(QString::fromStdString(Name(++i * stride).substr(0, 5)));
    paints += benchpaint::UntilPainted(list.get());
    const auto answered = std::chrono::steady_clock::now();
    openWorst = std::max(openWorst, Ms(opened - began));
    searchWorst = std::max(searchWorst, Ms(answered - opened));
    worst = std::max(worst, Ms(answered - began));
    if (!found) return state.SkipWithError("the typed name was not found");
    list.reset();
  }
  state.counters["open_ms"] = openWorst;
  state.counters["search_ms"] = searchWorst;
  std::printf(
      "%s: opened to its first page painted, worst %.1f ms; typed search to painted, worst %.1f ms; "
      "%llu paint events\n",
      what, openWorst, searchWorst, static_cast<unsigned long long>(paints));
  Report(state, what, worst);
}

// Opens the full client list and types a name's first letters.
void BM_ClientListOpenAndSearch(benchmark::State& state) {
  OpenAndSearch<didodevo::clients::CLIENTLIST>(
      state, "client list open and typed search (20,000 clients, aim 100 ms)",
      [] { return std::make_unique<didodevo::clients::CLIENTLIST>(nullptr); }, 31);
}
BENCHMARK(BM_ClientListOpenAndSearch)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_StockListOpenAndSearch(benchmark::State& state) {
  OpenAndSearch<didodevo::stock::STOCKLISTS>(
      state, "stock list open and typed search (50,000 stock items, aim 100 ms)",
      [] { return std::make_unique<didodevo::stock::STOCKLISTS>(nullptr, 1); }, 17);
}
BENCHMARK(BM_StockListOpenAndSearch)->Unit(benchmark::kMillisecond)->Iterations(20);

// The client window on a client in the middle of the list, its Address
// page filled, as the list's double click opens it.
void BM_ClientDetailsOpen(benchmark::State& state) {
  if (!Program()) return state.SkipWithError("the folder could not be made");
  didodevo::clients::CLIENTLIST list(nullptr);
  peldll::ModuleID(didodevo::clients::kModuleAccounts);
  double worst = 0;
  uint64_t paints = 0;
  int i = 0;
  for (auto _ : state) {
    if (!list.LocateName(Name(++i * 13))) return state.SkipWithError("the client was not found");
    const auto began = std::chrono::steady_clock::now();
    didodevo::clients::CLIENTDETAILS* w = list.DISPLAYTAB(false, didodevo::clients::kTabAddress);
    if (!w) return state.SkipWithError("the window did not open");
    paints += benchpaint::UntilPainted(w);
    worst = std::max(worst, Ms(std::chrono::steady_clock::now() - began));
    delete w;
  }
  std::printf("client details window: %llu paint events\n", static_cast<unsigned long long>(paints));
  Report(state, "client details window open, first page filled and painted (aim 300 ms)", worst);
}
BENCHMARK(BM_ClientDetailsOpen)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
