#include "didodevo/production/production_batch.h"

#include <algorithm>
#include <memory>
#include <set>
#include <utility>

#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/production/prodbat.h"
#include "didodevo/data/production/station.h"
#include "didodevo/data/purchasing/purchase_order.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/glass.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/scoped_change.h"
#include "helpers/pel3dll/counters.h"

namespace didodevo::production {

namespace {

using runtime::Value;
using Rank = pel3dll::Rank;

// The kinds of member a batch takes.
enum class Members { kItems, kServices, kAssembly };

// What a creation leaves out after a try was refused at it: the members,
// their items and components whose lock another workstation held, and the
// purchase order whose counter or header was refused.
struct LeftOut {
  std::set<uint32_t> items;
  std::set<uint32_t> services;
  bool purchase = false;
};

// Takes record rec of t into the change; a lock refused leaves rec out of
// the next try (told by the change).
bool Take(pel3dll::ScopedChange& change, const pel3dll::TableRef& t, uint32_t rec, std::set<uint32_t>& left,
          bool* again) {
  if (change.lock(t, rec, Rank::kItem) != 0) return true;
  if (change.failure().code() != xbase::Code::kLocked) return false;  // no try would have it
  left.insert(rec);
  *again = true;
  return false;
}

// One try of a creation, in one change: the purchase order, every member
// (and the items and components it marks) held, what each takes judged
// under its lock, then the counter and the header, then the marks. 0 when
// refused; *again when a lock was refused that the next try leaves out.
int64_t TryBatch(BatchHeader header, Members kind, const std::string& field, const std::vector<uint32_t>& records,
                 bool raise, LeftOut& left, bool* again, double* raised) {
  *again = false;
  auto items = std::make_shared<DELIVERY>();
  auto services = std::make_shared<DELSERV>();
  if (!items->isOpen()) return 0;
  if (kind == Members::kServices && (!services->isOpen() || !items->setOrder("DELREF"))) return 0;
  if (kind == Members::kAssembly && !items->setOrder("DELREFAI")) return 0;
  pel2dll::ScopedChange change;
  change.keep(items);
  change.keep(services);
  double purchase = 0;
  if (raise && !left.purchase) {
    purchase = RaiseBatchPurchaseOrder(header.supplier, &change);
    if (!change) {
      // The batch is made without it.
      left.purchase = true;
      *again = true;
      return 0;
    }
    if (purchase != 0) header.purchaseOrder = purchase;
  }
  // Held, with the record each marks: a member, or a service line with
  // its item (0 when the service is in a batch already or its item is not
  // found).
  std::vector<std::pair<uint32_t, uint32_t>> held;
  std::vector<double> assemblies;
  for (uint32_t rec : records) {
    if (kind == Members::kServices) {
      if (left.services.count(rec) != 0 || !services->goTo(rec)) continue;
      if (!Take(change, *services, rec, left.services, again)) return 0;
      uint32_t item = 0;
      if (services->fieldGet(field).number() == 0 && items->seek(services->fieldGet("DELREF")) && !items->eof() &&
          left.items.count(items->recNo()) == 0) {
        item = items->recNo();
        if (!Take(change, *items, item, left.items, again)) return 0;
      }
      held.emplace_back(rec, item);
      continue;
    }
    if (left.items.count(rec) != 0 || !items->goTo(rec)) continue;
    if (!Take(change, *items, rec, left.items, again)) return 0;
    held.emplace_back(rec, 0);
    if (kind != Members::kAssembly) continue;
    // Each assembly once: a component row names its assembly, the assembly
    // row itself.
    double ref = items->fieldGet("DELREFA").number();
    if (ref == 0) ref = items->fieldGet("DELREF").number();
    if (std::find(assemblies.begin(), assemblies.end(), ref) == assemblies.end()) assemblies.push_back(ref);
  }
  std::vector<uint32_t> components;
  for (double assembly : assemblies) {
    bool found = items->seek(Value(assembly));
    while (found && !items->eof() && items->fieldGet("DELREFA").number() == assembly) {
      const uint32_t rec = items->recNo();
      if (left.items.count(rec) == 0) {
        if (!Take(change, *items, rec, left.items, again)) return 0;
        components.push_back(rec);
      }
      found = items->skip(1);
    }
    if (!change.walked(*items)) return 0;
  }
  const int64_t number = CREATEPBHEADER(header, &change);
  if (number == 0 || !change) return 0;
  const Value n(static_cast<double>(number));
  const auto empty = [&](auto& t, uint32_t rec, const char* column) {
    return t.goTo(rec) && t.fieldGet(column).number() == 0;
  };
  for (const auto& [rec, item] : held) {
    if (kind == Members::kServices) {
      if (!empty(*services, rec, field.c_str())) continue;
      change.put(*services, rec, field, n);
      // The item carries the servicing batch as well, whatever it held.
      if (item != 0) change.put(*items, item, "PRODBATCHS", n);
    } else if (empty(*items, rec, field.c_str())) {
      change.put(*items, rec, field, n);
    }
  }
  // The glass components of the assemblies (length and width set) take it
  // at cutting, and at toughening when toughened, where those are empty.
  for (uint32_t rec : components) {
    if (!items->goTo(rec) || items->fieldGet("LENGTH").number() == 0 || items->fieldGet("WIDTH").number() == 0)
      continue;
    const bool cut = items->fieldGet("PRODBATCHC").number() == 0;
    const bool tough = items->fieldGet("PRODBATCHT").number() == 0 && items->fieldGet("TOUGHSTAT").number() != 0;
    if (cut) change.put(*items, rec, "PRODBATCHC", n);
    if (tough) change.put(*items, rec, "PRODBATCHT", n);
  }
  if (!change.commit()) return 0;
  if (raised != nullptr) *raised = purchase;
  return number;
}

// A creation tried again without each lock another workstation held, until
// it is made or refused otherwise.
int64_t MakeBatch(const BatchHeader& header, Members kind, const std::string& field,
                  const std::vector<uint32_t>& records, bool raise, double* raised) {
  if (raised != nullptr) *raised = 0;
  if (records.empty() || field.empty()) return 0;
  LeftOut left;
  for (;;) {
    bool again = false;
    const int64_t number = TryBatch(header, kind, field, records, raise, left, &again, raised);
    if (number != 0 || !again) return number;
  }
}

}  // namespace

double RaiseBatchPurchaseOrder(double supplier, pel3dll::ScopedChange* within) {
  auto glass = std::make_shared<GLASS>();
  auto orders = std::make_shared<PURCHASEORDER>();
  if (supplier == 0 || !glass->isOpen() || !orders->isOpen() || (glass->eof() && !glass->goTop())) return 0;
  pel2dll::ScopedChange change(within);
  change.keep(glass);
  change.keep(orders);
  change.lock(*glass, Rank::kDetail);
  const uint32_t rec = change.append(*orders, Rank::kHeader);
  if (!change) return 0;
  std::string refusal;
  const int64_t number = pel3dll::GetNextReference(*glass, "PREFNUM", &refusal);
  if (number <= 0) {
    pel2dll::WarningMessage(refusal.empty() ? "Unable to Update Counter PREFNUM - File : GLASS" : refusal);
    return 0;
  }
  if (!change.wrote(true, *glass)) return 0;
  change.put(*orders, rec, "PREFNUM", Value(static_cast<double>(number)));
  change.put(*orders, rec, "SREFNUM", Value(supplier));
  change.put(*orders, rec, "DATEENT", Value(runtime::Date::Today()));
  change.put(*orders, rec, "PAY_NO", Value(static_cast<double>(pel3dll::SetPayno())));
  return change.commit() ? static_cast<double>(number) : 0;
}

int64_t CreateBatchWithPurchase(const BatchHeader& header, bool raise, const std::string& batchField, bool serviceLines,
                                const std::vector<uint32_t>& records, double* raised) {
  const Members kind = batchField == "PRODBATCHA" ? Members::kAssembly
                       : serviceLines             ? Members::kServices
                                                  : Members::kItems;
  return MakeBatch(header, kind, batchField, records, raise, raised);
}

int64_t CREATEPBHEADER(const BatchHeader& header, pel3dll::ScopedChange* within) {
  pel2dll::ScopedChange change(within);  // a joined change left uncommitted fails its outer
  auto settings = std::make_shared<GCP>();
  auto batches = std::make_shared<PRODBAT>();
  if (!settings->isOpen() || !batches->isOpen() || (settings->eof() && !settings->goTop())) return 0;
  change.keep(settings);
  change.keep(batches);
  // The counter commits before the header.
  change.lock(*settings, Rank::kDetail);
  const uint32_t rec = change.append(*batches, Rank::kHeader);
  if (!change) return 0;
  std::string refusal;
  const int64_t number = pel3dll::GetNextReference(*settings, "PRODBATCH", &refusal);
  if (number <= 0) {
    pel2dll::WarningMessage(refusal.empty() ? "Unable to Update Counter PRODBATCH" : refusal);
    return 0;
  }
  if (!change.wrote(true, *settings)) return 0;
  change.put(*batches, rec, "PRODBATCH", Value(static_cast<double>(number)));
  change.put(*batches, rec, "STATIONREF", Value(header.station));
  change.put(*batches, rec, "BDATE", Value(runtime::Date::Today()));
  change.put(*batches, rec, "MACHINEREF", Value(header.machine));
  change.put(*batches, rec, "PAYNO", Value(header.payNo));
  change.put(*batches, rec, "DESCRIPT", Value(header.descript));
  change.put(*batches, rec, "PREFNUM", Value(header.purchaseOrder));
  change.put(*batches, rec, "SREFNUM", Value(header.supplier));
  return change.commit() ? number : 0;
}

int64_t CREATEPBARRAY(const BatchHeader& header, const std::string& batchField, bool serviceLines,
                      const std::vector<uint32_t>& records) {
  return MakeBatch(header, serviceLines ? Members::kServices : Members::kItems, batchField, records, false, nullptr);
}

int64_t CREATEPBARRAYAS(const BatchHeader& header, const std::vector<uint32_t>& records) {
  return MakeBatch(header, Members::kAssembly, "PRODBATCHA", records, false, nullptr);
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
