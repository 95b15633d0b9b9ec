#pragma once
// The list pages of a stock item's or a stock size's movements and daily
// levels: "Stock Movement In", "Stock Movement Out", "Stock Take" and
// "Breakages" over the movements, "Levels" over the daily ledger. Each
// page lists the rows of the table it is given, already limited to the
// item or size; the pages add and delete nothing, except that "Add" on a
// size's Breakages page records a breakage (STOCKBREAKFORM).
#include <QPointer>
#include <memory>
#include <string>

#include "didodevo/data/stock/stock_level.h"
#include "didodevo/data/stock/store.h"
#include "peldll/windows/browse_data.h"
#include "peldll/windows/pel_dialog.h"

namespace quil {
class quillet;
}

namespace didodevo::stock {

// The movements in `order`, limited to the keys beginning with `key` (a
// stock reference as four characters, or an item code as six).
std::shared_ptr<didodevo::STORES> MovementsOf(const char* order, const std::string& key);
// The daily levels in `order`, limited the same way.
std::shared_ptr<didodevo::STOCKLEVEL> LevelsOf(const char* order, const std::string& key);

// The movement grid: "Date", "Time", "Quantity", the size columns (with
// sizeColumns: "Height" and "Width" for types 1 and 5, "Length" for 4, all
// three for 0), "User", "Item Code", "Sq M Rate", "Order".
void STOREBROWSER(peldll::BBROWSERCOLOR& grid, didodevo::STORES& moves, int type, bool sizeColumns);
// The daily level grid in its two groups, "Daily Movement" and "Post Stock
// Take"; the counted quantity shows on stock-take rows only.
void STOCKLEVELBROWSER(peldll::BBROWSERCOLOR& grid, didodevo::STOCKLEVEL& levels);

class STOCKTAKELIST : public peldll::BrowseData {
  Q_OBJECT

 public:
  STOCKTAKELIST(QObject* owner, std::shared_ptr<didodevo::STORES> moves, int type, bool sizeColumns,
                const char* caption = "Stock Take");
  ~STOCKTAKELIST() override;
  didodevo::STORES& moves() const { return *moves_; }

 protected:
  std::shared_ptr<didodevo::STORES> moves_;
};

class STOCKIN : public STOCKTAKELIST {
  Q_OBJECT
 public:
  STOCKIN(QObject* owner, std::shared_ptr<didodevo::STORES> moves, int type, bool sizeColumns)
      : STOCKTAKELIST(owner, std::move(moves), type, sizeColumns, "Stock Movement In") {}
};

class STOCKOUT : public STOCKTAKELIST {
  Q_OBJECT
 public:
  STOCKOUT(QObject* owner, std::shared_ptr<didodevo::STORES> moves, int type, bool sizeColumns)
      : STOCKTAKELIST(owner, std::move(moves), type, sizeColumns, "Stock Movement Out") {}
};

class STOCKBREAKFORM;

// The breakages; itemCode: the size whose breakages they are (0 on the
// stock item's page, where no breakage can be recorded: a breakage is
// always of a size).
class STOCKBREAK : public STOCKTAKELIST {
  Q_OBJECT
 public:
  STOCKBREAK(QObject* owner, std::shared_ptr<didodevo::STORES> moves, int type, bool sizeColumns, double itemCode);
  double itemCode() const { return itemCode_; }
  STOCKBREAKFORM* lastForm() const { return form_; }
  // The breakage dialog for the page's size; told and nothing opened
  // without one.
  Q_INVOKABLE void ADDRECORD();

 private:
  double itemCode_ = 0;
  QPointer<STOCKBREAKFORM> form_;
};

// "Stock Breakages Form": the quantity broken of one size.
class STOCKBREAKFORM : public peldll::PelDataDialog {
  Q_OBJECT
 public:
  STOCKBREAKFORM(QObject* owner, peldll::BBROWSERCOLOR* pageGrid, double itemCode);
  quil::quillet* mQTY = nullptr;
  // Records the breakage (RecordBreakage), refreshes the page and closes,
  // also when a refused lock was told; a quantity of 0 records nothing.
  bool SAVEBUTTON();
  void CANCELBUTTON();

 private:
  QPointer<peldll::BBROWSERCOLOR> grid_;
  double itemCode_ = 0;
};

class STOCKLEVELS : public peldll::BrowseData {
  Q_OBJECT
 public:
  STOCKLEVELS(QObject* owner, std::shared_ptr<didodevo::STOCKLEVEL> levels);
  ~STOCKLEVELS() override;
  didodevo::STOCKLEVEL& levels() const { return *levels_; }

 private:
  std::shared_ptr<didodevo::STOCKLEVEL> levels_;
};

}  // namespace didodevo::stock
