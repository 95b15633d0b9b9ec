/*
 * Chooses the ageing column of an allocated amount and writes the amount there.
 */
#include "didodevo/data/reports/repbank.h"

#include "platform/runtime/strfuncs.h"

namespace didodevo {

const char* AgeColumn(double amount, runtime::Date invoiced, runtime::Date paid) {
  if (amount == 0) return "";
  if (invoiced.isBlank()) return "DEPOSIT";
  if (paid.isBlank()) return "OVERDUE2";
  // Days do not count: invoiced 31 December and paid 1 January gives 12 + 1 - 12 = 1, "DUE".
  const int months = (paid.year() - invoiced.year()) * 12 + paid.month() - invoiced.month();
  switch (months) {
    case 0:
      return "CURRENT";
    case 1:
      return "DUE";
    case 2:
      return "OVERDUE";
    default:
      return "OVERDUE2";
  }
}

void REPBANK::AGEAMOUNT(double amount, runtime::Date invoiced, runtime::Date paid) {
  const char* column = AgeColumn(amount, invoiced, paid);
  // An amount of 0 has no column, so the row stays untouched.
  if (*column != '\0') (void)fieldPut(column, runtime::Value(runtime::Round(amount, 2)));
}

}  // namespace didodevo
