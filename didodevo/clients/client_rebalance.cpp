#include "didodevo/clients/client_rebalance.h"

#include <vector>

#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/settings/glass.h"
#include "helpers/pel2dll/record_edit.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::clients {

using didodevo::DateOf;

runtime::Date AgedTrialBalanceDate() {
  didodevo::GLASS glass;
  if (glass.isOpen() && (!glass.eof() || glass.goTop()) && !glass.eof()) {
    const runtime::Date atb = DateOf(glass, "ATBDATE");
    if (!atb.isBlank()) return atb;
  }
  return runtime::Date::Today();
}

namespace {

// The clients whose money the account holds: itself first, then each
// client posted to it.
std::vector<double> MembersOf(double account) {
  std::vector<double> members{account};
  didodevo::CLIENTLOOKUP all;
  for (bool on = all.goTop(); on && !all.eof(); on = all.skip(1)) {
    if (all.deleted()) continue;
    const double ref = Num(all, "CLIENTREF");
    if (ref != account && Num(all, "PARENT") == account) members.push_back(ref);
  }
  return members;
}

}  // namespace

bool RebalanceClient(didodevo::CLIENTPARENT& clients, const runtime::Date& asAt, const KeepGoing& keepGoing) {
  if (clients.eof()) return false;
  // The account the balances belong to, on a table of its own.
  didodevo::CLIENTPARENT target;
  target.setOrder("clref");
  const double account = didodevo::PayingAccountRef(clients);
  if (!target.seek(runtime::Value(account))) return false;
  const std::string name = runtime::Trim(target.fieldGet("SEARCHNAME").text());
  const auto more = [&](const std::string& caption) { return !keepGoing || keepGoing(caption); };
  const std::vector<double> members = MembersOf(account);

  pel2dll::RecordEdit edit(target, pel2dll::EditMode::kLock);
  if (!edit) return false;
  if (!edit.wrote(target.ZEROALL())) return false;

  didodevo::INVOICE invoices;
  invoices.setOrder("ICLIDATE");
  didodevo::DELIVERY rows;
  rows.setOrder("DORDER");
  for (const double member : members) {
    const std::string key = runtime::Str(member, 6);
    for (bool on = invoices.seek(runtime::Value(key), true);
         edit.ok() && on && !invoices.eof() && Num(invoices, "CLIENTREF") == member; on = invoices.skip(1)) {
      if (invoices.deleted()) continue;
      const double order = Num(invoices, "ORDER");
      if (!more("2nd Pass - Invoices : " + name.substr(0, 15) + " - " + runtime::NTrim(order)))
        return false;  // the edit ends unsaved: the balances stay as they were
      // Booked before it is invoiced, aged after: one measure with invoicing.
      const runtime::Date printed = DateOf(invoices, "PRINTEDI");
      const double amount = invoices.BalanceAmount();
      if (!printed.isBlank() && !edit.wrote(target.AGEATBAMOUNT(amount, printed, asAt))) break;
      if (!edit.wrote(target.AGECURRENTAMOUNT(amount, printed, asAt))) break;
      // What was allocated to it, by whichever account paid.
      std::vector<double> credits;
      for (bool row = rows.seek(runtime::Value(order)); row && !rows.eof() && Num(rows, "ORDER") == order;
           row = rows.skip(1))
        if (!rows.deleted() && Num(rows, "PAYREF") != 0) credits.push_back(Num(rows, "CREDIT"));
      for (const double c : credits) {
        if (!more("3rd Pass - Payments : " + name.substr(0, 15) + " - " + runtime::NTrim(order))) return false;
        if (!edit.wrote(target.AGEATBAMOUNT(-c, printed, asAt))) break;
        if (!edit.wrote(target.AGECURRENTAMOUNT(-c, printed, asAt))) break;
      }
    }
  }
  if (!edit.commit(xbase::kNotifyRecordChange)) return false;
  // A member's money is all on the account: its own record holds none
  // (figures an older booking left there are cleared).
  for (const double member : members) {
    if (member == account || !target.seek(runtime::Value(member)) || target.eof()) continue;
    bool holds = false;
    for (int b = 0; b <= static_cast<int>(didodevo::COMPANYPARENT::Bucket::kCOverdue2); ++b)
      holds = holds || target.BucketValue(static_cast<didodevo::COMPANYPARENT::Bucket>(b)) != 0;
    if (!holds && Num(target, "DEPOSIT") == 0) continue;
    pel2dll::RecordEdit clear(target, pel2dll::EditMode::kLock);
    if (!clear || !clear.wrote(target.ZEROALL()) || !clear.commit(xbase::kNotifyRecordChange)) return false;
  }
  return true;
}

}  // namespace didodevo::clients
