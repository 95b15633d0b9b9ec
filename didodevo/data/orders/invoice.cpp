#include "didodevo/data/orders/invoice.h"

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

bool INVOICE::WriteMoney(const orders::HeaderMoney& m) {
  const orders::HeaderMoney old = ReadMoney();
  bool ok = true;
  auto put = [&](const char* name, double now, double was) {
    if (ok && now != was) ok = fieldPut(name, now);
  };
  put("COST", m.cost, old.cost);
  put("ROUNDING", m.rounding, old.rounding);
  put("PREVBAL", m.prevbal, old.prevbal);
  put("STAX", m.stax, old.stax);
  put("PAID", m.paid, old.paid);
  put("BAL", m.bal, old.bal);
  put("DEBIT", m.debit, old.debit);
  if (ok && m.completed != old.completed) ok = fieldPut("COMPLETED", m.completed);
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

}  // namespace didodevo
