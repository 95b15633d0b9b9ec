/*
 * Builds fixed pick lists and short texts from dates, numbers and letters, keeping no state
 * between calls. The month helpers build on each other: the end of a month is found as the day
 * before the next one starts. The bar-code text is two fixed-width fields, so it can be split by
 * position.
 */
#include "didodevo/settings/windows/text_date_helpers.h"

#include "peldll/tables/letter.h"
#include "peldll/windows/standard_buttons.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::settings {

std::vector<CodePair> ACUSTTYPE() { return {{"Trade", 0}, {"Retail", 1}, {"Government", 2}}; }

std::vector<CodePair> ASTOCKTYPES(bool allTypes) {
  std::vector<CodePair> types = {{"Sheets", 1},       {"Lengths", 4},      {"Units", 2},
                                 {"Tough Sheets", 5}, {"Manufactured", 3}, {"Laminated", 12}};
  if (allTypes) {
    types.insert(types.end(),
                 {{"Template", 6}, {"IGU", 7}, {"Shower Unit", 8}, {"Fencing", 9}, {"Custom Laminate", 11}});
  }
  return types;
}

// Code 10 passes this test although ASTOCKTYPES lists no such type; code 12, "Laminated", does
// not.
bool ISSTANDARDSTOCKTYPE(int stockType) { return stockType >= 6 && stockType <= 11; }

std::string DATEDCMY(runtime::Date date) {
  if (date.isBlank()) return {};
  return runtime::PadL(std::to_string(date.day()), 2) + " " + runtime::CMonth(date.month()) + ", " +
         runtime::PadL(std::to_string(date.year()), 4);
}

std::string N2CMONTH3(int month) { return runtime::CMonth(month).substr(0, 3); }

runtime::Date STARTOFMONTH(runtime::Date date) {
  if (date.isBlank()) return date;
  return date.addDays(1 - date.day());
}

runtime::Date ENDOFMONTH(runtime::Date date) {
  if (date.isBlank()) return date;
  // Steps of 20 days never pass over a whole month.
  const int month = date.month();
  // From 31 January 2024 one step gives 20 February; that month starts on the 1st, and the day
  // before is 31 January.
  runtime::Date d = date;
  while (d.month() == month) d = d.addDays(20);
  return STARTOFMONTH(d).addDays(-1);
}

namespace {

std::string RightIn(long n, size_t width) {
  std::string s = std::to_string(n);
  // Tested before the subtraction below, which is unsigned and would wrap to a huge count. In four
  // places 12345 gives "****" and 12 gives two blanks and "12".
  if (s.size() > width) return std::string(width, '*');
  return std::string(width - s.size(), ' ') + s;
}

}  // namespace

std::string BARCODESTOCKITEM(long productRef, long itemCode) { return RightIn(productRef, 4) + RightIn(itemCode, 6); }

std::string LETTERTEMPLATE(peldll::Letter& letter, std::string_view lettersFolder) {
  return letter.TemplateText(lettersFolder);
}

void SETDETAILSBUTTONS(peldll::ButtonBase* first, peldll::ButtonBase* second, peldll::ButtonBase* third) {
  for (peldll::ButtonBase* b : {first, second, third}) {
    if (b != nullptr) b->SetCaption();
  }
}

}  // namespace didodevo::settings
