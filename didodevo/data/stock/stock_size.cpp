#include "didodevo/data/stock/stock_size.h"

#include <algorithm>

#include "didodevo/data/stock/stock.h"
#include "helpers/pel3dll/web_record.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo {

double StockSizeArea(double height, double width) {
  if (height == 0 || width == 0) return 0;
  return runtime::Round(height * width / 1000000.0, 4);
}

std::string StockSizeString(double height, double width, double length) {
  if (length != 0) return runtime::NTrim(length);
  if (width != 0 || height == 0) return runtime::NTrim(height) + " x " + runtime::NTrim(width);
  return runtime::NTrim(height);
}

double STOCKSIZE::GETAREA() { return StockSizeArea(fieldGet("HEIGHT").number(), fieldGet("WIDTH").number()); }

double STOCKSIZE::GETVOLUME() {
  const double quantity = fieldGet("QUANTITY").number();
  return quantity == 0 ? 0 : quantity * GETAREA();
}

std::string STOCKSIZE::SIZESTRING() {
  return StockSizeString(fieldGet("HEIGHT").number(), fieldGet("WIDTH").number(), fieldGet("LENGTH").number());
}

ISTOCKSIZE::ISTOCKSIZE(double productRef, const peldll::OpenArgs& args) : STOCKSIZE(peldll::DeferOpen{}) {
  Init(args);
  if (!isOpen() || !setOrder("P2REF")) return;
  const runtime::Value key(runtime::Str(productRef, 4));
  (void)table().setScope(xbase::ScopeEnd::kTop, key);
  (void)table().setScope(xbase::ScopeEnd::kBottom, key);
  goTop();
}

STOCKSIZESI::STOCKSIZESI(const peldll::OpenArgs& args) : STOCKSIZE(peldll::DeferOpen{}) {
  Init(args);
  stock_ = std::make_unique<STOCKLOOKUP>();
  if (!isOpen()) return;
  (void)setOrder(0);
  if (stock_->isOpen()) (void)table().setRelation(stock_->table(), "PRODUCTREF");
  goTop();
}

STOCKSIZESI::~STOCKSIZESI() {
  table().clearRelations();
  stock_.reset();
}

double STOCKSIZESI::GETRATE() { return SHOWSTOCKEOF() ? 0 : stock_->fieldGet("PURCHASE").number(); }

bool STOCKSIZESI::SHOWSTOCKEOF() { return !stock_->isOpen() || stock_->eof(); }

double STOCKSIZESI::SHOWTYPE() { return SHOWSTOCKEOF() ? 0 : stock_->fieldGet("TYPE").number(); }

std::string STOCKSIZESI::SHOWSTOCK() { return stock_->STOCKDISPLAY(); }

std::string STOCKSIZESI::SHOWTHICKSTRING() {
  const double thick = SHOWSTOCKEOF() ? 0 : stock_->fieldGet("THICK").number();
  return thick == 0 ? std::string() : runtime::AllTrim(runtime::Str(thick, 5, 2)) + " mm";
}

bool STOCKSIZESI::PURCHASEPRICEUPDATE(double quantity, double unitCost, bool adjustPrice, double fee) {
  if (!isOpen() || eof()) return false;
  bool ok = true;
  const uint32_t here = recNo();
  const double area = GETAREA();
  if (adjustPrice && !SHOWSTOCKEOF()) {
    // The stocked area of every size of the item, through a second look at the sizes.
    ISTOCKSIZE sizes(fieldGet("PRODUCTREF").number());
    double stocked = 0;
    for (bool on = sizes.isOpen() && !sizes.eof(); on; on = sizes.skip(1) && !sizes.eof()) {
      stocked += sizes.fieldGet("QUANTITY").number() * sizes.GETAREA();
    }
    if (stocked > 0) {
      const double purchase = stock_->fieldGet("PURCHASE").number();
      const double price =
          runtime::Round((stocked * purchase + area * unitCost * quantity + fee) / (stocked + quantity * area), 2);
      pel3dll::WebRecordEdit edit(*stock_, pel3dll::EditMode::kLock, false);
      ok = edit && edit.put("PURCHASE", runtime::Value(price)) && edit.commit();
    }
  }
  (void)goTo(here);
  pel3dll::WebRecordEdit edit(*this, pel3dll::EditMode::kLock, false);
  if (!edit) return false;
  (void)edit.put("QUANTITY", runtime::Value(std::max(0.0, fieldGet("QUANTITY").number() + quantity)));
  (void)edit.put("ONORDER", runtime::Value(std::max(0.0, fieldGet("ONORDER").number() - quantity)));
  return edit.commit() && ok;
}

}  // namespace didodevo
