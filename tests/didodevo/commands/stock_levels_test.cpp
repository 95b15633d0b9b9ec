// The rebuild of the stock levels on a fixture folder: the ledger of each
// size made again from its movements after the purge date, rows written in
// place, the stock counts, a table held elsewhere changing nothing, a stop
// and a run killed half way that never leave a size without its ledger.
#include <gtest/gtest.h>

#include <map>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "didodevo/commands/windows/stock_commands.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/data/stock/stock_level.h"
#include "didodevo/data/stock/stock_size.h"
#include "didodevo/data/stock/store.h"
#include "helpers/pel3dll/scoped_change.h"
#include "peldll/tables/row_lock.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/data/services/services_fixture.h"
#include "tests/peldll/windows/windows_fixture.h"
#include "tests/platform/gui/gui_script.h"

namespace didodevo::commands {
namespace stock_levels_test {

using didodevo::testing::AddRow;
using didodevo::testing::DataFolder;
using runtime::Date;

// Checks RebuildStockLevels, and the ResetStockLevels command that asks first, on sizes whose
// stored ledgers and quantities are deliberately wrong. Movements go into STORE out of time order,
// and a run must turn those after kPurge into dated STOCKLVL rows and carry the last balance to
// STOCKSIZE. Ledger() turns stored rows into text, so a whole ledger is compared at once, and
// ExpectRebuilt() gathers the final state shared by several tests. Sizes are walked in the order
// Build adds them, which the stop and checkpoint tests depend on.
const Date kPurge = Date::FromYmd(2026, 1, 1);
constexpr long kFiller = 500;  // sizes with two movements and two old rows each

Date Day(int month, int day) { return Date::FromYmd(2026, month, day); }

// Build takes the folder as an argument so that the killed-run test can make fresh tables for each
// round; the record numbers kept below belong to the latest build.
class StockLevels : public ::testing::Test {
 protected:
  void SetUp() override {
    (void)guitest::App();
    Build(folder_);
  }
  void Build(const DataFolder& folder) {
    for (const peldll::TableDesc* d : {&didodevo::STOCK::Description(), &didodevo::STOCKSIZE::Description(),
                                       &didodevo::STOCKLVL::Description(), &didodevo::STORE::Description()}) {
      folder.Create(*d);
    }
    didodevo::STOCK s;
    // The 55 becomes 0 in a rebuild: only the sizes get their last balance.
    stock_ = AddRow(s, {{"PRODUCTREF", 10}, {"TYPE", 1}, {"QUANTITY", 55}});
    didodevo::STOCKSIZE z;
    sizeA_ = AddRow(z, {{"PRODUCTREF", 10}, {"ITEMCODE", 100}, {"QUANTITY", 55}});
    sizeB_ = AddRow(z, {{"PRODUCTREF", 11}, {"ITEMCODE", 200}, {"QUANTITY", 9}});
    // This size has no movements: it ends with quantity 0 and no ledger row.
    sizeC_ = AddRow(z, {{"PRODUCTREF", 12}, {"ITEMCODE", 300}, {"QUANTITY", 4}});
    didodevo::STORE m;
    // PRODUCTREF is 10 even for the codes of products 11 and 20, and their ledgers are still
    // expected, so it is the item code that ties a movement to its size.
    auto move = [&](long code, Date date, const char* time, int type, long q) {
      AddRow(m, {{"PRODUCTREF", 10},
                 {"ITEMCODE", code},
                 {"MOVEDATE", date},
                 {"MOVETIME", std::string(time)},
                 {"MOVETYPE", type},
                 {"QUANTITY", q}});
    };
    move(100, Date::FromYmd(2025, 12, 20), "09:00:00", 1, 500);  // on or before the purge date: not posted
    // Added out of order on purpose: a day's row takes the MOVETYPE of its earliest movement, here
    // 16 at 08:00 ahead of 8 at 09:00.
    move(100, Day(2, 5), "08:00:00", 16, 1);
    move(100, Day(2, 1), "11:00:00", 2, 5);
    move(100, Day(2, 1), "10:00:00", 1, 20);
    move(100, Day(2, 3), "23:59:00", 4, 12);
    move(100, Day(2, 5), "09:00:00", 8, 2);
    // Takes 5 out of nothing, so the balance would be -5 and is held at 0.
    move(200, Day(3, 1), "09:00:00", 2, 5);
    didodevo::STOCKLVL l;
    // Five old rows against three new ones: three are overwritten and two are left to delete.
    for (int i = 0; i < 5; ++i)
      AddRow(l, {{"PRODUCTREF", 10}, {"ITEMCODE", 100}, {"LEVELDATE", Day(1, 2 + i)}, {"STOCKBAL", 77}});
    // No size has code 999, so this row goes once all sizes have been walked.
    AddRow(l, {{"PRODUCTREF", 99}, {"ITEMCODE", 999}, {"LEVELDATE", Day(1, 2)}, {"STOCKBAL", 3}});
    for (long i = 0; i < kFiller; ++i) {
      const long code = 1000 + i;
      AddRow(z, {{"PRODUCTREF", 20}, {"ITEMCODE", code}, {"QUANTITY", 1}});
      // In 3, then out 1, over two days: balances 3 and 2 in place of the two old rows of 9.
      move(code, Day(4, 1), "09:00:00", 1, 3);
      move(code, Day(4, 2), "09:00:00", 2, 1);
      AddRow(l, {{"PRODUCTREF", 20}, {"ITEMCODE", code}, {"LEVELDATE", Day(4, 1)}, {"STOCKBAL", 9}});
      AddRow(l, {{"PRODUCTREF", 20}, {"ITEMCODE", code}, {"LEVELDATE", Day(4, 2)}, {"STOCKBAL", 9}});
    }
  }
  // The ledger of an item code as "date type open in out cut break take = balance", in date order.
  static std::vector<std::string> Ledger(long code) {
    didodevo::STOCKLVL l;
    std::vector<std::pair<std::string, std::string>> rows;
    for (l.goTop(); !l.eof(); l.skip()) {
      // Deleted rows have to be skipped here, as this fixture does not hide them and the rebuild
      // deletes rows without packing the table.
      if (l.deleted() || l.fieldGet("ITEMCODE").number() != code) continue;
      std::string r = runtime::DTOS(l.fieldGet("LEVELDATE").date());
      for (const char* c : {"MOVETYPE", "OPENBAL", "STOCKIN", "STOCKOUT", "STOCKCUT", "STOCKBREAK", "STOCKTAKE"})
        r += " " + runtime::NTrim(l.fieldGet(c).number());
      r += " = " + runtime::NTrim(l.fieldGet("STOCKBAL").number());
      // DTOS gives the date as eight digits, year first, so the text sorts in date order.
      rows.push_back({r.substr(0, 8), r});
    }
    // Rows are reused in place, so record order need not be date order. Only the date is compared,
    // and a stable sort keeps rows of one day in record order.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> out;
    for (const auto& [d, r] : rows) out.push_back(r);
    return out;
  }
  template <class T>
  static double Quantity(uint32_t rec) {
    T t;
    EXPECT_TRUE(t.goTo(rec));
    return t.fieldGet("QUANTITY").number();
  }
  // Counts deleted rows too, which lets a test tell rows rewritten in place from rows appended.
  static uint32_t LedgerRecords() {
    didodevo::STOCKLVL l;
    return l.recCount();
  }
  // 1 February: 0 + 20 - 5 = 15. On the 3rd the take sets the balance to 12 whatever came before,
  // and its row shows an opening balance of 0. On the 5th: 12 - 2 cut - 1 broken = 9.
  static const std::vector<std::string>& NewA() {
    static const std::vector<std::string> a = {"20260201 1 0 20 5 0 0 0 = 15", "20260203 4 0 0 0 0 0 12 = 12",
                                               "20260205 16 12 0 0 2 1 0 = 9"};
    return a;
  }
  void ExpectRebuilt() {
    EXPECT_EQ(Ledger(100), NewA()) << "a day's row sums its movements, a take stands alone";
    EXPECT_EQ(Ledger(200), std::vector<std::string>{"20260301 2 0 0 5 0 0 0 = 0"}) << "never below 0";
    EXPECT_TRUE(Ledger(300).empty());
    EXPECT_TRUE(Ledger(999).empty()) << "a row of no size goes";
    // The last filler size is checked, to show that the run reached the end.
    EXPECT_EQ(Ledger(1000 + kFiller - 1),
              (std::vector<std::string>{"20260401 1 0 3 0 0 0 0 = 3", "20260402 2 3 0 1 0 0 0 = 2"}));
    EXPECT_EQ(Quantity<didodevo::STOCK>(stock_), 0);
    EXPECT_EQ(Quantity<didodevo::STOCKSIZE>(sizeA_), 9) << "the size counts its last balance";
    EXPECT_EQ(Quantity<didodevo::STOCKSIZE>(sizeB_), 0);
    EXPECT_EQ(Quantity<didodevo::STOCKSIZE>(sizeC_), 0);
  }

  windows_testing::FastLocks fast_;
  DataFolder folder_;
  uint32_t stock_ = 0, sizeA_ = 0, sizeB_ = 0, sizeC_ = 0;
};

TEST_F(StockLevels, EachSizesLedgerIsMadeAgainFromItsMovementsInPlace) {
  const uint32_t records = LedgerRecords();
  const LevelCounts plan = RebuildStockLevels(kPurge, false);
  ASSERT_TRUE(plan.status.ok()) << plan.status.message();
  EXPECT_EQ(plan.sizes, 3 + static_cast<size_t>(kFiller));
  // Five movements of code 100 and one of code 200, plus two for each filler; the one dated 2025
  // is left out.
  EXPECT_EQ(plan.movements, 6 + 2 * static_cast<size_t>(kFiller));
  // Two surplus rows of code 100 and the row of code 999.
  EXPECT_EQ(plan.removed, 3u);
  EXPECT_EQ(Quantity<didodevo::STOCK>(stock_), 55) << "counting changes nothing";
  const LevelCounts done = RebuildStockLevels(kPurge, true);
  ASSERT_TRUE(done.status.ok()) << done.status.message();
  ExpectRebuilt();
  // Code 200 had no row to reuse and adds one. The three deleted rows still count as records.
  EXPECT_EQ(LedgerRecords(), records + 1) << "rewritten in place, one row appended, none packed";
}

TEST_F(StockLevels, ARowHeldElsewhereChangesNothing) {
  didodevo::STOCKLVL other;
  // The first ledger row belongs to code 100, the first size walked.
  ASSERT_TRUE(other.goTo(1) && peldll::LockRow(other.table()));
  const LevelCounts r = RebuildStockLevels(kPurge, true);
  ASSERT_TRUE(peldll::Release(other.table()));
  EXPECT_EQ(r.status.code(), xbase::Code::kLocked);
  EXPECT_EQ(r.status.message(), "Unable to Lock File - File : STOCKLVL is Already in Use");
  // The stock count is untouched too, so no quantity is written before the ledger table has been
  // locked.
  EXPECT_EQ(Quantity<didodevo::STOCK>(stock_), 55);
  EXPECT_EQ(Ledger(100).size(), 5u);
}

TEST_F(StockLevels, AStopKeepsTheSizesDoneAndTheOthersOldLedgers) {
  int steps = 0;
  // True lets the run go on, so code 100 is finished and the second call stops it before code 200.
  const LevelCounts r = RebuildStockLevels(kPurge, true, [&] { return ++steps <= 1; });
  EXPECT_TRUE(r.stopped);
  EXPECT_EQ(Ledger(100), NewA());
  EXPECT_EQ(Quantity<didodevo::STOCKSIZE>(sizeB_), 9) << "not reached";
  EXPECT_EQ(Ledger(999).size(), 1u) << "not every size walked: nothing of no size is deleted";
  EXPECT_EQ(Ledger(1000).size(), 2u);
}

TEST_F(StockLevels, ARunKilledHalfWayLeavesEverySizeItsLedgerAndTheNextMendsIt) {
  // Kill points from the first commit to far into the run, so that both early and late states are
  // left behind.
  for (int atCommit : {1, 3, 600, 1400}) {
    SCOPED_TRACE(atCommit);
    DataFolder folder;
    Build(folder);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Only the child has this hook; the parent's mending run uses its own memory and is not
      // killed.
      pel3dll::SetCommitPause([=](int made) {
        if (made == atCommit) raise(SIGKILL);
      });
      (void)RebuildStockLevels(kPurge, true);
      // Ends the child without returning into the test runner; it also makes WIFSIGNALED fail if
      // the run never reached atCommit.
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status));
    // Old or new rows will do at this point; what must not happen is a size whose old rows are
    // gone before its new ones are stored.
    EXPECT_FALSE(Ledger(100).empty());
    for (long i = 0; i < kFiller; ++i) ASSERT_FALSE(Ledger(1000 + i).empty()) << "size " << 1000 + i;
    ASSERT_TRUE(RebuildStockLevels(kPurge, true).status.ok());
    ExpectRebuilt();
  }
}

// The rebuild commits between sizes every few hundred records, the files
// still held: a failure at the last size keeps the sizes committed before
// it, puts back the rest with their old ledgers, and says so.
TEST_F(StockLevels, AFailureAfterACheckpointKeepsTheSizesCommittedAndSaysSo) {
  // The last size walked, so the earlier ones have passed checkpoints by the time it fails.
  const long last = 1000 + kFiller - 1;
  {
    didodevo::STORE m;
    // Two receipts of one day sum past the ledger's STOCKIN width.
    for (int i = 0; i < 2; ++i) {
      // With the filler's own receipt the day comes to 60000000 + 60000000 + 3 = 120000003, nine
      // digits, while each movement alone has eight at most.
      AddRow(m, {{"PRODUCTREF", 20},
                 {"ITEMCODE", last},
                 {"MOVEDATE", Day(4, 1)},
                 {"MOVETIME", std::string("10:00:00")},
                 {"MOVETYPE", 1},
                 {"QUANTITY", 60000000}});
    }
  }
  windows_testing::RecordingSink sink;
  sink.answer = true;
  const LevelAnswer a = ResetStockLevels(nullptr, kPurge);
  EXPECT_FALSE(a.done);
  EXPECT_TRUE(a.counts.saved);
  EXPECT_TRUE(sink.saw(a.told));
  const std::string kept = " - Saved Before It: " + std::to_string(a.counts.sizes) + " sizes recalculated from " +
                           std::to_string(a.counts.movements) + " movements.";
  // Without this, a shorter text would make the subtraction below wrap round and substr throw.
  ASSERT_GE(a.told.size(), kept.size());
  EXPECT_EQ(a.told.substr(a.told.size() - kept.size()), kept) << a.told;
  EXPECT_GT(a.counts.sizes, 3u);
  // Below even the number of sizes ahead of the failing one, so at least one size that had been
  // worked out was put back.
  EXPECT_LT(a.counts.sizes, 3 + static_cast<size_t>(kFiller) - 1);
  EXPECT_EQ(Ledger(100), NewA()) << "committed before the failure";
  EXPECT_EQ(Quantity<didodevo::STOCK>(stock_), 0);
  // Sizes are committed in walking order and the first three are codes 100, 200 and 300. With 203
  // kept, 200 are fillers and the last of them is 1000 + 203 - 3 - 1 = 1199.
  const long lastKept = 1000 + static_cast<long>(a.counts.sizes) - 3 - 1;
  EXPECT_EQ(Ledger(lastKept), (std::vector<std::string>{"20260401 1 0 3 0 0 0 0 = 3", "20260402 2 3 0 1 0 0 0 = 2"}));
  // Build set only STOCKBAL on the old rows, so the other columns read 0 and the balance is still
  // 9.
  EXPECT_EQ(Ledger(lastKept + 1),
            (std::vector<std::string>{"20260401 0 0 0 0 0 0 0 = 9", "20260402 0 0 0 0 0 0 0 = 9"}))
      << "after the last checkpoint: put back";
  EXPECT_EQ(Ledger(last).size(), 2u);
  // The row of no size stays, because the walk did not finish.
  EXPECT_EQ(Ledger(999).size(), 1u);
  EXPECT_TRUE(RebuildStockLevels(kPurge, false).status.ok()) << "nothing is left locked";
  didodevo::STOCKLVL other;
  ASSERT_TRUE(other.goTo(1) && peldll::LockRow(other.table()) && peldll::Release(other.table()));
}

TEST_F(StockLevels, TheCommandAsksWithItsNumbersAndNeedsTheStockRight) {
  windows_testing::RecordingSink sink;
  sink.answer = false;
  EXPECT_FALSE(ResetStockLevels(nullptr, kPurge).done);
  ASSERT_EQ(sink.questions.size(), 1u);
  EXPECT_EQ(sink.questions[0].caption, "ReCalculate Stock Levels");
  // 1004 rows written are 3 for code 100, 1 for code 200 and 1000 for the fillers; 3 deleted are
  // two surplus rows and the one of code 999.
  EXPECT_EQ(sink.questions[0].text,
            "1 stock item will count 0 and the ledger of 503 sizes will be made again from "
            "1006 movements after " +
                runtime::DTOC(kPurge) + " (1004 rows written, 3 deleted). Confirm ReCalculate?");
  sink.answer = true;
  EXPECT_EQ(ResetStockLevels(nullptr, kPurge).told, "503 sizes recalculated from 1006 movements.");
  ExpectRebuilt();
}

}  // namespace stock_levels_test
}  // namespace didodevo::commands
