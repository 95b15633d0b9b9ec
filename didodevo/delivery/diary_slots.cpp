#include "didodevo/delivery/diary_slots.h"

#include <cstdio>

#include "didodevo/data/orders/invoice_lists.h"
#include "helpers/pel2dll/message_sink.h"
#include "didodevo/data/production/runarea.h"
#include "helpers/pel2dll/scoped_change.h"
#include "platform/runtime/strfuncs.h"

namespace delivery {

namespace {

using runtime::Value;

double Num(xbase::DataServer& s, const char* column) {
  const Value v = s.fieldGet(column);
  return v.isNumber() ? v.number() : 0;
}

runtime::Date DateOf(xbase::DataServer& s, const char* column) {
  const Value v = s.fieldGet(column);
  return v.isDate() ? v.date() : runtime::Date();
}

std::string TextOf(xbase::DataServer& s, const char* column) {
  const Value v = s.fieldGet(column);
  return v.isText() ? v.text() : std::string();
}

std::string Key(int area, runtime::Date date) { return runtime::Str(area, 3) + runtime::DTOS(date); }

// Another order of the area that day whose delivery starts in the slot.
double SlotHolder(int area, runtime::Date date, int slot, double except) {
  didodevo::INVOICE orders;
  if (!orders.setOrder("DIARY") || !orders.seek(Value(Key(area, date)))) return 0;
  for (; !orders.eof() && Num(orders, "AREAREF") == area && DateOf(orders, "TOBEDEL") == date; (void)orders.skip(1)) {
    const double n = Num(orders, "ORDER");
    if (n != except && SlotOf(TextOf(orders, "STIME")) == slot) return n;
  }
  return 0;
}

}  // namespace

std::string SlotLabel(int slot) {
  if (slot < 1 || slot > kDiarySlots) return {};
  const int minutes = (slot - 1) * 15;
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", minutes / 60, minutes % 60);
  return text;
}

int SlotOf(const std::string& label) {
  if (label.size() != 5 || label[2] != ':') return 0;
  for (int n = 1; n <= kDiarySlots; ++n)
    if (SlotLabel(n) == label) return n;
  return 0;
}

std::string DiaryAddress(const std::string& street1, const std::string& street2, const std::string& suburb,
                         double postcode) {
  std::string out = runtime::AllTrim(street1);
  if (!out.empty()) out += " - ";
  if (const std::string s2 = runtime::AllTrim(street2); !s2.empty()) out += s2 + ", ";
  if (const std::string sub = runtime::AllTrim(suburb); !sub.empty()) out += sub + " " + runtime::NTrim(postcode);
  return out;
}

std::vector<DiarySlot> INVOICEDAYSCHEDULE(runtime::Date date, int area, didodevo::INVOICEBLIST& orders) {
  std::vector<DiarySlot> day(kDiarySlots);
  for (int n = 1; n <= kDiarySlots; ++n) {
    day[static_cast<size_t>(n - 1)].time = SlotLabel(n);
    day[static_cast<size_t>(n - 1)].slot = n;
  }
  if (!orders.setOrder("DIARY") || !orders.seek(Value(Key(area, date)))) return day;
  for (; !orders.eof() && Num(orders, "AREAREF") == area && DateOf(orders, "TOBEDEL") == date; (void)orders.skip(1)) {
    const int start = SlotOf(TextOf(orders, "STIME"));
    if (start == 0) continue;
    const int end = SlotOf(TextOf(orders, "ETIME"));
    DiarySlot& s = day[static_cast<size_t>(start - 1)];
    const Value pc = orders.fieldGet("POSTCODE");
    const double postcode = pc.isNumber() ? pc.number() : runtime::Val(pc.isText() ? pc.text() : std::string());
    s.address = DiaryAddress(TextOf(orders, "STREET1"), TextOf(orders, "STREET2"), TextOf(orders, "SUBURB"), postcode);
    s.phone = TextOf(orders, "AHPHONE");
    s.order = Num(orders, "ORDER");
    s.delivered = DateOf(orders, "DELDATE");
    s.invoiced = DateOf(orders, "PRINTEDI");
    const uint32_t at = orders.recNo();
    s.client = runtime::AllTrim(orders.SHOWCLIENTNAME());
    (void)orders.goTo(at);
    for (int n = start + 1; n < end; ++n) day[static_cast<size_t>(n - 1)].time.clear();
  }
  return day;
}

bool BookDiarySlot(double order, int area, runtime::Date date, int slot) {
  const std::string n = "Order : " + runtime::NTrim(order);
  const std::string label = SlotLabel(slot);
  if (label.empty() || date.isBlank()) return false;
  if (SlotHolder(area, date, slot, order) != 0) {
    pel2dll::WarningMessage(kSlotTakenText);
    return false;
  }
  didodevo::INVOICE orders;
  if (!orders.setOrder("IORDER") || !orders.seek(Value(order)) || orders.eof() || Num(orders, "ORDER") != order) {
    pel2dll::WarningMessage(n + " Not Found");
    return false;
  }
  if (!DateOf(orders, "PRINTEDI").isBlank()) {
    pel2dll::WarningMessage(n + " Already Invoiced");
    return false;
  }
  if (!DateOf(orders, "DELDATE").isBlank()) {
    pel2dll::WarningMessage(n + " Already Completed");
    return false;
  }
  // The area's record stands for its diary: two dispatchers dropping on one
  // slot at once take turns, and the second finds it taken.
  didodevo::RUNAREA areas;
  if (!areas.setOrder("arearef") || !areas.seek(Value(double(area))) || areas.eof() || Num(areas, "AREAREF") != area) {
    pel2dll::WarningMessage("Delivery Area Reference : " + std::to_string(area) + ", Not Found");
    return false;
  }
  pel2dll::ScopedChange change;
  const uint32_t guard = change.lock(areas, areas.recNo(), pel3dll::Rank::kDetail);
  const uint32_t rec = guard ? change.lock(orders, orders.recNo(), pel3dll::Rank::kHeader) : 0;
  if (!rec) return false;
  if (SlotHolder(area, date, slot, order) != 0) {
    change.abandon();
    pel2dll::WarningMessage(kSlotTakenText);
    return false;
  }
  return change.put(orders, rec, "AREAREF", Value(double(area))) && change.put(orders, rec, "TOBEDEL", Value(date)) &&
         change.put(orders, rec, "STIME", Value(label)) && change.put(orders, rec, "ETIME", Value(label)) &&
         change.commit();
}

}  // namespace delivery
