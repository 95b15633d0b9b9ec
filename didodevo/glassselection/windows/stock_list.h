#pragma once
// CORVANSTOCKLIST: the selection tool's glass stock list ("Glass Stock
// List"), whose Add and view commands open the stock form on the list's
// own table.
#include "peldll/codetables/glass_stock_list.h"

namespace didodevo::glassselection {

class CORVANSTOCKLIST : public peldll::GlassStockListBase {
  Q_OBJECT

 public:
  explicit CORVANSTOCKLIST(QObject* owner);
  Q_INVOKABLE void ADDRECORD();
  Q_INVOKABLE void VIEWFORM();
  void ViewForm() override { VIEWFORM(); }
};

}  // namespace didodevo::glassselection
