#pragma once
// Two list pages of the client window:
//   CLIENTNCR ("NCRs"): the client's non-conformance reports in date order,
//     the newest current; Details (or a double click) opens the report,
//     Add a new report on the current report's order, Items the report's
//     order on its Items page. Nothing is written from here.
//   CLIENTPAYMENT ("Payments"): the client's payments, newest first, one
//     not wholly allocated in red; typed search by date within the client;
//     Add, Details and Payment's Allocation(s) open the payment window; a
//     payment is never deleted from here.
//   CLIENTSCAN ("Files Attached"): the documents filed under the client,
//     by description; View Attached File opens the current one with the
//     desktop's program (documents only, never run); files dropped on it
//     are copied into the client's document store and filed.
//   CLIENTCONTACT ("Contacts"): the client's contacts by name, typed
//     search within the client; the portal password column shows a fixed
//     mark, never the stored hash or its length. Add opens the contact
//     window on a new contact of the client, Details (or a double click)
//     and Internet Security on the current contact.
#include <QPointer>
#include <memory>
#include <string>

#include "didodevo/accounts/windows/payment_browsers.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/contact.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/clients/scanned.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/production/ncr.h"
#include "didodevo/orders/windows/ncr_form.h"
#include "didodevo/orders/windows/order_details.h"
#include "peldll/windows/browse_data.h"

namespace didodevo::clients {

class CLIENTNCR : public peldll::BrowseData {
  Q_OBJECT

 public:
  // ncr: the client's reports (limited to the client, on "NCRCLI").
  CLIENTNCR(QObject* owner, std::shared_ptr<didodevo::NCR> ncr, didodevo::CLIENTPARENT& client);
  ~CLIENTNCR() override;

  didodevo::NCR& reports() const { return *ncr_; }
  didodevo::orders::NCRFORM* lastForm() const { return form_; }
  didodevo::orders::ORDERDETAILS* lastOrder() const { return details_; }

  void ViewForm() override;
  Q_INVOKABLE void VIEWFORM() { ViewForm(); }
  Q_INVOKABLE void ADDRECORD();
  Q_INVOKABLE void ORDERITEM();
  bool DeleteOK() override { return false; }

 protected:
  void CellDoubleClick(grid::GridColumn* column) override;

 private:
  std::shared_ptr<didodevo::NCR> ncr_;
  std::unique_ptr<didodevo::INVOICE> remake_;  // follows the current report's order
  std::shared_ptr<didodevo::INVOICE> orders_;  // the order window's table
  didodevo::CLIENTPARENT& client_;
  QPointer<didodevo::orders::NCRFORM> form_;
  QPointer<didodevo::orders::ORDERDETAILS> details_;
};

using didodevo::accounts::PAYMENTBROWSER;

inline constexpr const char* kPaymentNotDeleted = "Cannot Delete Payment - Delete Allocations then set Amount to $0";

class CLIENTPAYMENT : public peldll::BrowseData {
  Q_OBJECT

 public:
  // payments: the client's payments (limited to the client, on "PCREF").
  CLIENTPAYMENT(QObject* owner, didodevo::PAYMENT& payments, didodevo::CLIENTPARENT& client);
  ~CLIENTPAYMENT() override;
  std::optional<std::string> BaseKeyGet() override;
  bool RelationReset() override;
  // Deletes nothing: tells how a payment is taken back.
  Q_INVOKABLE void DeleteRecord() override;
  Q_INVOKABLE void ADDRECORD();
  Q_INVOKABLE void VIEWFORM() { ViewForm(); }
  void ViewForm() override;
  Q_INVOKABLE void PAYMENTITEMSLIST();
  QWidget* lastPayment() const { return window_; }

 protected:
  void CellDoubleClick(grid::GridColumn*) override { ViewForm(); }

 private:
  QPointer<QWidget> window_;
  didodevo::PAYMENT& payments_;
  didodevo::CLIENTPARENT& client_;
};

class CLIENTSCAN : public peldll::BrowseData {
  Q_OBJECT

 public:
  // documents: the client's attached files (limited to the client, on
  // "cliref"); client: the client dropped files are filed under.
  CLIENTSCAN(QObject* owner, didodevo::SCANNED& documents, xbase::DataServer* client = nullptr);
  ~CLIENTSCAN() override;
  // DROP: copies each dropped file that exists into the client's document
  // store and files it under the client, in the order given, opening the
  // attached-file form on each new document; the number filed.
  int DROP(const std::vector<std::string>& files);
  void ViewForm() override { VIEWATTACHEDFILE(); }
  // Add: the attached-file form for a new document of the client.
  Q_INVOKABLE void ADDRECORD();
  // Details: the attached-file form on the current document.
  Q_INVOKABLE void VIEWFORM();
  // Opens the current document; false when refused (told).
  Q_INVOKABLE bool VIEWATTACHEDFILE();
  bool DeleteOK() override { return false; }

 protected:
  void CellDoubleClick(grid::GridColumn*) override { VIEWATTACHEDFILE(); }

 private:
  void OpenForm(uint32_t recno);

  didodevo::SCANNED& documents_;
  xbase::DataServer* client_ = nullptr;
};

// The mark the password column shows for a contact with a portal password.
inline constexpr const char* kPasswordMark = "********";
// "Name": SEARCHNAME, then ", " and FIRSTNAME when there is one (both trimmed).
std::string ContactName(const std::string& searchName, const std::string& firstName);
// The contact grid: Name, Position, (Company), Telephone, Mobile, Facsimile,
// Email, Reference, User Id, Password.
void CONTACTBROWSER(peldll::BBROWSERCOLOR& grid, didodevo::CONTACT& contacts, bool withCompany,
                    std::vector<peldll::SearchField> sorts, const std::vector<int>& contextGroups);

class CONTACTDETAILS;

class CLIENTCONTACT : public peldll::BrowseData {
  Q_OBJECT

 public:
  // contacts: the client's contacts (limited to the client, on "CLIENTREF"),
  // shared with the contact windows it opens.
  CLIENTCONTACT(QObject* owner, std::shared_ptr<didodevo::CONTACT> contacts, didodevo::CLIENTPARENT& client);
  ~CLIENTCONTACT() override;
  std::optional<std::string> BaseKeyGet() override;
  bool RelationReset() override;
  bool DeleteOK() override { return false; }

  didodevo::CONTACT& contacts() const { return *contacts_; }
  CONTACTDETAILS* lastDetails() const;
  // The contact window: a new contact of the client or the current one, on
  // page tab (1 Details, 2 Internet Security).
  CONTACTDETAILS* CONTACTTABS(bool newContact, int tab);
  void ViewForm() override;
  Q_INVOKABLE void VIEWFORM() { ViewForm(); }
  Q_INVOKABLE void ADDRECORD();
  Q_INVOKABLE void CONTACTINTERNET();

 protected:
  void CellDoubleClick(grid::GridColumn*) override { ViewForm(); }

 private:
  std::shared_ptr<didodevo::CONTACT> contacts_;
  didodevo::CLIENTPARENT& client_;
  QPointer<QWidget> last_;
};

}  // namespace didodevo::clients
