// The row window: which rows a grid shows and how it walks the server.
#include "platform/grid/row_window.h"

#include <gtest/gtest.h>

#include "platform/xbase/mem_table.h"
#include "tests/platform/grid/grid_fixture.h"

namespace {

using grid::RowData;
using grid::RowWindow;
using grid_testing::NotifyCounter;
using grid_testing::SyntheticServer;

// Gives the record numbers of the rows shown, top to bottom, so a test can compare both content
// and order.
std::vector<uint32_t> Recnos(const RowWindow& w) {
  std::vector<uint32_t> out;
  for (const RowData& r : w.rows()) out.push_back(r.recno);
  return out;
}

// Reads field 1 alone, so one row costs one fieldGet; the bounds on SyntheticServer's reads rest
// on that.
RowWindow::Reader ReadFirstField() {
  return [](xbase::DataServer& s, grid::ServerContext&, RowData& row) { row.values.push_back(s.fieldGet(1)); };
}

// A million rows: each move reads one window, never the table.
TEST(RowWindow, AMillionRowsAreReadAWindowAtATime) {
  SyntheticServer s(1'000'000);
  RowWindow w(s, ReadFirstField());
  w.setCapacity(25);
  w.goTop();
  EXPECT_EQ(w.rows().size(), 25u);
  EXPECT_EQ(w.positionCount(), 1'000'000u);
  // Filling 25 rows takes 25 reads. A limit of 60 leaves room for a second fill (50) but not for a
  // third (75).
  EXPECT_LT(s.reads, 60);

  s.reads = 0;
  w.goBottom();
  EXPECT_EQ(w.rows().back().recno, 1'000'000u);
  EXPECT_EQ(w.currentRecno(), 1'000'000u);
  // The last record sits on the bottom row, so the top one is 24 before it: 999,976.
  EXPECT_EQ(w.topPosition(), 1'000'000u - 24);
  EXPECT_LT(s.reads, 60);

  s.reads = 0;
  w.showPosition(500'000);
  EXPECT_EQ(w.rows().front().recno, 500'000u);
  EXPECT_LT(s.reads, 60);
  // The current record stayed where it was.
  EXPECT_EQ(w.currentRecno(), 1'000'000u);
  EXPECT_EQ(s.recNo(), 1'000'000u);
}

TEST(RowWindow, ReadingDoesNotNotifyMovingTheCurrentRowDoes) {
  SyntheticServer s(100);
  RowWindow w(s, ReadFirstField());
  w.setCapacity(10);
  // Attached only after setCapacity, so the counter sees just what refresh and scroll let through.
  // SyntheticServer notifies on every skip and goTo it makes.
  NotifyCounter counter(s);
  w.refresh();
  w.scroll(30);
  EXPECT_TRUE(counter.codes.empty()) << "reads are silent";
  EXPECT_EQ(s.recNo(), 1u) << "the server is back on the current record";
  w.moveCurrent(1);
  EXPECT_FALSE(counter.codes.empty());
  EXPECT_EQ(s.recNo(), 2u);
}

TEST(RowWindow, CurrentRowMovesScrollTheWindowAtItsEdges) {
  SyntheticServer s(100);
  RowWindow w(s, ReadFirstField());
  w.setCapacity(10);
  w.goTop();
  w.moveCurrent(9);
  EXPECT_EQ(w.currentRow(), 9);
  EXPECT_EQ(w.rows().front().recno, 1u);
  // The window slides by one row, from records 1-10 to 2-11, and the current row stays at index 9.
  w.moveCurrent(1);  // past the last row shown: the window follows
  EXPECT_EQ(w.currentRecno(), 11u);
  EXPECT_EQ(w.rows().back().recno, 11u);
  EXPECT_EQ(w.currentRow(), 9);
  w.moveCurrent(-10);
  EXPECT_EQ(w.currentRecno(), 1u);
  EXPECT_EQ(w.currentRow(), 0);
  w.moveCurrent(-1);  // the first row stays current
  EXPECT_EQ(w.currentRecno(), 1u);
  w.goBottom();
  // Five past record 100 would put the server at end of file (recno 101); the current row has to
  // stop at the last record instead.
  w.moveCurrent(5);
  EXPECT_EQ(w.currentRecno(), 100u);
}

TEST(RowWindow, AShortTableFillsFromTheTopAndAWindowNearTheEndStaysFull) {
  SyntheticServer s(5);
  RowWindow w(s, ReadFirstField());
  w.setCapacity(10);
  w.goTop();
  EXPECT_EQ(Recnos(w), (std::vector<uint32_t>{1, 2, 3, 4, 5}));
  EXPECT_TRUE(w.atTop());
  EXPECT_TRUE(w.atBottom());

  SyntheticServer big(50);
  RowWindow b(big, ReadFirstField());
  b.setCapacity(10);
  // Only records 48 to 50 would fit below a window starting at 48, so it starts at 50 - 10 + 1 =
  // 41, which puts 48 at index 7.
  big.goTo(48);
  b.followServer();
  EXPECT_EQ(b.rows().front().recno, 41u);
  EXPECT_EQ(b.rows().back().recno, 50u);
  EXPECT_EQ(b.currentRow(), 7);
}

TEST(RowWindow, EmptyServerShowsNoRows) {
  SyntheticServer s(0);
  RowWindow w(s, ReadFirstField());
  w.goTop();
  EXPECT_TRUE(w.rows().empty());
  EXPECT_EQ(w.currentRow(), -1);
  EXPECT_FALSE(w.moveCurrent(1));
}

// A table with an order, a scope, a filter and deleted rows: the window
// shows exactly the rows the server walks.
class RowWindowTable : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = folder_.file("clients.dbf");
    // Marks records 5, 15, ... 195 deleted, 20 of the 200.
    grid_testing::WriteDbf(path_, grid_testing::ClientFields(), 200, grid_testing::ClientRows(200),
                           [](uint32_t r) { return r % 10 == 5; });
    // Index opens the table exclusively, so it has to run before the shared open below.
    grid_testing::Index(path_, {{"NAME", "NAME", "", false, false}, {"REGION", "REGION+NAME", "", false, false}});
    table_ = grid_testing::OpenShared(path_);
    xbase::SetDeletedHidden(true);
  }
  // The setting belongs to no single table, so it is put back for the tests that run after this
  // one.
  void TearDown() override { xbase::SetDeletedHidden(false); }

  // The reference the window is compared with. It moves the table itself, and the cap of 500,
  // above the 200 rows, ends the loop should end of file never come.
  std::vector<uint32_t> Walk() {
    std::vector<uint32_t> out;
    for (table_->goTop(); !table_->eof() && out.size() < 500; table_->skip(1)) out.push_back(table_->recNo());
    return out;
  }

  grid_testing::TempFolder folder_;
  std::string path_;
  // Declared last, so it is destroyed first, while folder_ still exists.
  std::unique_ptr<xbase::Table> table_;
};

TEST_F(RowWindowTable, ScrollingThroughEqualsWalkingTheServer) {
  ASSERT_TRUE(table_->setOrder("REGION"));
  // Records divisible by 4 hold NSW, 50 of the 200. Both scope ends give only the leading part of
  // the REGION+NAME key.
  ASSERT_TRUE(table_->setScope(xbase::ScopeEnd::kTop, runtime::Value("NSW")));
  ASSERT_TRUE(table_->setScope(xbase::ScopeEnd::kBottom, runtime::Value("NSW")));
  ASSERT_TRUE(table_->setFilter("AMOUNT < 0").ok());
  const std::vector<uint32_t> expected = Walk();
  // Without this, two empty lists would compare equal and prove nothing.
  ASSERT_FALSE(expected.empty());

  RowWindow w(*table_, ReadFirstField());
  w.setCapacity(7);
  w.goTop();
  std::vector<uint32_t> seen;
  for (int guard = 0; guard < 100; ++guard) {
    for (uint32_t r : Recnos(w)) {
      if (seen.empty() || r != seen.back()) {
        // A last window kept full can repeat rows of the one before it: 50 rows taken 7 at a time
        // do not divide evenly. Each record is therefore kept once, at its first appearance.
        if (std::find(seen.begin(), seen.end(), r) == seen.end()) seen.push_back(r);
      }
    }
    if (w.atBottom()) break;
    w.scroll(7);
  }
  EXPECT_EQ(seen, expected);
  for (uint32_t r : seen) {
    table_->goTo(r);
    EXPECT_FALSE(table_->deleted());
  }
}

TEST_F(RowWindowTable, ADeletedCurrentRowGivesWayOnRefresh) {
  ASSERT_TRUE(table_->setOrder("NAME"));
  RowWindow w(*table_, ReadFirstField());
  w.setCapacity(10);
  w.goTop();
  w.moveCurrent(3);
  const uint32_t gone = w.currentRecno();
  // Taken before the deletion, while the following record is still at index 4, just below the
  // current row 3.
  const uint32_t next = w.rows()[4].recno;
  // moveCurrent left the table on the current record, so the lock and the deletion apply to that
  // one.
  ASSERT_TRUE(table_->lockRecord());
  ASSERT_TRUE(table_->deleteRecord());
  table_->unlock();
  w.refresh();
  EXPECT_EQ(w.rowOf(gone), -1);
  EXPECT_EQ(w.currentRecno(), next);
  EXPECT_EQ(table_->recNo(), next);
}

TEST(RowWindowMem, FollowsAnInMemoryTable) {
  xbase::MemTable m({{"N", 'N', 5, 0}});
  // Values run against record order: record 1 holds 30 and record 30 holds 1. Rows starting at
  // value 1 therefore show that the window follows the order on N.
  for (int i = 1; i <= 30; ++i) EXPECT_TRUE(m.appendRow({runtime::Value(static_cast<double>(31 - i))}));
  ASSERT_TRUE(m.createOrder({"N", "N", "", false, false}).ok());
  RowWindow w(m, ReadFirstField());
  w.setCapacity(5);
  w.goTop();
  ASSERT_EQ(w.rows().size(), 5u);
  EXPECT_EQ(w.rows()[0].values[0].number(), 1);
  EXPECT_EQ(w.rows()[4].values[0].number(), 5);
  // The seek moves only the table; followServer then brings the window to it, and currentRow gives
  // the index where 20 landed.
  m.seek(runtime::Value(20.0));
  w.followServer();
  EXPECT_EQ(w.rows()[static_cast<size_t>(w.currentRow())].values[0].number(), 20);
}

}  // namespace
