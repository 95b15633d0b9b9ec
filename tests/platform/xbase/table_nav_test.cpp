// Navigation in natural order: ends of file, the deleted-rows setting,
// filters, locate and continue, notifications, and an unopened object.
#include <gtest/gtest.h>

#include "table_test_util.h"

namespace xbase {
namespace {

using runtime::Value;

// Rows 1..10 with CODE = recno; rows 2, 3 and 10 deleted.
void Fill(Table& t) {
  // The table must be new and empty, since CODE equals the record number only when row i is the
  // i-th append.
  for (int i = 1; i <= 10; ++i) {
    testing::AppendRow(t, {{"CODE", Value(i)}, {"NAME", Value("row " + std::to_string(i))}});
    // deleteRecord() marks the current row, so each mark is set while the row just appended is
    // still the one the table stands on.
    if (i == 2 || i == 3 || i == 10) {
      // A failed ASSERT returns from Fill alone, but as Fill is the last call of SetUp, gtest then
      // skips the test body and still runs TearDown.
      ASSERT_TRUE(t.deleteRecord());
      ASSERT_TRUE(t.commit().ok());
    }
  }
  ASSERT_TRUE(t.unlock());
}

class Navigation : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::CreateAndOpen(t, dir.file("nav.dbf"), testing::SampleSpec(), testing::Exclusive());
    Fill(t);
  }
  // The setting belongs to the process, not to t: left on, it would hide rows 2, 3 and 10 from the
  // next test.
  void TearDown() override { SetDeletedHidden(false); }

  std::vector<uint32_t> WalkForward() {
    std::vector<uint32_t> out;
    for (t.goTop(); !t.eof(); t.skip()) out.push_back(t.recNo());
    return out;
  }
  // The loop must ask bof() and not the record number, because a skip before the first row stays
  // on that row. An empty view gives bof() at once, hence an empty list.
  std::vector<uint32_t> WalkBackward() {
    std::vector<uint32_t> out;
    for (t.goBottom(); !t.bof(); t.skip(-1)) out.push_back(t.recNo());
    return out;
  }

  // Declared before t and so destroyed after it: the directory object outlives the table opened in
  // it.
  testing::TempDir dir;
  Table t;
};

TEST_F(Navigation, EndsOfFile) {
  t.goTop();
  EXPECT_EQ(t.recNo(), 1u);
  EXPECT_FALSE(t.bof());
  t.skip(-1);
  EXPECT_TRUE(t.bof());
  EXPECT_EQ(t.recNo(), 1u);  // stays on the first row
  t.goBottom();
  EXPECT_EQ(t.recNo(), 10u);
  t.skip();
  EXPECT_TRUE(t.eof());
  // End of file counts as one past the last record: 10 rows give 11.
  EXPECT_EQ(t.recNo(), 11u);
  t.skip(-1);
  EXPECT_EQ(t.recNo(), 10u);
  t.skip(100);
  EXPECT_TRUE(t.eof());
  t.goTop();
  t.skip(4);
  EXPECT_EQ(t.recNo(), 5u);
  EXPECT_TRUE(t.goTo(7));
  EXPECT_EQ(t.fieldGet("CODE").number(), 7);
  // A failed goTo() does not stay on row 7; it leaves the table at end of file.
  EXPECT_FALSE(t.goTo(11));
  EXPECT_TRUE(t.eof());
  EXPECT_EQ(t.recCount(), 10u);
}

TEST_F(Navigation, EmptyTableIsBothEnds) {
  testing::TempDir other;
  Table e;
  testing::CreateAndOpen(e, other.file("e.dbf"), testing::SampleSpec());
  EXPECT_TRUE(e.eof());
  EXPECT_TRUE(e.bof());
  e.goBottom();
  EXPECT_TRUE(e.eof() && e.bof());
  e.skip(-1);
  EXPECT_TRUE(e.eof() && e.bof());
  // The same rule as for a filled table: 0 records + 1.
  EXPECT_EQ(e.recNo(), 1u);
}

TEST_F(Navigation, DeletedRowsHiddenCanBeSwitchedAtRunTime) {
  const std::vector<uint32_t> all = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  const std::vector<uint32_t> live = {1, 4, 5, 6, 7, 8, 9};
  EXPECT_EQ(WalkForward(), all);
  SetDeletedHidden(true);
  EXPECT_EQ(WalkForward(), live);
  EXPECT_EQ(WalkBackward(), std::vector<uint32_t>(live.rbegin(), live.rend()));
  // Going back from 4 passes the hidden rows 3 and 2 and lands on 1.
  t.goTo(4);
  t.skip(-1);
  EXPECT_EQ(t.recNo(), 1u);
  t.goTo(2);  // goTo reaches a hidden row all the same
  EXPECT_EQ(t.recNo(), 2u);
  EXPECT_TRUE(t.deleted());
  t.skip();
  EXPECT_EQ(t.recNo(), 4u);
  SetDeletedHidden(false);
  EXPECT_EQ(WalkForward(), all);
}

TEST_F(Navigation, AnObjectsOwnChoiceOfDeletedRowsTouchesNoOther) {
  const std::vector<uint32_t> all = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  const std::vector<uint32_t> live = {1, 4, 5, 6, 7, 8, 9};
  t.setDeletedHidden(true);
  EXPECT_TRUE(t.deletedHidden());
  EXPECT_FALSE(DeletedHidden()) << "the process's setting stays";
  EXPECT_EQ(WalkForward(), live);
  // True for all ten rows, so row 2, 3 or 10 turning up would mean that setting a filter lost the
  // object's own choice.
  ASSERT_TRUE(t.setFilter("RECNO() > 0").ok());
  EXPECT_EQ(WalkForward(), live);
  t.clearFilter();
  // Shown here while the process hides them.
  SetDeletedHidden(true);
  t.setDeletedHidden(false);
  EXPECT_EQ(WalkForward(), all);
  // nullopt drops the object's own choice, and the process's setting, still on here, decides
  // again.
  t.setDeletedHidden(std::nullopt);
  EXPECT_EQ(WalkForward(), live);
}

TEST_F(Navigation, AllRowsHiddenIsAnEmptyView) {
  ASSERT_TRUE(t.deleteAll("").ok());
  SetDeletedHidden(true);
  t.goTop();
  EXPECT_TRUE(t.eof() && t.bof());
  t.goBottom();
  EXPECT_TRUE(t.eof() && t.bof());
}

TEST_F(Navigation, FilterHidesRows) {
  ASSERT_TRUE(t.setFilter("CODE > 3 .AND. CODE % 2 = 0").ok());
  EXPECT_EQ(t.filter(), "CODE > 3 .AND. CODE % 2 = 0");
  EXPECT_EQ(WalkForward(), (std::vector<uint32_t>{4, 6, 8, 10}));
  EXPECT_EQ(WalkBackward(), (std::vector<uint32_t>{10, 8, 6, 4}));
  // Filter and setting work together: row 10 passes the filter but is deleted, so it goes too.
  SetDeletedHidden(true);
  EXPECT_EQ(WalkForward(), (std::vector<uint32_t>{4, 6, 8}));
  t.clearFilter();
  // Only the filter was cleared; the setting still hides three of the ten rows.
  EXPECT_EQ(WalkForward().size(), 7u);

  Status bad = t.setFilter("CODE >");
  EXPECT_EQ(bad.code(), Code::kExpression);
  EXPECT_NE(bad.message().find("CODE >"), std::string::npos);
  EXPECT_EQ(t.setFilter("NOSUCH = 1").code(), Code::kExpression);
  EXPECT_EQ(t.setFilter("CODE + 1").code(), Code::kExpression);  // not a condition
  EXPECT_TRUE(t.filter().empty());
}

TEST_F(Navigation, LocateAndContinue) {
  ASSERT_TRUE(t.locate("CODE >= 5"));
  EXPECT_EQ(t.recNo(), 5u);
  EXPECT_TRUE(t.found());
  ASSERT_TRUE(t.continueLocate());
  EXPECT_EQ(t.recNo(), 6u);
  // The search goes on from the current row, not from the last match: moved to 9, it next finds
  // 10.
  t.goTo(9);
  ASSERT_TRUE(t.continueLocate());
  EXPECT_EQ(t.recNo(), 10u);
  EXPECT_FALSE(t.continueLocate());
  EXPECT_TRUE(t.eof());
  EXPECT_FALSE(t.locate("NAME = 'nobody'"));
  EXPECT_TRUE(t.eof());
  EXPECT_TRUE(t.locate("'row 7' $ NAME"));
  EXPECT_EQ(t.recNo(), 7u);
  // locate() returns false both for no match and for a bad expression; only status() tells them
  // apart.
  EXPECT_FALSE(t.locate("CODE >"));
  EXPECT_EQ(t.status().code(), Code::kExpression);
}

class Recorder : public NotifyClient {
 public:
  void onNotify(DataServer&, int code) override { codes.push_back(code); }
  std::vector<int> codes;
};

TEST_F(Navigation, NotificationsReachAttachedClients) {
  Recorder r;
  t.attach(&r);
  t.attach(&r);  // twice is once
  t.goTo(1);
  // Locking sends no code: the five calls from goTo() to append() give four.
  ASSERT_TRUE(t.lockRecord());
  EXPECT_TRUE(t.fieldPut("CODE", Value(5)));
  EXPECT_TRUE(t.deleteRecord());
  EXPECT_TRUE(t.append());
  EXPECT_EQ(r.codes, (std::vector<int>{kNotifyRecordChange, kNotifyFieldChange, kNotifyDelete, kNotifyAppend}));
  r.codes.clear();
  t.suspendNotification();
  t.suspendNotification();
  // What happens while suspended is dropped, not kept for later: neither this move nor the
  // notify() below shows up after the reset.
  t.skip(-1);
  t.notify(kNotifyFileChange);
  EXPECT_TRUE(r.codes.empty());
  t.resetNotification();  // at once, however often suspended
  t.notify(kNotifyFileChange);
  EXPECT_EQ(r.codes, (std::vector<int>{kNotifyFileChange}));
  // t belongs to the fixture and outlives r, so r has to be detached before the test body ends.
  t.detach(&r);
  t.skip();
  EXPECT_EQ(r.codes.size(), 1u);
}

TEST(UnopenedTable, EveryCallFailsHarmlessly) {
  Table t;
  EXPECT_FALSE(t.isOpen());
  EXPECT_FALSE(t.goTop());
  EXPECT_EQ(t.status().code(), Code::kNotOpen);
  EXPECT_FALSE(t.skip());
  EXPECT_FALSE(t.goTo(1));
  // True without a table too, so a loop that runs until eof() ends at once.
  EXPECT_TRUE(t.eof());
  EXPECT_EQ(t.recCount(), 0u);
  // 0 here, whereas an open table with no rows gives 1.
  EXPECT_EQ(t.recNo(), 0u);
  EXPECT_EQ(t.fieldCount(), 0);
  EXPECT_EQ(t.fieldPos("X"), 0);
  EXPECT_TRUE(t.fieldGet(1).isNil());
  EXPECT_FALSE(t.fieldPut(1, Value(1)));
  EXPECT_FALSE(t.append());
  EXPECT_FALSE(t.deleteRecord());
  EXPECT_FALSE(t.lockRecord());
  EXPECT_FALSE(t.lockFile());
  EXPECT_FALSE(t.unlock());
  EXPECT_EQ(t.zap().code(), Code::kNotOpen);
  EXPECT_EQ(t.pack().code(), Code::kNotOpen);
  EXPECT_EQ(t.commit().code(), Code::kNotOpen);
  EXPECT_EQ(t.setFilter("X").code(), Code::kNotOpen);
  EXPECT_FALSE(t.seek(Value("x")));
  EXPECT_EQ(t.keyCount(), 0u);
  t.close();

  testing::TempDir dir;
  // The object that just failed every call is used again; a failed open leaves it unopened as
  // before.
  Status s = t.open(dir.file("missing.dbf"));
  EXPECT_EQ(s.code(), Code::kNotFound);
  EXPECT_NE(s.message().find("missing.dbf"), std::string::npos);
  EXPECT_FALSE(t.isOpen());
  EXPECT_FALSE(t.goTop());
}

}  // namespace
}  // namespace xbase
