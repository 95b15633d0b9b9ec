#pragma once
// QINVOICE: the quote headers ("Qinvoice.dbf" with its index "QINVOICE"),
// one record per quote; the lines are QDELIVERY records with the same
// QORDER. ORDER is 0 while the quote is open, -1 when cancelled, and the
// number of the order it became. Opens in order "QIQORDER", which runs
// descending, so it stands on the newest quote.
#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace didodevo {

#define TABLE_COLUMNS QINVOICE, "didodevo/data/quotes/qinvoice.def"
#include "peldll/tables/table_columns.h"

class QINVOICE : public peldll::dbServerData {
 public:
  explicit QINVOICE(const peldll::OpenArgs& args = {}) : QINVOICE(peldll::DeferOpen{}) { Init(args); }
  static const peldll::TableDesc& Description() { return QINVOICEDescription(); }

  // Sets ROUNDING, COST and STAX of the current record from the items
  // total, the tax rate in percent and the minimum charge (0 for none):
  // COST is the total raised to the minimum unless INVMINBP is set,
  // ROUNDING the shortfall (at most 99.99), STAX the tax on COST plus
  // DELIVCHG. An items total of 0 leaves COST as it is. The caller holds
  // the record.
  virtual void BALANCE(double total, double taxRate, double minimum);
  // COST to 0, then BALANCE: an empty quote comes to nothing.
  virtual void SETBALANCE(double total, double taxRate, double minimum);
  // COST + STAX + DELIVCHG, not rounded.
  virtual double DEBITGROSS();
  // COST + DELIVCHG, not rounded.
  virtual double DEBITNETT();

 protected:
  explicit QINVOICE(peldll::DeferOpen) : dbServerData(Description()) {}

 private:
  double Num(const char* field);
  void Put(const char* field, double value);
};

}  // namespace didodevo
