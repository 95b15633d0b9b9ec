#include "didodevo/accounts/payment_rules.h"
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

namespace accounts {

namespace {

using pel3dll::Rank;
using runtime::Value;

using didodevo::Num;

double Cents(double v) { return runtime::Round(v, 2); }

std::string Money(double v) { return runtime::Str(Cents(v), 12, 2); }
std::string Plain(double v) { return runtime::AllTrim(Money(v)); }

bool SeekPayment(didodevo::PAYMENT& p, double payRef) {
  return payRef != 0 && p.setOrder("PPREF") && p.seek(Value(payRef)) && !p.eof();
}

// The record of the paying account of clientRef (its PARENT when set); 0
// when the client or the account is not on file.
uint32_t PayingAccount(didodevo::CLIENTLOOKUP& clients, didodevo::COMPANYPARENT& accounts, double clientRef) {
  if (!clients.setOrder("CLREF") || !clients.seek(Value(clientRef)) || clients.eof()) return 0;
  const double parent = Num(clients, "PARENT");
  const double account = parent != 0 ? parent : clientRef;
  if (!accounts.setOrder("CLREF") || !accounts.seek(Value(account)) || accounts.eof()) return 0;
  return accounts.recNo();
}

struct Row {
  uint32_t rec = 0;
  double order = 0;
  double credit = 0;
};

// The payment's allocation rows in the order of "DPAYREF".
std::vector<Row> RowsOf(didodevo::DELIVERY& rows, double payRef) {
  std::vector<Row> out;
  if (!rows.setOrder("DPAYREF") || !rows.seek(Value(payRef))) return out;
  for (; !rows.eof() && Num(rows, "PAYREF") == payRef; (void)rows.skip(1)) {
    if (rows.deleted()) continue;
    out.push_back({rows.recNo(), Num(rows, "ORDER"), Num(rows, "CREDIT")});
  }
  return out;
}

uint32_t SeekInvoice(didodevo::INVOICE& inv, double order) {
  if (!inv.setOrder("IORDER") || !inv.seek(Value(order)) || inv.eof()) return 0;
  return inv.recNo();
}

bool PutNumber(pel3dll::ScopedChange& change, const pel3dll::TableRef& t, uint32_t rec, const char* field, double v) {
  return change.put(t, rec, field, Value(Cents(v)));
}

}  // namespace

bool IsCreditNoteType(std::string_view typeText) { return runtime::Contains("cred", runtime::Lower(typeText)); }

std::string NewPaymentRefusal(double amount, int type) {
  if (Cents(amount) == 0) return kAmountMissing;
  if (type == 0) return kTypeMissing;
  return {};
}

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

double CreatePayment(double clientRef, const PaymentEntry& entry, std::string_view typeText) {
  didodevo::COMPANYPARENT client;
  didodevo::GLASS settings;
  didodevo::PAYMENT payments;
  if (!client.setOrder("CLREF") || !client.seek(Value(clientRef)) || client.eof()) {
    pel2dll::WarningMessage(kClientNotFound);
    return 0;
  }
  if (settings.eof() && !settings.goTop()) return 0;
  pel2dll::ScopedChange change;
  const uint32_t account = change.lock(client, Rank::kBalance);
  change.lock(settings, Rank::kDetail);
  if (!change) return 0;
  const uint32_t pay = change.append(payments, Rank::kHeader);
  if (!change) return 0;
  std::string refusal;
  const auto number = static_cast<double>(pel3dll::GetNextReference(settings, "PAYREF", &refusal));
  if (number <= 0) {
    change.fail(xbase::Status::Error(refusal.empty() ? "Unable to Update Counter PAYREF" : refusal));
    (void)change.commit();
    return 0;
  }
  if (!change.wrote(true, settings)) return 0;
  change.put(payments, pay, "CLIENTREF", Value(clientRef));
  change.put(payments, pay, "PAYREF", Value(number));
  PutNumber(change, payments, pay, "AMOUNT", entry.amount);
  change.put(payments, pay, "PTYPE", Value(static_cast<double>(entry.type)));
  change.put(payments, pay, "DESCRIPT", Value(entry.descript));
  change.put(payments, pay, "PAYDATE", Value(entry.date));
  (void)client.goTo(account);
  if (!change.wrote(client.LASTPAYEDIT(Cents(entry.amount)) && client.LASTPAYDATEEDIT(entry.date), client)) return 0;
  if (!change.commit()) return 0;
  if (IsCreditNoteType(typeText)) {
    (void)client.goTo(account);
    (void)didodevo::HISTORYADD(&client, nullptr, CreditNoteHistory(number, entry.amount), 0, false);
  }
  return number;
}

bool AlterPayment(double payRef, const PaymentEntry& entry) {
  didodevo::PAYMENT payments;
  didodevo::COMPANYPARENT client;
  if (!SeekPayment(payments, payRef)) return false;
  const uint32_t rec = payments.recNo();
  const double before = Num(payments, "AMOUNT");
  const double clientRef = Num(payments, "CLIENTREF");
  bool saved = false;
  {
    pel2dll::ScopedChange change;
    change.lock(payments, rec, Rank::kHeader);
    if (client.setOrder("CLREF") && client.seek(Value(clientRef)) && !client.eof()) change.lock(client, Rank::kBalance);
    if (change) {
      (void)payments.goTo(rec);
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
  didodevo::PAYMENT fresh;
  const double after = fresh.goTo(rec) ? Num(fresh, "AMOUNT") : before;
  didodevo::HistoryEntry h;
  h.clientRef = clientRef;
  h.text = AlteredHistory(payRef, before, after);
  (void)didodevo::HISTORYSAVEARRAY(h);
  return saved;
}

std::string InvoiceLineText(double order, runtime::Date printed, double balance) {
  return "Inv : " + runtime::Str(order, 8) +
         "; Printed : " + (printed.isBlank() ? std::string("Not Printed") : runtime::DTOC(printed)) +
         "; Bal : " + runtime::Transform(Value(Cents(balance)), "$999,999,999.99");
}

double LineAmount(std::string_view text) {
  const size_t dollar = text.find('$');
  if (dollar == std::string_view::npos) return 0;
  return runtime::Val(runtime::StrTran(text.substr(dollar + 1), ","));
}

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
    std::stable_sort(printed.begin(), printed.end(), [](const Found& a, const Found& b) {
      return a.printed != b.printed ? a.printed > b.printed : a.rec > b.rec;
    });
    for (const Found& f : printed) lines.push_back({f.order, InvoiceLineText(f.order, f.printed, f.bal)});
  }
  return lines;
}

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

std::vector<double> SpreadCredits(const std::vector<double>& amounts, double available) {
  std::vector<double> credits;
  double left = Cents(available);
  for (double amount : amounts) {
    const double credit = std::min(left, Cents(amount));
    left = Cents(left - credit);
    if (left < 0 && credit > 0) left = 0;
    credits.push_back(credit);
  }
  return credits;
}

bool AllocatePayment(double payRef, const std::vector<AllocationLine>& lines) {
  didodevo::PAYMENT payments;
  didodevo::INVOICE inv;
  didodevo::CLIENTLOOKUP clients;
  didodevo::COMPANYPARENT accounts;
  didodevo::JOBLOOKUP jobs;
  didodevo::DELIVERY rows;
  if (!SeekPayment(payments, payRef)) return false;
  const uint32_t payRec = payments.recNo();
  struct Planned {
    double order, amount, jobref;
    uint32_t invoice, account, job;
  };
  std::vector<Planned> planned;
  std::vector<double> missingContracts;
  for (const AllocationLine& l : lines) {
    const uint32_t invRec = SeekInvoice(inv, l.order);
    if (invRec == 0) {
      pel2dll::WarningMessage(runtime::NTrim(l.order) + " not found");
      continue;
    }
    const double jobref = Num(inv, "JOBREF");
    const uint32_t account = PayingAccount(clients, accounts, Num(inv, "CLIENTREF"));
    if (account == 0) continue;
    uint32_t job = 0;
    if (jobref != 0) {
      if (jobs.setOrder("jobref") && jobs.seek(Value(jobref)) && !jobs.eof())
        job = jobs.recNo();
      else
        missingContracts.push_back(jobref);
    }
    planned.push_back({l.order, l.amount, jobref, invRec, account, job});
  }
  if (planned.empty()) return true;
  std::vector<double> amounts;
  for (const Planned& p : planned) amounts.push_back(p.amount);
  const std::vector<double> credits = SpreadCredits(amounts, Num(payments, "AMOUNT") - Num(payments, "ALLOCATED"));
  const Value payDate = payments.fieldGet("PAYDATE");

  pel2dll::ScopedChange change;
  change.lock(payments, payRec, Rank::kHeader);
  for (const Planned& p : planned) {
    change.lock(inv, p.invoice, Rank::kHeader);
    change.lock(accounts, p.account, Rank::kBalance);
    if (p.job != 0) change.lock(jobs, p.job, Rank::kBalance);
  }
  if (!change) return false;
  (void)payments.goTo(payRec);
  double allocated = Num(payments, "ALLOCATED");
  for (size_t i = 0; i < planned.size(); ++i) {
    const Planned& p = planned[i];
    const double credit = credits[i];
    const uint32_t row = change.append(rows, Rank::kItem);
    if (!change) return false;
    change.put(rows, row, "PAYREF", Value(payRef));
    change.put(rows, row, "DELDATE", payDate);
    change.put(rows, row, "TRANTYPE", Value(1.0));
    change.put(rows, row, "ORDER", Value(p.order));
    change.put(rows, row, "JOBREF", Value(p.jobref));
    (void)rows.goTo(row);
    (void)inv.goTo(p.invoice);
    if (!rows.PAYBALANCE(credit, &inv, &change)) return false;
    allocated += credit;
    (void)accounts.goTo(p.account);
    if (!change.wrote(accounts.CURRENTEDIT(-credit), accounts)) return false;
    if (p.job != 0) {
      (void)jobs.goTo(p.job);
      const double jobCredit = Num(jobs, "CREDIT") + credit;
      PutNumber(change, jobs, p.job, "CREDIT", jobCredit);
      PutNumber(change, jobs, p.job, "BAL", Num(jobs, "DEBIT") - jobCredit);
    }
  }
  PutNumber(change, payments, payRec, "ALLOCATED", allocated);
  if (!change.commit()) return false;
  for (double jobref : missingContracts) pel2dll::WarningMessage(kContractNotFound + runtime::NTrim(jobref));
  return true;
}

bool CreditExceedsPayment(double credit, double paymentAmount) {
  return std::abs(Cents(credit)) > std::abs(Cents(paymentAmount));
}

bool ChangeAllocation(unsigned rowRec, double credit, const std::string& notes) {
  didodevo::DELIVERY rows;
  didodevo::PAYMENT payments;
  didodevo::INVOICE inv;
  didodevo::CLIENTLOOKUP clients;
  didodevo::COMPANYPARENT accounts;
  if (!rows.goTo(rowRec) || rows.eof()) return false;
  const double payRef = Num(rows, "PAYREF");
  const double jobref = Num(rows, "JOBREF");
  if (!SeekPayment(payments, payRef)) return false;
  const uint32_t payRec = payments.recNo();
  if (CreditExceedsPayment(credit, Num(payments, "AMOUNT"))) {
    pel2dll::WarningMessage(kCreditExceeds);
    return false;
  }
  const uint32_t invRec = SeekInvoice(inv, Num(rows, "ORDER"));
  if (invRec == 0) return false;
  const uint32_t account = PayingAccount(clients, accounts, Num(inv, "CLIENTREF"));
  if (account == 0) return false;
  {
    pel2dll::ScopedChange change;
    change.lock(rows, rowRec, Rank::kItem);
    change.lock(payments, payRec, Rank::kHeader);
    change.lock(inv, invRec, Rank::kHeader);
    change.lock(accounts, account, Rank::kBalance);
    if (!change) return false;
    (void)rows.goTo(rowRec);
    const double d = Cents(credit) - Cents(Num(rows, "CREDIT"));
    (void)payments.goTo(payRec);
    PutNumber(change, payments, payRec, "ALLOCATED", Num(payments, "ALLOCATED") + d);
    change.put(rows, rowRec, "NOTES", Value(notes));
    (void)rows.goTo(rowRec);
    (void)inv.goTo(invRec);
    if (!rows.PAYBALANCE(Cents(credit), &inv, &change)) return false;
    (void)accounts.goTo(account);
    if (!change.wrote(accounts.CURRENTEDIT(-d), accounts)) return false;
    if (!change.commit()) return false;
  }
  (void)inv.goTo(invRec);
  (void)didodevo::HISTORYADD(&inv, nullptr, "Payment Allocation Altered", 0, true, false, 0, jobref, false);
  return true;
}

bool DeleteAllocations(double payRef, const std::vector<unsigned>& rowRecs) {
  didodevo::DELIVERY rows;
  didodevo::PAYMENT payments;
  didodevo::INVOICE inv;
  didodevo::CLIENTLOOKUP clients;
  didodevo::COMPANYPARENT accounts;
  if (!SeekPayment(payments, payRef)) return false;
  const uint32_t payRec = payments.recNo();
  struct Planned {
    uint32_t row, invoice, account;
    double credit;
  };
  std::vector<Planned> planned;
  for (unsigned rec : rowRecs) {
    if (!rows.goTo(rec) || rows.eof() || rows.deleted() || Num(rows, "PAYREF") != payRef) continue;
    const double order = Num(rows, "ORDER");
    const double credit = Num(rows, "CREDIT");
    const uint32_t invRec = SeekInvoice(inv, order);
    if (invRec == 0) {
      pel2dll::WarningMessage(runtime::NTrim(order) + " not found");
      continue;
    }
    const uint32_t account = PayingAccount(clients, accounts, Num(inv, "CLIENTREF"));
    if (account == 0) {
      pel2dll::WarningMessage(kClientNotFound);
      continue;
    }
    planned.push_back({rec, invRec, account, credit});
  }
  double left = 0;
  for (const Row& r : RowsOf(rows, payRef)) {
    const bool gone = std::any_of(planned.begin(), planned.end(), [&r](const Planned& p) { return p.row == r.rec; });
    if (!gone) left += r.credit;
  }
  pel2dll::ScopedChange change;
  change.lock(payments, payRec, Rank::kHeader);
  for (const Planned& p : planned) {
    change.lock(inv, p.invoice, Rank::kHeader);
    change.lock(accounts, p.account, Rank::kBalance);
    change.lock(rows, p.row, Rank::kItem);
  }
  if (!change) return false;
  for (const Planned& p : planned) {
    (void)inv.goTo(p.invoice);
    if (!change.wrote(inv.PAYMENTMODIFY(-p.credit), inv)) return false;
    (void)accounts.goTo(p.account);
    if (!change.wrote(accounts.CURRENTEDIT(p.credit), accounts)) return false;
    if (!change.deleteRecord(rows, p.row)) return false;
  }
  PutNumber(change, payments, payRec, "ALLOCATED", left);
  return change.commit();
}

bool RecalculateAllocation(double payRef) {
  didodevo::DELIVERY rows;
  didodevo::PAYMENT payments;
  if (!SeekPayment(payments, payRef)) return false;
  double sum = 0;
  for (const Row& r : RowsOf(rows, payRef)) sum += r.credit;
  pel2dll::RecordEdit edit(payments, pel3dll::EditMode::kLock);
  if (!edit) return false;
  edit.put("ALLOCATED", Value(Cents(sum)));
  return edit.commit(xbase::kNotifyRecordChange);
}

double DishonourPayment(double payRef, double charges, runtime::Date today) {
  didodevo::PAYMENT payments;
  didodevo::DELIVERY rows;
  didodevo::INVOICE inv;
  didodevo::CLIENTLOOKUP clients;
  didodevo::COMPANYPARENT accounts;
  didodevo::GLASS settings;
  if (!SeekPayment(payments, payRef)) return 0;
  const double clientRef = Num(payments, "CLIENTREF");
  const double amount = Num(payments, "AMOUNT");
  const uint32_t own = PayingAccount(clients, accounts, clientRef);
  if (own == 0) return 0;
  struct Planned {
    double order, credit;
    uint32_t invoice, account;
  };
  std::vector<Planned> planned;
  for (const Row& r : RowsOf(rows, payRef)) {
    const uint32_t invRec = SeekInvoice(inv, r.order);
    uint32_t account = invRec != 0 ? PayingAccount(clients, accounts, Num(inv, "CLIENTREF")) : 0;
    planned.push_back({r.order, r.credit, invRec, account != 0 ? account : own});
  }
  charges = Cents(charges);
  if (charges != 0 && planned.empty()) {
    pel2dll::WarningMessage(kNoRowsForCharges);
    return 0;
  }
  if (settings.eof() && !settings.goTop()) return 0;

  pel2dll::ScopedChange change;
  change.lock(settings, Rank::kDetail);
  change.lock(accounts, own, Rank::kBalance);
  for (const Planned& p : planned) {
    if (p.invoice != 0) change.lock(inv, p.invoice, Rank::kHeader);
    change.lock(accounts, p.account, Rank::kBalance);
  }
  if (!change) return 0;
  const uint32_t pay = change.append(payments, Rank::kHeader);
  if (!change) return 0;
  std::string refusal;
  const auto number = static_cast<double>(pel3dll::GetNextReference(settings, "PAYREF", &refusal));
  if (number <= 0) {
    change.fail(xbase::Status::Error(refusal.empty() ? "Unable to Update Counter PAYREF" : refusal));
    (void)change.commit();
    return 0;
  }
  if (!change.wrote(true, settings)) return 0;
  change.put(payments, pay, "PAYREF", Value(number));
  change.put(payments, pay, "CLIENTREF", Value(clientRef));
  change.put(payments, pay, "PAYDATE", Value(today));
  PutNumber(change, payments, pay, "AMOUNT", -amount - charges);
  change.put(payments, pay, "PTYPE", Value(static_cast<double>(kDishonourType)));
  change.put(payments, pay, "DESCRIPT", Value("Payment : " + runtime::NTrim(payRef)));
  double allocated = 0;
  const auto reverse = [&](const Planned& p, double credit, bool isCharge) {
    const uint32_t row = change.append(rows, Rank::kItem);
    if (!change) return false;
    change.put(rows, row, "PAYREF", Value(number));
    change.put(rows, row, "DELDATE", Value(today));
    change.put(rows, row, "TRANTYPE", Value(1.0));
    change.put(rows, row, "ORDER", Value(p.order));
    if (isCharge) change.put(rows, row, "DESCRIPT", Value(std::string(kBankCharges)));
    (void)rows.goTo(row);
    if (p.invoice != 0) (void)inv.goTo(p.invoice);
    if (!rows.PAYBALANCE(credit, p.invoice != 0 ? &inv : nullptr, &change)) return false;
    allocated += credit;
    (void)accounts.goTo(p.account);
    return change.wrote(accounts.CURRENTEDIT(-credit), accounts);
  };
  if (charges != 0 && !reverse(planned.front(), -charges, true)) return 0;
  for (const Planned& p : planned) {
    if (!reverse(p, -p.credit, false)) return 0;
  }
  PutNumber(change, payments, pay, "ALLOCATED", allocated);
  return change.commit() ? number : 0;
}

double ContainedTax(double credit, double taxRate) { return credit - credit * 100 / (100 + taxRate); }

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
  for (const Row& r : RowsOf(rows, payRef)) {
    (void)rows.goTo(r.rec);
    if (!lines.table().append()) return false;
    put(lines, "CREDIT", Value(r.credit));
    put(lines, "STAX", Value(Cents(ContainedTax(r.credit, taxRate))));
    put(lines, "NOTES", rows.fieldGet("NOTES"));
    put(lines, "PAYREF", Value(payRef));
    put(lines, "ORDER", Value(r.order));
  }
  return cut.table().commit().ok() && lines.table().commit().ok();
}

}  // namespace accounts
