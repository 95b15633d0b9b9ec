#include "didodevo/orders/order_account.h"

#include <utility>
#include <vector>

#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/orders/invoice_alteration.h"
#include "didodevo/orders/invoice_balance.h"
#include "helpers/pel2dll/scoped_change.h"
#include "helpers/pel3dll/record_lock.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::orders {

namespace {

bool MoveOrderValue(didodevo::COMPANYPARENT& account, didodevo::INVOICE& order, double before) {
  const double moved = runtime::Round(order.BalanceAmount() - before, 2);
  return account.AGEINVOICEAMOUNT(moved, didodevo::DateOf(order, "PRINTEDI"), didodevo::AgedBalanceDate());
}

}  // namespace

didodevo::COMPANYPARENT* HoldPayingAccount(pel3dll::ScopedChange& change, didodevo::INVOICE& order,
                                           didodevo::COMPANYPARENT* through) {
  if (!change || order.eof()) return nullptr;
  const double clientRef = didodevo::Num(order, "CLIENTREF");
  // The caller's table on the order's client, held, is read under the lock:
  // a client that pays for itself needs no look-up (one that read as a
  // branch is not held for it).
  const auto stands = [&](double ref) {
    return through != nullptr && through->isOpen() && !through->eof() && didodevo::Num(*through, "CLIENTREF") == ref;
  };
  if (stands(clientRef) && didodevo::PayingAccountRef(*through) == clientRef) {
    const uint32_t rec = through->recNo();
    if (change.lock(*through, rec, pel3dll::Rank::kBalance) == 0) return nullptr;
    if (through->goTo(rec) && didodevo::PayingAccountRef(*through) == clientRef) return through;
  }
  // Else read from the file: a caller's record may stand as it was before
  // the order changed hands.
  auto look = std::make_shared<didodevo::COMPANYPARENT>();
  change.keep(look);
  if (!look->setOrder("CLREF") || !look->seek(runtime::Value(clientRef)) || look->eof()) return nullptr;
  const double accountRef = didodevo::PayingAccountRef(*look);
  if (accountRef != clientRef && (!look->seek(runtime::Value(accountRef)) || look->eof())) return nullptr;
  // The caller's table when it stands on that account (the change may hold
  // it there already); another object on a record the change holds would be
  // refused as another workstation is.
  didodevo::COMPANYPARENT* on = stands(accountRef) ? through : look.get();
  const uint32_t rec = on->recNo();
  if (change.lock(*on, rec, pel3dll::Rank::kBalance) == 0) return nullptr;
  return on->goTo(rec) ? on : nullptr;
}

bool FollowOrderValue(pel3dll::ScopedChange& change, didodevo::INVOICE& order, uint32_t head, double before,
                      didodevo::COMPANYPARENT* through) {
  // Not moved off and back: that would send the record to its file first.
  const auto on = [&] { return order.recNo() == head || order.goTo(head); };
  if (!change || !on()) return change.wrote(false, order);
  didodevo::COMPANYPARENT* account = HoldPayingAccount(change, order, through);
  if (!change || !on()) return change.wrote(false, order);
  if (account != nullptr && !change.wrote(MoveOrderValue(*account, order, before), *account)) return false;
  return on() && change.vouch(order, head, order.BalanceAmount());
}

OrderValueMove::OrderValueMove(pel3dll::ScopedChange& change, didodevo::INVOICE& order, xbase::DataServer* client)
    : change_(change) {
  orders_.push_back({&order, change.lock(order, pel3dll::Rank::kHeader), 0});
  if (orders_.front().head == 0) return;
  (void)order.goTo(orders_.front().head);
  account_ = HoldPayingAccount(change, order, dynamic_cast<didodevo::COMPANYPARENT*>(client));
  accountRec_ = account_ != nullptr ? account_->recNo() : 0;
  if (!change) return;
  // Read as held: the value the account holds for the order.
  (void)order.goTo(orders_.front().head);
  orders_.front().before = order.BalanceAmount();
}

bool OrderValueMove::Also(didodevo::INVOICE& order) {
  const uint32_t head = change_.lock(order, pel3dll::Rank::kHeader);
  if (head == 0) return false;
  orders_.push_back({&order, head, order.BalanceAmount()});
  return true;
}

didodevo::COMPANYPARENT* OrderValueMove::account() {
  if (account_ == nullptr || !account_->goTo(accountRec_)) return nullptr;
  return account_;
}

std::string InvoiceNowText(didodevo::INVOICE& order, double before) {
  if (didodevo::DateOf(order, "PRINTEDI").isBlank()) return {};
  const double now = order.BalanceAmount();
  if (runtime::Round(now - before, 2) == 0) return {};
  return "Invoice " + runtime::NTrim(didodevo::Num(order, "ORDER")) + " Is Now $" +
         runtime::AllTrim(runtime::Str(now, 12, 2));
}

bool OrderValueMove::Settle() {
  if (!change_ || orders_.front().head == 0) return false;
  bool moved = true;
  told_.clear();
  for (const Held& h : orders_) {
    moved = moved && FollowOrderValue(change_, *h.order, h.head, h.before, account_);
    (void)h.order->goTo(h.head);
    if (const std::string now = InvoiceNowText(*h.order, h.before); moved && !now.empty())
      told_ += (told_.empty() ? "" : "\n") + now;
  }
  return moved && change_.ok();
}

bool RetotalOrder(didodevo::DELIVERYLIST& lines, didodevo::INVOICE& header, didodevo::DELSERV* services,
                  xbase::DataServer* client, bool force, pel3dll::ScopedChange* within, std::string* told) {
  pel2dll::ScopedChange change(within);
  OrderValueMove move(change, header, client);
  if (move.head() == 0 || !change) return false;
  if (!INVOICEBALANCE(lines, header, services, force, false, &change) || !move.Settle() || !change.commit())
    return false;
  if (told) *told = move.told();
  return true;
}

ValueMoveHooks MoveAccountWith(didodevo::INVOICE& header, didodevo::COMPANYPARENT* client,
                               std::function<bool(pel3dll::ScopedChange& change)> retotal) {
  auto account = std::make_shared<didodevo::PayingAccountTable>(client);
  struct Before {
    uint32_t head = 0;
    double value = 0;
    pel3dll::ScopedChange* change = nullptr;
  };
  auto before = std::make_shared<Before>();
  ValueMoveHooks hooks;
  hooks.account = *account ? &account->get()->table() : nullptr;
  hooks.retotal = [&header, before, retotal = std::move(retotal)](pel3dll::ScopedChange& change) {
    // The header is held and not yet written: its value as the account
    // holds it, and whether its invoice may still be altered.
    *before = {header.recNo(), header.BalanceAmount(), &change};
    if (!MayAlterOrder(change, header, before->head)) return false;
    return retotal(change);
  };
  hooks.book = [&header, account, before](double) {
    if (before->change == nullptr) return false;
    return FollowOrderValue(*before->change, header, before->head, before->value, *account ? account->get() : nullptr);
  };
  return hooks;
}

namespace {

// The order's value by the measure of an invoice dated d: its gross total,
// an order without an invoice date its value before tax, a remake nothing.
double ValueOn(didodevo::INVOICE& order, const runtime::Date& d) {
  if (order.SHOWNCR()) return 0.0;
  return d.isBlank() ? didodevo::Num(order, "COST") : runtime::Round(order.DEBITGROSS(), 2);
}

// What was allocated to the order, by whichever account paid, on the day
// paid. False when the rows could not all be read (a table held elsewhere,
// a damaged index): the invoice would move without them.
bool AllocationsOf(didodevo::INVOICE& order, std::vector<std::pair<double, runtime::Date>>& credits) {
  didodevo::DELIVERY rows;
  const double number = didodevo::Num(order, "ORDER");
  if (rows.setOrder("DORDER") && rows.seek(runtime::Value(number)))
    for (; !rows.eof() && didodevo::Num(rows, "ORDER") == number; (void)rows.skip(1))
      if (!rows.deleted() && didodevo::Num(rows, "PAYREF") != 0)
        credits.emplace_back(didodevo::Num(rows, "CREDIT"), didodevo::DateOf(rows, "DELDATE"));
  return pel3dll::OpenOrAbsent(rows) && pel3dll::WalkFailureText(rows).empty();
}

// The order's money (its value less its allocations) put on the account
// (sign 1) or taken off it (-1) as an invoice dated d holds it.
bool AgeOrderMoney(didodevo::COMPANYPARENT& account, didodevo::INVOICE& order, const runtime::Date& d, double sign,
                   const std::vector<std::pair<double, runtime::Date>>& credits, const runtime::Date& asAt) {
  const uint32_t at = account.recNo();
  if (!account.AGEINVOICEAMOUNT(sign * ValueOn(order, d), d, asAt)) return false;
  for (const auto& [credit, paid] : credits) {
    (void)account.goTo(at);
    if (!account.AGECREDITAMOUNT(sign * credit, d, paid, asAt)) return false;
  }
  return true;
}

// The order and the account both held in change: a row read before its
// lock may name another client.
bool BothHeld(pel3dll::ScopedChange& change, didodevo::COMPANYPARENT& account, didodevo::INVOICE& order) {
  return !order.eof() && change.holds(order, order.recNo()) && change.holds(account, account.recNo());
}

}  // namespace

bool MoveInvoiceDate(pel3dll::ScopedChange& change, didodevo::COMPANYPARENT& account, didodevo::INVOICE& order,
                     const runtime::Date& from, const runtime::Date& to) {
  if (!BothHeld(change, account, order)) return false;
  if (from == to) return true;
  std::vector<std::pair<double, runtime::Date>> credits;
  if (!AllocationsOf(order, credits)) return false;
  const runtime::Date asAt = didodevo::AgedBalanceDate();
  const uint32_t at = account.recNo();
  if (!AgeOrderMoney(account, order, from, -1, credits, asAt)) return false;
  (void)account.goTo(at);
  return AgeOrderMoney(account, order, to, 1, credits, asAt);
}

bool TakeOrderOffAccount(pel3dll::ScopedChange& change, didodevo::COMPANYPARENT& account, didodevo::INVOICE& order,
                         double* taken) {
  if (taken) *taken = 0;
  if (!BothHeld(change, account, order)) return false;
  std::vector<std::pair<double, runtime::Date>> credits;
  if (!AllocationsOf(order, credits)) return false;
  const runtime::Date printed = didodevo::DateOf(order, "PRINTEDI");
  double owed = ValueOn(order, printed);
  for (const auto& c : credits) owed -= c.first;
  if (taken) *taken = runtime::Round(owed, 2);
  return AgeOrderMoney(account, order, printed, -1, credits, didodevo::AgedBalanceDate());
}

}  // namespace didodevo::orders
