#include "didodevo/accounts/speed_payment_rules.h"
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

namespace accounts {

namespace {

using pel3dll::Rank;
using runtime::Value;

using didodevo::Num;

enum class Posted { kPosted, kSkipped, kStopped };

// One batch line (the current row of batch) posted as one change.
Posted PostLine(didodevo::SPEEDPAY& batch) {
  didodevo::INVOICE inv;
  didodevo::CLIENTLOOKUP clients;
  didodevo::COMPANYPARENT accounts;
  didodevo::JOBLOOKUP jobs;
  didodevo::GLASS settings;
  didodevo::PAYMENT payments;
  didodevo::DELIVERY rows;
  const uint32_t line = batch.recNo();
  const double order = Num(batch, "INVOICE");
  const double clientRef = Num(batch, "CLIENTREF");
  const double amount = runtime::Round(Num(batch, "AMOUNT"), 2);
  const double jobref = Num(batch, "JOBREF");
  const Value day = batch.fieldGet("SPEEDDATE");
  if (!inv.setOrder("IORDER") || !inv.seek(Value(order)) || inv.eof()) return Posted::kSkipped;
  const uint32_t invoice = inv.recNo();
  if (!clients.setOrder("CLREF") || !clients.seek(Value(clientRef)) || clients.eof()) return Posted::kSkipped;
  const uint32_t client = clients.recNo();
  const double parent = Num(clients, "PARENT");
  if (!accounts.setOrder("CLREF") || !accounts.seek(Value(parent != 0 ? parent : clientRef)) || accounts.eof())
    return Posted::kSkipped;
  const uint32_t account = accounts.recNo();
  uint32_t job = 0;
  if (jobref != 0 && jobs.setOrder("jobref") && jobs.seek(Value(jobref)) && !jobs.eof()) job = jobs.recNo();
  if (settings.eof() && !settings.goTop()) return Posted::kStopped;

  pel2dll::ScopedChange change;
  // The client's last payment is kept on the client itself: a second object
  // when its account is its parent's.
  didodevo::COMPANYPARENT own;
  const bool separate = account != client;
  change.lock(accounts, account, Rank::kBalance);
  if (separate) change.lock(own, client, Rank::kBalance);
  change.lock(inv, invoice, Rank::kHeader);
  change.lock(settings, Rank::kDetail);
  change.lock(batch, line, Rank::kDetail);
  if (job != 0) change.lock(jobs, job, Rank::kBalance);
  if (!change) return Posted::kStopped;
  const uint32_t pay = change.append(payments, Rank::kHeader);
  const uint32_t row = change.append(rows, Rank::kItem);
  if (!change) return Posted::kStopped;
  std::string refusal;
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
  change.put(payments, pay, "ALLOCATED", Value(amount));
  change.put(payments, pay, "PTYPE", batch.fieldGet("PTYPE"));
  change.put(payments, pay, "DESCRIPT", Value(runtime::Trim(batch.fieldGet("DESCRIPT").text())));
  change.put(rows, row, "PAYREF", Value(number));
  change.put(rows, row, "DELDATE", day);
  change.put(rows, row, "TRANTYPE", Value(1.0));
  change.put(rows, row, "ORDER", Value(order));
  (void)rows.goTo(row);
  (void)inv.goTo(invoice);
  if (!rows.PAYBALANCE(amount, &inv, &change)) return Posted::kStopped;
  (void)accounts.goTo(account);
  if (!change.wrote(accounts.CURRENTEDIT(-amount), accounts)) return Posted::kStopped;
  didodevo::COMPANYPARENT& last = separate ? own : accounts;
  (void)last.goTo(client);
  const runtime::Date date = day.isDate() ? day.date() : runtime::Date();
  if (!change.wrote(last.LASTPAYDATEEDIT(date) && last.LASTPAYEDIT(amount), last)) return Posted::kStopped;
  if (job != 0) {
    (void)jobs.goTo(job);
    const double credit = runtime::Round(Num(jobs, "CREDIT") + amount, 2);
    change.put(jobs, job, "CREDIT", Value(credit));
    change.put(jobs, job, "BAL", Value(runtime::Round(Num(jobs, "DEBIT") - credit, 2)));
  }
  change.deleteRecord(batch, line);
  if (!change.commit()) return Posted::kStopped;
  if (jobref != 0 && job == 0) pel2dll::WarningMessage("Contract Reference Not Found - " + runtime::NTrim(jobref));
  return Posted::kPosted;
}

}  // namespace

SpeedPostResult PostSpeedPayments() {
  SpeedPostResult r;
  didodevo::SPEEDPAY batch;
  std::vector<uint32_t> lines;
  for (bool more = batch.goTop(); more && !batch.eof(); more = batch.skip(1))
    if (!batch.deleted()) lines.push_back(batch.recNo());
  for (uint32_t rec : lines) {
    if (!batch.goTo(rec) || batch.eof() || batch.deleted()) continue;
    const Posted p = PostLine(batch);
    if (p == Posted::kPosted) ++r.posted;
    if (p == Posted::kSkipped) ++r.skipped;
    if (p == Posted::kStopped) {
      r.stopped = true;
      break;
    }
  }
  return r;
}

SpeedTotals TotalSpeedPayments(const std::vector<std::pair<std::string, int>>& types,
                               const std::vector<std::pair<int, double>>& amounts) {
  SpeedTotals t;
  for (size_t i = 0; i < t.labels.size(); ++i) {
    t.labels[i] = "Spare";
    for (const auto& [text, number] : types)
      if (number == static_cast<int>(i) + 1) t.labels[i] = text;
  }
  for (const auto& [type, amount] : amounts) {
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

}  // namespace accounts
