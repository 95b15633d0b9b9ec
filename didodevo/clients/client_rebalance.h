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
// allocations from the printed date.
//
// It is one change of the account record: the record is held from the
// zeroing to the commit, and a refused lock, an abort or a failed write
// leaves the balances exactly as they were.
#include <functional>

#include "didodevo/data/clients/client.h"
#include "platform/runtime/date.h"

namespace didodevo::clients {

// Asked once per invoice and payment; false stops the re-balance.
using KeepGoing = std::function<bool(const std::string& caption)>;

// clients stands on the client to re-balance (it is not moved). True when
// the rebuilt balances were committed.
bool RebalanceClient(didodevo::CLIENTPARENT& clients, const runtime::Date& asAt, const KeepGoing& keepGoing = {});

// The date balances are aged against: GLASS.ATBDATE, today when none is set
// (a trial balance never posted) or the settings record cannot be read. The
// same date allocation and invoicing age by.
runtime::Date AgedTrialBalanceDate();

}  // namespace didodevo::clients
