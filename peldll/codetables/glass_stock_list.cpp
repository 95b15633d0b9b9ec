#include "peldll/codetables/glass_stock_list.h"

#include "peldll/codetables/string_locate.h"
#include "peldll/windows/browser_setups.h"
#include "platform/runtime/strfuncs.h"

namespace peldll {

GlassStockListBase::GlassStockListBase(QObject* owner, const runtime::Array& extra)
    : BrowseData(owner, nullptr, extra), stock_(std::make_unique<CorvanGlassStock>()) {
  setWindowTitle("Glass Stock List");
  stock_->setOrder("product");
  stock_->goTop();
  StockBrowser(*oGrid, *stock_);
  setAMenu({3, 4, 1});
}

GlassStockListBase::~GlassStockListBase() { oGrid->use(nullptr); }

void GlassStockListBase::Find() {
  StringLocate dialog(this, {runtime::Value("Find a Stock Item"), runtime::Value("Enter Name of Stock Item to Find..."),
                             runtime::Value(" "), runtime::Value(" ")});
  dialog.exec();
  if (dialog.Result()) FindText(dialog.TString());
}

void GlassStockListBase::FindText(const std::string& text) {
  stock_->setOrder("product");
  stock_->seek(runtime::Value(runtime::Upper(text)), true);
  oGrid->followServer();
}

}  // namespace peldll
