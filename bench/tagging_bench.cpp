// One piece tagged out of a station (with its hand-on to the next
// station) and one tagged in, in a data folder of 100,000 order items and
// 500,000 movements: the aim is under 20 ms a tag. Run by hand.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "bench/bench_folder.h"
#include "bench/bench_flushes.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/production/proditem.h"
#include "didodevo/data/production/station.h"
#include "didodevo/production/station_tagging.h"
#include "helpers/pel3dll/paths.h"
#include "platform/xbase/table.h"

namespace {

using runtime::Value;
const int kItems = static_cast<int>(benchfolder::Size(100000, 1000));
// Both counts shrink a hundredfold together, so there are five movements an item at either size.
const int kMoves = static_cast<int>(benchfolder::Size(500000, 5000));

// Creates five tables and adds rows to four; DELSERV stays empty. The first failed step turns ok
// false, which ends the loops and skips the commits.
bool Fill(const std::string& folder) {
  for (const peldll::TableDesc* d :
       {&didodevo::INVOICE::Description(), &didodevo::DELIVERYBASE::Description(), &didodevo::DELSERV::Description(),
        &didodevo::PRODITEM::Description(), &didodevo::STATION::Description()}) {
    if (!xbase::Table::Create(folder + d->Spec().file, d->Spec()).ok()) return false;
  }
  xbase::OpenOptions exclusive;
  exclusive.shared = false;
  xbase::Table stations, items, moves, orders;
  if (!stations.open(folder + "Station.dbf", exclusive).ok() || !items.open(folder + "DELIVERY.dbf", exclusive).ok() ||
      !moves.open(folder + "Proditem.dbf", exclusive).ok() || !orders.open(folder + "INVOICE.dbf", exclusive).ok())
    return false;
  bool ok = true;
  for (double s : {10.0, 30.0, 40.0}) {
    ok = ok && stations.append() && stations.fieldPut("STATIONREF", Value(s)) &&
         stations.fieldPut("STATTYPE", Value(s == 10   ? "1"
                                             : s == 30 ? "3"
                                                       : "4")) &&
         stations.fieldPut("STATSEQ", Value(s)) && stations.fieldPut("LMOVEMENT", Value(true)) &&
         stations.fieldPut("LMONOUT", Value(true));
  }
  for (int i = 1; ok && i <= kItems; ++i) {
    const double order = 1 + i / 5;
    // Integer division groups the items: 5 to 9 share order 2, whose INVOICE row is added with
    // item 5. Assigning ok afresh hides no earlier failure, as the loop runs only while it is
    // true.
    if (i % 5 == 0) ok = orders.append() && orders.fieldPut("ORDER", Value(order));
    ok = ok && items.append() && items.fieldPut("ORDER", Value(order)) && items.fieldPut("DELREF", Value(double(i))) &&
         items.fieldPut("PIECES", Value(9999.0)) && items.fieldPut("CUTSTAT", Value(10.0)) &&
         items.fieldPut("TOUGHSTAT", Value(30.0)) && items.fieldPut("DESSTAT", Value(40.0)) &&
         items.fieldPut("CSAVAIL", Value(9999.0)) && items.fieldPut("TSREQ", Value(9999.0)) &&
         items.fieldPut("DSREQ", Value(9999.0));
  }
  for (int i = 1; ok && i <= kMoves; ++i) {
    // As kItems is even, item and station keep step: at full size movements 1 and 100001 both give
    // item 2 at station 10, so even items have station 10 and odd ones station 30.
    ok = moves.append() && moves.fieldPut("DELREF", Value(double(1 + i % kItems))) &&
         moves.fieldPut("STATIONREF", Value(i % 2 ? 10.0 : 30.0)) && moves.fieldPut("PIECES", Value(9999.0)) &&
         moves.fieldPut("QTYIN", Value(1.0)) && moves.fieldPut("QTYOUT", Value(1.0));
  }
  return ok && stations.commit().ok() && items.commit().ok() && moves.commit().ok() && orders.commit().ok();
}

// Built on the first call and kept for the process, a failure too, as an empty string. Removal is
// arranged before filling, so a half-filled folder is covered. The path needs its final slash
// because Fill joins file names straight onto it.
const std::string& Folder() {
  static const std::string folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "glass-tag-bench-XXXXXX").string();
    std::string path = mkdtemp(pattern.data()) ? benchfolder::RemoveAtExit(pattern + "/") : std::string();
    if (path.empty() || !Fill(path)) return std::string();
    pel3dll::SetDataPath(path);
    return path;
  }();
  return folder;
}

void BM_TagOutAndIn(benchmark::State& state) {
  if (Folder().empty()) return state.SkipWithError("the folder could not be made");
  // Made after Folder() has set the data path, and before the loop, so their setting up is not
  // timed.
  didodevo::production::StationTagging cutting(10, true), furnace(30, false);
  if (!cutting.ready() || !furnace.ready()) return state.SkipWithError("stations not found");
  double item = 1;
  benchfolder::FlushCount flushes(state);
  for (auto _ : state) {
    item = item >= kItems ? 1 : item + 7;
    if (!cutting.TagOut(item, 1).booked || !furnace.TagIn(item, 1).booked) {
      // SkipWithError does not leave the loop by itself, hence the break.
      state.SkipWithError("a tag was refused");
      break;
    }
  }
  // An iteration books two tags, so its time covers both: 30 ms shown means 15 ms a tag.
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_TagOutAndIn)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
