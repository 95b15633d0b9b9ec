#pragma once
// The re-balance of one client account ("Balance Account"): every balance
// bucket of the account (the parent's, when the client has one) is zeroed
// and built again from the invoices of every client the account holds (the
// account itself and each client whose PARENT it is) and the allocation
// rows on those invoices, whoever paid them (a head office paying for a
// branch counts), aged against the balance date (AgedTrialBalanceDate).
// The measure is the one booking, invoicing, allocation and the trial
// balance use, so a fresh re-balance after any of them changes nothing:
// an unprinted invoice books its COST less what is allocated to it (which
// is also deposit); a printed one ages its gross total less its
// allocations from the printed date: in the real-time figures all of it (an
// invoice printed after the balance date in the current month), in the
// as-at figures what the trial balance of that date counts (invoices printed
// and payments made on or before it).
//
// It is one change of the account record and of each member record whose
// own figures it clears (a member's money is all on the account): the
// records are held from the zeroing to the commit, and a refused lock, an
// abort, a failed write or a stop at any write leaves every balance exactly
// as it was.
#include <functional>
#include <string>

#include "didodevo/data/clients/client.h"
#include "helpers/pel3dll/scoped_change.h"
#include "platform/runtime/date.h"

namespace didodevo::clients {

// Asked once per invoice and payment; false stops the re-balance.
using KeepGoing = std::function<bool(const std::string& caption)>;

// clients stands on the client to re-balance (it is not moved). True when
// the rebuilt balances were committed.
bool RebalanceClient(didodevo::CLIENTPARENT& clients, const runtime::Date& asAt, const KeepGoing& keepGoing = {});

// Asked before each invoice (payment false) and each of its allocations
// (payment true); false stops.
using MemberStep = std::function<bool(bool payment, double order)>;
// Ages the money of one member's invoices and their allocation rows (an
// account's own client or one of its branches) onto the record target stands
// on, held by the caller, times sign: 1 puts it on, -1 takes it off, by the
// measure above. False when a write failed, or when step stopped it (then
// *stopped is set); what was written so far is the caller's to undo.
// A table it reads that cannot be used (held elsewhere exclusively, its
// index damaged) is false too, with why in unread (cleared otherwise).
bool AgeMemberMoney(didodevo::COMPANYPARENT& target, double member, const runtime::Date& asAt, double sign,
                    const MemberStep& step = {}, bool* stopped = nullptr, std::string* unread = nullptr);

// Why the client clientRef cannot take newParent (0: an account of its
// own) as its parent; "" when it can. A head office of branches stays one
// (their money is on it), and a parent is an account of its own on file.
std::string ParentChangeRefusal(double clientRef, double newParent);
// Gives the client `member` stands on the parent newParent, moving its
// money (its invoices, open or part paid, what is booked and the deposits
// paid ahead on them) off the old paying account onto the new one by the
// measure above, with the figures only a posting writes (the month split
// OD120 to OD240 and NOTALLOC) as the last posting counts them for the
// client (accounts::ClientFigures), in one change with the client record
// (granted when the caller holds it, that lock left with the caller) and
// both accounts held first: a plain client made a branch, a branch made an
// account of its own, a branch moved to another head office. The same parent changes nothing.
// Joined to within when given (a window's save of the client record, which
// commits it with the rest): then the money moves only if that commit
// holds. False when refused (told) or not written.
bool ChangeParent(didodevo::COMPANYPARENT& member, double newParent, pel3dll::ScopedChange* within = nullptr);

// The date balances are aged against: GLASS.ATBDATE, today when none is set
// (a trial balance never posted) or the settings record cannot be read. The
// same date allocation and invoicing age by.
runtime::Date AgedTrialBalanceDate();

}  // namespace didodevo::clients
