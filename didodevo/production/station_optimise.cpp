/*
 * Feeds items waiting to be cut into optimiser jobs, chosen either by station, product and dates
 * or by a list of references. Both entry points open the same three tables, place items on one
 * record at a time, turn away cut items through Cut and hand the rest to OptimiseOne. That asks
 * the user where needed and calls ADDOPTIMISERJOB. The helpers work on the record items stands on,
 * so it must be positioned first.
 */
#include "didodevo/production/station_optimise.h"

#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/production/optjob.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/production/batch_optimiser_jobs.h"
#include "helpers/pel2dll/message_sink.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::production {

namespace {

// Asks before an item optimised already goes in again.
bool MayOptimiseAgain(DELIVERYLIST& items) {
  const runtime::Date done = DateOf(items, "OPDATE");
  // An item without an OPDATE goes in without a question.
  if (done.isBlank()) return true;
  return pel2dll::CurrentMessageSink().AskDecision(
      "Warning!", "Item " + runtime::NTrim(Num(items, "DELREF")) + " Already Optimised on " + runtime::DTOC(done),
      "Yes", "No");
}

bool OptimiseOne(DELIVERYLIST& items, GLASS& settings, OPTJOB& jobs) {
  if (!MayOptimiseAgain(items)) return false;
  // The record number is kept so that items stands on the same item again after the job is added,
  // whether or not that succeeded.
  const uint32_t at = items.recNo();
  const bool added = ADDOPTIMISERJOB(items, settings, jobs);
  (void)items.goTo(at);
  return added;
}

// True means the item must be left out, and the user has been warned by then.
bool Cut(DELIVERYLIST& items) {
  if (DateOf(items, "CUTDATE").isBlank()) return false;
  pel2dll::WarningMessage("Item Cut - Cannot Optimise");
  return true;
}

}  // namespace

int OptimiseProduct(double station, double product, runtime::Date start, runtime::Date end,
                    const OptimiseProgress& progress) {
  GLASS settings;
  DELIVERYLIST items;
  OPTJOB jobs;
  // With a table closed or the order not available nothing is attempted, and the result is 0.
  if (!settings.isOpen() || !items.isOpen() || !jobs.isOpen() || !items.setOrder("cutpend")) return 0;
  if (settings.eof()) (void)settings.goTop();
  const runtime::Value key(runtime::Str(station, 6));
  (void)items.table().setScope(xbase::ScopeEnd::kTop, key);
  (void)items.table().setScope(xbase::ScopeEnd::kBottom, key);
  // The records first: joining a job rewrites the item's cutting station,
  // which moves it in this order.
  std::vector<uint32_t> recnos;
  for (bool more = items.goTop(); more && !items.eof(); more = items.skip()) {
    if (Num(items, "PRODUCTREF") == product) recnos.push_back(items.recNo());
  }
  // One blank end is enough to lift the whole date test, not just that side of it.
  const bool anyDate = start.isBlank() || end.isBlank();
  int added = 0;
  unsigned position = 0;
  for (uint32_t rec : recnos) {
    // The position moves on before the checks below, so it also counts items that are then
    // skipped. Stopping here keeps the count of those already added.
    if (progress && !progress(++position)) break;
    if (!items.goTo(rec) || items.eof() || Cut(items)) continue;
    const runtime::Date scheduled = DateOf(items, "CUTSCHED");
    // Both ends belong to the range: from the 3rd to the 5th takes items scheduled on the 3rd, 4th
    // and 5th.
    if (!anyDate && (scheduled.julian() < start.julian() || scheduled.julian() > end.julian())) continue;
    if (OptimiseOne(items, settings, jobs)) ++added;
  }
  return added;
}

int OptimiseItems(const std::vector<double>& delrefs, const OptimiseProgress& progress) {
  if (delrefs.empty()) return 0;
  GLASS settings;
  DELIVERYLIST items;
  OPTJOB jobs;
  if (!settings.isOpen() || !items.isOpen() || !jobs.isOpen()) return 0;
  if (settings.eof()) (void)settings.goTop();
  int added = 0;
  unsigned position = 0;
  for (double delref : delrefs) {
    if (progress && !progress(++position)) break;
    // The order is chosen anew for each reference, so the seek does not depend on what the
    // previous item's job left set.
    if (!items.setOrder("delref") || !items.seek(runtime::Value(delref)) || !items.found()) {
      pel2dll::WarningMessage(runtime::NTrim(delref) + " Not Found - Cannot Optimise");
      continue;
    }
    if (Cut(items)) continue;
    if (OptimiseOne(items, settings, jobs)) ++added;
  }
  return added;
}

}  // namespace didodevo::production
