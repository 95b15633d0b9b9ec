#pragma once
// The money of an order header as plain values, and the rules that keep it:
// the re-total with the tax rate and the minimum invoice value, payments,
// and the balance with its small-difference write-off. The INVOICE class
// reads these values from its current row, applies a rule and writes them
// back; tests call the rules directly.
#include <cstdint>

namespace didodevo::orders {

struct HeaderMoney {
  double cost = 0;         // COST: nett value, raised to the minimum when that applies
  double rounding = 0;     // ROUNDING: what COST was raised by to reach the minimum
  double prevbal = 0;      // PREVBAL: the highest COST since last cleared
  double delivchg = 0;     // DELIVCHG: delivery charge before tax
  double stax = 0;         // STAX: the tax
  double paid = 0;         // PAID: payments and credits
  double bal = 0;          // BAL: what is owed
  double debit = 0;        // DEBIT: cleared by every full re-total
  bool completed = false;  // COMPLETED: the order's lock against re-totals
  bool invminbp = false;   // INVMINBP: no minimum invoice value for this order
  int64_t ncrref = 0;      // NCRREF: not 0 on a remake order, which is never charged
  double writeOff = 0;     // not stored: what the last TotalSet took off STAX
};

// A difference between gross total and paid of at most this many cents
// either way is written off instead of being left owing.
inline constexpr int kWriteOffCents = 9;

// Nett total: COST + DELIVCHG, not rounded.
double DebitNett(const HeaderMoney& m);
// Gross total: COST + STAX + DELIVCHG, not rounded.
double DebitGross(const HeaderMoney& m);

// Re-tax and re-balance with a nett value (BALANCE). A nett of 0 keeps COST
// (a re-tax after a delivery-charge change) and clears PREVBAL. Otherwise
// COST is the nett, raised to the minimum when the nett rounded to cents is
// above 0 and below a non-zero minimum and the order is not excluded; a
// credit (nett below 0) is never raised. ROUNDING holds the top-up in full.
// The tax is Round((COST + Round(DELIVCHG, 2)) x rate / 100, 2); at rate 0
// it is 0. Ends with TotalSet.
void Balance(HeaderMoney& m, double nett, double rate, double minimum);
// The full re-total (SETBALANCE): BAL, DEBIT, COST and PAID cleared, the
// payments booked, then Balance.
void SetBalance(HeaderMoney& m, double nett, double paid, double rate, double minimum);
// Adds a payment (negative: takes one back), then TotalSet.
void PaymentModify(HeaderMoney& m, double amount);
// BAL := gross - PAID, rounded to cents; a difference of up to nine cents
// either way is written off: taken off STAX, so that the gross total equals
// PAID, and BAL 0. A remake order owes nothing. Clears COMPLETED. Afterwards
// gross - PAID = BAL, always.
void TotalSet(HeaderMoney& m);
// The tax the rate puts on COST and the delivery charge, as Balance puts it.
double TaxOf(const HeaderMoney& m, double rate);
// TotalSet with a write-off that stands only while the payments make it:
// a STAX off TaxOf by no more than a write-off's cents (one an earlier
// payment made) is put back to TaxOf first, so a payment taken back or
// changed leaves the invoice asking its value less what stays paid, and a
// payment still within cents writes off again. A remake is only TotalSet.
void TotalSetAt(HeaderMoney& m, double rate);
// The amount the last TotalSet on m wrote off (m.writeOff); positive: the
// client paid that much too little.
double WriteOff(const HeaderMoney& m);

}  // namespace didodevo::orders
