#include "didodevo/accounts/allocation_service.h"

#include <algorithm>

#include "didodevo/accounts/payment_rules.h"
#include "didodevo/business/app_getters.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/quotes/contract_money.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/orders/order_account.h"
#include "helpers/pel3dll/counters.h"
#include "helpers/pel3dll/record_lock.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/read_failure.h"

namespace didodevo::accounts {

namespace {

using pel3dll::Rank;
using runtime::Value;

double Cents(double v) { return runtime::Round(v, 2); }

}  // namespace

AllocationService::AllocationService(pel3dll::ScopedChange& change) : change_(change) {}

uint32_t PayingAccountRecord(didodevo::CLIENTLOOKUP& clients, didodevo::COMPANYPARENT& accounts, double clientRef) {
  if (!clients.setOrder("CLREF") || !clients.seek(Value(clientRef)) || clients.eof()) return 0;
  const double account = didodevo::PayingAccountRef(clients);
  if (!accounts.setOrder("CLREF") || !accounts.seek(Value(account)) || accounts.eof()) return 0;
  return accounts.recNo();
}

uint32_t AllocationService::PayingAccount(double clientRef) {
  return PayingAccountRecord(clients_, accounts_, clientRef);
}

std::optional<AllocationTarget> AllocationService::Find(double order, std::string* why) {
  AllocationTarget t;
  t.order = order;
  if (!invoices_.setOrder("IORDER") || !invoices_.seek(Value(order)) || invoices_.eof()) {
    if (why) *why = runtime::NTrim(order) + " not found";
    return std::nullopt;
  }
  t.invoice = invoices_.recNo();
  t.jobref = Num(invoices_, "JOBREF");
  t.account = PayingAccount(Num(invoices_, "CLIENTREF"));
  if (t.account == 0) {
    if (why) *why = kClientNotFound;
    return std::nullopt;
  }
  SetContract(t, t.jobref);
  return t;
}

std::optional<AllocationTarget> AllocationService::FindForRow(uint32_t row, std::string* why) {
  if (!rows_.goTo(row) || rows_.eof() || rows_.deleted()) return std::nullopt;
  const double jobref = Num(rows_, "JOBREF");
  std::optional<AllocationTarget> t = Find(Num(rows_, "ORDER"), why);
  if (t) SetContract(*t, jobref);
  return t;
}

void AllocationService::SetContract(AllocationTarget& t, double jobref) {
  t.jobref = jobref;
  t.job = 0;
  if (jobref != 0 && jobs_.setOrder("jobref") && jobs_.seek(Value(jobref)) && !jobs_.eof()) t.job = jobs_.recNo();
}

bool AllocationService::HoldPayment(uint32_t payRec) {
  if (change_.lock(payments_, payRec, Rank::kHeader) == 0) return false;
  payRec_ = payRec;
  (void)payments_.goTo(payRec);
  allocated_ = Cents(Num(payments_, "ALLOCATED"));
  return true;
}

bool AllocationService::Hold(const AllocationTarget& t) {
  if (t.invoice != 0 && change_.lock(invoices_, t.invoice, Rank::kHeader) == 0) return false;
  if (change_.lock(accounts_, t.account, Rank::kBalance) == 0) return false;
  if (t.job != 0 && change_.lock(jobs_, t.job, Rank::kBalance) == 0) return false;
  if (t.invoice == 0) return true;
  // Decided on the invoice as held, not as it was found.
  (void)invoices_.goTo(t.invoice);
  if (invoices_.eof() || invoices_.deleted()) {
    change_.fail(xbase::Status::Error("Invoice " + runtime::NTrim(t.order) +
                                      " Was Deleted By Another Workstation - Not Allocated"));
    return false;
  }
  const uint32_t now = PayingAccount(Num(invoices_, "CLIENTREF"));
  if (now != t.account) {
    const double ref = now != 0 && accounts_.goTo(now) ? Num(accounts_, "CLIENTREF") : 0;
    change_.fail(xbase::Status::Error(MovedInvoiceText(t.order, ref)));
    return false;
  }
  return true;
}

std::string AllocationService::PayerRefusal(const AllocationTarget& t, double payerRef) {
  if (t.invoice == 0) return {};
  const uint32_t payer = PayingAccount(payerRef);
  if (payer == t.account) return {};
  const double ref = accounts_.goTo(t.account) ? Num(accounts_, "CLIENTREF") : 0;
  return MovedInvoiceText(t.order, ref);
}

std::string MovedInvoiceText(double order, double accountRef) {
  return "Invoice " + runtime::NTrim(order) + " Is Now On The Account Of Client " + runtime::NTrim(accountRef) +
         " - Not Allocated";
}

double AllocationService::BalanceNow(const AllocationTarget& t) {
  if (t.invoice == 0 || !invoices_.goTo(t.invoice)) return 0;
  return Cents(Num(invoices_, "BAL"));
}

uint32_t AllocationService::NewRow(double payRef, const Value& date, const AllocationTarget& t) {
  const uint32_t row = change_.append(rows_, Rank::kItem);
  if (row == 0) return 0;
  change_.put(rows_, row, "PAYREF", Value(payRef));
  change_.put(rows_, row, "DELDATE", date);
  change_.put(rows_, row, "TRANTYPE", Value(1.0));
  change_.put(rows_, row, "ORDER", Value(t.order));
  change_.put(rows_, row, "JOBREF", Value(t.jobref));
  return change_ ? row : 0;
}

bool AllocationService::HoldRow(uint32_t row) { return change_.lock(rows_, row, Rank::kItem) != 0; }

bool AllocationService::SetCredit(uint32_t row, const AllocationTarget& t, double credit) {
  if (!change_ || payRec_ == 0) return false;
  if (!rows_.goTo(row)) return false;
  const double d = Cents(Cents(credit) - Cents(Num(rows_, "CREDIT")));
  // The row and, through it, the invoice's PAID and BAL. A payment within
  // cents of the invoice settles it through its tax (TOTALSET's write-off):
  // the invoice's value moves, and the account with it.
  const bool invoice = t.invoice != 0 && invoices_.goTo(t.invoice);
  const double before = invoice ? invoices_.BalanceAmount() : 0;
  if (!rows_.PAYBALANCE(Cents(credit), invoice ? &invoices_ : nullptr, &change_)) return false;
  // A write-off stands only while the payment that made it does: the
  // invoice's tax as printed comes back before the new credit is judged.
  if (invoice && d != 0 &&
      !(invoices_.goTo(t.invoice) && change_.wrote(invoices_.TotalSetAt(didodevo::GSTRATE()), invoices_)))
    return false;
  if (invoice) {
    (void)accounts_.goTo(t.account);
    if (!orders::FollowOrderValue(change_, invoices_, t.invoice, before, &accounts_)) return false;
  }
  if (d == 0) return change_.ok();
  allocated_ = Cents(allocated_ + d);
  if (!change_.put(payments_, payRec_, "ALLOCATED", Value(allocated_))) return false;
  // The paying account moves by the measure Balance Account uses: the
  // credit aged from the invoice's date (booked and deposit while it is
  // not invoiced), in the as-at figures only when paid by the balance date,
  // so a fresh Balance Account changes nothing.
  runtime::Date printed;
  if (t.invoice != 0 && invoices_.goTo(t.invoice)) {
    const Value v = invoices_.fieldGet("PRINTEDI");
    if (v.isDate()) printed = v.date();
  }
  const Value paidValue = rows_.goTo(row) ? rows_.fieldGet("DELDATE") : Value();
  const runtime::Date paid = paidValue.isDate() ? paidValue.date() : runtime::Date();
  const runtime::Date asAt = BalanceDate();
  (void)accounts_.goTo(t.account);
  if (!change_.wrote(accounts_.AGECREDITAMOUNT(d, printed, paid, asAt), accounts_)) return false;
  if (t.job != 0 && !didodevo::MoveContractCredit(change_, jobs_, t.job, d)) return false;
  return change_.ok();
}

runtime::Date AllocationService::BalanceDate() {
  if (!asAt_) asAt_ = didodevo::AgedBalanceDate();
  return *asAt_;
}

bool AllocationService::RemoveRow(uint32_t row, const AllocationTarget& t) {
  if (!SetCredit(row, t, 0)) return false;
  return change_.deleteRecord(rows_, row);
}

namespace {

// The live rows of payRef that a walk of DPAYREF gives; false when the walk
// failed.
bool TagRowsOf(didodevo::DELIVERY& rows, double payRef, std::vector<AllocationRow>* out) {
  out->clear();
  if (!rows.setOrder("DPAYREF")) return false;
  if (rows.seek(Value(payRef))) {
    for (; !rows.eof() && Num(rows, "PAYREF") == payRef; (void)rows.skip(1)) {
      if (rows.deleted()) continue;
      out->push_back({rows.recNo(), Num(rows, "ORDER"), Num(rows, "CREDIT"), Num(rows, "JOBREF")});
    }
  }
  return pel3dll::WalkFailureText(rows).empty();
}

// Whether record rec is a live row of payRef as it stands now.
bool LiveRowOf(didodevo::DELIVERY& rows, uint32_t rec, double payRef) {
  return rows.goTo(rec) && !rows.eof() && !rows.deleted() && Num(rows, "PAYREF") == payRef;
}

// The refusal of rows that could not be read.
std::string UnreadText(didodevo::DELIVERY& rows) {
  if (!rows.isOpen()) return pel3dll::NotOpenText(rows);
  if (std::string text = pel3dll::WalkFailureText(rows); !text.empty()) return text;
  return pel3dll::ReadFailureText();
}

// The rows of payRef the tag gives, confirmed against held, its live rows
// as a pass over the table found them before the walk.
std::optional<std::vector<AllocationRow>> Confirmed(didodevo::DELIVERY& rows, double payRef,
                                                    const std::vector<uint32_t>& held, std::string* why) {
  std::vector<AllocationRow> found;
  if (!TagRowsOf(rows, payRef, &found)) {
    *why = UnreadText(rows);
    return std::nullopt;
  }
  std::vector<uint32_t> given;
  for (const AllocationRow& r : found) given.push_back(r.rec);
  std::sort(given.begin(), given.end());
  for (const uint32_t rec : held) {
    if (std::binary_search(given.begin(), given.end(), rec) || !LiveRowOf(rows, rec, payRef)) continue;
    // Not while a writer may be between the row and its keys: the row is
    // its change's, still to come.
    if (rows.table().noteEntryLacking("DPAYREF", rec)) break;
  }
  if (xbase::IsFailedRead(rows.status())) {
    *why = UnreadText(rows);
    return std::nullopt;
  }
  return found;
}

}  // namespace

std::optional<std::vector<AllocationRow>> AllocationRowsOf(didodevo::DELIVERY& rows, double payRef, std::string* why) {
  why->clear();
  if (payRef == 0) return std::vector<AllocationRow>{};
  // The rows first, the tag after: a row appended between the two is in
  // the tag's answer, and one deleted between them is looked at again.
  std::vector<uint32_t> held;
  if (!rows.isOpen() || !rows.table().recordsWhere("PAYREF = " + runtime::NTrim(payRef), &held).ok()) {
    *why = UnreadText(rows);
    return std::nullopt;
  }
  return Confirmed(rows, payRef, held, why);
}

std::optional<std::vector<AllocationRow>> AllocationRowReader::Of(double payRef, std::string* why) {
  why->clear();
  if (payRef == 0) return std::vector<AllocationRow>{};
  if (!passed_) {
    std::vector<uint32_t> all;
    if (!rows_.isOpen() || !rows_.table().recordsWhere("PAYREF <> 0", &all).ok()) {
      *why = UnreadText(rows_);
      return std::nullopt;
    }
    for (const uint32_t rec : all) {
      if (!rows_.goTo(rec)) {
        *why = UnreadText(rows_);
        return std::nullopt;
      }
      held_[Num(rows_, "PAYREF")].push_back(rec);
    }
    passed_ = true;
  }
  const auto at = held_.find(payRef);
  return Confirmed(rows_, payRef, at == held_.end() ? std::vector<uint32_t>{} : at->second, why);
}

uint32_t AppendNumberedPayment(pel3dll::ScopedChange& change, didodevo::PAYMENT& payments, didodevo::GLASS& settings,
                               double* number) {
  const uint32_t pay = change.append(payments, Rank::kHeader);
  if (!change) return 0;
  std::string refusal;
  *number = static_cast<double>(pel3dll::GetNextReference(settings, "PAYREF", &refusal));
  if (*number <= 0) {
    change.fail(xbase::Status::Error(refusal.empty() ? "Unable to Update Counter PAYREF" : refusal));
    (void)change.commit();
    return 0;
  }
  if (!change.wrote(true, settings)) return 0;
  change.put(payments, pay, "PAYREF", Value(*number));
  return pay;
}

}  // namespace didodevo::accounts
