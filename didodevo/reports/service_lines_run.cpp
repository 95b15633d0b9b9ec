/*
 * Finds the service lines of a period's orders, either by walking orders, items and lines through
 * the tags and calling a visitor, or by gathering them into MetServiceLines from passes of the
 * tables. The gather keeps state between its steps: Orders has to run first and lists the period's
 * orders, First may then take the earliest through the tags, and Rest reads the items and lines of
 * those not taken. Both ways filter on NCR remakes, re-batched items, stock types, services,
 * pricing and stations, and both stop when progress answers false.
 */
#include "didodevo/reports/service_lines_run.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "didodevo/data/column_number.h"
#include "didodevo/data/services/service.h"
#include "didodevo/reports/sorted_walk.h"
#include "didodevo/reports/table_scan.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

using runtime::Value;

// Returns true only when progress stopped it; tables that can't be opened give false, just as a
// finished walk does. The visitor hears of an order before its items are looked at, and of an item
// before its lines, so it may be told of orders and items with no line kept.
bool WalkServiceLines(const ServiceLineCriteria& c, const peldll::RunProgress& progress, ServiceLineVisitor& visitor) {
  SERVICE services;
  DELSERVLIST lines;
  DELIVERYLIST items;
  INVOICEBLIST orders;
  if (!services.isOpen() || !services.setOrder("servref") || !lines.isOpen() || !lines.setOrder("DELSERV") ||
      !items.isOpen() || !items.setOrder("DORDER") || !orders.isOpen() ||
      !orders.setOrder(c.dateBasis == 1 ? "ORDERPC" : "IDATE"))
    return false;
  (void)orders.table().setScope(xbase::ScopeEnd::kTop, Value(c.start));
  (void)orders.table().setScope(xbase::ScopeEnd::kBottom, Value(c.end));
  // Each service's name and pricing, read once.
  std::map<double, ServiceFacts> serviceFacts;
  // A service not found keeps the default facts and is not sought again. The reference returned
  // stays good while more services are added, since a std::map does not move its entries.
  auto serviceOf = [&](double service) -> const ServiceFacts& {
    auto [at, added] = serviceFacts.try_emplace(service);
    if (added && services.seek(Value(service)) && !services.eof())
      at->second = {true, Num(services, "PRICING"), runtime::Trim(services.fieldGet("TYPE").text())};
    return at->second;
  };
  NearSeek itemsOf(items, "ORDER");
  // The tag holds DELREF as text of width 8, so the number is turned into the same text for the
  // seek: 1234 becomes four spaces and 1234.
  NearSeek linesOf(lines, "DELREF", [](double delref) { return Value(runtime::Str(delref, 8)); });
  const unsigned count = orders.keyCount();
  unsigned position = 0;
  for (bool more = orders.goTop(); more && !orders.eof(); more = orders.skip(1)) {
    if (!progress(++position, count)) return true;
    if (Num(orders, "NCRREF") != 0) continue;
    const double order = Num(orders, "ORDER");
    visitor.Order(orders);
    for (bool on = itemsOf.Find(order); on && Num(items, "ORDER") == order; on = itemsOf.Next()) {
      if (Num(items, "REBATCH") != 0) continue;
      if (!peldll::IsInList(Value(Num(items, "NTYPE")), c.stockTypes)) continue;
      const double delref = Num(items, "DELREF");
      visitor.Item(items);
      for (bool l = linesOf.Find(delref); l && Num(lines, "DELREF") == delref; l = linesOf.Next()) {
        const double service = Num(lines, "SERVICEREF");
        if (service == 0 || !peldll::IsInList(Value(service), c.services)) continue;
        const ServiceFacts& facts = serviceOf(service);
        if (!peldll::IsInList(Value(facts.pricing), c.pricing)) continue;
        if (!peldll::IsInList(Value(Num(lines, "STATIONREF")), c.stations)) continue;
        visitor.Line(lines, facts);
      }
    }
  }
  return false;
}

namespace {

// A column's value as a number: a date as its Julian day.
double ValueOf(const TableScan& scan, int column) {
  return scan.IsDate(column) ? scan.DateOf(column).julian() : scan.Num(column);
}

// Appends one record's columns as a block of width values, so that value v of entry i is found at
// i * width + v. An entry and its block have to be kept together, or later entries would read
// another's values.
void Keep(const TableScan& scan, int first, size_t width, std::vector<double>* values) {
  for (size_t i = 0; i < width; ++i) values->push_back(ValueOf(scan, first + static_cast<int>(i)));
}

}  // namespace

ServiceLineGather::ServiceLineGather(const ServiceLineCriteria& c, const peldll::RunProgress& progress,
                                     const ServiceLineColumns& columns)
    : c_(c), progress_(progress), columns_(columns) {
  open_ = services_.isOpen() && services_.setOrder("servref") && lines_.isOpen() && lines_.setOrder("DELSERV") &&
          items_.isOpen() && items_.setOrder("DORDER") && orders_.isOpen() &&
          orders_.setOrder(c.dateBasis == 1 ? "ORDERPC" : "IDATE");
  if (open_) total_ = std::max(1.0, static_cast<double>(orders_.recCount()) + items_.recCount() + lines_.recCount());
}

bool ServiceLineGather::Going(uint64_t read) {
  // The reads of finished passes count with those of the running one, in thousandths of all three
  // tables: with a total of 40,000, 10,000 done before and 5,000 read now, the position is 375.
  // The total is at least 1, so empty tables don't divide by zero.
  return progress_(static_cast<unsigned>((before_ + read) * 1000 / total_), 1000);
}

// The facts are cached in met and not in the gather, so that whoever lists the lines finds their
// services there. A service met in both First and Rest is sought once for each.
const ServiceFacts& ServiceLineGather::ServiceOf(double service, MetServiceLines* met) {
  auto [at, added] = met->services.try_emplace(service);
  if (added && services_.seek(Value(service)) && !services_.eof())
    at->second = {true, Num(services_, "PRICING"), runtime::Trim(services_.fieldGet("TYPE").text())};
  return at->second;
}

// Has to come before First and Rest, which work on what it leaves: period_, numbers_, orderValues_
// and taken_, all in step by order index. False can mean that the tables did not open or that the
// scan was stopped; a caller that must tell these apart has to note progress's answer itself.
bool ServiceLineGather::Orders() {
  if (!open_) return false;
  // The orders of the date tag's scope (a blank date its lowest key, and
  // the into-production tag without the orders not yet in it), NCR remakes
  // left out.
  std::vector<std::string> names{c_.dateBasis == 1 ? "PRINTEDC" : "PRINTEDI", "NCRREF", "ORDER"};
  // Columns 0 to 2 are the date, NCRREF and ORDER, so the caller's own columns start at 3.
  names.insert(names.end(), columns_.orders.begin(), columns_.orders.end());
  ShardedScan scan(orders_.table(), names);
  // What each shard keeps, joined in shard order; reserved here, so that
  // the shards' threads allocate nothing that stays with them.
  struct Kept {
    std::vector<MetServiceLines::Order> orders;
    std::vector<double> numbers, values;
  };
  std::vector<Kept> kept(scan.shards());
  const size_t width = columns_.orders.size();
  for (Kept& k : kept) {
    k.orders.reserve(scan.ShardRecords());
    k.numbers.reserve(scan.ShardRecords());
    k.values.reserve(scan.ShardRecords() * width);
  }
  if (!scan.Each([&](uint64_t read) { return Going(read); },
                 [&](size_t shard, const TableScan& order) {
                   const runtime::Date date = order.DateOf(0);
                   if (date.julian() < c_.start.julian() || date.julian() > c_.end.julian()) return true;
                   if ((c_.dateBasis == 1 && date.isBlank()) || order.Num(1) != 0) return true;
                   Kept& k = kept[shard];
                   k.orders.push_back({date, order.recNo()});
                   k.numbers.push_back(order.Num(2));
                   Keep(order, 3, width, &k.values);
                   return true;
                 }))
    return false;
  before_ += scan.read();
  for (Kept& k : kept) {
    period_.insert(period_.end(), k.orders.begin(), k.orders.end());
    numbers_.insert(numbers_.end(), k.numbers.begin(), k.numbers.end());
    orderValues_.insert(orderValues_.end(), k.values.begin(), k.values.end());
    k = Kept();
  }
  taken_.assign(period_.size(), false);
  return true;
}

namespace {

// The walk's order of the gathered lines: their order's date and record,
// their item's record, their station sequence and their own record.
void InWalkOrder(MetServiceLines* met) {
  // Two lines of one item with sequences 2 and 1 come out as 1, 2 whatever their records; with
  // equal sequences the lower record comes first.
  auto walkKey = [met](const MetServiceLines::Line& l) {
    const MetServiceLines::Item& item = met->items[l.item];
    const MetServiceLines::Order& order = met->orders[item.order];
    return std::make_tuple(order.date.julian(), order.recno, item.recno, l.sequence, l.recno);
  };
  std::sort(met->lines.begin(), met->lines.end(),
            [&](const MetServiceLines::Line& a, const MetServiceLines::Line& b) { return walkKey(a) < walkKey(b); });
}

// Whether the lines' tag ("str(DELREF,8) + ...") holds delref as itself.
bool SeekableReference(double delref) {
  // Eight characters hold at most 99999999, or -9999999 with its sign. 100000000 would not fit and
  // 12.5 would lose its fraction, so a seek could miss the line.
  return delref == std::floor(delref) && delref >= -9999999 && delref <= 99999999;
}

}  // namespace

// Takes whole orders, earliest first, until the wanted lines are found or as many orders as lines
// have been walked. With 100 wanted and 98 found, a next order of 5 lines gives 103. It may also
// find fewer, or hand back nothing and still return true; Rest then brings what is left.
bool ServiceLineGather::First(size_t lines, MetServiceLines* first) {
  *first = MetServiceLines();
  first->orderWidth = columns_.orders.size();
  first->itemWidth = columns_.items.size();
  const size_t lineWidth = std::min(columns_.lines.size(), MetServiceLines::kLineValues);
  // The period's orders in the walk's order, as far as a page needs.
  std::vector<uint32_t> walk(period_.size());
  for (uint32_t i = 0; i < walk.size(); ++i) walk[i] = i;
  const size_t most = std::min(walk.size(), lines);
  auto before = [this](uint32_t a, uint32_t b) {
    return std::make_pair(period_[a].date.julian(), period_[a].recno) <
           std::make_pair(period_[b].date.julian(), period_[b].recno);
  };
  // Only the orders that may be walked are put in order: with 5,000 orders and 100 lines wanted,
  // the first 100 places are sorted and the rest left as they fall.
  std::partial_sort(walk.begin(), walk.begin() + static_cast<std::ptrdiff_t>(most), walk.end(), before);
  std::vector<std::string> itemNames{"ORDER", "REBATCH", "NTYPE", "DELREF"};
  itemNames.insert(itemNames.end(), columns_.items.begin(), columns_.items.end());
  std::vector<std::string> lineNames{"DELREF", "SERVICEREF", "STATIONREF", "STATSEQ"};
  lineNames.insert(lineNames.end(), columns_.lines.begin(), columns_.lines.end());
  TableScan itemScan(items_.table(), itemNames), lineScan(lines_.table(), lineNames);
  size_t walked = 0;
  for (; walked < most && first->lines.size() < lines; ++walked) {
    // The reads made here are left out of the position, which stands still until Rest's passes;
    // the call is there to hear a stop.
    if (!Going(0)) return false;
    const uint32_t o = walk[walked];
    const double number = numbers_[o];
    const auto order = static_cast<uint32_t>(first->orders.size());
    first->orders.push_back(period_[o]);
    for (size_t v = 0; v < first->orderWidth; ++v)
      first->orderValues.push_back(orderValues_[o * first->orderWidth + v]);
    // Its items, as the items' pass keeps them.
    std::vector<uint32_t> found;
    if (number != 0 && items_.seek(Value(number)))
      for (; !items_.eof() && Num(items_, "ORDER") == number; (void)items_.skip(1)) found.push_back(items_.recNo());
    std::sort(found.begin(), found.end());
    const size_t firstItem = first->items.size();
    std::vector<double> delrefs;  // of the items kept
    if (!itemScan.EachOf(found, [&] {
          const double delref = itemScan.Num(3);
          // The same tests as in Rest. If one were changed alone, an order would list different
          // lines depending on which of the two took it.
          if (itemScan.Num(0) != number || delref == 0 || itemScan.Num(1) != 0) return true;
          if (!c_.stockTypes.empty() && !peldll::IsInList(Value(itemScan.Num(2)), c_.stockTypes)) return true;
          first->items.push_back({order, itemScan.recNo()});
          delrefs.push_back(delref);
          Keep(itemScan, 4, first->itemWidth, &first->itemValues);
          return true;
        }))
      return false;
    // Their lines, as the lines' pass keeps them.
    for (size_t k = 0; k < delrefs.size(); ++k) {
      const double delref = delrefs[k];
      if (!SeekableReference(delref)) {
        // Left to the passes, every order.
        *first = MetServiceLines();
        // No order is marked in taken_ until the loop is done, so dropping what was found leaves
        // all of them to Rest, with none lost or doubled.
        return true;
      }
      found.clear();
      if (lines_.seek(Value(runtime::Str(delref, 8))))
        for (; !lines_.eof() && Num(lines_, "DELREF") == delref; (void)lines_.skip(1)) found.push_back(lines_.recNo());
      std::sort(found.begin(), found.end());
      // delrefs holds just this order's kept items, in step with first->items from firstItem on:
      // with firstItem 12, the third item (k = 2) is item 14.
      const auto item = static_cast<uint32_t>(firstItem + k);
      if (!lineScan.EachOf(found, [&] {
            if (lineScan.Num(0) != delref) return true;
            const double service = lineScan.Num(1);
            if (service == 0 || (!c_.services.empty() && !peldll::IsInList(Value(service), c_.services))) return true;
            const ServiceFacts& facts = ServiceOf(service, first);
            if (!c_.pricing.empty() && !peldll::IsInList(Value(facts.pricing), c_.pricing)) return true;
            if (!c_.stations.empty() && !peldll::IsInList(Value(lineScan.Num(2)), c_.stations)) return true;
            MetServiceLines::Line& line = first->lines.emplace_back();
            line.item = item;
            line.recno = lineScan.recNo();
            line.service = service;
            line.sequence = lineScan.Num(3);
            for (size_t v = 0; v < lineWidth; ++v) line.values[v] = ValueOf(lineScan, 4 + static_cast<int>(v));
            return true;
          }))
        return false;
    }
  }
  // Orders walked without finding a line are marked too. Those walked are the earliest by date and
  // record, so First's lines followed by Rest's sorted ones make up the whole walk order.
  for (size_t k = 0; k < walked; ++k) taken_[walk[k]] = true;
  InWalkOrder(first);
  return true;
}

// Moves period_ and orderValues_ out of the gather, so it can run only once. met receives all the
// period's orders, the taken ones too, because the items refer to them by their index in the
// period.
bool ServiceLineGather::Rest(bool inWalkOrder, MetServiceLines* met) {
  met->orderWidth = columns_.orders.size();
  met->itemWidth = columns_.items.size();
  const size_t lineWidth = std::min(columns_.lines.size(), MetServiceLines::kLineValues);
  constexpr uint32_t kNone = UINT32_MAX;
  // The orders, each chained to the one before of the same number; those
  // First took are passed over.
  // No order left: nothing to pass.
  const bool left = !std::all_of(taken_.begin(), taken_.end(), [](bool t) { return t; });
  met->orders = std::move(period_);
  met->orderValues = std::move(orderValues_);
  if (!left) return true;
  std::vector<uint32_t> nextOrder;
  NumberIndex byNumber;  // the last of each number
  for (uint32_t o = 0; o < numbers_.size(); ++o) byNumber.Add(numbers_[o], o);
  // Find gives the last index of a number and nextOrder leads back from there: if orders 2 and 7
  // both have number 500, Find(500) is 7, nextOrder[7] is 2 and nextOrder[2] is kNone.
  byNumber.Seal(&nextOrder);
  // Their items: re-batched ones and the stock types not ticked left out,
  // and those without a reference, which no line's tag holds.
  std::vector<uint32_t> nextItem;
  NumberIndex byDelref;  // the last of each reference
  {
    std::vector<std::string> names{"ORDER", "REBATCH", "NTYPE", "DELREF"};
    names.insert(names.end(), columns_.items.begin(), columns_.items.end());
    ShardedScan scan(items_.table(), names);
    // What each shard keeps, joined in shard order (reserved as the orders').
    struct Kept {
      std::vector<MetServiceLines::Item> items;
      std::vector<double> delrefs, values;
    };
    std::vector<Kept> kept(scan.shards());
    const size_t width = met->itemWidth;
    for (Kept& k : kept) {
      k.items.reserve(scan.ShardRecords());
      k.delrefs.reserve(scan.ShardRecords());
      k.values.reserve(scan.ShardRecords() * width);
    }
    if (!scan.Each([&](uint64_t read) { return Going(read); },
                   [&](size_t shard, const TableScan& item) {
                     const double order = item.Num(0), delref = item.Num(3);
                     if (order == 0 || delref == 0 || item.Num(1) != 0) return true;
                     const uint32_t last = byNumber.Find(order);
                     if (last == kNone) return true;
                     // (An empty choice holds every value.)
                     if (!c_.stockTypes.empty() && !peldll::IsInList(Value(item.Num(2)), c_.stockTypes)) return true;
                     Kept& k = kept[shard];
                     // An item is kept once for each order of the period that has its number, as
                     // the walk would meet it under each of them.
                     for (uint32_t o = last; o != kNone; o = nextOrder[o]) {
                       if (taken_[o]) continue;
                       k.items.push_back({o, item.recNo()});
                       k.delrefs.push_back(delref);
                       Keep(item, 4, width, &k.values);
                     }
                     return true;
                   }))
      return false;
    before_ += scan.read();
    for (Kept& k : kept) {
      for (size_t i = 0; i < k.items.size(); ++i) {
        // The item's index is the size of the list before it is added, so this has to come before
        // the push_back.
        byDelref.Add(k.delrefs[i], static_cast<uint32_t>(met->items.size()));
        met->items.push_back(k.items[i]);
      }
      met->itemValues.insert(met->itemValues.end(), k.values.begin(), k.values.end());
      k = Kept();
    }
    byDelref.Seal(&nextItem);
  }
  {
    std::vector<std::string> names{"DELREF", "SERVICEREF", "STATIONREF", "STATSEQ"};
    names.insert(names.end(), columns_.lines.begin(), columns_.lines.end());
    ShardedScan scan(lines_.table(), names);
    // Each shard's lines of the ticked services and stations; the pricing
    // methods are the services' (read as the shards are joined).
    std::vector<std::vector<MetServiceLines::Line>> kept(scan.shards());
    for (std::vector<MetServiceLines::Line>& k : kept) k.reserve(scan.ShardRecords());
    if (!scan.Each([&](uint64_t read) { return Going(read); },
                   [&](size_t shard, const TableScan& line) {
                     const double delref = line.Num(0);
                     if (delref == 0) return true;
                     const uint32_t last = byDelref.Find(delref);
                     if (last == kNone) return true;
                     const double service = line.Num(1);
                     if (service == 0 || (!c_.services.empty() && !peldll::IsInList(Value(service), c_.services)))
                       return true;
                     if (!c_.stations.empty() && !peldll::IsInList(Value(line.Num(2)), c_.stations)) return true;
                     // One record gives a line for each kept item with its reference: two items
                     // sharing DELREF 300 get one each, with the same recno but a different item.
                     for (uint32_t i = last; i != kNone; i = nextItem[i]) {
                       MetServiceLines::Line& l = kept[shard].emplace_back();
                       l.item = i;
                       l.recno = line.recNo();
                       l.service = service;
                       l.sequence = line.Num(3);
                       for (size_t v = 0; v < lineWidth; ++v) l.values[v] = ValueOf(line, 4 + static_cast<int>(v));
                     }
                     return true;
                   }))
      return false;
    before_ += scan.read();
    for (std::vector<MetServiceLines::Line>& lines : kept) {
      for (const MetServiceLines::Line& l : lines) {
        // Looked up here and not in the scan, since ServiceOf moves the services table and adds to
        // met's map, which shards on several threads can't share without a lock.
        const ServiceFacts& facts = ServiceOf(l.service, met);
        if (c_.pricing.empty() || peldll::IsInList(Value(facts.pricing), c_.pricing)) met->lines.push_back(l);
      }
      std::vector<MetServiceLines::Line>().swap(lines);
    }
  }
  if (inWalkOrder) InWalkOrder(met);
  return true;
}

// Without First no order is marked as taken, so Rest gathers the lines of them all. On false met
// may be untouched or partly filled, so it is not a result.
bool GatherServiceLines(const ServiceLineCriteria& c, const peldll::RunProgress& progress,
                        const ServiceLineColumns& columns, bool inWalkOrder, MetServiceLines* met) {
  ServiceLineGather gather(c, progress, columns);
  return gather.Orders() && gather.Rest(inWalkOrder, met);
}

}  // namespace didodevo::reports
