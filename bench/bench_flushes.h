#pragma once
// The flushes (fdatasync, fsync) each iteration of a benchmark waited on,
// printed as "flushes" beside its time, and the waits they were made in
// ("waits": files flushed together are waited on once): on a network share
// each is a round trip to the file server, so the counts compare where the
// time cannot.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/xbase/flush_together.h"

namespace benchfolder {

class FlushCount {
 public:
  explicit FlushCount(benchmark::State& state)
      : state_(state), start_(xbase::FlushesMade()), startWaits_(xbase::FlushWaits()) {}
  ~FlushCount() {
    const double n = static_cast<double>(xbase::FlushesMade() - start_);
    const double w = static_cast<double>(xbase::FlushWaits() - startWaits_);
    state_.counters["flushes"] = benchmark::Counter(n, benchmark::Counter::kAvgIterations);
    state_.counters["waits"] = benchmark::Counter(w, benchmark::Counter::kAvgIterations);
  }
  FlushCount(const FlushCount&) = delete;
  FlushCount& operator=(const FlushCount&) = delete;

 private:
  benchmark::State& state_;
  uint64_t start_;
  uint64_t startWaits_;
};

}  // namespace benchfolder
