/*
 * Collects the rows of a production sheet and writes them to the work table it is printed from.
 * BatchSheetRows picks a filler by station kind for a batch that exists, and PreviewSheetRows does
 * the same for a list of records not yet on a batch. Both end in the same row builders, so a
 * change to a builder shows in print and preview alike. The tables are cursors: a builder reads
 * the record its caller has positioned, and the lookups count on the tag chosen beforehand.
 * AppendBatchRows comes last and cuts the texts to the column widths.
 */
#include "didodevo/production/batch_print_rows.h"

#include <algorithm>
#include <optional>

#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice_lists.h"
#include "didodevo/data/production/racks.h"
#include "didodevo/data/production/rackslot_lists.h"
#include "didodevo/data/reports/repprsch.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/production/rack_allocation.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::production {

namespace {

using runtime::Value;

// The order and client of the current item, found afresh for each item.
struct OrderOf {
  // One lookup table serves a whole sheet and is moved from order to order. Its columns belong to
  // the current item only after Find has returned true.
  INVOICEBLIST orders;
  OrderOf() { (void)orders.setOrder("iorder"); }
  // Positions on the item's order; false (blank columns) when missing.
  bool Find(double order) { return order != 0 && orders.isOpen() && orders.seek(Value(order)) && !orders.eof(); }
};

// Limits the items to one batch by setting both ends of the tag's scope to its number, so callers
// can walk to eof without comparing batch numbers. False also covers a batch with no items, which
// callers turn into an empty sheet. The scope stays on the table until it is cleared.
bool Scope(DELIVERYLIST& items, const std::string& order, double batch) {
  if (!items.isOpen() || !items.setOrder(order)) return false;
  (void)items.table().setScope(xbase::ScopeEnd::kTop, Value(batch));
  (void)items.table().setScope(xbase::ScopeEnd::kBottom, Value(batch));
  return items.goTop();
}

// The columns every kind takes of the item itself.
BatchRow ItemRow(DELIVERYLIST& item, double batch, SheetSize size) {
  BatchRow r;
  r.prodbatch = batch;
  r.delref = Num(item, "DELREF");
  r.product = item.SHOWSTOCK();
  r.quantity = item.PRODUCTIONPIECES(false);
  r.sizef = item.SIZESTRING();
  r.sizec = item.SIZECUTSTRING();
  // The chosen size is a copy; the finished and cut sizes both stay on the row, whichever was
  // asked for.
  r.size = size == SheetSize::kFinished ? r.sizef : r.sizec;
  return r;
}

// The order, client, stations and priority of the item on the row.
void ItemHeader(DELIVERYLIST& item, OrderOf& o, BatchRow& r, bool padded) {
  const double order = Num(item, "ORDER");
  // Order 1234 becomes "    1234" when padded and "1234" when not. Padded texts of equal width
  // compare in the same order as their numbers.
  r.order = padded ? runtime::Str(order, 8) : runtime::NTrim(order);
  // An order that is missing leaves the client and the customer's order number blank, but the row
  // is still printed.
  if (o.Find(order)) {
    r.client = o.orders.SHOWCLIENTNAME();
    r.custordno = o.orders.fieldGet("CUSTORDNO").text();
  }
  r.station = item.SHOWSTATION("STATNEXTNM");
  r.stationmon = item.SHOWSTATION("STATNEXT");
  r.priority = Num(item, "PRIORITY");
}

// The place at its station of the slot's rack (1 the first in reference
// order) and the slot's number in it, of the item's first piece still in a
// slot; {0, 0} when none is, or a number does not fit the sheet's columns.
std::pair<double, double> RackAndSlot(RACKSLOTI& lines, RACKS& racks, double delref) {
  // Walks the item's rack-slot lines, which must follow each other by DELREF, and takes the first
  // that is untagged, has a slot number and whose rack is found. Lines failing one of these tests
  // are passed over.
  for (bool more = lines.seek(Value(delref)); more && !lines.eof() && Num(lines, "DELREF") == delref;
       more = lines.skip(1)) {
    if (!DateOf(lines, "TAGGED").isBlank()) continue;
    const int slot = lines.SHOWSLOTNUMBER();
    if (slot == 0) continue;
    const double rack = Num(lines.slotList(), "RACKREF");
    RACKS& byRef = lines.slotList().racks();
    if (!byRef.seek(Value(rack))) continue;
    const double station = Num(byRef, "STATIONREF");
    int place = 0;
    // The rack's place is counted, not stored: with racks 12, 15 and 20 at the station, rack 15
    // gets place 2. The search may land on the next higher key when the station has no rack, so
    // the station is compared at every step.
    for (bool r = racks.seek(Value(runtime::Str(station, 6)), true); r && !racks.eof(); r = racks.skip(1)) {
      if (Num(racks, "STATIONREF") != station) break;
      ++place;
      if (Num(racks, "RACKREF") == rack) break;
    }
    // A place that does not fit ends the search with blanks; the item's later pieces are not
    // tried.
    if (place == 0 || place > 99 || slot > 99) return {0, 0};
    return {place, slot};
  }
  return {0, 0};
}

// The comments of the item's first service attached to the cutting batch.
std::string CutAttachedComments(DELSERVLIST& services, SERVICE& kinds, double delref) {
  // The key given is the reference alone, padded to 8, and the search may stop at a later item's
  // service. Comparing DELREF in the loop keeps another item's comments off the row.
  for (bool more = services.seek(Value(runtime::Str(delref, 8)), true);
       more && !services.eof() && Num(services, "DELREF") == delref; more = services.skip(1)) {
    if (kinds.seek(services.fieldGet("SERVICEREF")) && kinds.fieldGet("LCUTATTACH").logic())
      return services.SHOWCOMMENTS();
  }
  return {};
}

std::string Cut(const std::string& s, size_t width) { return s.size() > width ? s.substr(0, width) : s; }

}  // namespace

namespace {

// The readers of a cutting row's rack place and attached comments.
struct RackReaders {
  RACKSLOTI lines;
  // A second cursor on the racks, in station order. RackAndSlot looks up a rack by reference
  // through the cursor belonging to lines, and counts places with this one, so neither disturbs
  // the other's order.
  RACKS stationRacks;
  DELSERVLIST services;
  SERVICE kinds;
  RackReaders() {
    (void)stationRacks.setOrder("station");
    (void)services.setOrder("delserv");
    (void)kinds.setOrder("servref");
  }
};

// The row of a cutting, toughening or despatch item; racks (cutting) adds
// the place of its first piece in a slot and its attached comments.
BatchRow ItemSheetRow(DELIVERYLIST& items, OrderOf& o, double batch, const std::string& schedField, RackReaders* racks,
                      SheetSize size) {
  BatchRow r = ItemRow(items, batch, size);
  ItemHeader(items, o, r, true);
  r.scheddate = DateOf(items, schedField);
  r.descript = items.fieldGet("DESCRIPT").text();
  // Null means a sheet without rack places: rack and slot stay 0 and the service text stays blank.
  if (racks != nullptr) {
    const auto [rack, slot] = RackAndSlot(racks->lines, racks->stationRacks, r.delref);
    r.rack = rack;
    r.slot = slot;
    r.service = CutAttachedComments(racks->services, racks->kinds, r.delref);
  }
  return r;
}

// The row of an item service with its item's columns.
BatchRow ServiceSheetRow(DELSERVLIST& services, DELIVERYLIST& items, OrderOf& o, double batch, SheetSize size) {
  BatchRow r;
  // Expects items to stand on tag "delref", which both callers set. A service whose item is gone
  // still gets a row, with its own reference, date and comments.
  if (items.seek(services.fieldGet("DELREF")) && !items.eof()) {
    r = ItemRow(items, batch, size);
    ItemHeader(items, o, r, true);
  } else {
    r.prodbatch = batch;
  }
  // Set after the branch because ItemRow replaces the whole row, and a row without an item needs
  // the reference too.
  r.delref = Num(services, "DELREF");
  r.scheddate = DateOf(services, "SCHEDULED");
  r.service = services.SHOWCOMMENTS();
  return r;
}

// The row of an assembly item, then a row per component of its order
// stored after it (the walk starts at the assembly's own record).
void AssemblySheetRows(DELIVERYLIST& items, DELIVERYLIST& components, OrderOf& o, double batch,
                       const std::string& schedField, SheetSize size, std::vector<BatchRow>& rows) {
  BatchRow head = ItemRow(items, batch, size);
  ItemHeader(items, o, head, false);
  head.scheddate = DateOf(items, schedField);
  head.descript = items.fieldGet("DESCRIPT").text();
  head.lineno = Num(items, "BLOCKS");
  const double assembly = head.delref;
  const double order = Num(items, "ORDER");
  // Copied before head is moved into rows, after which its order text can no longer be relied on.
  const std::string orderText = head.order;
  rows.push_back(std::move(head));
  // Components are read through a second cursor, so the caller's walk over items stays where it
  // is. That cursor must be on the tag by order, since the loop stops at the first record of
  // another order.
  if (!components.goTo(items.recNo())) return;
  for (; !components.eof() && Num(components, "ORDER") == order; components.skip()) {
    // Passes over items of other assemblies in the same order, and the assembly itself, which
    // already has its row, should its DELREFA name itself.
    if (Num(components, "DELREFA") != assembly || Num(components, "DELREF") == assembly) continue;
    BatchRow c = ItemRow(components, batch, size);
    c.delref = assembly;
    c.order = orderText;
    c.lineno = Num(components, "BLOCKS");
    rows.push_back(std::move(c));
  }
}

// A number given by the caller wins; 0 reads GCP. The result is 0 when the settings cannot be
// read, and callers treat anything below 1 as no racks.
int SlotsPerRack(int given) {
  if (given != 0) return given;
  GCP settings;
  if (settings.isOpen() && (settings.eof() ? settings.goTop() : true)) return static_cast<int>(Num(settings, "SLOTS"));
  return 0;
}

// The cutting sheet's rows of the listed component records (each with its
// assembly's DELREFA), one per cut piece with its rack and slot.
std::vector<BatchRow> CutSheetRows(DELIVERYLIST& items, const std::vector<uint32_t>& records, double batch,
                                   const std::string& schedField, SheetSize size, int slotsPerRack) {
  std::vector<BatchRow> rows;
  OrderOf o;
  std::vector<CutEntry> entries;
  for (uint32_t rec : records) {
    if (!items.goTo(rec)) continue;
    // A negative piece count is taken as 0, which gives the component no places and so no rows.
    entries.push_back({Num(items, "DELREFA"), std::max(0, items.PRODUCTIONPIECES(false))});
  }
  const auto places = CutPlaces(entries, slotsPerRack);
  std::vector<size_t> at(entries.size());
  for (size_t i = 0; i < at.size(); ++i) at[i] = i;
  // The same stable sort as in CutPlaces, so that rows are written assembly by assembly in the
  // order used for numbering. The two must be changed together.
  std::stable_sort(at.begin(), at.end(), [&](size_t a, size_t b) { return entries[a].assembly < entries[b].assembly; });
  for (size_t i : at) {
    if (!items.goTo(records[i])) continue;
    BatchRow r = ItemRow(items, batch, size);
    ItemHeader(items, o, r, false);
    r.delrefa = Num(items, "DELREFA");
    // Each row stands for a single piece, so the item's own quantity from ItemRow is replaced; a
    // component of 3 pieces gives 3 rows of 1.
    r.quantity = 1;
    r.scheddate = DateOf(items, schedField);
    r.descript = items.fieldGet("DESCRIPT").text();
    r.lineno = Num(items, "BLOCKS");
    for (const auto& [rack, slot] : places[i]) {
      BatchRow piece = r;
      // The sheet's columns hold two digits: a place beyond is left blank.
      piece.rack = rack <= 99 ? rack : 0;
      piece.slot = slot <= 99 ? slot : 0;
      rows.push_back(std::move(piece));
    }
  }
  return rows;
}

}  // namespace

std::vector<BatchRow> REPAPPENDI(double batch, const std::string& order, const std::string& schedField, bool racks,
                                 SheetSize size) {
  std::vector<BatchRow> rows;
  DELIVERYLIST items;
  OrderOf o;
  if (!Scope(items, order, batch)) return rows;
  std::optional<RackReaders> readers;
  // Cutting sheets walk the batch twice, once to place panes and once to read them. Building rows
  // during the first walk would print blanks for panes that are placed only when a later item is
  // reached.
  if (racks) {
    readers.emplace();
    // The assemblies' panes take their places first: one of them places
    // every pane of its assembly, so its siblings come with theirs.
    for (; !items.eof(); items.skip()) {
      if (Num(items, "RACK") == 0 && Num(items, "SLOT") == 0)
        (void)SETRACKS(Num(items, "DELREF"), static_cast<int>(Num(items, "PIECES")));
    }
    (void)items.goTop();
  }
  for (; !items.eof(); items.skip())
    rows.push_back(ItemSheetRow(items, o, batch, schedField, readers ? &*readers : nullptr, size));
  return rows;
}

std::vector<BatchRow> REPAPPENDS(double batch, SheetSize size) {
  std::vector<BatchRow> rows;
  DELSERVLIST services;
  DELIVERYLIST items;
  OrderOf o;
  // Services drive this sheet, and items is only searched: ServiceSheetRow finds each service's
  // item through tag "delref".
  if (!services.isOpen() || !services.setOrder("prodbatch") || !items.isOpen() || !items.setOrder("delref"))
    return rows;
  (void)services.table().setScope(xbase::ScopeEnd::kTop, Value(batch));
  (void)services.table().setScope(xbase::ScopeEnd::kBottom, Value(batch));
  for (bool more = services.goTop(); more && !services.eof(); more = services.skip(1))
    rows.push_back(ServiceSheetRow(services, items, o, batch, size));
  return rows;
}

std::vector<BatchRow> REPAPPENDA(double batch, const std::string& schedField, SheetSize size) {
  std::vector<BatchRow> rows;
  DELIVERYLIST items;
  DELIVERYLIST components;
  OrderOf o;
  if (!components.isOpen() || !components.setOrder("dorder") || !Scope(items, "prodbatcha", batch)) return rows;
  for (; !items.eof(); items.skip()) {
    // Flagged items get no heading row of their own; AssemblySheetRows lists components beneath
    // their assembly.
    if (items.fieldGet("ITEMFLAG").logic()) continue;
    AssemblySheetRows(items, components, o, batch, schedField, size, rows);
  }
  return rows;
}

// Deals out slots so that one full set of an assembly's components stands together before the next
// set begins. Take components X and Y of one assembly, 2 pieces each, and 3 slots per rack: the
// order is X, Y, X, Y. X gets {1, 1} and {1, 3}, Y gets {1, 2} and {2, 1}. The result is indexed
// like entries, not in sorted order.
std::vector<std::vector<std::pair<int, int>>> CutPlaces(const std::vector<CutEntry>& entries, int slotsPerRack) {
  std::vector<std::vector<std::pair<int, int>>> places(entries.size());
  // Stops before the division below; every entry keeps an empty list of places.
  if (slotsPerRack < 1) return places;
  // Sorted by assembly, stable: one assembly's components keep their order.
  std::vector<size_t> at(entries.size());
  for (size_t i = 0; i < at.size(); ++i) at[i] = i;
  std::stable_sort(at.begin(), at.end(), [&](size_t a, size_t b) { return entries[a].assembly < entries[b].assembly; });
  // Group size j and member number k of each entry.
  std::vector<int> j(entries.size(), 0), k(entries.size(), 0);
  for (size_t i = 0; i < at.size();) {
    size_t end = i;
    while (end < at.size() && entries[at[end]].assembly == entries[at[i]].assembly) ++end;
    // Within one assembly each component learns the group's size and its own number from 1. In the
    // example above j is 2 for both, and k is 1 for X and 2 for Y.
    for (size_t m = i; m < end; ++m) {
      j[at[m]] = static_cast<int>(end - i);
      k[at[m]] = static_cast<int>(m - i + 1);
    }
    i = end;
  }
  int count = 0;
  int base = 1;
  for (size_t i : at) {
    // The base moves only at an assembly's first component, to one past the pieces counted so far;
    // its other components share it. After the 4 pieces of the example the next assembly starts
    // from base 5.
    if (k[i] == 1) base = count + 1;
    // Steps by the group size, leaving room for the other components' pieces, and runs once per
    // piece: X takes u = 1 and 3, Y takes 2 and 4.
    for (int u = k[i]; u <= entries[i].pieces * j[i]; u += j[i]) {
      ++count;
      // Position counts from 0 while rack and slot count from 1. For Y's second piece, 1 + 4 - 2 =
      // 3, and with 3 slots per rack that is rack 2, slot 1.
      const int position = base + u - 2;
      const int rack = position / slotsPerRack + 1;
      places[i].emplace_back(rack, position - (rack - 1) * slotsPerRack + 1);
    }
  }
  return places;
}

std::vector<BatchRow> REPAPPENDACS(double batch, const std::string& schedField, SheetSize size, int slotsPerRack) {
  slotsPerRack = SlotsPerRack(slotsPerRack);
  if (slotsPerRack < 1) return {};
  DELIVERYLIST items;
  if (!Scope(items, "prodbatchc", batch)) return {};
  std::vector<uint32_t> records;
  for (; !items.eof(); items.skip()) {
    // Only components are numbered: an item of no assembly has no place.
    if (Num(items, "DELREFA") != 0) records.push_back(items.recNo());
  }
  // The record numbers are collected first because CutSheetRows visits them by number in assembly
  // order, which needs neither the batch's scope nor its tag.
  items.table().clearScope();
  (void)items.setOrder(0);
  return CutSheetRows(items, records, batch, schedField, size, slotsPerRack);
}

std::vector<BatchRow> BatchSheetRows(const std::string& stattype, double batch, bool cuttingSheet, SheetSize size) {
  // Tag and schedule column belong together for each kind. PreviewSheetRows holds the same
  // schedule columns in its own code, so a change here is needed there too.
  if (stattype == "1") return REPAPPENDI(batch, "prodbatchc", "CUTSCHED", true, size);
  if (stattype == "2" || stattype == "6") return REPAPPENDS(batch, size);
  if (stattype == "3") return REPAPPENDI(batch, "prodbatcht", "TOUGHSCHED", false, size);
  if (stattype == "4") return REPAPPENDI(batch, "prodbatchd", "DESSCHED", false, size);
  if (stattype == "5")
    return cuttingSheet ? REPAPPENDACS(batch, "ASSEMSCHED", size) : REPAPPENDA(batch, "ASSEMSCHED", size);
  return {};
}

std::vector<BatchRow> PreviewSheetRows(const std::string& stattype, const std::string& batchField, bool serviceLines,
                                       std::vector<uint32_t> records, bool cuttingSheet, SheetSize size,
                                       int slotsPerRack) {
  std::vector<BatchRow> rows;
  // In record order, as the batch's index lists the members of one batch.
  std::sort(records.begin(), records.end());
  // Removes only neighbouring duplicates, so it depends on the sort just before it.
  records.erase(std::unique(records.begin(), records.end()), records.end());
  OrderOf o;
  DELIVERYLIST items;
  if (!items.isOpen() || !items.setOrder(0)) return rows;
  // A batch number of 0 means the record is on no batch of that kind.
  auto free = [&](xbase::DataServer& t, const std::string& field) { return Num(t, field) == 0; };
  if (stattype == "2" || stattype == "6") {
    DELSERVLIST services;
    // Without serviceLines the record numbers are those of items, and reading them as service
    // records would print unrelated lines, so nothing is returned.
    if (!serviceLines || !services.isOpen() || !services.setOrder(0) || !items.setOrder("delref")) return rows;
    for (uint32_t rec : records)
      if (services.goTo(rec) && !services.eof() && free(services, "PRODBATCH"))
        rows.push_back(ServiceSheetRow(services, items, o, 0, size));
    return rows;
  }
  if (stattype == "1" || stattype == "3" || stattype == "4") {
    // A batch column given by the caller replaces the usual one for the kind; the schedule column
    // does not change with it.
    const std::string field = batchField.empty() ? (stattype == "1"   ? "PRODBATCHC"
                                                    : stattype == "3" ? "PRODBATCHT"
                                                                      : "PRODBATCHD")
                                                 : batchField;
    const std::string sched = stattype == "1" ? "CUTSCHED" : stattype == "3" ? "TOUGHSCHED" : "DESSCHED";
    std::optional<RackReaders> readers;
    if (stattype == "1") readers.emplace();
    for (uint32_t rec : records)
      if (items.goTo(rec) && !items.eof() && free(items, field))
        rows.push_back(ItemSheetRow(items, o, 0, sched, readers ? &*readers : nullptr, size));
    return rows;
  }
  if (stattype != "5") return rows;
  if (!cuttingSheet) {
    DELIVERYLIST components;
    if (!components.isOpen() || !components.setOrder("dorder")) return rows;
    for (uint32_t rec : records) {
      if (!items.goTo(rec) || items.eof() || !free(items, "PRODBATCHA") || items.fieldGet("ITEMFLAG").logic()) continue;
      AssemblySheetRows(items, components, o, 0, "ASSEMSCHED", size, rows);
    }
    return rows;
  }
  // The glass components the batch would put into cutting: those of the
  // listed rows' assemblies with a size and no cutting batch yet.
  slotsPerRack = SlotsPerRack(slotsPerRack);
  if (slotsPerRack < 1) return rows;
  std::vector<double> assemblies;
  for (uint32_t rec : records) {
    if (!items.goTo(rec) || items.eof()) continue;
    // A component leads to its assembly through DELREFA, and an item without one counts as the
    // assembly itself. Listing assembly 500 and two of its components therefore gives 500 once.
    double ref = Num(items, "DELREFA");
    if (ref == 0) ref = Num(items, "DELREF");
    if (std::find(assemblies.begin(), assemblies.end(), ref) == assemblies.end()) assemblies.push_back(ref);
  }
  DELIVERYLIST components;
  if (!components.isOpen() || !components.setOrder("DELREFAI")) return rows;
  std::vector<uint32_t> cut;
  for (double assembly : assemblies) {
    for (bool more = components.seek(Value(assembly));
         more && !components.eof() && Num(components, "DELREFA") == assembly; more = components.skip(1)) {
      // A component without both a length and a width is not a pane to cut, and one with a cutting
      // batch is already taken.
      if (Num(components, "LENGTH") != 0 && Num(components, "WIDTH") != 0 && free(components, "PRODBATCHC"))
        cut.push_back(components.recNo());
    }
  }
  // Components were gathered assembly by assembly; record order decides how those of one assembly
  // follow each other when CutPlaces numbers them.
  std::sort(cut.begin(), cut.end());
  return CutSheetRows(items, cut, 0, "ASSEMSCHED", size, slotsPerRack);
}

std::string BatchSheetLayout(const std::string& stattype, bool cuttingSheet, const std::string& sortOrder) {
  // Assembly sheets ignore the sort order.
  if (stattype == "5") return cuttingSheet ? "reppbatacs.rpt" : "reppbata.rpt";
  if (sortOrder == "4") return "reppbat4.rpt";
  if (sortOrder == "3") return "reppbat3.rpt";
  if (sortOrder == "2") return "reppbat2.rpt";
  return "reppbat.rpt";
}

bool AppendBatchRows(REPPRSCH& table, const std::vector<BatchRow>& rows) {
  bool all = true;
  for (const BatchRow& r : rows) {
    // A refused append or commit stops at once and leaves the earlier rows in the table, whereas a
    // refused column is only remembered and the remaining columns and rows are still written.
    if (!table.table().append()) return false;
    const std::pair<const char*, Value> cells[] = {
        {"PRODBATCH", Value(r.prodbatch)},
        {"DELREF", Value(r.delref)},
        {"DELREFA", Value(r.delrefa)},
        {"ORDER", Value(Cut(r.order, 12))},
        {"CLIENT", Value(Cut(runtime::Trim(r.client), 50))},
        {"PRODUCT", Value(Cut(runtime::Trim(r.product), 60))},
        {"QUANTITY", Value(r.quantity)},
        {"SIZE", Value(Cut(r.size, 11))},
        {"SIZEF", Value(Cut(r.sizef, 11))},
        {"SIZEC", Value(Cut(r.sizec, 11))},
        {"STATION", Value(Cut(runtime::Trim(r.station), 50))},
        {"STATIONMON", Value(Cut(runtime::Trim(r.stationmon), 50))},
        {"SCHEDDATE", Value(r.scheddate)},
        {"PRIORITY", Value(r.priority)},
        {"DESCRIPT", Value(Cut(runtime::Trim(r.descript), 32))},
        {"CUSTORDNO", Value(Cut(runtime::Trim(r.custordno), 30))},
        {"SERVICE", Value(Cut(r.service, 100))},
        {"LINENO", Value(r.lineno)},
        {"RACK", Value(r.rack)},
        {"SLOT", Value(r.slot)},
    };
    // The write stands before "&& all" so that it is still carried out after an earlier column has
    // failed; the other way round, the rest would be skipped.
    for (const auto& [column, value] : cells) all = table.fieldPut(column, value) && all;
    if (!table.table().commit().ok()) return false;
  }
  return all;
}

}  // namespace didodevo::production
