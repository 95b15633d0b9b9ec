#pragma once
// Money and the numbers that carry it, in one place: cents rounding, the
// largest value a receiving column holds (read from its table's
// description, so a column widened there widens every check), and the
// client's price level. No Qt.
#include <string_view>

#include "peldll/tables/table_desc.h"
#include "platform/xbase/data_server.h"

namespace didodevo {

// An amount rounded to whole cents, half away from zero.
double Cents(double amount);

// The one test of whether a value fits a numeric column: written as the
// column writes it (rounded to its decimals, a minus sign taking a place of
// the width) it needs no more than the width, so the table takes it rather
// than refusing it. Every save asks this before it writes.
bool FitsColumn(double value, int width, int decimals);
// The same for a column of an open table; false when it has no such column.
bool FitsColumn(xbase::DataServer& table, std::string_view column, double value);

// The largest value a numeric column of that width and decimals holds (the
// largest that FitsColumn takes): N 10.2 9999999.99, N 7.2 9999.99,
// N 4.0 9999.
double ColumnMax(int width, int decimals);
// The largest value the table's column holds, from its description.
// REQUIRES: the description has the column and it is numeric (N or F);
// otherwise 0, so that every value is refused.
double ColumnMax(const peldll::TableDesc& table, std::string_view column);

// A client's price level from its level column (SERV1, SERVT1, SERVL1,
// CTSA1, ...): the column as a whole number, 2 when the column is 0.
int PriceLevel(double column);

}  // namespace didodevo
