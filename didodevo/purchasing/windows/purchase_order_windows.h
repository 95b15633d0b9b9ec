#pragma once
// The purchase-order windows:
//   PURCHASEORDERLIST ("Purchase Order List"): every purchase order, the
//     newest number first; Details, Containers, Items and Shipping (a
//     double click: Items) open the order's window on that page for a user
//     with "Allow Access To All Purchase Orders" or the one who raised it.
//     It adds and deletes nothing.
//   PURCHASEORDERDETAILS ("Purchase Order Details"): the supplier strip,
//     the order's number, request, dates, amount and raiser, the supplier's
//     production status, and the pages Details, Containers, Items and
//     Shipping. Apply stores a new order with the next number (refused past
//     999999), or the changes of an existing one, in one change with its
//     pages; a printed order changes only with the right to alter printed
//     purchase orders. A refused save keeps the window and its values
//     (Save and Exit stays open). A received date newly set receives every
//     item not yet received, dated that day; a cleared one receives nothing.
//     An existing order's header writes only the fields the user changed; a
//     save over an order another workstation deleted, or over a field the
//     user changed that it saved meanwhile, is refused in words and writes
//     nothing.
//   PURCHASEORDERFORM ("Details"): instructions, terms, currency, origin,
//     notes, delivery address, client order and quote, the charges with
//     their GST and the totals. A save re-computes the charges' GST and the
//     order total.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <map>
#include <memory>
#include <string>

#include "didodevo/data/purchasing/purchase_order.h"
#include "didodevo/data/purchasing/supplier_lookups.h"
#include "peldll/windows/browse_data.h"
#include "peldll/windows/tab_data_window.h"
#include "platform/runtime/value.h"

namespace quil {
class DateSle;
}

namespace didodevo::purchasing {

inline constexpr int kPoDetailsPage = 1;
inline constexpr int kPoContainersPage = 2;
inline constexpr int kPoItemsPage = 3;
inline constexpr int kPoShippingPage = 4;

class PURCHASEORDERITEMS;

class PURCHASEORDERFORM : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  PURCHASEORDERFORM(peldll::PageOf page, bool adding, peldll::Supplier& supplier);

  QLineEdit* Edit(const std::string& name) const;
  QPlainTextEdit* MINSTRUC = nullptr;
  QPlainTextEdit* MNOTES = nullptr;
  QComboBox* MTERMS = nullptr;
  QComboBox* MCURRENCY = nullptr;
  QComboBox* MPSTATUS = nullptr;
  QCheckBox* MGSTFLAG = nullptr;
  QLabel* MARVALUE = nullptr;
  QLabel* MTOTAL = nullptr;
  QLabel* MPERCENT = nullptr;

  void GetData() override;
  // The changed fields, then the charges' GST and the total again.
  bool SaveData(xbase::DataServer& server) override;

 private:
  bool adding() const;
  std::map<std::string, QLineEdit*> edits_;
  peldll::Supplier& supplier_;
};

// PURCHASEORDERSHIPPING ("Shipping"): the shipping agent and its number
// and the dates of the original documents; saved with the window.
class PURCHASEORDERSHIPPING : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  PURCHASEORDERSHIPPING(peldll::PageOf page, bool adding);
  QLineEdit* MAGENT = nullptr;
  QLineEdit* MAGENTNO = nullptr;
  void GetData() override;

 private:
  bool adding() const;
};

class PURCHASEORDERDETAILS : public peldll::TabDataWindow {
  Q_OBJECT

 public:
  // orders: the caller's table on the order (the window keeps a table of
  // its own on that record, never the caller's); supplier: the order's
  // supplier (a new order's).
  PURCHASEORDERDETAILS(QObject* owner, std::shared_ptr<didodevo::PURCHASEORDER> orders, bool adding, double supplier,
                       int page, peldll::BBROWSERCOLORBASE* callerGrid);
  ~PURCHASEORDERDETAILS() override;

  QLineEdit* Edit(const std::string& name) const;
  QComboBox* MTERMS = nullptr;
  quil::DateSle* META = nullptr;
  quil::DateSle* MRECDATE = nullptr;

  didodevo::PURCHASEORDER& orders() const { return *orders_; }
  didodevo::SUPPLIERLOOKUP& supplier() const { return *supplier_; }
  PURCHASEORDERFORM* form() const;
  PURCHASEORDERITEMS* items() const;
  void ShowPage(int page);
  void GetData() override;
  bool ApplyButton() override;
  Q_INVOKABLE void APPLYBUTTON() { (void)ApplyButton(); }
  Q_INVOKABLE void SAVEEXITBUTTON() { SaveExitButton(); }
  // "Internet Order Status": the supplier's state of the order asked over
  // its web link; the dates it gives stored, its status text shown.
  Q_INVOKABLE void INTERNETORDERSTATUSBUTTON();
  // "Request Invoice": the supplier's invoice of the order asked for.
  Q_INVOKABLE void REQUESTINVOICEBUTTON();
  // "Submit Via Internet": the order sent to the supplier's web engine once;
  // a submitted order asks its status instead.
  Q_INVOKABLE void SUBMITINTERNETBUTTON();
  // "Request Statement": the supplier's statement as at the date entered
  // asked for over the element channel; its reply shown.
  Q_INVOKABLE void REQUESTSTATEMENTBUTTON();
  quil::DateSle* MSTATEMENTDATE = nullptr;
  // The order as an exchange file e-mailed to the supplier; the e-mail
  // window it opens (none when the file could not be made).
  QWidget* SUBMITEMAILBUTTON();

 protected:
  peldll::PelDataWindow* CreatePage(const peldll::TabEntry& entry) override;

 private:
  // The checks before a request about this order: the supplier's web link
  // complete ("Supplier Internet Credentials Imcomplete - Cannot Connect")
  // and the supplier's order number known ("No Supplier Order Number -
  // Cannot Request", the focus on "Order").
  bool SupplierOrderRequestable();
  // What a header field's control would write (REQUEST, ETA, RECDATE,
  // TERMS, EXTORDER).
  runtime::Value HeaderValue(const std::string& field) const;
  // Whether the user changed the header field's control since the load.
  bool HeaderChanged(const std::string& field) const;
  // The order as loaded, for its save's change (loadedAs), the header's
  // fields named by their labels.
  pel3dll::LoadedRow& HeaderLoaded(xbase::DataServer& server);
  // Per header field: its value and what its control showed, at the load.
  struct HeaderRead {
    runtime::Value stored;
    runtime::Value shown;
  };
  std::map<std::string, HeaderRead> read_;
  std::shared_ptr<didodevo::PURCHASEORDER> orders_;
  std::unique_ptr<didodevo::SUPPLIERLOOKUP> supplier_;
  std::map<std::string, QLineEdit*> edits_;
  double refreshed_ = -1;  // the order whose supplier state was last asked on loading
};

// PURCHASEORDERFIND ("Find a Purchase Order"): the first entry given
// (number, request, client order, printed date, ETA) is sought in its
// order; the list shows where the search lands and keeps that order.
class PURCHASEORDERFIND : public QDialog {
  Q_OBJECT

 public:
  PURCHASEORDERFIND(QWidget* owner, didodevo::PURCHASEORDER& orders);
  QLineEdit* MPREFNUM = nullptr;
  QLineEdit* MREQUEST = nullptr;
  quil::DateSle* MPRINTED = nullptr;
  QLineEdit* MORDER = nullptr;
  quil::DateSle* META = nullptr;
  Q_INVOKABLE void FINDBUTTON();

 private:
  didodevo::PURCHASEORDER& orders_;
};

class PURCHASEORDERLIST : public peldll::BrowseData {
  Q_OBJECT

 public:
  explicit PURCHASEORDERLIST(QObject* owner);
  ~PURCHASEORDERLIST() override;

  didodevo::PURCHASEORDER& orders() const { return *orders_; }
  PURCHASEORDERDETAILS* lastDetails() const { return last_; }

  PURCHASEORDERDETAILS* DISPLAYTAB(bool adding, int page);
  Q_INVOKABLE void PODETAILS() { DISPLAYTAB(false, kPoDetailsPage); }
  Q_INVOKABLE void POCONTAINER() { DISPLAYTAB(false, kPoContainersPage); }
  Q_INVOKABLE void POITEMS() { DISPLAYTAB(false, kPoItemsPage); }
  Q_INVOKABLE void POSHIPPING() { DISPLAYTAB(false, kPoShippingPage); }
  void ViewForm() override { DISPLAYTAB(false, kPoItemsPage); }
  Q_INVOKABLE void VIEWFORM() { ViewForm(); }
  bool DeleteOK() override { return false; }
  // "Find  F3": the find window over the list's table.
  Q_INVOKABLE void LOCATE();
  PURCHASEORDERFIND* lastFind() const { return find_; }

 private:
  std::shared_ptr<didodevo::PURCHASEORDER> orders_;
  QPointer<PURCHASEORDERDETAILS> last_;
  QPointer<PURCHASEORDERFIND> find_;
};

}  // namespace didodevo::purchasing
