#pragma once
// Booking an order onto a slot of the delivery diary, taking it off its
// area, and marking it delivered. A booking holds the area's record while
// it looks at the day, so two workstations never put two orders on one
// slot of an area.
#include <cstdint>
#include <string>

#include "platform/runtime/date.h"

namespace didodevo::delivery {

enum class DiaryBooking {
  kBooked,
  kNotFound,   // no such order
  kInvoiced,   // its invoice is printed
  kCompleted,  // delivered
  kOccupied,   // another order starts in or covers the slot
  kNoArea,     // the area is not on file
  kOnSheet,    // on a running sheet of another area or day
  kRefused,    // a record is held elsewhere (told by the lock)
};

struct DiaryDrop {
  double order = 0;
  int area = 0;
  runtime::Date date;
  int slot = 0;  // 1 to 96
};

// The order gets the area, the date and the slot's label as start and end.
// An order on a running sheet keeps the sheet's area and day: as the order
// and its sheet stand under their locks, it moves only to another slot of
// that day and area, else kOnSheet with the sheet's number in sheet.
DiaryBooking BookDiarySlot(const DiaryDrop& drop, int64_t* sheet = nullptr);

// The warning for an outcome; empty for kBooked and kRefused. sheet: the
// order's running sheet, for kOnSheet.
std::string DiaryBookingText(DiaryBooking outcome, const DiaryDrop& drop, int64_t sheet = 0);

// "Order : <n> Is On Running Sheet : <s> - Remove It From The Sheet First".
std::string OnSheetRefusalText(double order, int64_t sheet);

// "Time Slot Occupied - Cannot Schedule".
std::string SlotOccupiedText();
// "Order <n> Not Found".
std::string DiaryOrderNotFoundText(double order);

// Delete on a cell: the order keeps its date and times without an area.
// False when the order is not on file or held elsewhere, or when it is on
// a running sheet as held (told: the sheet keeps its area).
bool UnallocateDiaryOrder(double order, bool* found = nullptr);
// Control+Enter on a cell: the order is delivered on date, one in
// production and not invoiced as every delivery is (its lines with their
// stock), one invoiced by its date alone, one delivered left with its own
// date; one not in production is refused in words
// (orders::MarkOrderDelivered). True when this call dated the order.
bool TagDiaryOrderDelivered(double order, const runtime::Date& date, bool* found = nullptr);

}  // namespace didodevo::delivery
