#pragma once
// CLIENTDETAILS: the tabbed window of one client ("Client Details"): the
// client's name, suburb and telephones above its pages, which the module
// and the user's rights choose (ClientTabList) and which are made the
// first time their tab shows. A new client shows only its first page; the
// first Apply appends it with the next client number and offers the rest.
// Apply writes every edit page shown so far into the client under one
// record lock, the selected page last; a refused page (a new client
// without a name), a refused lock or a value that does not fit keeps the
// window and its edits, Save and Exit included. In Order Entry and Quotes
// the save buttons never show.
//
// Of the pages, those built so far are offered: Address, Account, Notes,
// Check List, Stock Mark Ups, History, Orders (or Invoices), Orders Ready
// For Delivery, NCRs, Payments, Quotes, Contracts, Contacts, Files Attached, Sales Analysis, Documents and the client's
// price pages (special prices and their pending twins, stock and service codes, stock items, price list departments).
#include <QLabel>
#include <functional>
#include <memory>
#include <vector>

#include "didodevo/data/clients/client.h"
#include "peldll/windows/tab_data_window.h"

namespace didodevo::clients {

// The tab ids whose pages are built.
bool ClientPageBuilt(int id);

class CLIENTDETAILS : public peldll::TabDataWindow {
  Q_OBJECT

 public:
  // client: the list's client table, on the client (the window keeps a
  // table of its own on that record, never the list's);
  // newClient: adding; tab: the tab to open on.
  CLIENTDETAILS(QObject* owner, std::shared_ptr<didodevo::CLIENTPARENT> client, bool newClient, int tab,
                peldll::BBROWSERCOLORBASE* callerBrowser = nullptr);
  ~CLIENTDETAILS() override;

  didodevo::CLIENTPARENT& client() const { return *client_; }
  QLabel* nameLabel = nullptr;
  QLabel* suburbLabel = nullptr;
  QLabel* phoneLabel = nullptr;

  void ShowPage(int tab);
  void GetData() override;
  // The save of every page shown; then, once it has committed, what the
  // pages' saves left to show (AfterSave).
  bool ApplyButton() override;
  // During a save: a step of a page's own display once the save has
  // committed (a button hidden), dropped when it was refused.
  void AfterSave(std::function<void()> step) { afterSave_.push_back(std::move(step)); }
  // Every save, an add as an edit, holds the record in one change of
  // several records, which the pages join (ClientSaveChange): the history
  // lines they write, the portal address's confirmation and a new parent's
  // money go on file with the record or not at all.
  bool SavesInOneChange() override { return true; }
  bool AddsInOneChange() override { return true; }

 protected:
  // Opening: the focus goes to the page's first field, not to the tabs.
  void showEvent(QShowEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  peldll::PelDataWindow* CreatePage(const peldll::TabEntry& entry) override;

 private:
  std::shared_ptr<didodevo::CLIENTPARENT> client_;
  std::vector<std::unique_ptr<xbase::DataServer>> views_;
  std::vector<std::shared_ptr<xbase::DataServer>> sharedViews_;  // views a page lends to the windows it opens
  std::vector<std::function<void()>> afterSave_;
};

}  // namespace didodevo::clients
