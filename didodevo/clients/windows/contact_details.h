#pragma once
// CONTACTDETAILS ("Contact Details"): the tabbed window of one contact:
// the contact's name, the client's name, the contact number and the date of
// the last update above the pages "Details" (CONTACTFORMNT) and "Internet
// Security" (INTERNETSECURITY). It holds its own contact (a contact table
// of its own on the opener's row): every page reads and writes that
// contact wherever the opener's list moves; the list is refreshed after
// each save.
// A new contact shows only "Details" until its first Apply has stored it
// with its number; then "Internet Security" is offered. Apply writes every
// page shown so far under one record lock; a refused lock, a page that
// refuses or a full counter keep the window and its edits.
//
// CONTACTLIST ("Contact List"): every contact with its client's name, by
// upper-cased surname; typed search on the name, telephone or mobile;
// Details (or a double click) and Internet Security open the contact's
// window on that page.
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <memory>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/contact.h"
#include "peldll/windows/browse_data.h"
#include "peldll/windows/tab_data_window.h"

namespace didodevo::clients {

class CONTACTFORMNT;
class INTERNETSECURITY;

inline constexpr int kContactDetailsPage = 1;
inline constexpr int kContactInternetPage = 2;

class CONTACTDETAILS : public peldll::TabDataWindow {
  Q_OBJECT

 public:
  // contacts: the opener's contact table on the contact (the window takes
  // a table of its own on that row); client: the opener's client, or null
  // from the contact list (its name and number are taken now); grid: the
  // opener's grid.
  CONTACTDETAILS(QObject* owner, std::shared_ptr<didodevo::CONTACT> contacts, bool newContact, int tab,
                 didodevo::CLIENTPARENT* client, peldll::BBROWSERCOLORBASE* grid);
  ~CONTACTDETAILS() override;

  QLineEdit* CONTACTREF = nullptr;
  QLineEdit* DT_UPD = nullptr;
  QLabel* MSEARCHNAME = nullptr;
  QLabel* MCOMPANY = nullptr;

  CONTACTFORMNT* form() const;
  INTERNETSECURITY* internet() const;
  void ShowPage(int tab);

  void GetData() override;
  bool ApplyButton() override;
  // Every save of a contact holds its record in one change of several
  // records: the portal access's history line goes on file with it.
  bool SavesInOneChange() override { return true; }

 protected:
  void showEvent(QShowEvent* event) override;
  peldll::PelDataWindow* CreatePage(const peldll::TabEntry& entry) override;

 private:
  std::shared_ptr<didodevo::CONTACT> contacts_;
  bool fromClient_ = false;
  double clientRef_ = 0;
  QString clientName_;
};

class CONTACTLIST : public peldll::BrowseData {
  Q_OBJECT

 public:
  explicit CONTACTLIST(QObject* owner);
  ~CONTACTLIST() override;

  didodevo::CONTACTCLI& contacts() const { return *contacts_; }
  CONTACTDETAILS* lastDetails() const { return last_; }

  CONTACTDETAILS* CONTACTTABS(bool newContact, int tab);
  void ViewForm() override { CONTACTTABS(false, kContactDetailsPage); }
  Q_INVOKABLE void VIEWFORM() { ViewForm(); }
  Q_INVOKABLE void CONTACTINTERNET() { CONTACTTABS(false, kContactInternetPage); }
  bool DeleteOK() override { return false; }

 protected:
  void CellDoubleClick(grid::GridColumn*) override { ViewForm(); }

 private:
  std::shared_ptr<didodevo::CONTACTCLI> contacts_;
  QPointer<CONTACTDETAILS> last_;
};

}  // namespace didodevo::clients
