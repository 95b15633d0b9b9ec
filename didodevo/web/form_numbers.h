#pragma once
// The numbers typed into the portal's forms: each is read by the one reader
// of outside numbers (runtime::ReadNumber) as the column it is saved into
// can hold. Plain decimal digits only: no exponent, no thousands separator,
// no "nan", nothing too long for the column; a whole number where the
// column has no decimals; a minus only where the field takes one. A
// refused field is told with the page's text and nothing of its form is
// saved.
#include <optional>
#include <string>
#include <string_view>

#include "peldll/tables/table_desc.h"
#include "platform/runtime/number_read.h"

namespace didodevo::web {

// The text's value, or nullopt when the column cannot take it as typed.
std::optional<double> ReadFormNumber(std::string_view text, runtime::NumberColumn column, bool negative = false);
// The same for the table's column, its width and decimals from the table's
// description (a column not described refuses everything).
std::optional<double> ReadFormNumber(std::string_view text, const peldll::TableDesc& table, std::string_view column,
                                     bool negative = false);

// A record number or a code the page sends back (a picked row, an order
// number typed to find): up to ten digits, 0 when it cannot be read, which
// finds nothing.
double ReadFormReference(std::string_view text);

// The page's refusal of a field: "Quantity Not Valid".
std::string NotValidText(std::string_view caption);

}  // namespace didodevo::web
