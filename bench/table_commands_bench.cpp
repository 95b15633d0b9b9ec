// The data file browser's bulk commands over a table of many rows, run by
// hand (not by CI): Replace of every row, Append From a table as large, and
// Remove Memo of a quarter of them, each one change with its journal. Each
// case builds its table once in /tmp, runs the command once and reports
// its time, the rows it changed and the process's peak memory (maxrss_kb).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_folder.h"
#include "peldll/datatools/table_commands.h"
#include "platform/xbase/table.h"

namespace {

long MaxRssKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

// A fresh folder with rows rows of NAME, QTY and a memo, opened as the
// browser opens it (exclusively); the source of Append From beside it.
struct Panes {
  std::string folder, path, source;
  explicit Panes(long rows) {
    char dir[] = "/tmp/glass-table-commands-XXXXXX";
    folder = benchfolder::RemoveAtExit(::mkdtemp(dir));
    path = folder + "/panes.dbf";
    source = folder + "/more.dbf";
    xbase::TableSpec spec;
    spec.fields = {{"NAME", 'C', 12, 0}, {"QTY", 'N', 10, 2}, {"NOTES", 'M', 10, 0}};
    for (const std::string& file : {path, source}) {
      (void)xbase::Table::Create(file, spec);
      xbase::Table t;
      (void)t.open(file, {.shared = false});
      for (long i = 0; i < rows; ++i) {
        (void)t.append();
        (void)t.fieldPut(1, runtime::Value(std::string("Pane ") + std::to_string(i)));
        (void)t.fieldPut(2, runtime::Value(static_cast<double>(i % 1000)));
        (void)t.fieldPut(3, runtime::Value(std::string("notes of the pane")));
      }
      (void)t.commit();
    }
  }
};

void Report(benchmark::State& state, const peldll::CommandResult& r) {
  if (!r.ok) state.SkipWithError(r.message.c_str());
  state.counters["rows"] = static_cast<double>(r.changed);
  state.counters["maxrss_kb"] = static_cast<double>(MaxRssKb());
}

void BM_ReplaceFieldPlus(benchmark::State& state) {
  Panes p(state.range(0));
  xbase::Table t;
  (void)t.open(p.path, {.shared = false});
  peldll::CommandResult r;
  for (auto _ : state)
    r = peldll::RunTableCommand(t, {peldll::kReplaceFieldPlus, {"QTY", "QTY", "1"}}, {true, "bench", {}});
  Report(state, r);
}
BENCHMARK(BM_ReplaceFieldPlus)->Arg(benchfolder::Size(20000, 2000))->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_AppendFrom(benchmark::State& state) {
  Panes p(state.range(0));
  xbase::Table t;
  (void)t.open(p.path, {.shared = false});
  peldll::CommandResult r;
  for (auto _ : state) r = peldll::RunTableCommand(t, {peldll::kAppendFrom, {p.source}}, {true, "bench", {}});
  Report(state, r);
}
BENCHMARK(BM_AppendFrom)->Arg(benchfolder::Size(20000, 2000))->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_RemoveMemo(benchmark::State& state) {
  Panes p(state.range(0));
  xbase::Table t;
  (void)t.open(p.path, {.shared = false});
  std::vector<uint32_t> recs;
  for (uint32_t r = 1; r <= static_cast<uint32_t>(state.range(0) / 4); ++r) recs.push_back(r);
  peldll::CommandResult r;
  for (auto _ : state) r = peldll::RemoveMemos(t, recs, {true, "bench", {}});
  Report(state, r);
}
BENCHMARK(BM_RemoveMemo)->Arg(benchfolder::Size(20000, 2000))->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
