#include "didodevo/pricing/special_price_update.h"

#include <QMessageBox>

namespace pricing {

namespace {
QWidget* NotYet(QWidget* parent) {
  QMessageBox::information(parent, "Bulk Update", "The bulk update of special prices cannot run yet.");
  return nullptr;
}
}  // namespace

QWidget* OpenClientSpecialStockUpdate(QWidget* parent, peldll::TableObject&) { return NotYet(parent); }
QWidget* OpenClientSpecialServiceUpdate(QWidget* parent, peldll::TableObject&) { return NotYet(parent); }

}  // namespace pricing
