/*
 * Builds the label and value lists a sales chart is drawn from, and reads a row's field as plain
 * text.
 */
#include "didodevo/stock/windows/stock_sales_chart.h"

#include <algorithm>

#include "peldll/graphs/report_chart_open.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::stock {

runtime::Array StockChartMonths(const std::vector<std::string>& groups) {
  // The minimum keeps the end inside a short list: 13 groups pass on 12, 5 groups pass on all 5.
  return peldll::MonthLabels(std::vector<std::string>(
      groups.begin(), groups.begin() + static_cast<long>(std::min<size_t>(12, groups.size()))));
}

runtime::Array StockSalesMeasures() {
  // The codes 1 to 8 follow the order of SaleMonth's members, from val to low.
  return ChartPairs({{"Value $", 1},
                     {"Services $", 2},
                     {"Volume", 3},
                     {"Units", 4},
                     {"Purchase $", 5},
                     {"Profit $", 6},
                     {"High $", 7},
                     {"Low $", 8}});
}

runtime::Array ChartPairs(std::initializer_list<std::pair<const char*, int>> pairs) {
  runtime::Array out;
  for (const auto& [text, value] : pairs) out.emplace_back(runtime::Array{runtime::Value(text), runtime::Value(value)});
  return out;
}

std::string ChartRowText(xbase::DataServer& s, const char* field) {
  const runtime::Value v = s.fieldGet(field);
  if (v.isText()) return runtime::AllTrim(v.text());
  if (v.isNumber()) return runtime::AllTrim(runtime::Str(v.number()));
  // A field that is neither text nor number gives an empty text.
  return {};
}

}  // namespace didodevo::stock
