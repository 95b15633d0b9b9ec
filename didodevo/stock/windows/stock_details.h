#pragma once
// STOCKDETAILS: the tabbed window of one stock item ("Stock Details"): the
// item's thickness, name, toughened name and reference above its pages,
// each made when its tab is first chosen, the tabs chosen by the item's
// type and sold-as unit (the selection edition: "Attributes" only). While
// an item is being added only its start page is offered; the first Apply
// appends the item with the next stock reference and from then on edits
// it, with all its tabs.
#include <memory>
#include <string>
#include <vector>

#include "didodevo/data/stock/stock.h"
#include "didodevo/stock/stock_pages.h"
#include "peldll/windows/styled_labels.h"
#include "peldll/windows/tab_data_window.h"

namespace didodevo::stock {

// The tabs of an item of the type and sold-as unit, in the order the
// window lists them before sorting by caption; only the pages built.
std::vector<peldll::TabEntry> StockTabs(int type, int soldAs, bool fullEdition);

class STOCKDETAILS : public peldll::TabDataWindow {
  Q_OBJECT

 public:
  // stock: the list's stock object on the item; the window keeps an object
  // of its own on that record (null: on none).
  STOCKDETAILS(QObject* owner, std::shared_ptr<didodevo::STOCK> stock, bool adding, int page, int type,
               peldll::BBROWSERCOLORBASE* callerBrowser = nullptr);

  peldll::PelFixedTextBR* mTHICK = nullptr;
  peldll::PelFixedTextBL* mPRODUCT = nullptr;
  peldll::PelFixedTextBL* mTOUGHNAME = nullptr;
  peldll::PelFixedTextBL* mREFERENCE = nullptr;
  peldll::PelFixedText* toughLabel = nullptr;

  int type() const { return type_; }
  // Selects a page by number (making it when first shown).
  void ShowPage(int page);
  void GetData() override;
  bool ApplyButton() override;

 protected:
  peldll::PelDataWindow* CreatePage(const peldll::TabEntry& entry) override;

 private:
  // After the first save: the tab list of the item as saved, the pages
  // already made kept.
  void OfferAllTabs();
  // The item's reference as the movement and level keys begin with it.
  std::string ItemKey() const;
  double ItemRef() const;
  int ItemType() const;
  std::shared_ptr<didodevo::STOCK> stock_;
  int type_ = 0;
};

}  // namespace didodevo::stock
