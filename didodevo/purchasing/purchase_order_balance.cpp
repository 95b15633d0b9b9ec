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

// Ends the change over a move of t that failed (an order missing, a row
// that would not read), told as its walk's failure.
bool Unread(pel3dll::ScopedChange& change, const pel3dll::TableRef& t) {
  if (change.walked(t)) change.fail({xbase::Code::kCorrupt, "File : " + t.name() + " Could Not Be Read"});
  return false;
}

// The COST of the line's services summed; a folder without the services
// table has none. False when they could not be read (the change says why).
bool ServiceCost(pel3dll::ScopedChange& change, DELSERVPO& services, double delref, double* sum) {
  *sum = 0;
  if (delref == 0 || !services.isOpen()) return true;
  if (!services.setOrder("DELSERV")) return Unread(change, services);
  if (services.seek(runtime::Value(runtime::Str(delref, 8)), true)) {
    for (; !services.eof() && Num(services, "DELREF") == delref; (void)services.skip(1))
      if (!services.deleted()) *sum += Num(services, "COST");
  }
  return change.walked(services);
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
  pel2dll::ScopedChange change(within);
  // Lines or services that cannot be read are never taken for none: the
  // order would be written without them.
  if (!change.reads(items) || !change.reads(*services)) return false;
  // The lines first, then each held and balanced by record number.
  std::vector<uint32_t> recs;
  if (items.isOpen() && !items.setOrder("IPREFNUM")) return Unread(change, items);
  if (items.isOpen() && items.seek(runtime::Value(number))) {
    // A deleted line (one this change deletes) is no part of the order.
    for (; !items.eof() && Num(items, "PREFNUM") == number; (void)items.skip(1))
      if (!items.deleted()) recs.push_back(items.recNo());
  }
  if (!change.walked(items)) return false;
  double credit = 0, tax = 0, serviceSum = 0;
  for (uint32_t rec : recs) {
    double sum = 0;
    if (!items.goTo(rec)) return Unread(change, items);
    if (!ServiceCost(change, *services, Num(items, "DELREF"), &sum)) return false;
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
