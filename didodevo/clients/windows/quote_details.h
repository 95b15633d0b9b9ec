#pragma once
// QUOTEDETAILS ("Quote Details"): the tabbed window of one quote. Its band
// shows the quote number, the client, the dates, the sales person, who
// checked it, the customer order number, the order it became and its money
// (available credit, delivery, debit, tax, total); its pages are the quote
// header ("Details", the order header form in quote mode), the quote's
// lines ("Items") and its notes ("Notes"). A new quote shows only
// "Details" until its first Apply numbers it from GLASS.QINVOICE with the
// client, its sales person, the user and today (didodevo::clients::CreateQuote, one
// change): a refused lock keeps the window a new-quote window with its
// entries. Transfer Selected and Transfer All work on the Items page only;
// the filter button hides or shows the made-up items' components there.
#include <QLabel>
#include <QPushButton>
#include <memory>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/quotes/qinvoice.h"
#include "peldll/windows/tab_data_window.h"

namespace didodevo::orders {
class ORDERFORM;
}

namespace didodevo::clients {

enum QuotePage { kQuoteDetailsPage = 1, kQuoteFilesPage = 4, kQuoteNotesPage = 7, kQuoteItemsPage = 10 };

class QUOTEITEMLIST;

class QUOTEDETAILS : public peldll::TabDataWindow {
  Q_OBJECT

 public:
  // quotes: the opener's quote table on the quote; the window keeps a table
  // of its own on that record (null: on none);
  // newQuote: a new quote for client clientRef; page: the page to open on;
  // list: the opener's grid, refreshed after each save.
  QUOTEDETAILS(QObject* owner, std::shared_ptr<didodevo::QINVOICE> quotes, bool newQuote, int page,
               double clientRef = 0, peldll::BBROWSERCOLORBASE* list = nullptr);
  ~QUOTEDETAILS() override;

  didodevo::QINVOICE& quotes() const { return *quotes_; }
  didodevo::CLIENTPARENT& client() const { return *client_; }
  didodevo::orders::ORDERFORM* form() const;
  QUOTEITEMLIST* itemList() const;
  void ShowPage(int page);

  void GetData() override;
  void DISPLAYBALANCE();
  bool ApplyButton() override;

  Q_INVOKABLE void QUOTETRANSFER(bool all);
  Q_INVOKABLE void QUOTETRANSFERS() { QUOTETRANSFER(false); }
  Q_INVOKABLE void QUOTETRANSFERA() { QUOTETRANSFER(true); }
  Q_INVOKABLE void FILTERBUTTON();

  QLabel *MQORDER = nullptr, *QDATE = nullptr, *TOBEDEL = nullptr, *CHECKED = nullptr, *USERID = nullptr,
         *MCUSTORDNO = nullptr, *MAVAILABLECREDIT = nullptr, *MBALANCE = nullptr, *MTAX = nullptr, *MDEBIT = nullptr,
         *MDELIVCHG = nullptr, *MORDER = nullptr, *MNAME = nullptr, *MREF = nullptr, *DELLABEL = nullptr;
  QPushButton *filterButton = nullptr, *transferSelected = nullptr, *transferAll = nullptr;

 protected:
  peldll::PelDataWindow* CreatePage(const peldll::TabEntry& entry) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  bool CreateNewQuote();
  double Num(const char* column) const;

  std::shared_ptr<didodevo::QINVOICE> quotes_;
  std::unique_ptr<didodevo::CLIENTPARENT> client_;
};

// Opens the quote window over the shell on the quote quotes stands on (or a
// new quote of client clientRef), at page.
QUOTEDETAILS* OpenQuote(QObject* owner, std::shared_ptr<didodevo::QINVOICE> quotes, bool newQuote, int page,
                        double clientRef, peldll::BBROWSERCOLORBASE* list);

}  // namespace didodevo::clients
