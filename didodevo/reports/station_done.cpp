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
                 const std::function<void(size_t, runtime::Date, runtime::Date, const TableScan&)>& visit) {
  auto inPeriod = [&](runtime::Date d) {
    return !d.isBlank() && (start.isBlank() || !(d < start)) && (end.isBlank() || !(end < d));
  };
  std::vector<size_t> servicing;
  std::vector<std::vector<size_t>> byKind(std::size(kDoneKinds));
  for (size_t i = 0; i < stations.size(); ++i) {
    if (Servicing(stations[i].kind)) servicing.push_back(i);
    for (size_t k = 0; k < std::size(kDoneKinds); ++k)
      if (stations[i].kind == kDoneKinds[k].kinds) byKind[k].push_back(i);
  }
  DELSERV lines;
  const double lineCount = !servicing.empty() && lines.isOpen() ? lines.recCount() : 0;
  const double total = std::max(1.0, lineCount + items.recCount());
  struct Line {
    double delref;
    size_t station;
    runtime::Date done, due;
  };
  std::vector<Line> wanted;
  if (lineCount > 0) {
    TableScan scan(lines.table(), {"STATIONREF", "ACTUAL", "DELREF", "SCHEDULED"});
    if (!scan.Each([&] { return going(static_cast<double>(scan.read()) / total); },
                   [&] {
                     const runtime::Date done = scan.DateOf(1);
                     if (!inPeriod(done)) return true;
                     const double station = scan.Num(0);
                     for (size_t i : servicing)
                       if (stations[i].station == station) wanted.push_back({scan.Num(2), i, done, scan.DateOf(3)});
                     return true;
                   }))
      return false;
  }
  std::stable_sort(wanted.begin(), wanted.end(), [](const Line& a, const Line& b) { return a.delref < b.delref; });
  // The references whose first item was met.
  std::vector<bool> met(wanted.size());
  const size_t first = itemColumns.size();
  std::vector<std::string> columns = itemColumns;
  columns.emplace_back("DELREF");
  for (const DoneKind& k : kDoneKinds) {
    columns.emplace_back(k.station);
    columns.emplace_back(k.done);
    columns.emplace_back(k.due);
    columns.emplace_back(k.processed);
    columns.emplace_back(k.assembledInto ? k.assembledInto : "DELREFA");
  }
  TableScan scan(items.table(), columns);
  return scan.Each([&] { return going((lineCount + static_cast<double>(scan.read())) / total); },
                   [&] {
                     for (size_t k = 0; k < byKind.size(); ++k) {
                       if (byKind[k].empty()) continue;
                       const int at = static_cast<int>(first + 1 + k * 5);
                       const runtime::Date done = scan.DateOf(at + 1);
                       if (scan.Num(at + 3) == 0 || !inPeriod(done)) continue;
                       if (kDoneKinds[k].assembledInto != nullptr && scan.Num(at + 4) != 0) continue;
                       const double station = scan.Num(at);
                       for (size_t i : byKind[k])
                         if (stations[i].station == station) visit(i, done, scan.DateOf(at + 2), scan);
                     }
                     const double delref = scan.Num(static_cast<int>(first));
                     if (wanted.empty() || delref == 0) return true;
                     auto line = std::lower_bound(wanted.begin(), wanted.end(), delref,
                                                  [](const Line& l, double d) { return l.delref < d; });
                     if (line == wanted.end() || line->delref != delref) return true;
                     const auto i = static_cast<size_t>(line - wanted.begin());
                     if (met[i]) return true;
                     met[i] = true;
                     for (; line != wanted.end() && line->delref == delref; ++line)
                       visit(line->station, line->done, line->due, scan);
                     return true;
                   });
}

}  // namespace didodevo::reports
