// The order lists' speed aims: on a folder of
// 200,000 orders and 1,000,000 order items, each of the ten order list
// kinds opens with its first rows painted under 0.2 s, a find by customer
// order number or by client answers under 0.2 s, and an order is created
// under the branch settings lock under 20 ms. The folder is built once in
// /tmp (GLASS_BENCH_ORDERS / GLASS_BENCH_ITEMS give smaller counts).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/bench_folder.h"
#include "bench/bench_flushes.h"
#include "bench/bench_tables.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/orders/windows/order_find.h"
#include "didodevo/orders/windows/order_list.h"
#include "didodevo/orders/order_rules.h"
#include "helpers/pel2dll/scoped_change.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/tables/table_desc.h"
#include "platform/xbase/table.h"

namespace {

namespace fs = std::filesystem;

QApplication& App() {
  static int argc = 1;
  static char name[] = "orders_bench";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
  }();
  return *app;
}

const long kClients = benchfolder::Size(2000, 20);

long Orders() { return benchfolder::Count("GLASS_BENCH_ORDERS", benchfolder::Size(200'000, 500)); }

// The folder, made once: orders spread over clients and dates, a quarter in
// production, a tenth delivered, some invoiced; five items an order.
const std::string& Folder() {
  static const std::string folder = [] {
    const long orders = Orders();
    const long items = benchfolder::Count("GLASS_BENCH_ITEMS", benchfolder::Size(1'000'000, 2'500));
    const fs::path p = fs::temp_directory_path() / "glass-bench-orders";
    fs::remove_all(p);
    fs::create_directories(p);
    benchfolder::RemoveAtExit(p.string());
    const std::string f = p.string() + "/";
    pel3dll::SetDataPath(f);
    const runtime::Date today = runtime::Date::Today();
    benchfolder::Fill(f, didodevo::CLIENT::Description(), kClients, [](xbase::Table& t, long i) {
      (void)t.fieldPut("CLIENTREF", static_cast<double>(i + 1));
      (void)t.fieldPut("SEARCHNAME", "CLIENT " + std::to_string(i + 1));
    });
    benchfolder::Fill(f, didodevo::INVOICE::Description(), orders, [&](xbase::Table& t, long i) {
      const runtime::Date made = today.addDays(-static_cast<int>(i % 700));
      (void)t.fieldPut("ORDER", static_cast<double>(i + 1));
      (void)t.fieldPut("CLIENTREF", static_cast<double>(1 + i % kClients));
      (void)t.fieldPut("CUSTORDNO", "PO-" + std::to_string(i * 7919 % 1'000'003));
      (void)t.fieldPut("INVDATE", runtime::Value(made));
      (void)t.fieldPut("TOBEDEL", runtime::Value(made.addDays(5)));
      (void)t.fieldPut("PRIORITY", static_cast<double>(10 + i % 80));
      if (i % 4 == 0) (void)t.fieldPut("PRINTEDC", runtime::Value(made.addDays(1)));
      if (i % 10 == 0) (void)t.fieldPut("DELDATE", runtime::Value(made.addDays(4)));
      // Delivered orders: half of them invoiced, half delivered not invoiced.
      if (i % 40 == 0) (void)t.fieldPut("PRINTEDI", runtime::Value(made.addDays(6)));
      // In despatch not delivered; urgent ones in production.
      if (i % 7 == 3) (void)t.fieldPut("DINDESP", runtime::Value(made.addDays(3)));
      if (i % 11 == 4) (void)t.fieldPut("URGENT", runtime::Value(true));
      if (i % 3 == 0) (void)t.fieldPut("CHECKED", std::string("ANNE"));
      if (i % 50 == 0) (void)t.fieldPut("INTERNET", std::string("Internet"));
      (void)t.fieldPut("EMAILFLAG", static_cast<double>(i % 9 == 0 ? 1 : 0));
      (void)t.fieldPut("BAL", 100.0 + i % 500);
    });
    benchfolder::Fill(f, didodevo::DELIVERYBASE::Description(), items, [&](xbase::Table& t, long i) {
      (void)t.fieldPut("ORDER", static_cast<double>(1 + i / 5 % orders));
      (void)t.fieldPut("DELREF", static_cast<double>(i + 1));
      (void)t.fieldPut("PIECES", 1.0 + i % 6);
      (void)t.fieldPut("TRANTYPE", 3.0);
    });
    benchfolder::Fill(f, didodevo::GLASS::Description(), 1,
                      [&](xbase::Table& t, long) { (void)t.fieldPut("INVOICE", static_cast<double>(orders)); });
    benchfolder::Fill(f, didodevo::GCP::Description(), 1, [](xbase::Table&, long) {});
    return f;
  }();
  return folder;
}

// A list kind opened and its first rows painted.
void BM_OpenListKind(benchmark::State& state) {
  App();
  Folder();
  const int kind = static_cast<int>(state.range(0));
  // Each kind beside the others: "checks" and "rows_read" are the counts of
  // a tag against its table and the records they read, an opening (none
  // once the folder's tags were found whole, whichever the kind's tag).
  const uint64_t checks = xbase::TagCountsTaken(), rows = xbase::TagRowsRead();
  for (auto _ : state) {
    didodevo::orders::ORDERLIST list(nullptr, kind);
    list.resize(1200, 700);
    list.show();
    QPixmap shown = list.grab();
    benchmark::DoNotOptimize(shown);
  }
  state.counters["checks"] =
      benchmark::Counter(static_cast<double>(xbase::TagCountsTaken() - checks), benchmark::Counter::kAvgIterations);
  state.counters["rows_read"] =
      benchmark::Counter(static_cast<double>(xbase::TagRowsRead() - rows), benchmark::Counter::kAvgIterations);
  state.SetLabel(didodevo::orders::ListCaption(kind, 0));
}

// The find dialog's answer: the list re-sorted and on the order.
void BM_Find(benchmark::State& state) {
  App();
  Folder();
  didodevo::orders::ORDERLIST list(nullptr, 0);
  didodevo::orders::ORDERLISTFIND find(nullptr, &list.orders(), nullptr);
  long n = 0;
  bool found = true;
  for (auto _ : state) {
    if (state.range(0) == 0) {
      find.mCUSTORDNO->setText(
          QString::fromStdString("PO-" + std::to_string((n * 104729 % Orders()) * 7919 % 1'000'003)));
    } else {
      find.mCLIENTREF->setValue(runtime::Value(static_cast<double>(1 + n * 37 % kClients)));
    }
    found = find.Search() && found;
    find.mCUSTORDNO->clear();
    find.mCLIENTREF->setValue(runtime::Value(0.0));
    ++n;
  }
  state.SetLabel(state.range(0) == 0 ? "by customer order number" : "by client");
  if (!found) state.SkipWithError("an order was not found");
}

// One order created under the GLASS lock with its number, in a copy of the
// folder: the lists above always read the folder as it was made.
void BM_CreateOrder(benchmark::State& state) {
  const std::string copy = benchfolder::RemoveAtExit(Folder().substr(0, Folder().size() - 1) + "-create");
  fs::remove_all(copy);
  fs::copy(Folder(), copy, fs::copy_options::recursive);
  pel3dll::SetDataPath(copy + "/");
  didodevo::GLASS glass;
  didodevo::INVOICE invoices;
  didodevo::orders::NewOrder order;
  order.clientRef = 7;
  order.userId = "ANNE";
  order.today = runtime::Date::Today();
  benchfolder::FlushCount flushes(state);
  for (auto _ : state) {
    pel2dll::ScopedChange change;
    if (didodevo::orders::CreateOrder(change, glass, invoices, order, {}) == 0) state.SkipWithError("not created");
  }
  pel3dll::SetDataPath(Folder());
}

}  // namespace

BENCHMARK(BM_OpenListKind)->DenseRange(0, 9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Find)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreateOrder)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
