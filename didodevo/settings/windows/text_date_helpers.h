#pragma once
// Small helpers that many forms and reports call for fixed pick lists and
// for turning dates, bar codes and letters into text. None of them shows a
// message or changes a table.
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/date.h"

namespace peldll {
class ButtonBase;
class Letter;
}  // namespace peldll

namespace didodevo::settings {

// {text, code} of a fixed list.
struct CodePair {
  std::string text;
  int code = 0;
  friend bool operator==(const CodePair&, const CodePair&) = default;
};

// The customer types: "Trade" 0, "Retail" 1, "Government" 2.
std::vector<CodePair> ACUSTTYPE();
// The stock types in their display order: "Sheets" 1, "Lengths" 4, "Units"
// 2, "Tough Sheets" 5, "Manufactured" 3, "Laminated" 12; with allTypes also
// "Template" 6, "IGU" 7, "Shower Unit" 8, "Fencing" 9, "Custom Laminate" 11.
// Code 10 has no entry.
std::vector<CodePair> ASTOCKTYPES(bool allTypes);
// The template-based stock types: 6 to 11 inclusive.
bool ISSTANDARDSTOCKTYPE(int stockType);

// " 5 March, 2024": day right-aligned in two, the month's name, ", ", the
// year right-aligned in four. The blank date gives an empty text.
std::string DATEDCMY(runtime::Date date);
// The first three letters of the month's name ("Jan" for 1); empty outside 1 to 12.
std::string N2CMONTH3(int month);
// The first and the last day of the date's month; the blank date stays blank.
runtime::Date STARTOFMONTH(runtime::Date date);
runtime::Date ENDOFMONTH(runtime::Date date);

// Ten characters: the product reference right-aligned in four, the item
// code right-aligned in six (0 for a stock item that is no stock size).
// A number too wide for its place (or negative and too wide) fills it with
// "*", as Str does, so no other item's code is ever printed; the text is
// always ten characters.
std::string BARCODESTOCKITEM(long productRef, long itemCode);

// The current letter template's text: its document file (only the stored
// name's last part, inside lettersFolder) when it holds text, else the
// LETTER memo.
std::string LETTERTEMPLATE(peldll::Letter& letter, std::string_view lettersFolder);

// The details windows' save-and-exit, apply and cancel buttons take their
// labels as captions (in proper case); a null button is passed over.
void SETDETAILSBUTTONS(peldll::ButtonBase* first, peldll::ButtonBase* second = nullptr,
                       peldll::ButtonBase* third = nullptr);

}  // namespace didodevo::settings
