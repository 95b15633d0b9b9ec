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

// The milliseconds of one bare flush in folder at this moment: a page
// written to a file of its own and fdatasync'd, the middle of five tries.
// Beside a case's time it tells a busy disk from a slow change.
inline double BareFlushMs(const std::string& folder) {
  const std::string path = folder + "/bare-flush.tmp";
  std::vector<double> ms;
  const std::vector<char> page(4096, 'x');
  for (int i = 0; i < 5; ++i) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    const bool written = ::write(fd, page.data(), page.size()) == static_cast<ssize_t>(page.size());
    const auto began = std::chrono::steady_clock::now();
    const bool flushed = written && ::fdatasync(fd) == 0;
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count());
    ::close(fd);
    if (!flushed) {
      ::unlink(path.c_str());
      return -1;
    }
  }
  ::unlink(path.c_str());
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

// Sets the case's "bare_flush_ms" counter (see BareFlushMs).
inline void CountBareFlush(benchmark::State& state, const std::string& folder) {
  state.counters["bare_flush_ms"] = BareFlushMs(folder);
}

}  // namespace benchfolder
