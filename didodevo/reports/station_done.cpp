/*
 * Finds the work finished in a period at the given stations and calls visit for each match, with
 * the scan standing on the item concerned. Matches come from four sets of done columns on the
 * items themselves and, for station kinds "2" and "6", from the service lines. The lines are
 * gathered and indexed by DELREF first, then met again as the items are passed. Without itemsDone
 * one pass of the items serves both; with it, the items' own matches come first, then the
 * itemsDone call, then the lines' matches in a second pass.
 */
#include "didodevo/reports/station_done.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "didodevo/data/orders/delserv.h"

namespace didodevo::reports {

namespace {

// A done tag of the items: the station, done and due columns, and its
// condition (a count processed and the date; for assembly no item it was
// assembled into).
struct DoneKind {
  // All but kinds are column names, and assembledInto is null where that condition does not apply.
  // The item scan lays the five columns out in this order, and readItems counts on it.
  const char *kinds, *station, *done, *due, *processed, *assembledInto;
};
constexpr DoneKind kDoneKinds[] = {{"1", "CUTSTAT", "CUTDATE", "CUTSCHED", "CSPROC", nullptr},
                                   {"3", "TOUGHSTAT", "TOUGHDATE", "TOUGHSCHED", "TSPROC", nullptr},
                                   {"5", "ASSEMSTAT", "ASSEMDATE", "ASSEMSCHED", "ASPROC", "DELREFA"},
                                   {"4", "DESSTAT", "DELDATE", "DESSCHED", "DSPROC", nullptr}};

bool Servicing(const std::string& kind) { return kind == "2" || kind == "6"; }

}  // namespace

bool ForEachDone(runtime::Date start, runtime::Date end, const std::vector<DoneStation>& stations, DELIVERYLIST& items,
                 const std::vector<std::string>& itemColumns, const std::function<bool(double)>& going,
                 const std::function<void(size_t, runtime::Date, runtime::Date, const TableScan&)>& visit,
                 const std::function<void()>& itemsDone) {
  // Both ends are included and a blank end is open, but a blank done date is outside every period.
  auto inPeriod = [&](runtime::Date d) {
    return !d.isBlank() && (start.isBlank() || !(d < start)) && (end.isBlank() || !(end < d));
  };
  std::vector<size_t> servicing;
  std::vector<std::vector<size_t>> byKind(std::size(kDoneKinds));
  bool itemKinds = false;
  for (size_t i = 0; i < stations.size(); ++i) {
    if (Servicing(stations[i].kind)) servicing.push_back(i);
    for (size_t k = 0; k < std::size(kDoneKinds); ++k)
      if (stations[i].kind == kDoneKinds[k].kinds) {
        byKind[k].push_back(i);
        itemKinds = true;
      }
  }
  DELSERV lines;
  // 0 also stands for no servicing station or a table that is not open; the lines are then left
  // out altogether.
  const double lineCount = !servicing.empty() && lines.isOpen() ? lines.recCount() : 0;
  const bool split = static_cast<bool>(itemsDone);
  // The items are passed twice when split with lines to visit.
  const double itemPasses = split && lineCount > 0 && itemKinds ? 2 : 1;
  // At least 1, as it is divided by. With 1000 lines and 5000 items passed twice it is 11000, so
  // the second item pass starts at 6000 / 11000.
  const double total = std::max(1.0, lineCount + itemPasses * items.recCount());
  double before = 0;  // records read in the passes done
  struct Line {
    double delref;
    size_t station;
    runtime::Date done, due;
  };
  std::vector<Line> wanted;
  // Each reference's first line in wanted (sorted by reference), found by
  // the reference; met: whether the reference's first item was met.
  std::vector<size_t> firstOf;
  std::vector<bool> met;
  NumberIndex byDelref;
  auto readLines = [&] {
    if (lineCount <= 0) return true;
    TableScan scan(lines.table(), {"STATIONREF", "ACTUAL", "DELREF", "SCHEDULED"});
    if (!scan.Each([&] { return going((before + static_cast<double>(scan.read())) / total); },
                   [&] {
                     const runtime::Date done = scan.DateOf(1);
                     if (!inPeriod(done)) return true;
                     const double station = scan.Num(0);
                     for (size_t i : servicing)
                       if (stations[i].station == station) wanted.push_back({scan.Num(2), i, done, scan.DateOf(3)});
                     return true;
                   }))
      return false;
    before += static_cast<double>(scan.read());
    // Brings the lines of one item together, which the visits in readItems need; being stable, it
    // keeps them in the order they were read.
    std::stable_sort(wanted.begin(), wanted.end(), [](const Line& a, const Line& b) { return a.delref < b.delref; });
    // References 7, 7, 9 give firstOf {0, 2}: the index holds the place in firstOf, not the one in
    // wanted.
    for (size_t i = 0; i < wanted.size(); ++i)
      if (i == 0 || wanted[i].delref != wanted[i - 1].delref) {
        byDelref.Add(wanted[i].delref, static_cast<uint32_t>(firstOf.size()));
        firstOf.push_back(i);
      }
    std::vector<uint32_t> chained;
    byDelref.Seal(&chained);
    met.assign(firstOf.size(), false);
    return true;
  };
  // The caller's columns come first, so visit can read them from 0 by its own numbering; DELREF
  // follows at this index.
  const size_t first = itemColumns.size();
  std::vector<std::string> columns = itemColumns;
  columns.emplace_back("DELREF");
  // Each kind adds exactly five columns. DELREFA fills the last place where there is no such
  // condition, and is not tested then.
  for (const DoneKind& k : kDoneKinds) {
    columns.emplace_back(k.station);
    columns.emplace_back(k.done);
    columns.emplace_back(k.due);
    columns.emplace_back(k.processed);
    columns.emplace_back(k.assembledInto ? k.assembledInto : "DELREFA");
  }
  // One pass of the items: the items' own stations' visits (kinds), the
  // lines' (ofLines), or both.
  auto readItems = [&](bool kinds, bool ofLines) {
    TableScan scan(items.table(), columns);
    const bool ok = scan.Each([&] { return going((before + static_cast<double>(scan.read())) / total); },
                              [&] {
                                for (size_t k = 0; kinds && k < byKind.size(); ++k) {
                                  if (byKind[k].empty()) continue;
                                  // With 6 columns from the caller, DELREF is 6 and the third kind
                                  // starts at 6 + 1 + 2 * 5 = 17: station 17, done 18, due 19,
                                  // processed 20, assembled into 21.
                                  const int at = static_cast<int>(first + 1 + k * 5);
                                  if (scan.Num(at + 3) == 0) continue;
                                  const runtime::Date done = scan.DateOf(at + 1);
                                  if (!inPeriod(done)) continue;
                                  if (kDoneKinds[k].assembledInto != nullptr && scan.Num(at + 4) != 0) continue;
                                  const double station = scan.Num(at);
                                  for (size_t i : byKind[k])
                                    if (stations[i].station == station) visit(i, done, scan.DateOf(at + 2), scan);
                                }
                                // Also keeps Find from being called on an index that was not
                                // filled.
                                if (!ofLines || firstOf.empty()) return true;
                                const double delref = scan.Num(static_cast<int>(first));
                                if (delref == 0) return true;
                                const uint32_t run = byDelref.Find(delref);
                                // Only the first item met with a reference gets its lines; another
                                // with the same one would have them visited twice.
                                if (run == NumberIndex::kNone || met[run]) return true;
                                met[run] = true;
                                for (size_t l = firstOf[run]; l < wanted.size() && wanted[l].delref == delref; ++l)
                                  visit(wanted[l].station, wanted[l].done, wanted[l].due, scan);
                                return true;
                              });
    before += static_cast<double>(scan.read());
    return ok;
  };
  // The lines must be read first, as the item pass looks them up.
  if (!split) return readLines() && readItems(true, true);
  // A stop in this pass returns before itemsDone is called. Without stations of the items' own
  // kinds the pass is left out, and itemsDone is still called.
  if (itemKinds && !readItems(true, false)) return false;
  itemsDone();
  if (lineCount <= 0) return true;
  // The second pass is spared when no line matched.
  return readLines() && (firstOf.empty() || readItems(false, true));
}

}  // namespace didodevo::reports
