/*
 * Two repairs of old order data, each a walk in record order that can also run as a count without
 * writing. The first finds old undelivered orders, collects their open items and the services of
 * those items, and closes an item with its services in one change. The second looks up the item
 * behind each service and deletes the service when the lookup fails. In both, a row that cannot be
 * written is named in held and the walk goes on, so one busy record does not stop the run.
 */
#include "didodevo/commands/data_repairs.h"

#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice.h"
#include "helpers/pel3dll/record_edit.h"
#include "helpers/pel3dll/scoped_change.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::commands {

namespace {

using didodevo::DateOf;

// Pairs a station column with the date that says the item passed it; the repair fills the date
// only where the station is set and the date is blank.
constexpr std::pair<const char*, const char*> kStations[] = {
    {"CUTSTAT", "CUTDATE"}, {"TOUGHSTAT", "TOUGHDATE"}, {"ASSEMSTAT", "ASSEMDATE"}};

}  // namespace

// For a run on 30 June the cut-off is 2 March.
runtime::Date NonDeliveredCutOff(runtime::Date today) { return today.addDays(-120); }

RepairCounts FixNonDeliveredItems(runtime::Date today, bool write, const std::function<bool()>& advance) {
  RepairCounts n;
  const runtime::Date cutoff = NonDeliveredCutOff(today);
  didodevo::INVOICE invoices;
  didodevo::DELIVERY items;
  didodevo::DELSERV services;
  if (!invoices.isOpen() || !items.isOpen() || !items.setOrder("DORDER")) return n;
  const bool withServices = services.isOpen() && services.setOrder("DELSERV");
  (void)invoices.setOrder(0);
  for (invoices.goTop(); !invoices.eof(); invoices.skip()) {
    if (advance && !advance()) {
      n.stopped = true;
      break;
    }
    ++n.walked;
    if (invoices.deleted() || !DateOf(invoices, "DELDATE").isBlank()) continue;
    const runtime::Date printed = DateOf(invoices, "PRINTEDC");
    // The comparison is strict, so dockets printed exactly on the cut-off day do not qualify.
    // INVDATE is consulted only when there is no print date.
    if (!printed.isBlank() && !(printed < cutoff)) continue;
    if (printed.isBlank() && !(DateOf(invoices, "INVDATE") < cutoff)) continue;
    const double order = Num(invoices, "ORDER");
    // Record numbers are gathered before anything is written, because the writes below move the
    // item table's position and change the very fields this test reads.
    std::vector<uint32_t> open;
    if (items.seek(runtime::Value(order))) {
      for (; !items.eof() && Num(items, "ORDER") == order; items.skip()) {
        if (!items.deleted() && DateOf(items, "DELDATE").isBlank() && Num(items, "PAYREF") == 0)
          open.push_back(items.recNo());
      }
    }
    ++n.orders;
    for (const uint32_t rec : open) {
      (void)items.goTo(rec);
      const double delref = Num(items, "DELREF");
      std::vector<uint32_t> done;
      // The service index is sought with the reference as text eight wide, unlike the item index
      // above, which takes the number itself.
      if (withServices && delref != 0 && services.seek(runtime::Value(runtime::Str(delref, 8)))) {
        for (; !services.eof() && Num(services, "DELREF") == delref; services.skip()) {
          if (!services.deleted()) done.push_back(services.recNo());
        }
      }
      // A counting run cannot know which rows will be held, so a writing run may report fewer
      // items and services.
      if (!write) {
        ++n.items;
        n.services += done.size();
        continue;
      }
      pel3dll::ScopedChange change(nullptr, nullptr);
      bool ok = change.lock(items, rec, pel3dll::Rank::kItem) != 0;
      ok = ok && change.put(items, rec, "DELDATE", cutoff);
      // An amount already entered in DELIVERED is kept, even when it is less than PIECES.
      if (ok && Num(items, "DELIVERED") == 0) ok = change.put(items, rec, "DELIVERED", Num(items, "PIECES"));
      for (const auto& [station, date] : kStations) {
        if (ok && Num(items, station) != 0 && DateOf(items, date).isBlank()) {
          ok = change.put(items, rec, date, cutoff);
        }
      }
      ok = ok && change.put(items, rec, "STATCURR", 0.0);
      for (const uint32_t s : done) {
        ok = ok && change.lock(services, s, pel3dll::Rank::kDetail) != 0 && change.put(services, s, "ACTUAL", cutoff);
      }
      // One failed lock or put turns ok false and skips the remaining steps, so the item is never
      // closed without its services.
      if (!ok || !change.commit()) {
        change.abandon();
        n.held.push_back("Item " + runtime::NTrim(delref) + " of Order " + runtime::NTrim(order));
        continue;
      }
      ++n.items;
      n.services += done.size();
    }
  }
  return n;
}

RepairCounts DeleteUnattachedServices(bool write, const std::function<bool()>& advance) {
  RepairCounts n;
  didodevo::DELIVERY items;
  didodevo::DELSERV services;
  if (!items.isOpen() || !services.isOpen() || !items.setOrder("DELREF")) return n;
  (void)services.setOrder(0);
  for (services.goTop(); !services.eof(); services.skip()) {
    if (services.deleted()) continue;
    if (advance && !advance()) {
      n.stopped = true;
      break;
    }
    ++n.walked;
    const double delref = Num(services, "DELREF");
    if (items.seek(runtime::Value(delref))) continue;
    // Without write the row goes straight to the count below.
    if (write) {
      pel3dll::RecordEdit edit(services, pel3dll::EditMode::kLock, nullptr);
      if (!edit || !edit.deleteRecord() || !edit.commit(xbase::kNotifyRecordChange)) {
        n.held.push_back("Service " + std::to_string(services.recNo()) + " of item " + runtime::NTrim(delref));
        continue;
      }
    }
    ++n.services;
  }
  return n;
}

}  // namespace didodevo::commands
