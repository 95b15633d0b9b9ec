// What the rollback journal of a scoped change costs: a change of 1, 10 and
// 100 records of a 100,000-row table with two tags, with the journal (the
// records' bytes written and flushed before the first write, every table
// flushed before the journal goes) and without it; and the roll-back of a
// hot journal of 100 records (aim: under 50 ms).
//
// The tagging and order item benchmarks (tagging_bench, order_items_bench)
// run their changes with the journal on, as the program does.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_folder.h"
#include "helpers/pel3dll/record_lock.h"
#include "helpers/pel3dll/scoped_change.h"
#include "platform/xbase/change_journal.h"
#include "platform/xbase/table.h"

namespace {

namespace fs = std::filesystem;
using runtime::Value;

const uint32_t kRows = static_cast<uint32_t>(benchfolder::Size(100000, 2000));

class Folder {
 public:
  Folder() {
    path_ = (fs::temp_directory_path() / ("journal-bench-" + std::to_string(::getpid()))).string();
    fs::create_directories(path_);
    xbase::TableSpec spec;
    spec.fields = {{"NAME", 'C', 20, 0}, {"CODE", 'N', 10, 0}, {"AMOUNT", 'N', 12, 2}};
    spec.indexes.push_back({"", {{"NAME", "NAME", "", false, false}, {"CODE", "CODE", "", false, false}}});
    table_ = path_ + "/ROWS.dbf";
    (void)xbase::Table::Create(table_, spec, {.overwrite = true});
    xbase::Table t;
    xbase::OpenOptions exclusive;
    exclusive.shared = false;
    (void)t.open(table_, exclusive);
    for (uint32_t i = 1; i <= kRows; ++i) {
      (void)t.append();
      (void)t.fieldPut("NAME", Value("ROW" + std::to_string(i * 7919u % 1000003u)));
      (void)t.fieldPut("CODE", Value(static_cast<double>(i)));
    }
    (void)t.commit();
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const std::string& table() const { return table_; }
  const std::string& path() const { return path_; }

 private:
  std::string path_, table_;
};

Folder& Shared() {
  static Folder folder;
  return folder;
}

// A change of state.range(0) records at random places, the journal on when
// state.range(1) is 1: each record's amount and code moved (both keyed).
void BM_Change(benchmark::State& state) {
  Folder& f = Shared();
  pel3dll::SetLockPause([](int) {});
  pel3dll::SetJournalled(state.range(1) != 0);
  xbase::Table t;
  (void)t.open(f.table());
  std::mt19937 random(7);
  std::uniform_int_distribution<uint32_t> pick(1, kRows);
  double bump = 0;
  for (auto _ : state) {
    pel3dll::ScopedChange c(nullptr);
    std::vector<uint32_t> recs;
    for (int64_t i = 0; i < state.range(0); ++i) {
      const uint32_t r = c.lock(t, pick(random));
      if (r != 0) recs.push_back(r);
    }
    bump += 1;
    for (uint32_t r : recs) {
      (void)c.put(t, r, "AMOUNT", Value(bump));
      (void)c.put(t, r, "CODE", Value(static_cast<double>(r) + kRows * (static_cast<int>(bump) % 3)));
    }
    if (!c.commit()) state.SkipWithError("the change failed");
  }
  pel3dll::SetJournalled(true);
  state.SetLabel(state.range(1) != 0 ? "journal" : "no journal");
}
BENCHMARK(BM_Change)
    ->ArgsProduct({{1, 10, 100}, {0, 1}})
    ->ArgNames({"records", "journal"})
    ->Unit(benchmark::kMillisecond);

// The roll-back of a hot journal of 100 records whose change wrote them
// all: every record put back through the engine with its keys, then the
// journal removed.
void BM_RecoverHotJournalOf100(benchmark::State& state) {
  Folder& f = Shared();
  xbase::Table t;
  (void)t.open(f.table());
  std::mt19937 random(11);
  std::uniform_int_distribution<uint32_t> pick(1, kRows);
  for (auto _ : state) {
    state.PauseTiming();
    {
      xbase::ChangeJournal journal;
      std::vector<uint32_t> recs;
      for (int i = 0; i < 100; ++i) {
        const uint32_t r = pick(random);
        if (!t.goTo(r) || !t.lockRecord()) continue;
        journal.add(t.path(), r, t.recordBytes(), false);
        recs.push_back(r);
      }
      for (uint32_t r : recs) {
        (void)t.goTo(r);
        (void)t.fieldPut("CODE", Value(static_cast<double>(r) + 3 * kRows));
      }
      (void)t.unlock();
      journal.keep();  // as its owner dying leaves it
    }
    state.ResumeTiming();
    const xbase::RecoveryReport report = xbase::RecoverJournals(f.path());
    if (report.restored != 1) state.SkipWithError("the journal was not rolled back");
  }
}
BENCHMARK(BM_RecoverHotJournalOf100)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
