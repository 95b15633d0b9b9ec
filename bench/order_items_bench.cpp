// The item form's pricing and the item writer's save at the scale of a busy
// merchant: 20,000 stock items, 2,000 clients with special prices and
// 1,000,000 order items. Aims: re-pricing an item with its services under
// 5 ms; saving an order of 50 items with services under 0.5 s, and under
// 150 ms of CPU without the journal's flushes. Each prints its figure; the
// save of an order also the flushes it waited on. Beside them a record
// window's save of one changed field of an item. Run by hand.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <time.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

#include "bench/bench_data_folder.h"
#include "bench/bench_flushes.h"
#include "bench/bench_item_row.h"
#include "didodevo/business/app_getters.h"
#include "didodevo/business/app_settings.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/dates.h"
#include "didodevo/data/clients/history.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/production/pstream.h"
#include "didodevo/data/production/station.h"
#include "didodevo/data/services/cliserv.h"
#include "didodevo/data/services/prices.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/stock/delserv_stock.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/orders/item_repricer.h"
#include "didodevo/orders/item_writer.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel3dll/loaded_row.h"
#include "helpers/pel3dll/paths.h"
#include "helpers/pel3dll/record_lock.h"
#include "peldll/app/corvan_app_base.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/table.h"

namespace {

using benchfolder::OpenExclusive;
using runtime::Value;
const int kStock = static_cast<int>(benchfolder::Size(20000, 10000));
// The bench's orders are client 77's, who must be on file at either size: an
// item is saved only into an order of a client there.
constexpr double kOrderClient = 77;
const int kClients = static_cast<int>(benchfolder::Size(2000, 80));
const int kItems = static_cast<int>(benchfolder::Size(1000000, 2000));
constexpr int kServices = 50;

bool Fill(const std::string& folder) {
  if (!benchfolder::CreateTables(
          folder,
          {&didodevo::INVOICE::Description(), &didodevo::DELIVERYBASE::Description(), &didodevo::DELSERV::Description(),
           &didodevo::CLIENT::Description(), &didodevo::DATES::Description(), &didodevo::HISTORY::Description(),
           &didodevo::GCP::Description(), &didodevo::GLASS::Description(), &didodevo::STOCK::Description(),
           &didodevo::SERVICE::Description(), &didodevo::SPECIALSERVICE::Description(),
           &didodevo::SPECIALPRICE::Description(), &didodevo::DELSERVSTOCK::Description(),
           &didodevo::PSTREAM::Description(), &didodevo::STATION::Description()}))
    return false;
  auto file = [&](const peldll::TableDesc& d) { return folder + d.Spec().file; };
  bool ok = true;
  {
    xbase::Table gcp, glass;
    ok = OpenExclusive(gcp, file(didodevo::GCP::Description()), true) && gcp.append() &&
         gcp.fieldPut("DELREF", Value(double(kItems))) && gcp.fieldPut("DEFTOUGHS", Value(12.0)) && gcp.commit().ok() &&
         OpenExclusive(glass, file(didodevo::GLASS::Description()), true) && glass.append() &&
         glass.fieldPut("SWID1", Value(5.0)) && glass.fieldPut("SWID2", Value(8.0)) &&
         glass.fieldPut("SWID3", Value(12.0)) && glass.fieldPut("SWID4", Value(19.0)) &&
         glass.fieldPut("TICDAY1", Value(2.0)) && glass.commit().ok();
  }
  {
    xbase::Table stock, service, station;
    ok = ok && OpenExclusive(stock, file(didodevo::STOCK::Description()), true) &&
         OpenExclusive(service, file(didodevo::SERVICE::Description()), true) &&
         OpenExclusive(station, file(didodevo::STATION::Description()), true);
    for (int i = 1; ok && i <= kStock; ++i)
      ok = stock.append() && stock.fieldPut("PRODUCTREF", Value(double(i % 9999 + 1))) &&
           stock.fieldPut("TYPE", Value(i % 3 == 0 ? 5.0 : 1.0)) && stock.fieldPut("PRODTYPE", Value(1.0)) &&
           stock.fieldPut("THICK", Value(4.0 + i % 8)) &&
           stock.fieldPut("PRODUCT", Value("GLASS " + std::to_string(i))) &&
           stock.fieldPut("CTSVAL20", Value(50.0 + i % 40)) && stock.fieldPut("TOUGHVAL20", Value(90.0 + i % 40)) &&
           stock.fieldPut("STATIONREF", Value(40.0));
    for (int s = 1; ok && s <= kServices; ++s)
      ok = service.append() && service.fieldPut("SERVICEREF", Value(double(s))) &&
           service.fieldPut("TYPE", Value("SERVICE " + std::to_string(s))) &&
           service.fieldPut("PRICING", Value(double(s % 3 + 1))) && service.fieldPut("STATIONREF", Value(40.0)) &&
           service.fieldPut("AN22", Value(2.0 + s % 5)) && service.fieldPut("AN23", Value(3.0 + s % 5)) &&
           service.fieldPut("TOUGH22", Value(4.0 + s % 5));
    ok = ok && station.append() && station.fieldPut("STATIONREF", Value(40.0)) &&
         station.fieldPut("STATSEQ", Value(10.0)) && stock.commit().ok() && service.commit().ok() &&
         station.commit().ok();
  }
  {
    xbase::Table clients, prices, specials;
    ok = ok && OpenExclusive(clients, file(didodevo::CLIENT::Description()), true) &&
         OpenExclusive(prices, file(didodevo::SPECIALPRICE::Description()), true) &&
         OpenExclusive(specials, file(didodevo::SPECIALSERVICE::Description()), true);
    for (int c = 1; ok && c <= kClients; ++c) {
      ok = clients.append() && clients.fieldPut("CLIENTREF", Value(double(c))) &&
           clients.fieldPut("SEARCHNAME", Value("CLIENT " + std::to_string(c))) &&
           clients.fieldPut("LIMIT", Value(1e7)) && clients.fieldPut("CTSA1", Value(double(c % 9 + 1)));
      // Ten special stock prices and five special service prices each.
      for (int k = 0; ok && k < 10; ++k)
        ok = prices.append() && prices.fieldPut("CLIENTREF", Value(double(c))) &&
             prices.fieldPut("PRODUCTREF", Value(double((c * 7 + k * 13) % 9999 + 1))) &&
             prices.fieldPut("SHEETS", Value(40.0 + k));
      for (int k = 0; ok && k < 5; ++k)
        ok = specials.append() && specials.fieldPut("CLIENTREF", Value(double(c))) &&
             specials.fieldPut("SERVICEREF", Value(double(k * 7 % kServices + 1))) &&
             specials.fieldPut("AN12", Value(k == 0 ? 0.0 : 1.5 + k)) && specials.fieldPut("AN13", Value(2.5));
    }
    ok = ok && clients.commit().ok() && prices.commit().ok() && specials.commit().ok();
  }
  ok =
      ok &&
      benchfolder::AppendUnindexed(file(didodevo::DELIVERYBASE::Description()), kItems, [](xbase::Table& items, int i) {
        return items.fieldPut("ORDER", Value(double(1 + i / 10))) && items.fieldPut("DELREF", Value(double(i))) &&
               items.fieldPut("PRODUCTREF", Value(double(i % 9999 + 1))) && items.fieldPut("TRANTYPE", Value(3.0)) &&
               items.fieldPut("PIECES", Value(2.0)) && items.fieldPut("METRES", Value(1.5)) &&
               items.fieldPut("COST", Value(40.0)) && items.fieldPut("NETT", Value(60.0)) &&
               items.fieldPut("DEBIT", Value(60.0));
      });
  {
    xbase::Table orders;
    ok = ok && OpenExclusive(orders, file(didodevo::INVOICE::Description()), true) && orders.append() &&
         orders.fieldPut("ORDER", Value(900000.0)) && orders.fieldPut("CLIENTREF", Value(kOrderClient)) &&
         orders.fieldPut("TOBEDEL", Value(runtime::Date::Today().addDays(14))) && orders.commit().ok();
  }
  return ok;
}

const std::string& Folder() {
  static const std::string folder = benchfolder::MakeDataFolder("glass-items-bench", "folder", Fill);
  return folder;
}

didodevo::orders::items::ServiceRows Services(int n, bool fixed) {
  didodevo::orders::items::ServiceRows rows;
  for (int s = 0; s < n; ++s) {
    didodevo::orders::items::ServiceRow r;
    r.SERVICEREF = s * 7 % kServices + 1;
    r.EDGES = 8;
    r.UNITS = 1;
    r.SERVCOST = fixed ? 5 : 0;
    r.fixedRate = fixed;
    rows.push_back(r);
  }
  return rows;
}

// One keystroke: a size changes and the item with three services is priced again.
void BM_RepriceItemWithServices(benchmark::State& state) {
  if (Folder().empty()) return state.SkipWithError("the folder could not be made");
  didodevo::orders::items::ItemRepricer repricer;
  didodevo::CLIENTPARENT client;
  if (!client.setOrder("CLREF")) return state.SkipWithError("no client order");
  const didodevo::pricing::ITEMVOLUME volume;
  int i = 0;
  double worst = 0, sum = 0;
  for (auto _ : state) {
    ++i;
    (void)client.seek(Value(double(i * 37 % kClients + 1)));
    didodevo::orders::items::RepriceItem item;
    item.productRef = i * 131 % 9999 + 1;
    item.pieces = 1 + i % 5;
    item.length = 800 + i % 1500;
    item.width = 600 + i % 900;
    item.sizeChanged = true;
    item.services = Services(3, false);
    const auto start = std::chrono::steady_clock::now();
    const didodevo::orders::items::RepricedItem r = repricer.Price(&client, item, volume, {2400, 1800, 10});
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    worst = std::max(worst, ms);
    sum += ms;
    benchmark::DoNotOptimize(r.price.total);
  }
  state.counters["worst_ms"] = worst;
  std::printf("re-pricing an item with 3 services: %.3f ms on average, %.3f ms at worst (aim: under 5 ms)\n",
              sum / std::max(i, 1), worst);
}
BENCHMARK(BM_RepriceItemWithServices)->Unit(benchmark::kMillisecond);

double CpuMs() {
  timespec t{};
  (void)clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// An application object holding the settings, as a workstation runs.
struct BenchApp : peldll::CorvanAppBase, didodevo::AppSettingsHolder {};

// A new order of the bench's client, as the order form starts one.
bool NewOrder(double order) {
  xbase::Table orders;
  return orders.open(Folder() + didodevo::INVOICE::Description().Spec().file).ok() && orders.append() &&
         orders.fieldPut("ORDER", Value(order)) && orders.fieldPut("CLIENTREF", Value(kOrderClient)) &&
         orders.commit().ok();
}

// The tables and writer of an item form open on one order, saving its i-th
// item (two sheets priced at 45) with two services, as the form saves it.
struct OrderForm {
  didodevo::DELIVERYLIST items;
  didodevo::DELSERV services;
  didodevo::INVOICE header;
  didodevo::CLIENTPARENT client;
  didodevo::orders::items::ItemWriter writer;
  didodevo::orders::items::ItemWriteRequest req;

  explicit OrderForm(double order) {
    (void)header.setOrder("IORDER");
    (void)header.seek(Value(order));
    (void)client.setOrder("CLREF");
    (void)client.seek(Value(kOrderClient));
    req.services = Services(2, true);
    req.rates = didodevo::orders::OrderRates{10, {50, 0, 0, 0}};
  }
  // The rates as the item form's save takes them: none given, the
  // application's settings read at the write.
  OrderForm(double order, bool settingsRates) : OrderForm(order) {
    if (settingsRates) req.rates.reset();
  }
  bool Save(int i) {
    return writer
        .ITEMSAVETEMPLATE(items, services, header, &client, {benchfolder::BenchItemRow(i * 17 % 9999 + 1, i)}, req)
        .ok;
  }
};

// Saving an order of 50 items, each with two services, one item at a time
// as the item form saves them, the order re-totalled after each; journal
// on when state.range(0) is 1, as the program runs. Without it nothing
// waits on the disk, so its CPU time is the save's own before any flush
// (aim: under 150 ms).
void BM_SaveOrderOf50Items(benchmark::State& state) {
  if (Folder().empty()) return state.SkipWithError("the folder could not be made");
  pel3dll::SetLockPause([](int) {});
  pel3dll::SetJournalled(state.range(0) != 0);
  // A new order each time, across repetitions too: one order saved into
  // again would grow with every run.
  static double order = 900000;
  const uint64_t waitsBefore = xbase::FlushWaits();
  benchfolder::FlushCount flushes(state);
  for (auto _ : state) {
    state.PauseTiming();
    if (!NewOrder(++order)) return state.SkipWithError("no order");
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    const double cpu = CpuMs();
    OrderForm form(order);
    int saved = 0;
    for (int i = 0; i < 50; ++i) saved += form.Save(i) ? 1 : 0;
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpuMs = CpuMs() - cpu;
    if (saved != 50) {
      pel3dll::SetJournalled(true);
      return state.SkipWithError("an item did not save");
    }
    std::printf("saving an order of 50 items with services, %s: %.3f s (aim: under 0.5 s), %.1f ms of CPU\n",
                state.range(0) != 0 ? "journal" : "no journal", s, cpuMs);
  }
  pel3dll::SetJournalled(true);
  state.SetLabel(state.range(0) != 0 ? "journal" : "no journal");
  // Each item save's waits beside a bare flush of this disk: the order's
  // wall time at a given flush is its CPU time and its waits at that flush.
  const double perItem =
      static_cast<double>(xbase::FlushWaits() - waitsBefore) / (50.0 * static_cast<double>(state.iterations()));
  const double bare = benchfolder::BareFlushMs(Folder());
  state.counters["waits_per_item"] = perItem;
  state.counters["bare_flush_ms"] = bare;
  std::printf(
      "an item save waits on the disk %.2f times (aim: at most 4); a bare flush here takes %.3f ms, so the "
      "50 items wait about %.0f ms here and %.0f ms at a 0.3 ms flush\n",
      perItem, bare, 50 * perItem * bare, 50 * perItem * 0.3);
}
BENCHMARK(BM_SaveOrderOf50Items)->Arg(1)->Arg(0)->ArgName("journal")->Unit(benchmark::kMillisecond)->Iterations(3);

// One item with two services saved into an order already holding
// state.range(0) items, as the item form saves it: the cost of a save
// should not grow with the order (save_ms, the mean of 20 saves; cpu_ms
// the processor's share of it).
void BM_ItemSaveIntoAnOrderOf(benchmark::State& state) {
  if (Folder().empty()) return state.SkipWithError("the folder could not be made");
  pel3dll::SetLockPause([](int) {});
  // The application's settings, as a workstation holds them.
  BenchApp app;
  app.settings.NGST = 10;
  app.settings.AINVMIN = {50, 0, 0, 0};
  static double order = 950000;
  constexpr int kTimed = 20;
  double wallMs = 0, cpuMs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!NewOrder(++order)) return state.SkipWithError("no order");
    OrderForm form(order, true);
    for (int i = 0; i < state.range(0); ++i)
      if (!form.Save(i)) return state.SkipWithError("an item did not save");
    state.ResumeTiming();
    const auto began = std::chrono::steady_clock::now();
    const std::clock_t cpu = std::clock();
    for (int i = 0; i < kTimed; ++i)
      if (!form.Save(static_cast<int>(state.range(0)) + i)) return state.SkipWithError("an item did not save");
    cpuMs = 1000.0 * static_cast<double>(std::clock() - cpu) / CLOCKS_PER_SEC / kTimed;
    wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count() / kTimed;
  }
  state.counters["save_ms"] = wallMs;
  state.counters["cpu_ms"] = cpuMs;
}
// A record window's save of one field the user changed, on an item of the
// 1,000,000, as the window saves it: the row as the window loaded it handed
// to the record edit, which compares every field at the commit and writes
// the one changed (save_us, the mean; cpu_us the processor's share).
void BM_RecordSaveOfOneChangedField(benchmark::State& state) {
  if (Folder().empty()) return state.SkipWithError("the folder could not be made");
  pel3dll::SetLockPause([](int) {});
  didodevo::DELIVERYLIST items;
  if (!items.setOrder("DELREF")) return state.SkipWithError("no item order");
  int i = 0;
  double wallUs = 0, cpuUs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ++i;
    const double delref = double(i * 7919 % kItems + 1);
    if (!items.seek(Value(delref))) return state.SkipWithError("an item is missing");
    pel3dll::LoadedRow row;
    row.take(items);  // the window's load
    state.ResumeTiming();
    const auto began = std::chrono::steady_clock::now();
    const double cpu = CpuMs();
    pel2dll::RecordEdit edit(items, pel2dll::EditMode::kLock);
    const bool saved =
        edit && edit.loadedAs(&row) && edit.put("DESCRIPT", Value("MARK " + std::to_string(i))) && edit.commit();
    cpuUs += (CpuMs() - cpu) * 1000;
    wallUs += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - began).count();
    if (!saved) return state.SkipWithError("the record did not save");
  }
  state.counters["save_us"] = wallUs / static_cast<double>(state.iterations());
  state.counters["cpu_us"] = cpuUs / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RecordSaveOfOneChangedField)->Unit(benchmark::kMicrosecond)->Iterations(200);

// One read of a setting by a workstation that holds the settings, as every
// write reads the tax rate: the look at the folder's settings mark beside it
// (the time of one read).
void BM_SettingRead(benchmark::State& state) {
  if (Folder().empty()) return state.SkipWithError("the folder could not be made");
  BenchApp app;
  app.settings.NGST = 10;
  double sum = 0;
  for (auto _ : state) sum += didodevo::GSTRATE();
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_SettingRead)->Unit(benchmark::kNanosecond);

BENCHMARK(BM_ItemSaveIntoAnOrderOf)
    ->Arg(0)
    ->Arg(50)
    ->Arg(benchfolder::Size(1500, 100))
    ->ArgName("items")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
