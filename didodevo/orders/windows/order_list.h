#pragma once
// ORDERLIST: the list of order headers in one of ten views (the list kind:
// all orders, not into production, internet orders not checked, ready for
// delivery, urgent, awaiting e-mail confirmation, by scheduled delivery
// date (not delivered), not checked, delivered not invoiced). Each view is
// an index tag of the order table, so a view opens at once however many
// orders the folder holds. From the list the order details window opens on
// one of its pages (a double click: the Items page).
#include <QPointer>
#include <functional>
#include <memory>

#include "didodevo/data/orders/invoice_lists.h"
#include "didodevo/orders/windows/order_details.h"
#include "didodevo/orders/windows/order_find.h"
#include "peldll/windows/browse_data.h"
#include "platform/gui/services.h"

namespace didodevo::orders {

// Prints the despatch docket of order twice and invoices copies of its
// invoice (none unless asked: a cash client's delivery prints one) through
// the docket press (didodevo::kPrintDespatchDockets); false when the press
// refused or is not offered.
bool PrintDespatchDockets(QWidget* owner, int order, int invoices = 0);

class ORDERLIST : public peldll::BrowseData {
  Q_OBJECT

 public:
  ORDERLIST(QObject* owner, int kind);
  ~ORDERLIST() override;

  int kind() const { return kind_; }
  didodevo::INVOICEBLIST& orders() const { return *orders_; }
  ORDERDETAILS* lastDetails() const { return last_; }

  // The details window on the current order at a page.
  ORDERDETAILS* DISPLAYTAB(bool newOrder, int page);
  void ViewForm() override;
  void CellDoubleClick(grid::GridColumn* column) override;
  Q_INVOKABLE void VIEWFORM() { ViewForm(); }
  Q_INVOKABLE void ORDERTABITEM();
  Q_INVOKABLE void ORDERTABSTATUS();
  // The find dialog over this list's orders ("Find  F3").
  Q_INVOKABLE void LOCATE();
  // Tags the current order delivered ("Tag For Invoicing") and moves on a
  // row; charge asks for the delivery charge.
  Q_INVOKABLE void TAGFORINVOICE(bool charge);
  Q_INVOKABLE void TAGINVOICING() { TAGFORINVOICE(false); }
  // Clears the delivery date of an order not yet invoiced.
  Q_INVOKABLE void UNTAGINVOICE();
  // Tags the current order into despatch and moves on a row; print prints
  // its despatch docket twice (no invoice).
  Q_INVOKABLE void TAGFORDESPATCH(bool print);
  // The current order's despatch docket, twice, and no invoice.
  Q_INVOKABLE void PRINTDELIVERYDOCKETS();
  // Delivers the selected orders (else the current one) that are in
  // production and not invoiced, with progress, and tells what it did.
  Q_INVOKABLE void ORDERSDELIVER();
  // The invoice dates of the selected invoiced orders, after a question.
  Q_INVOKABLE void CHANGEINVOICEDATE() { CHANGEDATE(false, false); }
  Q_INVOKABLE void CHANGEDELIVERYDATE() { CHANGEDATE(true, false); }
  Q_INVOKABLE void CHANGESCHEDULEDATE() { CHANGEDATE(true, true); }
  void CHANGEDATE(bool delivery, bool intoDespatch);
  // Gives the current order to the client typed in the transfer dialog.
  Q_INVOKABLE void TRANSFERINVOICE();
  // The transfer to clientRef; false when refused (told) or held.
  bool TransferTo(double clientRef);
  // The selected orders in the tag-and-print invoice dialog (none: told).
  Q_INVOKABLE void TAGPRINTINVOICE();
  // A preview of the current order's invoice that marks nothing.
  Q_INVOKABLE void PRINTDEBTORINVOICE();
  // The report of the orders this list shows ("Print").
  Q_INVOKABLE void REPINVOICELIST();
  Q_INVOKABLE void ORDERTABFILES();
  Q_INVOKABLE void ORDERTABHISTORY();
  Q_INVOKABLE void ORDERTABNOTES();
  // "Import Internet Orders": the order import over this list, through the
  // opener offered by name (kOpenOrderImport; none: nothing opens).
  Q_INVOKABLE void ORDERSIMPORT();
  // The record numbers the selection commands visit.
  std::vector<uint32_t> Chosen() const;
  // A data cell's tool tip: the summary of the order's client.
  QString ToolTipGet(uint32_t recno, int column) override;
  // The find dialog last opened (tests drive it).
  ORDERLISTFIND* lastFind() const { return find_; }

 private:
  int kind_ = 0;
  std::shared_ptr<didodevo::INVOICEBLIST> orders_;
  QPointer<ORDERDETAILS> last_;
  QPointer<ORDERLISTFIND> find_;
};

// Opens the order import for a list; the import lies above the orders and
// offers it.
inline constexpr gui::Service<void(ORDERLIST& list)> kOpenOrderImport{"OpenOrderImport"};

// The columns of the order-list grid.
void ORDERBROWSER(peldll::BBROWSERCOLOR& grid, didodevo::INVOICEBLIST& orders, int module);

}  // namespace didodevo::orders
