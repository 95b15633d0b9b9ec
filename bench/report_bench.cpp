// The report kit's speed aim: a 10,000-row grouped list (the grouped-list
// example layout, 20 departments of 500 rows, with group and grand totals)
// renders to PDF in under 5 seconds, from reading the layout and its work
// table to the finished file. Also timed apart: the rendering alone and the
// spreadsheet export.
//
// Its memory aim: the outputs render and write page by page, so the memory
// an export takes beyond the rows it reads stays the same whatever the row
// count. BM_ExportMemory reports, per output and row count, the peak
// resident memory the export adds ("output_MiB") next to what the bound
// work rows take ("rows_MiB"); BM_WholeDocumentMemory shows what holding
// the whole rendered document (the preview) takes, for comparison. Run by
// hand (not by CI).
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "bench/bench_folder.h"
#include "platform/report/report.h"
#include "platform/xbase/table.h"

namespace {

const int kRows = static_cast<int>(benchfolder::Size(10000, 200));
constexpr int kDepartments = 20;

// The grouped-list example's work table, departments interleaved so that
// the layout's sort has them to bring together.
std::string MakeTable(const QTemporaryDir& dir, int rows = kRows) {
  const std::string path = dir.path().toStdString() + "/repsoh.dbf";
  xbase::TableSpec spec;
  spec.fields = {{"DEPT", 'C', 20, 0}, {"PRODUCTREF", 'N', 6, 0}, {"PRODUCT", 'C', 40, 0},
                 {"QTY", 'N', 8, 0},   {"PRICE", 'N', 10, 2},     {"REORDER", 'N', 6, 0}};
  if (!xbase::Table::Create(path, spec).ok()) std::abort();
  xbase::Table t;
  xbase::OpenOptions exclusive;
  exclusive.shared = false;
  if (!t.open(path, exclusive).ok()) std::abort();
  for (int i = 0; i < rows; ++i) {
    const int d = i % kDepartments;
    const bool written = t.append() && t.fieldPut(1, runtime::Value("Department " + std::to_string(d + 1))) &&
                         t.fieldPut(2, runtime::Value(i + 1)) &&
                         t.fieldPut(3, runtime::Value("Product number " + std::to_string(i + 1) + " of the bench")) &&
                         t.fieldPut(4, runtime::Value(i % 13)) &&
                         t.fieldPut(5, runtime::Value(10.0 + (i % 97) * 0.25)) && t.fieldPut(6, runtime::Value(3));
    if (!written) std::abort();
  }
  t.close();
  return dir.path().toStdString();
}

std::string Layout() { return std::string(GLASS_SOURCE_DIR) + "/platform/report/examples/grouped_list.rpt"; }

void Open(report::Report& r, const std::string& folder) {
  if (!r.open(Layout(), folder).ok() || !r.connect().ok()) std::abort();
  r.setVariable("head1", runtime::Value("Clearview Glass Pty Ltd"));
  r.setVariable("head2", runtime::Value("Stock On Hand"));
  r.setVariable("pelfooter", runtime::Value("Glass Office - bench"));
}

void BM_GroupedListToPdf(benchmark::State& state) {
  QTemporaryDir dir;
  const std::string folder = MakeTable(dir);
  const std::string pdf = folder + "/list.pdf";
  int pages = 0;
  for (auto _ : state) {
    report::Report r;
    Open(r, folder);
    if (!r.exportTo(report::ExportKind::kPdf, pdf).ok()) std::abort();
    report::Document doc;
    state.PauseTiming();
    r.render(&doc);
    pages = static_cast<int>(doc.pages.size());
    state.ResumeTiming();
  }
  state.counters["pages"] = pages;
  state.counters["rows"] = kRows;
}
BENCHMARK(BM_GroupedListToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GroupedListRenderOnly(benchmark::State& state) {
  QTemporaryDir dir;
  report::Report r;
  Open(r, MakeTable(dir));
  for (auto _ : state) {
    report::Document doc;
    r.render(&doc);
    benchmark::DoNotOptimize(doc.pages.size());
  }
}
BENCHMARK(BM_GroupedListRenderOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GroupedListToSpreadsheet(benchmark::State& state) {
  QTemporaryDir dir;
  const std::string folder = MakeTable(dir);
  report::Report r;
  Open(r, folder);
  for (auto _ : state) {
    if (!r.exportTo(report::ExportKind::kSpreadsheet, folder + "/list.xlsx").ok()) std::abort();
  }
}
BENCHMARK(BM_GroupedListToSpreadsheet)->Unit(benchmark::kMillisecond)->Iterations(3);

// Resident memory of the process in KiB: now (VmRSS) or at its peak since
// the last ResetPeak (VmHWM).
long StatusKiB(const char* key) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::strlen(key) + 1);
  }
  return 0;
}
void ResetPeak() {
  malloc_trim(0);  // freed memory handed back, so that it is not reused unseen
  std::ofstream("/proc/self/clear_refs") << "5";
}
double MiB(long kib) { return kib / 1024.0; }

// state.range(0): rows; state.range(1): 0 PDF, 1 spreadsheet, 2 HTML.
void BM_ExportMemory(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const auto kind = static_cast<report::ExportKind>(state.range(1));
  QTemporaryDir dir;
  const std::string folder = MakeTable(dir, rows);
  const std::string out = folder + "/list.out";
  double rowsMiB = 0, outputMiB = 0;
  for (auto _ : state) {
    report::Report r;
    ResetPeak();
    const long before = StatusKiB("VmRSS:");
    Open(r, folder);
    const long connected = StatusKiB("VmRSS:");
    ResetPeak();
    const long start = StatusKiB("VmRSS:");
    if (!r.exportTo(kind, out).ok()) std::abort();
    outputMiB = MiB(StatusKiB("VmHWM:") - start);
    rowsMiB = MiB(connected - before);
  }
  state.counters["rows"] = rows;
  state.counters["rows_MiB"] = rowsMiB;
  state.counters["output_MiB"] = outputMiB;
}
BENCHMARK(BM_ExportMemory)
    ->ArgsProduct({{benchfolder::Size(10000, 200), benchfolder::Size(30000, 300), benchfolder::Size(100000, 400)},
                   {0, 1, 2}})
    ->ArgNames({"rows", "kind"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_WholeDocumentMemory(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  QTemporaryDir dir;
  const std::string folder = MakeTable(dir, rows);
  double documentMiB = 0;
  for (auto _ : state) {
    report::Report r;
    Open(r, folder);
    ResetPeak();
    const long start = StatusKiB("VmRSS:");
    report::Document doc;
    r.render(&doc);
    documentMiB = MiB(StatusKiB("VmHWM:") - start);
    benchmark::DoNotOptimize(doc.pages.size());
  }
  state.counters["rows"] = rows;
  state.counters["document_MiB"] = documentMiB;
}
BENCHMARK(BM_WholeDocumentMemory)
    ->Arg(benchfolder::Size(10000, 200))
    ->Arg(benchfolder::Size(30000, 300))
    ->Arg(benchfolder::Size(100000, 400))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
