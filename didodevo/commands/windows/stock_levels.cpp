/*
 * Turns the movements of each stock size into ledger rows with running balances and lays them over
 * the size's old rows. Post works the rows of one size out in memory; RebuildStockLevels first
 * zeroes the stock items and maps the old ledger rows by item code, then lets each size overwrite,
 * append or delete its own. Counting and writing share the same walk, so the plan and the run
 * follow the same rules. Writes go through one ScopedChange that may commit between sizes, so the
 * counts must describe whole sizes at that point.
 */
#include "didodevo/commands/windows/stock_levels.h"

#include "didodevo/commands/windows/counted_command.h"

#include <algorithm>
#include <map>
#include <vector>

#include "didodevo/data/column_number.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/data/stock/stock_level.h"
#include "didodevo/data/stock/stock_size.h"
#include "didodevo/data/stock/store.h"
#include "helpers/pel3dll/record_lock.h"
#include "helpers/pel3dll/scoped_change.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::commands {

namespace {

using didodevo::DateOf;

// A ledger row still in memory. moveType is that of the movement that opened the row: if an in and
// then an out fall on one day, the row stays an in row and holds both quantities. takeTime is
// filled for a stock take only.
struct NewRow {
  runtime::Date date;
  int moveType = 0;
  didodevo::LevelRow level;
  std::string takeTime;
  double balance = 0;
};

// Paired by position with the columns array in RebuildStockLevels; a change of order in one needs
// the same change in the other.
const char* const kColumns[] = {"STOCKIN", "STOCKOUT", "STOCKCUT", "STOCKBREAK", "STOCKTAKE"};

// The ledger of one size from its movements, in date and time order.
std::vector<NewRow> Post(didodevo::STORE& moves, double itemCode, runtime::Date purge, size_t& posted) {
  std::vector<NewRow> rows;
  // The order is searched by the code as text six wide, so 1805 is sought with two spaces before
  // it. The loop below then follows the order until the code changes.
  const std::string key = runtime::Str(itemCode, 6);
  if (!moves.seek(runtime::Value(key))) return rows;
  for (; !moves.eof() && Num(moves, "ITEMCODE") == itemCode; moves.skip()) {
    if (moves.deleted()) continue;
    const runtime::Date date = DateOf(moves, "MOVEDATE");
    // The purge date itself is left out: with a purge of 31 March, the first movements posted are
    // those of 1 April.
    if (!(date > purge)) continue;
    const int type = static_cast<int>(Num(moves, "MOVETYPE"));
    const double q = Num(moves, "QUANTITY");
    if (type != didodevo::kMoveIn && type != didodevo::kMoveOut && type != didodevo::kMoveCut &&
        type != didodevo::kMoveBreak && type != didodevo::kMoveTake) {
      continue;
    }
    ++posted;
    NewRow* row = nullptr;
    if (type != didodevo::kMoveTake) {
      // At most one row can match, because a day's second row that is not a take is never made. A
      // take skips the search and so gets a row of its own each time.
      for (NewRow& r : rows) {
        if (r.date == date && r.moveType != didodevo::kMoveTake) row = &r;
      }
    }
    if (!row) {
      rows.push_back({date, type, {type}, "", 0});
      // Taken again after push_back, which may move the whole vector; no pointer from before it is
      // used afterwards.
      row = &rows.back();
      if (type == didodevo::kMoveTake) {
        const runtime::Value t = moves.fieldGet("MOVETIME");
        row->takeTime = t.isText() ? t.text() : std::string();
      }
    }
    if (type == didodevo::kMoveIn) row->level.stockIn += q;
    if (type == didodevo::kMoveOut) row->level.stockOut += q;
    if (type == didodevo::kMoveCut) row->level.stockCut += q;
    if (type == didodevo::kMoveBreak) row->level.stockBreak += q;
    // A take sets its count where the other types add, since it states what is there and not a
    // change.
    if (type == didodevo::kMoveTake) row->level.stockTake = q;
  }
  // Balances in order, each row but a take opening with the one before.
  double before = 0;
  // A row that ends at 12 makes the next row open with 12. A take gets no opening balance, but its
  // own balance still carries on to the row after it.
  for (NewRow& r : rows) {
    if (r.moveType != didodevo::kMoveTake) r.level.openBal = before;
    r.balance = didodevo::LevelBalance(r.level);
    before = r.balance;
  }
  return rows;
}

}  // namespace

LevelCounts RebuildStockLevels(runtime::Date purge, bool write, const std::function<bool()>& advance) {
  LevelCounts n;
  didodevo::STOCK stock;
  didodevo::STOCKSIZE sizes;
  didodevo::STOCKLVL ledger;
  didodevo::STORE moves;
  if (!stock.isOpen() || !sizes.isOpen() || !ledger.isOpen() || !moves.isOpen() || !moves.setOrder("ITEMMOVE")) {
    n.status = xbase::Status::Error("The Stock, Size, Ledger Or Movement Table Could Not Be Opened - Nothing Changed");
    return n;
  }
  // Declared after the tables, so it is destroyed before them, while they are still open.
  pel3dll::ScopedChange change(nullptr, nullptr);
  if (write) {
    // The tables to be written are all held before the first write, so a refusal here leaves
    // nothing to undo. The movements are only read and are not held.
    for (const pel3dll::TableRef t : {pel3dll::TableRef(stock), pel3dll::TableRef(sizes), pel3dll::TableRef(ledger)}) {
      if (!change.holdFile(t)) {
        n.status = change.failure();  // "in use", or the kept journal it waits on
        return n;
      }
    }
  }
  // What the checkpoints committed stays after a failure.
  LevelCounts committed;
  bool anyCommitted = false;
  // Drops what was written since the last checkpoint and brings the counts back to it, or to 0
  // without one. saved and status are set after n is replaced, or the copy would wipe them.
  auto failed = [&] {
    const xbase::Status why =
        change.failure().ok() ? xbase::Status::Error("The Stock Levels Could Not Be Written") : change.failure();
    change.abandon();
    n = anyCommitted ? committed : LevelCounts();
    n.saved = anyCommitted;
    n.status = why;
    return n;
  };
  // When counting, this returns true and touches nothing, so the loops below need no second form.
  auto put = [&](peldll::TableObject& t, uint32_t rec, const char* column, const runtime::Value& v) {
    return !write || change.put(t, rec, column, v);
  };
  (void)stock.setOrder(0);
  // Runs before the sizes, so a stop during the size walk still leaves the items at 0. Items
  // already at 0 are neither counted nor locked.
  for (stock.goTop(); !stock.eof(); stock.skip()) {
    if (stock.deleted() || Num(stock, "QUANTITY") == 0) continue;
    ++n.items;
    const uint32_t rec = stock.recNo();
    if (write && !(change.lock(stock, rec) && put(stock, rec, "QUANTITY", 0.0))) return failed();
  }
  // The old ledger rows of each size, in record order.
  std::map<long, std::vector<uint32_t>> old;
  (void)ledger.setOrder(0);
  // Gathered before any row is appended, so the run's new rows can't be taken for old ones.
  for (ledger.goTop(); !ledger.eof(); ledger.skip()) {
    if (!ledger.deleted()) old[static_cast<long>(Num(ledger, "ITEMCODE"))].push_back(ledger.recNo());
  }
  std::vector<uint32_t> leftOver;
  (void)sizes.setOrder(0);
  bool walked = true;
  for (sizes.goTop(); !sizes.eof(); sizes.skip()) {
    if (sizes.deleted()) continue;
    // Asked before the size is counted, so a stop leaves both this size and its old rows
    // untouched.
    if (advance && !advance()) {
      n.stopped = true;
      walked = false;
      break;
    }
    ++n.sizes;
    const uint32_t size = sizes.recNo();
    const double itemCode = Num(sizes, "ITEMCODE");
    const double product = Num(sizes, "PRODUCTREF");
    const std::vector<NewRow> rows = Post(moves, itemCode, purge, n.movements);
    std::vector<uint32_t> mine;
    if (const auto at = old.find(static_cast<long>(itemCode)); at != old.end()) {
      mine = std::move(at->second);
      // Whatever stays in the map belongs to no size walked so far. A second size with the same
      // code finds nothing here and appends all its rows.
      old.erase(at);
    }
    for (size_t i = 0; i < rows.size(); ++i) {
      const NewRow& r = rows[i];
      // With 5 new rows and 3 old ones, the first 3 overwrite and 2 are appended. Record 0 stands
      // for no old row; when counting it may stay 0, as put does not use it.
      uint32_t rec = i < mine.size() ? mine[i] : 0;
      if (write) {
        rec = rec != 0 ? change.lock(ledger, rec) : change.append(ledger);
        if (rec == 0) return failed();
      }
      const double columns[] = {r.level.stockIn, r.level.stockOut, r.level.stockCut, r.level.stockBreak,
                                r.level.stockTake};
      bool ok = put(ledger, rec, "PRODUCTREF", product) && put(ledger, rec, "ITEMCODE", itemCode) &&
                put(ledger, rec, "LEVELDATE", r.date) &&
                put(ledger, rec, "MOVETYPE", static_cast<double>(r.moveType)) &&
                put(ledger, rec, "OPENBAL", r.level.openBal) && put(ledger, rec, "TAKETIME", r.takeTime) &&
                put(ledger, rec, "STOCKBAL", r.balance);
      for (size_t c = 0; c < std::size(kColumns); ++c) ok = ok && put(ledger, rec, kColumns[c], columns[c]);
      // An overwritten record still holds its old values, so these columns must be cleared as
      // well.
      for (const char* c : {"STOCKPRICE", "POSTIN", "POSTOUT", "POSTCUT", "POSTBREAK"}) {
        ok = ok && put(ledger, rec, c, 0.0);
      }
      if (!ok) return failed();
      ++n.rows;
    }
    // The size's own rows left over go with it, so that a size committed
    // by a checkpoint is whole.
    for (size_t i = rows.size(); i < mine.size(); ++i) {
      if (write && !(change.lock(ledger, mine[i]) && change.deleteRecord(ledger, mine[i]))) return failed();
      ++n.removed;
    }
    const double quantity = rows.empty() ? 0 : rows.back().balance;
    (void)sizes.goTo(size);
    if (Num(sizes, "QUANTITY") != quantity && write &&
        !(change.lock(sizes, size) && put(sizes, size, "QUANTITY", quantity))) {
      return failed();
    }
    // A size is whole with its ledger: the change may commit here.
    if (write && change.heldCount() >= kRecordsPerCheckpoint) {
      // The counts are copied only after the checkpoint succeeds, so they never claim sizes that
      // were not committed.
      if (!change.checkpoint()) return failed();
      committed = n;
      anyCommitted = true;
    }
  }
  // Rows of no size go once every size is walked; the left-over rows last.
  if (walked) {
    // After a stop the map also holds the rows of sizes not yet reached, and deleting those would
    // lose their ledger.
    for (const auto& [code, recs] : old) leftOver.insert(leftOver.end(), recs.begin(), recs.end());
  }
  for (const uint32_t rec : leftOver) {
    if (write && !(change.lock(ledger, rec) && change.deleteRecord(ledger, rec))) return failed();
    ++n.removed;
  }
  if (write && !change.commit()) return failed();
  return n;
}

}  // namespace didodevo::commands
