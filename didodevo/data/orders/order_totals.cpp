/*
 * Works out an order header's cost, tax and balance in a HeaderMoney that the caller owns. Balance
 * sets cost and tax and PaymentModify adds to paid; both finish in TotalSet, which derives the
 * balance from them and may shift a few cents out of the tax.
 */
#include "didodevo/data/orders/order_totals.h"

#include <cmath>

#include "platform/runtime/strfuncs.h"

namespace didodevo::orders {

using runtime::Round;

double DebitNett(const HeaderMoney& m) { return m.cost + m.delivchg; }
double DebitGross(const HeaderMoney& m) { return m.cost + m.stax + m.delivchg; }

void Balance(HeaderMoney& m, double nett, double rate, double minimum) {
  m.rounding = 0;
  if (nett == 0) {
    m.prevbal = 0;
  } else {
    m.cost = nett;
    // Seeded here because a credit would not pass the comparison further down: -50 is not above 0,
    // so prevbal would stay 0.
    if (m.prevbal == 0) m.prevbal = m.cost;
    const double rounded = Round(nett, 2);
    // Only an order of positive value is topped up; a credit stays a credit.
    if (!m.invminbp && minimum != 0 && rounded > 0 && rounded < minimum) {
      m.cost = minimum;
      m.rounding = Round(minimum - nett, 2);
    }
    if (m.cost > m.prevbal) m.prevbal = m.cost;
  }
  m.stax = TaxOf(m, rate);
  TotalSet(m);
}

void SetBalance(HeaderMoney& m, double nett, double paid, double rate, double minimum) {
  m.bal = 0;
  m.debit = 0;
  m.cost = 0;
  m.paid = 0;
  // This may write cents off the old stax while cost is 0, but Balance then computes stax afresh.
  PaymentModify(m, paid);
  Balance(m, nett, rate, minimum);
}

void PaymentModify(HeaderMoney& m, double amount) {
  m.paid += amount;
  TotalSet(m);
}

void TotalSet(HeaderMoney& m) {
  double b = 0;
  m.writeOff = 0;
  if (m.ncrref == 0) {
    b = Round(DebitGross(m) - m.paid, 2);
    // Booked in the tax, where the reports read it: gross then equals PAID.
    if (b != 0 && std::llabs(std::llround(b * 100)) <= kWriteOffCents) {
      // Gross 100.00 with 99.95 paid gives b = 0.05, so stax drops by 0.05 and gross becomes
      // 99.95.
      m.stax = Round(m.stax - b, 2);
      m.writeOff = b;
      b = 0;
    }
  }
  m.bal = b;
  m.completed = false;
}

double TaxOf(const HeaderMoney& m, double rate) {
  return rate != 0 ? Round((m.cost + Round(m.delivchg, 2)) * rate / 100.0, 2) : 0.0;
}

void TotalSetAt(HeaderMoney& m, double rate) {
  const double tax = TaxOf(m, rate);
  // With a tax of 20.00, a stax of 19.95 is put back to 20.00, while 19.90 is 10 cents off and
  // stays.
  if (m.ncrref == 0 && std::llabs(std::llround((m.stax - tax) * 100)) <= kWriteOffCents) m.stax = tax;
  TotalSet(m);
}

double WriteOff(const HeaderMoney& m) { return m.writeOff; }

}  // namespace didodevo::orders
