/*
 * Works out the charge and tax of a quote header from its items total and stores them in the
 * current record. BALANCE writes the fields; DEBITGROSS and DEBITNETT add up what it left there.
 */
#include "didodevo/data/quotes/qinvoice.h"

#include <algorithm>

#include "didodevo/data/money.h"
#include "platform/runtime/value.h"

namespace didodevo {

double QINVOICE::Num(const char* field) { return fieldGet(field).number(); }

void QINVOICE::Put(const char* field, double value) { (void)fieldPut(field, runtime::Value(value)); }

void QINVOICE::BALANCE(double total, double taxRate, double minimum) {
  Put("ROUNDING", 0);
  double rounded = 0;
  if (total != 0) {
    // A credit quote (a negative total) is neither topped up nor raised to
    // the minimum charge.
    const bool bypass = fieldGet("INVMINBP").logic() || Cents(total) < 0;
    // With a minimum of 100, a total of 80 gives ROUNDING 20 and, below, COST 100.
    if (!bypass) Put("ROUNDING", std::min(99.99, std::max(total, minimum) - total));
    Put("COST", total);
    rounded = Cents(total);
    if (minimum != 0 && rounded != 0 && !bypass) {
      if (rounded >= minimum) {
        Put("ROUNDING", 0);
      } else {
        Put("COST", minimum);
      }
    }
  }
  if (taxRate != 0 && rounded != 0) {
    Put("STAX", Cents((Num("COST") + Cents(Num("DELIVCHG"))) * taxRate / 100));
  } else {
    Put("STAX", 0);
  }
}

void QINVOICE::SETBALANCE(double total, double taxRate, double minimum) {
  // BALANCE leaves COST alone for a total of 0, so without this an emptied quote would keep its
  // old charge.
  Put("COST", 0);
  BALANCE(total, taxRate, minimum);
}

double QINVOICE::DEBITGROSS() { return Num("COST") + Num("STAX") + Num("DELIVCHG"); }

double QINVOICE::DEBITNETT() { return Num("COST") + Num("DELIVCHG"); }

}  // namespace didodevo
