#pragma once
// STOCKLISTS: the stock items of one stock type ("Stock List - Sheets"),
// from which an item's details window opens at one of its pages, an item
// is added, items that nothing names are deleted, and the inactive and
// optimise flags are set on the highlighted items. The list and the
// details windows it opens share its stock object.
#include <QPointer>
#include <memory>
#include <string>

#include "didodevo/data/stock/stock.h"
#include "didodevo/stock/windows/stock_details.h"
#include "peldll/windows/browse_data.h"

namespace didodevo::stock {

// "Sheets" for 1 ... as the long type list names them; empty for none.
std::string StockListTypeName(int type);
// The menu groups a list of the type announces.
std::vector<int> StockListGroups(int type);

class STOCKLISTS : public peldll::BrowseData {
  Q_OBJECT

 public:
  STOCKLISTS(QObject* owner, int type);
  ~STOCKLISTS() override;

  int type() const { return type_; }
  didodevo::ISTOCKS* stock() const { return stock_.get(); }
  STOCKDETAILS* lastDetails() const { return last_; }

  void SETKEYBASE();
  // The details window on the current item (or a new one) at a page.
  STOCKDETAILS* SHOWDETAILS(int page, bool adding);
  // Seeks the typed name (upper case) in the list's own type; soft.
  void LocateName(const std::string& text);
  // Sets field to value on the highlighted items (the current one when
  // none is highlighted), each under its own lock; then the first row.
  void SetFlag(const std::string& field, bool value);

  void ViewForm() override { VIEWFORM(); }
  Q_INVOKABLE void VIEWFORM() { SHOWDETAILS(kAttributesPage, false); }
  // With stock from a head office the item is made there first, then its
  // details open; otherwise the details of a new item.
  Q_INVOKABLE void ADDRECORD();
  Q_INVOKABLE void DeleteRecord() override;
  Q_INVOKABLE void DELETERECORD() { DeleteRecord(); }
  Q_INVOKABLE void LOCATE();
  Q_INVOKABLE void INACTIVEON();
  Q_INVOKABLE void INACTIVEOFF();
  Q_INVOKABLE void OPTIMISEON();
  Q_INVOKABLE void SHOWPRICING() { SHOWDETAILS(kPricingPage, false); }
  Q_INVOKABLE void SHOWPOONORDER() { SHOWDETAILS(kOnOrderPage, false); }
  Q_INVOKABLE void SHOWSTOCKSIZES() { SHOWDETAILS(kSizesPage, false); }
  Q_INVOKABLE void SHOWCOMPONENTS() { SHOWDETAILS(kComponentsPage, false); }
  Q_INVOKABLE void SHOWSTOCKMOVEIN() { SHOWDETAILS(kMoveInPage, false); }
  Q_INVOKABLE void SHOWSTOCKMOVEOUT() { SHOWDETAILS(kMoveOutPage, false); }
  Q_INVOKABLE void SHOWSTOCKTAKE() { SHOWDETAILS(kStockTakePage, false); }
  Q_INVOKABLE void SHOWSTOCKCUT() { SHOWDETAILS(kUsedPage, false); }
  Q_INVOKABLE void SHOWSTOCKPENDING() { SHOWDETAILS(kBookedPage, false); }
  Q_INVOKABLE void SHOWREBATCH() { SHOWDETAILS(kRebatchPage, false); }
  Q_INVOKABLE void SHOWTEMPLATE() { SHOWDETAILS(kTemplatePage, false); }
  Q_INVOKABLE void SHOWSTATION() { SHOWDETAILS(kStationsPage, false); }
  Q_INVOKABLE void SHOWPORECEIVED() { SHOWDETAILS(kReceivedPage, false); }
  Q_INVOKABLE void SHOWBREAKAGES() { SHOWDETAILS(kBreakagesPage, false); }

 private:
  std::vector<uint32_t> Highlighted() const;

  int type_ = 0;
  std::shared_ptr<didodevo::ISTOCKS> stock_;
  QPointer<STOCKDETAILS> last_;
};

}  // namespace didodevo::stock
