#pragma once
// PRODUCTIONITEMSTOCKUSAGE ("Stock Size Usage"): the stock take's scanning
// of stock sizes. Each scan of a size's item code, with its quantity, adds
// a row to the stock take's list (PRODUCTREF, STOCK, HEIGHT, WIDTH,
// QUANTITY, ITEMCODE); nothing is written to a table here.
#include <memory>

#include "didodevo/production/windows/tagging_dialog.h"

namespace grid {
class GlassGrid;
}
namespace didodevo {
class STOCKLOOKUP;
class STOCKSIZE;
}  // namespace didodevo

namespace didodevo::production {

class PRODUCTIONITEMSTOCKUSAGE : public PRODUCTIONITEMTAG {
  Q_OBJECT
 public:
  // target: the stock take's grid over its list; the two headlines as the
  // stock take gives them.
  PRODUCTIONITEMSTOCKUSAGE(QWidget* owner, grid::GlassGrid* target, const QString& headline,
                           const QString& operation = "Stock Size Usage");
  ~PRODUCTIONITEMSTOCKUSAGE() override;

 public slots:
  // An unknown code is told ("Item Code : <code> Not Found"); 0 adds
  // nothing. Then the list goes to its first row, the code is cleared, the
  // quantity is 1 and the code has the focus.
  void TAGBUTTON() override;

 protected:
  TagResult Tag(double, int) override { return {}; }

 private:
  grid::GlassGrid* target_;
  std::unique_ptr<STOCKSIZE> sizes_;
  std::unique_ptr<STOCKLOOKUP> stock_;
};

}  // namespace didodevo::production
