#pragma once
// The items of many orders read in one pass of the items in record order,
// rather than a seek of the order's tag each and a record at a time all
// over the file: for the runs over a long period's orders.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "didodevo/reports/table_scan.h"
#include "platform/xbase/table.h"

namespace didodevo::reports {

// visit(place, scan) for each item whose ORDER is orders[place] (each place
// of a number held twice), in record order, as a walk of the order's tag
// meets them; an order numbered 0 has none, as the tags leave such items
// out. The scan's columns are columns, then ORDER. going() false stops the
// pass; false when stopped or the file could not be read.
bool EachItemOfOrders(xbase::Table& items, const std::vector<double>& orders, std::vector<std::string> columns,
                      const std::function<bool(const TableScan&)>& going,
                      const std::function<void(uint32_t place, const TableScan&)>& visit);

}  // namespace didodevo::reports
