#pragma once
// The walk of the service lines the service reports (windows/service_lines.h)
// keep. Reading changes nothing.
#include <string>

#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice_lists.h"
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

}  // namespace didodevo::reports
