// The parts of a tag that move an item on: its position on the route after
// a station is done, the assembly counts, the rack slots and the order's
// despatch. Each works inside the change of the tag that called it, on the
// table objects that change holds, so that the whole tag stands or falls
// together.
#include <algorithm>
#include <cmath>

#include "didodevo/production/station_tagging.h"
#include "didodevo/data/column_number.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/scoped_change.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::production {

namespace {

using pel3dll::Rank;
using runtime::Value;

// Pairs a station column of the item with the date column that records the item's passing of that
// station.
struct OwnStage {
  const char* station;
  const char* date;
};
// The order counts: Regenerate fills the first entry whose station matches and whose date is still
// empty, then stops. DESSTAT is paired with DELDATE, so passing the despatch station dates the
// delivery.
constexpr OwnStage kOwnStages[] = {
    {"CUTSTAT", "CUTDATE"},     {"WASHSTAT", "WASHDATE"}, {"TOUGHSTAT", "TOUGHDATE"},
    {"ASSEMSTAT", "ASSEMDATE"}, {"DESSTAT", "DELDATE"},
};

}  // namespace

// Collects the record numbers before the caller works on them, because callers move items_ and
// write to it while going through the list. The order is put back to DELREF afterwards, which the
// seeks by DELREF elsewhere depend on. A value of 0 gives an empty list, so unset references never
// match each other.
std::vector<uint32_t> StationTagging::RecordsOf(const char* tag, const char* column, double value) {
  std::vector<uint32_t> recs;
  if (value == 0 || !items_.setOrder(tag)) return recs;
  if (items_.seek(Value(value), true)) {
    // The column is compared on each row, so the run ends at the first row with another value,
    // even if the seek landed beyond the one wanted.
    for (; !items_.eof() && Num(items_, column) == value; items_.skip()) recs.push_back(items_.recNo());
  }
  (void)items_.setOrder("DELREF");
  return recs;
}

// An order that is not found is passed over and leaves the change as it was; a refused lock shows
// in the change itself, which the callers test.
void StationTagging::MarkDespatched(pel3dll::ScopedChange& change, double order) {
  if (!orders_.seek(Value(order))) return;
  const uint32_t head = change.lock(orders_, Rank::kHeader);
  if (!change) return;
  const int64_t bits = orders_.SHOWCLIENTEDESP();
  change.put(orders_, head, "DINDESP", Value(runtime::Date::Today()));
  // The bits are added to those already set: a flag of 4 with bits 2 becomes 6, and a second
  // despatch with the same bits changes nothing.
  change.put(orders_, head, "EMAILFLAG",
             Value(static_cast<double>(static_cast<int64_t>(Num(orders_, "EMAILFLAG")) | bits)));
}

// Works out the item's new place from the route rows and the index of the row just done, dates
// what has been passed, then writes the item and its service lines. It returns nothing, so a
// refused lock is seen only by testing the change afterwards.
void StationTagging::Regenerate(pel3dll::ScopedChange& change, uint32_t item, const std::vector<StationRow>& rows,
                                int tagged) {
  const runtime::Date today = runtime::Date::Today();
  (void)items_.goTo(item);
  const double delref = Num(items_, "DELREF");
  const double order = Num(items_, "ORDER");
  const double pieces = items_.PRODUCTIONPIECES(false);
  double current = 0, next = 0, nextNm = 0;
  // With no pieces to make, the route is skipped and all three stations stay 0, so the item is
  // written as having none left.
  if (pieces != 0) {
    size_t at = rows.size();
    // Neighbouring rows at the tagged station count as done with it. With stations 10, 10, 20, 30
    // and row 0 tagged, at becomes 2 and current 20; if no other station follows, at stays at the
    // end and every row counts as passed.
    for (size_t i = tagged + 1; i < rows.size(); ++i) {
      if (rows[i].station != rows[tagged].station) {
        at = i;
        break;
      }
    }
    if (at < rows.size()) current = rows[at].station;
    for (size_t i = at + 1; i < rows.size(); ++i) {
      if (rows[i].station == current) continue;
      // Set before the monitor test, so it equals next when a monitored station is found, and
      // otherwise holds the last station looked at that differs from current.
      nextNm = rows[i].station;
      if (rows[i].monitorOut) {
        next = rows[i].station;
        break;
      }
    }
    // The stages passed get today's date where they have none yet.
    for (size_t i = 0; i < at; ++i) {
      // For a service row the code is the record number of its service line; for the item's own
      // stages it is a kind code.
      if (rows[i].isService()) {
        const uint32_t service = change.lock(services_, static_cast<uint32_t>(rows[i].code), Rank::kDetail);
        if (!change) return;
        // A line that already has its date keeps it, so tagging again does not move earlier work
        // to today.
        if (services_.fieldGet("ACTUAL").isEmpty()) {
          change.put(services_, service, "ACTUAL", Value(today));
          change.put(services_, service, "STATCURR", Value(0.0));
        }
        continue;
      }
      (void)items_.goTo(item);
      for (const OwnStage& s : kOwnStages) {
        // One row fills at most one date: a stage that is already dated is passed over in favour
        // of a later one at the same station.
        if (Num(items_, s.station) == rows[i].station && items_.fieldGet(s.date).isEmpty()) {
          change.put(items_, item, s.date, Value(today));
          break;
        }
      }
    }
    // The new station books the item in itself when it takes arrivals
    // automatically and the item is not booked in there yet.
    if (current != 0 && route_.seek(Value(current)) && route_.fieldGet("LMOVEMENT").logic() &&
        route_.fieldGet("LMONIN").logic() && !moves_.seek(Value(MovementKey(current, delref)))) {
      (void)items_.goTo(item);
      const uint32_t move = change.append(moves_, Rank::kDetail);
      if (!change) return;
      change.put(moves_, move, "ORDER", Value(order));
      change.put(moves_, move, "PIECES", Value(pieces));
      change.put(moves_, move, "PRODUCTREF", items_.fieldGet("PRODUCTREF"));
      change.put(moves_, move, "DELREF", Value(delref));
      change.put(moves_, move, "STATIONREF", Value(current));
      change.put(moves_, move, "DATEIN", Value(today));
      change.put(moves_, move, "TIMEIN", Value(SecondsOfDay()));
      // QTYIN takes the item's full PIECES, while the movement's own PIECES above holds the
      // production count.
      change.put(moves_, move, "QTYIN", items_.fieldGet("PIECES"));
    }
  }
  (void)items_.goTo(item);
  change.put(items_, item, "STATCURR", Value(current));
  change.put(items_, item, "STATNEXT", Value(next));
  change.put(items_, item, "STATNEXTNM", Value(nextNm));
  if (next > 0) {
    for (const StationRow& r : rows) {
      if (!r.isService()) continue;
      const uint32_t service = change.lock(services_, static_cast<uint32_t>(r.code), Rank::kDetail);
      if (!change) return;
      // Only lines at the new current station carry it; the others are reset to 0 so that no line
      // still points at a station left behind.
      change.put(services_, service, "STATCURR", Value(r.station == current ? current : 0.0));
    }
    return;
  }
  // No monitored station left: the pieces go on the delivery run, and the
  // order is in despatch once none of its items has one left either.
  (void)items_.goTo(item);
  change.put(items_, item, "RSREQ", Value(pieces));
  bool pending = false;
  for (uint32_t rec : RecordsOf("DORDER", "ORDER", order)) {
    (void)items_.goTo(rec);
    // This item's STATNEXT has just been written as 0, so only the order's other items can hold it
    // back, and those with no production pieces do not.
    if (Num(items_, "STATNEXT") != 0 && items_.PRODUCTIONPIECES(false) != 0) {
      pending = true;
      break;
    }
  }
  (void)items_.goTo(item);
  if (!pending) MarkDespatched(change, order);
}

// Frees rack slots for the components of a header when count units of it are done. The count
// applies to each component separately, and nothing happens where the rack tables are not open.
void StationTagging::SlotRemove(pel3dll::ScopedChange& change, double delref, int count) {
  if (!slots_.isOpen() || !rackSlots_.isOpen() || count < 1) return;
  std::vector<double> components;
  for (uint32_t rec : RecordsOf("DELREFAI", "DELREFA", delref)) {
    (void)items_.goTo(rec);
    components.push_back(Num(items_, "DELREF"));
  }
  const runtime::Date today = runtime::Date::Today();
  for (double component : components) {
    // The earliest rows of the component first; rows already out pass.
    std::vector<std::pair<uint32_t, double>> free;
    if (!rackSlots_.seek(Value(component))) continue;
    for (; !rackSlots_.eof() && Num(rackSlots_, "DELREF") == component; rackSlots_.skip()) {
      // The untagged rows are listed before any is written, so the writes cannot disturb the walk
      // through the index.
      if (rackSlots_.fieldGet("TAGGED").isEmpty()) free.emplace_back(rackSlots_.recNo(), Num(rackSlots_, "ITEMREF"));
    }
    int remaining = count;
    for (const auto& [row, piece] : free) {
      if (remaining < 1) break;
      // A row without a slot, or whose slot is already empty, does not use up the count. With a
      // count of 2 and four rows of which the first has no slot, the second and third are freed.
      if (piece == 0 || !slots_.seek(Value(piece)) || Num(slots_, "DELREF") == 0) continue;
      const uint32_t slot = change.lock(slots_, Rank::kDetail);
      const uint32_t line = change.lock(rackSlots_, row, Rank::kDetail);
      if (!change) return;
      change.put(rackSlots_, line, "TAGGED", Value(today));
      // Zeroing DELREF and ITEMNUMBER is what makes the slot read as empty to RackInUse.
      for (const char* f : {"ITEMNUMBER", "ORDER", "DELREF", "DELREFA"}) change.put(slots_, slot, f, Value(0.0));
      --remaining;
    }
  }
}

// Recomputes how many whole assemblies the header can make after one of its components has moved
// on. The scarcest component sets the number, which is then held to what the header still has
// open.
void StationTagging::AssemblyAvailable(pel3dll::ScopedChange& change, uint32_t item) {
  (void)items_.goTo(item);
  const double header = Num(items_, "DELREFA");
  if (header == 0 || !items_.fieldGet("ITEMFLAG").logic() || Num(items_, "ASAVAIL") == 0) return;
  const double delref = Num(items_, "DELREF");
  // Needs items_ in DELREF order, the order RecordsOf goes back to.
  if (!items_.seek(Value(header))) {
    pel2dll::WarningMessage("Cannot Find Header Record - Item " + runtime::NTrim(delref) + " Belongs To " +
                            runtime::NTrim(header));
    (void)items_.goTo(item);
    return;
  }
  const uint32_t head = items_.recNo();
  const double units = Num(items_, "PIECES");
  // A header of no units makes no assembly, whatever its components hold.
  double possible = std::max(units, 0.0);
  if (possible > 0) {
    for (uint32_t rec : RecordsOf("DELREFAI", "DELREFA", header)) {
      (void)items_.goTo(rec);
      // Pieces needed for each unit: 20 pieces for 10 units gives 2, so 7 available make floor(7 /
      // 2) = 3 assemblies.
      const double per = std::floor(Num(items_, "PIECES") / units);
      double c = Num(items_, "ASAVAIL");
      // A component that is not cut here and already stands at its assembly station has no
      // available count of its own, so what it still has to supply is used.
      if (c == 0 && Num(items_, "CUTSTAT") == 0 && Num(items_, "STATCURR") == Num(items_, "ASSEMSTAT"))
        c = Num(items_, "ASREQ") - Num(items_, "ASPROC");
      if (per > 1) c = std::floor(c / per);
      possible = std::min(possible, c);
      if (possible <= 0) break;
    }
  }
  // The loop left items_ on a component; the counts read next are the header's and rely on the
  // lock having moved back to it.
  change.lock(items_, head, Rank::kItem);
  if (!change) return;
  const double open = Num(items_, "ASREQ") - Num(items_, "ASPROC");
  const double before = Num(items_, "ASAVAIL");
  // If the components allow 3 but the header has ASREQ 10 and ASPROC 8, only 2 are offered; the
  // floor of 0 covers a header processed beyond its requirement.
  const double now = std::max(std::min(possible, open), 0.0);
  change.put(items_, head, "ASAVAIL", Value(now));
  if (now != before) assembliesChanged_.push_back(header);
  (void)items_.goTo(item);
}

// Books components as used by their header, either all that was required (complete) or the pieces
// for one unit. An item that is itself a component has none to use up and is left alone.
void StationTagging::ConsumeComponents(pel3dll::ScopedChange& change, uint32_t item, bool complete) {
  (void)items_.goTo(item);
  if (items_.fieldGet("ITEMFLAG").logic()) return;
  // Read while items_ is still on the header, since the loop moves it to the components.
  const double units = Num(items_, "PIECES");
  const runtime::Date today = runtime::Date::Today();
  for (uint32_t rec : RecordsOf("DELREFAI", "DELREFA", Num(items_, "DELREF"))) {
    (void)items_.goTo(rec);
    if (!items_.fieldGet("ITEMFLAG").logic()) continue;
    if (complete) {
      change.lock(items_, rec, Rank::kItem);
      if (!change) return;
      change.put(items_, rec, "ASAVAIL", Value(0.0));
      change.put(items_, rec, "ASPROC", items_.fieldGet("ASREQ"));
      change.put(items_, rec, "ASSEMDATE", Value(today));
      continue;
    }
    if (Num(items_, "ASAVAIL") == 0 || units <= 0) continue;
    // A component of one piece a unit is used piece for unit.
    const double per = std::floor(Num(items_, "PIECES") / units);
    // Fewer pieces than units, such as 5 for 10, gives 0 a unit, so there is no whole piece to
    // book.
    if (per < 1) continue;
    change.lock(items_, rec, Rank::kItem);
    if (!change) return;
    change.put(items_, rec, "ASAVAIL", Value(Num(items_, "ASAVAIL") - per));
    change.put(items_, rec, "ASPROC", Value(Num(items_, "ASPROC") + per));
  }
  (void)items_.goTo(item);
}

// Dates the station's work on the item or on its service line, then lets Regenerate move the item
// on. The route is read before anything is written.
bool StationTagging::CompleteAt(pel3dll::ScopedChange& change, uint32_t item, uint32_t serviceRec) {
  (void)items_.goTo(item);
  const double delref = Num(items_, "DELREF");
  const double pieces = items_.PRODUCTIONPIECES(false);
  const runtime::Date today = runtime::Date::Today();
  const std::vector<StationRow> rows = SEQUENCEARRAY(items_, services_, route_);
  (void)items_.goTo(item);
  int tagged = -1;
  if (kind_.serviceStation()) {
    (void)services_.setOrder("DELSTAT");
    // A record number given by the caller counts only if the line belongs to this item and
    // station; without one, the line is sought by a key of the two references at fixed widths of 8
    // and 6.
    const bool found = serviceRec != 0 ? services_.goTo(serviceRec) && Num(services_, "DELREF") == delref &&
                                             Num(services_, "STATIONREF") == station_
                                       : services_.seek(Value(runtime::Str(delref, 8) + runtime::Str(station_, 6)));
    if (!found) {
      change.abandon();
      pel2dll::WarningMessage("Cannot Locate Service Item - Not Tagged Complete");
      return false;
    }
    const uint32_t service = change.lock(services_, Rank::kDetail);
    if (!change) return false;
    change.put(services_, service, kind_.dateField, Value(today));
    change.put(services_, service, kind_.processedField, Value(pieces));
    for (size_t i = 0; i < rows.size() && tagged < 0; ++i) {
      if (rows[i].code == static_cast<int64_t>(service)) tagged = static_cast<int>(i);
    }
  } else if (!kind_.dateField.empty()) {
    change.put(items_, item, kind_.dateField, Value(today));
    change.put(items_, item, kind_.processedField, Value(pieces));
    for (size_t i = 0; i < rows.size() && tagged < 0; ++i) {
      if (rows[i].code == kind_.code) tagged = static_cast<int>(i);
    }
  }
  // If the tagged stage is not on the item's route, the date stands but the item keeps its place.
  if (tagged >= 0) Regenerate(change, item, rows, tagged);
  (void)items_.setOrder("DELREF");
  (void)items_.goTo(item);
  // Also reports locks refused inside Regenerate.
  return static_cast<bool>(change);
}

// Runs the whole tag as one change, which is committed only after both the completion and the
// stock step succeed; every failure gives the empty result.
TagResult StationTagging::TagComplete(double delref, uint32_t service) {
  if (!ready_ || kind_.dateField.empty()) return {};
  if (delref <= 0 || !items_.seek(Value(delref))) {
    pel2dll::WarningMessage("Cannot Locate Item - Not Tagged Complete");
    return {};
  }
  pel2dll::ScopedChange change;
  const uint32_t item = change.lock(items_, Rank::kItem);
  if (!change) return {};
  // Must be read before CompleteAt, which can fill DELDATE itself; the stock step needs to know
  // whether the item was dated before this tag.
  const bool dated = !items_.fieldGet("DELDATE").isEmpty();
  if (!CompleteAt(change, item, service) || !TakeDeliveredStock(change, item, dated) || !change.commit()) return {};
  return {false, true};
}

}  // namespace didodevo::production
