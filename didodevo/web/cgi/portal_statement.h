#pragma once
// The ageing of a statement: how many months an invoice is old at the
// statement date, and the bucket that age falls in.
#include "platform/runtime/date.h"

namespace didodevo::web {

// 12 x the years between the two dates plus the months between them, by
// calendar month (the day of the month does not count).
int AgeingMonths(runtime::Date invoiced, runtime::Date statementDate);

// 0 "Current", 1 "30 Days", 2 "60 Days", 3 "90 Days" (three months and
// more); an invoice dated after the statement date is current.
int AgeingBucket(int months);

// The statement date a request gives: the date typed, or, when it is empty
// or no date, the last day of the month before today's.
runtime::Date StatementDate(runtime::Date typed, runtime::Date today);

}  // namespace didodevo::web
