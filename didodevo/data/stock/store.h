#pragma once
// STORE: the stock movements ("Store.dbf" with its CDX), one record per
// movement into or out of stock: received (1), issued to an order (2),
// stock take (4), cut at a production station (8), broken (16). Opens in
// order "ITEMMOVE" (item code, date, time). STOREBASE fills a movement the
// caller appended and posts it into the daily stock-level ledger.
#include <memory>
#include <string>

#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"
#include "didodevo/data/stock/stock_size.h"
#include "helpers/pel3dll/counters.h"
#include "helpers/pel3dll/scoped_change.h"
#include "platform/runtime/date.h"

namespace didodevo {

#define TABLE_COLUMNS STORE, "didodevo/data/stock/store.def"
#include "peldll/tables/table_columns.h"

class STOCKLEVEL;

class STORE : public peldll::dbServerData {
 public:
  explicit STORE(const peldll::OpenArgs& args = {}) : STORE(peldll::DeferOpen{}) { Init(args); }
  static const peldll::TableDesc& Description() { return STOREDescription(); }

  // "In", "Out", "Stock Take", "Cut", any other type "Breakage".
  static std::string MoveTypeText(int moveType);
  // SHOWREASON: MoveTypeText of the current row.
  std::string SHOWREASON();

 protected:
  explicit STORE(peldll::DeferOpen) : dbServerData(Description()) {}
};

// The values of one movement.
struct Movement {
  double productRef = 0, itemCode = 0, stationRef = 0, quantity = 0, stockRate = 0;
  double order = 0, poNumber = 0, prodBatch = 0;
  runtime::Date date;  // blank: today
  std::string time;    // empty: the time of day now
};

// The logged-on user's pay number.
inline double CurrentPayNo() { return static_cast<double>(pel3dll::SetPayno()); }

class STOREBASE : public STORE {
 public:
  // The movements in order "ITEMMOVE", with a stock-level ledger and the
  // stock sizes of their own, closed with this object.
  explicit STOREBASE(const peldll::OpenArgs& args = {});
  ~STOREBASE() override;

  // Fill the current movement record, which the caller appended and still
  // holds (nothing here appends, locks or releases it): PAY_NO the user's
  // pay number (the logged-on user's unless given), the date and time, the references and values, MOVETYPE;
  // then post it into the ledger (SETLEVEL). A purchase-order receipt is
  // type 1 with its order number in PREFNUM; an issue to an order type 2;
  // a stock take type 4 dated as given ("23:59:00" when not today); a cut
  // type 8 and a breakage type 16 of today (a breakage carries no order).
  // False when a field cannot be written or the posting fails. Within a
  // change (within) the posting joins it (helpers/pel3dll/scoped_change.h).
  bool RECORDADD(int moveType, const Movement& movement, double payNo = CurrentPayNo(),
                 pel3dll::ScopedChange* within = nullptr);
  bool RECORDADDPO(double productRef, double itemCode, double quantity, double unitCost, double poNumber,
                   double payNo = CurrentPayNo());
  bool RECORDADDOUT(double productRef, double itemCode, double stationRef, double quantity, double rate, double order,
                    double prodBatch, double payNo = CurrentPayNo(), pel3dll::ScopedChange* within = nullptr);
  bool RECORDADDTAKE(double productRef, double itemCode, double stationRef, double quantity, double rate, double order,
                     runtime::Date date, double payNo = CurrentPayNo());
  bool RECORDADDCUT(double productRef, double itemCode, double stationRef, double quantity, double rate, double order,
                    double prodBatch, double payNo = CurrentPayNo());
  bool RECORDADDBREAK(double productRef, double itemCode, double stationRef, double quantity, double rate,
                      double prodBatch, double payNo = CurrentPayNo());
  // Posts the current movement into the ledger (STOCKLEVEL::ADDLEVEL).
  bool SETLEVEL(pel3dll::ScopedChange* within = nullptr);

  STOCKLEVEL& level() { return *level_; }
  STOCKSIZE& sizes() { return *sizes_; }

 private:
  std::unique_ptr<STOCKLEVEL> level_;
  std::unique_ptr<STOCKSIZE> sizes_;
};

class STOCKLOOKUP;

// The movements as the stock and station lists show them, with the size
// and the stock item of each row looked up by its ITEMCODE and PRODUCTREF
// (tables of its own, opened on first use and closed with this object).
class STORES : public STORE {
 public:
  explicit STORES(const peldll::OpenArgs& args = {});
  ~STORES() override;

  // The HEIGHT, WIDTH and LENGTH of the row's stock size; 0 without one.
  double SHOWHEIGHT();
  double SHOWWIDTH();
  double SHOWLENGTH();
  // Square metres moved: QUANTITY x the size's area (GETAREA, 4 decimals);
  // for a size with a length only, QUANTITY x the length in metres; else 0.
  double SHOWVOLUME();
  // The STOCKDISPLAY text of the stock item of the row's size; "Not Found"
  // when the size or its item is missing.
  std::string SHOWSTOCK();

 private:
  bool FindSize();
  std::unique_ptr<STOCKSIZE> sizes_;
  std::unique_ptr<STOCKLOOKUP> stock_;
};

// The time of day as "hh:mm:ss".
std::string TimeOfDay();

}  // namespace didodevo
