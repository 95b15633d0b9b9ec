/*
 * Lays one delivery area's day out as quarter-hour rows, with a few date and text helpers beside
 * it. The label table is built once; SlotLabel and SlotOf translate between slot number and time
 * text through it, and ATIMESTAMP copies it into blank rows. INVOICEDAYSCHEDULE starts from those
 * rows and writes each order it finds into the row of its start time.
 */
#include "didodevo/delivery/diary_slots.h"

#include <array>

#include "didodevo/data/column_number.h"
#include "didodevo/delivery/field_values.h"
#include "didodevo/data/orders/invoice_lists.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::delivery {

namespace {

using runtime::Value;

const std::array<std::string, kDiarySlots>& Labels() {
  static const std::array<std::string, kDiarySlots> labels = [] {
    std::array<std::string, kDiarySlots> out;
    int t = 0;  // hours * 100 + minutes
    for (int n = 0; n < kDiarySlots; ++n) {
      const std::string digits = runtime::PadL(std::to_string(t), 4, '0');
      out[n] = digits.substr(0, 2) + ":" + digits.substr(2, 2);
      // The count reads as hours and minutes, so a 45 has to jump to the next hour: 45 + 55 = 100
      // gives "01:00", then 100 + 15 = 115 gives "01:15".
      t += digits.substr(2, 2) == "45" ? 55 : 15;
    }
    return out;
  }();
  return labels;
}

std::string Text(xbase::DataServer& s, const char* column) {
  const Value v = s.fieldGet(column);
  return v.isText() ? v.text() : std::string();
}

using didodevo::DateOf;

}  // namespace

std::string SlotLabel(int n) { return n >= 1 && n <= kDiarySlots ? Labels()[n - 1] : std::string(); }

int SlotOf(const std::string& label) {
  const auto& labels = Labels();
  for (int n = 0; n < kDiarySlots; ++n)
    if (labels[n] == label) return n + 1;
  return 0;
}

std::vector<DiarySlot> ATIMESTAMP() {
  std::vector<DiarySlot> rows(kDiarySlots);
  for (int n = 0; n < kDiarySlots; ++n) {
    rows[n].time = Labels()[n];
    rows[n].slot = n + 1;
  }
  return rows;
}

std::string DiaryAddress(const std::string& street1, const std::string& street2, const std::string& suburb,
                         double postCode) {
  std::string out = runtime::AllTrim(street1);
  if (!out.empty()) out += " - ";
  if (const std::string s2 = runtime::AllTrim(street2); !s2.empty()) out += s2 + ", ";
  if (const std::string sub = runtime::AllTrim(suburb); !sub.empty()) out += sub + " " + runtime::NTrim(postCode);
  return out;
}

std::vector<DiarySlot> INVOICEDAYSCHEDULE(const runtime::Date& date, int area, didodevo::INVOICEBLIST& orders) {
  std::vector<DiarySlot> rows = ATIMESTAMP();
  (void)orders.setOrder("DIARY");
  // The key is the area padded to three characters and then the date: area 7 on 15 March 2010 is
  // two blanks and "720100315".
  if (date.isBlank() || !orders.seek(Value(runtime::Str(area, 3) + runtime::DTOS(date)))) return rows;
  for (; !orders.eof() && Num(orders, "AREAREF") == area && DateOf(orders, "TOBEDEL") == date; (void)orders.skip(1)) {
    const int start = SlotOf(Text(orders, "STIME"));
    if (!start) continue;
    const int end = SlotOf(Text(orders, "ETIME"));
    DiarySlot& row = rows[start - 1];
    row.client = runtime::AllTrim(orders.SHOWCLIENTNAME());
    row.address =
        DiaryAddress(Text(orders, "STREET1"), Text(orders, "STREET2"), Text(orders, "SUBURB"), Num(orders, "POSTCODE"));
    row.phone = runtime::AllTrim(Text(orders, "AHPHONE"));
    row.order = Num(orders, "ORDER");
    row.delivered = DateOf(orders, "DELDATE");
    row.invoiced = DateOf(orders, "PRINTEDI");
    // An order from 09:00 to 10:00 has start 37 and end 41, so the labels of slots 38 to 40 are
    // blanked. An end time that names no slot gives 0 and the loop does not run.
    for (int n = start + 1; n < end; ++n) rows[n - 1].time.clear();
  }
  return rows;
}

// Sunday counts as 1, so a Wednesday (4) goes back 3 days here and forward 3 in DEOW.
runtime::Date DSOW(const runtime::Date& d) { return d.isBlank() ? d : d.addDays(1 - d.dayOfWeek()); }

runtime::Date DEOW(const runtime::Date& d) { return d.isBlank() ? d : d.addDays(7 - d.dayOfWeek()); }

DiaryPageSize GETCALTAB(int lessWidth, int lessHeight) { return {785 - lessWidth, 420 - lessHeight}; }

std::string DiaryDayText(const runtime::Date& d) { return runtime::CDow(d.dayOfWeek()) + ", " + runtime::DTOC(d); }

}  // namespace didodevo::delivery
