#include "didodevo/reports/open_orders_run.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/invoice_lists.h"
#include "didodevo/data/reports/repuao.h"
#include "peldll/tables/column_formats.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

using peldll::ReportColumn;
using runtime::Date;
using runtime::Value;

using didodevo::Num;

Value DateValue(xbase::DataServer& t, const char* column) {
  const Value v = t.fieldGet(column);
  return v.isDate() ? v : Value(Date());
}

bool Empty(xbase::DataServer& t, const char* column) {
  const Value v = t.fieldGet(column);
  return !v.isDate() || v.date().isBlank();
}

}  // namespace

const peldll::ReportStructure& OpenOrdersShape() {
  static const peldll::ReportStructure shape = {
      ReportColumn("CLIENT", 'C', 40, 0, "Client").DrillDown("CDCORDER"),
      ReportColumn("ORDER", 'N', 8, 0, "Order").Total(0).DrillDown("CDCORDER"),
      ReportColumn("AREANAME", 'C', 50, 0, "Delivery Area").DrillDown("CDCORDER"),
      ReportColumn("INVDATE", 'D', 8, 0, "Created").DrillDown("CDCORDER"),
      ReportColumn("CUSTORDNO", 'C', 30, 0, "Customer Order No").DrillDown("CDCORDER"),
      ReportColumn("DOCKETS", 'D', 8, 0, "Printed").DrillDown("CDCORDER"),
      ReportColumn("TOBEDEL", 'D', 8, 0, "Required").DrillDown("CDCORDER"),
      ReportColumn("DINDESP", 'D', 8, 0, "Into Desp").DrillDown("CDCORDER"),
      ReportColumn("DELDATE", 'D', 8, 0, "Delivered").DrillDown("CDCORDER"),
      ReportColumn("BALANCE", 'N', 12, 2, "Balance").Spec(peldll::Dollar12).Total(1).DrillDown("CDCORDER"),
      ReportColumn("QUANTITY", 'N', 8, 0, "Quantity").Spec(peldll::Numeric8).Total(1).DrillDown("CDCORDER"),
      ReportColumn("METRES", 'N', 12, 4, "Sq Metres").Spec(peldll::Percent12).Total(1).DrillDown("CDCORDER"),
      ReportColumn("WEIGHT", 'N', 12, 4, "Weight").Spec(peldll::Percent12).Total(1).DrillDown("CDCORDER"),
      ReportColumn("INVOICED", 'D', 8, 0, "Invoiced").DrillDown("CDCORDER"),
  };
  return shape;
}

peldll::ReportRows RunOpenOrders(const OpenOrdersCriteria& c, const peldll::RunProgress& progress) {
  return peldll::HoldRows([&](const peldll::RowSink& sink) { return RunOpenOrders(c, progress, sink); });
}

bool RunOpenOrders(const OpenOrdersCriteria& c, const peldll::RunProgress& progress, const peldll::RowSink& sink) {
  INVOICEBLIST orders;
  DELIVERYLIST items;
  RUNAREA areas;
  const bool withAreas = areas.isOpen() && areas.setOrder("arearef");
  if (!orders.isOpen() || !items.isOpen() || !items.setOrder("DORDER")) return false;
  const char* tag = c.kind == OpenOrders::kNotDelivered           ? "SCHEDDEL"
                    : c.kind == OpenOrders::kDeliveredNotInvoiced ? "ORDDNI"
                                                                  : "NOTINV";
  if (!orders.setOrder(tag)) return false;
  if (c.kind == OpenOrders::kNotDelivered) {
    (void)orders.table().setScope(xbase::ScopeEnd::kTop, Value(runtime::DTOS(c.start)));
    (void)orders.table().setScope(xbase::ScopeEnd::kBottom, Value(runtime::DTOS(c.end) + "99999999"));
  } else if (c.kind == OpenOrders::kDeliveredNotInvoiced) {
    // The period is printed as the report's: it limits the delivery dates.
    (void)orders.table().setScope(xbase::ScopeEnd::kTop, Value(c.start));
    (void)orders.table().setScope(xbase::ScopeEnd::kBottom, Value(c.end));
  }
  // Read once a product and once a client: items and orders share them.
  std::unordered_map<double, DELIVERYLIST::WeightStock> stockOf;
  std::unordered_map<double, std::string> clientOf;
  const unsigned count = orders.keyCount();
  unsigned position = 0;
  for (bool more = orders.goTop(); more && !orders.eof(); more = orders.skip(1)) {
    if (!progress(++position, count)) return true;
    const double area = Num(orders, "AREAREF");
    if (!peldll::IsInList(Value(area), c.areas)) continue;
    const bool found = withAreas && area != 0 && areas.seek(Value(area)) && !areas.eof();
    if (c.kind == OpenOrders::kNotDelivered &&
        !Empty(orders, found && areas.fieldGet("LINTODESP").logic() ? "DINDESP" : "DELDATE"))
      continue;
    if (c.kind == OpenOrders::kDeliveredNotInvoiced && Empty(orders, "DELDATE")) continue;
    if (c.kind != OpenOrders::kNotInvoiced) {
      const bool onSheet = Num(orders, "RUNREF") != 0;
      if ((c.scope == 2 && !onSheet) || (c.scope == 3 && onSheet)) continue;
    }
    const double order = Num(orders, "ORDER");
    double pieces = 0, metres = 0, weight = 0;
    for (bool on = items.seek(Value(order)); on && !items.eof() && Num(items, "ORDER") == order; on = items.skip(1)) {
      pieces += Num(items, "PIECES");
      metres += Num(items, "METRES");
      auto [stock, added] = stockOf.try_emplace(Num(items, "PRODUCTREF"));
      if (added) stock->second = items.WEIGHTSTOCK();
      weight += items.WEIGHT(stock->second);
    }
    auto [client, added] = clientOf.try_emplace(Num(orders, "CLIENTREF"));
    if (added) client->second = runtime::Left(runtime::AllTrim(orders.SHOWCLIENTNAME()), 40);
    const bool kept = sink({
        Value(client->second),
        Value(order),
        Value(found ? runtime::Trim(areas.fieldGet("AREANAME").text()) : std::string()),
        DateValue(orders, "INVDATE"),
        Value(runtime::Trim(orders.fieldGet("CUSTORDNO").text())),
        DateValue(orders, "PRINTEDC"),
        DateValue(orders, "TOBEDEL"),
        DateValue(orders, "DINDESP"),
        DateValue(orders, "DELDATE"),
        Value(Num(orders, "BAL")),
        Value(pieces),
        Value(runtime::Round(metres, 4)),
        Value(runtime::Round(weight, 4)),
        DateValue(orders, "PRINTEDI"),
    });
    if (!kept) return true;
  }
  return false;
}

}  // namespace didodevo::reports
