#pragma once
// The combo edits that pick a stock item (BCESTOCK) or a supplier
// (BCECOMPANYSUPPLIER) from a pop-up list without leaving the form. The
// button opens the list against the edit, positioned at the edit's text;
// typing on the list narrows it by seeking (the typed text goes into the
// edit); Enter or a double click chooses the row, which writes the row's
// display text into the edit and its reference numbers into the edit's
// properties; Escape or leaving the list closes it without a choice.
//
// TableEditChoice is the list over a table of its own that the stock list
// (and the branch list) stand on: it seeks typed text behind a key prefix
// and closes its table on a choice (or when it goes).
#include <QPointer>
#include <memory>
#include <string>

#include "peldll/windows/pick_lists.h"
#include "platform/grid/combo_edit.h"

namespace peldll {
class Supplier;
class TableObject;
}  // namespace peldll

namespace didodevo {
class STOCK;
}  // namespace didodevo

namespace didodevo::stock {

class TableEditChoice : public peldll::EditChoiceBase {
  Q_OBJECT

 public:
  // The list owns server from now on.
  TableEditChoice(QWidget* ownerControl, std::unique_ptr<peldll::TableObject> server);
  ~TableEditChoice() override;

  // The listed table; nullptr once a choice closed it.
  peldll::TableObject* server() const { return server_.get(); }
  // Upper-cased and trimmed; empty seeks nothing. Otherwise a soft seek of
  // the prefix followed by the text (the nearest following row when no key
  // matches, past the last row when none follows).
  void SetValue(const std::string& text) override;
  // The choice: the grid lets go of the table, the table closes, and the
  // list closes with the choice accepted.
  void CellDoubleClick() override;

 protected:
  std::string seekPrefix_;

 private:
  std::unique_ptr<peldll::TableObject> server_;
};

class BCESTOCK;

// The stock list of BCESTOCK: the stock of one type (STOCKBROWSER's
// columns of that type) or, for type 0, every item with a type by name.
class STOCKBROWSERWINDOW : public TableEditChoice {
  Q_OBJECT

 public:
  STOCKBROWSERWINDOW(BCESTOCK* owner, std::unique_ptr<STOCK> stock, int type);

  int stockType() const { return type_; }
  // The current row's STOCKDISPLAY(false, false, true, false), trimmed
  // ("n/a" past the last row).
  std::string Value() const override;
  // Writes the current row into the owner: its text Value(), then
  // PRODUCTREF, STATIONREF, STATIONT, STATIONA and NSOLD (PRODTYPE).
  void WINEXIT();
  void CellDoubleClick() override;

  // The key prefix of a type: none for 0, " 1" for 5 and 12, else Str(type,2).
  static std::string PrefixOf(int type);

 private:
  STOCK* stock_;
  BCESTOCK* owner_;
  int type_;
};

class BCESTOCK : public grid::ComboEdit {
  Q_OBJECT

 public:
  explicit BCESTOCK(QWidget* parent = nullptr) : ComboEdit(parent) {}

  // The chosen item's reference; 0 whenever the edit's text is empty.
  int PRODUCTREF() const { return text().isEmpty() ? 0 : productRef_; }
  void PRODUCTREF(int ref) { productRef_ = ref; }
  // The stock type the form lists (1 to 12; any other value lists all stock).
  int NTYPE() const { return nType_; }
  void NTYPE(int type) { nType_ = type; }
  int STATIONREF() const { return stationRef_; }
  void STATIONREF(int v) { stationRef_ = v; }
  int STATSEQ() const { return statSeq_; }
  void STATSEQ(int v) { statSeq_ = v; }
  int STATIONT() const { return stationT_; }
  void STATIONT(int v) { stationT_ = v; }
  // The chosen item's sold-as code (PRODTYPE).
  int NSOLD() const { return nSold_; }
  void NSOLD(int v) { nSold_ = v; }
  int STATIONA() const { return stationA_; }
  void STATIONA(int v) { stationA_ = v; }
  int NDELREF() const { return nDelRef_; }
  void NDELREF(int v) { nDelRef_ = v; }
  double COST() const { return cost_; }
  void COST(double v) { cost_ = v; }
  // The list opened last; nullptr once it closed.
  STOCKBROWSERWINDOW* OWIN() const { return oWin_; }

 protected:
  void OnChoiceOpen() override;
  // Down, Page Down and F4 open the list as Alt+Down does; so does Space on
  // an empty or wholly selected text (within a typed name it is typed).
  void keyPressEvent(QKeyEvent* event) override;

 private:
  int productRef_ = 0, nType_ = 0, stationRef_ = 0, statSeq_ = 0, stationT_ = 0, nSold_ = 0, stationA_ = 0;
  int nDelRef_ = 0;
  double cost_ = 0.0;
  QPointer<STOCKBROWSERWINDOW> oWin_;
};

class BCECOMPANYSUPPLIER;

// The supplier list of BCECOMPANYSUPPLIER ("Creditors"): the suppliers by
// name, SUPPLIERBROWSER's columns.
class COMPANYEDITCHOICE : public peldll::PELComboEditChoice {
  Q_OBJECT

 public:
  COMPANYEDITCHOICE(BCECOMPANYSUPPLIER* owner, std::unique_ptr<peldll::Supplier> suppliers);
  ~COMPANYEDITCHOICE() override;

  peldll::BBROWSERCOLOR* grid() const { return grid_; }
  peldll::Supplier* server() const { return suppliers_.get(); }
  // The current row's SUPPNAME as stored (empty past the last row).
  std::string Value() const override;
  // Not empty: a soft seek of the upper-cased text by name.
  void SetValue(const std::string& text) override;
  // The owner's text becomes Value() and its COMPREF the row's SREFNUM.
  void CellDoubleClick();

 protected:
  // Keys on the grid: Enter chooses; a letter or digit extends the owner's
  // text (in capitals) and seeks; Backspace shortens a text that is not
  // empty and seeks; any other key is the grid's.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  BCECOMPANYSUPPLIER* owner_;
  std::unique_ptr<peldll::Supplier> suppliers_;
  peldll::BBROWSERCOLOR* grid_;
};

class BCECOMPANYSUPPLIER : public grid::ComboEdit {
  Q_OBJECT

 public:
  explicit BCECOMPANYSUPPLIER(QWidget* parent = nullptr) : ComboEdit(parent) {}

  // The chosen supplier's SREFNUM; 0 whenever the edit's text is empty.
  int COMPREF() const { return text().isEmpty() ? 0 : compRef_; }
  void COMPREF(int ref) { compRef_ = ref; }
  COMPANYEDITCHOICE* openList() const { return list_; }

 protected:
  void OnChoiceOpen() override;

 private:
  int compRef_ = 0;
  QPointer<COMPANYEDITCHOICE> list_;
};

}  // namespace didodevo::stock
