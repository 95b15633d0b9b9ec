#pragma once
// What still names a station, a rack or its slots: a station, rack or slot
// that is in use is not deleted (the items, streams, machines and users
// that name it would point at nothing).
#include <string>

namespace didodevo::production {

// Empty when nothing names the station; otherwise the refusal naming the
// first use found: "Station In Use By Order Items - Cannot Delete" and so
// on for service lines, production streams, machines, racks and users.
std::string StationInUse(double station);

// Empty when no slot of the rack holds a piece; otherwise the refusal.
std::string RackInUse(double rack);

}  // namespace didodevo::production
