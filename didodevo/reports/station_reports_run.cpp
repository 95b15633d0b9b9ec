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

// The tag a station's kind finds its done lines by (station, then date),
// the line's station and date columns and its pieces processed (none for a
// service line).
struct DoneTag {
  const char* tag = nullptr;
  const char* stationField = nullptr;
  const char* dateField = nullptr;
  const char* processed = nullptr;
};

// False for a station not found or of a kind with no done tag.
bool DoneTagOf(double station, DoneTag* out, bool* servicing) {
  STATIONLOOKUP stations;
  if (!stations.isOpen() || !stations.setOrder("reference") || !stations.seek(Value(station)) || stations.eof())
    return false;
  const std::string kind = runtime::AllTrim(stations.fieldGet("STATTYPE").text());
  if (kind == "1") *out = {"CUTACTUAL", "CUTSTAT", "CUTDATE", "CSPROC"};
  if (kind == "3") *out = {"TOUGHACTUA", "TOUGHSTAT", "TOUGHDATE", "TSPROC"};
  if (kind == "4") *out = {"DELACTUAL", "DESSTAT", "DELDATE", "DSPROC"};
  if (kind == "2") *out = {"STATACTUAL", "STATIONREF", "ACTUAL", nullptr};
  *servicing = kind == "2";
  return out->tag != nullptr;
}

bool Merchandise(double type) { return type == 3 || type == 4; }

// One run of the report: its first rows through the done tag, then, when
// the period holds many, the rest from passes of the files, joined in
// memory and handed on in the tag's order.
class VolumesRun {
 public:
  VolumesRun(const StationVolumeCriteria& c, const DoneTag& tag, bool servicing, const peldll::RunProgress& progress,
             const peldll::RowSink& sink)
      : c_(c), tag_(tag), servicing_(servicing), progress_(progress), sink_(sink) {}

  // The tables open in their orders; false when one cannot be.
  bool Open() {
    if (!items_.isOpen() || !orders_.isOpen() || !orders_.setOrder("IORDER")) return false;
    if (servicing_) return services_.isOpen() && services_.setOrder(tag_.tag) && items_.setOrder("DELREF");
    return items_.setOrder(tag_.tag);
  }

  // The rows the walk hands on before the passes take over (all of them
  // when the period's lines are few enough to walk); the tag left on the
  // period's first line.
  uint32_t Choose() {
    const std::string key = runtime::Str(c_.station, 6);
    count_ = lines().keyCount();
    (void)lines().seek(Value(key + runtime::DTOS(runtime::Date(c_.end.julian() + 1))), true);
    const uint32_t past = lines().eof() ? count_ + 1 : lines().keyNo();
    // A soft seek stands on the first key not below, found or not.
    const Value from(key + (c_.start.isBlank() ? std::string() : runtime::DTOS(c_.start)));
    (void)lines().seek(from, true);
    const uint32_t first = lines().eof() ? count_ + 1 : lines().keyNo();
    if (past <= first) return UINT32_MAX;
    const bool pass = PassBetter(linesTable(), first, past - first);
    (void)lines().seek(from, true);  // the look for the choice moved it
    return pass ? WalkThenPassNow().firstRows : UINT32_MAX;
  }

  enum class Walked { kEnded, kStopped, kMore };
  // The period's lines through the tag, rows lines at most.
  Walked Walk(uint32_t rows) {
    uint32_t walked = 0;
    for (bool more = !lines().eof(); more && !lines().eof(); more = lines().skip(1)) {
      if (Num(lines(), tag_.stationField) != c_.station) break;
      const runtime::Date done = DateOf(lines(), tag_.dateField);
      if (done > c_.end) break;
      if (walked == rows) return Walked::kMore;
      last_ = {done.julian(), lines().recNo()};
      if (servicing_ && (!items_.seek(lines().fieldGet("DELREF")) || items_.eof())) continue;
      if (!items_.ISMERCHCONTRACT()) continue;
      if (!progress_(++position_, count_)) return Walked::kStopped;
      ++walked;
      if (!sink_(WalkedRow())) return Walked::kStopped;
    }
    return Walked::kEnded;
  }

  // The lines after the walked ones, from passes of the files; true when
  // progress or the sink stopped the run.
  bool Rest() {
    total_ = static_cast<double>(lines().recCount()) + (servicing_ ? items_.recCount() : 0) + orders_.recCount();
    std::vector<Line> found;
    if (!(servicing_ ? PassServices(&found) : PassItems(&found))) return true;
    std::sort(found.begin(), found.end(),
              [](const Line& a, const Line& b) { return a.day != b.day ? a.day < b.day : a.recno < b.recno; });
    if (!PassOrders(found)) return true;
    return !HandOver(found);
  }

 private:
  // Where the walk stands: after it the passes take the lines up.
  struct Place {
    int32_t day = 0;
    uint32_t recno = 0;
  };
  struct OrderOf {
    bool found = false;
    double ncr = 0, client = 0;
  };

  xbase::DataServer& lines() { return servicing_ ? static_cast<xbase::DataServer&>(services_) : items_; }
  xbase::Table& linesTable() { return servicing_ ? services_.table() : items_.table(); }

  // The row of the line the walk stands on, its item and order read through their tags.
  peldll::ReportRow WalkedRow() {
    Line l;
    l.order = Num(items_, "ORDER");
    l.pieces = Num(items_, "PIECES");
    l.metres = Num(items_, "METRES");
    l.units = servicing_ ? Num(lines(), "UNITS") : l.metres;
    const bool found = orders_.seek(Value(l.order)) && !orders_.eof();
    const bool remake = found && Num(orders_, "NCRREF") != 0;
    const double value = remake ? 0 : Num(lines(), servicing_ ? "COST" : "NETT");
    return RowOf(found ? runtime::Left(runtime::AllTrim(orders_.SHOWCLIENTNAME()), 40) : std::string(), l, value,
                 items_.STOCKTHICKMM());
  }

  // The progress of the passes: the rows walked, then the share of the
  // files' records read.
  bool Going(uint64_t read) {
    const double share = (before_ + static_cast<double>(read)) / std::max(1.0, total_);
    return progress_(position_ + static_cast<unsigned>(share * (count_ - std::min(count_, position_))), count_);
  }
  bool InPeriod(runtime::Date d, uint32_t recno) const {
    if (d.isBlank() || (!c_.start.isBlank() && d < c_.start) || c_.end < d) return false;
    return d.julian() > last_.day || (d.julian() == last_.day && recno > last_.recno);
  }

  // A cutting, toughening or despatch station's items, in a pass of them.
  bool PassItems(std::vector<Line>* found) {
    TableScan scan(items_.table(), {tag_.stationField, tag_.dateField, tag_.processed, "ORDER", "PIECES", "METRES",
                                    "NETT", "TRANTYPE", "PRODUCTREF"});
    const bool read = scan.Each([&] { return Going(scan.read()); },
                                [&] {
                                  if (scan.Num(0) != c_.station || scan.Num(2) == 0) return true;
                                  const runtime::Date d = scan.DateOf(1);
                                  if (!InPeriod(d, scan.recNo()) || !Merchandise(std::round(scan.Num(7)))) return true;
                                  found->push_back({d.julian(), scan.recNo(), scan.Num(3), scan.Num(4), scan.Num(5),
                                                    scan.Num(6), scan.Num(5), scan.Num(8), scan.recNo()});
                                  return true;
                                });
    before_ += static_cast<double>(scan.read());
    return read;
  }

  // A servicing station's service lines in a pass of them, each joined to
  // its reference's first item in a pass of the items. The lines are kept
  // once: those whose item is not merchandise or is missing are dropped
  // where they stand.
  bool PassServices(std::vector<Line>* found) {
    std::vector<Line>& lines = *found;
    TableScan scan(services_.table(), {"STATIONREF", "ACTUAL", "DELREF", "COST", "UNITS"});
    if (!scan.Each([&] { return Going(scan.read()); },
                   [&] {
                     if (scan.Num(0) != c_.station) return true;
                     const runtime::Date d = scan.DateOf(1);
                     if (!InPeriod(d, scan.recNo()) || scan.Num(2) == 0) return true;
                     Line l;
                     l.day = d.julian();
                     l.recno = scan.recNo();
                     l.product = scan.Num(2);  // the reference, until its item is met
                     l.value = scan.Num(3);
                     l.units = scan.Num(4);
                     lines.push_back(l);
                     return true;
                   }))
      return false;
    before_ += static_cast<double>(scan.read());
    // Closed once read: counting the walk's keys left much of the lines'
    // index in memory, room that the rows to come need.
    services_.close();
    // Each reference's first item, as the reference's tag finds it.
    NumberIndex byRef;
    for (size_t i = 0; i < lines.size(); ++i) byRef.Add(lines[i].product, static_cast<uint32_t>(i));
    std::vector<uint32_t> chained;
    byRef.Seal(&chained);
    // 0: not met yet, 1: met and kept, 2: met and dropped.
    std::vector<uint8_t> met(lines.size(), 0);
    TableScan itemScan(items_.table(), {"DELREF", "ORDER", "PIECES", "METRES", "TRANTYPE", "PRODUCTREF"});
    if (!itemScan.Each([&] { return Going(itemScan.read()); },
                       [&] {
                         const uint32_t at = byRef.Find(itemScan.Num(0));
                         if (at == NumberIndex::kNone || met[at] != 0) return true;
                         const bool merch = Merchandise(std::round(itemScan.Num(4)));
                         for (uint32_t i = at; i != NumberIndex::kNone; i = chained[i]) {
                           met[i] = merch ? 1 : 2;
                           if (!merch) continue;
                           Line& l = lines[i];
                           l.order = itemScan.Num(1);
                           l.pieces = itemScan.Num(2);
                           l.metres = itemScan.Num(3);
                           l.product = itemScan.Num(5);
                           l.item = itemScan.recNo();
                         }
                         return true;
                       }))
      return false;
    before_ += static_cast<double>(itemScan.read());
    size_t kept = 0;
    for (size_t i = 0; i < lines.size(); ++i)
      if (met[i] == 1) lines[kept++] = lines[i];
    lines.resize(kept);
    return true;
  }

  // The orders' remake marks and clients, read in a pass of the orders.
  bool PassOrders(const std::vector<Line>& found) {
    std::vector<double> numbers;
    numbers.reserve(found.size());
    for (const Line& l : found) numbers.push_back(l.order);
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    for (size_t i = 0; i < numbers.size(); ++i) byOrder_.Add(numbers[i], static_cast<uint32_t>(i));
    std::vector<uint32_t> chained;
    byOrder_.Seal(&chained);
    orderOf_.resize(numbers.size());
    TableScan scan(orders_.table(), {"ORDER", "NCRREF", "CLIENTREF"});
    return scan.Each([&] { return Going(scan.read()); },
                     [&] {
                       // The last of a number held twice, as the descending tag finds it.
                       const uint32_t at = byOrder_.Find(scan.Num(0));
                       if (at != NumberIndex::kNone) orderOf_[at] = {true, scan.Num(1), scan.Num(2)};
                       return true;
                     });
  }

  // The rows of the lines found, each with its client's name and its
  // product's thickness; false when progress or the sink stopped it.
  bool HandOver(const std::vector<Line>& found) {
    CLIENTLOOKUP clients;
    std::map<double, std::string> clientNames;
    std::map<double, double> thickOf;
    // Abort and the bar are seen to every few hundred rows: once a row, the
    // events of a year's rows took a third of the run.
    constexpr size_t kAskEvery = 256;
    for (size_t n = 0; n < found.size(); ++n) {
      const Line& l = found[n];
      if (n % kAskEvery == 0 && !progress_(position_, count_)) return false;
      const OrderOf& o = orderOf_[byOrder_.Find(l.order)];
      std::string client;
      if (o.found) {
        auto [at, added] = clientNames.try_emplace(o.client);
        if (added && o.client != 0 && clients.isOpen() && clients.seek(Value(o.client)) && !clients.eof())
          at->second = runtime::Left(runtime::AllTrim(clients.fieldGet("SEARCHNAME").text()), 40);
        client = at->second;
      }
      auto [thick, added] = thickOf.try_emplace(l.product);
      if (added && items_.goTo(l.item)) thick->second = items_.STOCKTHICKMM();
      if (!sink_(RowOf(client, l, o.found && o.ncr != 0 ? 0 : l.value, thick->second))) return false;
    }
    return true;
  }

  const StationVolumeCriteria& c_;
  const DoneTag tag_;
  const bool servicing_;
  const peldll::RunProgress& progress_;
  const peldll::RowSink& sink_;
  DELIVERYLIST items_;
  INVOICEBLIST orders_;
  DELSERV services_;
  unsigned count_ = 0, position_ = 0;
  Place last_;  // the last line walked
  double total_ = 0, before_ = 0;
  NumberIndex byOrder_;
  std::vector<OrderOf> orderOf_;
};

}  // namespace

bool RunProductionVolumes(const StationVolumeCriteria& c, const peldll::RunProgress& progress,
                          const peldll::RowSink& sink) {
  DoneTag tag;
  bool servicing = false;
  if (c.end.isBlank() || !DoneTagOf(c.station, &tag, &servicing)) return false;
  VolumesRun run(c, tag, servicing, progress, sink);
  if (!run.Open()) return false;
  switch (run.Walk(run.Choose())) {
    case VolumesRun::Walked::kEnded:
      return false;
    case VolumesRun::Walked::kStopped:
      return true;
    case VolumesRun::Walked::kMore:
      break;
  }
  return run.Rest();
}

}  // namespace didodevo::reports
