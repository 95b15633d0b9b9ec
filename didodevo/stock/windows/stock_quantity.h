#pragma once
// STOCKQUANTITY: the "Quantity" page of the stock details window: the
// item's quantities on hand and on order, its minimum, maximum, re-order
// point and weekly average use. A page of an item being added shows zeros,
// not the quantities of the item the list stands on. The quantity on hand
// is not written by the page: the details window posts a change of it as
// a stock-take movement (AdjustItemQuantity) after the save.
#include "peldll/windows/pel_data_window.h"
#include "quillet/quillet_edit.h"

namespace didodevo::stock {

class STOCKQUANTITY : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  STOCKQUANTITY(peldll::PageOf page, bool adding);

  quil::quillet* mQUANTITY = nullptr;
  quil::quillet* mONORDER = nullptr;
  quil::quillet* mMINQTY = nullptr;
  quil::quillet* mMAXQTY = nullptr;
  quil::quillet* mREORDER = nullptr;
  quil::quillet* mWEEKAVE = nullptr;

  void GetData() override;
  // The quantity on hand typed, and whether it differs from the item's.
  double Quantity() const;
  bool QuantityChanged() const;
  // Shows the quantity as posted.
  void QuantityShown(double quantity);

 private:
  bool adding_ = false;
  double shown_ = 0;
};

}  // namespace didodevo::stock
