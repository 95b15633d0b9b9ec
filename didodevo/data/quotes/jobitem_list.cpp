/*
 * Supplies the grid texts and amounts of contract items, taking product details from a stock
 * look-up the list owns. The stock texts and STOCKFIELD go through Stock, which seeks the current
 * line's product on each call, while sizes and amounts come from the line itself.
 */
#include "didodevo/data/quotes/jobitem_list.h"
#include "didodevo/data/column_number.h"

#include "didodevo/data/stock/stock.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo {

JOBITEMLIST::JOBITEMLIST(const peldll::OpenArgs& args) : JOBITEM(peldll::DeferOpen{}) {
  Init(args);
  stock_ = std::make_unique<STOCKLOOKUP>();
}

JOBITEMLIST::~JOBITEMLIST() = default;

STOCKLOOKUP* JOBITEMLIST::Stock() {
  if (!stock_ || !stock_->isOpen()) return nullptr;
  // Each text seeks the line's own product: nothing is kept between rows.
  (void)stock_->seek(runtime::Value(Num(*this, "PRODUCTREF")));
  return stock_.get();
}

std::string JOBITEMLIST::SHOWSTOCK() {
  // Tested before the look-up, so a line without a product gets this text even when the stock
  // table is closed.
  if (Num(*this, "PRODUCTREF") == 0) return "Zero Stock Reference";
  STOCKLOOKUP* s = Stock();
  if (!s) return "n/a";
  return runtime::AllTrim(s->STOCKDISPLAY(false, Num(*this, "TOUGHSTAT") != 0, false, false));
}

std::string JOBITEMLIST::SHOWSTOCKNAME(double kind) {
  if (Num(*this, "PRODUCTREF") == 0) return "Non Stock Item";
  STOCKLOOKUP* s = Stock();
  if (!s) return "n/a";
  return runtime::AllTrim(s->STOCKDISPLAY(true, kind != 0, false, false));
}

runtime::Value JOBITEMLIST::STOCKFIELD(std::string_view column) {
  STOCKLOOKUP* s = Stock();
  if (!s) return runtime::Value();
  return s->fieldGet(column);
}

std::string ContractSizeText(double length, double width) {
  // A length of 0 gives a single blank whatever the width, 2400 with width 0 gives the length
  // alone, and 2400 with 1200 gives "2400 x 1200".
  if (length == 0) return " ";
  if (width == 0) return runtime::NTrim(length);
  return runtime::NTrim(length) + " x " + runtime::NTrim(width);
}

std::string JOBITEMLIST::SIZESTRING() { return ContractSizeText(Num(*this, "LENGTH"), Num(*this, "WIDTH")); }

bool JOBITEMLIST::BALANCE(double nett, double services, double /*minimum*/) {
  // services is added to the stored SERVICES while nett replaces NETT, so calling twice counts the
  // services twice. With SERVICES 20, nett 100 and services 5 the line becomes 25, 100 and DEBIT
  // 125. Both parts are rounded before they are summed, so DEBIT agrees with the stored columns.
  const double total = runtime::Round(Num(*this, "SERVICES") + services, 2);
  const double net = runtime::Round(nett, 2);
  return fieldPut("SERVICES", total) && fieldPut("NETT", net) && fieldPut("DEBIT", runtime::Round(net + total, 2));
}

void JOBITEMLIST::CLOSE() {
  stock_.reset();
  close();
}

bool JOBITEMLIST::stockOpen() const { return stock_ && stock_->isOpen(); }

}  // namespace didodevo
