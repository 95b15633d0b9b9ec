#pragma once
// ORDERITEMTOTALS ("Order Item Totals"): the sums of the rows selected in an
// order's item list, filled once when it opens; nothing is written. No row
// selected: every value empty; without the order-price right the amounts
// stay empty.
#include <QLabel>
#include <array>
#include <cstdint>
#include <vector>

#include "didodevo/data/orders/delivery_list.h"
#include "peldll/windows/pel_dialog.h"

namespace grid {
class GlassGrid;
}

namespace didodevo::orders {

struct ItemTotals {
  double order = 0;  // ORDER of the last item summed
  double pieces = 0, rebatched = 0, delivered = 0, metres = 0, weight = 0, ncrs = 0, debit = 0, nett = 0, services = 0;
  int selected = 0;
};

// Sums the items of records recs (the table ends on the last of them).
ItemTotals SumItems(didodevo::DELIVERYLIST& items, const std::vector<uint32_t>& recs);

class ORDERITEMTOTALS : public peldll::PelDataDialog {
  Q_OBJECT

 public:
  // grid: the item list's grid over its DELIVERYLIST items.
  ORDERITEMTOTALS(QObject* owner, grid::GlassGrid& grid);

  QLabel *MORDER = nullptr, *MPIECES = nullptr, *MREBATCHED = nullptr, *MDELIVERED = nullptr, *MMETRES = nullptr,
         *MWEIGHT = nullptr, *MNCR = nullptr, *MDEBIT = nullptr, *MNETT = nullptr, *MSERVICES = nullptr,
         *MSELECTED = nullptr;
  Q_INVOKABLE void CANCELBUTTON() { reject(); }
};

}  // namespace didodevo::orders
