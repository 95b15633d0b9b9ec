#pragma once
// A contract's money is the money of the orders and allocation rows it
// holds. JOB.CREDIT ("Payments:") is the sum of CREDIT over the allocation
// rows that carry the contract's number (the Payments page's rows); JOB.BAL
// ("Balance:") is what its invoices ask less that: each of its orders,
// once invoiced, at its gross total (tax and delivery charge included, as
// the invoice's own BAL counts it), less CREDIT, so goods and payments are
// both counted with tax.
//
// Whatever moves money through a row, or a row or an order into or out of
// a contract (an allocation made, changed or deleted, a dishonour, an
// order imported, removed or transferred to another client), moves both
// figures here, in its own change; the statistics' calculation re-totals
// both from the rows (ContractMoneyOf).
#include <cstdint>
#include <optional>
#include <string>

namespace pel3dll {
class ScopedChange;
}

namespace didodevo {
class JOB;
class INVOICE;
class DELIVERY;

// The contract numbered jobRef held in change (rank kBalance) on jobs,
// which is put in order "jobref". 0 when jobRef is 0 or no such contract
// is on file (there is nothing to move), and when the lock was refused
// (the change has then ended).
uint32_t HoldContract(pel3dll::ScopedChange& change, JOB& jobs, double jobRef);

// Moves contract record rec by credit paid in through one of its rows:
// CREDIT up by it, BAL down by it. REQUIRES: rec held in change on jobs.
// False when refused.
bool MoveContractCredit(pel3dll::ScopedChange& change, JOB& jobs, uint32_t rec, double credit);

// What the order order stands on asks of its contract: its gross total to
// the cent once invoiced (PRINTEDI set), nothing before.
double ContractGross(INVOICE& order);

// Puts the order (its record in orders) and every row of it (its items and
// its allocation rows, by "DORDER" on rows) into contract jobRef (0: into
// none), with the money each takes along: a row's CREDIT leaves the
// contract the row carried, the order's gross the contract its header
// carried, and both join jobRef. Each contract it leaves or joins is
// counted again from its rows as they will stand (ContractMoneyOf), its
// CREDIT and BAL written so. Every record is held before the first write;
// a contract not on file is not written. False when refused (the change
// has then ended).
bool MoveOrderToContract(pel3dll::ScopedChange& change, INVOICE& orders, uint32_t orderRecord, DELIVERY& rows,
                         JOB& jobs, double jobRef);

// A contract's money as its rows hold it now: credit over the live
// allocation rows that carry jobRef ("JOBPAY" of DELIVERY), gross over its
// live orders ("JOBREF" of INVOICE) that are invoiced. Empty, with why set
// to the refusal, when a table could not be used or a walk failed.
struct ContractMoney {
  double credit = 0;
  double gross = 0;
};
std::optional<ContractMoney> ContractMoneyOf(double jobRef, std::string* why = nullptr);

}  // namespace didodevo
