#include "didodevo/production/production_batch.h"

#include <algorithm>

#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/production/prodbat.h"
#include "didodevo/data/production/station.h"
#include "didodevo/data/purchasing/pitems.h"
#include "didodevo/data/purchasing/purchase_order.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/glass.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel2dll/scoped_change.h"
#include "helpers/pel3dll/counters.h"

namespace didodevo::production {

namespace {

using runtime::Value;
using Rank = pel3dll::Rank;

// Writes number into field of the current record when, held, it is empty.
template <class T>
bool MarkHeld(T& t, const std::string& field, double number) {
  pel2dll::RecordEdit edit(t, pel3dll::EditMode::kLock);
  if (!edit) return false;  // told; the next record goes on
  if (t.fieldGet(field).number() != 0) return false;
  edit.put(field, Value(number));
  return edit.commit(0);
}

// The components of the listed assemblies take the batch at cutting, and
// at toughening when toughened, where those are empty.
void MarkComponents(DELIVERY& components, const std::vector<double>& assemblies, double number) {
  for (double assembly : assemblies) {
    bool found = components.seek(Value(assembly));
    while (found && !components.eof() && components.fieldGet("DELREFA").number() == assembly) {
      {
        pel2dll::RecordEdit edit(components, pel3dll::EditMode::kLock);
        if (edit && components.fieldGet("LENGTH").number() != 0 && components.fieldGet("WIDTH").number() != 0) {
          if (components.fieldGet("PRODBATCHC").number() == 0) edit.put("PRODBATCHC", Value(number));
          if (components.fieldGet("PRODBATCHT").number() == 0 && components.fieldGet("TOUGHSTAT").number() != 0)
            edit.put("PRODBATCHT", Value(number));
          (void)edit.commit(0);
        }
      }
      found = components.skip(1);
    }
  }
}

}  // namespace

double RaiseBatchPurchaseOrder(double supplier) {
  GLASS glass;
  PURCHASEORDER orders;
  if (supplier == 0 || !glass.isOpen() || !orders.isOpen() || (glass.eof() && !glass.goTop())) return 0;
  pel2dll::ScopedChange change;
  change.lock(glass, Rank::kDetail);
  const uint32_t rec = change.append(orders, Rank::kHeader);
  if (!change) return 0;
  std::string refusal;
  const int64_t number = pel3dll::GetNextReference(glass, "PREFNUM", &refusal);
  if (number <= 0) {
    pel2dll::WarningMessage(refusal.empty() ? "Unable to Update Counter PREFNUM - File : GLASS" : refusal);
    return 0;
  }
  if (!change.wrote(true, glass)) return 0;
  change.put(orders, rec, "PREFNUM", Value(static_cast<double>(number)));
  change.put(orders, rec, "SREFNUM", Value(supplier));
  change.put(orders, rec, "DATEENT", Value(runtime::Date::Today()));
  change.put(orders, rec, "PAY_NO", Value(static_cast<double>(pel3dll::SetPayno())));
  return change.commit() ? static_cast<double>(number) : 0;
}

bool WithdrawBatchPurchaseOrder(double number) {
  if (number == 0) return false;
  PURCHASEORDER orders;
  PITEMS lines;
  if (!orders.isOpen() || !orders.setOrder("PPREFNUM") || !orders.seek(Value(number)) || orders.eof()) return false;
  // Lines put on it meanwhile belong to someone else's order now.
  if (lines.isOpen() && lines.setOrder("IPREFNUM") && lines.seek(Value(number)) && !lines.eof()) return false;
  pel2dll::ScopedChange change;
  const uint32_t rec = change.lock(orders, Rank::kHeader);
  if (!change) return false;
  if (!change.deleteRecord(orders, rec)) return false;
  return change.commit();
}

int64_t CreateBatchWithPurchase(BatchHeader header, bool raise,
                                const std::function<int64_t(const BatchHeader&)>& create, double* raised) {
  double purchase = 0;
  if (raise) {
    purchase = RaiseBatchPurchaseOrder(header.supplier);
    if (purchase != 0) header.purchaseOrder = purchase;
  }
  const int64_t number = create ? create(header) : 0;
  if (number == 0 && purchase != 0) {
    // A purchase order for no batch would order the supplier's work for
    // nothing: it goes with the refused batch.
    if (WithdrawBatchPurchaseOrder(purchase)) purchase = 0;
  }
  if (raised != nullptr) *raised = purchase;
  return number;
}

int64_t CREATEPBHEADER(const BatchHeader& header) {
  GCP settings;
  PRODBAT batches;
  if (!settings.isOpen() || !batches.isOpen() || (settings.eof() && !settings.goTop())) return 0;
  pel2dll::ScopedChange change;
  // The counter commits before the header: a stop between them leaves a
  // number unused, never one given twice.
  change.lock(settings, Rank::kDetail);
  const uint32_t rec = change.append(batches, Rank::kHeader);
  if (!change) return 0;
  std::string refusal;
  const int64_t number = pel3dll::GetNextReference(settings, "PRODBATCH", &refusal);
  if (number <= 0) {
    pel2dll::WarningMessage(refusal.empty() ? "Unable to Update Counter PRODBATCH" : refusal);
    return 0;
  }
  if (!change.wrote(true, settings)) return 0;
  change.put(batches, rec, "PRODBATCH", Value(static_cast<double>(number)));
  change.put(batches, rec, "STATIONREF", Value(header.station));
  change.put(batches, rec, "BDATE", Value(runtime::Date::Today()));
  change.put(batches, rec, "MACHINEREF", Value(header.machine));
  change.put(batches, rec, "PAYNO", Value(header.payNo));
  change.put(batches, rec, "DESCRIPT", Value(header.descript));
  change.put(batches, rec, "PREFNUM", Value(header.purchaseOrder));
  change.put(batches, rec, "SREFNUM", Value(header.supplier));
  return change.commit() ? number : 0;
}

int64_t CREATEPBARRAY(const BatchHeader& header, const std::string& batchField, bool serviceLines,
                      const std::vector<uint32_t>& records) {
  if (records.empty() || batchField.empty()) return 0;
  DELIVERY items;
  DELSERV services;
  if (!items.isOpen() || (serviceLines && (!services.isOpen() || !items.setOrder("DELREF")))) return 0;
  const int64_t number = CREATEPBHEADER(header);
  if (number == 0) return 0;
  const auto n = static_cast<double>(number);
  for (uint32_t rec : records) {
    if (!serviceLines) {
      if (items.goTo(rec)) (void)MarkHeld(items, batchField, n);
      continue;
    }
    if (!services.goTo(rec) || !MarkHeld(services, batchField, n)) continue;
    // The item carries the servicing batch as well, whatever it held.
    if (!items.seek(services.fieldGet("DELREF"))) continue;
    pel2dll::RecordEdit edit(items, pel3dll::EditMode::kLock);
    if (!edit) continue;
    edit.put("PRODBATCHS", Value(n));
    (void)edit.commit(0);
  }
  return number;
}

int64_t CREATEPBARRAYAS(const BatchHeader& header, const std::vector<uint32_t>& records) {
  if (records.empty()) return 0;
  DELIVERY items;
  DELIVERY components;
  if (!items.isOpen() || !components.setOrder("DELREFAI")) return 0;
  // Each assembly once: a component row names its assembly, the assembly
  // row itself.
  std::vector<double> assemblies;
  for (uint32_t rec : records) {
    if (!items.goTo(rec)) continue;
    double ref = items.fieldGet("DELREFA").number();
    if (ref == 0) ref = items.fieldGet("DELREF").number();
    if (std::find(assemblies.begin(), assemblies.end(), ref) == assemblies.end()) assemblies.push_back(ref);
  }
  const int64_t number = CREATEPBHEADER(header);
  if (number == 0) return 0;
  const auto n = static_cast<double>(number);
  for (uint32_t rec : records) {
    if (!items.goTo(rec)) continue;
    (void)MarkHeld(items, "PRODBATCHA", n);
  }
  MarkComponents(components, assemblies, n);
  return number;
}

int64_t CreateStationBatch(double station, const std::string& batchField, bool serviceLines,
                           const std::vector<uint32_t>& records) {
  BatchHeader header;
  header.station = station;
  STATIONLOOKUP s;
  if (s.isOpen() && s.setOrder("reference") && s.seek(Value(station))) header.supplier = s.fieldGet("SREFNUM").number();
  if (batchField == "PRODBATCHA") return CREATEPBARRAYAS(header, records);
  return CREATEPBARRAY(header, batchField, serviceLines, records);
}

}  // namespace didodevo::production
