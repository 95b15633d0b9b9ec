#pragma once
// INVOICE: the order header, one record per order in "INVOICE.dbf" with the
// index file "INVOICE.CDX" (32 tags). The order number is also the invoice
// number. Opening without arguments selects the first tag, "IORDER"
// (descending order number), so the top is the newest order.
//
// The totals and status operations work on the current record. They take
// no lock and do not commit: the caller locks the record first and releases
// it after. A writing operation returns false when a value did not go into
// its column (too wide for it, or the record not locked); then none of its
// columns is changed, and the refusal is the table's status.
#include <initializer_list>
#include <string>

#include "didodevo/data/orders/order_totals.h"
#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace didodevo {

// One column of a record's totals: the value to write and the one it holds.
struct MoneyPut {
  const char* column;
  runtime::Value now;
  runtime::Value was;
};
// Writes each column whose value changes, all or none: a value too wide for
// its column is found before anything is written (then it is put alone, so
// the refusal is t's status), and a later refusal puts back what went in
// before it (a put-back that fails is logged). False when refused.
bool PutMoneyColumns(xbase::DataServer& t, std::initializer_list<MoneyPut> puts);

#define TABLE_COLUMNS INVOICE, "didodevo/data/orders/invoice.def"
#include "peldll/tables/table_columns.h"

class INVOICE : public peldll::dbServerData {
 public:
  explicit INVOICE(const peldll::OpenArgs& args = {}) : INVOICE(peldll::DeferOpen{}) { Init(args); }
  static const peldll::TableDesc& Description() { return INVOICEDescription(); }

  // Re-tax and re-balance with a nett value (didodevo::orders::Balance). paid and the
  // flag are accepted for the callers' sake and not used.
  [[nodiscard]] bool BALANCE(double nett, double paid, double rate, double minimum, bool flag = false);
  // The full re-total from the items' total and the payments' total.
  [[nodiscard]] bool SETBALANCE(double nett, double paid, double rate, double minimum, bool flag = false);
  // NCRREF not 0: a remake order.
  bool SHOWNCR();
  // ORs bits into EMAILFLAG; never removes one.
  [[nodiscard]] bool SETEMAILFLAG(int64_t bits);
  // "Delivered", "In Dispatch", "Processing", "Into Production" or
  // "Order Entry", the first that the order's dates give.
  std::string SHOWSTATUS();
  bool SHOWFACTORY();
  // Adds the amount to PAID and re-balances.
  [[nodiscard]] bool PAYMENTMODIFY(double amount);
  // BAL from the totals, with the small-difference write-off; clears COMPLETED.
  [[nodiscard]] bool TOTALSET();
  // TOTALSET with an earlier write-off taken back first (orders::TotalSetAt,
  // at the tax rate rate): every change of an allocation ends with it.
  [[nodiscard]] bool TotalSetAt(double rate);
  double DEBITNETT();
  double DEBITGROSS();
  // What the order weighs in its client's balances: not yet invoiced, its
  // value before tax (COST, as booking adds it); invoiced (PRINTEDI set),
  // its gross total to the cent, what the invoice asks and a payment pays.
  // A remake (NCRREF set) weighs nothing, as the trial balance counts it.
  double BalanceAmount();
  // What the last money rule written through this object wrote off (taken
  // off STAX: didodevo::orders::TotalSet); 0 before any.
  double WRITEOFF() const;

  // The money columns of the current record, and their write-back.
  orders::HeaderMoney ReadMoney();
  [[nodiscard]] bool WriteMoney(const orders::HeaderMoney& m);

 protected:
  explicit INVOICE(peldll::DeferOpen) : dbServerData(Description()) {}

 private:
  double writeOff_ = 0;
};

}  // namespace didodevo
