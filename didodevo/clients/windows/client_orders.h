#pragma once
// The client's orders pages of the client window:
//   CLIENTORDER ("Orders" in Order Entry and Quotes, else "Invoices"): all
//     the client's orders, newest first, sortable by creation date, order
//     number or customer order number, typed search within the client;
//   CLIENTORDERREADY ("Orders Ready For Delivery"): the client's orders in
//     despatch and not delivered, latest required date first.
// From either the order window opens on one of its pages (a double click:
// Items), a new order is added after the credit check, an order is found,
// tagged or un-tagged for invoicing, its invoice date changed or it is
// given to another client, and the client's orders re-totalled or balanced
// to nothing by credits. The invoice commands need the accounts right,
// tested by each command. An order is never deleted from here: its header
// would leave its items, payments and history behind.
//
// ORDERBROWSER lays out an order grid in one of five variants (by the four
// flags), with the invoiced, delivered and NCR row colours.
#include <QDialog>
#include <QPointer>
#include <memory>
#include <string>
#include <vector>

#include "didodevo/clients/client_invoice_balance.h"
#include "didodevo/clients/windows/client_order_find.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/orders/windows/order_details.h"
#include "peldll/windows/browse_data.h"

namespace didodevo::clients {

struct OrderGridKind {
  bool withClient = false;
  bool optimising = false;
  bool shortList = false;
  bool address = false;
};
// The open columns' names, left to right, for the kind in the module, with
// or without the order prices right (NCR, STATUS, COST and CLIENT are the
// computed columns).
std::vector<std::string> OrderGridColumns(const OrderGridKind& kind, bool prices);
void ORDERBROWSER(peldll::BBROWSERCOLOR& grid, didodevo::INVOICE& orders, const OrderGridKind& kind,
                  std::vector<peldll::SearchField> sorts);

class CLIENTORDERBASE : public peldll::BrowseData {
  Q_OBJECT

 public:
  // orders: the client's order view (limited to the client); client: the
  // client window's client.
  CLIENTORDERBASE(QObject* owner, std::shared_ptr<didodevo::INVOICE> orders, didodevo::CLIENTPARENT& client,
                  const QString& caption);
  ~CLIENTORDERBASE() override;

  didodevo::INVOICE& orders() const { return *orders_; }
  // The page's order view, for a report that keeps it while it lives.
  std::shared_ptr<didodevo::INVOICE> sharedOrders() const { return orders_; }
  didodevo::orders::ORDERDETAILS* lastDetails() const { return details_; }
  CLIENTORDERFIND* lastFind() const { return find_; }
  // The selected orders' records, else the current one's.
  std::vector<uint32_t> Chosen() const;

  // The order window on the current order at page (new: "Add An Order").
  didodevo::orders::ORDERDETAILS* DISPLAYTAB(bool newOrder, int page);
  void ViewForm() override;
  Q_INVOKABLE void VIEWFORM() { ViewForm(); }
  Q_INVOKABLE void ORDERTABITEM();
  Q_INVOKABLE void ORDERTABSTATUS();
  Q_INVOKABLE void ORDERTABFILES();
  Q_INVOKABLE void ORDERTABHISTORY();
  Q_INVOKABLE void ORDERTABNOTES();
  // "Add An Order": the credit check, then a new order for the client.
  Q_INVOKABLE void ADDRECORD();
  Q_INVOKABLE void LOCATE();
  // Tags the chosen orders delivered for invoicing (no delivery charge); an
  // invoiced one, after a question, takes the tag date (the invoice date in
  // use) as its printed date. An order already tagged has its items'
  // delivered quantities cleared only when the user says so.
  Q_INVOKABLE void TAGINVOICING();
  Q_INVOKABLE void UNTAGINVOICE();
  // "Tag And Print Order(s)": the selected orders' invoices through the
  // tag-and-print invoice dialog; "No Orders Selected" without a selection.
  Q_INVOKABLE void TAGPRINTINVOICE();
  QDialog* lastTagPrint() const { return tagPrint_; }
  // "Picked Up": an order in despatch gets its paperwork printed and is
  // delivered today, after a question; the order is held from before the
  // print to the stamp, and a refused lock prints nothing.
  Q_INVOKABLE void PRINTDELIVERYDOCKETS();
  // The invoice date of the chosen invoiced orders, after a question.
  Q_INVOKABLE void CHANGEINVOICEDATE();
  // Gives the current order to the client typed in the transfer dialog.
  Q_INVOKABLE void TRANSFERINVOICE();
  bool TransferTo(double clientRef);
  Q_INVOKABLE void CLIENTORDERBALANCE();
  Q_INVOKABLE void CLIENTINVOICEBALANCE2ZERO();
  OrderRun lastRun() const { return run_; }

  bool DeleteOK() override { return false; }
  bool RelationReset() override;

 protected:
  void CellDoubleClick(grid::GridColumn* column) override;
  void Run(bool toZero);

  std::shared_ptr<didodevo::INVOICE> orders_;
  didodevo::CLIENTPARENT& client_;
  QPointer<didodevo::orders::ORDERDETAILS> details_;
  QPointer<CLIENTORDERFIND> find_;
  QPointer<QDialog> tagPrint_;
  OrderRun run_;
};

class CLIENTORDER : public CLIENTORDERBASE {
  Q_OBJECT

 public:
  CLIENTORDER(QObject* owner, std::shared_ptr<didodevo::INVOICE> orders, didodevo::CLIENTPARENT& client,
              const QString& caption);
  // Str(clientref,6): the typed search stays within the client's orders.
  std::optional<std::string> BaseKeyGet() override;
  // "Email Selected Invoices": after a question, the selected orders'
  // invoices go to the invoice e-mail run (client_invoice_mail.h), in the
  // order picked; the list keeps its place. False when nothing was sent.
  Q_INVOKABLE bool INVOICESELECTEDEMAIL();
};

class CLIENTORDERREADY : public CLIENTORDERBASE {
  Q_OBJECT

 public:
  CLIENTORDERREADY(QObject* owner, std::shared_ptr<didodevo::INVOICE> orders, didodevo::CLIENTPARENT& client);
};

}  // namespace didodevo::clients
