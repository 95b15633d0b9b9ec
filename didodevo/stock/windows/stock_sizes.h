#pragma once
// The sizes of a stock item: STOCKSIZELIST, the "Stock Sizes" page of the
// stock details window (a list of the item's sizes laid out by its type),
// STOCKITEMDETAILS, the tabbed window of one size ("Stock Item Details"),
// and STOCKITEMFORM, its "Attributes" form.
//
// Adding a size: the first Apply appends it with the item's reference and
// the next item code, and from then on the window edits that size (a
// second Apply appends nothing). A changed "Quantity In Stock" is not
// written into the size: it becomes a stock-take movement of today
// through the ledger (AdjustSizeQuantity), so the next posting keeps it.
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <memory>

#include "didodevo/data/stock/stock.h"
#include "didodevo/data/stock/stock_size.h"
#include "didodevo/stock/windows/stock_labels.h"
#include "didodevo/stock/windows/stock_movement_history.h"
#include "peldll/windows/browse_data.h"
#include "peldll/windows/styled_labels.h"
#include "peldll/windows/tab_data_window.h"
#include "quillet/quillet_edit.h"

namespace didodevo::stock {

class STOCKITEMDETAILS;

// Lays out a sizes grid by the stock type (1 and 5 sheets, 4 lengths).
void STOCKITEMBROWSER(peldll::BBROWSERCOLOR& grid, didodevo::STOCKSIZE& sizes, int type);

class STOCKSIZELIST : public peldll::BrowseData {
  Q_OBJECT

 public:
  // owner: the details window; stock: its stock object on the item.
  STOCKSIZELIST(QObject* owner, xbase::DataServer& stock, int type);
  ~STOCKSIZELIST() override;

  didodevo::STOCKSIZE* sizes() const { return sizes_.get(); }
  xbase::DataServer& stock() const { return stock_; }
  int type() const { return type_; }
  STOCKITEMDETAILS* lastDetails() const { return last_; }
  PRINTSTOCKLABELS* lastLabels() const { return last_labels_; }
  REPSTOCKITEMMOVEMENTHISTORY* lastHistory() const { return last_history_; }

  STOCKITEMDETAILS* SHOWDETAILS(int page, bool adding);
  void ViewForm() override { SHOWDETAILS(1, false); }
  Q_INVOKABLE void ADDRECORD() { SHOWDETAILS(1, true); }
  Q_INVOKABLE void VIEWFORM() { SHOWDETAILS(1, false); }
  // The size window of the current size on a page ("Stock Item Details"
  // sub-menu); a page the window lacks opens its first tab.
  Q_INVOKABLE void SHOWPOONORDER() { SHOWDETAILS(4, false); }
  Q_INVOKABLE void SHOWSTOCKMOVEIN() { SHOWDETAILS(7, false); }
  Q_INVOKABLE void SHOWSTOCKMOVEOUT() { SHOWDETAILS(8, false); }
  Q_INVOKABLE void SHOWSTOCKTAKE() { SHOWDETAILS(10, false); }
  Q_INVOKABLE void SHOWREBATCH() { SHOWDETAILS(13, false); }
  Q_INVOKABLE void SHOWPORECEIVED() { SHOWDETAILS(16, false); }
  Q_INVOKABLE void SHOWBREAKAGES() { SHOWDETAILS(17, false); }
  Q_INVOKABLE void SHOWSTOCKLEVEL() { SHOWDETAILS(18, false); }
  Q_INVOKABLE void SHOWORDERENTRY() { SHOWDETAILS(20, false); }
  // The current size's quantity again from its daily levels.
  Q_INVOKABLE void BALANCEINSTOCK();
  // "Print Labels": the labels dialog over the sizes and the item.
  Q_INVOKABLE void STOCKLABELS();
  // The current size's movement history report.
  Q_INVOKABLE void REPSTOCKMOVEHISTORY();

 private:
  xbase::DataServer& stock_;
  int type_ = 0;
  std::shared_ptr<didodevo::ISTOCKSIZE> sizes_;
  QPointer<STOCKITEMDETAILS> last_;
  QPointer<PRINTSTOCKLABELS> last_labels_;
  QPointer<REPSTOCKITEMMOVEMENTHISTORY> last_history_;
};

class STOCKITEMFORM : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  STOCKITEMFORM(peldll::PageOf page, bool adding, int type);

  quil::quillet* mHEIGHT = nullptr;
  quil::quillet* mWIDTH = nullptr;
  quil::quillet* mLENGTH = nullptr;
  quil::quillet* mCORVANREF = nullptr;
  QCheckBox* mINACTIVE = nullptr;
  QCheckBox* mEXTRACT = nullptr;
  quil::quillet* mQUANTITY = nullptr;
  quil::quillet* mMINQTY = nullptr;
  quil::quillet* mMAXQTY = nullptr;
  quil::quillet* mREORDER = nullptr;
  quil::quillet* mWEEKAVE = nullptr;
  quil::quillet* mSHEETS = nullptr;
  peldll::PelFixedText* heightLabel = nullptr;
  peldll::PelFixedText* widthLabel = nullptr;
  peldll::PelFixedText* lengthLabel = nullptr;

  void GetData() override;
  bool SaveData(xbase::DataServer& server) override;
  // The quantity typed, when it differs from the size's (a new size: 0).
  bool QuantityChanged() const;
  double Quantity() const;
  // Shows the size's quantity as posted, as if loaded.
  void QuantityShown(double quantity);

 private:
  bool adding_ = false;
  int type_ = 0;
  double shownQuantity_ = 0;
};

class STOCKITEMDETAILS : public peldll::TabDataWindow {
  Q_OBJECT

 public:
  // sizes: the list's table, on the size to edit (copied into a table of
  // the window's own); stock: the stock item's record, opened in a table of
  // the window's own, so that the stock window may move or close.
  STOCKITEMDETAILS(QObject* owner, std::shared_ptr<didodevo::STOCKSIZE> sizes, uint32_t stock, bool adding, int page,
                   int type, peldll::BBROWSERCOLORBASE* callerBrowser = nullptr);

  QLineEdit* mTHICK = nullptr;
  QLineEdit* mPRODUCT = nullptr;
  QLineEdit* mPRODUCTREF = nullptr;
  QLineEdit* mITEMCODE = nullptr;
  QLineEdit* mSIZE = nullptr;

  STOCKITEMFORM* form() const;
  // The stock item's reference, which a new size takes.
  double productRef() const;
  // The item code of the size the window edits (0 while adding).
  double itemCode() const;
  void GetData() override;
  bool ApplyButton() override;

 protected:
  peldll::PelDataWindow* CreatePage(const peldll::TabEntry& entry) override;

 private:
  std::shared_ptr<didodevo::STOCKSIZE> sizes_;
  std::unique_ptr<didodevo::STOCK> stock_;
  int type_ = 0;
};

}  // namespace didodevo::stock
