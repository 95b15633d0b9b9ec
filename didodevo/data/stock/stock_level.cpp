/*
 * Keeps a running stock ledger in which a row's closing balance becomes the next row's opening,
 * and the last balance becomes the QUANTITY of the stock size. A posting picks or appends the row
 * for its day, computes the balance with the shared rule, and then either carries it through later
 * rows or writes it straight to the size. All of that goes into one change, committed at the end.
 * The walks depend on the "ITEM" order, whose key is the item code in six characters followed by
 * the date. The display methods instead look up the current row's product and size in two tables
 * opened on first use.
 */
#include "didodevo/data/stock/stock_level.h"

#include <algorithm>
#include <vector>

#include "didodevo/data/stock/stock.h"
#include "didodevo/data/stock/stock_size.h"
#include "didodevo/data/stock/store.h"
#include "helpers/pel3dll/log_file.h"
#include "helpers/pel3dll/web_record.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo {

namespace {

// The fixed width makes keys line up: 42 becomes "    42", and adding DTOS of 15 March 2024 gives
// "    4220240315". Comparing these texts also tells when a walk has run into the next item.
std::string ItemKey(double itemCode) { return runtime::Str(itemCode, 6); }

// The ledger's order and row, put back when the walk is over.
class KeepPlace {
 public:
  // The place is taken on construction, so the object must exist before the order is changed or
  // the row moved.
  explicit KeepPlace(STOCKLVL& t) : t_(t), order_(t.table().orderName()), recno_(t.recNo()), eof_(t.eof()) {}
  ~KeepPlace() {
    // An empty order name stands for record order, which is selected by number 0.
    if (order_.empty()) {
      (void)t_.setOrder(0);
    } else {
      (void)t_.setOrder(order_);
    }
    // A table past its end has no row to return to, so that state is rebuilt by stepping one past
    // the last row. The order is restored first, since the last row depends on it.
    if (eof_) {
      (void)t_.goBottom();
      (void)t_.skip(1);
    } else {
      (void)t_.goTo(recno_);
    }
  }

 private:
  // Only a reference is held, so the ledger must outlive this object.
  STOCKLVL& t_;
  std::string order_;
  uint32_t recno_;
  bool eof_;
};

// Writes the size's QUANTITY under its lock, within the change when one is
// given (the size is taken into it); false (logged) when refused.
bool PutSizeQuantity(STOCKSIZE& sizes, double itemCode, double quantity, pel3dll::ScopedChange* within) {
  // This leaves the size table in order "ITEMCODE" and on the item's row; an unknown item returns
  // false before anything is written.
  if (!sizes.setOrder("ITEMCODE") || !sizes.seek(runtime::Value(itemCode))) return false;
  const runtime::Value value(std::max(0.0, quantity));
  if (within) {
    // A record number of 0 means the lock was refused. On this path nothing is committed: that is
    // left to the owner of the change.
    const uint32_t rec = within->lock(sizes, pel3dll::Rank::kHeader);
    return rec != 0 && within->put(sizes, rec, "QUANTITY", value);
  }
  pel3dll::WebRecordEdit edit(sizes, pel3dll::EditMode::kLock, false);
  if (!edit) return false;
  edit.put("QUANTITY", value);
  return edit.commit();
}

}  // namespace

// Example: opening 10, in 5, out 3, cut 1 and broken 1 give 10; with 20 out the sum is negative
// and the result 0. A take of 7 gives 7 whatever the opening was.
double LevelBalance(const LevelRow& r) {
  const double balance =
      r.moveType == kMoveTake ? r.stockTake : r.openBal + r.stockIn - r.stockOut - r.stockCut - r.stockBreak;
  return std::max(0.0, balance);
}

STOCKLEVEL::STOCKLEVEL(const peldll::OpenArgs& args) : STOCKLVL(peldll::DeferOpen{}) {
  Init(args);
  if (isOpen() && setOrder("ITEM")) goTop();
}

// Defined here because the header only forward-declares the two table classes, and unique_ptr
// needs the complete types to delete them.
STOCKLEVEL::~STOCKLEVEL() = default;

// The lookup table is created once and then sought again on each call, so it follows the ledger's
// current row. The pointer stays owned by this object, and a later call may move the table it
// points to. Null covers a ledger past its end, a table that did not open and a product that is
// not found; callers turn it into "n/a", an empty text or 0.
STOCKLOOKUP* STOCKLEVEL::Stock() {
  if (!stock_) stock_ = std::make_unique<STOCKLOOKUP>();
  if (!isOpen() || eof() || !stock_->isOpen() || !stock_->seek(runtime::Value(fieldGet("PRODUCTREF").number()))) {
    return nullptr;
  }
  return stock_.get();
}

// Works like Stock, with the order chosen once at creation because the seek is by item code.
STOCKSIZE* STOCKLEVEL::Size() {
  if (!size_) {
    size_ = std::make_unique<STOCKSIZE>();
    (void)size_->setOrder("ITEMCODE");
  }
  if (!isOpen() || eof() || !size_->isOpen() || !size_->seek(runtime::Value(fieldGet("ITEMCODE").number()))) {
    return nullptr;
  }
  return size_.get();
}

std::string STOCKLEVEL::SHOWMOVETYPE() { return STORE::MoveTypeText(static_cast<int>(fieldGet("MOVETYPE").number())); }

std::string STOCKLEVEL::SHOWSTOCK() {
  STOCKLOOKUP* s = Stock();
  return s ? s->STOCKDISPLAY() : "n/a";
}

std::string STOCKLEVEL::SHOWSIZE() {
  STOCKSIZE* z = Size();
  return z ? z->SIZESTRING() : std::string();
}

std::string STOCKLEVEL::SHOWTHICK() {
  STOCKLOOKUP* s = Stock();
  // A missing item counts as thickness 0 and so shows as empty text too.
  const double thick = s ? s->fieldGet("THICK").number() : 0;
  return thick == 0 ? std::string() : runtime::AllTrim(runtime::Str(thick, 5, 2)) + " mm";
}

double STOCKLEVEL::SHOWLENGTH() {
  STOCKSIZE* z = Size();
  // Int cuts the fraction off, so 2439.6 shows as 2439; the square metre methods use the uncut
  // sizes.
  return z ? runtime::Int(z->fieldGet("HEIGHT").number()) : 0;
}

double STOCKLEVEL::SHOWWIDTH() {
  STOCKSIZE* z = Size();
  return z ? runtime::Int(z->fieldGet("WIDTH").number()) : 0;
}

double STOCKLEVEL::SHOWDEPARTMENT() {
  STOCKLOOKUP* s = Stock();
  return s ? s->fieldGet("DEPART").number() : 0;
}

double STOCKLEVEL::SHOWSTATUS() {
  STOCKLOOKUP* s = Stock();
  return s ? s->fieldGet("PSTATUS").number() : 0;
}

double STOCKLEVEL::SHOWMETRESIN() {
  STOCKSIZE* z = Size();
  // Millimetres times millimetres divided by a million gives square metres: 10 pieces of 3210 x
  // 2250 make 72.225.
  return z ? fieldGet("STOCKIN").number() * z->fieldGet("HEIGHT").number() * z->fieldGet("WIDTH").number() / 1e6 : 0;
}

double STOCKLEVEL::SHOWMETRESOUT() {
  STOCKSIZE* z = Size();
  return z ? GETUSAGE() * z->fieldGet("HEIGHT").number() * z->fieldGet("WIDTH").number() / 1e6 : 0;
}

LevelRow STOCKLEVEL::Row() {
  // The values fill LevelRow by position, so they must stay in the order of its fields.
  return {static_cast<int>(fieldGet("MOVETYPE").number()),
          fieldGet("OPENBAL").number(),
          fieldGet("STOCKIN").number(),
          fieldGet("STOCKOUT").number(),
          fieldGet("STOCKCUT").number(),
          fieldGet("STOCKBREAK").number(),
          fieldGet("STOCKTAKE").number()};
}

double STOCKLEVEL::GETUSAGE() {
  return fieldGet("STOCKOUT").number() + fieldGet("STOCKCUT").number() + fieldGet("STOCKBREAK").number();
}

// Example: the first row opens with 10 and takes in 5, so it closes at 15. If the second row has a
// stored opening of 12 and 2 out, it is rewritten to open with 15 and close at 13. Asked for the
// first row's date, the answer is 15, while the size receives 13.
double STOCKLEVEL::GETOPENINGBALANCE(runtime::Date date, double itemCode, STOCKSIZE* sizes,
                                     pel3dll::ScopedChange* within) {
  if (!isOpen()) return 0;
  double answer = 0, last = 0;
  bool any = false;
  {
    // The inner block ends the walk: its closing brace puts the ledger back before the size is
    // written.
    KeepPlace keep(*this);
    if (!setOrder("ITEM")) return 0;
    const std::string key = ItemKey(itemCode);
    // Within a change, the rows to mend are all taken before the first is
    // written: their old values then wait on the disk once, not once each.
    struct Mend {
      uint32_t rec;
      bool carry;
      double open, balance;
    };
    std::vector<Mend> mends;
    // The key has no date, so the seek aims at the item's first row and the skips then follow the
    // dates.
    for (bool on = seek(runtime::Value(key)); on && !eof(); on = skip(1)) {
      if (ItemKey(fieldGet("ITEMCODE").number()) != key) break;
      // Each day opens with the balance the day before closed with (a
      // stock take stands on its count).
      LevelRow row = Row();
      // The first row has nothing before it and keeps its stored opening; a take does not depend
      // on its opening, but its count is carried into the row after it.
      const bool carry = any && row.moveType != kMoveTake;
      if (carry) row.openBal = last;
      const double balance = LevelBalance(row);
      // Rows that already agree are neither locked nor written, so a walk over a correct ledger
      // changes no row.
      if (fieldGet("STOCKBAL").number() != balance || (carry && fieldGet("OPENBAL").number() != last)) {
        if (within) {
          mends.push_back({recNo(), carry, last, balance});
        } else {
          // A row refused keeps what it stored (logged); the next walk mends it.
          pel3dll::WebRecordEdit edit(*this, pel3dll::EditMode::kLock, false);
          if (edit) {
            if (carry) edit.put("OPENBAL", runtime::Value(last));
            edit.put("STOCKBAL", runtime::Value(balance));
            if (!edit.commit()) pel3dll::LogMessage("Stock level not carried: item " + runtime::NTrim(itemCode));
          }
        }
      }
      // The computed balance is carried, not the stored one, so one wrong row does not pass its
      // error on.
      last = balance;
      any = true;
      // Rows come in date order, so the last assignment is from the latest row on or before the
      // date.
      if (fieldGet("LEVELDATE").date() <= date) answer = balance;
    }
    for (const Mend& m : mends) {
      // Locking stops at the first refusal, and the loop below stops at the first row not held, so
      // no row is written without its lock.
      if (within->lock(*this, m.rec, pel3dll::Rank::kItem) == 0) break;
    }
    for (const Mend& m : mends) {
      if (!within->holds(*this, m.rec)) break;
      if (m.carry) within->put(*this, m.rec, "OPENBAL", runtime::Value(m.open));
      within->put(*this, m.rec, "STOCKBAL", runtime::Value(m.balance));
    }
  }
  // The size takes the balance of the last row, not the answer for the asked date. An item without
  // rows leaves its size untouched.
  if (any && sizes != nullptr && !PutSizeQuantity(*sizes, itemCode, last, within))
    pel3dll::LogMessage("Stock size quantity not set: item " + runtime::NTrim(itemCode));
  return answer;
}

// For 15 March the seek looks for the item's key of the 16th, or the next key after it, and one
// step back lands on the latest row up to the 15th. Several rows on that day give the last of
// them. When nothing lies beyond, the table's bottom row is the candidate.
std::pair<double, double> STOCKLEVEL::GETBALANCE(runtime::Date date, double itemCode, bool allowNegative) {
  if (!isOpen() || !setOrder("ITEM")) return {0, 0};
  const std::string key = ItemKey(itemCode);
  // The first row past the date, then one back: the latest on or before it.
  (void)seek(runtime::Value(key + runtime::DTOS(date.addDays(1))), true);
  if (eof()) {
    (void)goBottom();
  } else {
    (void)skip(-1);
  }
  // The step back may land on another item or leave the table, so the candidate's item and date
  // are checked before its balance is used.
  if (eof() || bof() || ItemKey(fieldGet("ITEMCODE").number()) != key || fieldGet("LEVELDATE").date() > date) {
    return {0, 0};
  }
  double balance = fieldGet("STOCKBAL").number();
  if (balance < 0 && !allowNegative) balance = 0;
  return {balance, fieldGet("STOCKPRICE").number()};
}

bool STOCKLEVEL::HasRows(double itemCode) {
  const std::string key = ItemKey(itemCode);
  (void)seek(runtime::Value(key), true);
  // The seek may stop on the next higher key, so being on a row proves nothing until its item code
  // is compared.
  return !eof() && ItemKey(fieldGet("ITEMCODE").number()) == key;
}

uint32_t STOCKLEVEL::POSTINGROW(double itemCode, int moveType, runtime::Date date) {
  // The item's last row of that day takes the movement, unless it is a
  // stock take: what moves after a count starts a row of its own that opens
  // with the count.
  if (moveType == kMoveTake || !setOrder("ITEM")) return 0;
  const std::string key = ItemKey(itemCode) + runtime::DTOS(date);
  uint32_t last = 0;
  bool have = false;
  for (bool on = seek(runtime::Value(key)); on && !eof(); on = skip(1)) {
    if (ItemKey(fieldGet("ITEMCODE").number()) + runtime::DTOS(fieldGet("LEVELDATE").date()) != key) break;
    last = recNo();
    // Each row of the day overwrites this, so the last one decides: a take followed by a movement
    // gives the movement's row, a movement followed by a take gives 0.
    have = static_cast<int>(fieldGet("MOVETYPE").number()) != kMoveTake;
  }
  return have ? last : 0;
}

bool STOCKLEVEL::ADDLEVEL(double productRef, double itemCode, int moveType, double quantity, runtime::Date date,
                          const std::string& time, STOCKSIZE& sizes, pel3dll::ScopedChange* within) {
  // The column name doubles as the check of the movement type: an unknown type leaves it null and
  // is refused before anything is touched.
  const char* column = moveType == kMoveIn      ? "STOCKIN"
                       : moveType == kMoveOut   ? "STOCKOUT"
                       : moveType == kMoveCut   ? "STOCKCUT"
                       : moveType == kMoveBreak ? "STOCKBREAK"
                       : moveType == kMoveTake  ? "STOCKTAKE"
                                                : nullptr;
  if (!isOpen() || column == nullptr) return false;
  // The seek also places the size on the item's row, whose QUANTITY is read below as the opening
  // of a first ledger row.
  if (!sizes.setOrder("ITEMCODE") || !sizes.seek(runtime::Value(itemCode))) {
    pel3dll::LogMessage("Stock level not posted: no stock size " + runtime::NTrim(itemCode));
    return false;
  }
  if (!setOrder("ITEM")) return false;
  const uint32_t last = POSTINGROW(itemCode, moveType, date);
  const bool have = last != 0;
  if (have && !goTo(last)) return false;
  // The ledger row, the rows it carries into and the size's quantity are
  // one change: the size never counts a movement its ledger lacks.
  pel3dll::WebScopedChange change(within);
  double balance = 0;
  if (have) {
    LevelRow row = Row();
    const uint32_t rec = change.lock(*this, pel3dll::Rank::kItem);
    if (rec == 0) return false;
    // The quantity is added to what the column holds, while the row's other columns stay. With an
    // opening of 10 and 3 already out, 2 more make 5 out and a balance of 5.
    const double now = fieldGet(column).number() + quantity;
    if (moveType == kMoveIn) row.stockIn = now;
    if (moveType == kMoveOut) row.stockOut = now;
    if (moveType == kMoveCut) row.stockCut = now;
    if (moveType == kMoveBreak) row.stockBreak = now;
    balance = LevelBalance(row);
    if (!change.put(*this, rec, column, runtime::Value(now)) ||
        !change.put(*this, rec, "STOCKBAL", runtime::Value(balance)))
      return false;
  } else {
    LevelRow row{moveType};
    if (moveType == kMoveTake) {
      row.stockTake = quantity;
    } else {
      // An item's first ledger row opens with the quantity its size holds,
      // so the first movement adds to the stock already counted.
      const bool first = !HasRows(itemCode);
      // Example: a size holding 40 whose first movement is 5 out opens with 40 and closes at 35.
      row.openBal =
          first ? std::max(0.0, sizes.fieldGet("QUANTITY").number()) : GETBALANCE(date, itemCode, false).first;
      if (moveType == kMoveIn) row.stockIn = quantity;
      if (moveType == kMoveOut) row.stockOut = quantity;
      if (moveType == kMoveCut) row.stockCut = quantity;
      if (moveType == kMoveBreak) row.stockBreak = quantity;
    }
    balance = LevelBalance(row);
    const uint32_t rec = change.append(*this, pel3dll::Rank::kItem);
    if (rec == 0) return false;
    bool ok = change.put(*this, rec, "PRODUCTREF", runtime::Value(productRef)) &&
              change.put(*this, rec, "ITEMCODE", runtime::Value(itemCode)) &&
              change.put(*this, rec, "LEVELDATE", runtime::Value(date)) &&
              change.put(*this, rec, "MOVETYPE", runtime::Value(static_cast<double>(moveType))) &&
              change.put(*this, rec, "OPENBAL", runtime::Value(row.openBal)) &&
              change.put(*this, rec, column, runtime::Value(quantity));
    if (moveType == kMoveTake) ok = ok && change.put(*this, rec, "TAKETIME", runtime::Value(time));
    if (!ok || !change.put(*this, rec, "STOCKBAL", runtime::Value(balance))) return false;
  }
  // A movement dated before the item's latest day carries into the days
  // after it, and the size takes the latest balance.
  (void)seek(runtime::Value(ItemKey(itemCode) + runtime::DTOS(date.addDays(1))), true);
  // The seek aimed at the day after the posting, so a row of the same item here is a later one.
  // Posting on 10 March with a row on 12 March walks the whole item and sets the size from its
  // last row; otherwise the balance just computed is already the latest.
  if (!eof() && ItemKey(fieldGet("ITEMCODE").number()) == ItemKey(itemCode)) {
    (void)GETOPENINGBALANCE(date, itemCode, &sizes, &change);
  } else if (!PutSizeQuantity(sizes, itemCode, balance, &change)) {
    return false;
  }
  // Earlier returns skip this commit, so success is reported only when it succeeds.
  return change.commit();
}

}  // namespace didodevo
