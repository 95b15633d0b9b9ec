#include "didodevo/reports/station_reports_run.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice_lists.h"
#include "didodevo/data/reports/reppvol.h"
#include "didodevo/reports/table_scan.h"
#include "peldll/tables/column_formats.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

using peldll::ReportColumn;
using runtime::Value;

constexpr int kBands[] = {4, 5, 6, 8, 10, 12, 15, 19};

}  // namespace

int ThicknessBand(double t) {
  for (int band : kBands)
    if (band != 19 && t <= band) return band;
  return 19;
}

const peldll::ReportStructure& ProductionVolumesShape() {
  static const peldll::ReportStructure shape = [] {
    peldll::ReportStructure s = {
        ReportColumn("CLIENT", 'C', 40, 0, "Client"),
        ReportColumn("ORDER", 'N', 8, 0, "Invoice").Total(0),
        ReportColumn("PIECES", 'N', 8, 0, "Quantity").Spec(peldll::Numeric8).Total(1),
        ReportColumn("METRES", 'N', 12, 4, "Volume").Spec(peldll::Percent12).Total(1),
        ReportColumn("VALUE", 'N', 12, 2, "Value $").Spec(peldll::Dollar12).Total(1),
    };
    for (int band : kBands) {
      const std::string b = std::to_string(band);
      s.push_back(ReportColumn("MM" + b, 'N', 12, 4, "<= " + b + "mm").Spec(peldll::Percent12).Total(1));
      s.push_back(ReportColumn("VAL" + b, 'N', 12, 2, "<= " + b + "mm $").Spec(peldll::Dollar12).Total(1));
    }
    return s;
  }();
  return shape;
}

peldll::ReportRows RunProductionVolumes(const StationVolumeCriteria& c, const peldll::RunProgress& progress) {
  return peldll::HoldRows([&](const peldll::RowSink& sink) { return RunProductionVolumes(c, progress, sink); });
}

namespace {

// A row's figures, read through the tag or in a pass of the files.
struct Line {
  int32_t day = 0;     // the completion date's day number
  uint32_t recno = 0;  // of the walked record: the tag's order after the date
  double order = 0, pieces = 0, units = 0, value = 0, metres = 0, product = 0;
  uint32_t item = 0;  // the item's record
};

peldll::ReportRow RowOf(const std::string& client, const Line& l, double value, double thick) {
  // Sized once: grown cell by cell a row would keep room for twice its cells.
  peldll::ReportRow row;
  row.reserve(ProductionVolumesShape().size());
  row.push_back(Value(client));
  row.push_back(Value(l.order));
  row.push_back(Value(l.pieces));
  row.push_back(Value(l.units));
  row.push_back(Value(value));
  const int band = ThicknessBand(thick);
  for (int b : kBands) {
    row.push_back(Value(b == band ? l.metres : 0.0));
    row.push_back(Value(b == band ? value : 0.0));
  }
  return row;
}

}  // namespace

bool RunProductionVolumes(const StationVolumeCriteria& c, const peldll::RunProgress& progress,
                          const peldll::RowSink& sink) {
  STATIONLOOKUP stations;
  if (c.end.isBlank() || !stations.isOpen() || !stations.setOrder("reference") || !stations.seek(Value(c.station)) ||
      stations.eof())
    return false;
  const std::string kind = runtime::AllTrim(stations.fieldGet("STATTYPE").text());
  struct Walk {
    const char* tag;
    const char* stationField;
    const char* dateField;
    const char* processed;
  };
  Walk walk{};
  if (kind == "1") walk = {"CUTACTUAL", "CUTSTAT", "CUTDATE", "CSPROC"};
  if (kind == "3") walk = {"TOUGHACTUA", "TOUGHSTAT", "TOUGHDATE", "TSPROC"};
  if (kind == "4") walk = {"DELACTUAL", "DESSTAT", "DELDATE", "DSPROC"};
  if (kind == "2") walk = {"STATACTUAL", "STATIONREF", "ACTUAL", nullptr};
  if (walk.tag == nullptr) return false;
  DELIVERYLIST items;
  INVOICEBLIST orders;
  DELSERV services;
  if (!items.isOpen() || !orders.isOpen() || !orders.setOrder("IORDER")) return false;
  const bool servicing = kind == "2";
  xbase::DataServer& lines = servicing ? static_cast<xbase::DataServer&>(services) : items;
  if (servicing ? (!services.isOpen() || !services.setOrder(walk.tag) || !items.setOrder("DELREF"))
                : !items.setOrder(walk.tag))
    return false;
  const std::string key = runtime::Str(c.station, 6);
  const unsigned count = lines.keyCount();
  // The keys of the period: a walk of a few reads them where they lie; a
  // walk of many would read a record at a time all over the file.
  (void)lines.seek(Value(key + runtime::DTOS(runtime::Date(c.end.julian() + 1))), true);
  const uint32_t past = lines.eof() ? count + 1 : lines.keyNo();
  // A soft seek stands on the first key not below, found or not.
  (void)lines.seek(Value(key + (c.start.isBlank() ? std::string() : runtime::DTOS(c.start))), true);
  const uint32_t first = lines.eof() ? count + 1 : lines.keyNo();
  const bool pass = past > first && PassBetter(past - first, lines.recCount());
  const uint32_t walkRows = pass ? WalkThenPassNow().firstRows : UINT32_MAX;
  unsigned position = 0;
  uint32_t walked = 0;
  Line last;  // the last line walked
  bool ended = true;
  for (bool more = !lines.eof(); more && !lines.eof(); more = lines.skip(1)) {
    if (Num(lines, walk.stationField) != c.station) break;
    const runtime::Date done = DateOf(lines, walk.dateField);
    if (done > c.end) break;
    if (walked == walkRows) {
      ended = false;
      break;
    }
    last.day = done.julian();
    last.recno = lines.recNo();
    if (servicing && (!items.seek(lines.fieldGet("DELREF")) || items.eof())) continue;
    if (!items.ISMERCHCONTRACT()) continue;
    if (!progress(++position, count)) return true;
    ++walked;
    Line l;
    l.order = Num(items, "ORDER");
    l.pieces = Num(items, "PIECES");
    l.metres = Num(items, "METRES");
    l.units = servicing ? Num(lines, "UNITS") : l.metres;
    const bool found = orders.seek(Value(l.order)) && !orders.eof();
    const bool remake = found && Num(orders, "NCRREF") != 0;
    const double value = remake ? 0 : Num(servicing ? lines : items, servicing ? "COST" : "NETT");
    if (!sink(RowOf(found ? runtime::Left(runtime::AllTrim(orders.SHOWCLIENTNAME()), 40) : std::string(), l, value,
                    items.STOCKTHICKMM())))
      return true;
  }
  if (ended) return false;
  // The rest in passes of the files, in the tag's order: by date, then record.
  const double total = static_cast<double>(lines.recCount()) + (servicing ? items.recCount() : 0) + orders.recCount();
  double before = 0;
  bool stopped = false;
  auto going = [&](const TableScan& scan) {
    const double share = (before + static_cast<double>(scan.read())) / std::max(1.0, total);
    stopped = !progress(position + static_cast<unsigned>(share * (count - std::min(count, position))), count);
    return !stopped;
  };
  auto inPeriod = [&](runtime::Date d, uint32_t recno) {
    if (d.isBlank() || (!c.start.isBlank() && d < c.start) || c.end < d) return false;
    return d.julian() > last.day || (d.julian() == last.day && recno > last.recno);
  };
  auto merchandise = [](double type) { return type == 3 || type == 4; };
  std::vector<Line> found;
  if (!servicing) {
    TableScan scan(items.table(), {walk.stationField, walk.dateField, walk.processed, "ORDER", "PIECES", "METRES",
                                   "NETT", "TRANTYPE", "PRODUCTREF"});
    if (!scan.Each([&] { return going(scan); },
                   [&] {
                     if (scan.Num(0) != c.station || scan.Num(2) == 0) return true;
                     const runtime::Date d = scan.DateOf(1);
                     if (!inPeriod(d, scan.recNo()) || !merchandise(std::round(scan.Num(7)))) return true;
                     found.push_back({d.julian(), scan.recNo(), scan.Num(3), scan.Num(4), scan.Num(5), scan.Num(6),
                                      scan.Num(5), scan.Num(8), scan.recNo()});
                     return true;
                   }))
      return true;
    before += static_cast<double>(scan.read());
  } else {
    TableScan scan(services.table(), {"STATIONREF", "ACTUAL", "DELREF", "COST", "UNITS"});
    std::vector<Line> wanted;
    if (!scan.Each([&] { return going(scan); },
                   [&] {
                     if (scan.Num(0) != c.station) return true;
                     const runtime::Date d = scan.DateOf(1);
                     if (!inPeriod(d, scan.recNo()) || scan.Num(2) == 0) return true;
                     Line l;
                     l.day = d.julian();
                     l.recno = scan.recNo();
                     l.product = scan.Num(2);  // the reference, until its item is met
                     l.value = scan.Num(3);
                     l.units = scan.Num(4);
                     wanted.push_back(l);
                     return true;
                   }))
      return true;
    before += static_cast<double>(scan.read());
    // Each reference's first item, as the reference's tag finds it.
    NumberIndex byRef;
    for (size_t i = 0; i < wanted.size(); ++i) byRef.Add(wanted[i].product, static_cast<uint32_t>(i));
    std::vector<uint32_t> chained;
    byRef.Seal(&chained);
    std::vector<bool> met(wanted.size(), false);
    TableScan itemScan(items.table(), {"DELREF", "ORDER", "PIECES", "METRES", "TRANTYPE", "PRODUCTREF"});
    if (!itemScan.Each([&] { return going(itemScan); },
                       [&] {
                         const uint32_t at = byRef.Find(itemScan.Num(0));
                         if (at == NumberIndex::kNone || met[at]) return true;
                         const bool merch = merchandise(std::round(itemScan.Num(4)));
                         for (uint32_t i = at; i != NumberIndex::kNone; i = chained[i]) {
                           met[i] = true;
                           if (!merch) continue;
                           Line& l = wanted[i];
                           l.order = itemScan.Num(1);
                           l.pieces = itemScan.Num(2);
                           l.metres = itemScan.Num(3);
                           l.product = itemScan.Num(5);
                           l.item = itemScan.recNo();
                           found.push_back(l);
                         }
                         return true;
                       }))
      return true;
    before += static_cast<double>(itemScan.read());
  }
  std::sort(found.begin(), found.end(),
            [](const Line& a, const Line& b) { return a.day != b.day ? a.day < b.day : a.recno < b.recno; });
  // The orders' remake marks and clients, read in a pass of the orders.
  struct OrderOf {
    bool found = false;
    double ncr = 0, client = 0;
  };
  NumberIndex byOrder;
  std::vector<OrderOf> orderOf;
  {
    std::vector<double> numbers;
    numbers.reserve(found.size());
    for (const Line& l : found) numbers.push_back(l.order);
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    for (size_t i = 0; i < numbers.size(); ++i) byOrder.Add(numbers[i], static_cast<uint32_t>(i));
    std::vector<uint32_t> chained;
    byOrder.Seal(&chained);
    orderOf.resize(numbers.size());
    TableScan scan(orders.table(), {"ORDER", "NCRREF", "CLIENTREF"});
    if (!scan.Each([&] { return going(scan); },
                   [&] {
                     // The last of a number held twice, as the descending tag finds it.
                     const uint32_t at = byOrder.Find(scan.Num(0));
                     if (at != NumberIndex::kNone) orderOf[at] = {true, scan.Num(1), scan.Num(2)};
                     return true;
                   }))
      return true;
  }
  CLIENTLOOKUP clients;
  std::map<double, std::string> clientNames;
  std::map<double, double> thickOf;
  // Abort and the bar are seen to every few hundred rows: once a row, the
  // events of a year's rows took a third of the run.
  constexpr size_t kAskEvery = 256;
  for (size_t n = 0; n < found.size(); ++n) {
    const Line& l = found[n];
    if (n % kAskEvery == 0 && !progress(position, count)) return true;
    const OrderOf& o = orderOf[byOrder.Find(l.order)];
    std::string client;
    if (o.found) {
      auto [at, added] = clientNames.try_emplace(o.client);
      if (added && o.client != 0 && clients.isOpen() && clients.seek(Value(o.client)) && !clients.eof())
        at->second = runtime::Left(runtime::AllTrim(clients.fieldGet("SEARCHNAME").text()), 40);
      client = at->second;
    }
    auto [thick, added] = thickOf.try_emplace(l.product);
    if (added && items.goTo(l.item)) thick->second = items.STOCKTHICKMM();
    if (!sink(RowOf(client, l, o.found && o.ncr != 0 ? 0 : l.value, thick->second))) return true;
  }
  return false;
}

}  // namespace didodevo::reports
