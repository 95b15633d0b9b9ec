#pragma once
// The order header list servers.
//
// INVOICELOOKUP: the order header on tag "iorder" for look-ups by number.
// INVOICEBLIST: with the order's client (the client table "CLIENT.dbf" on
// tag "clref", followed to the current order's CLIENTREF) and the client
// columns order grids show; an order whose client is missing shows blank
// client columns and "Client Not Found" as its account status.
// INVOICEQTY: with the production pieces and glass weight of the current
// order's items. None shows a message or locks.
#include <functional>
#include <memory>
#include <string>

#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/clients/client.h"

namespace didodevo {

class INVOICELOOKUP : public INVOICE {
 public:
  explicit INVOICELOOKUP(const peldll::OpenArgs& args = {});
};

class INVOICEBLIST : public INVOICE {
 public:
  explicit INVOICEBLIST(const peldll::OpenArgs& args = {});
  ~INVOICEBLIST() override;

  std::string SHOWCLIENTNAME();
  // STREET1, STREET2, ", " SUBURB, COUNTRY and the post code on one line.
  std::string SHOWCLIENTADDRESS();
  std::string SHOWCLIENTCONTACTS();
  std::string SHOWCLIENTPHONE();
  // "Client Not Found", "Refer:", "Stop Credit:", "Closed:", "Limit
  // Exceeded:" or the payment-terms text.
  std::string SHOWCLIENTACCSTATUS();
  // The client server on the order's client.
  CLIENTLOOKUP& GETCLIENT();
  bool SHOWCLIENTCASH();
  int SHOWCLIENTEDESP();  // 4 e-mail, 512 SMS when ready for delivery
  bool SHOWCLIENTINVGOODS();
  int SHOWCLIENTEDEL();  // 8 e-mail, 1024 SMS when delivered
  bool SHOWCLIENTWARNING();
  double SHOWCLIENTLIMIT();
  double SHOWCLIENTMLIMIT();
  int SHOWCLIENTSREP();
  int SHOWCLIENTSECTOR();
  runtime::Date SHOWCLIENTOPEN();
  // Five lines; modes 32 and 256 add the account and the two limits.
  std::string SHOWCLIENTTOOLTIP(int mode);
  int SHOWCLIENTDELIVERYAREA();
  // The sales person's name: "Given Surname" composed, else "SURNAME, GIVEN".
  std::string SHOWUSER(bool composed);

  // The payment-terms text of a code; the code table "PAYMENT TERMS" unless
  // a test replaces it.
  std::function<std::string(double)> termsText;

 protected:
  explicit INVOICEBLIST(peldll::DeferOpen d);
  void OpenClient();

 private:
  std::string Terms();
  std::unique_ptr<CLIENTLOOKUP> client_;
};

class INVOICEQTY : public INVOICEBLIST {
 public:
  explicit INVOICEQTY(const peldll::OpenArgs& args = {});
  ~INVOICEQTY() override;
  // The pieces still to produce of the order's items and made-up headers.
  double GETQUANTITY();
  // The glass weight of the order's items and components, never headers.
  double GETWEIGHT();

 private:
  std::unique_ptr<DELIVERYLIST> items_;
};

}  // namespace didodevo
