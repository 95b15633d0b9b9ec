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
// when the change wrote a memo. A record saved alone through a RecordEdit
// keeps a journal only when it crosses a page boundary of its file. Beside
// each case "bare_flush_ms" is one bare flush of the same disk at the time,
// to read a figure taken on a busy disk by.
//
// A piece tagged out of cutting and an order item saved with two services,
// each with and without the journal, on a folder of 1,000,000 order items
// (aim: under 20 ms each with it); the item save into orders of 10 to 1,500
// items, its cost the same in each. GLASS_BENCH_SMALL makes the folders
// small. The tagging and order item benchmarks (tagging_bench,
// order_items_bench) run their changes with the journal on, as the program
// does.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "bench/bench_data_folder.h"
#include "bench/bench_flushes.h"
#include "bench/bench_item_row.h"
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

// One bare flush of the case's disk: a page written to a file of its own
// and waited on with fdatasync, no journal and no table. Taken five times
// before a case and five after it, the median printed beside it as
// "bare_flush_ms", so that a case's figure taken on a busy disk can be read
// against what the disk gave at the time.
class BareFlush {
 public:
  BareFlush(benchmark::State& state, const std::string& folder)
      : state_(state), path_(folder + "/bare-flush-" + std::to_string(::getpid())) {
    take();
  }
  ~BareFlush() {
    take();
    std::sort(ms_.begin(), ms_.end());
    if (!ms_.empty()) state_.counters["bare_flush_ms"] = ms_[ms_.size() / 2];
    (void)::unlink(path_.c_str());
  }
  BareFlush(const BareFlush&) = delete;
  BareFlush& operator=(const BareFlush&) = delete;

 private:
  void take() {
    const int fd = ::open(path_.c_str(), O_CREAT | O_WRONLY, 0644);
    if (fd < 0) return;
    char page[4096] = {};
    for (int i = 0; i < 5; ++i) {
      page[0] = static_cast<char>(++written_);
      if (::pwrite(fd, page, sizeof page, 0) != static_cast<ssize_t>(sizeof page)) break;
      const auto start = std::chrono::steady_clock::now();
      if (::fdatasync(fd) != 0) break;
      ms_.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    (void)::close(fd);
  }
  benchmark::State& state_;
  std::string path_;
  std::vector<double> ms_;
  int written_ = 0;
};

// The read system calls this process has made (each a record or an index
// page not already at hand), so that work can be counted where time on a
// loaded machine cannot.
uint64_t ReadsMade() {
  std::ifstream in("/proc/self/io");
  std::string key;
  uint64_t value = 0;
  while (in >> key >> value)
    if (key == "syscr:") return value;
  return 0;
}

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
  BareFlush bare(state, f.path());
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
  BareFlush bare(state, f.path());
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
  BareFlush bare(state, Shared().path());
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
// The orders of a given size: kSized + 2 x size (+ 1 for the journal's).
constexpr double kSized = 910000;
constexpr int kSizes[] = {10, 100, 1000, 1500};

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
    for (int size : kSizes)
      for (int journal = 0; ok && journal < 2; ++journal)
        ok = order.append() && order.fieldPut("ORDER", Value(kSized + size * 2 + journal)) &&
             order.fieldPut("CLIENTREF", Value(kClient));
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
  BareFlush bare(state, MillionFolder());
  FlushCount flushes(state);
  for (auto _ : state) {
    item = item + 7 > kItems ? 1 : item + 7;
    if (!cutting.TagOut(item, 1).booked) {
      state.SkipWithError("a tag was refused");
      break;
    }
  }
  pel3dll::SetJournalled(true);
  state.SetLabel(state.range(0) != 0 ? "journal" : "no journal");
}
BENCHMARK(BM_TagOnAMillionItems)->Arg(0)->Arg(1)->ArgName("journal")->Unit(benchmark::kMillisecond);

// The request of an item save with two services at fixed rates.
didodevo::orders::items::ItemWriteRequest SaveRequest() {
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
  return req;
}

// The i-th item a benchmark saves: two float sheets priced at 45.
didodevo::orders::items::ItemRow ItemRowFor(int i) { return benchfolder::BenchItemRow(i % kStock + 1, i); }

// One order item saved with two services into an order (the item, its
// services, the order's totals and the client's booked value in one
// change), journal on when state.range(0) is 1, into state.range(1)
// orders in turn: one order grows by every item saved; a thousand stay the
// size of an order. "reads": the read system calls of a save.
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
  const didodevo::orders::items::ItemWriteRequest req = SaveRequest();
  int i = 0;
  BareFlush bare(state, MillionFolder());
  FlushCount flushes(state);
  const uint64_t reads = ReadsMade();
  for (auto _ : state) {
    ++i;
    state.PauseTiming();
    const bool found = header.seek(Value(kOrder + i % state.range(1)));
    state.ResumeTiming();
    if (!found) {
      state.SkipWithError("no order");
      break;
    }
    if (!writer.ITEMSAVETEMPLATE(items, services, header, &client, {ItemRowFor(i)}, req).ok) {
      state.SkipWithError("an item did not save");
      break;
    }
  }
  state.counters["reads"] = benchmark::Counter(double(ReadsMade() - reads), benchmark::Counter::kAvgIterations);
  pel3dll::SetJournalled(true);
  state.SetLabel(state.range(0) != 0 ? "journal" : "no journal");
}
BENCHMARK(BM_ItemSaveWithServicesOnAMillionItems)
    ->ArgsProduct({{0, 1}, {1, kOrders}})
    ->ArgNames({"journal", "orders"})
    ->Unit(benchmark::kMillisecond);

// An item saved with two services into an order of state.range(0) items,
// journal on when state.range(1) is 1: the order's items are saved first
// in one save, then each of 50 saves adds one more, so the order ends 50
// items larger. The saves cost the same whatever the order's size.
constexpr int kSizedSaves = 50;
void BM_ItemSaveIntoAnOrderOf(benchmark::State& state) {
  if (MillionFolder().empty()) return state.SkipWithError("the folder could not be made");
  pel3dll::SetLockPause([](int) {});
  const int size = static_cast<int>(state.range(0));
  const double order = kSized + size * 2 + state.range(1);
  didodevo::DELIVERYLIST items;
  didodevo::DELSERV services;
  didodevo::INVOICE header;
  didodevo::CLIENTPARENT client;
  if (!header.setOrder("IORDER") || !header.seek(Value(order)) || !client.setOrder("CLREF") ||
      !client.seek(Value(kClient)))
    return state.SkipWithError("no order or client");
  didodevo::orders::items::ItemWriter writer;
  const didodevo::orders::items::ItemWriteRequest req = SaveRequest();
  // The order's own items, once for the process.
  static std::set<double> filled;
  if (filled.insert(order).second) {
    pel3dll::SetJournalled(false);
    didodevo::orders::items::ItemRowBuffer rows;
    for (int i = 0; i < size; ++i) rows.push_back(ItemRowFor(i));
    const bool ok = writer.ITEMSAVETEMPLATE(items, services, header, &client, rows, req).ok;
    pel3dll::SetJournalled(true);
    if (!ok) return state.SkipWithError("the order's items did not save");
  }
  pel3dll::SetJournalled(state.range(1) != 0);
  int i = 0;
  BareFlush bare(state, MillionFolder());
  FlushCount flushes(state);
  const uint64_t reads = ReadsMade();
  for (auto _ : state) {
    state.PauseTiming();
    const bool found = header.seek(Value(order));
    state.ResumeTiming();
    if (!found || !writer.ITEMSAVETEMPLATE(items, services, header, &client, {ItemRowFor(++i)}, req).ok) {
      state.SkipWithError("an item did not save");
      break;
    }
  }
  state.counters["reads"] = benchmark::Counter(double(ReadsMade() - reads), benchmark::Counter::kAvgIterations);
  pel3dll::SetJournalled(true);
  state.SetLabel(state.range(1) != 0 ? "journal" : "no journal");
}
BENCHMARK(BM_ItemSaveIntoAnOrderOf)
    ->ArgsProduct({{10, 100, 1000, 1500}, {0, 1}})
    ->ArgNames({"items", "journal"})
    ->Iterations(kSizedSaves)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
