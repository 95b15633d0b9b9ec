#include "didodevo/data/orders/invoice.h"

#include <vector>

#include "didodevo/data/money.h"
#include "helpers/pel3dll/log_file.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo {

orders::HeaderMoney INVOICE::ReadMoney() {
  orders::HeaderMoney m;
  m.cost = fieldGet("COST").number();
  m.rounding = fieldGet("ROUNDING").number();
  m.prevbal = fieldGet("PREVBAL").number();
  m.delivchg = fieldGet("DELIVCHG").number();
  m.stax = fieldGet("STAX").number();
  m.paid = fieldGet("PAID").number();
  m.bal = fieldGet("BAL").number();
  m.debit = fieldGet("DEBIT").number();
  m.completed = fieldGet("COMPLETED").logic();
  m.invminbp = fieldGet("INVMINBP").logic();
  m.ncrref = static_cast<int64_t>(fieldGet("NCRREF").number());
  return m;
}

bool PutMoneyColumns(xbase::DataServer& t, std::initializer_list<MoneyPut> puts) {
  auto same = [](const MoneyPut& p) { return runtime::ExactEqual(p.now, p.was); };
  // A value too wide for its column is put first, alone: refused, it is the
  // table's status and nothing else was written.
  for (const MoneyPut& p : puts) {
    const int pos = t.fieldPos(p.column);
    if (same(p) || pos <= 0 || !p.now.isNumber()) continue;
    if (!FitsColumn(t, p.column, p.now.number())) return t.fieldPut(pos, p.now);
  }
  std::vector<const MoneyPut*> written;
  for (const MoneyPut& p : puts) {
    if (same(p)) continue;
    if (t.fieldPut(p.column, p.now)) {
      written.push_back(&p);
      continue;
    }
    // Put back what went in before the refusal.
    const xbase::Status why = t.status();
    bool restored = true;
    for (const MoneyPut* w : written) restored = t.fieldPut(w->column, w->was) && restored;
    if (!restored) pel3dll::LogMessage("Totals Not Restored : " + why.message());
    return false;
  }
  return true;
}

bool INVOICE::WriteMoney(const orders::HeaderMoney& m) {
  const orders::HeaderMoney old = ReadMoney();
  using runtime::Value;
  const bool ok = PutMoneyColumns(*this, {{"COST", Value(m.cost), Value(old.cost)},
                                          {"ROUNDING", Value(m.rounding), Value(old.rounding)},
                                          {"PREVBAL", Value(m.prevbal), Value(old.prevbal)},
                                          {"STAX", Value(m.stax), Value(old.stax)},
                                          {"PAID", Value(m.paid), Value(old.paid)},
                                          {"BAL", Value(m.bal), Value(old.bal)},
                                          {"DEBIT", Value(m.debit), Value(old.debit)},
                                          {"COMPLETED", Value(m.completed), Value(old.completed)}});
  if (ok) writeOff_ = m.writeOff;
  return ok;
}

bool INVOICE::BALANCE(double nett, double /*paid*/, double rate, double minimum, bool /*flag*/) {
  orders::HeaderMoney m = ReadMoney();
  orders::Balance(m, nett, rate, minimum);
  return WriteMoney(m);
}

bool INVOICE::SETBALANCE(double nett, double paid, double rate, double minimum, bool /*flag*/) {
  orders::HeaderMoney m = ReadMoney();
  orders::SetBalance(m, nett, paid, rate, minimum);
  return WriteMoney(m);
}

bool INVOICE::SHOWNCR() { return fieldGet("NCRREF").number() != 0; }

bool INVOICE::SETEMAILFLAG(int64_t bits) {
  const auto word = static_cast<int64_t>(fieldGet("EMAILFLAG").number());
  return fieldPut("EMAILFLAG", static_cast<double>(word | bits));
}

std::string INVOICE::SHOWSTATUS() {
  if (!fieldGet("DELDATE").isEmpty()) return "Delivered";
  if (!fieldGet("DINDESP").isEmpty()) return "In Dispatch";
  if (!fieldGet("PRINTEDC").isEmpty()) return fieldGet("CUTFLAG").logic() ? "Processing" : "Into Production";
  return "Order Entry";
}

bool INVOICE::SHOWFACTORY() { return fieldGet("FACTORY").number() != 0; }

bool INVOICE::PAYMENTMODIFY(double amount) {
  orders::HeaderMoney m = ReadMoney();
  orders::PaymentModify(m, amount);
  return WriteMoney(m);
}

bool INVOICE::TOTALSET() {
  orders::HeaderMoney m = ReadMoney();
  orders::TotalSet(m);
  return WriteMoney(m);
}

double INVOICE::DEBITNETT() { return orders::DebitNett(ReadMoney()); }
double INVOICE::DEBITGROSS() { return orders::DebitGross(ReadMoney()); }
double INVOICE::WRITEOFF() const { return writeOff_; }

double INVOICE::BalanceAmount() {
  const runtime::Value printed = fieldGet("PRINTEDI");
  if (!printed.isDate() || printed.date().isBlank()) return fieldGet("COST").number();
  return runtime::Round(DEBITGROSS(), 2);
}

}  // namespace didodevo
