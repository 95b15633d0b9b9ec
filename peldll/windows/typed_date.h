#pragma once
// The one reading of a date the user typed. A date edit's text is a date,
// a blank (the field is empty: no digits, "  /  /    " included) or not a
// date ("32/13/2026", "250", "29/02/2027"); no window turns the last into
// a blank, today or the date stored before.
//
//   runtime::Date eta;
//   if (!peldll::DateTyped(META, &eta)) return false;   // told, focus kept
//   ... eta is a date or blank
#include <string>
#include <string_view>

#include "platform/runtime/date.h"

class QWidget;

namespace peldll {

struct TypedDate {
  enum class Kind { kDate, kBlank, kNotADate };
  Kind kind = Kind::kBlank;
  runtime::Date date;  // the date for kDate, blank otherwise
};

// What text reads as (dd/mm/yyyy, as the date edits show a date).
TypedDate ReadTypedDate(std::string_view text);
// "Not A Date: <text> - Dates Are dd/mm/yyyy".
std::string NotADateText(std::string_view text);

// The date an edit holds (a line edit; another control reads as blank):
// true with *date the date or blank; false when it holds no date, after
// telling NotADateText, the edit keeping the focus with its text selected.
bool DateTyped(QWidget* edit, runtime::Date* date);

// The date an edit shows, told nothing: blank for a blank and for a text
// that is not a date. For a value shown or printed beside a check, and for
// an edit DateTyped has accepted; a save or a run asks DateTyped first.
runtime::Date DateShown(const QWidget* edit);

}  // namespace peldll
