/*
 * Judges and writes the payments of Accounts Receivable and the rows that allocate them to
 * invoices. Creating and altering a payment work on its own record, while allocating, changing,
 * deleting and dishonouring move money through AllocationService inside one ScopedChange. Those
 * paths share an order: look up without locks, lock the records, judge again on what is held,
 * write, commit. A return before the commit leaves nothing of that change on file. Amounts are
 * rounded by Cents where they are compared, so a fraction of a cent does not sway a decision. The
 * list helpers work out lines and credits without writing.
 */
#include "didodevo/accounts/payment_rules.h"
#include "didodevo/accounts/allocation_service.h"
#include "didodevo/accounts/money_rights.h"
#include "didodevo/data/column_number.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "didodevo/business/client_history.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/documents/oecut.h"
#include "didodevo/data/documents/oeitem.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/quotes/job.h"
#include "didodevo/data/settings/glass.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel2dll/scoped_change.h"
#include "helpers/pel3dll/counters.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::accounts {

namespace {

using pel3dll::Rank;
using runtime::Value;

double Cents(double v) { return runtime::Round(v, 2); }

std::string Money(double v) { return runtime::Str(Cents(v), 12, 2); }
// Money pads to a width of 12; this drops the padding so the amount can stand inside a sentence, 5
// as "5.00".
std::string Plain(double v) { return runtime::AllTrim(Money(v)); }

// Leaves p standing on the payment and ordered by PPREF. Callers rely on that and read recNo and
// fields straight after. Payment number 0 is answered false without a seek, since 0 marks a row
// without a payment.
bool SeekPayment(didodevo::PAYMENT& p, double payRef) {
  return payRef != 0 && p.setOrder("PPREF") && p.seek(Value(payRef)) && !p.eof();
}

// Rounds on the way in, so that stored amounts are whole cents and sums of them compare cleanly
// later.
bool PutNumber(pel3dll::ScopedChange& change, const pel3dll::TableRef& t, uint32_t rec, const char* field, double v) {
  return change.put(t, rec, field, Value(Cents(v)));
}

}  // namespace

// An empty answer means the payment may be saved. The amount is judged as rounded, so 0.004 counts
// as missing, while a negative amount, a refund, passes. With both amount and type missing, the
// amount is the one told.
std::string NewPaymentRefusal(double amount, int type) {
  if (Cents(amount) == 0) return kAmountMissing;
  if (type == 0) return kTypeMissing;
  return {};
}

// Nothing allocated puts no floor under the amount: without the a != 0 test a refund of -20 would
// fail, as 0 is more than -20. With 50.00 allocated, 49.99 is refused and 50.00 passes.
bool AmountBelowAllocated(double allocated, double amount) {
  const double a = Cents(allocated);
  return a != 0 && a > Cents(amount);
}

std::string CreditNoteHistory(double payRef, double amount) {
  return "Credit Note: " + runtime::NTrim(payRef) + " - $" + Plain(amount);
}

std::string AlteredHistory(double payRef, double from, double to) {
  return "Payment " + runtime::NTrim(payRef) + " Altered From $" + Plain(from) + " To $" + Plain(to);
}

// Returns the new payment number, or 0 when nothing was saved. The payment, the counter, the
// client's last payment and a credit note's history line share one change, so a number is not used
// up by a payment that failed. Amount and type are taken as given here; NewPaymentRefusal is the
// test for them.
double CreatePayment(double clientRef, const PaymentEntry& entry) {
  didodevo::COMPANYPARENT client;
  didodevo::GLASS settings;
  didodevo::PAYMENT payments;
  // A table another workstation holds is told so, never as a client not
  // found or nothing at all.
  for (const pel3dll::TableRef t :
       {pel3dll::TableRef(client), pel3dll::TableRef(settings), pel3dll::TableRef(payments)}) {
    if (t.table().isOpen()) continue;
    pel2dll::WarningMessage("Payment Not Saved - " + pel3dll::NotOpenText(t));
    return 0;
  }
  if (!client.setOrder("CLREF") || !client.seek(Value(clientRef)) || client.eof()) {
    pel2dll::WarningMessage(kClientNotFound);
    return 0;
  }
  // The settings object must stand on its record before it is locked, because
  // AppendNumberedPayment takes the next number from the record the change holds.
  if (settings.eof() && !settings.goTop()) return 0;
  pel2dll::ScopedChange change;
  const uint32_t account = change.lock(client, Rank::kBalance);
  change.lock(settings, Rank::kDetail);
  if (!change) return 0;
  double number = 0;
  const uint32_t pay = AppendNumberedPayment(change, payments, settings, &number);
  if (pay == 0) return 0;
  change.put(payments, pay, "CLIENTREF", Value(clientRef));
  PutNumber(change, payments, pay, "AMOUNT", entry.amount);
  change.put(payments, pay, "PTYPE", Value(static_cast<double>(entry.type)));
  change.put(payments, pay, "DESCRIPT", Value(entry.descript));
  change.put(payments, pay, "PAYDATE", Value(entry.date));
  (void)client.goTo(account);
  // The last payment amount and date go on the client locked above, rounded like the payment's own
  // AMOUNT so the two agree.
  if (!change.wrote(client.LASTPAYEDIT(Cents(entry.amount)) && client.LASTPAYDATEEDIT(entry.date), client)) return 0;
  // A credit note is told in the client's history in its own change: on
  // file with the payment or not at all.
  if (MeaningOfPaymentType(entry.type) == PaymentTypeMeaning::kCreditNote) {
    (void)client.goTo(account);
    didodevo::HistoryEntry line;
    line.clientRef = Num(client, "CLIENTREF");
    line.text = CreditNoteHistory(number, entry.amount);
    if (!didodevo::HISTORYSAVEARRAY(line, change)) return 0;
  }
  if (!change.commit()) return 0;
  return number;
}

// Rewrites amount, type, description and date of one payment. The amount may not fall below what
// is allocated, and ALLOCATED itself is not touched. Without the right nothing is looked up. The
// result is true once the change is committed.
bool AlterPayment(double payRef, const PaymentEntry& entry, const LoadedPayment& loaded) {
  if (!MoneyRightOrSay(MoneyOperation::kAlterPayment, "Payment " + runtime::NTrim(payRef))) return false;
  didodevo::PAYMENT payments;
  didodevo::COMPANYPARENT client;
  // The record the window loaded, also when deleted since (a seek skips
  // it): the change refuses it then in words.
  const bool atLoaded =
      loaded.rec != 0 && payRef != 0 && payments.goTo(loaded.rec) && Num(payments, "PAYREF") == payRef;
  // The search by number serves a caller that gave no loaded record, or one whose record no longer
  // bears this number.
  if (!atLoaded && !SeekPayment(payments, payRef)) {
    pel2dll::WarningMessage(kPaymentNotFound);
    return false;
  }
  const uint32_t rec = payments.recNo();
  const double before = Num(payments, "AMOUNT");
  const double clientRef = Num(payments, "CLIENTREF");
  bool saved = false;
  {
    pel2dll::ScopedChange change;
    change.lock(payments, rec, Rank::kHeader);
    // The loaded copy belongs to the record the window read, so it is compared only when payments
    // stands on that very record and not on one found by the search.
    if (change && loaded.row != nullptr && atLoaded) (void)change.loadedAs(payments, rec, loaded.row);
    if (change && client.setOrder("CLREF") && client.seek(Value(clientRef)) && !client.eof())
      change.lock(client, Rank::kBalance);
    if (change) {
      (void)payments.goTo(rec);
      // Judged after the lock: an allocation made at another workstation since the window opened
      // is counted here.
      if (AmountBelowAllocated(Num(payments, "ALLOCATED"), entry.amount)) {
        change.abandon();
        pel2dll::WarningMessage(kBelowAllocated);
      } else {
        PutNumber(change, payments, rec, "AMOUNT", entry.amount);
        change.put(payments, rec, "PTYPE", Value(static_cast<double>(entry.type)));
        change.put(payments, rec, "DESCRIPT", Value(entry.descript));
        change.put(payments, rec, "PAYDATE", Value(entry.date));
        saved = change.commit();
      }
    }
  }
  // Read through a new table object once the change has ended, so the history line tells the
  // amount on file and not the one typed. Should the record not be reachable, the earlier amount
  // stands in.
  didodevo::PAYMENT fresh;
  const double after = fresh.goTo(rec) ? Num(fresh, "AMOUNT") : before;
  didodevo::HistoryEntry h;
  h.clientRef = clientRef;
  h.text = AlteredHistory(payRef, before, after);
  (void)didodevo::HISTORYSAVEARRAY(h);
  if (saved) LogMoneyOperation(MoneyOperation::kAlterPayment, "Payment " + runtime::NTrim(payRef));
  return saved;
}

std::string InvoiceLineText(double order, runtime::Date printed, double balance) {
  return "Inv : " + runtime::Str(order, 8) +
         "; Printed : " + (printed.isBlank() ? std::string("Not Printed") : runtime::DTOC(printed)) +
         "; Bal : " + runtime::Transform(Value(Cents(balance)), "$999,999,999.99");
}

// Reads back the balance that InvoiceLineText wrote: what follows the first "$", with the commas
// taken out because Val stops at a character that is not part of a number. "$1,250.50" gives
// 1250.5; a text without "$" gives 0.
double LineAmount(std::string_view text) {
  const size_t dollar = text.find('$');
  if (dollar == std::string_view::npos) return 0;
  return runtime::Val(runtime::StrTran(text.substr(dollar + 1), ","));
}

// Builds a client's invoice lines, the unprinted ones first and then the printed ones, newest
// first in both groups. balanceOnly drops the unprinted group altogether and the printed ones with
// a zero balance; withInvoices decides whether printed ones are listed at all. The dates limit
// printed invoices alone, both ends included.
std::vector<InvoiceLine> ShowInvoice(double clientRef, bool balanceOnly, bool withInvoices, runtime::Date start,
                                     runtime::Date end) {
  struct Found {
    uint32_t rec;
    double order;
    runtime::Date printed;
    double bal;
  };
  std::vector<Found> open, printed;
  didodevo::INVOICE inv;
  // The same six-wide text serves the seek and the loop's end test; with different widths the walk
  // would stop at once or miss the client.
  const std::string key = runtime::Str(clientRef, 6);
  if (!inv.setOrder("CLIORD") || !inv.seek(Value(key), true)) return {};
  for (; !inv.eof() && runtime::Str(Num(inv, "CLIENTREF"), 6) == key; (void)inv.skip(1)) {
    if (inv.deleted() || Num(inv, "NCRREF") != 0) continue;
    const Value p = inv.fieldGet("PRINTEDI");
    const runtime::Date day = p.isDate() ? p.date() : runtime::Date();
    Found f{inv.recNo(), Num(inv, "ORDER"), day, Num(inv, "BAL")};
    if (day.isBlank())
      open.push_back(f);
    else if (day >= start && day <= end && (!balanceOnly || Cents(f.bal) != 0))
      printed.push_back(f);
  }
  std::vector<InvoiceLine> lines;
  if (!balanceOnly) {
    std::sort(open.begin(), open.end(), [](const Found& a, const Found& b) { return a.rec > b.rec; });
    for (const Found& f : open) lines.push_back({f.order, InvoiceLineText(f.order, {}, f.bal)});
  }
  if (withInvoices) {
    // Invoices of one day fall back on the record number, the later record first. The oldest
    // therefore ends up last, the end SelectOldest starts from.
    std::stable_sort(printed.begin(), printed.end(), [](const Found& a, const Found& b) {
      return a.printed != b.printed ? a.printed > b.printed : a.rec > b.rec;
    });
    for (const Found& f : printed) lines.push_back({f.order, InvoiceLineText(f.order, f.printed, f.bal)});
  }
  return lines;
}

// Walks from the last line up and stops at the first that does not fit, without trying smaller
// ones beyond it. With {50, 30, 40} and 75 available it takes 40, then 30 (70 in all), and stops
// at 50, giving indexes 2 and 1. A negative line makes room for the next.
std::vector<size_t> SelectOldest(const std::vector<double>& amounts, double available) {
  std::vector<size_t> chosen;
  double total = 0;
  for (size_t i = amounts.size(); i-- > 0;) {
    if (Cents(total + amounts[i]) > Cents(available)) break;
    total += amounts[i];
    chosen.push_back(i);
  }
  return chosen;
}

// Gives one credit per amount, in the same order, carrying the remainder along. With {40, -10, 50}
// and 60 available the credits are 40, -10 and 30: the first leaves 20, the credit invoice raises
// that to 30, and the last takes it all.
std::vector<double> SpreadCredits(const std::vector<double>& amounts, double available) {
  std::vector<double> credits;
  double left = Cents(available);
  for (double amount : amounts) {
    const double credit = LineCredit(left, amount);
    left = Cents(left - credit);
    credits.push_back(credit);
  }
  return credits;
}

// LineCredit(20, 50) is 20 and LineCredit(20, -10) is -10. A payment with less than nothing left,
// such as a refund, puts 0 on an owing invoice: LineCredit(-30, 50) is 0.
double LineCredit(double left, double balance) {
  left = Cents(left);
  balance = Cents(balance);
  // A credit invoice gives its (negative) balance back to the payment; an
  // invoice owing takes what is left, never more, never below 0.
  if (balance < 0) return balance;
  return std::max(0.0, std::min(left, balance));
}

// Pays the listed invoices in list order until the payment is used up. Lines that cannot be found
// are passed over, and with none left the answer is true, as nothing needed doing. From the locks
// on, one refusal gives up the whole allocation, not just its line.
bool AllocatePayment(double payRef, const std::vector<AllocationLine>& lines) {
  didodevo::PAYMENT look;
  if (!SeekPayment(look, payRef)) return false;
  const uint32_t payRec = look.recNo();
  pel2dll::ScopedChange change;
  AllocationService svc(change);
  std::vector<AllocationTarget> targets;
  std::vector<double> missingContracts;
  for (const AllocationLine& l : lines) {
    std::string why;
    const std::optional<AllocationTarget> t = svc.Find(l.order, &why);
    if (!t) {
      if (why != kClientNotFound) pel2dll::WarningMessage(why);
      continue;
    }
    // The invoice is still paid when its contract is not on file: the target then has no JOB
    // record to move. The contract is remembered and told after the commit.
    if (t->jobref != 0 && t->job == 0) missingContracts.push_back(t->jobref);
    targets.push_back(*t);
  }
  if (targets.empty()) return true;
  if (!svc.HoldPayment(payRec)) return false;
  for (const AllocationTarget& t : targets)
    if (!svc.Hold(t)) return false;
  didodevo::PAYMENT& payments = svc.payments();
  (void)payments.goTo(payRec);
  // Each invoice judged as held against the payment's client as held: one
  // another workstation transferred since it was listed is not paid.
  const double payer = Num(payments, "CLIENTREF");
  for (const AllocationTarget& t : targets) {
    if (const std::string why = svc.PayerRefusal(t, payer); !why.empty()) {
      change.abandon();
      pel2dll::WarningMessage(why);
      return false;
    }
  }
  (void)payments.goTo(payRec);
  // Worked out from the held payment, then lowered by hand after each row. It must fall in step
  // with the credits written, or a later invoice would be given money already spent.
  double left = Cents(Num(payments, "AMOUNT") - Num(payments, "ALLOCATED"));
  const Value payDate = payments.fieldGet("PAYDATE");
  for (const AllocationTarget& t : targets) {
    // The balance as the locked invoice has it now, not as the list showed it.
    const double credit = LineCredit(left, svc.BalanceNow(t));
    // No row is written for a zero credit. The loop still goes on, since a credit invoice further
    // down may give money back for the ones after it.
    if (credit == 0) continue;
    const uint32_t row = svc.NewRow(payRef, payDate, t);
    if (row == 0 || !svc.SetCredit(row, t, credit)) return false;
    left = Cents(left - credit);
  }
  if (!change.commit()) return false;
  // Told after the commit, so the messages speak of an allocation that is on file and no records
  // are held while the user reads them.
  for (double jobref : missingContracts) pel2dll::WarningMessage(kContractNotFound + runtime::NTrim(jobref));
  if (const std::string text = UnallocatedText(payRef, left); !text.empty()) pel2dll::InfoMessage(text);
  return true;
}

std::string UnallocatedText(double payRef, double left) {
  if (Cents(left) == 0) return {};
  // A refund's remainder reads as money: "-$30.00".
  return "Payment " + runtime::NTrim(payRef) + " - " + (left < 0 ? "-$" : "$") +
         runtime::AllTrim(runtime::Str(std::abs(Cents(left)), 12, 2)) + " Left Unallocated";
}

// Takes the row's old credit out before adding the new one, since ALLOCATED already includes it.
// With 100 allocated, an old credit of 40 and a new one of 60, the total is 120, too much for a
// payment of 110. Sizes are compared, so a refund of -100 may carry up to -100.
bool CreditExceedsPayment(double credit, double oldCredit, double paymentAmount, double allocated) {
  return std::abs(Cents(allocated - oldCredit + credit)) > std::abs(Cents(paymentAmount));
}

// Sets one row's credit and notes. The first block reads the row to name the invoice in the log
// and to find its payment; the second does the work under locks. The deed is logged after the
// change has ended, so a failed one leaves no line.
bool ChangeAllocation(unsigned rowRec, double credit, const std::string& notes) {
  didodevo::PAYMENT look;
  std::optional<AllocationTarget> target;
  double jobref = 0;
  std::string what;
  {
    didodevo::DELIVERY rows;
    const bool found = rows.goTo(rowRec) && !rows.eof() && !rows.deleted();
    what =
        "Invoice " + (found ? runtime::NTrim(Num(rows, "ORDER")) : std::string("?")) + " to " + runtime::NTrim(credit);
    // The right is asked before the row's absence is acted on, so a refusal is logged even for a
    // row that is gone, with "?" for its invoice.
    if (!MoneyRightOrSay(MoneyOperation::kChangeAllocation, what)) return false;
    if (!found || !SeekPayment(look, Num(rows, "PAYREF"))) return false;
  }
  const uint32_t payRec = look.recNo();
  {
    pel2dll::ScopedChange change;
    AllocationService svc(change);
    std::string why;
    target = svc.FindForRow(rowRec, &why);
    if (!target) {
      if (!why.empty()) pel2dll::WarningMessage(why);
      return false;
    }
    jobref = target->jobref;
    // The row, its payment and its target are held before anything is written, as SetCredit
    // requires.
    if (!svc.HoldRow(rowRec) || !svc.HoldPayment(payRec) || !svc.Hold(*target)) return false;
    didodevo::PAYMENT& payments = svc.payments();
    (void)payments.goTo(payRec);
    (void)svc.rows().goTo(rowRec);
    // What is left unallocated is the limit, read under the locks.
    if (CreditExceedsPayment(credit, Num(svc.rows(), "CREDIT"), Num(payments, "AMOUNT"), Num(payments, "ALLOCATED"))) {
      change.abandon();
      pel2dll::WarningMessage(kCreditExceeds);
      return false;
    }
    change.put(svc.rows(), rowRec, "NOTES", Value(notes));
    if (!svc.SetCredit(rowRec, *target, credit)) return false;
    // The invoice's client is told of it in the allocation's change: the
    // line is on file with the new credit or not at all.
    if (target->invoice != 0 && svc.invoices().goTo(target->invoice)) {
      didodevo::HistoryEntry line;
      line.clientRef = Num(svc.invoices(), "CLIENTREF");
      line.text = "Payment Allocation Altered";
      line.logical = true;
      line.jobref = jobref;
      if (!didodevo::HISTORYSAVEARRAY(line, change)) return false;
    }
    if (!change.commit()) return false;
  }
  LogMoneyOperation(MoneyOperation::kChangeAllocation, what);
  return true;
}

// Removes the given rows of one payment in one change. A row that has gone or belongs to another
// payment is skipped silently; one whose invoice or client is not on file is told and kept, while
// the others are still removed.
bool DeleteAllocations(double payRef, const std::vector<unsigned>& rowRecs) {
  if (!MoneyRightOrSay(MoneyOperation::kDeleteAllocations, "Payment " + runtime::NTrim(payRef))) return false;
  didodevo::PAYMENT look;
  if (!SeekPayment(look, payRef)) return false;
  const uint32_t payRec = look.recNo();
  pel2dll::ScopedChange change;
  AllocationService svc(change);
  std::vector<std::pair<uint32_t, AllocationTarget>> planned;
  for (unsigned rec : rowRecs) {
    didodevo::DELIVERY& rows = svc.rows();
    if (!rows.goTo(rec) || rows.eof() || rows.deleted() || Num(rows, "PAYREF") != payRef) continue;
    std::string why;
    const std::optional<AllocationTarget> t = svc.FindForRow(rec, &why);
    if (!t) {
      pel2dll::WarningMessage(why);
      continue;
    }
    planned.emplace_back(rec, *t);
  }
  if (!svc.HoldPayment(payRec)) return false;
  // These two loops stay apart so that the last lock is taken before the first row is removed.
  for (const auto& [row, t] : planned)
    if (!svc.HoldRow(row) || !svc.Hold(t)) return false;
  for (const auto& [row, t] : planned)
    if (!svc.RemoveRow(row, t)) return false;
  // ALLOCATED ends as the sum of the rows left, which also mends a total an
  // older version left wrong.
  std::string why;
  // Read after the removals, through the service's own table object, so the rows just deleted are
  // left out of the sum. When the rows cannot be confirmed the removals are given up too, rather
  // than storing a doubtful total.
  const std::optional<std::vector<AllocationRow>> rest = AllocationRowsOf(svc.rows(), payRef, &why);
  if (!rest) {
    change.abandon();
    pel2dll::WarningMessage(why);
    return false;
  }
  double left = 0;
  for (const AllocationRow& r : *rest) left += r.credit;
  PutNumber(change, svc.payments(), payRec, "ALLOCATED", left);
  if (!change.commit()) return false;
  LogMoneyOperation(MoneyOperation::kDeleteAllocations, "Payment " + runtime::NTrim(payRef));
  return true;
}

// Sets ALLOCATED to the sum of the payment's rows, or 0 when it has none. It edits that single
// record without AllocationService, so invoices, accounts and contracts stay as they are.
bool RecalculateAllocation(double payRef) {
  didodevo::DELIVERY rows;
  didodevo::PAYMENT payments;
  if (!SeekPayment(payments, payRef)) return false;
  std::string why;
  const std::optional<std::vector<AllocationRow>> found = AllocationRowsOf(rows, payRef, &why);
  if (!found) {
    pel2dll::WarningMessage(why);
    return false;
  }
  double sum = 0;
  for (const AllocationRow& r : *found) sum += r.credit;
  pel2dll::RecordEdit edit(payments, pel3dll::EditMode::kLock);
  if (!edit) return false;
  edit.put("ALLOCATED", Value(Cents(sum)));
  return edit.commit(xbase::kNotifyRecordChange);
}

// This text is the link between a reversal and its payment: DishonourPayment stores it and
// IsDishonoured looks for it. With other words here, reversals already on file would no longer be
// recognised.
std::string DishonourDescript(double payRef) { return "Payment : " + runtime::NTrim(payRef); }

// Looks through the payments of the same client for a live reversal whose description names
// payRef. An unknown payment gives false. The client is read before the order is switched to
// PCREF, because the seek moves p off the payment.
bool IsDishonoured(double payRef) {
  didodevo::PAYMENT p;
  if (!SeekPayment(p, payRef)) return false;
  const double clientRef = Num(p, "CLIENTREF");
  const std::string key = runtime::Str(clientRef, 6);
  const std::string mark = DishonourDescript(payRef);
  if (!p.setOrder("PCREF") || !p.seek(Value(key), true)) return false;
  for (; !p.eof() && runtime::Str(Num(p, "CLIENTREF"), 6) == key; (void)p.skip(1)) {
    if (p.deleted() || MeaningOfPaymentType(Num(p, "PTYPE")) != PaymentTypeMeaning::kDishonourReversal) continue;
    // Trimmed because a character column comes back padded with blanks. The whole text must match,
    // so payment 10 is not taken for payment 104.
    if (runtime::Trim(p.fieldGet("DESCRIPT").text()) == mark) return true;
  }
  return false;
}

// Reverses a payment by a new one of the opposite amount, with a negative row against each of the
// old rows; the old payment and its rows stay as they are. For a payment of 100 with charges of 15
// the new amount is -115, its rows being -15 for the charge and the old credits negated. Returns
// the new payment's number, or 0 when nothing was done.
double DishonourPayment(double payRef, double charges, runtime::Date today) {
  if (!MoneyRightOrSay(MoneyOperation::kDishonour, "Payment " + runtime::NTrim(payRef))) return 0;
  didodevo::PAYMENT look;
  didodevo::GLASS settings;
  if (!SeekPayment(look, payRef)) return 0;
  const PaymentTypeMeaning meaning = MeaningOfPaymentType(Num(look, "PTYPE"));
  if (meaning == PaymentTypeMeaning::kDishonourReversal) {
    pel2dll::WarningMessage(kDishonourOfReversal);
    return 0;
  }
  // Only money that did not clear is dishonoured; a credit note moved none.
  if (meaning == PaymentTypeMeaning::kCreditNote) {
    pel2dll::WarningMessage(kDishonourOfCreditNote);
    return 0;
  }
  if (IsDishonoured(payRef)) {
    pel2dll::WarningMessage(kAlreadyDishonoured);
    return 0;
  }
  const double clientRef = Num(look, "CLIENTREF");
  const double amount = Num(look, "AMOUNT");
  pel2dll::ScopedChange change;
  AllocationService svc(change);
  // The payer's own account is found up front because it takes the money of rows whose invoice is
  // gone.
  const uint32_t own = svc.PayingAccount(clientRef);
  if (own == 0) return 0;
  struct Planned {
    AllocationTarget target;
    double credit;
  };
  std::string why;
  const std::optional<std::vector<AllocationRow>> rows = AllocationRowsOf(svc.rows(), payRef, &why);
  if (!rows) {
    pel2dll::WarningMessage(why);
    return 0;
  }
  std::vector<Planned> planned;
  for (const AllocationRow& r : *rows) {
    std::optional<AllocationTarget> t = svc.FindForRow(r.rec);
    // An invoice no longer on file: the row's money still goes back to the
    // payer's account.
    if (!t) t = AllocationTarget{r.order, r.jobref, 0, own, 0};
    planned.push_back({*t, r.credit});
  }
  charges = Cents(charges);
  // The charge is written as a row on the first invoice the payment was allocated to, so without
  // such a row it has nowhere to go. A dishonour without charges may go on with no rows.
  if (charges != 0 && planned.empty()) {
    pel2dll::WarningMessage(kNoRowsForCharges);
    return 0;
  }
  if (settings.isOpen() && settings.eof() && !settings.goTop()) return 0;
  // The counter's record serialises two dishonours of one payment.
  change.lock(settings, Rank::kDetail);
  change.lock(svc.accounts(), own, Rank::kBalance);
  for (const Planned& p : planned)
    if (!svc.Hold(p.target)) return 0;
  if (!change) return 0;
  // Asked again under the settings lock: another workstation may have finished the same dishonour
  // between the first test and this one.
  if (IsDishonoured(payRef)) {
    change.abandon();
    pel2dll::WarningMessage(kAlreadyDishonoured);
    return 0;
  }
  didodevo::PAYMENT& payments = svc.payments();
  double number = 0;
  const uint32_t pay = AppendNumberedPayment(change, payments, settings, &number);
  if (pay == 0) return 0;
  change.put(payments, pay, "CLIENTREF", Value(clientRef));
  change.put(payments, pay, "PAYDATE", Value(today));
  PutNumber(change, payments, pay, "AMOUNT", -amount - charges);
  change.put(payments, pay, "PTYPE", Value(static_cast<double>(kDishonourType)));
  change.put(payments, pay, "DESCRIPT", Value(DishonourDescript(payRef)));
  // The new payment is the one held, so its ALLOCATED follows the rows written below. HoldPayment
  // must come before the first SetCredit.
  if (!svc.HoldPayment(pay)) return 0;
  // The rows carry the new payment's number and today's date. A negative credit raises the
  // invoice's balance and the account's debt again by what the old row had taken off.
  const auto reverse = [&](const AllocationTarget& t, double credit, bool isCharge) {
    const uint32_t row = svc.NewRow(number, Value(today), t);
    if (row == 0) return false;
    if (isCharge) change.put(svc.rows(), row, "DESCRIPT", Value(std::string(kBankCharges)));
    return svc.SetCredit(row, t, credit);
  };
  if (charges != 0) {
    // The bank's charge is the client's, not the contract's.
    AllocationTarget first = planned.front().target;
    // With the contract cleared the charge moves the invoice, the payment and the account but
    // leaves JOB alone. The copy is changed, so the first row's own reversal below still goes to
    // its contract.
    first.jobref = 0;
    first.job = 0;
    if (!reverse(first, -charges, true)) return 0;
  }
  for (const Planned& p : planned)
    if (!reverse(p.target, -p.credit, false)) return 0;
  if (!change.commit()) return 0;
  LogMoneyOperation(MoneyOperation::kDishonour,
                    "Payment " + runtime::NTrim(payRef) + " reversed by " + runtime::NTrim(number));
  return number;
}

// The tax inside an amount that includes it, with the rate in percent: 110 at 10 gives 110 - 110 *
// 100 / 110 = 10. A negative credit gives negative tax.
double ContainedTax(double credit, double taxRate) { return credit - credit * 100 / (100 + taxRate); }

// Fills the work tables a credit note prints from: one OECUT record for the client and the
// payment, and an OEITEM line for each allocation row. True once both tables are committed.
bool FillCreditNote(double payRef, double taxRate, std::string* title) {
  didodevo::PAYMENT payments;
  didodevo::COMPANYPARENT client;
  didodevo::DELIVERY rows;
  if (!SeekPayment(payments, payRef)) return false;
  if (!client.setOrder("CLREF") || !client.seek(payments.fieldGet("CLIENTREF")) || client.eof()) return false;
  if (title) *title = payments.TypeText();
  didodevo::OECUT cut;
  didodevo::OEITEM lines;
  if (!cut.isOpen() || !lines.isOpen()) return false;
  // A text too long for its column is stored cut: no loss worth a refusal.
  const auto put = [](xbase::DataServer& t, const char* column, const Value& v) { (void)t.fieldPut(column, v); };
  if (!cut.table().append()) return false;
  put(cut, "CLIENT", client.fieldGet("SEARCHNAME"));
  for (const char* c : {"STREET1", "STREET2", "SUBURB", "POSTCODE", "COUNTRY"}) put(cut, c, client.fieldGet(c));
  put(cut, "PRINTEDI", payments.fieldGet("PAYDATE"));
  put(cut, "ORDER", payments.fieldGet("PAYREF"));
  put(cut, "CUTCOM", payments.fieldGet("DESCRIPT"));
  put(cut, "BAL", payments.fieldGet("AMOUNT"));
  std::string why;
  const std::optional<std::vector<AllocationRow>> found = AllocationRowsOf(rows, payRef, &why);
  if (!found) {
    pel2dll::WarningMessage(why);
    return false;
  }
  bool allocated = false;
  // Amount and order come from the confirmed list; rows is moved to the record because NOTES is
  // not part of that list.
  for (const AllocationRow& r : *found) {
    (void)rows.goTo(r.rec);
    if (!lines.table().append()) return false;
    put(lines, "CREDIT", Value(r.credit));
    put(lines, "STAX", Value(Cents(ContainedTax(r.credit, taxRate))));
    put(lines, "NOTES", rows.fieldGet("NOTES"));
    put(lines, "PAYREF", Value(payRef));
    put(lines, "ORDER", Value(r.order));
    allocated = true;
  }
  // Nothing allocated is said on a line of its own, with its figure: the
  // totals and the amount print under it.
  if (!allocated) {
    if (!lines.table().append()) return false;
    put(lines, "CREDIT", Value(0.0));
    put(lines, "STAX", Value(0.0));
    put(lines, "NOTES", Value(std::string(kNothingAllocated)));
    put(lines, "PAYREF", Value(payRef));
  }
  return cut.table().commit().ok() && lines.table().commit().ok();
}

}  // namespace didodevo::accounts
