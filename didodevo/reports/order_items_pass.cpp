#include "didodevo/reports/order_items_pass.h"

#include <utility>

namespace didodevo::reports {

bool EachItemOfOrders(xbase::Table& items, const std::vector<double>& orders, std::vector<std::string> columns,
                      const std::function<bool(const TableScan&)>& going,
                      const std::function<void(uint32_t place, const TableScan&)>& visit) {
  NumberIndex byOrder;
  for (size_t i = 0; i < orders.size(); ++i)
    if (orders[i] != 0) byOrder.Add(orders[i], static_cast<uint32_t>(i));
  std::vector<uint32_t> before;
  byOrder.Seal(&before);
  const int order = static_cast<int>(columns.size());
  columns.emplace_back("ORDER");
  TableScan scan(items, std::move(columns));
  return scan.Each([&] { return going(scan); },
                   [&] {
                     for (uint32_t at = byOrder.Find(scan.Num(order)); at != NumberIndex::kNone; at = before[at])
                       visit(at, scan);
                     return true;
                   });
}

}  // namespace didodevo::reports
