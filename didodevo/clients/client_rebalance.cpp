#include "didodevo/clients/client_rebalance.h"

#include <memory>

#include <optional>
#include <vector>

#include "didodevo/accounts/trial_balance.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/settings/glass.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/scoped_change.h"
#include "helpers/pel3dll/record_lock.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::clients {

using didodevo::DateOf;

runtime::Date AgedTrialBalanceDate() { return didodevo::AgedBalanceDate(); }

namespace {

// The clients whose money the account holds: itself first, then each
// client posted to it. With unread, why the clients could not all be read.
std::vector<double> MembersOf(double account, std::string* unread = nullptr) {
  std::vector<double> members{account};
  didodevo::CLIENTLOOKUP all;
  if (unread && !pel3dll::OpenOrAbsent(all)) *unread = pel3dll::NotOpenText(all);
  for (bool on = all.goTop(); on && !all.eof(); on = all.skip(1)) {
    if (all.deleted()) continue;
    const double ref = Num(all, "CLIENTREF");
    if (ref != account && Num(all, "PARENT") == account) members.push_back(ref);
  }
  if (unread && unread->empty()) *unread = pel3dll::WalkFailureText(all);
  return members;
}

// The date of the last trial balance posted; none when it never was.
std::optional<runtime::Date> PostedDate() {
  didodevo::GLASS glass;
  if (!glass.isOpen() || (glass.eof() && !glass.goTop()) || glass.eof()) return std::nullopt;
  const runtime::Date atb = DateOf(glass, "ATBDATE");
  if (atb.isBlank()) return std::nullopt;
  return atb;
}

// The figures only a posting writes (the month split of the oldest bucket
// and the payments not allocated), f times sign, onto the record account
// stands on.
bool AddPostedFigures(didodevo::COMPANYPARENT& account, const accounts::AtbFigures& f, double sign) {
  const auto add = [&account, sign](const char* column, double v) {
    if (v == 0) return true;
    return account.fieldPut(column, runtime::Value(runtime::Round(Num(account, column) + sign * v, 2)));
  };
  for (size_t i = 0; i < f.months.size(); ++i)
    if (!add(accounts::kAtbMonthColumns[i], f.months[i])) return false;
  return add("NOTALLOC", f.notAllocated);
}

}  // namespace

bool AgeMemberMoney(didodevo::COMPANYPARENT& target, double member, const runtime::Date& asAt, double sign,
                    const MemberStep& step, bool* stopped, std::string* unread) {
  if (stopped) *stopped = false;
  std::string why;
  if (unread == nullptr) unread = &why;
  unread->clear();
  const uint32_t at = target.recNo();
  const auto stop = [&](bool payment, double order) {
    if (!step || step(payment, order)) return false;
    if (stopped) *stopped = true;
    return true;
  };
  didodevo::INVOICE invoices;
  invoices.setOrder("ICLIDATE");
  didodevo::DELIVERY rows;
  rows.setOrder("DORDER");
  // Money read from a table that cannot be used would be taken for none.
  for (const pel3dll::TableRef t : {pel3dll::TableRef(invoices), pel3dll::TableRef(rows)}) {
    if (pel3dll::OpenOrAbsent(t)) continue;
    *unread = pel3dll::NotOpenText(t);
    return false;
  }
  const std::string key = runtime::Str(member, 6);
  for (bool on = invoices.seek(runtime::Value(key), true);
       on && !invoices.eof() && Num(invoices, "CLIENTREF") == member; on = invoices.skip(1)) {
    if (invoices.deleted()) continue;
    const double order = Num(invoices, "ORDER");
    if (stop(false, order)) return false;
    // Booked before it is invoiced, aged after: one measure with invoicing.
    const runtime::Date printed = DateOf(invoices, "PRINTEDI");
    (void)target.goTo(at);
    if (!target.AGEINVOICEAMOUNT(sign * invoices.BalanceAmount(), printed, asAt)) return false;
    // What was allocated to it, by whichever account paid, on the day paid.
    std::vector<std::pair<double, runtime::Date>> credits;
    for (bool row = rows.seek(runtime::Value(order)); row && !rows.eof() && Num(rows, "ORDER") == order;
         row = rows.skip(1))
      if (!rows.deleted() && Num(rows, "PAYREF") != 0)
        credits.emplace_back(Num(rows, "CREDIT"), DateOf(rows, "DELDATE"));
    if (*unread = pel3dll::WalkFailureText(rows); !unread->empty()) return false;
    for (const auto& [c, paid] : credits) {
      if (stop(true, order)) return false;
      (void)target.goTo(at);
      if (!target.AGECREDITAMOUNT(sign * c, printed, paid, asAt)) return false;
    }
  }
  if (*unread = pel3dll::WalkFailureText(invoices); !unread->empty()) return false;
  (void)target.goTo(at);
  return true;
}

bool RebalanceClient(didodevo::CLIENTPARENT& clients, const runtime::Date& asAt, const KeepGoing& keepGoing) {
  if (clients.eof()) return false;
  // The account the balances belong to, on a table of its own.
  didodevo::CLIENTPARENT target;
  target.setOrder("clref");
  const double account = didodevo::PayingAccountRef(clients);
  if (!target.isOpen()) {
    pel2dll::WarningMessage("Balance Account Not Done - " + pel3dll::NotOpenText(target));
    return false;
  }
  if (!target.seek(runtime::Value(account))) {
    // An account not found for a read that failed is told, never a
    // Balance Account that did nothing without a word.
    if (const std::string unread = pel3dll::ReadFailureText(); !unread.empty())
      pel2dll::WarningMessage("Balance Account Not Done - " + unread);
    return false;
  }
  const std::string name = runtime::Trim(target.fieldGet("SEARCHNAME").text());
  std::string unread;
  const std::vector<double> members = MembersOf(account, &unread);
  {
    // Asked before the balances are taken: a table held elsewhere is
    // never read as none.
    didodevo::INVOICE invoices;
    didodevo::DELIVERY rows;
    for (const pel3dll::TableRef t : {pel3dll::TableRef(invoices), pel3dll::TableRef(rows)})
      if (unread.empty() && !pel3dll::OpenOrAbsent(t)) unread = pel3dll::NotOpenText(t);
  }
  if (!unread.empty()) {
    pel2dll::WarningMessage("Balance Account Not Done - " + unread);
    return false;
  }

  // One change: the account and every member record that holds figures
  // of its own (an older booking's; a member's money is all on the
  // account) held first, then the account zeroed and built again and those
  // members cleared, so a stop at any write leaves the old figures or the
  // new, never the account rebuilt beside a member's money counted twice.
  pel2dll::ScopedChange change;
  const uint32_t at = change.lock(target, pel3dll::Rank::kBalance);
  if (!change) return false;
  const auto holdsFigures = [&target] {
    bool holds = Num(target, "DEPOSIT") != 0;
    for (int b = 0; b <= static_cast<int>(didodevo::COMPANYPARENT::Bucket::kCOverdue2); ++b)
      holds = holds || target.BucketValue(static_cast<didodevo::COMPANYPARENT::Bucket>(b)) != 0;
    return holds;
  };
  std::vector<uint32_t> cleared;
  for (const double member : members) {
    if (member == account || !target.seek(runtime::Value(member)) || target.eof() || !holdsFigures()) continue;
    const uint32_t rec = change.lock(target, pel3dll::Rank::kBalance);
    if (!change) return false;
    // Judged again as held.
    if (holdsFigures()) cleared.push_back(rec);
  }
  (void)target.goTo(at);
  if (!change.wrote(target.ZEROALL(), target)) return false;
  const MemberStep step = [&](bool payment, double order) {
    if (!keepGoing) return true;
    return keepGoing((payment ? "3rd Pass - Payments : " : "2nd Pass - Invoices : ") + name.substr(0, 15) + " - " +
                     runtime::NTrim(order));
  };
  for (const double member : members) {
    bool stopped = false;
    const bool aged = AgeMemberMoney(target, member, asAt, 1, step, &stopped, &unread);
    if (stopped) return false;  // the change ends unsaved: the balances stay as they were
    if (!unread.empty()) {
      change.abandon();
      pel2dll::WarningMessage("Balance Account Not Done - " + unread);
      return false;
    }
    if (!change.wrote(aged, target)) return false;
  }
  for (const uint32_t rec : cleared) {
    (void)target.goTo(rec);
    if (!change.wrote(target.ZEROALL(), target)) return false;
  }
  (void)target.goTo(at);
  return change.commit();
}

std::string ParentChangeRefusal(double clientRef, double newParent) {
  if (newParent == 0) return {};
  const std::string number = runtime::NTrim(newParent);
  if (newParent == clientRef) return "Parent Company Reference Cannot Be The Client Itself";
  didodevo::CLIENTLOOKUP parent;
  if (!parent.setOrder("CLREF") || !parent.seek(runtime::Value(newParent)) || parent.eof())
    return "Parent Company Reference " + number + " Is Not A Client";
  if (Num(parent, "PARENT") != 0) return "Parent Company Reference " + number + " Is Itself A Branch";
  if (MembersOf(clientRef).size() > 1)
    return "Client " + runtime::NTrim(clientRef) + " Is The Head Office Of Branches - Cannot Be Made A Branch";
  return {};
}

bool ChangeParent(didodevo::COMPANYPARENT& member, double newParent, pel3dll::ScopedChange* within) {
  if (member.eof()) return false;
  pel2dll::ScopedChange change(within);
  const uint32_t rec = change.lock(member, pel3dll::Rank::kBalance);
  if (rec == 0) return false;
  // Decided on the record as held.
  (void)member.goTo(rec);
  const double ref = Num(member, "CLIENTREF");
  const double oldParent = Num(member, "PARENT");
  if (oldParent == newParent) return change.commit();
  if (const std::string why = ParentChangeRefusal(ref, newParent); !why.empty()) {
    change.abandon();
    pel2dll::WarningMessage(why);
    return false;
  }
  // The account record itself when the client is its own account. The
  // tables outlive a joined change's end here: its owner commits them.
  const auto oldHeld = std::make_shared<didodevo::COMPANYPARENT>();
  const auto newHeld = std::make_shared<didodevo::COMPANYPARENT>();
  change.keep(oldHeld);
  change.keep(newHeld);
  didodevo::COMPANYPARENT& oldTable = *oldHeld;
  didodevo::COMPANYPARENT& newTable = *newHeld;
  const auto hold = [&](double account, didodevo::COMPANYPARENT& own) -> didodevo::COMPANYPARENT* {
    if (account == ref) return &member;
    if (!own.setOrder("CLREF") || !own.seek(runtime::Value(account)) || own.eof()) return nullptr;
    return change.lock(own, pel3dll::Rank::kBalance) != 0 ? &own : nullptr;
  };
  // An old head office gone: nothing to take off.
  didodevo::COMPANYPARENT* from = hold(didodevo::PayingAccountRef(ref, oldParent), oldTable);
  didodevo::COMPANYPARENT* to = hold(didodevo::PayingAccountRef(ref, newParent), newTable);
  if (!change || to == nullptr) return false;
  const runtime::Date asAt = AgedBalanceDate();
  if (from != nullptr && !change.wrote(AgeMemberMoney(*from, ref, asAt, -1), *from)) return false;
  if (!change.wrote(AgeMemberMoney(*to, ref, asAt, 1), *to)) return false;
  // And what the last posting counted for the client alone, as it counts it.
  if (const std::optional<runtime::Date> posted = PostedDate()) {
    const accounts::AtbFigures f = accounts::ClientFigures(ref, *posted);
    if (from != nullptr && !change.wrote(AddPostedFigures(*from, f, -1), *from)) return false;
    if (!change.wrote(AddPostedFigures(*to, f, 1), *to)) return false;
  }
  (void)member.goTo(rec);
  if (!change.put(member, rec, "PARENT", runtime::Value(newParent))) return false;
  return change.commit();
}

}  // namespace didodevo::clients
