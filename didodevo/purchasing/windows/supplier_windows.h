#pragma once
// The creditor windows:
//   SUPPLIERLIST ("List of Creditors"): every creditor by name, typed
//     search on the name or the number; Add, Details and the page commands
//     open the creditor's window on a page; Delete takes the highlighted
//     creditors that no purchase order or item names, for a user with the
//     Purchase Orders right; "Set As Preferred Supplier" makes the
//     highlighted creditor the company's stock supplier.
//   SUPPLIERDETAILS ("Creditor's Details"): the creditor's name, contact,
//     telephone and fax above its pages. A new creditor shows only
//     "Details" until its first Apply has stored it with the next creditor
//     number; then every page is offered. Apply writes every page shown so
//     far under one record lock; a refused lock, a refused append or a full
//     counter keep the window and its edits (Save and Exit stays open).
// The list and the details windows it opens share its creditor object.
#include <QPointer>
#include <memory>

#include "didodevo/data/purchasing/supplier_lookups.h"
#include "peldll/windows/browse_data.h"
#include "peldll/windows/styled_labels.h"
#include "peldll/windows/tab_data_window.h"

namespace didodevo::purchasing {

// Page numbers of the creditor window.
inline constexpr int kSupplierDetailsPage = 1;
inline constexpr int kSupplierNotesPage = 2;
inline constexpr int kSupplierOrdersPage = 3;
inline constexpr int kSupplierAllItemsPage = 4;
inline constexpr int kSupplierStockItemsPage = 5;
inline constexpr int kSupplierStockOnOrderPage = 6;
inline constexpr int kSupplierItemsOnOrderPage = 9;
inline constexpr int kSupplierWebPage = 10;

class SUPPLIERDETAILS : public peldll::TabDataWindow {
  Q_OBJECT

 public:
  // suppliers: the list's creditor object on the creditor (the window keeps
  // an object of its own on that record).
  SUPPLIERDETAILS(QObject* owner, std::shared_ptr<peldll::Supplier> suppliers, bool adding, int page,
                  peldll::BBROWSERCOLORBASE* callerGrid);
  ~SUPPLIERDETAILS() override;

  peldll::PelFixedTextBL* MSUPPLIER = nullptr;
  peldll::PelFixedTextBL* MKEYCON = nullptr;
  peldll::PelFixedTextBL* MPHONE = nullptr;
  peldll::PelFixedTextBL* MFAX = nullptr;

  peldll::Supplier& suppliers() const { return *suppliers_; }
  void ShowPage(int page);
  void GetData() override;
  bool ApplyButton() override;
  Q_INVOKABLE void APPLYBUTTON() { (void)ApplyButton(); }
  Q_INVOKABLE void SAVEBUTTON() { SaveExitButton(); }

 protected:
  peldll::PelDataWindow* CreatePage(const peldll::TabEntry& entry) override;

 private:
  std::shared_ptr<peldll::Supplier> suppliers_;
};

class SUPPLIERLIST : public peldll::BrowseData {
  Q_OBJECT

 public:
  explicit SUPPLIERLIST(QObject* owner);
  ~SUPPLIERLIST() override;

  didodevo::SUPPLIERBYNAME& suppliers() const { return *suppliers_; }
  SUPPLIERDETAILS* lastDetails() const { return last_; }

  SUPPLIERDETAILS* SHOWDETAILS(int page, bool adding);
  Q_INVOKABLE void ADDRECORD() { SHOWDETAILS(kSupplierDetailsPage, true); }
  void ViewForm() override { SHOWDETAILS(kSupplierDetailsPage, false); }
  Q_INVOKABLE void VIEWFORM() { ViewForm(); }
  Q_INVOKABLE void SUPPLIERPO() { SHOWDETAILS(kSupplierOrdersPage, false); }
  Q_INVOKABLE void SHOWSUPPLIERPISTOCK() { SHOWDETAILS(kSupplierStockItemsPage, false); }
  Q_INVOKABLE void SHOWSUPPLIERPIORDER() { SHOWDETAILS(kSupplierStockOnOrderPage, false); }
  Q_INVOKABLE void SHOWSUPPLIERPISTOCKND() { SHOWDETAILS(kSupplierStockOnOrderPage, false); }
  // No page 7 exists: all the creditor's items are shown.
  Q_INVOKABLE void SHOWSUPPLIERPIALL() { SHOWDETAILS(kSupplierAllItemsPage, false); }
  Q_INVOKABLE void SUPPLIERINVOICE() { SHOWDETAILS(kSupplierAllItemsPage, false); }
  Q_INVOKABLE void SHOWSUPPLIERWEB() { SHOWDETAILS(kSupplierWebPage, false); }
  Q_INVOKABLE void PREFERREDSUPPLIER();
  // "Select Statement Date", then the highlighted creditor's statement
  // asked for over its web link.
  Q_INVOKABLE void WEBSTATEMENTREQUEST();
  // The request itself for a date: told whether the statement will come.
  void StatementRequest(runtime::Date asAt);
  // "Download Stock And Services Data": the highlighted creditor's stock
  // asked for, checked, shown with its counts, and merged only when
  // confirmed; replacing components is asked for apart.
  Q_INVOKABLE void WEBDOWNLOADSTOCK();
  // The creditor's services the same way; run after the stock.
  void WEBDOWNLOADSERVICES();
  // Needs the Purchase Orders right; after the confirmation each
  // highlighted creditor that nothing names is deleted under its own lock,
  // each one named is told and kept.
  Q_INVOKABLE void DeleteRecord() override;
  Q_INVOKABLE void DELETERECORD() { DeleteRecord(); }

 private:
  std::shared_ptr<didodevo::SUPPLIERBYNAME> suppliers_;
  QPointer<SUPPLIERDETAILS> last_;
};

// The selection edition's supplier list ("List of Suppliers", Didodevo >
// Suppliers): the creditor list under the edition's name, where the
// suppliers that answer the wizard's price requests are kept.
class SUPPLIERLIST1288 : public SUPPLIERLIST {
  Q_OBJECT

 public:
  explicit SUPPLIERLIST1288(QObject* owner);
};

}  // namespace didodevo::purchasing
