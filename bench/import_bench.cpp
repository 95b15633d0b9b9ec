// An import written as one change (pel3dll::ScopedChange): the post codes of
// a file of state.range(0) rows replacing a table of as many, and the same
// file into an empty table; a 50 MB file is some 1,500,000 rows (aim: well
// under a minute, memory bounded by a few hundred bytes a row). Prints the
// flushes an iteration waited on and the run's peak resident memory
// (peak_MB), and the same without the rollback journal. GLASS_BENCH_SMALL
// makes the files small.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/bench_flushes.h"
#include "bench/bench_folder.h"
#include "helpers/pel3dll/paths.h"
#include "helpers/pel3dll/scoped_change.h"
#include "peldll/tables/file_name.h"
#include "peldll/tables/post_code.h"
#include "platform/xbase/table.h"

namespace {

class Folder {
 public:
  Folder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "glass-import-bench-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr) std::abort();
    root_ = benchfolder::RemoveAtExit(tmpl + "/");
    data_ = root_ + "data/";
    std::filesystem::create_directories(data_);
    pel3dll::SetDataPath(data_);
    pel3dll::SetTempPath(root_ + "temp/");
  }
  // A fresh, empty post-code table.
  void Empty() const {
    xbase::CreateOptions options;
    options.overwrite = true;
    (void)xbase::Table::Create(data_ + peldll::GetcNameRule(peldll::Post_Code::Description().file),
                               peldll::Post_Code::Description().Spec(), options);
  }
  // A post-code file of rows lines after its heading; its path.
  std::string File(long rows) const {
    const std::string path = root_ + "codes" + std::to_string(rows) + ".csv";
    if (std::filesystem::exists(path)) return path;
    std::ofstream out(path, std::ios::binary);
    out << "Postcode,Suburb,State,Area\r\n";
    for (long i = 0; i < rows; ++i)
      out << (1000 + i % 9000) << ",\"SUBURB NUMBER " << i << "\"," << (i % 2 ? "NSW" : "VIC") << ',' << (i % 999)
          << "\r\n";
    return path;
  }

 private:
  std::string root_, data_;
};

Folder& Shared() {
  static Folder folder;
  return folder;
}

double PeakMb() {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return 0;
}

// state.range(1): 1 replaces a table of as many rows, 0 fills an empty one;
// state.range(2): 0 keeps no rollback journal, to show what it costs.
void BM_PostCodeImport(benchmark::State& state) {
  Folder& f = Shared();
  pel3dll::SetJournalled(state.range(2) != 0);
  const std::string file = f.File(state.range(0));
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
  benchfolder::FlushCount flushes(state);
  for (auto _ : state) {
    state.PauseTiming();
    f.Empty();
    if (state.range(1) != 0 && !peldll::Post_Code::Import(file).ok()) state.SkipWithError("the first import failed");
    state.ResumeTiming();
    int rows = 0;
    const xbase::Status s = peldll::Post_Code::Import(file, &rows);
    if (!s.ok() || rows != state.range(0)) state.SkipWithError(s.ok() ? "rows lost" : s.message().c_str());
  }
  pel3dll::SetJournalled(true);
  state.counters["peak_MB"] = PeakMb();
  state.counters["rows"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_PostCodeImport)
    ->ArgsProduct({{benchfolder::Size(10000, 200), benchfolder::Size(200000, 1000)}, {0, 1}, {1, 0}})
    ->ArgNames({"rows", "replacing", "journal"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
// The 50 MB file into an empty table.
BENCHMARK(BM_PostCodeImport)
    ->Args({benchfolder::Size(1500000, 2000), 0, 1})
    ->ArgNames({"rows", "replacing", "journal"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
