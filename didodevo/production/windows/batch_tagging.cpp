#include "didodevo/production/windows/batch_tagging.h"

#include "didodevo/orders/order_delivery.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/production/location.h"
#include "didodevo/data/production/prodbat.h"
#include "didodevo/data/production/station.h"
#include "didodevo/production/station_tagging.h"
#include "didodevo/production/windows/tag_labels.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel2dll/scoped_change.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::production {

namespace {

using runtime::Value;

StationKind KindOfStation(double station) {
  STATIONLOOKUP s;
  if (!s.isOpen() || !s.setOrder("reference") || !s.seek(Value(station))) return {};
  return KindOf(s.fieldGet("STATTYPE").text());
}

}  // namespace

BatchTagResult TAGBATCH(PRODBAT& batch, bool bypass) {
  BatchTagResult r;
  const double number = Num(batch, "PRODBATCH");
  const double station = Num(batch, "STATIONREF");
  const StationKind kind = KindOfStation(station);
  // A first look: a batch shown completed is left as it is; the stamp is
  // decided again on the batch as held.
  if (kind.batchField.empty() || number == 0 || batch.fieldGet("COMPLETED").logic()) return r;
  // The rows: the order items (or services) whose batch column holds it.
  struct Row {
    double delref;
    bool done;
  };
  std::vector<Row> rows;
  DELIVERY items;
  if (!items.setOrder("DELREF")) return r;
  if (kind.serviceStation()) {
    DELSERV services;
    if (services.setOrder("PRODBATCH") && services.seek(Value(number))) {
      for (; !services.eof() && Num(services, "PRODBATCH") == number; services.skip()) {
        if (Num(services, "STATIONREF") != station) continue;
        rows.push_back({Num(services, "DELREF"), !services.fieldGet("ACTUAL").isEmpty()});
      }
    }
  } else if (items.setOrder(kind.batchField) && items.seek(Value(number))) {
    for (; !items.eof() && Num(items, kind.batchField) == number; items.skip()) {
      rows.push_back({Num(items, "DELREF"), !items.fieldGet(kind.dateField).isEmpty()});
    }
  }
  (void)items.setOrder("DELREF");
  r.rows = static_cast<int>(rows.size());
  StationTagging tagging(station, true);
  tagging.setBypass(bypass);
  bool all = tagging.ready();
  for (const Row& row : rows) {
    if (!items.seek(Value(row.delref))) {
      all = false;
      continue;
    }
    // Nothing left to make here: done (as the row stands now, another
    // workstation may have tagged it since the rows were read), or every
    // piece re-batched.
    auto done = [&] { return row.done || (!kind.serviceStation() && !items.fieldGet(kind.dateField).isEmpty()); };
    const int pieces = items.PRODUCTIONPIECES(false);
    if (done() || pieces < 1) {
      ++r.done;
      continue;
    }
    if (tagging.ready() && tagging.TagOut(row.delref, pieces).booked) {
      ++r.booked;
      // Each row's labels under its own reference.
      (void)TagOutLabels(tagging, row.delref);
    } else if (items.seek(Value(row.delref)) && done()) {
      ++r.done;  // completed elsewhere meanwhile
    } else {
      all = false;
    }
  }
  if (kind.code != -1 || !all) return r;
  // The stamp and the sheets the batch used are one change, decided on the
  // batch as held: a batch another workstation completed meanwhile (or
  // before) takes its sheets no second time, and is told.
  pel2dll::ScopedChange change;
  const uint32_t head = change.lock(batch, pel3dll::Rank::kHeader);
  if (head == 0) return r;
  (void)batch.goTo(head);
  if (batch.fieldGet("COMPLETED").logic()) {
    (void)change.commit();  // nothing written: the lock goes back
    r.already = true;
    pel2dll::WarningMessage("Production Batch " + runtime::NTrim(number) + " Already Completed");
    return r;
  }
  if (!change.put(batch, head, "COMPLETED", Value(true))) return r;
  int usages = 0;
  for (int n = 1; n <= 12 && change; ++n) {
    (void)batch.goTo(head);
    const double code = Num(batch, "ITEMCODE" + std::to_string(n));
    const double usage = Num(batch, "USAGE" + std::to_string(n));
    if (code == 0 || usage == 0) continue;
    if (orders::STOCKSIZEDECREMENT(code, static_cast<int>(usage), nullptr, &batch, change)) ++usages;
  }
  if (!change.commit()) return r;
  r.completed = true;
  r.usages = usages;
  return r;
}

int TAGINTOLOCATION(const std::vector<double>& delrefs, double location) {
  if (location == 0) return 0;
  LOCATION locations;
  if (!locations.setOrder("Reference") || !locations.seek(Value(location))) {
    pel2dll::WarningMessage("Location " + runtime::NTrim(location) + " Not Found - Cannot Tag");
    return 0;
  }
  DELIVERY items;
  if (!items.setOrder("DELREF")) return 0;
  int n = 0;
  for (double delref : delrefs) {
    if (!items.seek(Value(delref))) continue;
    pel2dll::RecordEdit edit(items, pel3dll::EditMode::kLock);
    if (!edit) continue;  // told; the next row goes on
    edit.put("LOCREF", Value(location));
    if (edit.commit(0)) ++n;
  }
  return n;
}

int REMOVEITEM(const std::vector<double>& delrefs, double batchStation) {
  const StationKind kind = KindOfStation(batchStation);
  if (kind.batchField.empty()) return 0;
  DELIVERY items;
  DELSERV services;
  if (!items.setOrder("DELREF") || !services.setOrder("DELSTAT")) return 0;
  int n = 0;
  for (double delref : delrefs) {
    if (!items.seek(Value(delref))) continue;
    const bool service = kind.serviceStation();
    if (service && !services.seek(Value(runtime::Str(delref, 8) + runtime::Str(batchStation, 6)))) continue;
    xbase::DataServer& row = service ? static_cast<xbase::DataServer&>(services) : items;
    if (!row.fieldGet(kind.dateField).isEmpty()) {
      pel2dll::WarningMessage("Item Already Tagged As Completed - Cannot Remove From Production Batch");
      continue;
    }
    bool ok = true;
    if (service) {
      pel2dll::RecordEdit edit(services, pel3dll::EditMode::kLock);
      if (!edit) continue;
      edit.put(kind.batchField, Value(0.0));
      ok = edit.commit(0);
    } else {
      pel2dll::RecordEdit edit(items, pel3dll::EditMode::kLock);
      if (!edit) continue;
      edit.put("SLOT", Value(0.0));
      edit.put("RACK", Value(0.0));
      edit.put(kind.batchField, Value(0.0));
      ok = edit.commit(0);
    }
    if (ok) ++n;
  }
  return n;
}

}  // namespace didodevo::production
