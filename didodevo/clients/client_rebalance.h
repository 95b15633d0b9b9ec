#pragma once
// The re-balance of one client account ("Balance Account"): every balance
// bucket of the account (the parent's, when the client has one) is zeroed
// and built again from the client's invoices (by printed date) and the
// payments allocated to its order items, aged against the aged trial
// balance date (GLASS.ATBDATE).
//
// It is one change of the account record: the record is held from the
// zeroing to the commit, and a refused lock, an abort or a failed write
// leaves the balances exactly as they were.
#include <functional>

#include "didodevo/data/clients/client.h"
#include "platform/runtime/date.h"

namespace clients {

// Asked once per invoice and payment; false stops the re-balance.
using KeepGoing = std::function<bool(const std::string& caption)>;

// clients stands on the client to re-balance (it is not moved). True when
// the rebuilt balances were committed.
bool RebalanceClient(didodevo::CLIENTPARENT& clients, const runtime::Date& asAt, const KeepGoing& keepGoing = {});

// GLASS.ATBDATE; an empty date when the settings record cannot be read.
runtime::Date AgedTrialBalanceDate();

}  // namespace clients
