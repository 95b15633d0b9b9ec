#pragma once
// Look-ups in the code tables: the shared pick lists of the code-table
// table (Tables, "TABLES.DBF"), one record per list, addressed by its
// title. Business records store an element's position number; screens show
// its text.
//
// A list in memory is an array in one of two forms: the pair form (mode 2),
// one {text, position} pair per element, or the plain form (mode 1), one
// text per element; texts as stored, blank-padded to 50. An absent list is
// an empty array, and every look-up on it gives an empty text.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/runtime/value.h"

namespace pel3dll {

// The list of that title (trimmed, any letter case) in mode 1 or 2 (any
// other mode is 2). A missing list is created with the two elements
// "Add To Tables 1" and "Add To Tables 2", under the table's file lock and
// after looking again once the lock is held, so two workstations never both
// create it. Empty when the title is blank, or the list neither exists nor
// can be created (the failing helper logs why).
runtime::Array TableExpand(std::string_view title, int mode = 2);

// The text of element `position`, trimmed; empty outside 1 to the length.
std::string TableGet(const runtime::Array& list, double position);
// The text of element `position` as a document prints it: TableGet, but
// empty for the two placeholders a look-up puts in a new list ("Add To
// Tables 1", "Add To Tables 2"), which the screens still show.
std::string TablePrintText(const runtime::Array& list, double position);
// True for a placeholder text, trimmed, in any letter case.
bool IsTablePlaceholder(std::string_view text);
// TableGet with "s" appended when not empty.
std::string TableGetP(const runtime::Array& list, double position);
// The pair form when mode is 2, else the plain form.
const runtime::Array& RetTable(int mode, const runtime::Array& plain, const runtime::Array& pairs);
// Element `column` (1-based) of the first pair whose position equals value,
// as text, untrimmed; empty when value is 0 or no pair matches.
std::string TableGetScan(const runtime::Array& pairs, double value, int column);
// The trimmed texts of the {text, bit value} entries whose bit value shares
// a bit with mask, in list order, joined by separator.
std::string TableGetScanBinary(const runtime::Array& entries, int64_t mask, std::string_view separator);
// The trimmed texts of the entries at the positions n whose bit n - 1 is set
// in mask (positions 1 to 63), in list order, joined by separator.
std::string TableGetScanInt(const runtime::Array& list, int64_t mask, std::string_view separator);
// The position of the first pair whose position, as trimmed upper-case
// text, equals text trimmed and upper-cased; 0 when none does.
double TableGetScanString(const runtime::Array& pairs, std::string_view text);
// The nine kinds of the issue form in pair form: "Bug", "Hardware Error",
// "Operating System", "User Error", "Enhancement", "Training",
// "Information", "Sales & Marketing", "Unknown".
runtime::Array AIssueStatus();

}  // namespace pel3dll
