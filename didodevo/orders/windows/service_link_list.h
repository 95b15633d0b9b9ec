#pragma once
// The list of the services attached to one order or quote item:
// ORDERITEMSERVICELIST, the Services page of the item details window, over
// an order item's services (DELSERV) or a quote line's (DELSERVQUOTE), on
// the window's own item, header and client. No window of its own lists
// them: a list handed an item's tables would follow whatever moved them.
// Without the order-price right no amount shows. Add and view open
// the service form of the item (SERVICELINKFORMITEM); deleting is done
// here: each service goes with the item's cutting allowances and services
// total lowered, the order or quote re-totalled and (order items) the
// paying account moved by what the order's value moved by, booked or the
// invoice's figure (orders/order_account.h), all as one change; a service
// added moves the same in the form's one change.
#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/orders/named_lookups.h"
#include "didodevo/data/quotes/qditemlist.h"
#include "didodevo/data/quotes/qinvoice.h"
#include "didodevo/data/services/service.h"
#include "didodevo/orders/item_writer.h"
#include "peldll/windows/browse_data.h"

namespace didodevo::orders {

// Why services of an item of that header may not be deleted: a printed
// invoice needs the right to delete past processing (0x1000), in every
// module. Empty when they may.
std::string ServiceDeleteRefusal(bool invoicePrinted, bool deleteRight);

// Deletes the services (record numbers of services) of the item items
// stands on, one change per service: the item's OLENGTH and OWIDTH lose the
// service's allowances and its SERVICES the cost (DEBIT = NETT + SERVICES),
// the order is re-totalled, and its paying account loses what the order's
// value lost (off BOOKED while open, off the invoice's figure once invoiced). A service whose records cannot all be
// held stays, and the others are still tried. Returns the number deleted.
int DeleteItemServices(didodevo::DELIVERYLIST& items, didodevo::INVOICE& header, didodevo::COMPANYPARENT* client,
                       didodevo::DELSERV& services, const std::vector<uint32_t>& recnos);

// The same delete over a quote's tables (any line and service tables, the
// quote's DELSERVQUOTE among them): each service goes in one change with the
// line's allowances, its SERVICES and DEBIT lowered by the cost to the cent,
// and the quote re-totalled by retotal within the change; nothing is booked
// to the client. A service whose records cannot all be held, or whose
// re-total is refused, stays. Returns the number deleted.
int DeleteQuoteLineServices(peldll::dbServerData& items, peldll::dbServerData& header, peldll::dbServerData& services,
                            const std::vector<uint32_t>& recnos, const items::QuoteRetotal& retotal);

// Puts a services table in a services list's grid: fields with their
// captions (the money columns left out without the order-price right) and
// the service's name opened second. Returns the name table it reads, for
// other columns that look the service up.
std::shared_ptr<didodevo::SERVICELIST> UseServicesGrid(
    peldll::BBROWSERCOLOR& grid, xbase::DataServer& services, std::vector<std::string> fields,
    const std::vector<std::pair<const char*, const char*>>& captions);

class ORDERITEMSERVICELIST : public peldll::BrowseData {
  Q_OBJECT

 public:
  // An order item's: items stands on the item; header on its order; client
  // on its client.
  ORDERITEMSERVICELIST(QObject* owner, didodevo::DELIVERYLIST& items, didodevo::INVOICE& header,
                       didodevo::CLIENTPARENT* client);
  // A quote line's (DELSERVQUOTE): items stands on the line, quote on its
  // quote; retotal re-totals the quote within each deletion's or the
  // service form's change. Nothing is booked to the client.
  ORDERITEMSERVICELIST(QObject* owner, didodevo::QDITEMLIST& items, didodevo::QINVOICE& quote,
                       didodevo::CLIENTPARENT* client, items::QuoteRetotal retotal);
  ~ORDERITEMSERVICELIST() override;

  peldll::dbServerData& services() const { return *services_; }
  bool quote() const { return quote_; }
  // After the service form closed or services were deleted here: the
  // window that holds the item shows what changed. None by default.
  std::function<void()> changed;
  // Shows the services of the item items stands on now.
  void GetData() override;

  Q_INVOKABLE void ADDRECORD() { Open(true); }
  Q_INVOKABLE void VIEWFORM() { Open(false); }
  void ViewForm() override { Open(false); }
  // A printed invoice refused, the question, then each highlighted service
  // off its item (DeleteItemServices, DeleteQuoteLineServices).
  Q_INVOKABLE void DELETERECORD();
  void DeleteRecord() override { DELETERECORD(); }

 protected:
  void Open(bool adding);
  // Back on the item's record, the list shows its services again.
  void ShowItem(uint32_t item);
  // The item's stock and size for the "Item:" row.
  std::string StockText();
  std::string SizeText();

  peldll::dbServerData& items_;
  peldll::dbServerData& header_;
  didodevo::CLIENTPARENT* client_;
  const bool quote_;
  items::QuoteRetotal retotal_;
  std::unique_ptr<peldll::dbServerData> services_;
  std::unique_ptr<StationLookup> stations_;

 private:
  ORDERITEMSERVICELIST(QObject* owner, peldll::dbServerData& items, peldll::dbServerData& header,
                       didodevo::CLIENTPARENT* client, bool quote, items::QuoteRetotal retotal);
};

}  // namespace didodevo::orders
