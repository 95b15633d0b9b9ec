// What the rollback journal of a scoped change costs: a change of 1, 10 and
// 100 records of a 100,000-row table with two tags, with the journal (the
// records' bytes written and flushed before the first write, every table
// flushed before the journal goes) and without it; and the roll-back of a
// hot journal of 100 records (aim: under 50 ms). Most of the cost with the
// journal is waiting on the disk: the new journal with its folder side by
// side, then every file the change wrote side by side, then the journal's
// removal, however many records and tables the change wrote; a record
// taken once writing has begun (an item save's appended services) adds a
// flush of the journal only where that record is written before the
// journal's next flush. Each prints the flushes (fdatasync, fsync) an
// iteration waited on as "flushes"; a table's memo file is flushed only
// when the change wrote a memo, and the milliseconds of one bare flush in
// its folder at that moment as "bare_flush_ms": on a busy disk a change's
// time is read against it. A record saved alone through a RecordEdit
// keeps a journal only when it crosses a page boundary of its file.
//
// A piece tagged out of cutting and an order item saved with two services,
// each with and without the journal, on a folder of 1,000,000 order items
// (aim: under 20 ms each with it). GLASS_BENCH_SMALL makes the folders
// small. The tagging and order item benchmarks (tagging_bench,
// order_items_bench) run their changes with the journal on, as the program
// does.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_data_folder.h"
#include "bench/bench_flushes.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/dates.h"
#include "didodevo/data/clients/history.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/production/proditem.h"
#include "didodevo/data/production/pstream.h"
#include "didodevo/data/production/station.h"
#include "didodevo/data/services/cliserv.h"
#include "didodevo/data/services/prices.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/stock/delserv_stock.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/orders/item_writer.h"
#include "didodevo/production/station_tagging.h"
#include "helpers/pel3dll/paths.h"
#include "helpers/pel3dll/record_edit.h"
#include "helpers/pel3dll/record_lock.h"
#include "helpers/pel3dll/scoped_change.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/change_journal.h"
#include "platform/xbase/flush_together.h"
#include "platform/xbase/table.h"

namespace {

namespace fs = std::filesystem;
using runtime::Value;

const uint32_t kRows = static_cast<uint32_t>(benchfolder::Size(100000, 2000));

using benchfolder::FlushCount;

class Folder {
 public:
  Folder() {
    path_ = (fs::temp_directory_path() / ("journal-bench-" + std::to_string(::getpid()))).string();
    fs::create_directories(path_);
    xbase::TableSpec spec;
    spec.fields = {{"NAME", 'C', 20, 0}, {"CODE", 'N', 10, 0}, {"AMOUNT", 'N', 12, 2}};
    spec.indexes.push_back({"", {{"NAME", "NAME", "", false, false}, {"CODE", "CODE", "", false, false}}});
    table_ = path_ + "/ROWS.dbf";
    (void)xbase::Table::Create(table_, spec, {.overwrite = true});
    xbase::Table t;
    xbase::OpenOptions exclusive;
    exclusive.shared = false;
    (void)t.open(table_, exclusive);
    for (uint32_t i = 1; i <= kRows; ++i) {
      (void)t.append();
      (void)t.fieldPut("NAME", Value("ROW" + std::to_string(i * 7919u % 1000003u)));
      (void)t.fieldPut("CODE", Value(static_cast<double>(i)));
    }
    (void)t.commit();
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const std::string& table() const { return table_; }
  const std::string& path() const { return path_; }

 private:
  std::string path_, table_;
};

Folder& Shared() {
  static Folder folder;
  return folder;
}

// A change of state.range(0) records at random places, the journal on when
// state.range(1) is 1: each record's amount and code moved (both keyed).
void BM_Change(benchmark::State& state) {
  Folder& f = Shared();
  pel3dll::SetLockPause([](int) {});
  pel3dll::SetJournalled(state.range(1) != 0);
  xbase::Table t;
  (void)t.open(f.table());
  std::mt19937 random(7);
  std::uniform_int_distribution<uint32_t> pick(1, kRows);
  double bump = 0;
  FlushCount flushes(state);
  for (auto _ : state) {
    pel3dll::ScopedChange c(nullptr);
    std::vector<uint32_t> recs;
    for (int64_t i = 0; i < state.range(0); ++i) {
      const uint32_t r = c.lock(t, pick(random));
      if (r != 0) recs.push_back(r);
    }
    bump += 1;
    for (uint32_t r : recs) {
      (void)c.put(t, r, "AMOUNT", Value(bump));
      (void)c.put(t, r, "CODE", Value(static_cast<double>(r) + kRows * (static_cast<int>(bump) % 3)));
    }
    if (!c.commit()) state.SkipWithError("the change failed");
  }
  pel3dll::SetJournalled(true);
  benchfolder::CountBareFlush(state, f.path());
  state.SetLabel(state.range(1) != 0 ? "journal" : "no journal");
}
BENCHMARK(BM_Change)
    ->ArgsProduct({{1, 10, 100}, {0, 1}})
    ->ArgNames({"records", "journal"})
    ->Unit(benchmark::kMillisecond);

// The roll-back of a hot journal of 100 records whose change wrote them
// all: every record put back through the engine with its keys, then the
// journal removed.
void BM_RecoverHotJournalOf100(benchmark::State& state) {
  Folder& f = Shared();
  xbase::Table t;
  (void)t.open(f.table());
  std::mt19937 random(11);
  std::uniform_int_distribution<uint32_t> pick(1, kRows);
  for (auto _ : state) {
    state.PauseTiming();
    {
      xbase::ChangeJournal journal;
      std::vector<uint32_t> recs;
      for (int i = 0; i < 100; ++i) {
        const uint32_t r = pick(random);
        if (!t.goTo(r) || !t.lockRecord()) continue;
        journal.add(t.path(), r, t.recordBytes(), false);
        recs.push_back(r);
      }
      for (uint32_t r : recs) {
        (void)t.goTo(r);
        (void)t.fieldPut("CODE", Value(static_cast<double>(r) + 3 * kRows));
      }
      (void)t.unlock();
      journal.keep();  // as its owner dying leaves it
    }
    state.ResumeTiming();
    const xbase::RecoveryReport report = xbase::RecoverJournals(f.path());
    if (report.restored != 1) state.SkipWithError("the journal was not rolled back");
  }
  benchfolder::CountBareFlush(state, f.path());
}
BENCHMARK(BM_RecoverHotJournalOf100)->Unit(benchmark::kMillisecond);

// One record saved through a RecordEdit, as a form saves it, in a table of
// 1,001-byte records: one within a page (written in one piece, no journal)
// and one across a page boundary (a journal of its own, as a kill can cut
// its write there).
void BM_RecordEditSave(benchmark::State& state) {
  static const std::string wide = [] {
    const std::string path = Shared().path() + "/WIDE.dbf";
    xbase::TableSpec spec;
    spec.fields = {{"A", 'C', 20, 0}, {"B", 'C', 250, 0}, {"C", 'C', 250, 0}, {"D", 'C', 250, 0}, {"E", 'C', 230, 0}};
    spec.indexes.push_back({"", {{"A", "A", "", false, false}}});
    (void)xbase::Table::Create(path, spec, {.overwrite = true});
    xbase::Table t;
    (void)t.open(path);
    for (int i = 1; i <= 8; ++i) {
      (void)t.append();
      (void)t.fieldPut("A", Value("ROW" + std::to_string(i)));
      (void)t.unlock();
    }
    return path;
  }();
  pel3dll::SetLockPause([](int) {});
  xbase::Table t;
  (void)t.open(wide);
  uint32_t rec = 0;
  for (uint32_t r = 1; r <= 8 && rec == 0; ++r)
    if (t.recordCrossesPage(r) == (state.range(0) != 0)) rec = r;
  if (rec == 0) return state.SkipWithError("no such record");
  int n = 0;
  FlushCount flushes(state);
  for (auto _ : state) {
    (void)t.goTo(rec);
    pel3dll::RecordEdit edit(t, pel3dll::EditMode::kLock, nullptr);
    edit.put("A", Value("SAVED" + std::to_string(++n)));
    edit.put("E", Value(std::string(200, static_cast<char>('A' + n % 26))));
    if (!edit.commit()) state.SkipWithError("the save was refused");
  }
}
BENCHMARK(BM_RecordEditSave)->Arg(0)->Arg(1)->ArgName("crosses")->Unit(benchmark::kMillisecond);

// A data folder of 1,000,000 order items (500,000 movements) with what a tag
// and an item save read: stations 10 (cutting), 30 and 40, stock, services,
// a client and an order to add items to.
const int kItems = static_cast<int>(benchfolder::Size(1000000, 2000));
const int kMoves = static_cast<int>(benchfolder::Size(500000, 2000));
constexpr int kStock = 2000, kServices = 20;
constexpr double kOrder = 900000, kClient = 77;
// Orders the item saves take turns on, so that each stays the size of an
// order rather than one order growing by every item the benchmark saves.
constexpr int kOrders = 1000;

bool FillMillion(const std::string& folder) {
  using benchfolder::OpenExclusive;
  if (!benchfolder::CreateTables(
          folder,
          {&didodevo::INVOICE::Description(), &didodevo::DELIVERYBASE::Description(), &didodevo::DELSERV::Description(),
           &didodevo::PRODITEM::Description(), &didodevo::STATION::Description(), &didodevo::CLIENT::Description(),
           &didodevo::DATES::Description(), &didodevo::HISTORY::Description(), &didodevo::GCP::Description(),
           &didodevo::GLASS::Description(), &didodevo::STOCK::Description(), &didodevo::SERVICE::Description(),
           &didodevo::SPECIALSERVICE::Description(), &didodevo::SPECIALPRICE::Description(),
           &didodevo::DELSERVSTOCK::Description(), &didodevo::PSTREAM::Description()}))
    return false;
  auto file = [&](const peldll::TableDesc& d) { return folder + d.Spec().file; };
  bool ok = true;
  {
    xbase::Table gcp, glass, stock, service, station, client, order;
    ok = OpenExclusive(gcp, file(didodevo::GCP::Description()), true) && gcp.append() &&
         gcp.fieldPut("DELREF", Value(double(kItems))) && gcp.commit().ok() &&
         OpenExclusive(glass, file(didodevo::GLASS::Description()), true) && glass.append() && glass.commit().ok() &&
         OpenExclusive(stock, file(didodevo::STOCK::Description()), true) &&
         OpenExclusive(service, file(didodevo::SERVICE::Description()), true) &&
         OpenExclusive(station, file(didodevo::STATION::Description()), true) &&
         OpenExclusive(client, file(didodevo::CLIENT::Description()), true) &&
         OpenExclusive(order, file(didodevo::INVOICE::Description()), true);
    for (int i = 1; ok && i <= kStock; ++i)
      ok = stock.append() && stock.fieldPut("PRODUCTREF", Value(double(i))) && stock.fieldPut("TYPE", Value(1.0)) &&
           stock.fieldPut("PRODTYPE", Value(1.0)) && stock.fieldPut("THICK", Value(4.0 + i % 8)) &&
           stock.fieldPut("PRODUCT", Value("GLASS " + std::to_string(i))) && stock.fieldPut("STATIONREF", Value(10.0));
    for (int i = 1; ok && i <= kServices; ++i)
      ok = service.append() && service.fieldPut("SERVICEREF", Value(double(i))) &&
           service.fieldPut("TYPE", Value("SERVICE " + std::to_string(i))) && service.fieldPut("PRICING", Value(1.0)) &&
           service.fieldPut("STATIONREF", Value(30.0));
    for (double s : {10.0, 30.0, 40.0})
      ok = ok && station.append() && station.fieldPut("STATIONREF", Value(s)) &&
           station.fieldPut("STATTYPE", Value(s == 10   ? "1"
                                              : s == 30 ? "3"
                                                        : "4")) &&
           station.fieldPut("STATSEQ", Value(s)) && station.fieldPut("LMOVEMENT", Value(true)) &&
           station.fieldPut("LMONOUT", Value(true));
    ok = ok && client.append() && client.fieldPut("CLIENTREF", Value(kClient)) &&
         client.fieldPut("SEARCHNAME", Value("CLIENT")) && client.fieldPut("LIMIT", Value(1e7));
    for (int i = 0; ok && i < kOrders; ++i)
      ok = order.append() && order.fieldPut("ORDER", Value(kOrder + i)) && order.fieldPut("CLIENTREF", Value(kClient));
    ok = ok && stock.commit().ok() && service.commit().ok() && station.commit().ok() && client.commit().ok() &&
         order.commit().ok();
  }
  ok =
      ok &&
      benchfolder::AppendUnindexed(file(didodevo::DELIVERYBASE::Description()), kItems, [](xbase::Table& items, int i) {
        return items.fieldPut("ORDER", Value(double(1 + i / 10))) && items.fieldPut("DELREF", Value(double(i))) &&
               items.fieldPut("PRODUCTREF", Value(double(i % kStock + 1))) && items.fieldPut("TRANTYPE", Value(3.0)) &&
               items.fieldPut("PIECES", Value(9999.0)) && items.fieldPut("CUTSTAT", Value(10.0)) &&
               items.fieldPut("TOUGHSTAT", Value(30.0)) && items.fieldPut("DESSTAT", Value(40.0)) &&
               items.fieldPut("CSAVAIL", Value(9999.0)) && items.fieldPut("TSREQ", Value(9999.0)) &&
               items.fieldPut("DSREQ", Value(9999.0)) && items.fieldPut("NETT", Value(60.0)) &&
               items.fieldPut("DEBIT", Value(60.0));
      });
  ok = ok &&
       benchfolder::AppendUnindexed(file(didodevo::PRODITEM::Description()), kMoves, [](xbase::Table& moves, int i) {
         return moves.fieldPut("DELREF", Value(double(1 + i % kItems))) &&
                moves.fieldPut("STATIONREF", Value(i % 2 ? 10.0 : 30.0)) && moves.fieldPut("PIECES", Value(9999.0)) &&
                moves.fieldPut("QTYIN", Value(1.0)) && moves.fieldPut("QTYOUT", Value(1.0));
       });
  return ok;
}

const std::string& MillionFolder() {
  static const std::string folder =
      benchfolder::MakeDataFolder("glass-journal-bench", "folder of " + std::to_string(kItems) + " items", FillMillion);
  return folder;
}

// One piece of an item tagged out of cutting (its hand-on to the furnace
// and its movement in the same change), journal on when state.range(0) is 1.
void BM_TagOnAMillionItems(benchmark::State& state) {
  if (MillionFolder().empty()) return state.SkipWithError("the folder could not be made");
  pel3dll::SetLockPause([](int) {});
  pel3dll::SetJournalled(state.range(0) != 0);
  didodevo::production::StationTagging cutting(10, true);
  if (!cutting.ready()) return state.SkipWithError("no cutting station");
  double item = static_cast<double>(state.range(0)) + 1;
  FlushCount flushes(state);
  for (auto _ : state) {
    item = item + 7 > kItems ? 1 : item + 7;
    if (!cutting.TagOut(item, 1).booked) {
      state.SkipWithError("a tag was refused");
      break;
    }
  }
  pel3dll::SetJournalled(true);
  benchfolder::CountBareFlush(state, MillionFolder());
  state.SetLabel(state.range(0) != 0 ? "journal" : "no journal");
}
BENCHMARK(BM_TagOnAMillionItems)->Arg(0)->Arg(1)->ArgName("journal")->Unit(benchmark::kMillisecond);

// One order item saved with two services into an order (the item, its
// services, the order's totals and the client's booked value in one
// change), journal on when state.range(0) is 1, into state.range(1)
// orders in turn: one order grows by every item saved, and its totals cost
// more with each; a thousand stay the size of an order.
void BM_ItemSaveWithServicesOnAMillionItems(benchmark::State& state) {
  if (MillionFolder().empty()) return state.SkipWithError("the folder could not be made");
  pel3dll::SetLockPause([](int) {});
  pel3dll::SetJournalled(state.range(0) != 0);
  didodevo::DELIVERYLIST items;
  didodevo::DELSERV services;
  didodevo::INVOICE header;
  didodevo::CLIENTPARENT client;
  if (!header.setOrder("IORDER") || !header.seek(Value(kOrder)) || !client.setOrder("CLREF") ||
      !client.seek(Value(kClient)))
    return state.SkipWithError("no order or client");
  didodevo::orders::items::ItemWriter writer;
  didodevo::orders::items::ItemWriteRequest req;
  for (int s = 0; s < 2; ++s) {
    didodevo::orders::items::ServiceRow r;
    r.SERVICEREF = s + 1;
    r.EDGES = 8;
    r.UNITS = 1;
    r.SERVCOST = 5;
    r.fixedRate = true;
    req.services.push_back(r);
  }
  req.rates = didodevo::orders::OrderRates{10, {50, 0, 0, 0}};
  int i = 0;
  FlushCount flushes(state);
  for (auto _ : state) {
    ++i;
    state.PauseTiming();
    const bool found = header.seek(Value(kOrder + i % state.range(1)));
    state.ResumeTiming();
    if (!found) {
      state.SkipWithError("no order");
      break;
    }
    didodevo::orders::items::ItemRow row;
    row.PRODUCTREF = i % kStock + 1;
    row.NTYPE = 1;
    row.NSOLD = 1;
    row.PIECES = 2;
    row.LENGTH = 1000 + i % 500;
    row.WIDTH = 800;
    row.METRES = runtime::Round(2 * row.LENGTH * 800 / 1e6, 6);
    row.COST = 45;
    row.NETT = runtime::Round(row.METRES * 45, 2);
    if (!writer.ITEMSAVETEMPLATE(items, services, header, &client, {row}, req).ok) {
      state.SkipWithError("an item did not save");
      break;
    }
  }
  pel3dll::SetJournalled(true);
  benchfolder::CountBareFlush(state, MillionFolder());
  state.SetLabel(state.range(0) != 0 ? "journal" : "no journal");
}
BENCHMARK(BM_ItemSaveWithServicesOnAMillionItems)
    ->ArgsProduct({{0, 1}, {1, kOrders}})
    ->ArgNames({"journal", "orders"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
