#pragma once
// The route of an order item through its stations (the short form of the
// item's stage sequence): its own cutting, washing, toughening, assembly and
// despatch stations and the stations of its services, in station sequence.
#include <cstdint>
#include <string>
#include <vector>

namespace didodevo {
class DELIVERY;
class DELSERV;
class STATION;
}  // namespace didodevo

namespace didodevo::production {

struct StationRow {
  double station = 0;     // station reference
  double sequence = 0;    // its STATSEQ, 0 when not found
  int64_t code = 0;       // -1 cut, -5 wash, -2 tough, -4 assembly, -3 despatch; a service: its record number
  bool movement = false;  // the station's LMOVEMENT
  std::string dateField, requiredField, availableField, processedField;
  bool monitorOut = false;  // the station's LMONOUT
  bool isService() const { return code > 0; }
};

// The item the table stands on; services read from services (moved), the
// stations looked up in stations (moved). Rows of equal sequence keep
// their order of appearance.
std::vector<StationRow> SEQUENCEARRAY(DELIVERY& item, DELSERV& services, STATION& stations);

// The index of the first row at station, -1 when it is not on the route.
int FirstRowAt(const std::vector<StationRow>& rows, double station);

}  // namespace didodevo::production
