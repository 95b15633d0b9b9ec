#include "helpers/pel3dll/dates.h"

namespace pel3dll {

runtime::Date NEXTMTH(runtime::Date date, int months) {
  if (date.isBlank()) return date;
  return date.addMonths(months);
}

runtime::Date EndOfMonth(runtime::Date date) { return runtime::EndOfMonth(date); }

runtime::Date EndOfYear(runtime::Date date, bool ownYear) {
  if (date.isBlank()) return date;
  int endingYear = date.month() >= 7 ? date.year() + 1 : date.year();
  return runtime::Date::FromYmd(ownYear ? endingYear : endingYear - 1, 6, 30);
}

}  // namespace pel3dll
