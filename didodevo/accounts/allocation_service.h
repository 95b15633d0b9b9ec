#pragma once
// AllocationService: the one way money moves through allocation rows.
//
// Setting an allocation row's CREDIT from c to c + d keeps five totals in
// step: the row itself; through the row, the invoice's PAID (and BAL); the
// payment's ALLOCATED; the paying account's balances, which fall by d by the
// measure Balance Account uses (aged from the invoice's date against the aged
// trial balance date, GLASS.ATBDATE or today when none is set; booked and
// deposit while the invoice is not yet printed); and,
// for a row on a contract, JOB.CREDIT up by d and JOB.BAL down by it
// (MoveContractCredit). Allocating, changing, deleting, dishonouring and speed posting all
// move money through SetCredit, so the five agree whatever the path.
//
// The paying account is one rule for every path (PayingAccountRef, which
// booking and invoicing use too): the invoice client's PARENT when it is
// set, else that client. Money given back goes to the
// account the rule names now, the same account that took it.
//
// The service works inside the caller's change: Find looks up without a
// lock, Hold and HoldPayment take the locks (all before the first write),
// and the caller commits. The service owns its table objects; a caller that
// appends or writes records of these files in the same change does it
// through the objects the service hands out.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/quotes/job.h"
#include "didodevo/data/settings/glass.h"
#include "helpers/pel3dll/scoped_change.h"
#include "platform/runtime/value.h"

namespace didodevo::accounts {

// What one allocation row moves, by record number.
struct AllocationTarget {
  double order = 0;      // the invoice
  double jobref = 0;     // its contract; 0 none
  uint32_t invoice = 0;  // INVOICE record; 0 when gone (a dishonour still reverses)
  uint32_t account = 0;  // the paying account's CLIENT record
  uint32_t job = 0;      // JOB record; 0 when none or not on file
};

class AllocationService {
 public:
  explicit AllocationService(pel3dll::ScopedChange& change);

  // The record of clientRef's paying account; 0 when the client or its
  // account is not on file.
  uint32_t PayingAccount(double clientRef);
  // The invoice order with its paying account and contract (the invoice's
  // JOBREF), unlocked. Empty, with why set to the reason ("<order> not
  // found", kClientNotFound), when either is not on file.
  std::optional<AllocationTarget> Find(double order, std::string* why = nullptr);
  // The same for an existing row: its ORDER, and its own JOBREF (the
  // contract its credit went to).
  std::optional<AllocationTarget> FindForRow(uint32_t row, std::string* why = nullptr);

  // Points t at contract jobref (0 none); t.job 0 when not on file.
  void SetContract(AllocationTarget& t, double jobref);

  // Locks the payment record; from here its ALLOCATED moves with every
  // SetCredit. False when refused (the change has ended).
  bool HoldPayment(uint32_t payRec);
  // Locks the invoice, the paying account and the contract. The invoice is
  // judged as held: one deleted since, or paid now on another account than
  // the one Find gave (transferred, or its client's head office changed
  // since), ends the change, told (MovedInvoiceText).
  bool Hold(const AllocationTarget& t);
  // After Hold(t): why money of a payment of client payerRef may not go to
  // t's invoice, as held: its paying account is not the payer's (the
  // invoice another workstation transferred since it was listed). Empty
  // when it may; then nothing is told or ended, the caller decides.
  std::string PayerRefusal(const AllocationTarget& t, double payerRef);
  // The invoice's BAL as the held record has it now.
  double BalanceNow(const AllocationTarget& t);

  // Appends an allocation row of payRef on t's invoice and contract, dated
  // date, with no credit yet. 0 when refused.
  uint32_t NewRow(double payRef, const runtime::Value& date, const AllocationTarget& t);
  // Sets row's CREDIT to credit and moves the other four totals by the
  // difference. REQUIRES: HoldPayment and Hold(t) done; row held (NewRow,
  // or HoldRow).
  bool SetCredit(uint32_t row, const AllocationTarget& t, double credit);
  // Locks an existing row.
  bool HoldRow(uint32_t row);
  // SetCredit(row, t, 0), then the row deleted.
  bool RemoveRow(uint32_t row, const AllocationTarget& t);

  // The date the paying account's balances are aged against: GLASS.ATBDATE,
  // today when none is set.
  runtime::Date BalanceDate();

  // The held payment's ALLOCATED as the moves so far leave it.
  double Allocated() const { return allocated_; }

  didodevo::PAYMENT& payments() { return payments_; }
  didodevo::DELIVERY& rows() { return rows_; }
  didodevo::INVOICE& invoices() { return invoices_; }
  didodevo::COMPANYPARENT& accounts() { return accounts_; }

 private:
  pel3dll::ScopedChange& change_;
  didodevo::PAYMENT payments_;
  didodevo::DELIVERY rows_;
  didodevo::INVOICE invoices_;
  didodevo::CLIENTLOOKUP clients_;
  didodevo::COMPANYPARENT accounts_;
  didodevo::JOBLOOKUP jobs_;
  uint32_t payRec_ = 0;
  double allocated_ = 0;
  std::optional<runtime::Date> asAt_;
};

// "Invoice N Is Now On The Account Of Client A - Not Allocated": an
// invoice whose money another workstation moved to account A meanwhile.
std::string MovedInvoiceText(double order, double accountRef);

// The record of clientRef's paying account in accounts, found through
// clients; 0 when the client or its account is not on file.
uint32_t PayingAccountRecord(didodevo::CLIENTLOOKUP& clients, didodevo::COMPANYPARENT& accounts, double clientRef);

// Every allocation row of payRef (record numbers, in the order of
// "DPAYREF"), deleted ones left out, confirmed from DELIVERY's own rows. The
// tag has a FOR condition, so the engine cannot count it against its table
// and an entry it lacks (a row another program wrote with the index closed)
// would read as a row not there: a dishonour would take back part of the
// payment, a Balance set ALLOCATED short of its rows. So the tag's answer is
// compared with one pass over the rows in record order (PAYREF the
// payment's), and a live row it did not give is damage noted at the
// failed-read door naming DELIVERY and the tag, so that nothing the command
// writes, prints or sends goes out. Empty, with why set to the refusal
// (ReadFailureText's words), when a read failed or the tag lacks a row; the
// rows, none perhaps, otherwise. Every reader that moves money, deletes or
// prints on a payment's rows asks here.
struct AllocationRow {
  uint32_t rec = 0;
  double order = 0;
  double credit = 0;
  double jobref = 0;
};
std::optional<std::vector<AllocationRow>> AllocationRowsOf(didodevo::DELIVERY& rows, double payRef, std::string* why);

// AllocationRowsOf for the many payments of one command (a bulk
// re-allocation, a purge, the trial balance): one pass over DELIVERY's rows
// serves them all, made at the first question, and each answer is confirmed
// against it as above. A row the command or another workstation wrote
// since is the tag's to give; one it deleted since is looked at again.
class AllocationRowReader {
 public:
  explicit AllocationRowReader(didodevo::DELIVERY& rows) : rows_(rows) {}
  std::optional<std::vector<AllocationRow>> Of(double payRef, std::string* why);

 private:
  didodevo::DELIVERY& rows_;
  bool passed_ = false;
  std::map<double, std::vector<uint32_t>> held_;  // PAYREF -> its live rows, in record order
};

// Appends a payment row to `payments` and gives it the next payment number
// (PAYREF) from the settings record, which the change holds already; the
// caller fills in the rest. The row's record number, with the number in
// *number; 0 when the append or the counter was refused (a refused counter
// leaves the change failed with its refusal, nothing written).
uint32_t AppendNumberedPayment(pel3dll::ScopedChange& change, didodevo::PAYMENT& payments, didodevo::GLASS& settings,
                               double* number);

}  // namespace didodevo::accounts
