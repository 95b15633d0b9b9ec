// Filtered lists as a user meets them: the production item list over
// DELIVERY and the order list over INVOICE, at the tables' real widths, a
// filter set and its first page painted, Ctrl+End to the last page, and the
// next page after another workstation's commit. Cases: no row passes, a few
// at the end, one in a thousand scattered, many (one in six), and a range
// of order numbers the list's own order tag serves (one in twenty); alone,
// and with another workstation committing every 100 ms. Each prints the
// time to the list's first answer (the rows found so far painted, while it
// may still be searching), to its whole first page (the search done), to
// the last page, and the bytes read for them.
//
// The aims on 1,000,000 items: the first answer within 50 ms in every case;
// the first page under 20 ms when many pass; the next move after another
// workstation's commit under 20 ms. GLASS_BENCH_ITEMS gives another count.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QPixmap>
#include <QTest>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/bench_folder.h"
#include "bench/bench_tables.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "peldll/windows/browse_data.h"
#include "platform/xbase/table.h"

namespace {

namespace fs = std::filesystem;

QApplication& App() {
  static int argc = 1;
  static char name[] = "filter_list_bench";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
  }();
  return *app;
}

long Items() { return benchfolder::Count("GLASS_BENCH_ITEMS", benchfolder::Size(1'000'000, 5'000)); }
long Orders() { return std::max(1L, Items() / 5); }

// Bytes this process has read through system calls (page cache included).
uint64_t BytesRead() {
  std::ifstream in("/proc/self/io");
  std::string key;
  uint64_t value = 0;
  while (in >> key >> value) {
    if (key == "rchar:") return value;
  }
  return 0;
}

// A table of desc filled without its tags, which are then built once.
template <class F>
void FillThenIndex(const std::string& folder, const peldll::TableDesc& desc, long rows, F cells) {
  xbase::TableSpec spec = desc.Spec();
  xbase::TableSpec bare = spec;
  bare.indexes.clear();
  if (!xbase::Table::Create(folder + spec.file, bare).ok()) std::abort();
  {
    xbase::Table t;
    if (!t.open(folder + spec.file, {.shared = false}).ok()) std::abort();
    for (long i = 0; i < rows; ++i) {
      if (!t.append()) std::abort();
      cells(t, i);
      if (!t.commit().ok()) std::abort();
    }
  }
  xbase::Table t;
  if (!t.open(folder + spec.file, {.shared = false}).ok()) std::abort();
  for (const auto& file : spec.indexes) {
    for (const xbase::TagSpec& tag : file.tags) {
      if (!t.createOrder(tag).ok()) std::abort();
    }
  }
}

// Fills folder f. Items: PIECES 1 to 6; LOCREF 7 on one in a thousand;
// NCRREF 5 on the last twenty. Orders: PRIORITY 10 to 89 (one in six above
// 76); CHECKED "FEW" on the last twenty; EMAILFLAG 3 on one in a thousand.
std::string Fill(const std::string& f);

// The folder, made once (or kept in GLASS_BENCH_FILTER_DIR and reused).
const std::string& Folder() {
  static const std::string folder = [] {
    if (const char* kept = std::getenv("GLASS_BENCH_FILTER_DIR")) {
      const std::string f = std::string(kept) + "/";
      if (fs::exists(f + "INVOICE.cdx") || fs::exists(f + "INVOICE.CDX")) return f;
      fs::create_directories(f);
      return Fill(f);
    }
    const fs::path p = fs::temp_directory_path() / ("glass-bench-filter-" + std::to_string(::getpid()));
    fs::remove_all(p);
    fs::create_directories(p);
    benchfolder::RemoveAtExit(p.string());
    return Fill(p.string() + "/");
  }();
  return folder;
}

std::string Fill(const std::string& f) {
  const long items = Items(), orders = Orders();
  FillThenIndex(f, didodevo::DELIVERYBASE::Description(), items, [&](xbase::Table& t, long i) {
    (void)t.fieldPut("ORDER", static_cast<double>(1 + (i * 7919) % orders));
    (void)t.fieldPut("DELREF", static_cast<double>(i + 1));
    (void)t.fieldPut("PIECES", 1.0 + i % 6);
    (void)t.fieldPut("TRANTYPE", 3.0);
    if (i % 1000 == 500) (void)t.fieldPut("LOCREF", 7.0);
    if (i >= items - 20) (void)t.fieldPut("NCRREF", 5.0);
  });
  FillThenIndex(f, didodevo::INVOICE::Description(), orders, [&](xbase::Table& t, long i) {
    (void)t.fieldPut("ORDER", static_cast<double>(1 + (i * 7919) % orders));
    (void)t.fieldPut("CLIENTREF", static_cast<double>(1 + i % 2000));
    (void)t.fieldPut("PRIORITY", static_cast<double>(10 + i % 80));
    (void)t.fieldPut("EMAILFLAG", static_cast<double>(i % 1000 == 500 ? 3 : 0));
    if (i >= orders - 20) (void)t.fieldPut("CHECKED", std::string("FEW"));
  });
  return f;
}

struct ListKind {
  const char* table;
  const char* order;
  const char* written;  // the field another workstation writes
  std::vector<std::string> columns;
  const char* conditions[4];  // none, few at the end, scattered, many
};

const ListKind kLists[] = {
    {"DELIVERY.DBF",
     "DORDER",
     "TRANTYPE",
     {"ORDER", "DELREF", "PIECES", "LOCREF", "NCRREF", "TRANTYPE"},
     {"PIECES > 100", "NCRREF = 5", "LOCREF = 7", "PIECES = 6"}},
    {"INVOICE.DBF",
     "IORDER",
     "BAL",
     {"ORDER", "CLIENTREF", "PRIORITY", "EMAILFLAG", "CHECKED"},
     {"PRIORITY > 100", "CHECKED = 'FEW'", "EMAILFLAG = 3", "PRIORITY > 76"}},
};
const char* const kCaseNames[] = {"none pass", "few at the end", "1 in 1,000 scattered", "many pass",
                                  "an order range of the tag"};

// Case c's condition; the last is a twentieth of the order numbers, from the middle.
std::string Condition(const ListKind& kind, int c) {
  if (c < 4) return kind.conditions[c];
  const long from = Orders() / 2, to = from + std::max(1L, Orders() / 20);
  return "ORDER >= " + std::to_string(from) + " .AND. ORDER < " + std::to_string(to);
}

class LIST : public peldll::BrowseData {
 public:
  LIST(xbase::DataServer* server, const std::vector<std::string>& columns) : BrowseData(nullptr, server) {
    setWindowTitle("List");
    oGrid->use(server, columns);
    oGrid->SetColorCondition({});
    setAMenu({4});
  }
};

// Another workstation: a commit every 100 ms to a field no filter reads.
class Writer {
 public:
  Writer(const std::string& path, const char* field, long rows) {
    pid_ = ::fork();
    if (pid_ != 0) return;
    xbase::Table t;
    if (!t.open(path).ok()) _exit(1);
    for (long n = 0;; ++n) {
      const uint32_t r = static_cast<uint32_t>(1 + (n * 104729) % rows);
      if (t.lockRecord(r) && t.goTo(r)) {
        if (!t.fieldPut(field, 3.0)) _exit(2);
        (void)t.unlock();
      }
      ::usleep(100'000);
    }
  }
  ~Writer() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }

 private:
  pid_t pid_ = -1;
};

double MsSince(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

void BM_FilteredList(benchmark::State& state) {
  App();
  const std::string& folder = Folder();
  const ListKind& kind = kLists[state.range(0)];
  const int c = static_cast<int>(state.range(1));
  const bool busy = state.range(2) != 0;
  const long rows = state.range(0) == 0 ? Items() : Orders();
  xbase::Table table;
  if (!table.open(folder + kind.table).ok() || !table.setOrder(kind.order)) std::abort();
  LIST list(&table, kind.columns);
  list.resize(1200, 700);
  list.show();
  QCoreApplication::processEvents();
  std::unique_ptr<Writer> writer;
  if (busy) writer = std::make_unique<Writer>(folder + kind.table, kind.written, rows);
  double answer = 0, first = 0, last = 0, next = 0, mib = 0;
  for (auto _ : state) {
    const uint64_t read0 = BytesRead();
    auto t0 = std::chrono::steady_clock::now();
    if (!table.setFilter(Condition(kind, c)).ok()) state.SkipWithError("filter refused");
    list.Browser()->goTop();
    QPixmap shown = list.grab();
    benchmark::DoNotOptimize(shown);
    answer += MsSince(t0);
    // The search goes on in the list's idle steps until the page is whole.
    while (list.Browser()->searching()) QCoreApplication::processEvents();
    shown = list.grab();
    first += MsSince(t0);
    t0 = std::chrono::steady_clock::now();
    QTest::keyClick(list.Browser()->dataViewport(), Qt::Key_End, Qt::ControlModifier);
    shown = list.grab();
    last += MsSince(t0);
    mib += static_cast<double>(BytesRead() - read0) / (1024.0 * 1024.0);
    // The next page once another workstation has committed (or not).
    state.PauseTiming();
    list.Browser()->goTop();
    if (busy) ::usleep(150'000);
    state.ResumeTiming();
    t0 = std::chrono::steady_clock::now();
    list.Browser()->skip(20);
    shown = list.grab();
    next += MsSince(t0);
    state.PauseTiming();
    table.clearFilter();
    list.Browser()->goTop();
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["first_answer_ms"] = answer / n;
  state.counters["first_page_ms"] = first / n;
  state.counters["last_page_ms"] = last / n;
  state.counters["next_move_ms"] = next / n;
  state.counters["MiB_read"] = mib / n;
  state.SetLabel(std::string(state.range(0) == 0 ? "items, " : "orders, ") + kCaseNames[c] +
                 (busy ? ", another workstation committing" : ", alone"));
  writer.reset();
  list.Browser()->use(nullptr);
}

}  // namespace

BENCHMARK(BM_FilteredList)
    ->ArgsProduct({{0, 1}, {0, 1, 2, 3, 4}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

BENCHMARK_MAIN();
