/*
 * Sums up a station's open work per product and lists the single items behind one product.
 * StationStatistics scopes the items or service lines to the station and date range, drops those
 * outside the priorities or already done, and lets Collector add the rest to one row per product
 * before the hours are worked out. StationStatsItems repeats the same selection for one product,
 * so a change to the filters belongs in both. BatchRecords leads from chosen rows back to record
 * numbers, and the Fill functions copy results into tables laid out by the matching Columns
 * functions.
 */
#include "didodevo/production/station_stats.h"

#include <algorithm>
#include <map>

#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/production/station.h"
#include "didodevo/data/stock/stock.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::production {

namespace {

// A position of 0 or less and a value that is not a number both read as 0, so callers can add and
// compare without testing.
double Number(xbase::DataServer& s, int pos) {
  if (pos <= 0) return 0;
  const runtime::Value v = s.fieldGet(pos);
  return v.isNumber() ? v.number() : 0;
}
double Number(xbase::DataServer& s, const char* field) { return Number(s, s.fieldPos(field)); }
// Filled means a date that is not blank, a number other than 0, or text with something besides
// blanks. On a completion field it tells that the work is done.
bool Filled(xbase::DataServer& s, const char* field) {
  const runtime::Value v = s.fieldGet(field);
  return v.isDate() ? !v.date().isBlank() : (v.isNumber() ? v.number() != 0 : !runtime::Trim(v.text()).empty());
}

// What an item kind is read by: its scheduled order, the station's
// pieces still to do, the completion date and the batch field.
struct ItemKind {
  const char* order;
  // KindOf leaves this empty for kind "1" alone. It must be an empty string and not null, since
  // the callers look at its first character.
  const char* required;  // empty: PIECES
  const char* processed;
  const char* done;
  const char* batch;
};

// Covers the kinds read from order items. False leaves k untouched; the callers then try "2" and
// "6" as service lines, and any other kind, such as "7", ends with an empty result.
bool KindOf(const std::string& kind, ItemKind& k) {
  if (kind == "1")
    k = {"cutpend", "", "CSPROC", "CUTDATE", "PRODBATCHC"};
  else if (kind == "3")
    k = {"toughsched", "TSREQ", "TSPROC", "TOUGHDATE", "PRODBATCHT"};
  else if (kind == "5")
    k = {"assemsched", "ASREQ", "ASPROC", "ASSEMDATE", "PRODBATCHA"};
  else if (kind == "4")
    k = {"delsched", "DSREQ", "DSPROC", "DELDATE", "PRODBATCHD"};
  else
    return false;
  return true;
}

// Gathers pieces and units into one row per product while the table is walked. It writes straight
// into the caller's result, which must outlive it, and its index holds positions instead of
// pointers because the row vector moves its elements as it grows.
class Collector {
 public:
  explicit Collector(StationStatsResult& out) : out_(out) { (void)stock_.setOrder("PPRODREF"); }
  // Finds the product's row or adds it, reading the stock table only the first time a product
  // turns up. The reference holds only until the next new product, since push_back may move the
  // rows.
  StatsRow& RowOf(double product) {
    auto it = index_.find(product);
    if (it != index_.end()) return out_.rows[it->second];
    StatsRow r;
    r.productRef = product;
    if (product != 0 && stock_.isOpen() && stock_.seek(runtime::Value(product))) {
      r.thick = runtime::Str(stock_.fieldGet("THICK").number(), 5, 2);
      r.product = runtime::Trim(stock_.fieldGet("PRODUCT").text());
    } else {
      // Product 0 or one missing from stock still gets a row, with thickness 0.00 and no name, so
      // its pieces are counted.
      r.thick = runtime::Str(0, 5, 2);
    }
    // Taken before push_back, when the size equals the position the new row will get.
    index_[product] = out_.rows.size();
    out_.rows.push_back(std::move(r));
    return out_.rows.back();
  }
  void Add(double product, bool available, double pieces, double units, uint32_t recno) {
    StatsRow& r = RowOf(product);
    if (available) {
      r.qavail += pieces;
      r.mavail += units;
      // Only work available at the station is recorded here, so BatchRecords can never return a
      // pending item.
      out_.atStation.push_back({recno, product, r.thick});
    } else {
      r.qpend += pieces;
      r.mpend += units;
    }
  }

 private:
  StationStatsResult& out_;
  STOCK stock_;
  std::map<double, size_t> index_;
};

// Narrows the table to one station and a range of dates. The key is the station padded to six
// places followed by the date as year, month and day digits, so text order is date order. The
// caller must already have set an order with such keys, and must call goTop afterwards to enter
// the scope.
void Limit(xbase::DataServer& t, double station, const StatsRange& range) {
  auto* table = dynamic_cast<peldll::TableObject*>(&t);
  if (!table) return;
  const std::string prefix = runtime::Str(station, 6);
  (void)table->table().setScope(xbase::ScopeEnd::kTop, runtime::Value(prefix + runtime::DTOS(range.start)));
  (void)table->table().setScope(xbase::ScopeEnd::kBottom, runtime::Value(prefix + runtime::DTOS(range.end)));
}

bool InPriority(xbase::DataServer& s, const StatsRange& range) {
  const double p = Number(s, "PRIORITY");
  // Both ends count, and high is the smaller number: with high 1 and low 3, priorities 1, 2 and 3
  // pass.
  return range.high <= p && p <= range.low;
}

}  // namespace

StationStatsResult StationStatistics(double station, const std::string& kind, const StationRates& rates,
                                     const std::array<double, 4>& limits, const StatsRange& range) {
  StationStatsResult out;
  Collector collect(out);
  ItemKind k{};
  if (KindOf(kind, k)) {
    out.batchField = k.batch;
    DELIVERY items;
    if (items.isOpen() && items.setOrder(k.order)) {
      Limit(items, station, range);
      for (bool more = items.goTop(); more && !items.eof(); more = items.skip()) {
        if (!InPriority(items, range) || Filled(items, k.done)) continue;
        // The pieces still to do at the station, once per item.
        const double required = *k.required ? Number(items, k.required) : Number(items, "PIECES");
        double pieces = required - Number(items, k.processed);
        // Kind "1" counts what CSAVAIL holds in place of the difference worked out above: with 10
        // PIECES, 4 processed and 5 in CSAVAIL, 5 is added.
        if (kind == "1") pieces = Number(items, "CSAVAIL");
        // An item counts as available when this station is its current one, otherwise as pending.
        const bool here = Number(items, "STATCURR") == station;
        collect.Add(Number(items, "PRODUCTREF"), here, pieces, Number(items, "METRES"), items.recNo());
      }
    }
  } else if (kind == "2" || kind == "6") {
    out.batchField = "PRODBATCH";
    out.serviceLines = true;
    DELSERV lines;
    DELIVERY items;
    if (lines.isOpen() && lines.setOrder("statsched") && items.setOrder("delref")) {
      Limit(lines, station, range);
      for (bool more = lines.goTop(); more && !lines.eof(); more = lines.skip()) {
        if (!InPriority(lines, range) || Filled(lines, "ACTUAL")) continue;
        // A line whose item is not found is still counted, under product 0.
        const double product = items.seek(runtime::Value(Number(lines, "DELREF"))) ? Number(items, "PRODUCTREF") : 0;
        const double pieces = Number(lines, "SSREQ") - Number(lines, "SSPROC");
        // At the station when it holds pieces available there.
        const bool here = Number(lines, "SSAVAIL") != 0;
        // UNITS is taken per piece here and multiplied by the pieces left: 1.5 units with 4 pieces
        // left add 6. For order items above, METRES is added as it stands.
        collect.Add(product, here, pieces, Number(lines, "UNITS") * pieces, lines.recNo());
      }
    }
  }
  // Sorting moves the rows and makes the collector's stored positions stale, so nothing may be
  // added after this.
  std::stable_sort(out.rows.begin(), out.rows.end(),
                   [](const StatsRow& a, const StatsRow& b) { return a.productRef < b.productRef; });
  for (StatsRow& r : out.rows) {
    // The thickness is read back from its text and so carries two decimals. Hours come from the
    // summed units, not the pieces, and a sum of 0 leaves the hours at their default.
    const double thick = runtime::Val(r.thick);
    if (r.mavail != 0) r.tavail = GETPROCESSTIME(rates, thick, r.mavail, limits);
    if (r.mpend != 0) r.tpend = GETPROCESSTIME(rates, thick, r.mpend, limits);
  }
  return out;
}

std::vector<StatsItemRow> StationStatsItems(double station, const std::string& kind, const StationRates& rates,
                                            const std::array<double, 4>& limits, const StatsRange& range,
                                            double product) {
  std::vector<StatsItemRow> out;
  STOCK stock;
  (void)stock.setOrder("PPRODREF");
  // Without a stock record the thickness is 0, which falls into the first band whose limit is 0 or
  // more.
  const double thick = product != 0 && stock.seek(runtime::Value(product)) ? stock.fieldGet("THICK").number() : 0;
  STATIONLOOKUP stations;
  INVOICE orders;
  (void)orders.setOrder("ORDER");
  CLIENTLOOKUP clients;
  // Turns a station reference into its trimmed name, or an empty string when the reference is 0 or
  // unknown.
  const auto name = [&stations](double ref) {
    return ref != 0 && stations.seek(runtime::Value(ref)) ? runtime::Trim(stations.fieldGet("DESCRIPT").text())
                                                          : std::string();
  };
  // Fills the part of a row that comes from the order item, for both branches below. The item must
  // already stand on its record; the look-ups for stations, orders and clients are moved on the
  // way. Without a matching order or client, the client name stays as it was.
  const auto fill = [&](DELIVERY& item, StatsItemRow& r) {
    r.delref = Number(item, "DELREF");
    r.order = Number(item, "ORDER");
    r.priority = Number(item, "PRIORITY");
    r.size = item.SHOWSIZE();
    r.current = name(Number(item, "STATCURR"));
    r.next = name(Number(item, "STATNEXTNM"));
    r.cutStat = name(Number(item, "CUTSTAT"));
    r.toughStat = name(Number(item, "TOUGHSTAT"));
    r.assemStat = name(Number(item, "ASSEMSTAT"));
    r.desStat = name(Number(item, "DESSTAT"));
    const auto date = [&item](const char* f) {
      const runtime::Value v = item.fieldGet(f);
      // A field that does not hold a date gives a default Date, so the row still gets a value.
      return v.isDate() ? v.date() : runtime::Date();
    };
    r.cutSched = date("CUTSCHED");
    r.toughSched = date("TOUGHSCHED");
    r.assemSched = date("ASSEMSCHED");
    r.desSched = date("DESSCHED");
    if (r.order != 0 && orders.isOpen() && orders.seek(runtime::Value(r.order))) {
      const double client = Number(orders, "CLIENTREF");
      if (client != 0 && clients.isOpen() && clients.seek(runtime::Value(client)))
        r.client = runtime::Trim(clients.fieldGet("SEARCHNAME").text());
    }
  };
  ItemKind k{};
  if (KindOf(kind, k)) {
    DELIVERY items;
    if (!items.isOpen() || !items.setOrder(k.order)) return out;
    Limit(items, station, range);
    for (bool more = items.goTop(); more && !items.eof(); more = items.skip()) {
      if (!InPriority(items, range) || Filled(items, k.done) || Number(items, "PRODUCTREF") != product) continue;
      StatsItemRow r;
      r.recno = items.recNo();
      const double required = *k.required ? Number(items, k.required) : Number(items, "PIECES");
      // The same rule as in StationStatistics, so the quantities of the items add up to the pieces
      // of the product's row.
      r.quantity = kind == "1" ? Number(items, "CSAVAIL") : required - Number(items, k.processed);
      // Hours are based on the item's whole METRES, even when only some of its pieces are left.
      r.hours = GETPROCESSTIME(rates, thick, Number(items, "METRES"), limits);
      // The last case is kind "4", the only other one that KindOf accepts.
      const runtime::Value sched = items.fieldGet(kind == "1"   ? "CUTSCHED"
                                                  : kind == "3" ? "TOUGHSCHED"
                                                  : kind == "5" ? "ASSEMSCHED"
                                                                : "DESSCHED");
      if (sched.isDate()) r.scheduled = sched.date();
      fill(items, r);
      out.push_back(std::move(r));
    }
  } else if (kind == "2" || kind == "6") {
    DELSERV lines;
    DELIVERY items;
    if (!lines.isOpen() || !lines.setOrder("statsched") || !items.setOrder("delref")) return out;
    Limit(lines, station, range);
    for (bool more = lines.goTop(); more && !lines.eof(); more = lines.skip()) {
      if (!InPriority(lines, range) || Filled(lines, "ACTUAL")) continue;
      // A line without its item is left out here, even for product 0, because the row needs the
      // item's fields.
      if (!items.seek(runtime::Value(Number(lines, "DELREF"))) || Number(items, "PRODUCTREF") != product) continue;
      StatsItemRow r;
      r.recno = lines.recNo();
      r.quantity = Number(lines, "SSREQ") - Number(lines, "SSPROC");
      r.hours = GETPROCESSTIME(rates, thick, Number(lines, "UNITS") * r.quantity, limits);
      const runtime::Value sched = lines.fieldGet("SCHEDULED");
      if (sched.isDate()) r.scheduled = sched.date();
      fill(items, r);
      // Must follow fill, which has just stored the item's priority; for a service the line's own
      // priority counts, as in the filter above.
      r.priority = Number(lines, "PRIORITY");
      out.push_back(std::move(r));
    }
  }
  return out;
}

// The names must match those written by FillStatsItems, which puts its values by field name.
std::vector<xbase::FieldSpec> StatsItemColumns() {
  return {{"Order", 'N', 8, 0},      {"Quantity", 'N', 8, 0},   {"Hours", 'N', 8, 2},      {"Scheduled", 'D', 8, 0},
          {"Client", 'C', 50, 0},    {"Size", 'C', 11, 0},      {"Priority", 'N', 2, 0},   {"CurrStat", 'C', 50, 0},
          {"NextStat", 'C', 50, 0},  {"CutSched", 'D', 8, 0},   {"CutStat", 'C', 50, 0},   {"ToughSched", 'D', 8, 0},
          {"ToughStat", 'C', 50, 0}, {"AssemSched", 'D', 8, 0}, {"AssemStat", 'C', 50, 0}, {"DesSched", 'D', 8, 0},
          {"DesStat", 'C', 50, 0},   {"Delref", 'N', 8, 0},     {"Recno", 'N', 10, 0}};
}

// Stops at the first append or put that fails and returns false; the rows added before that stay
// in the table.
bool FillStatsItems(xbase::MemTable& table, const std::vector<StatsItemRow>& rows) {
  for (const StatsItemRow& r : rows) {
    const std::pair<const char*, runtime::Value> values[] = {{"Order", runtime::Value(r.order)},
                                                             {"Quantity", runtime::Value(r.quantity)},
                                                             {"Hours", runtime::Value(r.hours)},
                                                             {"Scheduled", runtime::Value(r.scheduled)},
                                                             {"Client", runtime::Value(r.client)},
                                                             {"Size", runtime::Value(r.size)},
                                                             {"Priority", runtime::Value(r.priority)},
                                                             {"CurrStat", runtime::Value(r.current)},
                                                             {"NextStat", runtime::Value(r.next)},
                                                             {"CutSched", runtime::Value(r.cutSched)},
                                                             {"CutStat", runtime::Value(r.cutStat)},
                                                             {"ToughSched", runtime::Value(r.toughSched)},
                                                             {"ToughStat", runtime::Value(r.toughStat)},
                                                             {"AssemSched", runtime::Value(r.assemSched)},
                                                             {"AssemStat", runtime::Value(r.assemStat)},
                                                             {"DesSched", runtime::Value(r.desSched)},
                                                             {"DesStat", runtime::Value(r.desStat)},
                                                             {"Delref", runtime::Value(r.delref)},
                                                             {"Recno", runtime::Value(static_cast<double>(r.recno))}};
    if (!table.append()) return false;
    for (const auto& [f, v] : values) {
      if (!table.fieldPut(f, v)) return false;
    }
  }
  return true;
}

// Collects the records available at the station for the chosen rows, row by row. They are record
// numbers of service lines when serviceLines is set in the result, else of order items. A row
// chosen twice gives its records twice.
std::vector<uint32_t> BatchRecords(const StationStatsResult& stats, const std::vector<size_t>& rows) {
  std::vector<uint32_t> recnos;
  for (size_t i : rows) {
    // Positions past the end are skipped, so a choice made on a longer list does no harm.
    if (i >= stats.rows.size()) continue;
    const StatsRow& r = stats.rows[i];
    for (const StatsEntry& e : stats.atStation) {
      if (e.productRef == r.productRef && e.thick == r.thick) recnos.push_back(e.recno);
    }
  }
  return recnos;
}

// Thick is text of width 5, the same width that Collector formats it to.
std::vector<xbase::FieldSpec> StatsColumns() {
  return {{"Thick", 'C', 5, 0},  {"Stock", 'C', 50, 0}, {"productref", 'N', 4, 0},
          {"qavail", 'N', 6, 0}, {"tavail", 'N', 7, 2}, {"mavail", 'N', 12, 4},
          {"Qpend", 'N', 6, 0},  {"mpend", 'N', 12, 4}, {"tpend", 'N', 7, 2}};
}

bool FillStats(xbase::MemTable& table, const std::vector<StatsRow>& rows) {
  for (const StatsRow& r : rows) {
    // The append must come first, as the puts fill the record it adds; the chain ends at the first
    // failure.
    if (!table.append() || !table.fieldPut("Thick", runtime::Value(r.thick)) ||
        !table.fieldPut("Stock", runtime::Value(r.product)) ||
        !table.fieldPut("productref", runtime::Value(r.productRef)) ||
        !table.fieldPut("qavail", runtime::Value(r.qavail)) || !table.fieldPut("tavail", runtime::Value(r.tavail)) ||
        !table.fieldPut("mavail", runtime::Value(r.mavail)) || !table.fieldPut("Qpend", runtime::Value(r.qpend)) ||
        !table.fieldPut("mpend", runtime::Value(r.mpend)) || !table.fieldPut("tpend", runtime::Value(r.tpend)))
      return false;
  }
  return true;
}

}  // namespace didodevo::production
