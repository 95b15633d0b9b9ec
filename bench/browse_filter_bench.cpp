// A list window over 1,000,000 rows in name order, as a user filters it:
// Filter Set with a condition that no row passes (the list must show its
// empty page quickly), one that about one row in a thousand passes, and
// Ctrl+End (the last row) under that filter, and a condition on the name
// that a tag on UPPER(NAME) answers. The aims: the empty list and the first
// page under 0.1 s, the last row under 0.05 s more, the tag's under 10 ms.
//
// The table is written once per run in a temporary folder (kept and reused
// with BROWSE_BENCH_DIR set). Runs offscreen.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/bench_folder.h"
#include "peldll/windows/browse_data.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/table.h"

namespace {

namespace fs = std::filesystem;

const uint32_t kRows = static_cast<uint32_t>(benchfolder::Size(1'000'000, 5'000));

QApplication& App() {
  static int argc = 1;
  static char name[] = "browse_filter_bench";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
  }();
  return *app;
}

// NAME C 20 (scattered), AMOUNT N 10.2 (0 to 999.99), REGION C 3.
void WriteRows(const std::string& path) {
  const struct {
    const char* name;
    char type;
    int length, decimals;
  } fields[] = {{"NAME", 'C', 20, 0}, {"AMOUNT", 'N', 10, 2}, {"REGION", 'C', 3, 0}};
  std::string header(32, '\0');
  header[0] = 0x03;
  header[1] = 124;
  header[2] = header[3] = 1;
  const uint32_t recordLength = 1 + 20 + 10 + 3;
  auto put = [&](size_t at, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) header[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  put(4, kRows, 4);
  put(8, 32 + 32 * 3 + 1, 2);
  put(10, recordLength, 2);
  for (const auto& f : fields) {
    std::string d(32, '\0');
    std::copy(f.name, f.name + std::strlen(f.name), d.begin());
    d[11] = f.type;
    d[16] = static_cast<char>(f.length);
    d[17] = static_cast<char>(f.decimals);
    header += d;
  }
  header += '\r';
  std::ofstream out(path, std::ios::binary);
  out << header;
  for (uint32_t r = 1; r <= kRows; ++r) {
    const uint64_t k = (static_cast<uint64_t>(r) * 7919u) % kRows + 1;
    out << ' ' << runtime::PadR("NAME" + runtime::StrZero(static_cast<double>(k), 7), 20)
        << runtime::Str((r % 100000) / 100.0, 10, 2) << (r % 4 == 0 ? "NSW" : "VIC");
  }
  out << '\x1A';
}

const std::string& TablePath() {
  static const std::string path = [] {
    std::string folder;
    if (const char* kept = std::getenv("BROWSE_BENCH_DIR")) {
      folder = kept;
      fs::create_directories(folder);
    } else {
      std::string tmpl = (fs::temp_directory_path() / "glass-browse-bench-XXXXXX").string();
      if (::mkdtemp(tmpl.data()) == nullptr) std::abort();
      folder = benchfolder::RemoveAtExit(tmpl);
    }
    const std::string p = folder + "/clients.dbf";
    if (!fs::exists(folder + "/clients.cdx")) {
      WriteRows(p);
      xbase::Table t;
      xbase::OpenOptions exclusive;
      exclusive.shared = false;
      if (!t.open(p, exclusive).ok() || !t.createOrder({"NAME", "NAME", "", false, false}).ok() ||
          !t.createOrder({"UNAME", "UPPER(NAME)", "", false, false}).ok())
        std::abort();
    }
    return p;
  }();
  return path;
}

class CLIENTS : public peldll::BrowseData {
 public:
  explicit CLIENTS(xbase::DataServer* clients) : BrowseData(nullptr, clients) {
    setWindowTitle("Clients");
    oGrid->use(clients, {"NAME", "AMOUNT", "REGION"});
    oGrid->getColumn("NAME")->setCaption("Name");
    oGrid->getColumn("AMOUNT")->setCaption("Amount");
    oGrid->SetColorCondition({});
    oGrid->SetWindow({{"NAME", 0, 1, "NAME"}}, {}, 0);
    setAMenu({4});
  }
};

struct Window {
  Window() {
    App();
    if (!table.open(TablePath()).ok() || !table.setOrder("NAME")) std::abort();
    list = std::make_unique<CLIENTS>(&table);
    list->resize(800, 490);
    list->show();
    QCoreApplication::processEvents();
  }
  ~Window() {
    list->Browser()->use(nullptr);
    list.reset();
  }
  // Filter Set through the search dialog's condition on a column.
  void Filter(int op, runtime::Value value, int column = 2) {
    peldll::SetSearchDialogRunner([=](const peldll::SearchRequest& r) { r.receiver->FilterPut({column, op, value}); });
    list->FilterSet();
    peldll::SetSearchDialogRunner(nullptr);
  }
  xbase::Table table;
  std::unique_ptr<CLIENTS> list;
};

Window& Shared() {
  static Window w;
  return w;
}

void BM_FilterNoRowPasses(benchmark::State& state) {
  Window& w = Shared();
  for (auto _ : state) {
    w.Filter(3, 5000.0);  // Amount > 5000: none
    benchmark::DoNotOptimize(w.list->Browser()->rowWindow()->rows().size());
    state.PauseTiming();
    if (!w.list->Browser()->rowWindow()->rows().empty()) state.SkipWithError("rows passed");
    w.list->FilterRemove();
    state.ResumeTiming();
  }
}

void BM_FilterFewRowsPass(benchmark::State& state) {
  Window& w = Shared();
  for (auto _ : state) {
    w.Filter(3, 999.0);  // Amount > 999: about one row in a thousand
    benchmark::DoNotOptimize(w.list->Browser()->rowWindow()->rows().size());
    state.PauseTiming();
    w.list->FilterRemove();
    state.ResumeTiming();
  }
}

void BM_LastRowUnderFilter(benchmark::State& state) {
  Window& w = Shared();
  w.Filter(3, 999.0);
  for (auto _ : state) {
    QTest::keyClick(w.list->Browser()->dataViewport(), Qt::Key_End, Qt::ControlModifier);
    benchmark::DoNotOptimize(w.list->Browser()->currentRecno());
    state.PauseTiming();
    w.list->Browser()->goTop();
    state.ResumeTiming();
  }
  w.list->FilterRemove();
}

// Ctrl+End with no filter: the tag's last entry, a page of rows back from it.
// first_ms: the first, just after the list opened (what a user meets).
void BM_LastRow(benchmark::State& state) {
  Window& w = Shared();
  double first = -1;
  for (auto _ : state) {
    const auto began = std::chrono::steady_clock::now();
    QTest::keyClick(w.list->Browser()->dataViewport(), Qt::Key_End, Qt::ControlModifier);
    benchmark::DoNotOptimize(w.list->Browser()->currentRecno());
    state.PauseTiming();
    if (first < 0) first = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    w.list->Browser()->goTop();
    state.ResumeTiming();
  }
  state.counters["first_ms"] = first;
}

// Name Is Equal To 'name0001234': the UNAME tag holds the part it fixes.
void BM_FilterByIndex(benchmark::State& state) {
  Window& w = Shared();
  for (auto _ : state) {
    w.Filter(1, runtime::Value("name000123"), 1);
    benchmark::DoNotOptimize(w.list->Browser()->rowWindow()->rows().size());
    state.PauseTiming();
    if (w.list->Browser()->rowWindow()->rows().size() != 10) state.SkipWithError("not the ten rows");
    w.list->FilterRemove();
    state.ResumeTiming();
  }
}

BENCHMARK(BM_FilterNoRowPasses)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FilterByIndex)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FilterFewRowsPass)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LastRowUnderFilter)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LastRow)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
