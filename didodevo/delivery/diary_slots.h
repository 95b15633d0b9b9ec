#pragma once
// The diary's timetable: 96 quarter-hour slots a day, labelled with their
// start time ("00:00" to "23:45"); one area's day read from the orders into
// them; and the booking of an order into a slot, one order a slot, the
// slot tested again under the order's lock.
#include <string>
#include <vector>

#include "platform/runtime/date.h"

namespace didodevo {
class INVOICEBLIST;
}

namespace delivery {

inline constexpr int kDiarySlots = 96;

// The label of slot n (1 to 96); "" outside.
std::string SlotLabel(int slot);
// The slot a label names (exactly, character for character); 0 for none.
int SlotOf(const std::string& label);

struct DiarySlot {
  std::string time;  // blank in a slot a delivery covers after its start
  int slot = 0;
  std::string client;
  std::string address;
  std::string phone;
  double order = 0;
  runtime::Date delivered;
  runtime::Date invoiced;
};

// The diary line of an order's address: "12 Main Rd - Unit 4, Springvale 3171".
std::string DiaryAddress(const std::string& street1, const std::string& street2, const std::string& suburb,
                         double postcode);

// The area's deliveries on the date in their slots.
std::vector<DiarySlot> INVOICEDAYSCHEDULE(runtime::Date date, int area, didodevo::INVOICEBLIST& orders);

// Books the order into the slot of the area on the date (AREAREF, TOBEDEL,
// STIME = ETIME = the slot's label). Refused with a warning when the slot
// holds another order of the area that day (also when another workstation
// booked it meanwhile), when the order is not on file, invoiced or
// delivered. True when booked.
bool BookDiarySlot(double order, int area, runtime::Date date, int slot);
inline constexpr const char* kSlotTakenText = "Time Slot Occupied - Cannot Schedule";

}  // namespace delivery
