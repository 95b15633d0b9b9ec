#include "didodevo/data/purchasing/purchase_order.h"

#include "platform/runtime/value.h"

namespace didodevo {

using runtime::Value;

double PurchaseFeeTax(double nett, double ratePercent, bool exclusive) {
  if (nett == 0) return 0;
  return exclusive ? nett * (ratePercent / 100) : nett - nett / (1 + ratePercent / 100);
}

double PurchaseFeeShare(double lineValue, double credit, double fees) {
  if (!(lineValue > 0) || !(credit > 0)) return 0;
  const double share = (lineValue * 100) / credit;
  return (fees * share) / 100;
}

void PURCHASEORDER::BALANCE(double credit, double tax) {
  (void)fieldPut("CREDIT", Value(fieldGet("CREDIT").number() + credit));
  (void)fieldPut("GST", Value(fieldGet("GST").number() + tax));
  (void)fieldPut("BAL", Value(fieldGet("CREDIT").number() + fieldGet("GST").number()));
}

void PURCHASEORDER::BALANCEPO(double credit, double tax, double services) {
  (void)fieldPut("CREDIT", Value(credit));
  (void)fieldPut("DEBIT", Value(services));
  (void)fieldPut("GST", Value(tax));
  (void)fieldPut("BAL", Value((credit + tax) + services));
  SETTOTAL();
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

void PURCHASEORDER::FEESGSTSET(double ratePercent) {
  (void)fieldPut("GSTPO", Value(PurchaseFeeTax(FEESNETT(), ratePercent, fieldGet("GSTFLAG").logic())));
}

double PURCHASEORDER::FEESPERCENTAGE(double lineValue) {
  return PurchaseFeeShare(lineValue, fieldGet("CREDIT").number(), FEES());
}

void PURCHASEORDER::SETTOTAL() {
  (void)fieldPut("TOTAL", Value((fieldGet("CREDIT").number() + fieldGet("GST").number()) + FEES()));
}

POSUPPLIER::POSUPPLIER(const peldll::OpenArgs& args) : PURCHASEORDER(peldll::DeferOpen{}) {
  Init(args);
  supplier_ = std::make_unique<peldll::Supplier>();
  if (!isOpen() || !supplier_->isOpen() || !supplier_->setOrder("SSREFNUM")) return;
  (void)table().setRelation(supplier_->table(), "srefnum");
  goTop();
}

POSUPPLIER::~POSUPPLIER() {
  table().clearRelations();
  supplier_.reset();
}

bool POSUPPLIER::USEPC() { return supplier_->isOpen() && !supplier_->eof() && supplier_->fieldGet("USEOPC").logic(); }

double POSUPPLIER::PC() {
  return supplier_->isOpen() && !supplier_->eof() ? supplier_->fieldGet("ORDERPC").number() : 0;
}

}  // namespace didodevo
