// A tag chosen as a command chooses it (a shared opening, its order set,
// the first row, the close) on the real tables' tag lists, INVOICE's 32 and
// DELIVERY's 38, with 200,000 rows each:
// - BM_ChooseTagPlaced: a tag with a FOR condition or a unique key placed
//   1st, 24th, 25th or last on the list, the folder quiet (one commit of
//   this program's before). Each placing should cost what the first does:
//   "checks" and "rows_read" are the counts of the tag against its table
//   and the records they read, an opening.
// - BM_ChooseAfterAnotherProgram: the FOR tag placed last, the index changed
//   by another program every `every` openings (its version counter moved,
//   as every engine's writer moves it), by openings that read and write or
//   only read: once a change for the whole folder, whoever opens.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <tuple>

#include "bench/bench_data_folder.h"
#include "bench/bench_folder.h"
#include "bench/bench_index_counter.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "platform/runtime/date.h"
#include "platform/xbase/table.h"

namespace {

using runtime::Date;
using runtime::Value;

const long kRows = benchfolder::Size(200'000, 2'000);
const Date kDay = Date::FromYmd(2026, 6, 1);

enum Which { kInvoice = 0, kDelivery = 1 };
enum Kind { kFor = 0, kUnique = 1 };

// The tag moved: one of the list's own with a FOR condition, or one of its
// plain tags made unique.
const char* TagOf(int which, int kind) {
  if (which == kInvoice) return kind == kFor ? "URGENT" : "CLIORD";
  return kind == kFor ? "RUNREF" : "DDATE";
}

void InvoiceRow(xbase::Table& t, long i) {
  (void)t.fieldPut("ORDER", static_cast<double>(i));
  (void)t.fieldPut("CLIENTREF", static_cast<double>(1 + i % 2000));
  (void)t.fieldPut("TOBEDEL", Value(kDay.addDays(static_cast<int>(i % 700))));
  if (i % 4 != 0) (void)t.fieldPut("PRINTEDC", Value(kDay.addDays(static_cast<int>(i % 700) - 3)));
  if (i % 11 == 4) (void)t.fieldPut("URGENT", Value(true));
}

void DeliveryRow(xbase::Table& t, long i) {
  (void)t.fieldPut("ORDER", static_cast<double>(1 + i / 5));
  (void)t.fieldPut("PRODUCTREF", static_cast<double>(1 + i % 200));
  if (i % 3 != 0) (void)t.fieldPut("DELDATE", Value(kDay.addDays(static_cast<int>(i % 900))));
  if (i % 4 == 1) {
    (void)t.fieldPut("RUNREF", static_cast<double>(1 + i / 40));
    (void)t.fieldPut("RUNSEQ", static_cast<double>(i % 40));
  }
}

// The table's path in a folder of its own, the tag placed (1-based; 0: last)
// on its list; "" when it could not be made.
const std::string& TableWith(int which, int kind, int place) {
  static std::map<std::tuple<int, int, int>, std::string> made;
  const auto key = std::make_tuple(which, kind, place);
  if (const auto it = made.find(key); it != made.end()) return it->second;
  const peldll::TableDesc& desc =
      which == kInvoice ? didodevo::INVOICE::Description() : didodevo::DELIVERYBASE::Description();
  xbase::TableSpec spec = desc.Spec();
  std::vector<xbase::TagSpec>& tags = spec.indexes[0].tags;
  const auto at =
      std::find_if(tags.begin(), tags.end(), [&](const xbase::TagSpec& t) { return t.name == TagOf(which, kind); });
  std::string path;
  if (at != tags.end()) {
    xbase::TagSpec tag = *at;
    if (kind == kUnique) tag.unique = true;
    tags.erase(at);
    const size_t to = place == 0 ? tags.size() : std::min<size_t>(static_cast<size_t>(place - 1), tags.size());
    tags.insert(tags.begin() + static_cast<ptrdiff_t>(to), tag);
    const std::string what = std::string(which == kInvoice ? "INVOICE" : "DELIVERY") + " with " + tag.name +
                             " placed " + (place == 0 ? std::string("last") : std::to_string(place));
    const std::string folder = benchfolder::MakeDataFolder("glass-tagchoice", what, [&](const std::string& f) {
      if (!xbase::Table::Create(f + spec.file, spec).ok()) return false;
      if (!benchfolder::AppendUnindexed(f + spec.file, static_cast<int>(kRows), [&](xbase::Table& t, int i) {
            which == kInvoice ? InvoiceRow(t, i) : DeliveryRow(t, i);
            return true;
          }))
        return false;
      // A workstation's commit: the folder in use, its change log there.
      xbase::Table t;
      return t.open(f + spec.file).ok() && t.goTo(1) && t.lockRecord() && t.fieldPut("ORDER", Value(1.0)) &&
             t.commit().ok() && t.unlock();
    });
    if (!folder.empty()) path = folder + spec.file;
  }
  return made.emplace(key, path).first->second;
}

// Another program's change of the table's index.
bool BumpIndexCounter(const std::string& dbf) {
  const std::string stem = dbf.substr(0, dbf.size() - 3);
  return benchfolder::BumpIndexCounter(stem + "CDX") || benchfolder::BumpIndexCounter(stem + "cdx");
}

bool Choose(const std::string& path, const char* tag, bool readOnly) {
  xbase::Table t;
  if (!t.open(path, {.readOnly = readOnly}).ok() || !t.setOrder(std::string_view(tag))) return false;
  t.goTop();
  return t.status().ok();
}

void Counters(benchmark::State& state, uint64_t checks, uint64_t rows) {
  state.counters["checks"] = benchmark::Counter(static_cast<double>(checks), benchmark::Counter::kAvgIterations);
  state.counters["rows_read"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kAvgIterations);
  struct rusage ru {};
  (void)::getrusage(RUSAGE_SELF, &ru);
  state.counters["peak_MiB"] = static_cast<double>(ru.ru_maxrss) / 1024.0;
}

// Args: table (0 INVOICE, 1 DELIVERY), kind (0 FOR, 1 unique), place.
void BM_ChooseTagPlaced(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0)), kind = static_cast<int>(state.range(1));
  const int place = static_cast<int>(state.range(2));
  const std::string& path = TableWith(which, kind, place);
  if (path.empty()) return state.SkipWithError("the table could not be made");
  const char* tag = TagOf(which, kind);
  if (!Choose(path, tag, false)) return state.SkipWithError("the tag could not be chosen");
  const uint64_t checks = xbase::TagCountsTaken(), rows = xbase::TagRowsRead();
  for (auto _ : state)
    if (!Choose(path, tag, false)) return state.SkipWithError("the tag could not be chosen");
  Counters(state, xbase::TagCountsTaken() - checks, xbase::TagRowsRead() - rows);
  state.SetLabel(std::string(which == kInvoice ? "INVOICE " : "DELIVERY ") + tag + " placed " +
                 (place == 0 ? std::string("last") : std::to_string(place)));
}

// Args: table, 1: openings that only read, every: openings between changes.
void BM_ChooseAfterAnotherProgram(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  const bool readOnly = state.range(1) != 0;
  const long every = state.range(2);
  const std::string& path = TableWith(which, kFor, 0);
  if (path.empty()) return state.SkipWithError("the table could not be made");
  const char* tag = TagOf(which, kFor);
  const uint64_t checks = xbase::TagCountsTaken(), rows = xbase::TagRowsRead();
  long n = 0;
  for (auto _ : state) {
    if (n++ % every == 0) {
      state.PauseTiming();
      const bool bumped = BumpIndexCounter(path);
      state.ResumeTiming();
      if (!bumped) return state.SkipWithError("the index could not be changed");
    }
    if (!Choose(path, tag, readOnly)) return state.SkipWithError("the tag could not be chosen");
  }
  Counters(state, xbase::TagCountsTaken() - checks, xbase::TagRowsRead() - rows);
  state.SetLabel(std::string(readOnly ? "read-only" : "read-write") + ", a change every " + std::to_string(every) +
                 " openings");
}

void Placings(benchmark::internal::Benchmark* b) {
  for (int which : {kInvoice, kDelivery})
    for (int kind : {kFor, kUnique})
      for (int place : {1, 24, 25, 0}) b->Args({which, kind, place});
}

BENCHMARK(BM_ChooseTagPlaced)->Apply(Placings)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChooseAfterAnotherProgram)
    ->Args({kInvoice, 0, 10})
    ->Args({kInvoice, 1, 10})
    ->Args({kDelivery, 0, 10})
    ->Args({kDelivery, 1, 10})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
