#pragma once
// ORDERITEMDETAILS: the tabbed window of one item of an order ("Order Item
// Details") or of a quote ("Quote Item Details"): its "Details" page is the
// item form, "Production" the item's
// station movements, "Services" the services stored for the item and
// "Attached Files" its documents (files dropped there are filed under the
// item). A new item shows only "Details" until its first save.
//
// Saving (Save and Exit, Apply, Save Add Another) checks the quantity and
// the client's credit (for the nett and services, less the item's stored
// debit when it is changed), then makes one change of the order header,
// the client, the item with its services and the order's re-total: the
// header and the client are held first, the item form's save writes the
// item through the item writer, the order is re-totalled, and all of it
// commits or none. Only a committed save lets Save and Exit close the
// window or Save Add Another start the next item; after any refusal the
// window, what was typed and the listed services stay. An order already in
// production gets a client history line for each saved item.
//
// A quote item is saved the same way with the quote's tables: no credit
// check and no booked value, the quote header held, the line and its
// services written and the quote re-totalled in the one change; a quote has
// no "Production" page.
//
// The window is read only (no Save buttons) for a client whose account is
// closed, in Production, for an invoiced order in Order Entry, and
// elsewhere for an invoiced order unless the user may alter printed
// invoices and the invoice is no older than the settings' INVDAYS.
#include <QLabel>
#include <functional>
#include <memory>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/quotes/qditemlist.h"
#include "didodevo/data/quotes/qinvoice.h"
#include "didodevo/orders/windows/item_form.h"
#include "helpers/pel3dll/scoped_change.h"
#include "peldll/windows/standard_buttons.h"
#include "peldll/windows/tab_data_window.h"

namespace didodevo::orders {

class ORDERITEMFORM;

enum ItemPage { kItemDetailsPage = 1, kItemProductionPage = 2, kItemServicesPage = 3, kItemFilesPage = 4 };

// The read-only decision of an item window, on plain values.
struct ItemLock {
  double clientLimit = 0;
  unsigned module = 0;
  runtime::Date invoiced;  // the header's PRINTEDI; blank when not invoiced
  bool alterRight = false;
  int invDays = 0;
  runtime::Date today;
};
bool ItemWindowReadOnly(const ItemLock& in);

// The amount the credit check is asked about.
double ItemCreditAmount(bool adding, double nett, double services, double storedDebit);

// The history text of a saved item of an order in production.
std::string ItemHistoryText(double previousBalance, double cost, bool added, double productRef);

// The quote's re-total within an item save's change (the quote window's).
using items::QuoteRetotal;

// The records an item window is opened for, by record number in their
// files (0: none): the document's header, the item (0 for a new one) and the
// client (0: the header's client, found by its CLIENTREF). The window opens
// each in a table object of its own; it is never handed a list's table.
struct ItemRecords {
  uint32_t header = 0;
  uint32_t item = 0;
  uint32_t client = 0;
};

class ORDERITEMDETAILS : public peldll::TabDataWindow {
  Q_OBJECT

 public:
  // An order's item (records in INVOICE, DELIVERY and CLIENT); page: the
  // page to open; list: the list window to refresh (may be null).
  ORDERITEMDETAILS(QObject* owner, const ItemRecords& order, bool adding, int page,
                   peldll::BBROWSERCOLORBASE* list = nullptr);
  // A quote's line (records in QINVOICE, the quote's lines and CLIENT);
  // retotal re-totals the quote in the save's change.
  ORDERITEMDETAILS(QObject* owner, const ItemRecords& quote, bool adding, int page, QuoteRetotal retotal,
                   peldll::BBROWSERCOLORBASE* list = nullptr);
  ~ORDERITEMDETAILS() override;

  ORDERITEMFORM* form() const;
  peldll::dbServerData& items() const { return *items_; }
  int docKind() const { return kind_; }
  bool quote() const { return kind_ == kQuoteDoc; }
  bool readOnly() const { return readOnly_; }

  // After each committed save (added: a new item): the opener shows what
  // was saved. None by default.
  std::function<void(bool added)> saved;

  QLabel *STATUSTEXT = nullptr, *DOCLABEL = nullptr, *DOCNUMBER = nullptr, *CLIENTNAME = nullptr, *ITEMTEXT = nullptr;
  peldll::ButtonBase* saveAddButton = nullptr;

  void GetData() override;
  // Saves the item; true when the change committed.
  bool APPLYDATA(bool keepAdding);
  bool ApplyButton() override;
  void SAVEEXITBUTTON();
  void SAVEADDBUTTON();
  void SETAPPLYBUTTON(bool hide);
  // The item form collected a multi-line template's lines: they are saved
  // at once (as Save Add Another saves) and the window closes when they were.
  void SAVETEMPLATE();
  void ShowPage(int page);

 protected:
  peldll::PelDataWindow* CreatePage(const peldll::TabEntry& entry) override;
  // Files dropped on the window go to Attached Files when it is selected.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  ORDERITEMDETAILS(QObject* owner, std::unique_ptr<peldll::dbServerData> items,
                   std::shared_ptr<peldll::dbServerData> header, uint32_t client, bool adding, int page, int kind,
                   QuoteRetotal retotal, peldll::BBROWSERCOLORBASE* list);
  void SETBUTTONSECURITY();
  std::string ShownItem();

  std::shared_ptr<peldll::dbServerData> items_;
  std::shared_ptr<peldll::dbServerData> order_;  // the order or the quote
  int kind_ = kOrderDoc;
  QuoteRetotal retotal_;
  std::shared_ptr<didodevo::CLIENTPARENT> client_;
  peldll::BBROWSERCOLORBASE* list_ = nullptr;
  bool readOnly_ = false;
  uint32_t savedItem_ = 0;  // the item the last save wrote
};

// Opens the item details window over the shell for an item of an order
// (adding: a new item of the order) on page.
QWidget* OpenOrderItem(QWidget* owner, double order, double delref, bool adding, int page,
                       peldll::BBROWSERCOLORBASE* list = nullptr);

// The item list's opener: the window on the record of the list's current
// item (or a new item of the order), of its order and its client, each in a
// table of the window's own; the list's tables only say where. client may
// be null (the order's client is then looked up).
QWidget* OpenListItem(didodevo::DELIVERYLIST& items, didodevo::INVOICE& order, didodevo::CLIENTPARENT* client,
                      bool adding, int page, peldll::BBROWSERCOLORBASE* list = nullptr);

// The quote item list's opener, the same for the quote's current line.
QWidget* OpenQuoteItem(didodevo::QDITEMLIST& items, didodevo::QINVOICE& quote, didodevo::CLIENTPARENT& client,
                       bool adding, int page, QuoteRetotal retotal, peldll::BBROWSERCOLORBASE* list = nullptr);

}  // namespace didodevo::orders
