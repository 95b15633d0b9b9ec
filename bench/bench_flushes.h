#pragma once
// The flushes (fdatasync, fsync) each iteration of a benchmark waited on,
// printed as "flushes" beside its time: on a network share each is a round
// trip to the file server, so the count compares where the time cannot.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "platform/xbase/flush_together.h"

namespace benchfolder {

class FlushCount {
 public:
  explicit FlushCount(benchmark::State& state) : state_(state), start_(xbase::FlushesMade()) {}
  ~FlushCount() {
    const double n = static_cast<double>(xbase::FlushesMade() - start_);
    state_.counters["flushes"] = benchmark::Counter(n, benchmark::Counter::kAvgIterations);
  }
  FlushCount(const FlushCount&) = delete;
  FlushCount& operator=(const FlushCount&) = delete;

 private:
  benchmark::State& state_;
  uint64_t start_;
};

}  // namespace benchfolder
