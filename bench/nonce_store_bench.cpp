// A peer request's nonce taken with few and with many nonces kept in the
// window (9,000 is a busy partner's five minutes): the take does not grow
// with their number (it was a stat of every kept nonce, 46 requests a
// second at 9,016). Run by hand.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "bench/bench_folder.h"
#include "helpers/pelweb/nonce_store.h"

namespace {

std::string Nonce(long n) {
  char text[40];
  std::snprintf(text, sizeof text, "%032lx", n);
  return text;
}

void BM_TakeNonce(benchmark::State& state) {
  char pattern[] = "/tmp/nonce_store_bench_XXXXXX";
  const std::string folder = benchfolder::RemoveAtExit(std::string(::mkdtemp(pattern))) + "/nonces";
  const int64_t now = std::time(nullptr);
  std::string error;
  long n = 0;
  for (; n < state.range(0); ++n) (void)pelweb::TakeNonce(folder, "glazier7", Nonce(n), now, now, error);
  for (auto _ : state) {
    if (!pelweb::TakeNonce(folder, "glazier7", Nonce(n++), now, now, error)) state.SkipWithError(error.c_str());
  }
}
BENCHMARK(BM_TakeNonce)->Arg(0)->Arg(benchfolder::Size(9000, 200))->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
