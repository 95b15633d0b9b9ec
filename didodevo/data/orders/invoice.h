#pragma once
// INVOICE: the order header, one record per order in "INVOICE.dbf" with the
// index file "INVOICE.CDX" (31 tags). The order number is also the invoice
// number. Opening without arguments selects the first tag, "IORDER"
// (descending order number), so the top is the newest order.
//
// The totals and status operations work on the current record. They take
// no lock and do not commit: the caller locks the record first and releases
// it after. A writing operation returns false when a value did not go into
// its column (too wide for it, or the record not locked); the columns it
// wrote before stay written, so the caller releases and tells the user.
#include <string>

#include "didodevo/data/orders/order_totals.h"
#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace didodevo {

#define TABLE_COLUMNS INVOICE, "didodevo/data/orders/invoice.def"
#include "peldll/tables/table_columns.h"

class INVOICE : public peldll::dbServerData {
 public:
  explicit INVOICE(const peldll::OpenArgs& args = {}) : INVOICE(peldll::DeferOpen{}) { Init(args); }
  static const peldll::TableDesc& Description() { return INVOICEDescription(); }

  // Re-tax and re-balance with a nett value (orders::Balance). paid and the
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
  double DEBITNETT();
  double DEBITGROSS();
  // What the last money rule written through this object wrote off (taken
  // off STAX: orders::TotalSet); 0 before any.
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
