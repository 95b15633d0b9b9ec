#pragma once
// The Items page of a purchase order and the item form:
//   PURCHASEORDERITEMS ("Items"): the order's items with the full item
//     columns. Add and Details (a double click) open the item form; Delete
//     takes the highlighted items with their services and their open
//     quantity off order, after the confirmation (declined: nothing);
//     Item Received receives the current item or reverses its receipt (the
//     order's last open item received asks to tag the order, as the
//     receipt decided it); Tag Order Received receives every open item and
//     stamps the order when all are in; Balance re-totals the order; Item
//     Services lists the services of an item with a stock item. Every
//     change of a printed order needs the right to alter printed purchase
//     orders.
//   POITEMFORM ("Purchase Order Item"): quantity, stock type, stock item
//     and size, cut size with its metres, description, unit, mark glass,
//     unit cost, GST %, nett, services, GST, total, order entry ref, ETA
//     and container. Until a quantity is typed everything else is
//     disabled; the cut size follows the stock type (lengths: the length
//     only; units: neither). Save and Exit closes only after a save; Save
//     And Add Another keeps the form, a new item form still, with its
//     values. A refused save keeps the form open with its values. Item
//     Services (and, after each save, "Add/View Services to This Item"
//     ticked) lists the services of the item it stands on.
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <map>
#include <memory>
#include <string>

#include "didodevo/data/purchasing/pitems.h"
#include "didodevo/data/purchasing/purchase_order.h"
#include "didodevo/data/stock/stock.h"
#include "helpers/pel3dll/loaded_row.h"
#include "peldll/windows/browse_data.h"

namespace didodevo {
namespace stock {
class BCESTOCK;
}
}  // namespace didodevo
namespace quil {
class DateSle;
}

namespace didodevo::purchasing {

class PURCHASEORDERITEMS;

class POITEMFORM : public QWidget {
  Q_OBJECT

 public:
  // page: the Items page the form belongs to (refreshed after each save);
  // itemRec: the item's record, 0 for a new item.
  POITEMFORM(QWidget* parent, PURCHASEORDERITEMS* page, double prefnum, uint32_t itemRec);

  QLineEdit* Edit(const std::string& name) const;
  QComboBox* PRODUCTGROUP = nullptr;
  didodevo::stock::BCESTOCK* MPRODUCTREF = nullptr;
  QComboBox* STOCKSIZE = nullptr;
  QComboBox* MUNIT = nullptr;
  QComboBox* MCONTAINREF = nullptr;
  QPlainTextEdit* MNOTES = nullptr;
  quil::DateSle* META = nullptr;
  QCheckBox* SERVICECHECK = nullptr;  // "Add/View Services to This Item" after each save
  QPushButton* SAVEBUTTON = nullptr;
  QPushButton* SAVEADDBUTTON = nullptr;
  QPushButton* CANCELBUTTON = nullptr;
  uint32_t itemRec() const { return itemRec_; }
  // The item the form stands on: its own, or the one it saved last.
  uint32_t savedRec() const { return itemRec_ != 0 ? itemRec_ : savedRec_; }

  // The quantity rule: without a quantity only the quantity is open.
  void QuantityLeft();
  // A stock item chosen: its description, sizes, cost and tax rate.
  void StockLeft();
  void SizePicked();
  Q_INVOKABLE void SETMETRES();
  Q_INVOKABLE void SETTOTAL();
  // False when declined or refused (told); the form stays with its values.
  bool SAVEDATA();
  Q_INVOKABLE void SAVEBUTTONCLICK();
  Q_INVOKABLE void SAVEADDBUTTONCLICK() { (void)SAVEDATA(); }
  // "Item Services": the services of the item the form stands on (none
  // before a new item is saved).
  Q_INVOKABLE void SERVICELIST();
  QWidget* lastServices() const { return services_; }

 private:
  // The form's making, in order: the edits of the table, the stock and
  // other choices, the buttons, their reactions, and the values shown.
  void MakeEdits(QGridLayout* grid);
  void MakeChoices(QGridLayout* grid, double prefnum);
  void MakeButtons(QGridLayout* grid);
  void ConnectControls();
  void ShowItem(double prefnum);
  void Changed();
  double Number(const char* name) const;
  void SetNumber(const char* name, double v, int decimals = 0);
  void SetCutSize(bool length, bool width);
  // The control that shows field (upper case), for the focus after a refusal.
  QWidget* ControlOf(const std::string& field) const;
  std::map<std::string, QLineEdit*> edits_;
  pel3dll::LoadedRow loaded_;  // the item as shown, for its save
  QPointer<PURCHASEORDERITEMS> page_;
  double prefnum_ = 0;
  uint32_t itemRec_ = 0;
  uint32_t savedRec_ = 0;
  QPointer<QWidget> services_;
  int chosenType_ = 0;
  didodevo::STOCKLOOKUP stock_;
};

class PURCHASEORDERITEMS : public peldll::BrowseData {
  Q_OBJECT

 public:
  PURCHASEORDERITEMS(QObject* owner, didodevo::PURCHASEORDER& orders);
  ~PURCHASEORDERITEMS() override;

  didodevo::PITEMSLIST& items() const { return *items_; }
  double prefnum() const;
  POITEMFORM* lastForm() const { return form_; }
  void SetKeyBase() override;
  void GetData() override { SetKeyBase(); }

  POITEMFORM* OpenForm(bool adding);
  Q_INVOKABLE void ADDRECORD() { OpenForm(true); }
  void ViewForm() override { OpenForm(false); }
  Q_INVOKABLE void VIEWFORM() { ViewForm(); }
  Q_INVOKABLE void DeleteRecord() override;
  Q_INVOKABLE void DELETERECORD() { DeleteRecord(); }
  Q_INVOKABLE void ITEMRECEIVED();
  Q_INVOKABLE void TAGALLITEMS();
  Q_INVOKABLE void ORDERRECEIVED();
  Q_INVOKABLE void BALANCEORDER();
  // Moves the highlighted items to the purchase order the user names.
  Q_INVOKABLE void TRANSFERITEM();
  // The same without the question (tests, other windows).
  void TransferTo(double target);
  // "Purchase Order Labels" for the highlighted items.
  Q_INVOKABLE void PRINTLABELS();
  // "Print Purchase Order" for this order.
  Q_INVOKABLE void PRINTPURCHASEORDER();
  // "Item Services": the services of the current item, when it has a
  // stock item.
  Q_INVOKABLE void SERVICELIST();
  QWidget* lastServices() const { return services_; }
  // "Request an Invoice": the supplier asked over its web link to e-mail
  // the invoice of the order's supplier order number; told it will come
  // only when the reply says so.
  Q_INVOKABLE void WEBINVOICEREQUEST();
  QWidget* lastPrint() const { return print_; }
  // Shows the order's stored state again after a change made elsewhere.
  void Refresh();

 private:
  didodevo::PURCHASEORDER& orders_;
  std::unique_ptr<didodevo::PITEMSLIST> items_;
  QPointer<POITEMFORM> form_;
  QPointer<QWidget> print_;
  QPointer<QWidget> services_;
};

}  // namespace didodevo::purchasing
