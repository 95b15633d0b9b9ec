#pragma once
// PURCHASEORDER: the purchase-order headers ("PURCHASE.dbf" with
// "PURCHASE.CDX" in the data folder), one record per order raised to a
// supplier, with its fees, the tax on them and the totals of its items.
// Opens in order "PSREFNUM" on the first record.
//
// Two sums: BAL = goods + goods tax + services, TOTAL = goods + goods tax +
// fees + fee tax. The writing operations take no lock: the caller holds the
// current record (a RecordEdit or a scoped change) and commits it.
#include <memory>

#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"
#include "peldll/tables/supplier.h"

namespace didodevo {

#define TABLE_COLUMNS PURCHASEORDER, "didodevo/data/purchasing/purchase_order.def"
#include "peldll/tables/table_columns.h"

// The fee arithmetic as plain values, in floating point with no rounding.
struct PurchaseOrderFees {
  double cartage = 0, insure = 0, clearing = 0, bankFee = 0, duty = 0, demurr = 0;
  // Added left to right in the column order of the fees.
  double Nett() const { return cartage + insure + clearing + bankFee + duty + demurr; }
};
// The tax on fees of `nett` at ratePercent: 0 when nett is 0; exclusive
// (nett entered before tax) nett x rate / 100, else the tax inside nett,
// nett - nett / (1 + rate / 100).
double PurchaseFeeTax(double nett, double ratePercent, bool exclusive);
// The share of `fees` falling on a line of lineValue out of the goods
// value `credit`: fees x (lineValue x 100 / credit) / 100; 0 unless both
// lineValue and credit are above 0.
double PurchaseFeeShare(double lineValue, double credit, double fees);

class PURCHASEORDER : public peldll::dbServerData {
 public:
  explicit PURCHASEORDER(const peldll::OpenArgs& args = {}) : PURCHASEORDER(peldll::DeferOpen{}) { Init(args); }
  static const peldll::TableDesc& Description() { return PURCHASEORDERDescription(); }

  // Of the current record. BALANCE adds credit and tax to CREDIT and GST
  // and sets BAL to their new sum (DEBIT and TOTAL stay). BALANCEPO writes
  // CREDIT, DEBIT (services) and GST, sets BAL to credit + tax + services
  // and ends with SETTOTAL. Each writing operation is false when the record
  // refused a column (a value too wide, a record not held): not written.
  [[nodiscard]] bool BALANCE(double credit, double tax);
  [[nodiscard]] bool BALANCEPO(double credit, double tax, double services);
  // FEESNETT: the six fees before tax. FEES: FEESNETT + the stored GSTPO
  // (not recomputed). FEESGSTSET: GSTPO := PurchaseFeeTax of the fees at
  // the rate, exclusive when GSTFLAG is set.
  double FEES();
  double FEESNETT();
  [[nodiscard]] bool FEESGSTSET(double ratePercent);
  // PurchaseFeeShare of the line value in CREDIT and FEES.
  double FEESPERCENTAGE(double lineValue);
  // TOTAL := (CREDIT + GST) + FEES.
  [[nodiscard]] bool SETTOTAL();

 protected:
  explicit PURCHASEORDER(peldll::DeferOpen) : dbServerData(Description()) {}
};

// A purchase order with the supplier it names: the supplier table in order
// "SSREFNUM" related by SREFNUM, so moving the order moves the supplier. It
// sets no order of its own (callers choose "PPREFNUM").
class POSUPPLIER : public PURCHASEORDER {
 public:
  explicit POSUPPLIER(const peldll::OpenArgs& args = {});
  ~POSUPPLIER() override;

  peldll::Supplier& supplier() { return *supplier_; }
  // The supplier's USEOPC (its orders priced by an order percentage) and
  // ORDERPC; false and 0 when the order's supplier is missing.
  bool USEPC();
  double PC();

 private:
  std::unique_ptr<peldll::Supplier> supplier_;
};

}  // namespace didodevo
