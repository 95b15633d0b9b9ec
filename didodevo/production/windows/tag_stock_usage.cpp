/*
 * Turns the tagging dialog into a scanner for stock sizes by using the base constructor that binds
 * no station and replacing TAGBUTTON. Each scan looks the code up in sizes_, gets the product's
 * name through stock_ and appends a row to the in-memory table behind the target grid. The base
 * class's booking path is not used.
 */
#include "didodevo/production/windows/tag_stock_usage.h"

#include <QCheckBox>
#include <cmath>
#include <QLabel>
#include <QLineEdit>

#include "didodevo/data/stock/stock.h"
#include "didodevo/data/stock/stock_size.h"
#include "helpers/pel2dll/message_sink.h"
#include "platform/grid/glass_grid.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/mem_table.h"

namespace didodevo::production {

using runtime::Value;

PRODUCTIONITEMSTOCKUSAGE::PRODUCTIONITEMSTOCKUSAGE(QWidget* owner, grid::GlassGrid* target, const QString& headline,
                                                   const QString& operation)
    : PRODUCTIONITEMTAG(owner, headline, operation),
      target_(target),
      sizes_(std::make_unique<STOCKSIZE>()),
      stock_(std::make_unique<STOCKLOOKUP>()) {
  // The base constructor has already set its own object name and built the edits, so this replaces
  // the name and hides what a stock take does not use.
  setObjectName("PRODUCTIONITEMSTOCKUSAGE");
  (void)sizes_->setOrder("ITEMCODE");
  MLABEL()->hide();
  VIEWBOX()->hide();
  HideLocation();
  HideQuantityNote();
  MQTY()->setText("1");
  setWindowTitle("Stock Size Usage");
}

PRODUCTIONITEMSTOCKUSAGE::~PRODUCTIONITEMSTOCKUSAGE() = default;

void PRODUCTIONITEMSTOCKUSAGE::TAGBUTTON() {
  // An empty edit reads as 0, which skips the lookup but still resets the dialog below.
  const double code = std::floor(MDELREF()->text().toDouble());
  // The stock take's list is an in-memory table.
  auto* list = target_ != nullptr ? dynamic_cast<xbase::MemTable*>(target_->server()) : nullptr;
  if (code != 0 && list != nullptr) {
    if (!sizes_->isOpen() || !sizes_->seek(Value(code))) {
      pel2dll::WarningMessage("Item Code : " + runtime::NTrim(code) + " Not Found");
    } else {
      const double product = sizes_->fieldGet("PRODUCTREF").number();
      const std::string name = stock_->STOCKDISPLAYSEEK(product);
      if (list->append()) {
        (void)list->fieldPut("PRODUCTREF", Value(product));
        (void)list->fieldPut("ITEMCODE", Value(code));
        (void)list->fieldPut("HEIGHT", sizes_->fieldGet("HEIGHT"));
        (void)list->fieldPut("WIDTH", sizes_->fieldGet("WIDTH"));
        (void)list->fieldPut("STOCK", Value(name));
        (void)list->fieldPut("QUANTITY", Value(MQTY()->text().toDouble()));
      }
      target_->refresh();
    }
  }
  // Runs after an unknown code as well, so the next scan starts from the same state.
  if (target_ != nullptr) target_->goTop();
  MDELREF()->clear();
  MQTY()->setText("1");
  MDELREF()->setFocus();
}

}  // namespace didodevo::production
