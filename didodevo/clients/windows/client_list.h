#pragma once
// The client lists: CLIENTLIST ("Full List of Clients"), CLIENTACTIVELIST
// ("List of Active Clients"), CLIENTLISTUSER (the logged-on user's own
// clients) and CLIENTLISTBRANCH (the clients of one branch), one window
// class over a client table of its own. From a list
// the user finds a client by typing its name, opens the client window on
// a tab or for a new client, re-sorts the list, puts a client on stop
// credit and writes it an e-mail.
//
// The rows are coloured by the client's state: closed, stop credit, refer
// and over the limit (a positive limit below the client's exposure).
#include <QPointer>
#include <memory>
#include <string>

#include "didodevo/clients/windows/client_details.h"
#include "didodevo/data/clients/client.h"
#include "peldll/windows/browse_data.h"

namespace didodevo::clients {

class CLIENTDETAILS;  // below

// The grid of a client list: columns, groups, colours and sort columns.
void CLIENTBROWSER(peldll::BBROWSERCOLOR& grid, didodevo::CLIENTPARENT& clients, bool salesPerson,
                   std::vector<peldll::SearchField> sortColumns, const std::vector<int>& groups);

// The stop-credit history text.
inline constexpr const char* kStopCreditText = "Credit Limit Altered to : -1 = Stop Credit";

class CLIENTLISTBASE : public peldll::BrowseData {
  Q_OBJECT

 public:
  ~CLIENTLISTBASE() override;

  didodevo::CLIENTPARENT& clients() const { return *clients_; }
  CLIENTDETAILS* lastDetails() const { return last_; }
  QWidget* lastWindow() const { return window_; }

  // The client window on the current client (or a new one) at a tab.
  CLIENTDETAILS* DISPLAYTAB(bool newClient, int tab);
  void ViewForm() override;
  // "Details": the record's window, as a double click opens it.
  Q_INVOKABLE void VIEWFORM() { ViewForm(); }
  Q_INVOKABLE void ADDRECORD();
  Q_INVOKABLE void CLIENTSADDRESS();
  Q_INVOKABLE void CLIENTSACCOUNTS();
  // Client Tabs "History" and "Notes" (also a double click on the Notes cell).
  Q_INVOKABLE void CLIENTHISTORYLIST();
  Q_INVOKABLE void CLIENTSNOTES();
  Q_INVOKABLE void CLIENTSORDERS();
  Q_INVOKABLE void CLIENTSNCRS();
  Q_INVOKABLE void CLIENTSCONTACT();
  Q_INVOKABLE void CLIENTSPAYMENTS();
  Q_INVOKABLE void CLIENTSQUOTES();
  Q_INVOKABLE void CLIENTSCONTRACT();
  // The letters and lists window on the list's selected clients: kind 1
  // letters, 2 a list of clients, 3 mailing labels.
  QWidget* CLIENTPRINTFORM(int kind);
  Q_INVOKABLE void CLIENTLETTERPRINT() { CLIENTPRINTFORM(1); }
  Q_INVOKABLE void CLIENTLISTPRINT() { CLIENTPRINTFORM(2); }
  Q_INVOKABLE void CLIENTLABELPRINT() { CLIENTPRINTFORM(3); }
  Q_INVOKABLE void SPECIALSTOCKPRICE();
  Q_INVOKABLE void SPECIALSERVICEPRICE();
  Q_INVOKABLE void SORTACTIVE();
  Q_INVOKABLE void SORTRESTRICTED();
  Q_INVOKABLE void SORTDELIVERYAREA();
  Q_INVOKABLE void SORTSALESREP();
  Q_INVOKABLE void SORTFULL();
  // Puts the current client on stop credit (users with the right only);
  // false when nothing changed.
  Q_INVOKABLE bool STOPCREDIT();
  // Builds the current client's balances again (RebalanceClient) with a
  // progress window whose Abort keeps the balances as they were.
  Q_INVOKABLE bool BALANCEACCOUNT();
  // The e-mail window to the current client, with an empty subject and body.
  Q_INVOKABLE void EMAILWINDOW();
  // The statements dialog for the current client only.
  Q_INVOKABLE void STATEMENTPRINT();
  // The "CHECK LIST VALUES" as {text, code}: the values a check-list
  // column offers to the search.
  runtime::Array SHOWCHECKLIST() const;
  // "Find  F3": asks for a name and moves to it (LocateName).
  Q_INVOKABLE void LOCATE();
  // Soft seek of the name, upper-cased, in the current order; a scoped
  // list seeks inside its scope. False when no client is at or after it.
  bool LocateName(const std::string& text);
  // Deletes the selected clients (Utilities only, after the question); a
  // client with invoices or payments on file is kept and named.
  Q_INVOKABLE void DeleteRecord() override;
  QString ToolTipGet(uint32_t recno, int column) override;

 protected:
  CLIENTLISTBASE(QObject* owner, const char* order, const QString& caption, bool salesPerson,
                 std::vector<peldll::SearchField> sortColumns);
  void Sort(const char* order, const QString& caption);
  // Keeps the list to the keys beginning with `key` (also the grid's
  // search base, so typing searches inside it).
  void ScopeTo(const std::string& key);
  std::shared_ptr<didodevo::CLIENTPARENT> clients_;
  std::string scope_;

 private:
  QPointer<CLIENTDETAILS> last_;
  QPointer<QWidget> window_;
};

class CLIENTLIST : public CLIENTLISTBASE {
  Q_OBJECT
 public:
  explicit CLIENTLIST(QObject* owner);
};

class CLIENTACTIVELIST : public CLIENTLISTBASE {
  Q_OBJECT
 public:
  explicit CLIENTACTIVELIST(QObject* owner);
};

class CLIENTLISTUSER : public CLIENTLISTBASE {
  Q_OBJECT
 public:
  explicit CLIENTLISTUSER(QObject* owner);
  std::optional<std::string> BaseKeyGet() override;
};

// The clients of the branch at a position (1-based) of the branch list;
// a position with no branch lists no client.
class CLIENTLISTBRANCH : public CLIENTLISTBASE {
  Q_OBJECT
 public:
  CLIENTLISTBRANCH(QObject* owner, int branch);
  int branch() const { return branch_; }

 private:
  int branch_ = 0;
};

}  // namespace didodevo::clients
