#pragma once
// RUNNINGSHEETITEMFORM ("Add Orders for Running Sheet : <sheet>"): the
// orders scheduled for delivery with a printed cutting docket, by scheduled
// date and order, starting at today's. A double click tags the order onto
// the sheet with the sheet's next sequence, the list moves to the next
// order and the sheet's orders page is refreshed. Modeless: one order
// after another until the user closes it.
#include <QPointer>
#include <memory>

#include "didodevo/data/orders/invoice_lists.h"
#include "peldll/windows/browse_data.h"

namespace didodevo::delivery {

class RUNSHTORDER;

class RUNNINGSHEETITEMFORM : public peldll::BrowseData {
  Q_OBJECT

 public:
  // page: the sheet's orders page, refreshed after each tag (may be null).
  RUNNINGSHEETITEMFORM(QObject* owner, double sheet, RUNSHTORDER* page);
  ~RUNNINGSHEETITEMFORM() override;
  didodevo::INVOICEBLIST& orders() const { return *orders_; }
  double sheet() const { return sheet_; }
  Q_INVOKABLE void VIEWFORM() { ViewForm(); }
  void ViewForm() override { TAGITEM(); }
  // Tags the current order; true when it went on the sheet.
  Q_INVOKABLE bool TAGITEM();
  // The current order's window on its items.
  Q_INVOKABLE void ORDERITEM();

 protected:
  // Enter on a row tags it, as its double click does.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  double sheet_;
  QPointer<RUNSHTORDER> page_;
  std::shared_ptr<didodevo::INVOICEBLIST> orders_;
};

}  // namespace didodevo::delivery
