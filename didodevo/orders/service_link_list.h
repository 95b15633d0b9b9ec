#pragma once
// The lists of the services attached to one order or quote item:
// ORDERITEMSERVICELIST, the Services page of the item details window, and
// SERVICELINKLISTITEM and SERVICELINKLIST, the same list as a window of its
// own ("Services Attached To An Item", with the item's description). Add and view open
// the service form of the item (SERVICELINKFORMITEM); deleting is done
// here: each service goes with the item's cutting allowances and services
// total lowered, the client's booked value lowered by its cost (order
// items), and the order or quote re-totalled, all as one change.
#include <QLineEdit>
#include <QPointer>
#include <memory>
#include <string>
#include <vector>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/orders/items/item_writer.h"
#include "peldll/windows/browse_data.h"

namespace orders {

// Why services of an item of that header may not be deleted: a printed
// invoice needs the right to delete past processing (0x1000), in every
// module. Empty when they may.
std::string ServiceDeleteRefusal(bool invoicePrinted, bool deleteRight);

// Deletes the services (record numbers of services) of the item items
// stands on, one change per service: the item's OLENGTH and OWIDTH lose the
// service's allowances and its SERVICES the cost (DEBIT = NETT + SERVICES),
// an order item's client loses the cost off BOOKED, and the order is
// re-totalled. A service whose records cannot all be held stays, and the
// others are still tried. Returns the number deleted.
int DeleteItemServices(didodevo::DELIVERYLIST& items, didodevo::INVOICE& header, didodevo::COMPANYPARENT* client,
                       didodevo::DELSERV& services, const std::vector<uint32_t>& recnos);

// The same delete over a quote's tables (any line and service tables, the
// quote's DELSERVQUOTE among them): each service goes in one change with the
// line's allowances, its SERVICES and DEBIT lowered by the cost to the cent,
// and the quote re-totalled by retotal within the change; nothing is booked
// to the client. A service whose records cannot all be held, or whose
// re-total is refused, stays. Returns the number deleted.
int DeleteQuoteLineServices(peldll::dbServerData& items, peldll::dbServerData& services,
                            const std::vector<uint32_t>& recnos, const items::QuoteRetotal& retotal);

class ORDERITEMSERVICELIST : public peldll::BrowseData {
  Q_OBJECT

 public:
  // items stands on the item; header on its order; client on its client.
  ORDERITEMSERVICELIST(QObject* owner, didodevo::DELIVERYLIST& items, didodevo::INVOICE& header,
                       didodevo::CLIENTPARENT* client);
  ~ORDERITEMSERVICELIST() override;

  didodevo::DELSERVLIST& services() const { return *services_; }
  // Shows the services of the item items stands on now.
  void GetData() override;

  Q_INVOKABLE void ADDRECORD() { Open(true); }
  Q_INVOKABLE void VIEWFORM() { Open(false); }
  void ViewForm() override { Open(false); }
  Q_INVOKABLE void DELETERECORD();
  void DeleteRecord() override { DELETERECORD(); }

 protected:
  void Open(bool adding);

  didodevo::DELIVERYLIST& items_;
  didodevo::INVOICE& header_;
  didodevo::CLIENTPARENT* client_;
  std::unique_ptr<didodevo::DELSERVLIST> services_;
};

class SERVICELINKLISTITEM : public ORDERITEMSERVICELIST {
  Q_OBJECT

 public:
  SERVICELINKLISTITEM(QObject* owner, didodevo::DELIVERYLIST& items, didodevo::INVOICE& header,
                      didodevo::CLIENTPARENT* client);
  QLineEdit* STOCKITEM = nullptr;
  void GetData() override;
};

// SERVICELINKLIST: the services of an order item over the order-item
// services list, in a window of its own as SERVICELINKLISTITEM, with the
// same add, view and delete.
class SERVICELINKLIST : public SERVICELINKLISTITEM {
  Q_OBJECT

 public:
  SERVICELINKLIST(QObject* owner, didodevo::DELIVERYLIST& items, didodevo::INVOICE& header,
                  didodevo::CLIENTPARENT* client);
};

}  // namespace orders
