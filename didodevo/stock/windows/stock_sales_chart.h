#pragma once
// What the Graph buttons of the stock sales grids hand the chart window:
// the month rows of the grid's month groups, the measures, and the texts
// of the selected rows.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/value.h"
#include "platform/xbase/data_server.h"

namespace didodevo::stock {

// The twelve month groups' rows {heading, "Jul 25"}; the totals group
// after them is no month.
runtime::Array StockChartMonths(const std::vector<std::string>& groups);
// The measures every stock sales grid carries in each month group.
runtime::Array StockSalesMeasures();
// {text, value} rows.
runtime::Array ChartPairs(std::initializer_list<std::pair<const char*, int>> pairs);
// The trimmed text of a field of the current row; a number as its text.
std::string ChartRowText(xbase::DataServer& s, const char* field);

}  // namespace didodevo::stock
