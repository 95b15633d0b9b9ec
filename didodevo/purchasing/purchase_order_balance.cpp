#include "didodevo/purchasing/purchase_order_balance.h"

#include <memory>
#include <vector>

#include "didodevo/data/column_number.h"
#include "didodevo/data/purchasing/delservpo.h"
#include "didodevo/data/purchasing/pitems.h"
#include "didodevo/data/purchasing/purchase_order.h"
#include "helpers/pel2dll/scoped_change.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::purchasing {

namespace {

double ServiceCost(DELSERVPO& services, double delref) {
  double sum = 0;
  if (delref == 0 || !services.setOrder("DELSERV")) return 0;
  if (!services.seek(runtime::Value(runtime::Str(delref, 8)), true)) return 0;
  for (; !services.eof() && Num(services, "DELREF") == delref; (void)services.skip(1)) sum += Num(services, "COST");
  return sum;
}

}  // namespace

bool PURCHASEORDERBALANCE(PITEMS& items, PURCHASEORDER& order, double receivable, pel3dll::ScopedChange* within,
                          DELSERVPO* services) {
  if (order.eof()) return false;
  std::unique_ptr<DELSERVPO> own;
  if (services == nullptr) {
    own = std::make_unique<DELSERVPO>();
    services = own.get();
  }
  const double number = Num(order, "PREFNUM");
  const uint32_t head = order.recNo();
  // The lines first, then each held and balanced by record number.
  std::vector<uint32_t> recs;
  if (items.setOrder("IPREFNUM") && items.seek(runtime::Value(number))) {
    for (; !items.eof() && Num(items, "PREFNUM") == number; (void)items.skip(1)) recs.push_back(items.recNo());
  }
  pel2dll::ScopedChange change(within);
  double credit = 0, tax = 0, serviceSum = 0;
  for (uint32_t rec : recs) {
    if (!items.goTo(rec)) continue;
    const double sum = ServiceCost(*services, Num(items, "DELREF"));
    if (change.lock(items, rec, pel3dll::Rank::kItem) == 0) return false;
    if (!change.wrote(items.BALANCE(Num(items, "CREDIT"), sum), items)) return false;
    credit += Num(items, "CREDIT");
    tax += Num(items, "GSTCR");
    serviceSum += sum;
  }
  if (change.lock(order, head, pel3dll::Rank::kHeader) == 0) return false;
  if (receivable != 0) change.put(order, head, "ARVALUE", runtime::Value(receivable));
  if (!change.wrote(order.BALANCEPO(credit, tax, serviceSum), order)) return false;
  (void)items.goTop();
  return change.commit();
}

}  // namespace didodevo::purchasing
