#pragma once
// The pages of the creditor window:
//   SUPPLIERFORM ("Details"): name, A.B.N., address, contact, telephones,
//     e-mail, origin, currency and terms lists, the purchase-order layout
//     and order-percentage options; the creditor number and aged balances
//     shown read-only (empty while a creditor is being added). A new
//     creditor takes the next number of GCP.SUPPNUM while the counters
//     record is held; a full counter refuses the save, nothing added.
//   SUPPLIERNOTES ("Notes"): the creditor's notes.
//   SUPPLIERWEBFORM ("Web Access"): the creditor's web settings.
//   SUPPLIERPOITEM and its kinds: the creditor's purchase-order items, all,
//     stock items, stock items on order, all on order.
//   SUPPLIERPOLIST ("Purchase Orders"): the creditor's purchase orders;
//     Add starts one for the creditor, Details, Containers, Items and
//     Shipping (and a double click) open the highlighted one on that page,
//     for a user with "Allow Access To All Purchase Orders" or the one who
//     raised it.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <map>
#include <memory>
#include <string>

#include "didodevo/data/purchasing/pitems.h"
#include "didodevo/data/purchasing/purchase_order.h"
#include "peldll/tables/supplier.h"
#include "peldll/windows/browse_data.h"
#include "peldll/windows/pel_data_window.h"

namespace richtext {
class NotesEditor;
}

namespace didodevo::purchasing {

class SUPPLIERFORM : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  SUPPLIERFORM(peldll::PageOf page, bool adding);

  QLineEdit* Edit(const std::string& name) const;
  QComboBox* MORIGIN = nullptr;
  QComboBox* MCURRENCY = nullptr;
  QComboBox* MTERMS = nullptr;
  QCheckBox* MPORDER = nullptr;
  QCheckBox* MPOFLAG = nullptr;
  QCheckBox* MUSEOPC = nullptr;

  void GetData() override;
  bool SaveData(xbase::DataServer& server) override;

 private:
  bool adding() const;
  std::map<std::string, QLineEdit*> edits_;
};

// SUPPLIERWEBFORM ("Web Access"): the creditor's web user id, password,
// address, URL, port, server path and our account number with it. The
// password is masked and never loaded or shown; one typed is stored
// protected with the installation key (left empty, the stored one stays).
class SUPPLIERWEBFORM : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  explicit SUPPLIERWEBFORM(peldll::PageOf page);
  QLineEdit* Edit(const std::string& name) const;
  void GetData() override;
  bool SaveData(xbase::DataServer& server) override;
  // "Test Connection": the stored settings (save first) tried; the answer
  // told in a box.
  Q_INVOKABLE void TESTBUTTON();

 private:
  std::map<std::string, QLineEdit*> edits_;
  bool passwordTyped_ = false;
};

class SUPPLIERNOTES : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  explicit SUPPLIERNOTES(peldll::PageOf page);
  richtext::NotesEditor* MNOTES = nullptr;
  void GetData() override;
  bool SaveData(xbase::DataServer& server) override;

 private:
  bool changed_ = false;
};

// The creditor's items in one of the four selections (the details window's
// page number); follows the window's creditor.
class SUPPLIERPOITEM : public peldll::BrowseData {
  Q_OBJECT

 public:
  SUPPLIERPOITEM(QObject* owner, peldll::Supplier& suppliers, int page);
  ~SUPPLIERPOITEM() override;
  didodevo::PITEMSLIST& items() const { return *items_; }
  // Limits the items to the current creditor.
  void SetKeyBase() override;
  void GetData() override { SetKeyBase(); }
  // The item's purchase order opens on its Items page.
  void ViewForm() override;
  Q_INVOKABLE void VIEWFORM() { ViewForm(); }
  Q_INVOKABLE void ADDRECORD() { ViewForm(); }

 private:
  peldll::Supplier& suppliers_;
  std::unique_ptr<didodevo::PITEMSLIST> items_;
};

class SUPPLIERPOLIST : public peldll::BrowseData {
  Q_OBJECT

 public:
  SUPPLIERPOLIST(QObject* owner, peldll::Supplier& suppliers);
  ~SUPPLIERPOLIST() override;
  didodevo::PURCHASEORDER& orders() const { return *orders_; }
  void SetKeyBase() override;
  void GetData() override { SetKeyBase(); }

  // Opens the highlighted purchase order (or a new one for the creditor)
  // on a page, after the access check; the window, or nullptr.
  QWidget* DETAILSTAB(bool adding, int page);
  Q_INVOKABLE void ADDRECORD() { DETAILSTAB(true, 1); }
  Q_INVOKABLE void PODETAILS() { DETAILSTAB(false, 1); }
  Q_INVOKABLE void POCONTAINER() { DETAILSTAB(false, 2); }
  Q_INVOKABLE void POITEMS() { DETAILSTAB(false, 3); }
  Q_INVOKABLE void POSHIPPING() { DETAILSTAB(false, 4); }
  void ViewForm() override { DETAILSTAB(false, 3); }
  Q_INVOKABLE void VIEWFORM() { ViewForm(); }
  // Purchase orders are not deleted from here: their items and stock on
  // order go with them in the purchase order's own window.
  bool DeleteOK() override { return false; }

 private:
  peldll::Supplier& suppliers_;
  std::shared_ptr<didodevo::PURCHASEORDER> orders_;
};

}  // namespace didodevo::purchasing
