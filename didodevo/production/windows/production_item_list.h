#pragma once
// PRODITEMLIST, "List Of (Production) Items": every order item that carries
// an item reference, across all orders, in the order item grid with the
// Order column and the production columns. Find (PRODITEMFIND) moves the
// list to an item by reference, order, delivery date or rebatch number and
// leaves the list in that field's order; a double click opens the item's
// order on its Items page, or warns "Invoice Not Found". Nothing is added
// or deleted here.
#include <QPointer>
#include <memory>
#include <vector>

#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/production/windows/production_item_find.h"
#include "peldll/windows/browse_data.h"

namespace didodevo::production {

// The list's nine sortable columns: {field, key kind, tag}.
std::vector<peldll::SearchField> ItemListSortColumns();

class PRODITEMLIST : public peldll::BrowseData {
  Q_OBJECT

 public:
  explicit PRODITEMLIST(QObject* owner, const runtime::Array& extra = {});
  ~PRODITEMLIST() override;

  DELIVERYLIST& items() const { return *items_; }
  // The find dialog last opened, while it is open.
  PRODITEMFIND* finder() const { return finder_; }
  // The order window last opened from the list, while it is open.
  QWidget* lastOrderWindow() const { return order_; }

  Q_INVOKABLE void LOCATE();
  Q_INVOKABLE void VIEWFORM();
  void ViewForm() override { VIEWFORM(); }

 private:
  std::unique_ptr<DELIVERYLIST> items_;
  QPointer<PRODITEMFIND> finder_;
  QPointer<QWidget> order_;
};

}  // namespace didodevo::production
