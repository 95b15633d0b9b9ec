/*
 * Turns the lines of the SPEEDPAY batch into client payments, each with one allocation row on the
 * invoice the line names. PostSpeedPayments checks the user's right, lists the lines, then hands
 * them one at a time to PostLine, which takes its locks, reads the line again and writes payment,
 * allocation and totals through AllocationService in a single ScopedChange. Since each line
 * commits alone, lines posted before a stop stay posted. The remaining functions count the batch,
 * word the question and add up amounts by payment type.
 */
#include "didodevo/accounts/speed_payment_rules.h"
#include "didodevo/accounts/allocation_service.h"
#include "didodevo/accounts/money_rights.h"
#include "didodevo/data/column_number.h"

#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/clients/speedpay.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/quotes/job.h"
#include "didodevo/data/settings/glass.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/scoped_change.h"
#include "helpers/pel3dll/counters.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::accounts {

namespace {

using pel3dll::Rank;
using runtime::Value;

// kGone: posted by another workstation meanwhile; kChanged: the line was
// altered meanwhile, to be read and posted again.
enum class Posted { kPosted, kSkipped, kStopped, kGone, kChanged };

// One batch line (the current row of batch) posted as one change.
Posted PostLine(didodevo::SPEEDPAY& batch) {
  // The line's values are copied before any lock is taken; they are what the held line is compared
  // with further down.
  didodevo::CLIENTLOOKUP clients;
  didodevo::GLASS settings;
  const uint32_t line = batch.recNo();
  const double order = Num(batch, "INVOICE");
  const double clientRef = Num(batch, "CLIENTREF");
  const double amount = runtime::Round(Num(batch, "AMOUNT"), 2);
  const double jobref = Num(batch, "JOBREF");
  const Value day = batch.fieldGet("SPEEDDATE");
  if (!clients.setOrder("CLREF") || !clients.seek(Value(clientRef)) || clients.eof()) return Posted::kSkipped;
  const uint32_t client = clients.recNo();
  if (settings.eof() && !settings.goTop()) return Posted::kStopped;

  pel2dll::ScopedChange change;
  AllocationService svc(change);
  std::optional<AllocationTarget> target = svc.Find(order);
  if (!target) return Posted::kSkipped;
  // The line's own contract when it names one, else the invoice's.
  if (jobref != 0) svc.SetContract(*target, jobref);
  // The client's last payment is kept on the client itself: a second object
  // when its account is its parent's.
  didodevo::COMPANYPARENT own;
  // When the paying account is the client's own record, the last payment is written through
  // svc.accounts() instead of a second object on the same record.
  const bool separate = target->account != client;
  if (!svc.Hold(*target)) return Posted::kStopped;
  // The invoice as held is paid on the line's client's account, or the
  // line stays in the batch (another workstation transferred it).
  if (const std::string why = svc.PayerRefusal(*target, clientRef); !why.empty()) {
    change.abandon();
    pel2dll::WarningMessage(why);
    return Posted::kSkipped;
  }
  if (separate) change.lock(own, client, Rank::kBalance);
  change.lock(settings, Rank::kDetail);
  change.lock(batch, line, Rank::kDetail);
  if (!change) return Posted::kStopped;
  // Decided again on the held line: a line another workstation posted
  // meanwhile is gone, and is never posted twice.
  (void)batch.goTo(line);
  if (batch.eof() || batch.deleted()) {
    change.abandon();
    return Posted::kGone;
  }
  // The amount is rounded on both sides, so only a change in cents counts: 50.00 read before and
  // 60.00 under the lock gives kChanged, and the caller starts again with fresh values.
  if (Num(batch, "INVOICE") != order || Num(batch, "CLIENTREF") != clientRef ||
      runtime::Round(Num(batch, "AMOUNT"), 2) != amount || Num(batch, "JOBREF") != jobref) {
    change.abandon();
    return Posted::kChanged;
  }
  didodevo::PAYMENT& payments = svc.payments();
  const uint32_t pay = change.append(payments, Rank::kHeader);
  if (!change) return Posted::kStopped;
  std::string refusal;
  // PAYREF is drawn with the settings record locked, and the raised counter belongs to this same
  // change.
  const auto number = static_cast<double>(pel3dll::GetNextReference(settings, "PAYREF", &refusal));
  if (number <= 0) {
    change.fail(xbase::Status::Error(refusal.empty() ? "Unable to Update Counter PAYREF" : refusal));
    (void)change.commit();
    return Posted::kStopped;
  }
  if (!change.wrote(true, settings)) return Posted::kStopped;
  change.put(payments, pay, "PAYREF", Value(number));
  change.put(payments, pay, "CLIENTREF", Value(clientRef));
  change.put(payments, pay, "PAYDATE", day);
  change.put(payments, pay, "AMOUNT", Value(amount));
  change.put(payments, pay, "PTYPE", batch.fieldGet("PTYPE"));
  change.put(payments, pay, "DESCRIPT", Value(runtime::Trim(batch.fieldGet("DESCRIPT").text())));
  // The payment's fields, AMOUNT and PAYREF among them, are put before the payment is held and its
  // row and credit are written.
  if (!svc.HoldPayment(pay)) return Posted::kStopped;
  const uint32_t row = svc.NewRow(number, day, *target);
  if (row == 0 || !svc.SetCredit(row, *target, amount)) return Posted::kStopped;
  didodevo::COMPANYPARENT& last = separate ? own : svc.accounts();
  (void)last.goTo(client);
  // A SPEEDDATE that is no date gives the client an empty last payment date.
  const runtime::Date date = day.isDate() ? day.date() : runtime::Date();
  if (!change.wrote(last.LASTPAYDATEEDIT(date) && last.LASTPAYEDIT(amount), last)) return Posted::kStopped;
  // The line goes in the same commit that creates its payment, so it cannot stay behind to be
  // posted a second time.
  change.deleteRecord(batch, line);
  if (!change.commit()) return Posted::kStopped;
  // Told only after the commit: the payment stands, but its row has no contract.
  if (jobref != 0 && target->job == 0)
    pel2dll::WarningMessage("Contract Reference Not Found - " + runtime::NTrim(jobref));
  return Posted::kPosted;
}

}  // namespace

SpeedPostResult PostSpeedPayments() {
  SpeedPostResult r;
  if (!MoneyRightOrSay(MoneyOperation::kSpeedPost)) {
    r.refused = true;
    return r;
  }
  didodevo::SPEEDPAY batch;
  // Record numbers are collected first because posting deletes lines and moves the batch's current
  // row.
  std::vector<uint32_t> lines;
  for (bool more = batch.goTop(); more && !batch.eof(); more = batch.skip(1))
    if (!batch.deleted()) lines.push_back(batch.recNo());
  for (uint32_t rec : lines) {
    if (!batch.goTo(rec) || batch.eof() || batch.deleted()) continue;
    Posted p = PostLine(batch);
    // A line that keeps changing is tried four times in all, then counted as skipped.
    for (int again = 0; p == Posted::kChanged && again < 3 && batch.goTo(rec); ++again) p = PostLine(batch);
    if (p == Posted::kChanged) p = Posted::kSkipped;  // left in the batch
    if (p == Posted::kPosted) ++r.posted;
    // kGone adds to neither count, so posted and skipped together can be fewer than the lines
    // listed.
    if (p == Posted::kSkipped) ++r.skipped;
    if (p == Posted::kStopped) {
      r.stopped = true;
      break;
    }
  }
  // Written after a stop as well; stopping at the fourth of five lines with none skipped logs "3
  // posted of 5".
  LogMoneyOperation(MoneyOperation::kSpeedPost,
                    runtime::NTrim(r.posted) + " posted of " + runtime::NTrim(static_cast<double>(lines.size())));
  return r;
}

SpeedBatchSize CountSpeedPayments() {
  SpeedBatchSize size;
  didodevo::SPEEDPAY batch;
  for (bool more = batch.goTop(); more && !batch.eof(); more = batch.skip(1)) {
    if (batch.deleted()) continue;
    ++size.lines;
    // Rounded per line as PostLine does, so the total matches what would be posted: two lines of
    // 10.004 give 20.00, not 20.01.
    size.total += runtime::Round(Num(batch, "AMOUNT"), 2);
  }
  size.total = runtime::Round(size.total, 2);
  return size;
}

std::string SpeedPostQuestion(const SpeedBatchSize& size) {
  return "Post " + runtime::NTrim(size.lines) + " Speed Payment(s) Totalling " + "$" +
         runtime::AllTrim(runtime::Transform(Value(size.total), "999,999,999.99")) + "?";
}

SpeedTotals TotalSpeedPayments(const std::vector<std::pair<std::string, int>>& types,
                               const std::vector<std::pair<int, double>>& amounts) {
  SpeedTotals t;
  // Slot i stands for type i + 1; if two entries share a number, the later text wins.
  for (size_t i = 0; i < t.labels.size(); ++i) {
    t.labels[i] = "Spare";
    for (const auto& [text, number] : types)
      if (number == static_cast<int>(i) + 1) t.labels[i] = text;
  }
  for (const auto& [type, amount] : amounts) {
    // Type 4 adds to totals[3], while 0 or 12 goes to other; the grand total takes both.
    if (type >= 1 && type <= 9)
      t.totals[static_cast<size_t>(type - 1)] += amount;
    else
      t.other += amount;
    t.total += amount;
  }
  for (double& v : t.totals) v = runtime::Round(v, 2);
  t.other = runtime::Round(t.other, 2);
  t.total = runtime::Round(t.total, 2);
  return t;
}

std::string InvoicedText(bool found, const std::string& printedText) {
  return found ? "Invoiced : " + printedText : std::string(kInvoiceNotOnFile);
}

}  // namespace didodevo::accounts
