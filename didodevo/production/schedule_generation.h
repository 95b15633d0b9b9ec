#pragma once
// The production schedule of one order item (SEQUENCEGENERATION): its
// stations placed backwards from the day it is wanted on working days, the
// day each station is due, the pieces each must process and, where the
// item starts, the pieces available there now; returns the estimated
// delivery date.
#include <array>

#include "helpers/pel3dll/scoped_change.h"
#include "platform/runtime/date.h"

namespace didodevo {
class DELIVERYLIST;
class DELSERV;
class INVOICE;
}  // namespace didodevo

namespace didodevo::production {

struct ScheduleSettings {
  std::array<int, 3> buffers{};   // AOEBUFFER: buffer days by number of stations
  std::array<double, 4> bands{};  // upper thickness of the bands 1 to 4
};

// Writes the item (items, standing on it) and its services (records of
// services from the item's on) in change, which takes them if the caller
// has not; order stands on the item's order. The wanted day is the order's
// TOBEDEL, or for a component its assembly's ASSEMSCHED plus the buffer
// days; a day past becomes tomorrow; no wanted day schedules from today on.
// Returns the first working day after the last station's day, blank when
// the item passes no station (nothing written) or the change has ended.
runtime::Date SEQUENCEGENERATION(pel3dll::ScopedChange& change, DELIVERYLIST& items, DELSERV& services, INVOICE& order,
                                 const ScheduleSettings& settings);

}  // namespace didodevo::production
