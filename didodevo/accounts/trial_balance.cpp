/*
 * Works out what clients owed at a chosen date, stores it on their records and later lists the
 * stored figures. PostTrialBalance calls ClientFigures for each client that passes the filter,
 * sums the results by the record that takes them and writes them in one change under locks.
 * ListTrialBalance works out no ageing itself: it copies the stored columns into the work table,
 * so a posting must come first, and reads payments just for the latest one. Errors in reading
 * travel as text in unread, and no figure may be used until that text is found empty.
 */
#include "didodevo/accounts/trial_balance.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <vector>

#include "didodevo/accounts/money_rights.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/client_rules.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/reports/repatb.h"
#include "didodevo/data/settings/glass.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/scoped_change.h"
#include "helpers/pel3dll/paths.h"
#include "helpers/pel3dll/record_lock.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/change_journal.h"

namespace didodevo::accounts {

namespace {

using pel3dll::Rank;
using runtime::Date;
using runtime::Value;

// Balances go through this before they are compared with zero, so that what is left of 0.1 + 0.2 -
// 0.3 counts as nothing.
double Cents(double v) { return runtime::Round(v, 2); }

using didodevo::DateOf;

// Blank counts as on or before, for DELDATE and INVDATE alike.
bool OnOrBefore(Date d, Date atb) { return d.isBlank() || d <= atb; }

std::string MarkerPath() { return pel3dll::SetDataPath() + kAtbMarker; }

}  // namespace

// Joins a branch's figures to those of its parent account. Every field has to be summed here: one
// left out would drop out of the posting, because PostTrialBalance gathers all its figures through
// this operator.
AtbFigures& AtbFigures::operator+=(const AtbFigures& o) {
  current += o.current;
  days30 += o.days30;
  days60 += o.days60;
  days90 += o.days90;
  for (size_t i = 0; i < months.size(); ++i) months[i] += o.months[i];
  booked += o.booked;
  deposit += o.deposit;
  notAllocated += o.notAllocated;
  nowCurrent += o.nowCurrent;
  nowDays30 += o.nowDays30;
  nowDays60 += o.nowDays60;
  nowDays90 += o.nowDays90;
  return *this;
}

// A type other than 0 and 1 passes only when neither flag is set.
bool PassesAtbFilter(int custType, bool tradeOnly, bool retailOnly) {
  if (tradeOnly && custType != 0) return false;
  if (retailOnly && custType != 1) return false;
  return true;
}

// A negative balance is aged like a positive one. An age below zero counts as current, which is
// how an invoice printed after the date gets its place in the real-time figures.
void AddAged(AtbFigures& f, double balance, int age) {
  balance = Cents(balance);
  if (balance == 0) return;
  if (age <= 0) {
    f.current += balance;
  } else if (age == 1) {
    f.days30 += balance;
  } else if (age == 2) {
    f.days60 += balance;
  } else {
    f.days90 += balance;
    // Ages 3 to 7 map to slots 0 to 4, and older ones share the last: age 4 goes to slot 1, age 9
    // is held at 7 and goes to slot 4. The amount is in days90 as well, so months is a split of
    // that total and must not be added to it.
    f.months[static_cast<size_t>(std::min(age, 7) - 3)] += balance;
  }
}

// Opens the tables for this one call. The local text stands in when the caller gives no unread,
// because the other overload writes through the pointer unchecked; the reason for a failure is
// then lost to the caller.
AtbFigures ClientFigures(double clientRef, Date atb, std::string* unread) {
  std::string why;
  AtbTables tables;
  return ClientFigures(tables, clientRef, atb, unread == nullptr ? &why : unread);
}

// Walks the client's invoices, with the allocation rows of each, and then the client's payments.
// Each return on a failure hands back figures built in part, with the reason in unread.
AtbFigures ClientFigures(AtbTables& tables, double clientRef, Date atb, std::string* unread) {
  AtbFigures f;
  unread->clear();
  didodevo::INVOICE& inv = tables.invoices;
  didodevo::DELIVERY& rows = tables.rows;
  didodevo::PAYMENT& pay = tables.payments;
  // Figures read from a table that cannot be used would be taken for none.
  for (const pel3dll::TableRef t : {pel3dll::TableRef(inv), pel3dll::TableRef(rows), pel3dll::TableRef(pay)}) {
    if (pel3dll::OpenOrAbsent(t)) continue;
    *unread = pel3dll::NotOpenText(t);
    return f;
  }
  // The walk of rows just ended, when it failed: why.
  const auto failed = [&](pel3dll::TableRef t) {
    *unread = pel3dll::WalkFailureText(t);
    return !unread->empty();
  };
  // The reference as six characters, the form in which both indexes are searched. The same text
  // ends each walk, when a row of another client comes up.
  const std::string key = runtime::Str(clientRef, 6);
  if (inv.setOrder("ICLIDATE") && inv.seek(Value(key), true)) {
    for (; !inv.eof() && runtime::Str(Num(inv, "CLIENTREF"), 6) == key; (void)inv.skip(1)) {
      if (inv.deleted()) continue;
      const Date printed = DateOf(inv, "PRINTEDI");
      const double order = Num(inv, "ORDER");
      if (printed.isBlank()) {
        // Booked by the measure of booking, invoicing and Balance Account:
        // the value before tax less what is already allocated to it.
        // What was paid on it by the date is the deposit, on the account
        // that pays for the order, whoever paid it.
        f.booked += inv.BalanceAmount();
        if (rows.setOrder("DORDER") && rows.seek(Value(order))) {
          for (; !rows.eof() && Num(rows, "ORDER") == order; (void)rows.skip(1)) {
            if (rows.deleted() || Num(rows, "PAYREF") == 0) continue;
            // Booked falls by every allocation whatever its date, the deposit grows just by those
            // made by the date. With a BalanceAmount of 500, 100 paid before the date and 50 after
            // it, booked is 350 and the deposit 100.
            f.booked -= Num(rows, "CREDIT");
            if (OnOrBefore(DateOf(rows, "DELDATE"), atb)) f.deposit += Num(rows, "CREDIT");
          }
        }
        // Asked after each walk, because a walk that breaks off ends its loop just as a complete
        // one does.
        if (failed(rows)) return f;
        continue;
      }
      // Splits the allocations at the date: paid serves the figures as at the date, both together
      // the real-time ones. A row with a blank DELDATE counts in paid.
      double paid = 0, paidSince = 0;
      if (rows.setOrder("DORDER") && rows.seek(Value(order))) {
        for (; !rows.eof() && Num(rows, "ORDER") == order; (void)rows.skip(1)) {
          if (rows.deleted() || Num(rows, "PAYREF") == 0) continue;
          (OnOrBefore(DateOf(rows, "DELDATE"), atb) ? paid : paidSince) += Num(rows, "CREDIT");
        }
      }
      if (failed(rows)) return f;
      // Printed after the date: what was paid on it by then is still a deposit.
      if (printed > atb) f.deposit += paid;
      // Stands after the deposit line on purpose of order: an invoice with NCRREF set adds no
      // balance to any period, but what was paid on it before a later printing is already in the
      // deposit.
      if (Num(inv, "NCRREF") != 0) continue;
      const double gross = runtime::Round(inv.DEBITGROSS(), 2);
      const int age = didodevo::MonthsBetween(printed, atb);
      // With a gross of 330, 100 paid by the date and 230 since, 230 is aged here and nothing
      // below. An invoice printed after the date is left out here but still enters the real-time
      // figures.
      if (printed <= atb) AddAged(f, Cents(gross - paid), age);
      // Collected apart so that AddAged can be used again without touching the figures as at the
      // date. Its month split is dropped, as the real-time figures have none.
      AtbFigures now;
      AddAged(now, Cents(gross - paid - paidSince), age);
      f.nowCurrent += now.current;
      f.nowDays30 += now.days30;
      f.nowDays60 += now.days60;
      f.nowDays90 += now.days90;
    }
  }
  if (failed(inv)) return f;
  if (pay.setOrder("PCREF") && pay.seek(Value(key), true)) {
    for (; !pay.eof() && runtime::Str(Num(pay, "CLIENTREF"), 6) == key; (void)pay.skip(1)) {
      // OnOrBefore lets a blank date through, hence the separate test: an undated payment is not
      // counted, although an undated allocation row is.
      if (pay.deleted() || !OnOrBefore(DateOf(pay, "PAYDATE"), atb) || DateOf(pay, "PAYDATE").isBlank()) continue;
      f.notAllocated += Num(pay, "AMOUNT");
      // No result means the rows could not be read, which is different from a payment with no
      // rows; the latter stays wholly unallocated. A payment of 500 with rows of 300 and 150 adds
      // 50. The credits are taken off with no test of their dates here.
      const std::optional<std::vector<AllocationRow>> allocated = tables.allocations.Of(Num(pay, "PAYREF"), unread);
      if (!allocated) return f;
      for (const AllocationRow& r : *allocated) f.notAllocated -= r.credit;
    }
  }
  (void)failed(pay);
  // The payment walk may have failed too, so the caller must look at unread before using these
  // figures.
  return f;
}

namespace {
std::string AtbWhat(runtime::Date atb) { return "As at " + runtime::DTOC(atb); }

// A posting the disk could not take (full, or the data folder not
// writable) stops at its journal: told in the posting's words with the
// reason the system gave, not the engine's commit frame. Every other
// failure is told as the change tells it.
void TellPosting(const std::string& text, bool information) {
  // Information and any text without the journal's failure wording pass through unchanged; the
  // rest is reworded below.
  const size_t at = text.find(xbase::kJournalWriteFailure);
  if (information || at == std::string::npos) {
    if (information) {
      pel2dll::InfoMessage(text);
    } else {
      pel2dll::WarningMessage(text);
    }
    return;
  }
  // If ": disk full:" and a second line follow the failure wording, the reason becomes "disk full"
  // and the second line is kept after it. With no line break the whole remainder is the reason.
  std::string rest = text.substr(at + xbase::kJournalWriteFailure.size());
  if (rest.rfind(": ", 0) == 0) rest.erase(0, 2);
  const size_t line = rest.find('\n');
  std::string reason = rest.substr(0, line);
  if (!reason.empty() && reason.back() == ':') reason.pop_back();  // the commit frame's end
  pel2dll::WarningMessage(kAtbNotPosted + reason + (line == std::string::npos ? "" : rest.substr(line)));
}
}  // namespace

// The marker's existence is what counts; the date written in it is not read.
bool AtbPostingIncomplete() { return std::filesystem::exists(MarkerPath()); }

// The outcome starts as kFailed, so a return that sets none reports a failure. The order is fixed:
// rights, locks, all figures, all record locks, marker, writes, commit.
AtbRun PostTrialBalance(const AtbOptions& o, const AtbProgress& step) {
  AtbRun run;
  if (!MoneyRightOrSay(MoneyOperation::kTrialBalance, AtbWhat(o.atbDate))) {
    run.outcome = AtbOutcome::kRefused;
    return run;
  }
  // Must be asked before this run writes its own marker, or it would be true for every posting.
  run.finishedEarlier = AtbPostingIncomplete();
  didodevo::GLASS settings;
  didodevo::COMPANYPARENT clients;
  // The lock below is taken on the settings record, so the table has to stand on one first.
  if (settings.isOpen() && settings.eof() && !settings.goTop()) return run;

  pel3dll::ScopedChange change(nullptr, &TellPosting, true);
  // Neither is ever taken for empty: a settings file or a client file
  // another workstation holds is refused, naming it.
  if (!change.reads(settings) || !change.reads(clients)) {
    run.outcome = AtbOutcome::kHeld;
    return run;
  }
  // The settings record is the posting's own: a second workstation posting
  // is refused here, before anything is read.
  change.setRefusalText(kAtbBusy);
  // Ranked above the clients, so the date is the last thing committed.
  const uint32_t glass = change.lock(settings, Rank::kBalance);
  if (glass == 0) {
    run.outcome = AtbOutcome::kBusy;
    return run;
  }
  // From here a refusal concerns clients, so the text about another workstation's posting must no
  // longer be shown.
  change.setRefusalText("");
  if (!change.holdFile(clients)) {
    run.outcome = AtbOutcome::kHeld;
    return run;
  }

  // Figures first: each passing client's own, gathered on the record its
  // figures go to (its parent account when it has one on file).
  struct Client {
    uint32_t rec;
    double ref, parent;
    bool passes;
  };
  // Clients outside the filter are gathered too, since one of them may be the parent of a client
  // that passes. Were they left out, that branch's figures would stay on its own record.
  std::vector<Client> all;
  std::map<double, uint32_t> byRef;
  if (!clients.setOrder("CLNAME")) return run;
  for (bool more = clients.goTop(); more && !clients.eof(); more = clients.skip(1)) {
    if (clients.deleted()) continue;
    const Client c{clients.recNo(), Num(clients, "CLIENTREF"), Num(clients, "PARENT"),
                   PassesAtbFilter(static_cast<int>(Num(clients, "CUSTTYPE")), o.tradeOnly, o.retailOnly)};
    all.push_back(c);
    // If two records carry the same reference, emplace keeps the first met in name order.
    byRef.emplace(c.ref, c.rec);
  }
  if (!change.walked(clients)) {
    run.outcome = AtbOutcome::kHeld;
    return run;
  }
  const int total = static_cast<int>(all.size());
  // The targets receive figures; the cleared set holds the records of the clients that passed. For
  // a branch on record 20 whose parent is on record 10, 20 is cleared and 10 is a target.
  std::map<uint32_t, AtbFigures> targets;
  std::set<uint32_t> cleared;
  AtbTables figures;
  int done = 0;
  for (const Client& c : all) {
    // Counted before the filter, so that progress runs up to total even when many clients are
    // passed over.
    ++done;
    if (!c.passes) continue;
    ++run.clients;
    (void)clients.goTo(c.rec);
    const std::string name = runtime::Trim(clients.fieldGet("SEARCHNAME").text());
    if (step && !step(done, total, "Figures : " + runtime::NTrim(c.ref) + " " + name)) {
      change.abandon();
      run.outcome = AtbOutcome::kAborted;
      return run;
    }
    cleared.insert(c.rec);
    uint32_t target = c.rec;
    // One step up is taken. A parent reference not found on file leaves the figures with the
    // client itself.
    if (c.parent != 0) {
      const auto p = byRef.find(c.parent);
      if (p != byRef.end()) target = p->second;
    }
    std::string unread;
    // The subscript creates zero figures for a new target, so a client that owes nothing is still
    // written and stamped with the date.
    targets[target] += ClientFigures(figures, c.ref, o.atbDate, &unread);
    if (!unread.empty()) {
      // Nothing is posted from figures read in part.
      change.fail({xbase::Code::kCorrupt, unread});
      run.outcome = AtbOutcome::kHeld;
      return run;
    }
  }

  // Then the writes, all in this one change. Every record is taken before
  // the first is written, so the change's journal goes to the disk once
  // rather than once for each client.
  std::set<uint32_t> records(cleared);
  // A parent may be a target without having passed the filter, so both sets are needed to lock
  // every record written below.
  for (const auto& [rec, f] : targets) records.insert(rec);
  for (uint32_t rec : records) {
    if (change.lock(clients, rec, Rank::kHeader) == 0) {
      run.outcome = AtbOutcome::kFailed;
      return run;
    }
  }
  {
    std::ofstream marker(MarkerPath(), std::ios::trunc);
    marker << runtime::DTOC(o.atbDate) << "\n";
    if (!marker) {
      change.fail(xbase::Status::Error("Unable to Write " + std::string(kAtbMarker)));
      (void)change.commit();
      return run;
    }
  }
  const auto put = [&clients](const char* column, double v) { return clients.fieldPut(column, Value(Cents(v))); };
  const auto write = [&](uint32_t rec) {
    if (change.lock(clients, rec, Rank::kHeader) == 0) return false;
    (void)clients.goTo(rec);
    bool ok = true;
    // A branch whose figures went to its parent is cleared and gets nothing more, having no entry
    // in targets; otherwise the same debt would stand on two records.
    if (cleared.count(rec)) ok = o.current ? clients.ZEROALL() : clients.ZEROATB();
    const auto t = targets.find(rec);
    if (ok && t != targets.end()) {
      const AtbFigures& f = t->second;
      const double cur = Cents(f.current), d30 = Cents(f.days30), d60 = Cents(f.days60), d90 = Cents(f.days90);
      ok = put("DEPOSIT", f.deposit) && clients.CURRENTEDIT(cur) && clients.DUEEDIT(d30) && clients.OVERDUEEDIT(d60) &&
           clients.OVERDUE2EDIT(d90);
      // Booked and the real-time periods change only when the option asks for it, although
      // ClientFigures works them out in either case.
      if (ok && o.current)
        ok = clients.BOOKADD(f.booked) && clients.CCURRENTEDIT(Cents(f.nowCurrent)) &&
             clients.CDUEEDIT(Cents(f.nowDays30)) && clients.COVERDUEEDIT(Cents(f.nowDays60)) &&
             clients.COVERDUE2EDIT(Cents(f.nowDays90));
      ok = ok && clients.BALANCEEDIT() && clients.fieldPut("ATBDATEA", Value(o.atbDate));
      for (size_t i = 0; ok && i < kAtbMonthColumns.size(); ++i) ok = put(kAtbMonthColumns[i], f.months[i]);
      ok = ok && put("NOTALLOC", f.notAllocated);
    }
    return change.wrote(ok, clients);
  };
  for (uint32_t rec : records) {
    if (!write(rec)) {
      // The change did not go through, so there is no half-done posting to announce next time. The
      // marker outlives a run that is cut off before reaching one of these removals.
      std::remove(MarkerPath().c_str());
      run.outcome = AtbOutcome::kFailed;
      return run;
    }
  }
  change.put(settings, glass, "ATBDATE", Value(o.atbDate));
  if (!change.commit()) {
    std::remove(MarkerPath().c_str());
    run.outcome = AtbOutcome::kFailed;
    return run;
  }
  std::remove(MarkerPath().c_str());
  run.outcome = AtbOutcome::kPosted;
  // Logged after the commit has succeeded, so an entry stands for a posting that took place.
  LogMoneyOperation(MoneyOperation::kTrialBalance,
                    AtbWhat(o.atbDate) + ", " + runtime::NTrim(run.clients) + " clients");
  return run;
}

std::string AtbAccountLine(double clientRef, const std::string& phone, const std::string& terms, double limit,
                           double monthLimit, double notAllocated, const std::string& salesPerson) {
  std::string line = "A/c : " + runtime::NTrim(clientRef) + ";  Ph : " + runtime::AllTrim(phone) +
                     ";  Terms : " + terms + ";  Limits - T $" + runtime::NTrim(runtime::Round(limit, 0)) + " M $" +
                     runtime::NTrim(runtime::Round(monthLimit, 0));
  // Tested after rounding, so a remainder of 0.004 does not bring up a note about $0.00.
  if (Cents(notAllocated) != 0)
    line += ";  Payments Not Allocated:$" + runtime::AllTrim(runtime::Str(Cents(notAllocated), 12, 2));
  line += ";  Sales : " + salesPerson;
  if (limit == 0) line += " - Refer";
  if (limit < 0) line += " - Stop Credit";
  return line.substr(0, 150);
}

// For a date in January the month steps from 1 to 0 and is set to 12, which gives Jan, Dec, Nov,
// Oct.
std::array<std::string, 4> AtbMonthLabels(Date atb) {
  static constexpr const char* kMonth[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  static constexpr const char* kSuffix[] = {"-Current", "-30 Days", "-60 Days", "-90 Days+"};
  std::array<std::string, 4> out;
  // The month table needs a number from 1 to 12, so a blank date returns here with the suffixes
  // alone.
  if (atb.isBlank()) {
    for (size_t i = 0; i < 4; ++i) out[i] = kSuffix[i];
    return out;
  }
  int y = atb.year(), m = atb.month();
  for (size_t i = 0; i < 4; ++i) {
    out[i] = std::string(kMonth[m - 1]) + kSuffix[i];
    if (--m == 0) {
      m = 12;
      --y;
    }
  }
  return out;
}

// Seven values for the trial balance, three for the extended listing; their order is the one
// described in the header.
std::vector<std::string> AtbHeadings(const std::string& company, Date stamped, bool extended) {
  std::vector<std::string> h{company, "Debtor's Trial Balance", "As at " + runtime::DTOC(stamped)};
  if (!extended)
    for (const std::string& l : AtbMonthLabels(stamped)) h.push_back(l);
  return h;
}

// Makes one pass over the clients in name order and commits a row for each one listed. A failure
// part way returns -1 but leaves the rows already written in the work table.
int ListTrialBalance(const AtbListOptions& o, const AtbProgress& step) {
  didodevo::COMPANYPARENT clients;
  didodevo::PAYMENT pay;
  // A table held elsewhere, or a walk of it that fails, is told: never
  // listed as fewer clients or older payments.
  const auto refused = [](const std::string& why) {
    pel2dll::WarningMessage("Trial Balance Not Printed - " + why);
    return -1;
  };
  for (const pel3dll::TableRef t : {pel3dll::TableRef(clients), pel3dll::TableRef(pay)}) {
    if (!pel3dll::OpenOrAbsent(t)) return refused(pel3dll::NotOpenText(t));
  }
  didodevo::REPATB rep;
  // Emptied only after the source tables are found usable, so a refusal above leaves the previous
  // listing in place.
  if (!rep.isOpen() || !rep.table().zap().ok()) {
    pel2dll::WarningMessage("Unable to Open Repatb.dbf - Cannot Print");
    return -1;
  }
  int rows = 0, done = 0;
  // The table's full record count, matched by done, which rises before deleted and filtered
  // records are passed over.
  const int total = static_cast<int>(clients.table().recCount());
  if (!clients.setOrder("CLNAME")) return 0;
  bool stopped = false;
  for (bool more = clients.goTop(); more && !clients.eof(); more = clients.skip(1)) {
    ++done;
    // A branch is left out because the posting put its figures on the parent's record, where they
    // are listed.
    if (clients.deleted() || Num(clients, "PARENT") != 0) continue;
    if (!PassesAtbFilter(static_cast<int>(Num(clients, "CUSTTYPE")), o.tradeOnly, o.retailOnly)) continue;
    const std::string name = runtime::Trim(clients.fieldGet("SEARCHNAME").text());
    if (step && !step(done, total, "3rd Pass - Collating : " + name)) {
      stopped = true;
      break;
    }
    const double cur = Num(clients, "CURRENTA"), d30 = Num(clients, "DUEA"), d60 = Num(clients, "OVERDUEA"),
                 d90 = Num(clients, "OVERDUE2A"), deposit = Num(clients, "DEPOSIT");
    const double all = Cents(cur + d30 + d60 + d90);
    // The extended listing looks at the oldest bucket alone: a client owing 200, all current and
    // with no deposit, is in the trial balance but not in the extended one. A deposit keeps a
    // client in both.
    if (!o.zeroBalance && Cents(o.extended ? d90 : all) == 0 && Cents(deposit) == 0) continue;
    // The newest payment on or before the date.
    const double clientRef = Num(clients, "CLIENTREF");
    double lastPay = 0;
    Date lastDay;
    const std::string key = runtime::Str(clientRef, 6);
    if (pay.setOrder("PCREF") && pay.seek(Value(key), true)) {
      for (; !pay.eof() && runtime::Str(Num(pay, "CLIENTREF"), 6) == key; (void)pay.skip(1)) {
        const Date d = DateOf(pay, "PAYDATE");
        if (pay.deleted() || d.isBlank() || d > o.atbDate) continue;
        // Of two payments on the same latest day, the one met later in the index order is shown.
        if (lastDay.isBlank() || d >= lastDay) {
          lastDay = d;
          lastPay = Num(pay, "AMOUNT");
        }
      }
    }
    // Checked before the append, so no row is made from a payment walk that broke off.
    if (const std::string why = pel3dll::WalkFailureText(pay); !why.empty()) return refused(why);
    if (!rep.table().append()) return -1;
    const auto put = [&rep](const char* c, const Value& v) { return rep.fieldPut(c, v); };
    bool ok = put("SEARCHNAME", Value(name.substr(0, 40)));
    if (o.extended) {
      static constexpr const char* kMonths[] = {"OD120", "OD150", "OD180", "OD210", "OD240"};
      static constexpr const char* kDays[] = {"DAYS120", "DAYS150", "DAYS180", "DAYS210", "DAYS240"};
      double older = 0;
      for (size_t i = 0; i < 5; ++i) {
        const double v = Num(clients, kMonths[i]);
        older += v;
        ok = ok && put(kDays[i], Value(Cents(v)));
      }
      // This column takes whatever the five month columns do not hold, newer debt included. With
      // 100 current, 50 at 30 days, 150 at 90 and 120 of that in the month columns, it shows 180
      // and the total is 300.
      ok = ok && put("DAYS90", Value(Cents(all - older))) && put("TOTALDUE", Value(all));
    } else {
      // The total adds the rounded columns so that the printed row adds up: 10.004 and 10.004 show
      // as 10.00 each and 20.00 in total, where rounding the sum would give 20.01.
      ok = ok && put("CURRENT", Value(Cents(cur))) && put("DAYS30", Value(Cents(d30))) &&
           put("DAYS60", Value(Cents(d60))) && put("DAYS90", Value(Cents(d90))) &&
           put("TOTALDUE", Value(Cents(Cents(cur) + Cents(d30) + Cents(d60) + Cents(d90))));
    }
    ok = ok && put("LASTPAY", Value(Cents(lastPay))) && put("DEPOSIT", Value(Cents(deposit)));
    // Without a payment by the date the day is left unset and the amount is zero.
    if (!lastDay.isBlank()) ok = ok && put("LASTPAYDAY", Value(lastDay));
    ok = ok && put("ACCOUNT", Value(AtbAccountLine(clientRef, clients.fieldGet("TELEPHONE1").text(),
                                                   clients.TermsText(), Num(clients, "LIMIT"), Num(clients, "MLIMIT"),
                                                   Num(clients, "NOTALLOC"), clients.SHOWUSER(false))));
    if (!ok || !rep.table().commit().ok()) return -1;
    ++rows;
  }
  // After an abort the walk was left on purpose, so its state is not asked for and the rows so far
  // are returned.
  if (!stopped) {
    if (const std::string why = pel3dll::WalkFailureText(clients); !why.empty()) return refused(why);
  }
  return rows;
}

}  // namespace didodevo::accounts
