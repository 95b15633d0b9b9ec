/*
 * Works out what a contract has been paid and still owes, and keeps its CREDIT and BAL right when
 * money or a whole order moves. A single payment shifts the stored figures by its amount, while
 * moving an order recounts every contract involved from its rows. The move runs in a fixed
 * sequence: lock the order and its rows, read what they carry, lock the contracts, count, and only
 * then write. All locks and writes go through the caller's ScopedChange, and a refusal ends the
 * work with false.
 */
#include "didodevo/data/quotes/contract_money.h"

#include <map>
#include <vector>

#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/quotes/job.h"
#include "helpers/pel3dll/record_lock.h"
#include "helpers/pel3dll/scoped_change.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo {

namespace {

using pel3dll::Rank;
using runtime::Value;

double Cents(double v) { return runtime::Round(v, 2); }

}  // namespace

uint32_t HoldContract(pel3dll::ScopedChange& change, JOB& jobs, double jobRef) {
  if (jobRef == 0 || !change) return 0;
  // The number is compared again after the seek, so a record with another number is never locked.
  if (!jobs.setOrder("jobref") || !jobs.seek(Value(jobRef)) || jobs.eof() || Num(jobs, "JOBREF") != jobRef) return 0;
  return change.lock(jobs, jobs.recNo(), Rank::kBalance);
}

bool MoveContractCredit(pel3dll::ScopedChange& change, JOB& jobs, uint32_t rec, double credit) {
  if (!change || rec == 0 || !jobs.goTo(rec)) return false;
  const double paid = Cents(credit);
  // The test comes after rounding, so a credit of 0.004 writes nothing and still succeeds. A
  // credit of 25 takes CREDIT 100 and BAL 300 to 125 and 275.
  if (paid == 0) return true;
  return change.put(jobs, rec, "CREDIT", Value(Cents(Num(jobs, "CREDIT") + paid))) &&
         change.put(jobs, rec, "BAL", Value(Cents(Num(jobs, "BAL") - paid)));
}

double ContractGross(INVOICE& order) {
  if (order.eof() || DateOf(order, "PRINTEDI").isBlank()) return 0;
  return order.BalanceAmount();
}

bool MoveOrderToContract(pel3dll::ScopedChange& change, INVOICE& orders, uint32_t orderRecord, DELIVERY& rows,
                         JOB& jobs, double jobRef) {
  if (!change.lock(orders, orderRecord, Rank::kHeader)) return false;
  const double order = Num(orders, "ORDER");
  const double headerWas = Num(orders, "JOBREF");
  const double gross = ContractGross(orders);
  std::vector<uint32_t> recs;
  if (order != 0 && rows.setOrder("DORDER") && rows.seek(Value(order))) {
    // Record numbers are collected first and the rows locked afterwards, so locking does not
    // disturb the walk along the order.
    for (; !rows.eof() && Num(rows, "ORDER") == order; rows.skip(1)) recs.push_back(rows.recNo());
  }
  if (!change.walked(rows)) return false;
  for (uint32_t r : recs) {
    if (!change.lock(rows, r, Rank::kItem)) return false;
  }
  // Read under the locks: what each row carries and pays now.
  std::map<double, double> carried;  // contract -> the order's credit its rows carry there
  double paid = 0;
  for (uint32_t r : recs) {
    // Only rows with a PAYREF count as payments. Item rows add nothing here, but they stay in recs
    // and still get the new JOBREF.
    if (!rows.goTo(r) || rows.deleted() || Num(rows, "PAYREF") == 0) continue;
    const double credit = Num(rows, "CREDIT");
    carried[Num(rows, "JOBREF")] += credit;
    paid += credit;
  }
  // Every contract the order's money leaves or joins, held before the
  // first write, so that no allocation on it commits while it is counted.
  std::map<double, uint32_t> held;
  const auto hold = [&](double ref) {
    if (ref == 0 || held.count(ref) != 0) return true;
    // HoldContract gives 0 both for a contract not on file and for a refused lock, and change.ok()
    // tells them apart. A missing contract stays in the map as 0, so it is not sought twice and is
    // skipped when counting.
    held[ref] = HoldContract(change, jobs, ref);
    return change.ok();
  };
  if (!hold(jobRef) || !hold(headerWas)) return false;
  for (const auto& [ref, credit] : carried) {
    if (!hold(ref)) return false;
  }
  // Each contract counted again from its rows as they will stand: the
  // order's money out of the ones it leaves and into the one it joins, so
  // a figure left behind by an order invoiced since the last calculation
  // does not go with it.
  struct Figures {
    uint32_t rec;
    double credit, bal;
  };
  std::vector<Figures> figures;
  for (const auto& [ref, rec] : held) {
    if (rec == 0) continue;
    std::string why;
    // Counted before the first write, so the totals still show the order and its payments where
    // they were. The sums below rely on that.
    const std::optional<ContractMoney> money = ContractMoneyOf(ref, &why);
    if (!money) {
      change.fail(xbase::Status::Error(why));
      return false;
    }
    // Take an order of gross 110 with 40 paid. A contract it leaves with gross 500 and credit 200
    // ends at credit 160 and BAL 390 - 160 = 230. One it joins with gross 300 and credit 100 ends
    // at credit 140 and BAL 410 - 140 = 270. When old and new contract are the same, the amounts
    // go out and come back in.
    double credit = money->credit - carried[ref], asked = money->gross - (headerWas == ref ? gross : 0);
    if (ref == jobRef) credit += paid, asked += gross;
    figures.push_back({rec, Cents(credit), Cents(asked - credit)});
  }
  for (uint32_t r : recs) {
    if (!change.put(rows, r, "JOBREF", Value(jobRef))) return false;
  }
  if (!change.put(orders, orderRecord, "JOBREF", Value(jobRef))) return false;
  for (const Figures& f : figures) {
    if (!change.put(jobs, f.rec, "CREDIT", Value(f.credit)) || !change.put(jobs, f.rec, "BAL", Value(f.bal)))
      return false;
  }
  (void)orders.goTo(orderRecord);
  return change.ok();
}

// Opens tables of its own, so the record positions of the caller's tables are not disturbed.
std::optional<ContractMoney> ContractMoneyOf(double jobRef, std::string* why) {
  ContractMoney money;
  if (jobRef == 0) return money;
  INVOICE orders;
  DELIVERY rows;
  for (const pel3dll::TableRef t : {pel3dll::TableRef(orders), pel3dll::TableRef(rows)}) {
    // A table can pass this check without being open, so each walk below tests isOpen first and an
    // unopened table adds nothing.
    if (pel3dll::OpenOrAbsent(t)) continue;
    if (why) *why = pel3dll::NotOpenText(t);
    return std::nullopt;
  }
  const auto unread = [why](const pel3dll::TableRef& t) {
    // An empty text means the walk ran to its end. Otherwise the sum may be cut short, and no
    // figure is returned rather than a partial one.
    std::string text = pel3dll::WalkFailureText(t);
    if (!text.empty() && why) *why = text;
    return !text.empty();
  };
  if (orders.isOpen() && orders.setOrder("JOBREF") && orders.seek(Value(jobRef))) {
    for (; !orders.eof() && Num(orders, "JOBREF") == jobRef; orders.skip(1))
      if (!orders.deleted()) money.gross += ContractGross(orders);
  }
  if (unread(orders)) return std::nullopt;
  if (rows.isOpen() && rows.setOrder("JOBPAY") && rows.seek(Value(jobRef))) {
    for (; !rows.eof() && Num(rows, "JOBREF") == jobRef; rows.skip(1))
      if (!rows.deleted() && Num(rows, "PAYREF") != 0) money.credit += Num(rows, "CREDIT");
  }
  if (unread(rows)) return std::nullopt;
  money.credit = Cents(money.credit);
  money.gross = Cents(money.gross);
  return money;
}

}  // namespace didodevo
