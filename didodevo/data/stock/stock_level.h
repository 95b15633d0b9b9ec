#pragma once
// STOCKLVL: the daily stock-level ledger ("Stocklvl.dbf" with its CDX): one
// row per stock size and day that had movements (in, out, cut, broken),
// and one row per stock take. Opens in order "STOCK" (product, item code,
// date). STOCKLEVEL is the ledger's server with the balance rules.
#include <memory>
#include <string>
#include <utility>

#include "helpers/pel3dll/scoped_change.h"
#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"
#include "platform/runtime/date.h"

namespace didodevo {

#define TABLE_COLUMNS STOCKLVL, "didodevo/data/stock/stock_level.def"
#include "peldll/tables/table_columns.h"

class STOCKSIZE;
class STOCKLOOKUP;

// Movement types of the stock movements and the ledger.
inline constexpr int kMoveIn = 1;
inline constexpr int kMoveOut = 2;
inline constexpr int kMoveTake = 4;
inline constexpr int kMoveCut = 8;
inline constexpr int kMoveBreak = 16;

// What a ledger row's balance is made of.
struct LevelRow {
  int moveType = 0;
  double openBal = 0, stockIn = 0, stockOut = 0, stockCut = 0, stockBreak = 0, stockTake = 0;
};
// The balance rule: a stock-take row (movement type 4) holds its counted
// quantity; any other row its opening balance plus what came in, less what
// went out, was cut and broke. Never below 0.
double LevelBalance(const LevelRow& row);

class STOCKLVL : public peldll::dbServerData {
 public:
  explicit STOCKLVL(const peldll::OpenArgs& args = {}) : STOCKLVL(peldll::DeferOpen{}) { Init(args); }
  static const peldll::TableDesc& Description() { return STOCKLVLDescription(); }

 protected:
  explicit STOCKLVL(peldll::DeferOpen) : dbServerData(Description()) {}
};

class STOCKLEVEL : public STOCKLVL {
 public:
  // The ledger in order "item" (item code, date) on its first row.
  explicit STOCKLEVEL(const peldll::OpenArgs& args = {});

  // The current row as LevelRow.
  LevelRow Row();
  // STOCKOUT + STOCKCUT + STOCKBREAK of the current row.
  double GETUSAGE();

  // Walks every row of the item in date order, and writes each row's
  // balance by the balance rule under the row's lock, every row but the
  // first and the stock takes opening with the balance of the row before
  // (a row whose lock is refused keeps what it stored, with a line in the
  // log; the walk goes on with the balance it should hold). When sizes
  // is given, the size's QUANTITY takes the last row's balance. Answers the
  // balance of the last row dated on or before date (0 when none). The
  // ledger's order and row are restored.
  // Within a change (within) every row and the size are taken into it.
  double GETOPENINGBALANCE(runtime::Date date, double itemCode, STOCKSIZE* sizes = nullptr,
                           pel3dll::ScopedChange* within = nullptr);
  // {balance, unit price} of the item's row dated on or before date, the
  // latest such; {0, 0} when there is none. A negative stored balance is
  // answered as 0 unless allowNegative. Moves the ledger to the row found.
  std::pair<double, double> GETBALANCE(runtime::Date date, double itemCode, bool allowNegative = false);
  // Whether the ledger holds any row of the item (leaves the table on it).
  bool HasRows(double itemCode);
  // The row of the item's day that ADDLEVEL posts a movement of moveType
  // into; 0 when it would start a row (a stock take always does).
  uint32_t POSTINGROW(double itemCode, int moveType, runtime::Date date);
  // Posts a movement into the ledger: only for an item code the stock
  // sizes hold (sought there in order "ITEMCODE"). A stock take appends a
  // take row of its date holding the counted quantity as take and balance;
  // any other type adds the quantity to the in (1), out (2), cut (8) or
  // break (16) column of the item's row of that date, which is appended
  // with the latest balance as opening when missing (the size's QUANTITY
  // for the item's first row). The size's QUANTITY
  // then becomes the row's balance; a movement dated before the item's
  // latest row carries into the later rows (GETOPENINGBALANCE) and the size
  // takes the latest balance. The ledger rows and the size change as one
  // change of several records (helpers/pel3dll/scoped_change.h), the caller's
  // when within is given: nothing of the posting stays unless all of it
  // does. False (logged) when the size is unknown, the type is none of the
  // five, or a lock or write fails.
  bool ADDLEVEL(double productRef, double itemCode, int moveType, double quantity, runtime::Date date,
                const std::string& time, STOCKSIZE& sizes, pel3dll::ScopedChange* within = nullptr);

  // What the ledger lists show of the current row, through the row's stock
  // item (by PRODUCTREF) and size (by ITEMCODE), looked up in tables of its
  // own: the movement type as text (STORE::MoveTypeText), the item's
  // STOCKDISPLAY text, the size's SIZESTRING, the thickness with two
  // decimals and " mm" (empty without one), the size's height and width
  // in whole mm, the item's DEPART and PSTATUS; the square metres in
  // (STOCKIN) and out (GETUSAGE) of the size's height x width.
  std::string SHOWMOVETYPE();
  std::string SHOWSTOCK();
  std::string SHOWSIZE();
  std::string SHOWTHICK();
  double SHOWLENGTH();
  double SHOWWIDTH();
  double SHOWDEPARTMENT();
  double SHOWSTATUS();
  double SHOWMETRESIN();
  double SHOWMETRESOUT();
  ~STOCKLEVEL() override;

 private:
  STOCKLOOKUP* Stock();
  STOCKSIZE* Size();
  std::unique_ptr<STOCKLOOKUP> stock_;
  std::unique_ptr<STOCKSIZE> size_;
};

}  // namespace didodevo
