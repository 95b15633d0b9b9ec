#pragma once
// The number and calendar conventions an edit works with: decimal and
// thousands separators, the currency symbol and where it stands, the first
// day of the week. Each edit holds its own copy (taken from the user's
// locale when it is made), so nothing here is process-wide state.
#include <string>

namespace quil {

struct NumberLocale {
  char decimal = '.';
  char thousands = ',';
  std::string currencySymbol = "$";
  // 0 symbol before, 1 after, 2 before with a blank, 3 after with a blank.
  int currencyPosition = 0;
  // 1 = Sunday ... 7 = Saturday.
  int firstDayOfWeek = 2;

  // The user's conventions (Qt's system locale).
  static NumberLocale System();
};

}  // namespace quil
