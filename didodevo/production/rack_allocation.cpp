#include "didodevo/production/rack_allocation.h"

#include <string>
#include <vector>

#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/production/racks.h"
#include "didodevo/data/production/rackslot.h"
#include "didodevo/data/production/slots.h"
#include "didodevo/data/settings/gcp.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/scoped_change.h"
#include "helpers/pel3dll/counters.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::production {

namespace {

using runtime::Value;
using Rank = pel3dll::Rank;

struct Glass {
  double delref, order;
  uint32_t rec;
};

// The first of count piece numbers, 0 when refused (told).
int64_t PieceNumbers(int64_t count) {
  GCP settings;
  if (!settings.isOpen() || (settings.eof() && !settings.goTop())) return 0;
  pel2dll::ScopedChange change;
  change.lock(settings, Rank::kDetail);
  if (!change) return 0;
  std::string refusal;
  const int64_t first = pel3dll::WebGetNextBulkReference(settings, "ITEMREF", count, &refusal);
  if (first <= 0) {
    pel2dll::WarningMessage(refusal.empty() ? "Unable to Update Counter ITEMREF - File : GCP" : refusal);
    return 0;
  }
  if (!change.wrote(true, settings)) return 0;
  return change.commit() ? first : 0;
}

// The record numbers of the first run of n adjacent free slots in one of
// the station's racks; empty when none has room.
std::vector<uint32_t> FreeRun(RACKS& racks, SLOTS& slots, double station, size_t n) {
  for (bool r = racks.seek(Value(runtime::Str(station, 6)), true);
       r && !racks.eof() && Num(racks, "STATIONREF") == station; r = racks.skip(1)) {
    const double rack = Num(racks, "RACKREF");
    std::vector<uint32_t> run;
    for (bool s = slots.seek(Value(runtime::Str(rack, 6)), true); s && !slots.eof() && Num(slots, "RACKREF") == rack;
         s = slots.skip(1)) {
      if (Num(slots, "DELREF") != 0) {
        run.clear();
        continue;
      }
      run.push_back(slots.recNo());
      if (run.size() == n) return run;
    }
  }
  return {};
}

// One placement: the slot (still free under its lock), the component and a
// new rack-slot line, all or none.
bool Place(SLOTS& slots, uint32_t slot, DELIVERY& items, const Glass& g, double assembly, int position, int64_t piece,
           RACKSLOT& lines) {
  pel2dll::ScopedChange change;
  change.lock(slots, slot, Rank::kDetail);
  change.lock(items, g.rec, Rank::kItem);
  const uint32_t line = change.append(lines, Rank::kDetail);
  if (!change) return false;
  if (Num(slots, "DELREF") != 0) return false;  // taken by another workstation meanwhile
  const double rack = Num(slots, "RACKREF");
  const double slotRef = Num(slots, "SLOTREF");
  const auto number = static_cast<double>(piece);
  change.put(slots, slot, "DELREF", Value(g.delref));
  change.put(slots, slot, "DELREFA", Value(assembly));
  change.put(slots, slot, "ORDER", Value(g.order));
  change.put(slots, slot, "ITEMNUMBER", Value(number));
  change.put(items, g.rec, "RACK", Value(rack));
  change.put(items, g.rec, "SLOT", Value(slotRef));
  change.put(lines, line, "ITEMREF", Value(number));
  change.put(lines, line, "DELREF", Value(g.delref));
  change.put(lines, line, "ITEMNO", Value(static_cast<double>(position)));
  change.put(lines, line, "RACK", Value(rack));
  change.put(lines, line, "SLOT", Value(slotRef));
  return change.commit();
}

}  // namespace

int SETRACKS(double delref, int units) {
  DELIVERY items;
  if (units < 1 || !items.isOpen() || !items.setOrder("DELREF") || !items.seek(Value(delref)) || items.eof()) return 0;
  const double assembly = Num(items, "DELREFA");
  if (assembly == 0 || !items.setOrder("DELREFAI") || !items.seek(Value(assembly)) || items.eof()) return 0;
  const double station = Num(items, "ASSEMSTAT");
  std::vector<Glass> glass;
  for (; !items.eof() && Num(items, "DELREFA") == assembly; items.skip()) {
    const int type = static_cast<int>(Num(items, "NTYPE"));
    if (type == 1 || type == 5) glass.push_back({Num(items, "DELREF"), Num(items, "ORDER"), items.recNo()});
  }
  if (glass.empty()) return 0;
  int64_t piece = PieceNumbers(static_cast<int64_t>(units) * static_cast<int64_t>(glass.size()));
  if (piece == 0) return 0;
  RACKS racks;
  SLOTS slots;
  RACKSLOT lines;
  if (!racks.setOrder("station") || !slots.setOrder("rack") || !lines.isOpen()) return 0;
  int placed = 0;
  for (int unit = 1; unit <= units; ++unit) {
    const std::vector<uint32_t> run = FreeRun(racks, slots, station, glass.size());
    if (run.empty()) continue;  // no room for this unit
    for (size_t j = 0; j < run.size(); ++j) {
      if (!Place(slots, run[j], items, glass[j], assembly, static_cast<int>(j + 1), piece, lines)) continue;
      ++piece;
      ++placed;
    }
  }
  return placed;
}

}  // namespace didodevo::production
