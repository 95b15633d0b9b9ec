#pragma once
// Date helpers of statements, due dates and financial-year reports. The
// financial year runs from 1 July to 30 June. A blank date stays blank.
#include "platform/runtime/date.h"

namespace pel3dll {

// The date moved by months (negative: back): the same day of the month, or
// the target month's last day when that month is shorter.
runtime::Date NEXTMTH(runtime::Date date, int months);

// The last day of the date's month.
runtime::Date EndOfMonth(runtime::Date date);

// With ownYear true, the 30 June that ends the financial year holding the
// date; with false, the 30 June that ended the year before. 30 June itself
// belongs to the year it ends.
runtime::Date EndOfYear(runtime::Date date, bool ownYear);

}  // namespace pel3dll
