#pragma once
// The racks of an assembly station and their numbered slots: adding racks
// with their slots under new references, deleting racks with their slots
// (never while a slot holds a piece), and emptying racks.
#include <string>
#include <utility>
#include <vector>

namespace didodevo::production {

struct NewRack {
  double rackRef = 0;
  std::string name;
  std::vector<std::pair<double, double>> places;  // {SLOTNUMBER, SLOTREF}, in the order appended
};

// The first ten characters of the station's name, blanks kept, and " - ".
std::string RackNamePrefix(const std::string& descript);
// The racks to append, in the order appended (the last first): rack j of
// racks takes firstRack + j - 1 and the name prefix + (present + j); its
// slots s down to 1 take firstSlot + (j - 1) x slots + (k - 1).
std::vector<NewRack> RackAdditions(double firstRack, double firstSlot, int racks, int slots, int present,
                                   const std::string& descript);

// Adds racks of slots each to the station: the references are drawn from
// the counters record (a counter with too few numbers left refuses), then
// every rack and slot is appended in one change. False (told) when refused
// or when nothing is to be added (racks or slots below 1, untold).
bool ADDRACKS(double station, const std::string& descript, int racks, int slots);
// Deletes the racks with their slots in one change; refused (told) while a
// slot of one of them holds a piece.
bool DELETERACKS(const std::vector<double>& racks);
// Frees every slot of the racks (ORDER, DELREF, DELREFA, ITEMNUMBER to 0)
// in one change.
bool EMPTYRACKS(const std::vector<double>& racks);

}  // namespace didodevo::production
