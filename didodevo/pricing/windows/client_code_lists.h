#pragma once
// The client window's pages of a client's own codes and stock:
// CLIENTSTOCKCODE ("Stock Codes", CLISTOCK), CLIENTSERVICECODE ("Service
// Codes", CLIENTSERVICE) and CLIENTSTOCK ("Stock Items", the stock rows
// that belong to the client).
//
// Each page is made with the page's view (in its order, limited to the
// client: LimitToClient) and the client view standing on the client; the
// client window owns both and closes them after the page. A page reads the
// client's number from the client view whenever it needs it. The code
// pages add codes through their forms and delete the highlighted rows,
// each under its own record lock (a row held elsewhere is told and stays).
#include <QPointer>

#include "didodevo/pricing/windows/client_code_forms.h"
#include "peldll/tables/table_object.h"
#include "peldll/windows/browse_data.h"

namespace didodevo {
class STOCK;
}

namespace didodevo::pricing {

// Grid set-ups: "Product", "Productref", "Reference", sortable as given
// (1 frozen column); and "Service", "Ref.", "Client Ref." (none frozen).
void CLIENTSTOCKBROWSER(peldll::BBROWSERCOLOR& grid, xbase::DataServer& view,
                        std::vector<peldll::SearchField> sortable);
void CLIENTSERVICEBROWSER(peldll::BBROWSERCOLOR& grid, xbase::DataServer& view);

// What the code pages share: the client view, the menu groups 4, 2 and 1,
// and the type-ahead search within the client's rows (the page's orders
// begin with the client number).
class ClientPageList : public peldll::BrowseData {
  Q_OBJECT

 public:
  ClientPageList(QObject* owner, peldll::TableObject& view, peldll::TableObject& client, const QString& caption);
  // The grid lets go of the view before the client window closes it.
  ~ClientPageList() override;

  peldll::TableObject& view() const { return view_; }
  // The shown client's CLIENTREF (0 when the client view is at its end).
  double ClientRef() const;
  // Str(clientref,6): the type-ahead search seeks within the client.
  std::optional<std::string> BaseKeyGet() override;
  // A sort changed the view's order: the client's limit is put back.
  bool RelationReset() override;

 protected:
  peldll::TableObject& view_;
  peldll::TableObject& client_;
};

class CLIENTSTOCKCODE : public ClientPageList {
  Q_OBJECT

 public:
  CLIENTSTOCKCODE(QObject* owner, peldll::TableObject& view, peldll::TableObject& client);

  // Opens the stock code form for the shown client (none without one).
  Q_INVOKABLE CLIENTSCFORMSTOCK* AddRecord();
  CLIENTSCFORMSTOCK* lastForm() const { return form_; }

 private:
  QPointer<CLIENTSCFORMSTOCK> form_;
};

class CLIENTSERVICECODE : public ClientPageList {
  Q_OBJECT

 public:
  CLIENTSERVICECODE(QObject* owner, peldll::TableObject& view, peldll::TableObject& client);

  // Opens the service code form for the shown client (none without one).
  Q_INVOKABLE CLIENTSCFORMSERVICE* AddRecord();
  // Deletes the highlighted rows after "Confirm Delete Highlighted Item(s)?".
  Q_INVOKABLE void DeleteRecord() override;
  CLIENTSCFORMSERVICE* lastForm() const { return form_; }

 private:
  QPointer<CLIENTSCFORMSERVICE> form_;
};

// The client's own stock items (view: STOCK in order "client"), the stock
// grid of sheets with its full column set and the stock context menu.
class CLIENTSTOCK : public ClientPageList {
  Q_OBJECT

 public:
  CLIENTSTOCK(QObject* owner, didodevo::STOCK& view, peldll::TableObject& client);
};

}  // namespace didodevo::pricing
