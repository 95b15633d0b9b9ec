#pragma once
// The container windows:
//   CONTAINERLIST ("List of Containers"): every container, sortable by its
//     number, ETA, bill of lading, delivered date, reference and vessel;
//     Find opens CONTAINERFIND; delivered containers in the invoiced
//     colour. It adds, edits and deletes nothing.
//   CONTAINERFIND ("Find A Container"): the first criterion given (number,
//     purchase order, ETA, bill of lading, delivered, vessel) is sought in
//     its order; the list shows where the search lands.
//   CONTAINERFORM ("Container Details"): one container's number, type,
//     packing, interleave, vessel, dates and costs. A new container takes
//     the next GLASS.CONTAINREF (a full counter refuses, nothing added) and
//     its purchase order's number in one change. A refused save keeps the
//     form and its values.
//   PURCHASEORDERCONTAINERS ("Containers"): a purchase order's containers;
//     Add and Details (a double click) open the form; Print previews the
//     order's header sheet (a header per container, its items under it).
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <map>
#include <memory>
#include <string>

#include "didodevo/data/purchasing/container.h"
#include "didodevo/data/purchasing/pitems.h"
#include "didodevo/data/purchasing/purchase_order.h"
#include "peldll/windows/browse_data.h"

namespace quil {
class DateSle;
}

namespace didodevo::purchasing {

void CONTAINERBROWSER(peldll::BBROWSERCOLOR& grid, didodevo::CONTAINER& containers, bool showPurchaseOrder,
                      const std::vector<int>& menuGroups, std::vector<peldll::SearchField> sortRows);

class CONTAINERFORM : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  // containers: the form's own table, on the container (a new one: on
  // none); prefnum: the order a new container belongs to.
  CONTAINERFORM(QObject* owner, std::unique_ptr<didodevo::CONTAINER> containers, bool adding, double prefnum);

  QLineEdit* Edit(const std::string& name) const;
  QComboBox* MCONTTYPE = nullptr;
  QComboBox* MPACKTYPE = nullptr;
  QComboBox* MINTERLEAVE = nullptr;
  QComboBox* MVESSEL = nullptr;
  // True when stored; the form then closes.
  Q_INVOKABLE bool SAVEBUTTON();

 private:
  bool AddContainer();
  std::shared_ptr<didodevo::CONTAINER> containers_;
  std::map<std::string, QWidget*> controls_;
  bool adding_ = false;
  double prefnum_ = 0;
};

class CONTAINERFIND : public QDialog {
  Q_OBJECT

 public:
  CONTAINERFIND(QWidget* owner, didodevo::CONTAINER& containers);
  QLineEdit* MNUMBER = nullptr;
  QLineEdit* MPREFNUM = nullptr;
  quil::DateSle* META = nullptr;
  quil::DateSle* MBLDATE = nullptr;
  quil::DateSle* MDELIVERED = nullptr;
  QComboBox* MVESSEL = nullptr;
  Q_INVOKABLE void FINDBUTTON();

 private:
  didodevo::CONTAINER& containers_;
};

class CONTAINERLIST : public peldll::BrowseData {
  Q_OBJECT

 public:
  explicit CONTAINERLIST(QObject* owner);
  ~CONTAINERLIST() override;
  didodevo::CONTAINER& containers() const { return *containers_; }
  Q_INVOKABLE void LOCATE();
  Q_INVOKABLE void ITEMCONTAINER();
  void ViewForm() override {}
  bool DeleteOK() override { return false; }

 private:
  std::unique_ptr<didodevo::CONTAINER> containers_;
};

// CONTAINERITEMS ("Container Items"): the purchase-order items packed in
// the container at record container (read in a table of its own), with the container's number, its
// purchase order and supplier in the caption; Details (a double click)
// opens an item in the item form, Item Services its services.
class CONTAINERITEMS : public peldll::BrowseData {
  Q_OBJECT

 public:
  CONTAINERITEMS(QObject* owner, uint32_t container);
  ~CONTAINERITEMS() override;
  didodevo::PITEMSLIST& items() const { return *items_; }
  void ViewForm() override;
  Q_INVOKABLE void VIEWFORM() { ViewForm(); }
  bool DeleteOK() override { return false; }
  // "Item Services": the services of the current item, when it has a
  // stock item.
  Q_INVOKABLE void SERVICELIST();
  QWidget* lastForm() const { return form_; }
  QWidget* lastServices() const { return services_; }

 private:
  std::unique_ptr<didodevo::PITEMSLIST> items_;
  QPointer<QWidget> form_;
  QPointer<QWidget> services_;
};

class PURCHASEORDERCONTAINERS : public peldll::BrowseData {
  Q_OBJECT

 public:
  PURCHASEORDERCONTAINERS(QObject* owner, didodevo::PURCHASEORDER& orders);
  ~PURCHASEORDERCONTAINERS() override;
  didodevo::CONTAINER& containers() const { return *containers_; }
  void SetKeyBase() override;
  void GetData() override { SetKeyBase(); }
  CONTAINERFORM* OpenForm(bool adding);
  Q_INVOKABLE void ADDRECORD() { OpenForm(true); }
  void ViewForm() override { OpenForm(false); }
  Q_INVOKABLE void VIEWFORM() { ViewForm(); }
  bool DeleteOK() override { return false; }
  Q_INVOKABLE void ITEMCONTAINER();
  // "Tag Order Received" means nothing here.
  Q_INVOKABLE void ORDERRECEIVED() {}
  // The order's header sheet, previewed (reppoh).
  Q_INVOKABLE void PRINTHEADERSHEET();
  // The page's Print: the header sheet.
  Q_INVOKABLE void PRINTPURCHASEORDER() { PRINTHEADERSHEET(); }

 private:
  didodevo::PURCHASEORDER& orders_;
  std::unique_ptr<didodevo::CONTAINER> containers_;
};

}  // namespace didodevo::purchasing
