#pragma once
// ORDERDETAILS: the tabbed window of one order ("Order Details"). Its band
// shows the order's dates, who entered and checked it, the customer order
// number and the totals with the client's available credit; its pages are
// the header form ("Details"), the order's items ("Items") and where it
// stands in production ("Status"). A new order shows only "Details" until
// Apply has created it under the branch settings lock (didodevo::orders::CreateOrder);
// a refused check, lock or append keeps the window open with its entries.
//
// The Items page is made by the items-page maker, which the order item
// list installs; until then it lists the order's items read-only.
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <functional>
#include <memory>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/orders/invoice.h"
#include "peldll/windows/tab_data_window.h"

namespace didodevo::orders {

class ORDERFORM;
class ORDERDETAILS;

enum OrderPage {
  kDetailsPage = 1,
  kItemsPage = 2,
  kStatusPage = 3,
  kFilesPage = 4,
  kHistoryPage = 6,
  kNotesPage = 7,
};

class ORDERDETAILS : public peldll::TabDataWindow {
  Q_OBJECT

 public:
  // orders: the opener's order table, standing on the order (null: none);
  // the window keeps an order table of its own on that order's record and
  // never the opener's, so a list that moves on moves nothing here.
  // newOrder: a new order for client; page: the page to open on.
  ORDERDETAILS(QObject* owner, std::shared_ptr<didodevo::INVOICE> orders, bool newOrder, int page, double clientRef = 0,
               peldll::BBROWSERCOLORBASE* callerBrowser = nullptr);
  ~ORDERDETAILS() override;

  // The window's own order table, on the order it shows.
  didodevo::INVOICE& orders() const { return *orders_; }
  didodevo::CLIENTPARENT& client() const { return *client_; }
  ORDERFORM* form() const;
  // While a save of the order runs its pages, the change they join (the
  // order's record, its history line, what its items carry); else null.
  pel3dll::ScopedChange* saveChange() const { return savingChange() != nullptr ? savingChange() : retotalling_; }
  // The pages write beside the order (the priority's line and its items)
  // in the order's change.
  bool SavesInOneChange() override { return true; }
  void SETJOBREF(double jobRef) { jobRef_ = jobRef; }
  void ShowPage(int page);

  void GetData() override;
  bool ApplyButton() override;
  void SetButtonsForTab() override;
  void DISPLAYBALANCE();

  Q_INVOKABLE void LOCKBUTTON();
  Q_INVOKABLE void ROUNDBUTTON();
  Q_INVOKABLE void FILTERBUTTON();
  Q_INVOKABLE void TRANSFERBUTTON();
  // The selected page's weight calculator (the Items page's), when it has one.
  Q_INVOKABLE void WEIGHTCALC();
  // Each only while CheckCommandStates allows it (the menu shows the same).
  Q_INVOKABLE void ORDERCHECKED();
  Q_INVOKABLE void INTERNETORDERCHECKED();
  // On the Items page: disables "Checked" and "Check Internet Order" in the
  // shell menu where they do not apply to the order.
  void SetCheckMenuStates();
  Q_INVOKABLE void ORDERPRIORITYUP() { ORDERPRIORITYMOVE(true); }
  Q_INVOKABLE void ORDERPRIORITYDOWN() { ORDERPRIORITYMOVE(false); }
  void ORDERPRIORITYMOVE(bool up);

  QLabel *MSEARCHNAME = nullptr, *MTELEPHONE = nullptr, *NCRLABEL = nullptr, *DELLABEL = nullptr;
  QLabel *MINVDATE = nullptr, *MPRINTEDC = nullptr, *MTOBEDEL = nullptr, *MDELDATE = nullptr, *MPRINTEDI = nullptr;
  QLabel *MORDER = nullptr, *USERID = nullptr, *CHECKED = nullptr, *INTERNET = nullptr, *MCUSTORDNO = nullptr;
  QLabel *MAVAILABLECREDIT = nullptr, *MDELIVCHG = nullptr, *MCOST = nullptr, *MSTAX = nullptr, *MPAID = nullptr,
         *MBAL = nullptr, *MROUNDING = nullptr;
  QPushButton *lockButton = nullptr, *filterButton = nullptr, *roundButton = nullptr, *transferButton = nullptr;

 protected:
  peldll::PelDataWindow* CreatePage(const peldll::TabEntry& entry) override;
  // Files dropped on the window go to the selected page when it takes
  // them (Files Attached).
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  bool CreateNewOrder();
  // The checks before a save: false stops it (told or declined).
  bool SaveChecks();
  // The form changes "Exclude From Minimum Value:" of the loaded order.
  bool ExcludeChanged(const ORDERFORM& f);
  // The pages' save with the order re-totalled and its account moved by
  // it, in one change; a printed invoice whose value moved is told.
  bool SaveRetotalled();
  double Num(const char* column) const;

  std::shared_ptr<didodevo::INVOICE> orders_;
  std::unique_ptr<didodevo::CLIENTPARENT> client_;
  double jobRef_ = 0;
  pel3dll::ScopedChange* retotalling_ = nullptr;  // SaveRetotalled's change while its pages save
};

// "Add An Order" of a client's order list: the credit check for the client
// (CHECKLIMIT, "Add An Order"), then, when it passes, the details window of
// a new order for it on its Details page, shown. orders: the list's order
// table (null: one of its own); list: refreshed once the order exists.
// Null when the check refused (told, written to the client's history).
ORDERDETAILS* ADDORDER(QObject* owner, std::shared_ptr<didodevo::INVOICE> orders, xbase::DataServer& client,
                       peldll::BBROWSERCOLORBASE* list = nullptr);

}  // namespace didodevo::orders
