#pragma once
// The items of many orders read in one pass of the items in record order,
// rather than a seek of the order's tag each and a record at a time all
// over the file: for the runs over a long period's orders.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "didodevo/reports/table_scan.h"
#include "platform/runtime/date.h"
#include "platform/xbase/table.h"

namespace didodevo::reports {

// The orders and their items as a run's passes read them: marked before
// the first pass, held while neither file was written since (a file that
// cannot tell counts as written). A row built from the passes is of one
// moment only while held, asked after its order is read; once not, the
// order is read again as it stands, with its items.
class PassMoment {
 public:
  PassMoment(xbase::Table& orders, xbase::Table& items)
      : orders_(orders), items_(items), ordersAt_(orders.changeStamp()), itemsAt_(items.changeStamp()) {}
  bool held() {
    held_ = held_ && ordersAt_ != 0 && itemsAt_ != 0 && orders_.changeStamp() == ordersAt_ &&
            items_.changeStamp() == itemsAt_;
    return held_;
  }

 private:
  xbase::Table& orders_;
  xbase::Table& items_;
  uint64_t ordersAt_, itemsAt_;
  bool held_ = true;
};

// visit(place, scan) for each item whose ORDER is orders[place] (each place
// of a number held twice), in record order, as a walk of the order's tag
// meets them; an order numbered 0 has none, as the tags leave such items
// out. The scan's columns are columns, then ORDER. going() false stops the
// pass; false when stopped or the file could not be read.
bool EachItemOfOrders(xbase::Table& items, const std::vector<double>& orders, std::vector<std::string> columns,
                      const std::function<bool(const TableScan&)>& going,
                      const std::function<void(uint32_t place, const TableScan&)>& visit);

// An order where a walk of a date tag meets it: by the date's day, then
// by record.
struct OrderPlace {
  int32_t day = 0;
  uint32_t recno = 0;
  double order = 0;
  bool operator<(const OrderPlace& b) const { return day != b.day ? day < b.day : recno < b.recno; }
};

// The rest of a walk of a date tag of orders, from the place from on, read
// in passes: the orders a pass of orders keeps (dateOf(scan) gives the
// date of the order the scan stands on, blank to leave it out; the scan's
// columns are orderColumns, then ORDER) into *places in the tag's order,
// then add((*sums)[place], scan) for each of their items, as
// EachItemOfOrders gives them. going(read) is told the records read by
// both passes so far; false stops. False when stopped or a file could not
// be read.
bool EachOrderFrom(xbase::Table& orders, xbase::Table& items, const OrderPlace& from,
                   std::vector<std::string> orderColumns, const std::function<runtime::Date(const TableScan&)>& dateOf,
                   std::vector<std::string> itemColumns, const std::function<bool(double read)>& going,
                   const std::function<void(size_t places)>& placed,
                   const std::function<void(uint32_t place, const TableScan&)>& visit, std::vector<OrderPlace>* places);
template <class Sum, class Add>
bool SumOrdersFrom(xbase::Table& orders, xbase::Table& items, const OrderPlace& from,
                   std::vector<std::string> orderColumns, const std::function<runtime::Date(const TableScan&)>& dateOf,
                   std::vector<std::string> itemColumns, const std::function<bool(double read)>& going, Add add,
                   std::vector<OrderPlace>* places, std::vector<Sum>* sums) {
  return EachOrderFrom(
      orders, items, from, std::move(orderColumns), dateOf, std::move(itemColumns), going,
      [sums](size_t n) { sums->assign(n, Sum{}); },
      [sums, &add](uint32_t place, const TableScan& item) { add((*sums)[place], item); }, places);
}

}  // namespace didodevo::reports
