/*
 * Matches orders to their items by order number in whole passes of the files. EachOrderFrom
 * collects and sorts the orders, then leaves their items to EachItemOfOrders, which indexes the
 * numbers and visits each item with the place of its order. A place is an index into the sorted
 * list, so that list must not change during the item pass.
 */
#include "didodevo/reports/order_items_pass.h"

#include <algorithm>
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
  // ORDER goes last, so the caller's own column positions still hold.
  const int order = static_cast<int>(columns.size());
  columns.emplace_back("ORDER");
  TableScan scan(items, std::move(columns));
  return scan.Each([&] { return going(scan); },
                   [&] {
                     // Follows the places that share a number. For orders 7, 9, 7 an item of order
                     // 7 is visited for place 2, then before[2] leads to place 0.
                     for (uint32_t at = byOrder.Find(scan.Num(order)); at != NumberIndex::kNone; at = before[at])
                       visit(at, scan);
                     return true;
                   });
}

bool EachOrderFrom(xbase::Table& orders, xbase::Table& items, const OrderPlace& from,
                   std::vector<std::string> orderColumns, const std::function<runtime::Date(const TableScan&)>& dateOf,
                   std::vector<std::string> itemColumns, const std::function<bool(double read)>& going,
                   const std::function<void(size_t places)>& placed,
                   const std::function<void(uint32_t place, const TableScan&)>& visit,
                   std::vector<OrderPlace>* places) {
  places->clear();
  double done = 0;
  {
    const int order = static_cast<int>(orderColumns.size());
    orderColumns.emplace_back("ORDER");
    TableScan scan(orders, std::move(orderColumns));
    if (!scan.Each([&] { return going(static_cast<double>(scan.read())); },
                   [&] {
                     const runtime::Date date = dateOf(scan);
                     if (date.isBlank()) return true;
                     const OrderPlace p{date.julian(), scan.recNo(), scan.Num(order)};
                     // The starting place itself is included; only orders before it are left out.
                     if (!(p < from)) places->push_back(p);
                     return true;
                   }))
      return false;
    done = static_cast<double>(scan.read());
  }
  std::sort(places->begin(), places->end());
  // Called after the sort and before the first visit, so the caller can size its sums by place.
  placed(places->size());
  std::vector<double> numbers(places->size());
  for (size_t i = 0; i < places->size(); ++i) numbers[i] = (*places)[i].order;
  return EachItemOfOrders(
      items, numbers, std::move(itemColumns),
      [&](const TableScan& scan) { return going(done + static_cast<double>(scan.read())); }, visit);
}

}  // namespace didodevo::reports
