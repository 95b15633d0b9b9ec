/*
 * Appends, deletes and empties racks with their slots, gathering the rack and slot edits of each
 * operation in one ScopedChange that is committed last. Adding first draws two blocks of reference
 * numbers in a separate counter edit, which is committed before a rack is appended; RackAdditions
 * then works out names and numbers without touching a table. Deleting and emptying both reach the
 * slots through SlotsOf, which needs the slot table put in rack order beforehand.
 */
#include "didodevo/production/rack_rules.h"

#include "didodevo/data/production/racks.h"
#include "didodevo/data/production/slots.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/production/station_use.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel2dll/scoped_change.h"
#include "helpers/pel3dll/counters.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::production {

namespace {

using Rank = pel3dll::Rank;

// The seek result is ignored because the loop's own test of STATIONREF decides: landing on another
// station counts 0. A table that cannot be opened or ordered also counts 0, so numbering then
// starts at 1.
int PresentRacks(double station) {
  RACKS racks;
  if (!racks.isOpen() || !racks.setOrder("station")) return 0;
  int n = 0;
  (void)racks.seek(runtime::Value(runtime::Str(station, 6)), true);
  for (; !racks.eof() && racks.fieldGet("STATIONREF").number() == station; racks.skip()) ++n;
  return n;
}

// The record numbers of a rack's slots.
std::vector<uint32_t> SlotsOf(SLOTS& slots, double rack) {
  // The list is complete before the caller locks or deletes a slot, so those edits cannot disturb
  // the walk.
  std::vector<uint32_t> recnos;
  (void)slots.seek(runtime::Value(runtime::Str(rack, 6)), true);
  for (; !slots.eof() && slots.fieldGet("RACKREF").number() == rack; slots.skip()) recnos.push_back(slots.recNo());
  return recnos;
}

// Relies on the caller having set the Rackref order; 0 means the rack was not found.
uint32_t RackRecord(RACKS& racks, double rack) { return racks.seek(runtime::Value(rack)) ? racks.recNo() : 0; }

}  // namespace

// Padding comes before the cut, so the prefix is 13 characters for short and long names alike:
// "Cutting" gains three blanks before " - ".
std::string RackNamePrefix(const std::string& descript) { return runtime::PadR(descript, 10).substr(0, 10) + " - "; }

std::vector<NewRack> RackAdditions(double firstRack, double firstSlot, int racks, int slots, int present,
                                   const std::string& descript) {
  std::vector<NewRack> out;
  const std::string prefix = RackNamePrefix(descript);
  // With firstRack 100, firstSlot 500, 2 racks of 3 slots and 4 present, rack 101 comes first,
  // numbered 6, with slots 3 to 1 as 505 to 503; then rack 100, numbered 5, with 502 to 500.
  for (int j = racks; j >= 1; --j) {
    NewRack r;
    r.rackRef = firstRack + j - 1;
    r.name = prefix + std::to_string(present + j);
    for (int k = slots; k >= 1; --k) r.places.emplace_back(k, firstSlot + double(j - 1) * slots + (k - 1));
    out.push_back(std::move(r));
  }
  return out;
}

bool ADDRACKS(double station, const std::string& descript, int racks, int slots) {
  if (racks < 1 || slots < 1) return false;
  const int present = PresentRacks(station);
  double firstRack = 0, firstSlot = 0;
  {
    // This block ends the counter edit before the rack change begins. The numbers are committed
    // here, so a later failure to append leaves them used up.
    GCP gcp;
    if (!gcp.isOpen() || gcp.eof()) {
      pel2dll::WarningMessage("Unable to Update Counter RACKREF - File : GCP");
      return false;
    }
    pel2dll::RecordEdit counter(gcp, pel2dll::EditMode::kLock);
    if (!counter) return false;
    std::string refusal;
    firstRack = static_cast<double>(pel3dll::WebGetNextBulkReference(gcp, "RACKREF", racks, &refusal));
    if (firstRack > 0)
      firstSlot = static_cast<double>(pel3dll::WebGetNextBulkReference(gcp, "SLOTREF", racks * slots, &refusal));
    if (firstRack <= 0 || firstSlot <= 0) {
      // Neither block is kept when one is refused.
      pel2dll::WarningMessage(refusal.empty() ? "Unable to Update Counter RACKREF - File : GCP" : refusal);
      return false;
    }
    counter.wrote(true);
    if (!counter.commit(0)) return false;
  }
  RACKS rackTable;
  SLOTS slotTable;
  pel2dll::ScopedChange change;
  for (const NewRack& r : RackAdditions(firstRack, firstSlot, racks, slots, present, descript)) {
    const uint32_t rec = change.append(rackTable, Rank::kHeader);
    if (rec == 0 || !change.put(rackTable, rec, "STATIONREF", runtime::Value(station)) ||
        !change.put(rackTable, rec, "RACKREF", runtime::Value(r.rackRef)) ||
        !change.put(rackTable, rec, "RACKNAME", runtime::Value(r.name)))
      return false;
    for (const auto& [number, ref] : r.places) {
      const uint32_t s = change.append(slotTable, Rank::kDetail);
      if (s == 0 || !change.put(slotTable, s, "SLOTNUMBER", runtime::Value(number)) ||
          !change.put(slotTable, s, "RACKREF", runtime::Value(r.rackRef)) ||
          !change.put(slotTable, s, "SLOTREF", runtime::Value(ref)))
        return false;
    }
  }
  return change.commit();
}

bool DELETERACKS(const std::vector<double>& racks) {
  if (racks.empty()) return false;
  // Every rack is tested before a record is locked, so one rack in use refuses the whole list.
  // RackInUse gives the message itself, empty when the rack is free.
  for (double r : racks) {
    if (const std::string use = RackInUse(r); !use.empty()) {
      pel2dll::WarningMessage(use);
      return false;
    }
  }
  RACKS rackTable;
  SLOTS slotTable;
  if (!rackTable.setOrder("Rackref") || !slotTable.setOrder("rack")) return false;
  pel2dll::ScopedChange change;
  for (double r : racks) {
    const uint32_t rec = RackRecord(rackTable, r);
    // A rack no longer in the table is passed over and does not refuse the others.
    if (rec == 0) continue;
    if (change.lock(rackTable, rec, Rank::kHeader) == 0) return false;
    for (uint32_t s : SlotsOf(slotTable, r)) {
      // Checked again under the lock: a piece booked meanwhile keeps it.
      if (change.lock(slotTable, s, Rank::kDetail) == 0) return false;
      if (slotTable.fieldGet("DELREF").number() != 0 || slotTable.fieldGet("ITEMNUMBER").number() != 0) {
        // Giving up the change also drops the deletions already made for earlier racks in the
        // list.
        change.abandon();
        pel2dll::WarningMessage("Rack Slots Hold Pieces - Cannot Delete");
        return false;
      }
      if (!change.deleteRecord(slotTable, s)) return false;
    }
    if (!change.deleteRecord(rackTable, rec)) return false;
  }
  return change.commit();
}

// Slots are cleared whatever they hold. The rack records are not touched, and the slots keep their
// SLOTNUMBER and SLOTREF.
bool EMPTYRACKS(const std::vector<double>& racks) {
  if (racks.empty()) return false;
  SLOTS slotTable;
  if (!slotTable.setOrder("rack")) return false;
  pel2dll::ScopedChange change;
  for (double r : racks) {
    for (uint32_t s : SlotsOf(slotTable, r)) {
      if (change.lock(slotTable, s, Rank::kDetail) == 0) return false;
      for (const char* f : {"ORDER", "DELREF", "DELREFA", "ITEMNUMBER"}) {
        if (!change.put(slotTable, s, f, runtime::Value(0.0))) return false;
      }
    }
  }
  return change.commit();
}

}  // namespace didodevo::production
