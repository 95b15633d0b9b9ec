// The report kit's speed aim: a 10,000-row grouped list (the grouped-list
// example layout, 20 departments of 500 rows, with group and grand totals)
// renders to PDF in under 5 seconds, from reading the layout and its work
// table to the finished file. Also timed apart: the rendering alone and the
// spreadsheet export. Run by hand (not by CI).
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "platform/report/report.h"
#include "platform/xbase/table.h"

namespace {

constexpr int kRows = 10000;
constexpr int kDepartments = 20;

// The grouped-list example's work table, departments interleaved so that
// the layout's sort has them to bring together.
std::string MakeTable(const QTemporaryDir& dir) {
  const std::string path = dir.path().toStdString() + "/repsoh.dbf";
  xbase::TableSpec spec;
  spec.fields = {{"DEPT", 'C', 20, 0}, {"PRODUCTREF", 'N', 6, 0}, {"PRODUCT", 'C', 40, 0},
                 {"QTY", 'N', 8, 0},   {"PRICE", 'N', 10, 2},     {"REORDER", 'N', 6, 0}};
  if (!xbase::Table::Create(path, spec).ok()) std::abort();
  xbase::Table t;
  xbase::OpenOptions exclusive;
  exclusive.shared = false;
  if (!t.open(path, exclusive).ok()) std::abort();
  for (int i = 0; i < kRows; ++i) {
    const int d = i % kDepartments;
    const bool written = t.append() && t.fieldPut(1, runtime::Value("Department " + std::to_string(d + 1))) &&
                         t.fieldPut(2, runtime::Value(i + 1)) &&
                         t.fieldPut(3, runtime::Value("Product number " + std::to_string(i + 1) + " of the bench")) &&
                         t.fieldPut(4, runtime::Value(i % 13)) && t.fieldPut(5, runtime::Value(10.0 + (i % 97) * 0.25)) &&
                         t.fieldPut(6, runtime::Value(3));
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

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
