#pragma once
// The quarter-hour timetable of the delivery diaries: 96 slots a day, each
// labelled with its start time ("00:00" ... "23:45"), and one delivery
// area's day read from the order headers into it. A delivery occupies the
// slots from its start time up to, not including, its end time; an end time
// that names no later slot gives the start slot alone.
#include <string>
#include <vector>

#include "platform/runtime/date.h"

namespace didodevo {
class INVOICEBLIST;
}

namespace didodevo::delivery {

inline constexpr int kDiarySlots = 96;
// The slot grids open on 09:45.
inline constexpr int kDiaryFirstShown = 40;
// Business hours run from 07:00 (slot 29) to 17:45 (slot 72).
inline constexpr int kFirstBusinessSlot = 29;
inline constexpr int kLastBusinessSlot = 72;

struct DiarySlot {
  std::string time;  // the label; blank in a slot a delivery covers after its start
  int slot = 0;      // 1 to 96
  std::string client;
  std::string address;
  std::string phone;
  double order = 0;
  runtime::Date delivered;
  runtime::Date invoiced;
};

// The label of slot n (1 to 96); empty for any other n.
std::string SlotLabel(int n);
// The slot a label names, compared character for character; 0 for none.
int SlotOf(const std::string& label);
// The 96 rows, labels and numbers set and nothing booked: a fresh copy on
// every call, so a caller may write into its rows.
std::vector<DiarySlot> ATIMESTAMP();

// "12 Main Rd - Unit 4, Springvale 3171".
std::string DiaryAddress(const std::string& street1, const std::string& street2, const std::string& suburb,
                         double postCode);

// The deliveries of one area on one date in their slots, read through the
// "DIARY" tag of orders (printed cutting docket and a date to be
// delivered); orders is left after the last order of that area and date.
// Of two orders starting in one slot the later record shows.
std::vector<DiarySlot> INVOICEDAYSCHEDULE(const runtime::Date& date, int area, didodevo::INVOICEBLIST& orders);

// Books the order into the slot of the area on the date, one order a slot
// (BookDiarySlot of diary_booking.h); a refusal is told in a warning. True
// when booked.
bool BookDiarySlot(double order, int area, runtime::Date date, int slot);
inline constexpr const char* kSlotTakenText = "Time Slot Occupied - Cannot Schedule";

// The Sunday on or before d, the Saturday on or after it.
runtime::Date DSOW(const runtime::Date& d);
runtime::Date DEOW(const runtime::Date& d);

struct DiaryPageSize {
  int width = 0;
  int height = 0;
};
// The size of a diary page: 785 by 420 less the two amounts.
DiaryPageSize GETCALTAB(int lessWidth, int lessHeight);

// "Monday, 15/03/2010".
std::string DiaryDayText(const runtime::Date& d);

}  // namespace didodevo::delivery
