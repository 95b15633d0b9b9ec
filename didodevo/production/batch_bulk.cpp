/*
 * Puts one item on a production batch, or tags it complete at the batch's station. BatchOf looks
 * up the kind of station, and PutOnBatch and TagOnBatch take its answer to choose their path. At a
 * service station they work on each DELSERV record that DueServices finds; elsewhere they work on
 * the DELIVERY item and the batch column named by the kind. Both answer true only when something
 * was written or completed.
 */
#include "didodevo/production/batch_bulk.h"

#include <vector>

#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/production/station.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/scoped_change.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::production {

namespace {

using pel3dll::Rank;
using runtime::Value;

void OnBatch(double batch) { pel2dll::WarningMessage("Item Is On Product Batch :" + runtime::NTrim(batch)); }

// The item's service records due at the station now.
std::vector<uint32_t> DueServices(DELSERV& services, double delref, double station) {
  // Record numbers are gathered before anything is changed, so the callers can move and write the
  // table without disturbing this scan.
  std::vector<uint32_t> recs;
  // The key is the number padded to eight characters: 1234 is sought with four blanks in front.
  // Records of one item stand together in this order, so the loop ends at the first other DELREF.
  if (!services.setOrder("DELSERV") || !services.seek(Value(runtime::Str(delref, 8)), true)) return recs;
  for (; !services.eof() && Num(services, "DELREF") == delref; services.skip()) {
    if (Num(services, "STATIONREF") == station && Num(services, "STATCURR") == station)
      recs.push_back(services.recNo());
  }
  return recs;
}

}  // namespace

// A station that is not found leaves the kind at its default; callers refuse a kind without a
// batch field.
BatchAt BatchOf(double batch, double station) {
  BatchAt at{batch, station, {}};
  STATIONLOOKUP s;
  if (s.isOpen() && s.setOrder("reference") && s.seek(Value(station))) at.kind = KindOf(s.fieldGet("STATTYPE").text());
  return at;
}

bool PutOnBatch(const BatchAt& at, double delref) {
  if (delref <= 0 || at.kind.batchField.empty()) return false;
  DELIVERY items;
  DELSERV services;
  if (!items.setOrder("DELREF")) return false;
  if (at.kind.serviceStation()) {
    bool wrote = false;
    for (uint32_t rec : DueServices(services, delref, at.station)) {
      (void)services.goTo(rec);
      // A batch number of 0 means the service is on no batch yet. A refused service is passed over
      // and the item's others are still tried.
      if (Num(services, "PRODBATCH") != 0) {
        OnBatch(Num(services, "PRODBATCH"));
        continue;
      }
      if (!services.fieldGet("ACTUAL").isEmpty()) {
        pel2dll::WarningMessage("Item Has Been Tagged Completed At This Station");
        continue;
      }
      if (!items.seek(Value(delref))) continue;
      // The service first, then its item, as one change.
      pel2dll::ScopedChange change;
      const uint32_t service = change.lock(services, rec, Rank::kDetail);
      // The item is locked only once the service lock is held. If either lock fails, the change
      // tests false and this service is skipped with nothing written.
      const uint32_t item = change ? change.lock(items, Rank::kItem) : 0;
      if (!change) continue;
      change.put(items, item, "PRODBATCHS", Value(at.batch));
      change.put(services, service, "PRODBATCH", Value(at.batch));
      // The commit stands first so that it runs each time; with wrote in front, the first success
      // would skip the later commits.
      wrote = change.commit() || wrote;
    }
    return wrote;
  }
  if (!items.seek(Value(delref))) return false;
  if (Num(items, at.kind.batchField) != 0) {
    OnBatch(Num(items, at.kind.batchField));
    return false;
  }
  INVOICE orders;
  // An order that cannot be found is treated like one whose PRINTEDC is empty: its items are not
  // in production.
  if (!orders.setOrder("IORDER") || !orders.seek(items.fieldGet("ORDER")) || orders.fieldGet("PRINTEDC").isEmpty()) {
    pel2dll::WarningMessage("Order :" + runtime::NTrim(Num(items, "ORDER")) + " - Not In Production");
    return false;
  }
  if (Num(items, "STATCURR") != at.station) {
    pel2dll::WarningMessage("Item Is Not Available");
    return false;
  }
  pel2dll::ScopedChange change;
  const uint32_t item = change.lock(items, Rank::kItem);
  if (!change) return false;
  change.put(items, item, at.kind.batchField, Value(at.batch));
  return change.commit();
}

bool TagOnBatch(const BatchAt& at, StationTagging& tagging, double delref) {
  if (delref <= 0 || at.kind.batchField.empty() || !tagging.ready()) return false;
  DELIVERY items;
  // A service station needs the item to exist too, although its tagging then goes by the service
  // records.
  if (!items.setOrder("DELREF") || !items.seek(Value(delref))) return false;
  if (at.kind.serviceStation()) {
    DELSERV services;
    bool tagged = false;
    for (uint32_t rec : DueServices(services, delref, at.station)) {
      (void)services.goTo(rec);
      // Only services on this very batch are tagged; one on no batch reads 0 and is refused as
      // well.
      if (Num(services, "PRODBATCH") != at.batch) {
        OnBatch(Num(services, "PRODBATCH"));
        continue;
      }
      if (!services.fieldGet("ACTUAL").isEmpty()) {
        pel2dll::WarningMessage("Item Has Been Tagged Completed At This Station");
        continue;
      }
      // The call comes before the or, so each service is tagged even when an earlier one already
      // succeeded.
      tagged = tagging.TagComplete(delref, rec).completed || tagged;
    }
    return tagged;
  }
  if (Num(items, at.kind.batchField) != at.batch) {
    OnBatch(Num(items, at.kind.batchField));
    return false;
  }
  if (!items.fieldGet(at.kind.dateField).isEmpty()) {
    pel2dll::WarningMessage("Item Already Tagged");
    return false;
  }
  return tagging.TagComplete(delref).completed;
}

}  // namespace didodevo::production
