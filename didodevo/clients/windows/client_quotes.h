#pragma once
// Two list pages of the client window over the quote and contract tables:
//   CLIENTQUOTELIST ("Quotes"): the client's quotes, newest first, quotes
//     that became orders and cancelled quotes coloured; typed search by
//     date, cost or customer reference within the client.
//   CLIENTCONTRACT ("Contracts"): the client's contracts, newest first,
//     coloured by status.
// Neither writes anything; a contract or quote is not deleted from here.
// The quotes page opens the quote window: Add a new quote of the client,
// Details (a double click), Items, Notes and Files Attached the highlighted
// quote at that
// page, each on a quote table of its own, refreshing the page after a save.
#include <QPointer>
#include <vector>

#include "didodevo/clients/windows/quote_details.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/quotes/job.h"
#include "didodevo/data/quotes/qinvoice.h"
#include "peldll/windows/browse_data.h"

namespace didodevo::clients {

class JOBDETAILS;

// The quote grid: Quote No., (Client), Customer Ref., Cost, Date Rec.,
// Required, Sales, Notes, Order; a quote that became an order in the
// invoiced colour, a cancelled one in the limit colour.
void QUOTEBROWSER(peldll::BBROWSERCOLOR& grid, didodevo::QINVOICE& quotes, bool withClient,
                  std::vector<peldll::SearchField> sorts);

// The contract grid: Reference, (Client), Date, Measured, Price, Balance,
// Address, Street, Site Phone; status 3 in the invoiced colour, 2 in the
// limit colour.
void CONTRACTBROWSER(peldll::BBROWSERCOLOR& grid, didodevo::JOB& contracts, bool withClient,
                     std::vector<peldll::SearchField> sorts, std::vector<int> contextGroups);

class CLIENTQUOTELIST : public peldll::BrowseData {
  Q_OBJECT

 public:
  // quotes: the client's quotes (limited to the client, on "QOCLIREF").
  CLIENTQUOTELIST(QObject* owner, didodevo::QINVOICE& quotes, didodevo::CLIENTPARENT& client);
  ~CLIENTQUOTELIST() override;
  std::optional<std::string> BaseKeyGet() override;
  bool RelationReset() override;
  bool DeleteOK() override { return false; }

  didodevo::QINVOICE& quotes() const { return quotes_; }
  // The quote window at page (newQuote: a new quote of the client).
  QUOTEDETAILS* DISPLAYTAB(bool newQuote, int page);
  QUOTEDETAILS* lastDetails() const { return details_; }
  void ViewForm() override { DISPLAYTAB(false, kQuoteDetailsPage); }
  Q_INVOKABLE void ADDRECORD() { DISPLAYTAB(true, kQuoteDetailsPage); }
  Q_INVOKABLE void VIEWFORM() { ViewForm(); }
  Q_INVOKABLE void QUOTEITEMS() { DISPLAYTAB(false, kQuoteItemsPage); }
  Q_INVOKABLE void QUOTENOTES() { DISPLAYTAB(false, kQuoteNotesPage); }
  Q_INVOKABLE void QUOTEFILES() { DISPLAYTAB(false, kQuoteFilesPage); }

 protected:
  void CellDoubleClick(grid::GridColumn*) override { ViewForm(); }

 private:
  didodevo::QINVOICE& quotes_;
  didodevo::CLIENTPARENT& client_;
  QPointer<QUOTEDETAILS> details_;
};

class CLIENTCONTRACT : public peldll::BrowseData {
  Q_OBJECT

 public:
  // contracts: the client's contracts (limited to the client, on "clientref").
  CLIENTCONTRACT(QObject* owner, didodevo::JOB& contracts, didodevo::CLIENTPARENT& client);
  ~CLIENTCONTRACT() override;
  std::optional<std::string> BaseKeyGet() override;
  bool RelationReset() override;
  bool DeleteOK() override { return false; }
  // The contract window (contract_list.cpp): a new contract for the client
  // (Add), or the current contract at the page of each command.
  JOBDETAILS* DISPLAYTAB(bool newContract, int page);
  Q_INVOKABLE void ADDRECORD();
  Q_INVOKABLE void VIEWFORM() { ViewForm(); }
  void ViewForm() override;
  Q_INVOKABLE void CONTRACTCOSTINGS();
  Q_INVOKABLE void CONTRACTHISTORY();
  Q_INVOKABLE void CONTRACTITEMS();
  Q_INVOKABLE void CONTRACTNOTES();
  Q_INVOKABLE void CONTRACTORDERS();
  Q_INVOKABLE void CONTRACTORDERITEMS();
  Q_INVOKABLE void CONTRACTPAYMENT();
  Q_INVOKABLE void CONTRACTSTATISTICS();
  Q_INVOKABLE void CONTRACTFILES();
  Q_INVOKABLE void CONTRACTPO();

 private:
  didodevo::JOB& contracts_;
  didodevo::CLIENTPARENT& client_;
};

}  // namespace didodevo::clients
