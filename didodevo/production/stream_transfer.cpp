/*
 * Moves order items to the stations of another production stream. TransferStations is the plain
 * calculation on an item's six station fields and touches no table; TransferItems applies it to
 * each item, adds the moves of the pending service lines and saves both in one change per item.
 * ServicesOfItems lists the services on the items, whose references are the keys of the map
 * TransferItems takes.
 */
#include "didodevo/production/stream_transfer.h"

#include <algorithm>

#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/services/service.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/scoped_change.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::production {

namespace {

void NotFound(double delref) { pel2dll::WarningMessage(runtime::NTrim(delref) + " - Delref Not Found"); }

// The service lines of the item in sequence order.
std::vector<uint32_t> LinesOf(DELSERV& lines, double delref) {
  std::vector<uint32_t> recnos;
  (void)lines.seek(runtime::Value(runtime::Str(delref, 8)), true);
  // The record numbers are gathered first, so that callers can lock and rewrite the lines without
  // walking an index they are changing.
  for (; !lines.eof() && Num(lines, "DELREF") == delref; lines.skip()) recnos.push_back(lines.recNo());
  return recnos;
}

}  // namespace

ItemStations TransferStations(const ItemStations& item, const std::string& fromKind, const StreamStations& to) {
  ItemStations out = item;
  int from = 0;  // how many of cut, tough, assembly, despatch are replaced, counted from the end
  // The kind codes do not run in route order: assembly is "5" and comes before despatch, which is
  // "4".
  if (fromKind == "1") from = 4;
  if (fromKind == "3") from = 3;
  if (fromKind == "5") from = 2;
  if (fromKind == "4") from = 1;
  // A kind keeps its station where the stream has none, and an empty kind
  // stays empty.
  const auto moved = [](double mine, double theirs) { return mine != 0 && theirs != 0 ? theirs : mine; };
  // Compares with the item's old stations, so the result does not depend on which ones are
  // replaced below. Where two kinds share a station the first in route order decides, and a
  // station of no kind, such as that of a service, is returned unchanged.
  const auto follow = [&](double station) {
    if (station == 0) return station;
    if (station == item.cut) return moved(item.cut, to.cut);
    if (station == item.tough) return moved(item.tough, to.tough);
    if (station == item.assembly) return moved(item.assembly, to.assembly);
    if (station == item.despatch) return moved(item.despatch, to.despatch);
    return station;
  };
  out.current = follow(item.current);
  out.next = follow(item.next);
  // With kind "3", an item at cut 10, tough 20, despatch 40 and a stream with tough 21 but no
  // despatch, tough becomes 21 while cut and despatch stay.
  if (from >= 4) out.cut = moved(item.cut, to.cut);
  if (from >= 3) out.tough = moved(item.tough, to.tough);
  if (from >= 2) out.assembly = moved(item.assembly, to.assembly);
  if (from >= 1) out.despatch = moved(item.despatch, to.despatch);
  return out;
}

std::vector<std::pair<double, std::string>> ServicesOfItems(const std::vector<double>& delrefs) {
  std::vector<std::pair<double, std::string>> rows;
  DELIVERY items;
  DELSERV lines;
  SERVICE services;
  if (!items.setOrder("delref") || !lines.setOrder("delserv")) return rows;
  (void)services.setOrder("servref");
  for (double d : delrefs) {
    if (!items.seek(runtime::Value(d))) {
      NotFound(d);
      continue;
    }
    for (uint32_t rec : LinesOf(lines, d)) {
      (void)lines.goTo(rec);
      const double ref = Num(lines, "SERVICEREF");
      // The list is searched rather than sorted, which keeps the order in which the services were
      // met.
      if (std::any_of(rows.begin(), rows.end(), [ref](const auto& r) { return r.first == ref; })) continue;
      const bool known = ref != 0 && services.isOpen() && services.seek(runtime::Value(ref));
      // A service that cannot be looked up still gets its row, with an empty name.
      rows.emplace_back(ref, known ? runtime::Trim(services.fieldGet("TYPE").text()) : std::string());
    }
  }
  return rows;
}

int TransferItems(const std::vector<double>& delrefs, const std::string& fromKind, double fromSeq,
                  const StreamStations& to, const std::map<double, double>& services) {
  DELIVERY items;
  DELSERV lines;
  if (!items.setOrder("delref") || !lines.setOrder("delserv")) return 0;
  int moved = 0;
  for (double d : delrefs) {
    if (!items.seek(runtime::Value(d))) {
      NotFound(d);
      continue;
    }
    const uint32_t itemRec = items.recNo();
    const std::vector<uint32_t> lineRecs = LinesOf(lines, d);
    // A change for each item means that a refusal on one leaves those already moved in place and
    // lets the rest go on.
    pel2dll::ScopedChange change;
    if (change.lock(items, itemRec, pel3dll::Rank::kItem) == 0) continue;
    ItemStations before{Num(items, "CUTSTAT"), Num(items, "TOUGHSTAT"), Num(items, "ASSEMSTAT"),
                        Num(items, "DESSTAT"), Num(items, "STATCURR"),  Num(items, "STATNEXT")};
    ItemStations after = TransferStations(before, fromKind, to);
    // Pending lines from the from-station's place in the sequence on.
    bool ok = true;
    for (uint32_t rec : lineRecs) {
      if (change.lock(lines, rec, pel3dll::Rank::kDetail) == 0) {
        ok = false;
        break;
      }
      if (lines.fieldGet("ACTUAL").isDate() && !lines.fieldGet("ACTUAL").date().isBlank()) continue;
      // With fromSeq 30, a line at 20 stays and those at 30 and 40 may move.
      if (Num(lines, "STATSEQ") < fromSeq) continue;
      const auto target = services.find(Num(lines, "SERVICEREF"));
      if (target == services.end() || target->second == 0) continue;
      const double station = Num(lines, "STATIONREF");
      // TransferStations leaves a current or next station that belongs to a service, so it is
      // moved here together with the line that names it.
      if (after.current == station) {
        after.current = target->second;
      } else if (after.next == station) {
        after.next = target->second;
      }
      ok = change.put(lines, rec, "STATIONREF", runtime::Value(target->second));
      if (!ok) break;
    }
    // Leaves without a commit, so lines already rewritten for this item are not kept on their own.
    if (!ok) continue;
    const std::pair<const char*, double> writes[] = {{"CUTSTAT", after.cut},        {"TOUGHSTAT", after.tough},
                                                     {"ASSEMSTAT", after.assembly}, {"DESSTAT", after.despatch},
                                                     {"STATCURR", after.current},   {"STATNEXT", after.next}};
    for (const auto& [field, value] : writes) {
      if (!(ok = change.put(items, itemRec, field, runtime::Value(value)))) break;
    }
    // Counts an item only once its commit has succeeded.
    if (ok && change.commit()) ++moved;
  }
  return moved;
}

}  // namespace didodevo::production
