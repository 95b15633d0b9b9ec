#pragma once
// QUOTELIST ("List of Quotes"): every quote of all clients, newest quote
// number first, sortable by number, customer reference, dates, cost and
// order. Details, Items, Notes and Files Attached (and a double click:
// Details) open the
// quote window on the highlighted quote at that page; "Find  F3" opens
// QUOTELISTFIND ("Find an Quote"), which moves the list to a quote by the
// first field filled: quote number, creation date, customer order number,
// client reference (the client's oldest quote) or scheduled delivery date,
// the list then in that field's order.
#include <QLineEdit>
#include <QPointer>
#include <memory>

#include "didodevo/clients/windows/quote_details.h"
#include "didodevo/data/quotes/qinvoice.h"
#include "peldll/windows/browse_data.h"
#include "peldll/windows/pel_dialog.h"
#include "quillet/date_edits.h"
#include "quillet/quillet_edit.h"

namespace didodevo::clients {

class QUOTELISTFIND : public peldll::PelDataDialog {
  Q_OBJECT

 public:
  // quotes: the list's quote table.
  QUOTELISTFIND(QObject* owner, didodevo::QINVOICE& quotes);
  // Finds and closes; with every field empty it only closes.
  Q_INVOKABLE void FINDBUTTON();

  quil::quillet *MORDER = nullptr, *MCLIENTREF = nullptr;
  QLineEdit* MCUSTORDNO = nullptr;
  quil::DateSle *MPRINTEDI = nullptr, *MTOBEDEL = nullptr;

 private:
  didodevo::QINVOICE& quotes_;
};

class QUOTELIST : public peldll::BrowseData {
  Q_OBJECT

 public:
  explicit QUOTELIST(QObject* owner);
  ~QUOTELIST() override;

  didodevo::QINVOICE& quotes() const { return *quotes_; }
  QUOTEDETAILS* lastDetails() const { return details_; }
  QUOTELISTFIND* lastFind() const { return find_; }

  // The quote window on the highlighted quote at page.
  QUOTEDETAILS* SHOWDATA(int page, bool newQuote);
  void ViewForm() override { SHOWDATA(kQuoteDetailsPage, false); }
  Q_INVOKABLE void VIEWFORM() { ViewForm(); }
  Q_INVOKABLE void QUOTEITEMS() { SHOWDATA(kQuoteItemsPage, false); }
  Q_INVOKABLE void QUOTENOTES() { SHOWDATA(kQuoteNotesPage, false); }
  Q_INVOKABLE void QUOTEFILES() { SHOWDATA(kQuoteFilesPage, false); }
  Q_INVOKABLE void LOCATE();
  bool DeleteOK() override { return false; }

 protected:
  void CellDoubleClick(grid::GridColumn*) override { ViewForm(); }

 private:
  std::shared_ptr<didodevo::QINVOICE> quotes_;
  QPointer<QUOTEDETAILS> details_;
  QPointer<QUOTELISTFIND> find_;
};

}  // namespace didodevo::clients
