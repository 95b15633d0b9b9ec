#pragma once
// ORDERLISTOA: the optimising module's "List of Orders", the orders that
// went into production, newest first. "Optimise" puts every item of the
// highlighted orders whose stock is optimised into the open job of its
// product and cutting station and stamps the order optimised today. An
// item already in an open job is left where it is (told), so a job's
// pieces and metres stay the sums of its items.
#include <memory>
#include <string>

#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/invoice_lists.h"
#include "didodevo/data/production/optjob.h"
#include "peldll/windows/browse_data.h"

namespace didodevo::documents {

// The text that tells an item is kept in its open job.
std::string AlreadyOptimisedText(double delref, double job);

class ORDERLISTOA : public peldll::BrowseData {
  Q_OBJECT

 public:
  explicit ORDERLISTOA(QObject* owner);
  ~ORDERLISTOA() override;

  INVOICEBLIST& orders() const { return *orders_; }

  Q_INVOKABLE void OPTIMISEORDER();
  Q_INVOKABLE void ORDERTABITEM();
  Q_INVOKABLE void LOCATE();
  Q_INVOKABLE void VIEWFORM() { ViewForm(); }
  void ViewForm() override { ORDERTABITEM(); }
  QString ToolTipGet(uint32_t recno, int column) override;

 private:
  // Puts the current order's items into their jobs; true when one went in.
  bool OptimiseCurrent();

  std::shared_ptr<INVOICEBLIST> orders_;
  DELIVERYLIST items_;
  OPTJOB jobs_;
};

}  // namespace didodevo::documents
