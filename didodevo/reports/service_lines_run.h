#pragma once
// The walk of the service lines the service reports (windows/service_lines.h)
// keep. Reading changes nothing.
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice_lists.h"
#include "didodevo/data/services/service.h"
#include "peldll/reports/report_run.h"
#include "platform/runtime/date.h"
#include "platform/runtime/value.h"

namespace didodevo::reports {

struct ServiceLineCriteria {
  runtime::Date start, end;
  int dateBasis = 1;                                       // 1 into production (PRINTEDC), 2 invoiced (PRINTEDI)
  runtime::Array stations, services, pricing, stockTypes;  // the ticked codes; empty: all
};

// A service's name and pricing method; known false for a service gone from
// the services table.
struct ServiceFacts {
  bool known = false;
  double pricing = 0;
  std::string name;
};

// What a report makes of what the walk meets, each table on the record met.
class ServiceLineVisitor {
 public:
  virtual ~ServiceLineVisitor() = default;
  // An order kept, before its items.
  virtual void Order(INVOICEBLIST& orders) = 0;
  // An item kept, before its service lines.
  virtual void Item(DELIVERYLIST& items) = 0;
  // A service line kept, with its service's facts.
  virtual void Line(DELSERVLIST& lines, const ServiceFacts& service) = 0;
};

// The orders that went into production (or were invoiced) in the period,
// by that date, NCR remakes left out; their items, re-batched ones and the
// stock types not ticked left out; each item's lines of the ticked
// services, pricing methods and stations. The orders' numbers come mostly
// rising and an order's items by item, so each is found by skipping on
// from the last. True when progress stopped it; nothing is met when a
// table does not open.
bool WalkServiceLines(const ServiceLineCriteria& criteria, const peldll::RunProgress& progress,
                      ServiceLineVisitor& visitor);

// The lines the same walk meets, gathered from one pass of each table in
// record order (the orders, their items, then the items' lines): for runs
// over a period that holds a large share of the tables, which the walk
// reads a record at a time. Each order, item and line met keeps the
// values of the columns asked of its table (a date as its Julian day).
struct MetServiceLines {
  struct Order {
    runtime::Date date;  // of the criteria's basis
    uint32_t recno = 0;
  };
  struct Item {
    uint32_t order = 0, recno = 0;  // order: of orders
  };
  // A line keeps up to kLineValues values, in itself: the lines go from
  // the front as a run lists them, and their memory with them.
  static constexpr size_t kLineValues = 2;
  struct Line {
    uint32_t item = 0, recno = 0;  // item: of items
    double service = 0, sequence = 0;
    double values[kLineValues] = {};
  };
  std::vector<Order> orders;
  std::vector<Item> items;
  std::deque<Line> lines;
  // The values asked for, a row of them for each order and item.
  std::vector<double> orderValues, itemValues;
  size_t orderWidth = 0, itemWidth = 0;
  // The services met.
  std::map<double, ServiceFacts> services;

  double OrderValue(size_t order, size_t column) const { return orderValues[order * orderWidth + column]; }
  double ItemValue(size_t item, size_t column) const { return itemValues[item * itemWidth + column]; }
};
struct ServiceLineColumns {
  std::vector<std::string> orders, items, lines;  // lines: at most kLineValues
};
// inWalkOrder: the lines put in the order the walk meets them (its order's
// date and record, its item's record, its station sequence and its own
// record). False when progress stopped it or a table did not open.
bool GatherServiceLines(const ServiceLineCriteria& criteria, const peldll::RunProgress& progress,
                        const ServiceLineColumns& columns, bool inWalkOrder, MetServiceLines* met);

// The same gathering in its steps, for a run that lists the walk's first
// lines before the passes of the items and lines end: Orders reads the
// orders; First gathers the lines of the walk's first orders through the
// items' order tag and the lines' reference tag (a record at a time, as
// few as a page needs); Rest gathers the other orders' lines from a pass
// of the items and one of the lines. First's lines, then Rest's, are the
// lines GatherServiceLines gives, in the walk's order.
class ServiceLineGather {
 public:
  ServiceLineGather(const ServiceLineCriteria& criteria, const peldll::RunProgress& progress,
                    const ServiceLineColumns& columns);
  // False when progress stopped it or a table did not open.
  bool Orders();
  // REQUIRES: Orders() was true. The walk's first orders, one by one, until
  // their lines number at least lines (or lines orders were taken), into
  // first in walk order; Rest leaves those orders out. Nothing is taken
  // when an item's reference is not one the lines' tag can seek. False when
  // progress stopped it.
  bool First(size_t lines, MetServiceLines* first);
  // REQUIRES: Orders() was true, and Rest not called yet. The lines of the
  // orders First did not take; inWalkOrder as GatherServiceLines. False
  // when progress stopped it.
  bool Rest(bool inWalkOrder, MetServiceLines* met);

 private:
  const ServiceFacts& ServiceOf(double service, MetServiceLines* met);
  bool Going(uint64_t read);

  const ServiceLineCriteria c_;
  const peldll::RunProgress progress_;
  const ServiceLineColumns columns_;
  SERVICE services_;
  DELSERVLIST lines_;
  DELIVERYLIST items_;
  INVOICEBLIST orders_;
  bool open_ = false;
  double total_ = 1;
  uint64_t before_ = 0;  // records read by the passes done
  // The period's orders (NCR remakes left out), their numbers and values.
  std::vector<MetServiceLines::Order> period_;
  std::vector<double> numbers_, orderValues_;
  std::vector<bool> taken_;  // by First
};

}  // namespace didodevo::reports
