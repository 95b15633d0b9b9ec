#pragma once
// LABELBULK: "List of Orders - Labels To Be Printed", the orders whose
// labels a docket print left for later (their LABELS "1" one per line item,
// "2" one per unit). The labels of the highlighted orders print in one run;
// once the user says they came out right the orders leave the list (only
// their LABELS is cleared, each order under its own lock).
#include <QPointer>
#include <functional>
#include <memory>

#include "didodevo/data/orders/invoice_lists.h"
#include "didodevo/documents/windows/docket_press.h"
#include "didodevo/documents/windows/label_print.h"
#include "didodevo/documents/windows/order_list_links.h"
#include "peldll/windows/browse_data.h"

namespace didodevo::documents {

class LABELBULK : public peldll::BrowseData {
  Q_OBJECT

 public:
  explicit LABELBULK(QObject* owner);
  ~LABELBULK() override;

  INVOICEBLIST& orders() const { return *orders_; }

  // The label run over the highlighted orders, then the question that
  // clears them. Nothing without a highlighted order.
  Q_INVOKABLE void PRINTCUTTINGTICKET();
  Q_INVOKABLE void LOCATE();
  Q_INVOKABLE void ORDERITEM();
  Q_INVOKABLE void VIEWFORM() { ViewForm(); }
  // Previews the current order's invoice; nothing is marked printed,
  // duplicate or delivered.
  Q_INVOKABLE void PRINTDEBTORINVOICE();
  void ViewForm() override;

  // The print of each item's labels (the report output by default).
  std::function<void(const LabelJob&)> print = PrintLabelJob;
  // The invoice printer (the one the program installs by default).
  DocketInvoice invoice = InstalledInvoicePrinter();
  // The orders the last run printed, first to last.
  const std::vector<int>& lastPrinted() const { return printed_; }

 private:
  std::shared_ptr<INVOICEBLIST> orders_;
  std::vector<int> printed_;
};

}  // namespace didodevo::documents
