#include "didodevo/delivery/despatch_schedule.h"

#include <algorithm>

#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/invoice_lists.h"
#include "didodevo/data/production/runarea.h"
#include "platform/runtime/strfuncs.h"

namespace delivery {

namespace {

using runtime::Value;

double Num(xbase::DataServer& s, const char* column) {
  const Value v = s.fieldGet(column);
  return v.isNumber() ? v.number() : 0;
}

runtime::Date DateOf(xbase::DataServer& s, const char* column) {
  const Value v = s.fieldGet(column);
  return v.isDate() ? v.date() : runtime::Date();
}

bool Flag(xbase::DataServer& s, const char* column) {
  const Value v = s.fieldGet(column);
  return v.isLogic() && v.logic();
}

}  // namespace

std::vector<DespatchRow> DespatchScheduleRows(const DespatchCriteria& c) {
  std::vector<DespatchRow> rows;
  didodevo::INVOICEBLIST orders;
  if (c.from.isBlank() || c.to.isBlank() || !orders.setOrder("ITOBEDEL")) return rows;
  didodevo::DELIVERYLIST items;
  (void)items.setOrder("DORDER");
  didodevo::RUNAREA areas;
  (void)areas.setOrder("arearef");
  std::vector<uint32_t> recs;
  (void)orders.seek(Value(runtime::DTOS(c.from)), true);  // the first required date on or after the start
  for (; !orders.eof(); (void)orders.skip(1)) {
    const runtime::Date due = DateOf(orders, "TOBEDEL");
    if (due < c.from) continue;
    if (due > c.to) break;
    recs.push_back(orders.recNo());
  }
  for (const uint32_t rec : recs) {
    if (!orders.goTo(rec)) continue;
    const int area = static_cast<int>(Num(orders, "AREAREF"));
    if (!c.areas.empty() && std::find(c.areas.begin(), c.areas.end(), area) == c.areas.end()) continue;
    const bool onSheet = Num(orders, "RUNREF") != 0;
    if ((c.scope == DespatchScope::kOnSheets && !onSheet) || (c.scope == DespatchScope::kNotOnSheets && onSheet))
      continue;
    if (c.excludeDelivered && !DateOf(orders, "DELDATE").isBlank()) continue;
    DespatchRow r;
    r.order = Num(orders, "ORDER");
    if (items.seek(Value(r.order)))
      for (; !items.eof() && Num(items, "ORDER") == r.order; (void)items.skip(1)) {
        if (Num(items, "PRODUCTREF") == 0) continue;
        const uint32_t line = items.recNo();
        if (!Flag(items, "ITEMFLAG")) {
          r.metres += items.VOLUME();
          (void)items.goTo(line);
          r.quantity += items.PRODUCTIONPIECES(false);
        }
        r.weight += items.WEIGHT();
        (void)items.goTo(line);
      }
    if (r.quantity == 0) continue;
    (void)orders.goTo(rec);
    r.client = runtime::AllTrim(orders.SHOWCLIENTNAME());
    (void)orders.goTo(rec);
    r.customerOrder = runtime::AllTrim(orders.fieldGet("CUSTORDNO").text());
    if (area != 0 && areas.seek(Value(double(area))) && !areas.eof() && Num(areas, "AREAREF") == area)
      r.areaName = runtime::AllTrim(areas.fieldGet("AREANAME").text());
    r.created = DateOf(orders, "INVDATE");
    r.printed = DateOf(orders, "PRINTEDC");
    r.required = DateOf(orders, "TOBEDEL");
    r.intoDespatch = DateOf(orders, "DINDESP");
    r.delivered = DateOf(orders, "DELDATE");
    r.metres = runtime::Round(r.metres, 4);
    r.weight = runtime::Round(r.weight, 4);
    rows.push_back(std::move(r));
  }
  return rows;
}

}  // namespace delivery
