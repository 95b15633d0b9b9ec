#pragma once
// QUOTEITEMLIST: the Items page of the quote window: the quote's lines in
// the order item grid (quote columns), and the commands on them: delete the
// highlighted lines with their services, re-total ("Balance"), add or take
// off the delivery charge, cancel or reinstate the quote, hide or show the
// components of made-up items, create a revision, and transfer all or the
// highlighted lines to a new order (each one change, told on a refusal;
// quote_rules.h). Every command that changes the quote shows the window's
// header values again. The Print commands print the quote (quote_print.h).
// Add, Details and Item Services open the quote item window ("Quote Item
// Details") on a new line, on the highlighted line's Details and on its
// Services; its save writes the line, its services and the quote's
// re-total in one change.
#include <functional>
#include <memory>
#include <vector>

#include <QPointer>

#include "didodevo/clients/windows/quote_print.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/quotes/delservquote.h"
#include "didodevo/data/quotes/qditemlist.h"
#include "didodevo/data/quotes/qinvoice.h"
#include "peldll/windows/browse_data.h"

namespace didodevo::clients {

class QUOTEITEMLIST : public peldll::BrowseData {
  Q_OBJECT

 public:
  // header: the quote window's server, on the quote; client: its client.
  // changed runs after each command that changed the quote.
  QUOTEITEMLIST(QObject* owner, didodevo::QINVOICE& header, didodevo::CLIENTPARENT& client,
                std::function<void()> changed = {});
  ~QUOTEITEMLIST() override;

  didodevo::QDITEMLIST& items() const { return *items_; }
  bool filtered() const { return lFiltered; }
  // Shows the lines of the quote the header stands on now.
  void GetData() override;

  Q_INVOKABLE void DELETERECORD();
  void DeleteRecord() override { DELETERECORD(); }
  Q_INVOKABLE void ADDRECORD();
  Q_INVOKABLE void VIEWFORM() { ViewForm(); }
  void ViewForm() override;
  Q_INVOKABLE void QUOTESERVICELIST();
  // The item window opened last (for tests).
  QWidget* lastItem() const { return item_; }
  Q_INVOKABLE void BALANCEQUOTE();
  Q_INVOKABLE void DELIVERYCHARGE();
  Q_INVOKABLE void CANCELQUOTE();
  Q_INVOKABLE void QUOTEREVISION();
  // All lines (true) or the highlighted ones: the question, the credit
  // check, then the order.
  Q_INVOKABLE void TRANSFERITEMS(bool all);
  Q_INVOKABLE void FILTERTOGGLE();
  // "Bulk Services": one service added to (or taken off) every highlighted
  // line, then the quote re-totalled.
  Q_INVOKABLE void SERVICEBULK();
  QWidget* lastBulk() const { return bulk_; }
  // The quote's print of the lines shown: previewed, the approval form and
  // the site job ticket printed, and the PDF e-mailed to the quote's
  // address (none: refused with a warning).
  Q_INVOKABLE void PRINTQUOTE();
  Q_INVOKABLE void PRINTQUOTEAPPROVAL();
  Q_INVOKABLE void PRINTQUOTESITE();
  Q_INVOKABLE void EMAILQUOTE();
  // Where the prints go (tests catch them here).
  void SetSend(QuoteSend send) { send_ = std::move(send); }
  QWidget* lastEmail() const { return email_; }

 private:
  void Limit();
  // The highlighted lines' records in the grid's order; all: every line shown.
  std::vector<uint32_t> Chosen(bool all);
  void Changed();

  didodevo::QINVOICE& header_;
  didodevo::CLIENTPARENT& client_;
  std::function<void()> changed_;
  std::unique_ptr<didodevo::QDITEMLIST> items_;
  bool lFiltered = false;
  QuoteSend send_;
  QPointer<QWidget> email_;
  QPointer<QWidget> bulk_;
  QPointer<QWidget> item_;
  void OpenItem(bool adding, int page);
  std::unique_ptr<didodevo::DELSERVQUOTE> bulkLines_;
};

}  // namespace didodevo::clients
