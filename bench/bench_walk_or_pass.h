#pragma once
// Whether a run that chooses between walking a tag and passing its files
// chose well: the run as its rule chooses (chosen_s), beside the same run
// made to pass the files after its first rows (pass_s) and made to walk the
// tag alone (walk_s), and a bare sequential read of the files it passes
// (read_s). Each is made once before it is timed, warm (from the page
// cache) or cold (the folder's pages dropped first). wrong is 1 when the
// choice took half as long again as the better of the two and a twentieth
// of a second more (below that, a busy machine's noise), so a rule that
// chooses badly shows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_first_page.h"
#include "didodevo/reports/table_scan.h"

namespace benchfolder {

// run(year) makes the run over a year (true) or a month and gives its rows.
inline void WalkOrPass(benchmark::State& state, const std::string& folder, const std::vector<std::string>& files,
                       const std::function<size_t(bool year)>& run) {
  using didodevo::reports::SetWalkThenPass;
  using didodevo::reports::WalkThenPass;
  const bool cold = state.range(0) == 1;
  const bool year = state.range(1) == 1;
  const WalkThenPass rule = didodevo::reports::WalkThenPassNow();
  size_t rows = 0;
  auto timed = [&](WalkThenPass made) {
    (void)SetWalkThenPass(made);
    // Each made once first, so that the three start alike (what the
    // process keeps between runs made), then timed from the page cache or
    // from the disk.
    rows = run(year);
    if (cold) benchfirstpage::DropPages(folder);
    const auto began = std::chrono::steady_clock::now();
    rows = run(year);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    (void)SetWalkThenPass(rule);
    return s;
  };
  double chosen = 0, pass = 0, walk = 0, read = 0;
  for (auto _ : state) {
    chosen = timed(rule);
    pass = timed({rule.firstRows, 0});  // every period passed after its first rows
    walk = timed({0, 2});               // none
    if (cold) benchfirstpage::DropPages(folder);
    uint64_t bytes = 0;
    read = benchfirstpage::SequentialPass(folder, files, &bytes);
  }
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["chosen_s"] = chosen;
  state.counters["pass_s"] = pass;
  state.counters["walk_s"] = walk;
  state.counters["read_s"] = read;
  const double best = std::min(pass, walk);
  state.counters["wrong"] = chosen > 1.5 * best && chosen - best > 0.05 ? 1 : 0;
}

}  // namespace benchfolder
