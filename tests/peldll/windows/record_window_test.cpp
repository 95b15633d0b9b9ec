// The record-window base saves: a table of cases through a real window on a
// table of its own opened from a list, each telling what is stored, that
// nothing stays locked, the notifications the form's table's other clients
// hear, that the list is never moved, the boxes the user sees and whether
// the form stays open.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QTest>
#include <csignal>
#include <functional>

#include "tests/peldll/windows/demo_windows.h"
#include "tests/peldll/windows/windows_fixture.h"
#include "tests/support/no_room.h"

namespace record_window_test {

using namespace windows_testing;

constexpr uint32_t kRows = 20;
constexpr uint32_t kLoaded = 5;

// Another client of the form's table: the codes it hears.
class Listener : public xbase::NotifyClient {
 public:
  void onNotify(xbase::DataServer&, int code) override { codes.push_back(code); }
  std::vector<int> codes;
};

using glass_testing::NoRoom;

struct Case {
  const char* name;
  bool add;  // the form opens to add
  const char* typedName;
  const char* typedAmount;  // empty: as loaded
  uint32_t listMovesTo;     // the list moves its table before the save (0: it does not)
  bool otherHoldsTheRecord;
  bool noRoom;  // the commit cannot write
  // Expected:
  bool saved;
  uint32_t storedAt;       // record whose NAME must be typedName (0: none)
  uint32_t records;        // record count afterwards
  std::vector<int> heard;  // codes the form's table's other clients hear during the save
  const char* box;         // a box text the user sees ("" none)
  uint32_t listAfter;      // the list's record afterwards: where the list was left
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class RecordWindow : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    App();
    path_ = folder_.file("clients.dbf");
    grid_testing::WriteDbf(path_, grid_testing::ClientFields(), kRows, grid_testing::ClientRows(kRows));
    table_ = grid_testing::OpenShared(path_);
    table_->goTo(kLoaded);
  }
  std::string StoredName(uint32_t recno) {
    auto other = grid_testing::OpenShared(path_);
    other->goTo(recno);
    return runtime::Trim(other->fieldGet(other->fieldPos("NAME")).text());
  }

  TempFolder folder_;
  std::string path_;
  std::unique_ptr<xbase::Table> table_;
  // A window's own table object on the row table_ stands on.
  peldll::WindowRecord Own() const { return OwnTableAt(path_, *table_); }
  RecordingSink sink_;
  FastLocks locks_;
};

TEST_P(RecordWindow, SavesThroughTheBase) {
  const Case& c = GetParam();
  auto* form = new demo::CLIENTFORM(nullptr, Own(), runtime::Array{runtime::Value(c.add)});
  QPointer<demo::CLIENTFORM> w(form);
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->show();
  EXPECT_EQ(w->loadedRecord(), c.add ? 0u : kLoaded);
  w->name->setText(c.typedName);
  if (*c.typedAmount) w->amount->setText(c.typedAmount);
  w->EditChange(w->name);
  if (c.listMovesTo != 0) table_->goTo(c.listMovesTo);
  auto other = grid_testing::OpenShared(path_);
  if (c.otherHoldsTheRecord) {
    other->goTo(kLoaded);
    ASSERT_TRUE(other->lockRecord());
  }
  Listener grid;
  w->server()->attach(&grid);
  bool saved = false;
  {
    std::unique_ptr<NoRoom> full(c.noRoom ? new NoRoom : nullptr);
    saved = w->SaveAndClose();
  }
  if (w) w->server()->detach(&grid);
  other->unlock();
  QApplication::processEvents();

  EXPECT_EQ(saved, c.saved);
  EXPECT_EQ(grid.codes, c.heard);
  EXPECT_EQ(w.isNull(), c.saved) << "a failed save keeps the form open with its edits";
  if (!w.isNull()) {
    EXPECT_EQ(w->name->text(), c.typedName);
    EXPECT_TRUE(w->save->isEnabled());
  }
  if (*c.box) {
    ASSERT_EQ(sink_.boxes.size(), 1u) << "one box tells the failure";
    EXPECT_EQ(sink_.boxes.front().text.rfind(c.box, 0), 0u) << sink_.boxes.front().text;
  } else {
    EXPECT_TRUE(sink_.boxes.empty()) << sink_.boxes.front().text;
  }
  EXPECT_TRUE(table_->lockedRecords().empty() && !table_->fileLocked()) << "nothing stays locked";
  EXPECT_FALSE(table_->notificationSuspended());
  EXPECT_EQ(table_->recNo(), c.listAfter);
  EXPECT_EQ(table_->recCount(), c.records);
  // What another workstation reads.
  for (uint32_t r = 1; r <= table_->recCount(); ++r) {
    if (r == c.storedAt) {
      EXPECT_EQ(StoredName(r), c.typedName) << "record " << r;
    } else if (r <= kRows) {
      EXPECT_EQ(StoredName(r), grid_testing::ClientName(r, kRows)) << "record " << r << " must be untouched";
    }
  }
  other->goTo(c.add ? table_->recCount() : kLoaded);
  EXPECT_TRUE(other->lockRecord()) << "another workstation can lock the record";
  delete w.data();
}

const char kLocked[] = "Unable to Lock Record - File : CLIENTS: Record In Use";

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordWindow,
    ::testing::Values(
        Case{"AddModeAppendsANewRecord",
             true,
             "NEWCLIENT",
             "",
             0,
             false,
             false,
             true,
             kRows + 1,
             kRows + 1,
             {xbase::kNotifyAppend},
             "",
             kLoaded},
        Case{"EditSavesIntoTheLoadedRecord",
             false,
             "SMITH",
             "",
             0,
             false,
             false,
             true,
             kLoaded,
             kRows,
             {xbase::kNotifyRecordChange},
             "",
             kLoaded},
        Case{"EditAfterTheListMovedSavesIntoTheFormsRecord",
             false,
             "SMITH",
             "",
             12,
             false,
             false,
             true,
             kLoaded,
             kRows,
             {xbase::kNotifyRecordChange},
             "",
             12},
        Case{"ALockHeldElsewhereIsRefused", false, "SMITH", "", 0, true, false, false, 0, kRows, {}, kLocked, kLoaded},
        Case{"ALockRefusedAfterTheListMovedLeavesTheListWhereItWas",
             false,
             "SMITH",
             "",
             12,
             true,
             false,
             false,
             0,
             kRows,
             {},
             kLocked,
             12},
        Case{"AValueTooWideIsRefusedBeforeAnythingIsLocked",
             false,
             "SMITH",
             "123456789",
             0,
             false,
             false,
             false,
             0,
             kRows,
             {},
             "Value Too Large For Field AMOUNT - It Holds Up To 9999999.99",
             kLoaded},
        Case{"AValueTooWideInAddModeAppendsNothing",
             true,
             "NEWCLIENT",
             "123456789",
             0,
             false,
             false,
             false,
             0,
             kRows,
             {},
             "Value Too Large For Field AMOUNT - It Holds Up To 9999999.99",
             kLoaded},
        Case{"AFailedCommitKeepsNothing",
             false,
             "SMITH",
             "",
             0,
             false,
             true,
             false,
             0,
             kRows,
             {},
             "CLIENTS - Commit Failed : ",
             kLoaded}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace record_window_test
