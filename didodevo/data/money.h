#pragma once
// Money and the numbers that carry it, in one place: cents rounding, the
// largest value a receiving column holds (read from its table's
// description, so a column widened there widens every check), and the
// client's price level. No Qt.
#include <string_view>

#include "peldll/tables/table_desc.h"

namespace didodevo {

// An amount rounded to whole cents, half away from zero.
double Cents(double amount);

// The largest value a numeric column of that width and decimals holds:
// N 10.2 9999999.99, N 7.2 9999.99, N 4.0 9999.
double ColumnMax(int width, int decimals);
// The largest value the table's column holds, from its description.
// REQUIRES: the description has the column and it is numeric (N or F);
// otherwise 0, so that every value is refused.
double ColumnMax(const peldll::TableDesc& table, std::string_view column);

// A client's price level from its level column (SERV1, SERVT1, SERVL1,
// CTSA1, ...): the column as a whole number, 2 when the column is 0.
int PriceLevel(double column);

}  // namespace didodevo
