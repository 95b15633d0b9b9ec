#pragma once
// NCRLIST ("List of NCRs"): every non-conformance report, newest first.
// Details opens the report (NCRFORM), Items the details window of its
// remake order on the Items page. No report is added or deleted from here.
#include <QPointer>
#include <memory>

#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/production/ncr.h"
#include "didodevo/orders/windows/ncr_form.h"
#include "didodevo/orders/windows/order_details.h"
#include "peldll/windows/browse_data.h"

namespace didodevo::orders {

// The report grid: Client (when asked), Ref., Order, Created, Original
// Order, Customer Order No, Scheduled, Optimised, Reason, Action, Origin,
// Run Sht; the order columns come from the remake order.
void NCRBROWSER(peldll::BBROWSERCOLOR& grid, didodevo::NCR& ncr, didodevo::INVOICE& remake, bool withClient);

// Moves the reports to the first one, in their order, whose remake or
// original order is order; false (the reports where they were) when none.
bool SeekReportOfOrder(didodevo::NCR& reports, double order);

class NCRLIST : public peldll::BrowseData {
  Q_OBJECT

 public:
  explicit NCRLIST(QObject* owner);
  ~NCRLIST() override;

  didodevo::NCR& reports() { return *ncr_; }
  NCRFORM* lastForm() const { return form_; }
  ORDERDETAILS* lastOrder() const { return details_; }

  void ViewForm() override;
  Q_INVOKABLE void VIEWFORM() { ViewForm(); }
  Q_INVOKABLE void ORDERITEM();
  // "Find  F3": the order find dialog on an order table of the list's own;
  // the list then stands on the report of the order found (its remake or
  // its original), and "Show Items" opens that report's remake.
  Q_INVOKABLE void LOCATE();
  QWidget* lastFind() const { return find_; }
  didodevo::INVOICE& findOrders() { return *findOrders_; }
  bool DeleteOK() override { return false; }

 protected:
  void CellDoubleClick(grid::GridColumn* column) override;

 private:
  std::shared_ptr<didodevo::NCR> ncr_;
  std::unique_ptr<didodevo::INVOICE> remake_;  // follows the current report's remake order
  std::shared_ptr<didodevo::INVOICE> orders_;  // the details window's table
  // Follows the order the find dialog stands on; false when it found none.
  bool FollowFind();
  std::unique_ptr<didodevo::INVOICE> findOrders_;  // the find dialog's
  QPointer<QWidget> find_;
  QPointer<NCRFORM> form_;
  QPointer<ORDERDETAILS> details_;
};

}  // namespace didodevo::orders
