#include "didodevo/data/quotes/qditemlist.h"
#include "didodevo/data/column_number.h"

#include "didodevo/data/money.h"
#include "didodevo/data/orders/item_rules.h"
#include "didodevo/data/stock/stock.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo {

namespace {
using didodevo::Num;
}  // namespace

QDITEMLIST::QDITEMLIST(const peldll::OpenArgs& args) : QDELIVERY(peldll::DeferOpen{}) {
  Init(args);
  if (isOpen()) (void)setOrder("QDQORDER");
}

QDITEMLIST::QDITEMLIST(peldll::DeferOpen d) : QDELIVERY(d) {}

QDITEMLIST::~QDITEMLIST() = default;

bool QDITEMLIST::BALANCE(double nett, double addedServices) {
  bool ok = true;
  if (addedServices != 0) ok = fieldPut("SERVICES", runtime::Value(Cents(Num(*this, "SERVICES") + addedServices)));
  if (ok && nett >= 0) ok = fieldPut("NETT", runtime::Value(Cents(nett)));
  return ok && fieldPut("DEBIT", runtime::Value(Cents(Num(*this, "NETT") + Num(*this, "SERVICES"))));
}

std::string QDITEMLIST::SHOWSTOCK() {
  const double product = Num(*this, "PRODUCTREF");
  if (product == 0) return "Non Stock Item";
  if (!stock_) stock_ = std::make_unique<STOCKLOOKUP>();
  return stock_->STOCKDISPLAYSEEK(product, false, Num(*this, "TOUGHSTAT") != 0);
}

STOCKLOOKUP* QDITEMLIST::Stock() {
  const double product = Num(*this, "PRODUCTREF");
  if (product == 0) return nullptr;
  if (!stock_) stock_ = std::make_unique<STOCKLOOKUP>();
  return stock_->seek(runtime::Value(product)) && !stock_->eof() ? stock_.get() : nullptr;
}

double QDITEMLIST::STOCKTHICKMM() {
  STOCKLOOKUP* s = Stock();
  return s ? Num(*s, "THICK") : 0;
}

bool QDITEMLIST::DETECTLAMI() {
  STOCKLOOKUP* s = Stock();
  const runtime::Value product = s ? s->fieldGet("PRODUCT") : runtime::Value();
  return product.isText() && orders::IsLami(product.text());
}

std::string QDITEMLIST::SIZESTRING() {
  return orders::SizeString(static_cast<int>(Num(*this, "LENGTH")), static_cast<int>(Num(*this, "WIDTH")));
}

}  // namespace didodevo
