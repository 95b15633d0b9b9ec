/*
 * Builds the despatch schedule by filtering the orders of a required-date range and totalling
 * their items. RunDespatchSchedule collects the record numbers of the range first, then takes each
 * order through the progress call, the area, scope and delivered filters, and the item totals.
 * Nothing is locked or written, so a row shows the order as it stood when read. The two key
 * functions turn a finished row into text that sorts by area or by client.
 */
#include "didodevo/delivery/despatch_schedule.h"

#include <algorithm>
#include <cctype>

#include "didodevo/data/column_number.h"
#include "didodevo/delivery/field_values.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/invoice_lists.h"
#include "didodevo/data/production/runarea.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::delivery {

namespace {

using runtime::Value;

bool Yes(xbase::DataServer& s, const char* column) {
  const Value v = s.fieldGet(column);
  return v.isLogic() && v.logic();
}

std::string Text(xbase::DataServer& s, const char* column) {
  const Value v = s.fieldGet(column);
  return v.isText() ? runtime::AllTrim(v.text()) : std::string();
}

using didodevo::DateOf;

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

std::string DespatchScopeText(int scope) {
  switch (scope) {
    case 1:
      return "All Orders";
    case 2:
      return "Orders On Running Sheets";
    case 3:
      return "Orders Not On Running Sheets";
    default:
      return {};
  }
}

std::vector<DespatchRow> RunDespatchSchedule(const DespatchCriteria& criteria, const DespatchProgress& progress) {
  std::vector<DespatchRow> rows;
  // A blank date at either end or a reversed range gives no rows, and the progress is not called.
  if (criteria.from.isBlank() || criteria.to.isBlank() || criteria.to < criteria.from) return rows;
  didodevo::INVOICEBLIST orders;
  didodevo::RUNAREA areas;
  didodevo::DELIVERYLIST items;
  (void)areas.setOrder("arearef");
  (void)items.setOrder("DORDER");
  (void)orders.setOrder("ITOBEDEL");

  // The range's orders first, so the progress knows their number.
  std::vector<uint32_t> range;
  // A soft seek: the first key at or after the start.
  (void)orders.seek(Value(runtime::DTOS(criteria.from)), true);
  for (; !orders.eof() && DateOf(orders, "TOBEDEL") <= criteria.to; (void)orders.skip(1))
    range.push_back(orders.recNo());

  for (unsigned i = 0; i < range.size(); ++i) {
    // Positions count from 1 and include orders the filters drop later, so the last call has
    // position equal to count.
    if (progress && !progress(i + 1, unsigned(range.size()))) break;
    if (!orders.goTo(range[i])) continue;
    const int area = static_cast<int>(Num(orders, "AREAREF"));
    if (!criteria.areas.empty() &&
        std::find(criteria.areas.begin(), criteria.areas.end(), area) == criteria.areas.end())
      continue;
    const bool onSheet = Num(orders, "RUNREF") != 0;
    const DespatchScope scope = criteria.scope;
    // Each scope yields the condition for skipping. A value outside the three reaches the last
    // test, differs from kAll and so skips the order.
    if (scope == DespatchScope::kOnSheets      ? !onSheet
        : scope == DespatchScope::kNotOnSheets ? onSheet
                                               : scope != DespatchScope::kAll)
      continue;
    const runtime::Date delivered = DateOf(orders, "DELDATE");
    if (criteria.excludeDelivered && !delivered.isBlank()) continue;

    DespatchRow row;
    const double order = Num(orders, "ORDER");
    if (items.seek(Value(order)))
      for (; !items.eof() && Num(items, "ORDER") == order; (void)items.skip(1)) {
        if (Num(items, "PRODUCTREF") == 0) continue;
        // Flagged items add weight but no pieces or metres. Two plain items of 3 and 2 pieces plus
        // a flagged one give quantity 5 and the weight of all three.
        if (!Yes(items, "ITEMFLAG")) {
          row.metres += items.VOLUME();
          row.quantity += items.PRODUCTIONPIECES(false);
        }
        row.weight += items.WEIGHT();
      }
    // Also drops an order whose only items are flagged, even though they gave it a weight.
    if (row.quantity == 0) continue;
    row.client = runtime::AllTrim(orders.SHOWCLIENTNAME());
    row.order = order;
    row.customerOrder = Text(orders, "CUSTORDNO");
    if (areas.seek(Value(double(area))) && !areas.eof() && Num(areas, "AREAREF") == area)
      row.areaName = Text(areas, "AREANAME");
    row.created = DateOf(orders, "INVDATE");
    row.printed = DateOf(orders, "PRINTEDC");
    row.required = DateOf(orders, "TOBEDEL");
    row.intoDespatch = DateOf(orders, "DINDESP");
    row.delivered = delivered;
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<DespatchRow> DespatchScheduleRows(const DespatchCriteria& criteria) {
  return RunDespatchSchedule(criteria);
}

// The name is padded to 30 so the date starts at the same place in each key; rows of one area then
// sort by required date, then client. Upper case keeps the typed case from splitting an area.
std::string DespatchAreaKey(const DespatchRow& row) {
  return Upper(runtime::PadR(row.areaName, 30)) + runtime::DTOS(row.required) + Upper(row.client);
}

// Same scheme with the client padded to 40, the width of the Client column.
std::string DespatchClientKey(const DespatchRow& row) {
  return Upper(runtime::PadR(row.client, 40)) + runtime::DTOS(row.required);
}

}  // namespace didodevo::delivery
