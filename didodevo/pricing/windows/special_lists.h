#pragma once
// The client's special price lists, pages of the client window:
// SPECIALSTOCK (the stock prices in force, SPECIALPRICE) and its pending
// twin SPECIALSTOCKPEND (PRICEPEN); SPECIALSERVICELIST (the service prices
// in force, SPECIALSERVICE) and SPECIALSERVICEPEND (CLISERVP).
//
// A list is handed its table view and the client view by the client
// window, which keeps both: the table view limited to the client (a
// selective relation from the client view on "Str(clientref,6)") in the
// page's order. The list borrows them and never closes them. It reads the
// client number from the client view whenever it needs it.
//
// From a list the user opens the price form on a row or for a new row (on
// a view of the table of its own, so that it writes the row it was opened
// on whatever the user does in the list meanwhile), the one-client bulk
// update (over the list's view), the copy to other clients and (stock prices in
// force) the CSV import, and transfers the client's whole set between the
// prices in force and the pending ones. A transfer asks first with the
// number of rows it moves and replaces; a client with no rows to move is
// told and keeps every price. Each saved form adds one line to the
// client's history.
//
// The pending lists answer only the commands their menu group offers: the
// copy, the import and the transfer to pending belong to the lists of the
// prices in force.
#include <QPointer>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "didodevo/pricing/special_transfer.h"
#include "peldll/tables/table_object.h"
#include "peldll/windows/browse_data.h"

namespace didodevo::pricing {

class CLIENTSPECIALPRICECOPY;
class SPECIALSERVICEFORM;
class SPECIALSTOCKFORM;
class SPECIALSTOCKCSVIMPORT;

// The menu groups of the pages: the list base's 4, 2 and 1, then the
// page's own (its context-menu group).
inline constexpr int kSpecialStockGroup = 18;
inline constexpr int kSpecialServiceGroup = 315;
inline constexpr int kPendingStockGroup = 316;
inline constexpr int kPendingServiceGroup = 317;

// The table view of a special price page as the client window makes it:
// SPECIALPRICEI in order "PRPROREF", SPECIALPRICEP in "prproref",
// SPECIALSERVICE in "clialpha" or SPECIALSERVICEP in "cliservs", limited
// to the client on which `client` stands (and follows) by a selective
// relation on "Str(clientref,6)". The caller keeps the client view open
// while the view lives, and closes the view after the page that shows it.
// nullptr when the table cannot be opened or related.
std::unique_ptr<peldll::TableObject> SpecialPageView(SpecialKind kind, bool pending, peldll::TableObject& client);

// The grid of a stock price list: the 17 columns with their captions, the
// rows with a first toughened band label in colour 44 (on the banded
// background), the product search over "PRPROREF" and the context group.
void SPECIALSTOCKBROWSER(peldll::BBROWSERCOLOR& grid, peldll::TableObject& view, int contextGroup);
// The grid of a service price list: TYPE, COMMENTS, COMMENT2; no colours,
// no sortable columns.
void SPECIALSERVICEBROWSER(peldll::BBROWSERCOLOR& grid, peldll::TableObject& view, int contextGroup);

// The history lines a saved price form adds to its client.
inline constexpr const char* kStockHistoryText = "Special Stock Prices Altered";
inline constexpr const char* kServiceHistoryText = "Special Service Prices Altered";

class SPECIALSTOCK : public peldll::BrowseData {
  Q_OBJECT

 public:
  // view: the client's SPECIALPRICEI rows in order "PRPROREF"; client: the
  // CLIENT view on the client. Both borrowed.
  SPECIALSTOCK(QObject* owner, peldll::TableObject& view, peldll::TableObject& client);
  ~SPECIALSTOCK() override;

  peldll::TableObject& view() const { return view_; }
  peldll::TableObject& client() const { return client_; }
  // The client number, read from the client view.
  double ClientRef() const;
  bool pending() const { return pending_; }

  // The windows the commands opened last (tests, the client window).
  SPECIALSTOCKFORM* lastForm() const { return form_; }
  QWidget* lastWindow() const { return window_; }

  // The grid's type-ahead search looks for the typed text after the
  // client number (the order begins with it).
  Q_INVOKABLE void SETKEYBASE();
  Q_INVOKABLE void ADDRECORD();
  Q_INVOKABLE void VIEWFORM();
  void ViewForm() override { VIEWFORM(); }
  Q_INVOKABLE void SPECIALPRICEUPDATE();
  // Prices in force only (group 18).
  Q_INVOKABLE void SPECIALPRICECOPY();
  Q_INVOKABLE void SPECIALPRICEIMPORT();
  Q_INVOKABLE void SPECIALPRICETRANSFERPENDING();

 protected:
  SPECIALSTOCK(QObject* owner, peldll::TableObject& view, peldll::TableObject& client, bool pending);
  // Moves the client's rows to or from the pending ones; the grid shows
  // the result.
  void TRANSFERPRICE(bool toPending);

 private:
  SPECIALSTOCKFORM* OpenForm(bool adding);

  peldll::TableObject& view_;
  peldll::TableObject& client_;
  bool pending_;
  QPointer<SPECIALSTOCKFORM> form_;
  QPointer<QWidget> window_;
};

class SPECIALSTOCKPEND : public SPECIALSTOCK {
  Q_OBJECT

 public:
  // view: the client's SPECIALPRICEP rows in order "prproref".
  SPECIALSTOCKPEND(QObject* owner, peldll::TableObject& view, peldll::TableObject& client);

  // Puts the client's pending prices in force (group 316).
  Q_INVOKABLE void SPECIALPRICETRANSFER();
};

class SPECIALSERVICELIST : public peldll::BrowseData {
  Q_OBJECT

 public:
  // view: the client's SPECIALSERVICE rows in order "clialpha"; client:
  // the CLIENT view on the client. Both borrowed.
  SPECIALSERVICELIST(QObject* owner, peldll::TableObject& view, peldll::TableObject& client);
  ~SPECIALSERVICELIST() override;

  peldll::TableObject& view() const { return view_; }
  peldll::TableObject& client() const { return client_; }
  double ClientRef() const;
  bool pending() const { return pending_; }

  SPECIALSERVICEFORM* lastForm() const { return form_; }
  QWidget* lastWindow() const { return window_; }

  Q_INVOKABLE void ADDRECORD();
  Q_INVOKABLE void VIEWFORM();
  void ViewForm() override { VIEWFORM(); }
  Q_INVOKABLE void SPECIALPRICEUPDATE();
  // Prices in force only (group 315).
  Q_INVOKABLE void SPECIALPRICECOPY();
  Q_INVOKABLE void SPECIALPRICETRANSFERPENDING();

 protected:
  SPECIALSERVICELIST(QObject* owner, peldll::TableObject& view, peldll::TableObject& client, bool pending);
  void TRANSFERPRICE(bool toPending);

 private:
  SPECIALSERVICEFORM* OpenForm(bool adding);

  peldll::TableObject& view_;
  peldll::TableObject& client_;
  bool pending_;
  QPointer<SPECIALSERVICEFORM> form_;
  QPointer<QWidget> window_;
};

class SPECIALSERVICEPEND : public SPECIALSERVICELIST {
  Q_OBJECT

 public:
  // view: the client's SPECIALSERVICEP rows in order "cliservs".
  SPECIALSERVICEPEND(QObject* owner, peldll::TableObject& view, peldll::TableObject& client);

  // Puts the client's pending service prices in force (group 317).
  Q_INVOKABLE void SPECIALPRICETRANSFER();
};

}  // namespace didodevo::pricing
