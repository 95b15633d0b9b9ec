#include "didodevo/delivery/diary_booking.h"

#include <algorithm>

#include "didodevo/business/app_getters.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/delivery/field_values.h"
#include "didodevo/orders/order_delivery.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/production/runarea.h"
#include "didodevo/data/production/runningsheet.h"
#include "didodevo/delivery/auto_running_sheets.h"
#include "didodevo/delivery/diary_slots.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel2dll/scoped_change.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::delivery {

namespace {

using runtime::Value;

bool Dated(xbase::DataServer& s, const char* column) {
  const Value v = s.fieldGet(column);
  return v.isDate() && !v.date().isBlank();
}

std::string Text(xbase::DataServer& s, const char* column) {
  const Value v = s.fieldGet(column);
  return v.isText() ? v.text() : std::string();
}

bool FindOrder(didodevo::INVOICE& orders, double order) {
  (void)orders.setOrder("IORDER");
  return order > 0 && orders.seek(Value(order)) && !orders.eof() && Num(orders, "ORDER") == order;
}

// Whether an order other than self starts in or covers the slot, as the day
// stands on file.
bool SlotTaken(const DiaryDrop& drop) {
  didodevo::INVOICE day;
  (void)day.setOrder("DIARY");
  if (!day.seek(Value(runtime::Str(drop.area, 3) + runtime::DTOS(drop.date)))) return false;
  for (; !day.eof() && Num(day, "AREAREF") == drop.area && day.fieldGet("TOBEDEL").date() == drop.date;
       (void)day.skip(1)) {
    if (Num(day, "ORDER") == drop.order) continue;
    const int start = SlotOf(Text(day, "STIME"));
    if (!start) continue;
    const int end = std::max(SlotOf(Text(day, "ETIME")), start + 1);
    if (drop.slot >= start && drop.slot < end) return true;
  }
  return false;
}

// The running sheet the held order names, locked in the change so that its
// area and day stand while the order is judged: 0 when the order names
// none or its sheet is no longer on file; -1 when the sheet is held
// elsewhere (told by the lock).
int64_t HeldSheet(didodevo::INVOICE& orders, didodevo::RUNNINGSHEET& sheets, pel2dll::ScopedChange& change) {
  const double ref = Num(orders, "RUNREF");
  if (ref == 0) return 0;
  if (!sheets.setOrder("runref") || !sheets.seek(Value(ref)) || sheets.eof() || Num(sheets, "RUNREF") != ref) return 0;
  if (!change.lock(sheets, sheets.recNo(), pel3dll::Rank::kBalance)) return -1;
  return static_cast<int64_t>(ref);
}

}  // namespace

std::string OnSheetRefusalText(double order, int64_t sheet) {
  return OnSheetText(order, sheet) + " - Remove It From The Sheet First";
}

DiaryBooking BookDiarySlot(const DiaryDrop& drop, int64_t* sheet) {
  didodevo::INVOICE orders;
  if (!FindOrder(orders, drop.order)) return DiaryBooking::kNotFound;
  if (Dated(orders, "PRINTEDI")) return DiaryBooking::kInvoiced;
  if (Dated(orders, "DELDATE")) return DiaryBooking::kCompleted;
  const std::string label = SlotLabel(drop.slot);
  if (label.empty() || drop.date.isBlank()) return DiaryBooking::kOccupied;
  didodevo::RUNAREA areas;
  (void)areas.setOrder("arearef");
  if (drop.area <= 0 || !areas.seek(Value(double(drop.area))) || areas.eof() || Num(areas, "AREAREF") != drop.area)
    return DiaryBooking::kNoArea;

  // The area's record is the day's turnstile: the slot is looked at, and
  // taken, while it is held.
  didodevo::RUNNINGSHEET sheets;  // outlives the change that holds its record
  pel2dll::ScopedChange change;
  if (!change.lock(areas, pel3dll::Rank::kDetail)) return DiaryBooking::kRefused;
  const uint32_t rec = change.lock(orders, pel3dll::Rank::kHeader);
  if (!rec) return DiaryBooking::kRefused;
  if (Dated(orders, "PRINTEDI")) return DiaryBooking::kInvoiced;
  if (Dated(orders, "DELDATE")) return DiaryBooking::kCompleted;
  const int64_t on = HeldSheet(orders, sheets, change);
  if (on < 0) return DiaryBooking::kRefused;
  if (on > 0 && (Num(sheets, "AREAREF") != drop.area || DateOf(sheets, "RUNDATE") != drop.date)) {
    if (sheet) *sheet = on;
    return DiaryBooking::kOnSheet;
  }
  (void)orders.goTo(rec);
  if (SlotTaken(drop)) return DiaryBooking::kOccupied;
  const bool ok = change.put(orders, rec, "AREAREF", double(drop.area)) &&
                  change.put(orders, rec, "TOBEDEL", Value(drop.date)) &&
                  change.put(orders, rec, "STIME", Value(label)) && change.put(orders, rec, "ETIME", Value(label));
  return ok && change.commit() ? DiaryBooking::kBooked : DiaryBooking::kRefused;
}

std::string DiaryBookingText(DiaryBooking outcome, const DiaryDrop& drop, int64_t sheet) {
  const std::string n = runtime::NTrim(drop.order);
  switch (outcome) {
    case DiaryBooking::kNotFound:
      return "Order : " + n + " Not Found";
    case DiaryBooking::kInvoiced:
      return "Order : " + n + " Already Invoiced";
    case DiaryBooking::kCompleted:
      return "Order : " + n + " Already Completed";
    case DiaryBooking::kOccupied:
      return SlotOccupiedText();
    case DiaryBooking::kNoArea:
      return "Delivery Area Reference : " + runtime::NTrim(double(drop.area)) + ", Not Found";
    case DiaryBooking::kOnSheet:
      return OnSheetRefusalText(drop.order, sheet);
    case DiaryBooking::kBooked:
    case DiaryBooking::kRefused:
      break;
  }
  return {};
}

bool BookDiarySlot(double order, int area, runtime::Date date, int slot) {
  const DiaryDrop drop{order, area, date, slot};
  int64_t sheet = 0;
  const DiaryBooking outcome = BookDiarySlot(drop, &sheet);
  if (const std::string text = DiaryBookingText(outcome, drop, sheet); !text.empty()) pel2dll::WarningMessage(text);
  return outcome == DiaryBooking::kBooked;
}

std::string SlotOccupiedText() { return kSlotTakenText; }

std::string DiaryOrderNotFoundText(double order) { return "Order " + runtime::NTrim(order) + " Not Found"; }

bool UnallocateDiaryOrder(double order, bool* found) {
  didodevo::INVOICE orders;
  const bool there = FindOrder(orders, order);
  if (found) *found = there;
  if (!there) return false;
  didodevo::RUNNINGSHEET sheets;  // outlives the change that holds its record
  pel2dll::ScopedChange change;
  const uint32_t rec = change.lock(orders, orders.recNo(), pel3dll::Rank::kHeader);
  if (!rec) return false;
  // An order on a sheet keeps the sheet's area: it comes off the sheet's
  // own pages, with the sheet's totals.
  const int64_t on = HeldSheet(orders, sheets, change);
  if (on < 0) return false;
  if (on > 0) {
    change.abandon();
    pel2dll::WarningMessage(OnSheetRefusalText(order, on));
    return false;
  }
  return change.put(orders, rec, "AREAREF", 0.0) && change.commit();
}

bool TagDiaryOrderDelivered(double order, const runtime::Date& date, bool* found) {
  didodevo::INVOICE orders;
  const bool there = FindOrder(orders, order);
  if (found) *found = there;
  if (!there) return false;
  // Delivered as every delivery is: its lines with their stock; an order
  // never made is refused.
  didodevo::DELIVERY items;
  switch (orders::MarkOrderDelivered(items, orders, date, didodevo::GETSTOCKDECREMENT())) {
    case orders::OrderTag::kTagged:
    case orders::OrderTag::kInvoiced:
      return true;
    case orders::OrderTag::kNotInProduction:
      pel2dll::WarningMessage(orders::kNotInProductionTagText);
      return false;
    case orders::OrderTag::kAlreadyDelivered:
    case orders::OrderTag::kHeld:
      break;
  }
  return false;
}

}  // namespace didodevo::delivery
