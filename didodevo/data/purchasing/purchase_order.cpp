/*
 * Keeps the money columns of the current purchase order in step and ties an order to its
 * supplier's record. The free functions do the tax and share arithmetic on plain numbers, and the
 * methods feed them from the record and store the results. FEESGSTSET stores the fee tax that FEES
 * and SETTOTAL later read back, so after a change of fee, rate or GSTFLAG it has to run before
 * SETTOTAL.
 */
#include "didodevo/data/purchasing/purchase_order.h"

#include "platform/runtime/value.h"

namespace didodevo {

using runtime::Value;

double PurchaseFeeTax(double nett, double ratePercent, bool exclusive) {
  if (nett == 0) return 0;
  // At 10 percent, fees of 110 give 11 when exclusive, and 110 - 110 / 1.1 = 10 when the tax is
  // inside them.
  return exclusive ? nett * (ratePercent / 100) : nett - nett / (1 + ratePercent / 100);
}

double PurchaseFeeShare(double lineValue, double credit, double fees) {
  if (!(lineValue > 0) || !(credit > 0)) return 0;
  // A line of 50 in goods of 200 has a share of 25, so fees of 30 put 7.5 on it.
  const double share = (lineValue * 100) / credit;
  return (fees * share) / 100;
}

bool PURCHASEORDER::BALANCE(double credit, double tax) {
  // BAL reads CREDIT and GST back after both are written, so it must come last.
  return fieldPut("CREDIT", Value(fieldGet("CREDIT").number() + credit)) &&
         fieldPut("GST", Value(fieldGet("GST").number() + tax)) &&
         fieldPut("BAL", Value(fieldGet("CREDIT").number() + fieldGet("GST").number()));
}

bool PURCHASEORDER::BALANCEPO(double credit, double tax, double services) {
  return fieldPut("CREDIT", Value(credit)) && fieldPut("DEBIT", Value(services)) && fieldPut("GST", Value(tax)) &&
         fieldPut("BAL", Value((credit + tax) + services)) && SETTOTAL();
}

double PURCHASEORDER::FEESNETT() {
  PurchaseOrderFees f;
  f.cartage = fieldGet("CARTAGE").number();
  f.insure = fieldGet("INSURE").number();
  f.clearing = fieldGet("CLEARING").number();
  f.bankFee = fieldGet("BANKFEE").number();
  f.duty = fieldGet("DUTY").number();
  f.demurr = fieldGet("DEMURR").number();
  return f.Nett();
}

double PURCHASEORDER::FEES() { return FEESNETT() + fieldGet("GSTPO").number(); }

bool PURCHASEORDER::FEESGSTSET(double ratePercent) {
  return fieldPut("GSTPO", Value(PurchaseFeeTax(FEESNETT(), ratePercent, fieldGet("GSTFLAG").logic())));
}

double PURCHASEORDER::FEESPERCENTAGE(double lineValue) {
  return PurchaseFeeShare(lineValue, fieldGet("CREDIT").number(), FEES());
}

bool PURCHASEORDER::SETTOTAL() {
  return fieldPut("TOTAL", Value((fieldGet("CREDIT").number() + fieldGet("GST").number()) + FEES()));
}

POSUPPLIER::POSUPPLIER(const peldll::OpenArgs& args) : PURCHASEORDER(peldll::DeferOpen{}) {
  Init(args);
  supplier_ = std::make_unique<peldll::Supplier>();
  if (!isOpen() || !supplier_->isOpen() || !supplier_->setOrder("SSREFNUM")) return;
  (void)table().setRelation(supplier_->table(), "srefnum");
  // Moving to the top after the relation is set brings the supplier onto the first order's
  // SREFNUM.
  goTop();
}

POSUPPLIER::~POSUPPLIER() {
  // The relation refers to the supplier's table, so it is dropped before that table is destroyed.
  table().clearRelations();
  supplier_.reset();
}

bool POSUPPLIER::USEPC() { return supplier_->isOpen() && !supplier_->eof() && supplier_->fieldGet("USEOPC").logic(); }

double POSUPPLIER::PC() {
  return supplier_->isOpen() && !supplier_->eof() ? supplier_->fieldGet("ORDERPC").number() : 0;
}

}  // namespace didodevo
