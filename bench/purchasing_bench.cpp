// The purchasing speed aims, run by hand (not by CI): on a folder of
// 100,000 purchase orders and 500,000 items, the purchase order list opens
// with its first rows painted under 0.2 s, and a purchase order of 50
// items is received into stock (the whole order in one change, each item
// with its movement and ledger row) under 0.5 s; and an item number is taken for a
// new line beside them. The folder is built once in /tmp
// (GLASS_BENCH_POS / GLASS_BENCH_PO_ITEMS give smaller counts).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/bench_folder.h"
#include "bench/bench_flushes.h"
#include "bench/bench_tables.h"
#include "didodevo/data/purchasing/pitems.h"
#include "didodevo/data/purchasing/po_receipt.h"
#include "didodevo/data/purchasing/purchase_order.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/data/stock/stock_level.h"
#include "didodevo/data/stock/stock_size.h"
#include "didodevo/data/stock/store.h"
#include "didodevo/purchasing/purchasing_receive.h"
#include "didodevo/purchasing/windows/purchase_order_windows.h"
#include "helpers/pel3dll/counters.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/tables/supplier.h"
#include "peldll/tables/table_desc.h"
#include "platform/xbase/table.h"

namespace {

namespace fs = std::filesystem;

QApplication& App() {
  static int argc = 1;
  static char name[] = "purchasing_bench";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
  }();
  return *app;
}

constexpr long kSuppliers = 1000;
constexpr long kSizes = 200;
// Purchase orders kept open with 50 items each, one received per run.
constexpr long kReceivable = 30;
constexpr long kLines = 50;

long Orders() { return benchfolder::Count("GLASS_BENCH_POS", benchfolder::Size(100'000, 1'000)); }

const std::string& Folder() {
  static const std::string folder = [] {
    const long orders = Orders();
    const long items = benchfolder::Count("GLASS_BENCH_PO_ITEMS", benchfolder::Size(500'000, 5'000));
    const fs::path p = fs::temp_directory_path() / "glass-bench-purchasing";
    fs::remove_all(p);
    benchfolder::RemoveAtExit(p.string());
    fs::create_directories(p);
    const std::string f = p.string() + "/";
    pel3dll::SetDataPath(f);
    const runtime::Date today = runtime::Date::Today();
    benchfolder::Fill(f, peldll::Supplier::Description(), kSuppliers, [](xbase::Table& t, long i) {
      (void)t.fieldPut("SREFNUM", static_cast<double>(i + 1));
      (void)t.fieldPut("SUPPNAME", "SUPPLIER " + std::to_string(i + 1));
    });
    benchfolder::Fill(f, didodevo::STOCK::Description(), 100, [](xbase::Table& t, long i) {
      (void)t.fieldPut("PRODUCTREF", static_cast<double>(i + 1));
      (void)t.fieldPut("TYPE", 1.0);
      (void)t.fieldPut("PURCHASE", 20.0);
    });
    benchfolder::Fill(f, didodevo::STOCKSIZE::Description(), kSizes, [](xbase::Table& t, long i) {
      (void)t.fieldPut("PRODUCTREF", static_cast<double>(1 + i % 100));
      (void)t.fieldPut("ITEMCODE", static_cast<double>(i + 1));
      (void)t.fieldPut("HEIGHT", 2000.0);
      (void)t.fieldPut("WIDTH", 1000.0 + i);
      (void)t.fieldPut("QUANTITY", 10.0);
      (void)t.fieldPut("ONORDER", 99999.0);
    });
    benchfolder::Fill(f, didodevo::PURCHASEORDER::Description(), orders + kReceivable, [&](xbase::Table& t, long i) {
      (void)t.fieldPut("PREFNUM", static_cast<double>(i + 1));
      (void)t.fieldPut("SREFNUM", static_cast<double>(1 + i % kSuppliers));
      (void)t.fieldPut("DATEENT", runtime::Value(today.addDays(-static_cast<int>(i % 700))));
      (void)t.fieldPut("BAL", 100.0 + i % 900);
      if (i % 3 == 0) (void)t.fieldPut("RECDATE", runtime::Value(today.addDays(-static_cast<int>(i % 600))));
    });
    benchfolder::Fill(f, didodevo::PITEMS::Description(), items + kReceivable * kLines, [&](xbase::Table& t, long i) {
      // The last purchase orders get the items to receive.
      const bool receivable = i >= items;
      const long order = receivable ? orders + 1 + (i - items) / kLines : 1 + i / 5 % orders;
      (void)t.fieldPut("PREFNUM", static_cast<double>(order));
      (void)t.fieldPut("SREFNUM", static_cast<double>(1 + order % kSuppliers));
      (void)t.fieldPut("DELREF", static_cast<double>(i + 1));
      (void)t.fieldPut("PRODUCTREF", static_cast<double>(1 + i % 100));
      (void)t.fieldPut("ITEMCODE", static_cast<double>(1 + i % kSizes));
      (void)t.fieldPut("QUANT", 1.0 + i % 9);
      (void)t.fieldPut("UCOST", 25.0);
      (void)t.fieldPut("METRES", 2.0 * (1 + i % 9));
      (void)t.fieldPut("CREDIT", 50.0 * (1 + i % 9));
    });
    for (const peldll::TableDesc* d :
         {&didodevo::STORE::Description(), &didodevo::STOCKLVL::Description(), &didodevo::PORECEIPT::Description()}) {
      xbase::TableSpec spec = d->Spec();
      (void)xbase::Table::Create(f + spec.file, spec);
    }
    benchfolder::Fill(f, didodevo::GLASS::Description(), 1, [&](xbase::Table& t, long) {
      (void)t.fieldPut("PREFNUM", static_cast<double>(orders + kReceivable));
    });
    benchfolder::Fill(f, didodevo::GCP::Description(), 1, [&](xbase::Table& t, long) {
      (void)t.fieldPut("STOCKPRICE", true);
      // The item numbers stand past every line's.
      (void)t.fieldPut("DELREF", static_cast<double>(items + kReceivable * kLines));
    });
    return f;
  }();
  return folder;
}

// The list opened and its first rows painted.
void BM_OpenPurchaseOrderList(benchmark::State& state) {
  App();
  Folder();
  for (auto _ : state) {
    didodevo::purchasing::PURCHASEORDERLIST list(nullptr);
    list.resize(1200, 700);
    list.show();
    QPixmap shown = list.grab();
    benchmark::DoNotOptimize(shown);
  }
}

// A purchase order of 50 items received whole.
void BM_Receive50Items(benchmark::State& state) {
  Folder();
  long next = Orders() + 1;
  benchfolder::FlushCount flushes(state);
  for (auto _ : state) {
    const didodevo::purchasing::TagResult r = didodevo::purchasing::TagAllItems(static_cast<double>(next++));
    if (r.received != kLines || !r.stamped) state.SkipWithError("not every item was received");
  }
}

// An item number taken for a new line: the lines hold their numbers with
// no tag on them, so the first take in a folder reads every line (what it
// read is kept), and a later take only the lines appended since.
void TakeItemNumber(benchmark::State& state, bool first) {
  const std::string& folder = Folder();
  didodevo::GCP gcp;
  if (!gcp.isOpen() || !gcp.goTop()) return state.SkipWithError("no counters");
  for (auto _ : state) {
    if (first) {
      state.PauseTiming();
      fs::remove_all(folder + "counters");
      state.ResumeTiming();
    }
    std::string refusal;
    if (pel3dll::TakeReference(gcp, "DELREF", 1, &refusal) <= 0) return state.SkipWithError(refusal.c_str());
  }
}
void BM_ItemNumberFirstTake(benchmark::State& state) { TakeItemNumber(state, true); }
void BM_ItemNumberTake(benchmark::State& state) { TakeItemNumber(state, false); }

}  // namespace

BENCHMARK(BM_ItemNumberFirstTake)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ItemNumberTake)->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenPurchaseOrderList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Receive50Items)->Iterations(kReceivable)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
