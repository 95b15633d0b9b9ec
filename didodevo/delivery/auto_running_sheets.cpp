/*
 * Creates the running sheets for one day and puts the day's open orders on them. MakeSheets writes
 * the sheets and the RUNREF counter as one change, and no order is touched unless that succeeds.
 * CreateRunningSheets then reads candidates without locks, either area by area (diary) or for the
 * whole day with a credit check, and hands them to Place, which locks and judges each order again
 * in a change of its own. One order that fails therefore leaves those already placed as they are,
 * and AutoRunText reports the outcomes.
 */
#include "didodevo/delivery/auto_running_sheets.h"

#include "didodevo/data/column_number.h"
#include "didodevo/delivery/field_values.h"
#include "didodevo/business/app_getters.h"
#include "didodevo/business/credit_check.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/production/runarea.h"
#include "didodevo/data/production/runningsheet.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/orders/order_delivery.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/scoped_change.h"
#include "helpers/pel3dll/counters.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::delivery {

namespace {

using runtime::Value;

bool Dated(xbase::DataServer& s, const char* column) {
  const Value v = s.fieldGet(column);
  return v.isDate() && !v.date().isBlank();
}

using didodevo::DateOf;

// An order as it was read without a lock. Place finds it again by rec and compares the order
// number, so a record that no longer holds that order is left alone.
struct Candidate {
  uint32_t rec = 0;
  double order = 0;
  int area = 0;
  double client = 0;
};

// The sheets and the counter: every sheet or none.
std::vector<std::pair<int, int64_t>> MakeSheets(const AutoRun& run, bool& refused) {
  didodevo::GLASS glass;
  didodevo::RUNNINGSHEET sheets;
  didodevo::RUNAREA areas;
  (void)areas.setOrder("arearef");
  std::vector<std::pair<int, int64_t>> made;
  if (run.areas.empty()) return made;
  // Declared after the tables, so it is destroyed first, while the servers whose records it holds
  // still exist.
  pel2dll::ScopedChange change;
  // The settings record holding the counter is locked once and kept until the commit, so the
  // sheets of one run draw their numbers under the same lock. Failing here is the one case that
  // sets refused.
  if ((glass.eof() && !glass.goTop()) || !change.lock(glass, pel3dll::Rank::kDetail)) {
    refused = true;
    return {};
  }
  for (const int area : run.areas) {
    const uint32_t rec = change.append(sheets, pel3dll::Rank::kHeader);
    // Leaving without the commit gives up the whole change, including sheets already appended for
    // earlier areas.
    if (!rec) return {};
    std::string refusal;
    const int64_t ref = pel3dll::GetNextReference(glass, "RUNREF", &refusal);
    if (ref <= 0) {
      change.fail(xbase::Status::Error(refusal.empty() ? "Unable to Update Counter RUNREF" : refusal));
      return {};
    }
    // The counter was advanced by GetNextReference and not through change.put, so the change has
    // to be told of that write.
    if (!change.wrote(true, glass)) return {};
    const auto put = [&](const char* field, const Value& v) { return change.put(sheets, rec, field, v); };
    bool ok = put("RUNREF", double(ref)) && put("AREAREF", double(area)) && put("RUNDATE", Value(run.date));
    // An area that is not on file still gets its sheet, just without driver, registration and
    // telephone.
    if (ok && areas.seek(Value(double(area))) && !areas.eof() && Num(areas, "AREAREF") == area)
      ok = put("DRINAME", areas.fieldGet("DRINAME")) && put("REGO", areas.fieldGet("REGO")) &&
           put("PHONE", areas.fieldGet("PHONE"));
    if (!ok) return {};
    made.emplace_back(area, ref);
    // A combined run stops after one sheet: areas 4, 7 and 9 give a single sheet with AREAREF 4.
    if (run.combine) break;
  }
  if (!change.commit()) return {};
  return made;
}

// Due on the date with no sheet; delivered and invoiced orders stay off.
bool Open(didodevo::INVOICE& orders) {
  return Num(orders, "RUNREF") == 0 && !Dated(orders, "DELDATE") && !Dated(orders, "PRINTEDI");
}

enum class Placing { kPlaced, kLeft, kRefused };

// One order and all its items onto a sheet, or nothing. The order is
// judged again as held: one another workstation put on a sheet, delivered,
// invoiced or moved to another day or (area not 0) to an area other than
// the sheet's since the day's orders were read is left (kLeft); a record
// held elsewhere refuses it (kRefused, told).
Placing Place(didodevo::INVOICE& orders, didodevo::DELIVERY& items, const Candidate& c, int64_t sheet, int area,
              const runtime::Date& date, bool tagDelivered) {
  didodevo::orders::TagTables tag;  // outlives the change that holds its records
  pel2dll::ScopedChange change;
  if (!change.lock(orders, c.rec, pel3dll::Rank::kHeader)) return Placing::kRefused;
  if (Num(orders, "ORDER") != c.order || !Open(orders) || DateOf(orders, "TOBEDEL") != date ||
      (area != 0 && Num(orders, "AREAREF") != area)) {
    (void)change.commit();  // nothing written: the lock goes back
    return Placing::kLeft;
  }
  // The walk relies on items being in DORDER order, which CreateRunningSheets sets. Record numbers
  // are collected first, and each item is locked before anything is written, so one held item
  // refuses the order while it is still unchanged.
  std::vector<uint32_t> lines;
  if (items.seek(Value(c.order)))
    for (; !items.eof() && Num(items, "ORDER") == c.order; (void)items.skip(1)) lines.push_back(items.recNo());
  for (const uint32_t line : lines)
    if (!change.lock(items, line, pel3dll::Rank::kItem)) return Placing::kRefused;
  bool ok = change.put(orders, c.rec, "RUNREF", double(sheet));
  // Delivered as every delivery is: its lines with their stock.
  if (ok && tagDelivered) ok = didodevo::orders::TagPlacedOrderDelivered(items, orders, c.rec, date, change, tag);
  // Once ok is false the remaining puts are skipped, and the commit below is not reached.
  for (const uint32_t line : lines) ok = ok && change.put(items, line, "RUNREF", double(sheet));
  return ok && change.commit() ? Placing::kPlaced : Placing::kRefused;
}

// Counts the outcome of placing c.
void Placed(AutoRunResult& out, const Candidate& c, Placing p) {
  if (p == Placing::kPlaced) out.placed.push_back(c.order);
  if (p == Placing::kLeft) out.left.push_back(c.order);
  if (p == Placing::kRefused) out.refused.push_back(c.order);
}

Candidate Current(didodevo::INVOICE& orders) {
  return {orders.recNo(), Num(orders, "ORDER"), static_cast<int>(Num(orders, "AREAREF")), Num(orders, "CLIENTREF")};
}

}  // namespace

// Both settings must be on; either one off leaves placed orders untagged.
bool TagDeliveredOnRun() { return didodevo::GETAPPPIECEPROCESSING() && didodevo::GETAPPVARLTAGINVRUN(); }

std::string AutoRunText(const AutoRunResult& r) {
  auto numbers = [](const auto& list) {
    std::string out;
    for (const auto& n : list) out += (out.empty() ? "" : ", ") + runtime::NTrim(double(n));
    return out;
  };
  std::vector<int64_t> sheets;
  for (const auto& [area, sheet] : r.sheets) sheets.push_back(sheet);
  std::string text =
      "Running Sheet(s) Created : " + numbers(sheets) + " - Orders Placed : " + runtime::NTrim(double(r.placed.size()));
  if (!r.left.empty()) text += " - Orders Left, Already On A Running Sheet, Delivered Or Invoiced : " + numbers(r.left);
  if (!r.refused.empty()) text += " - Orders Left, In Use : " + numbers(r.refused);
  return text;
}

std::string OnSheetText(double order, int64_t sheet) {
  return "Order : " + runtime::NTrim(order) + " Is On Running Sheet : " + runtime::NTrim(double(sheet));
}

AutoRunResult CreateRunningSheets(const AutoRun& run, bool tagDelivered) {
  AutoRunResult out;
  out.sheets = MakeSheets(run, out.counterRefused);
  // Without sheets there is nothing to place on; counterRefused tells whether the counter's record
  // was the cause.
  if (out.sheets.empty()) return out;
  didodevo::INVOICE orders;
  didodevo::DELIVERY items;
  (void)items.setOrder("DORDER");
  const std::string day = runtime::DTOS(run.date);

  if (run.diary) {
    (void)orders.setOrder("DIARY");
    for (const auto& [area, sheet] : out.sheets) {
      // The area's orders are gathered before any is placed, because Place moves the same orders
      // server and writes to it, which would upset the walk. The seek key is the area padded to
      // three characters and then the date, so area 7 starts with two blanks.
      std::vector<Candidate> due;
      if (orders.seek(Value(runtime::Str(area, 3) + day)))
        for (; !orders.eof() && Num(orders, "AREAREF") == area && DateOf(orders, "TOBEDEL") == run.date;
             (void)orders.skip(1)) {
          // An order already on a sheet gets a message here but is not counted in left, which
          // holds only orders that changed after they were read.
          if (Num(orders, "RUNREF") != 0)
            pel2dll::WarningMessage(OnSheetText(Num(orders, "ORDER"), static_cast<int64_t>(Num(orders, "RUNREF"))));
          else if (Open(orders))
            due.push_back(Current(orders));
        }
      for (const Candidate& c : due) Placed(out, c, Place(orders, items, c, sheet, area, run.date, tagDelivered));
    }
    return out;
  }

  (void)orders.setOrder("ITOBEDEL");
  std::vector<Candidate> due;
  if (orders.seek(Value(day)))
    for (; !orders.eof() && DateOf(orders, "TOBEDEL") == run.date; (void)orders.skip(1))
      if (Open(orders)) due.push_back(Current(orders));
  didodevo::CLIENTPARENT clients;
  (void)clients.setOrder("CLREF");
  const std::string action = "Auto Add to Run Sheet : " + runtime::NTrim(double(out.sheets.back().second));
  for (const Candidate& c : due) {
    // Place and the reading loop have moved the server, so it must stand on this order again
    // before CHECKLIMIT is given it.
    if (!orders.goTo(c.rec)) continue;
    // A client that is not found skips the credit check and the order goes on. An order that fails
    // the check appears in none of the result lists.
    if (clients.seek(Value(c.client)) && !clients.eof() && !didodevo::CHECKLIMIT(clients, &orders, action, 0)) continue;
    // Stays 0 when the order's area was not among those chosen; such an order is passed over
    // uncounted.
    int64_t sheet = 0;
    for (const auto& [area, ref] : out.sheets)
      if (run.combine || area == c.area) {
        sheet = ref;
        break;
      }
    // A combined sheet takes the day's orders of every area.
    if (sheet) Placed(out, c, Place(orders, items, c, sheet, run.combine ? 0 : c.area, run.date, tagDelivered));
  }
  return out;
}

}  // namespace didodevo::delivery
