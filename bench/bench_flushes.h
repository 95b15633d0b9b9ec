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

// A bare flush in folder: the median time of a 4 KiB write and its
// fdatasync, the least one wait on the disk costs there (0 when the file
// cannot be made). What a run's waits would cost at that flush is its
// waits times this.
inline double BareFlushMs(const std::string& folder, int times = 21) {
  const std::string path = folder + "/bare-flush.tmp";
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return 0;
  const std::string block(4096, 'x');
  std::vector<double> ms;
  for (int i = 0; i < times; ++i) {
    const auto start = std::chrono::steady_clock::now();
    if (::pwrite(fd, block.data(), block.size(), 0) != static_cast<ssize_t>(block.size()) || ::fdatasync(fd) != 0)
      break;
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  ::close(fd);
  ::unlink(path.c_str());
  if (ms.empty()) return 0;
  std::nth_element(ms.begin(), ms.begin() + ms.size() / 2, ms.end());
  return ms[ms.size() / 2];
}

}  // namespace benchfolder
