// RecordEdit, the scoped change of one record: a table of cases over a
// shared table, each telling what another workstation reads afterwards, the
// boxes shown, the notifications heard and that nothing stays locked.
#include "helpers/pel2dll/record_edit.h"

#include <gtest/gtest.h>

#include <functional>

#include "../helpers_fixture.h"
#include "helpers/pel2dll/message_sink.h"
#include "platform/xbase/read_failure.h"
#include "platform/xbase/write_hook.h"

namespace record_edit_test {

using helpers_testing::TempFolder;
using pel2dll::EditMode;
using pel2dll::RecordEdit;

class CaptureSink : public pel2dll::MessageSink {
 public:
  CaptureSink() { pel2dll::SetMessageSink(this); }
  ~CaptureSink() override { pel2dll::SetMessageSink(nullptr); }
  int ShowMessage(pel2dll::MessageKind, std::string_view, std::string_view text) override {
    boxes.emplace_back(text);
    return 1;
  }
  bool AskDecision(std::string_view, std::string_view, std::string_view, std::string_view) override { return true; }
  std::vector<std::string> boxes;
};

class Listener : public xbase::NotifyClient {
 public:
  void onNotify(xbase::DataServer&, int code) override { codes.push_back(code); }
  std::vector<int> codes;
};

struct Case {
  const char* name;
  bool otherHoldsRecordOne;
  // The change, on the table standing on record 1; returns what it returned.
  std::function<bool(xbase::Table&)> change;
  bool result;
  std::vector<std::string> live;  // NAME of each record not deleted, in record order
  std::vector<int> heard;
  const char* box;  // the start of the one box shown ("": none)
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const Case kCases[] = {
    {"CommitWritesAndNotifiesOnce",
     false,
     [](xbase::Table& t) {
       RecordEdit edit(t, EditMode::kLock);
       edit.put("NAME", runtime::Value("changed"));
       edit.put("CODE", runtime::Value(9));
       return edit.commit(xbase::kNotifyRecordChange);
     },
     true,
     {"changed", "row2", "row3"},
     {xbase::kNotifyRecordChange},
     ""},
    {"ARefusedPutIsKeptAndNothingOfTheChangeStays",
     false,
     [](xbase::Table& t) {
       RecordEdit edit(t, EditMode::kLock);
       edit.put("NAME", runtime::Value("half"));
       edit.put("CODE", runtime::Value(12345678));                  // wider than N 6
       if (edit.put("NAME", runtime::Value("later"))) return true;  // skipped after a refusal
       if (edit.refusedField() != "CODE") return true;
       return edit.commit(xbase::kNotifyRecordChange);
     },
     false,
     {"row1", "row2", "row3"},
     {},
     "value 12345678 is too wide for field CODE"},
    {"AnEarlyReturnUndoesTheChangeAndReleases",
     false,
     [](xbase::Table& t) {
       RecordEdit edit(t, EditMode::kLock);
       edit.put("NAME", runtime::Value("abandoned"));
       return false;
     },
     false,
     {"row1", "row2", "row3"},
     {},
     ""},
    {"AnAppendCommittedIsHeardOnceAsAnAppend",
     false,
     [](xbase::Table& t) {
       RecordEdit edit(t, EditMode::kAppend);
       edit.put("NAME", runtime::Value("added"));
       return edit.commit(xbase::kNotifyAppend);
     },
     true,
     {"row1", "row2", "row3", "added"},
     {xbase::kNotifyAppend},
     ""},
    {"AnAppendNotCommittedLeavesNoLiveRecord",
     false,
     [](xbase::Table& t) {
       RecordEdit edit(t, EditMode::kAppend);
       edit.put("NAME", runtime::Value("dropped"));
       return edit.ok();
     },
     true,
     {"row1", "row2", "row3"},
     {},
     ""},
    {"ADeletionNotCommittedIsRecalled",
     false,
     [](xbase::Table& t) {
       RecordEdit edit(t, EditMode::kLock);
       return edit.deleteRecord();
     },
     true,
     {"row1", "row2", "row3"},
     {},
     ""},
    {"ADeletionCommitted",
     false,
     [](xbase::Table& t) {
       RecordEdit edit(t, EditMode::kLock, false);
       return edit.deleteRecord() && edit.commit();
     },
     true,
     {"row2", "row3"},
     {xbase::kNotifyDelete},
     ""},
    {"ALockHeldElsewhereIsToldOnceAndNothingIsWritten",
     true,
     [](xbase::Table& t) {
       RecordEdit edit(t, EditMode::kLock);
       if (edit || edit.put("NAME", runtime::Value("never"))) return true;
       return edit.commit(xbase::kNotifyRecordChange);
     },
     false,
     {"row1", "row2", "row3"},
     {},
     "Unable to Lock Record - File : CLIENTS: Record In Use"},
    {"AnAppendTheDiskRefusesIsToldAsWhatFailedNotAsInUse",
     false,
     [](xbase::Table& t) {
       xbase::SetWriteHook([](xbase::WriteKind, const std::string&) {
         return xbase::Status(xbase::Code::kIo, "No Space Left On Device");
       });
       RecordEdit edit(t, EditMode::kAppend);
       xbase::SetWriteHook({});
       xbase::ClearReadFailures();
       if (edit) return true;
       return edit.commit(xbase::kNotifyAppend);
     },
     false,
     {"row1", "row2", "row3"},
     {},
     "CLIENTS - No Space Left On Device"},
};

class RecordEditCases : public ::testing::TestWithParam<Case> {
 protected:
  RecordEditCases() {
    pel3dll::SetLockPause([](int) {});
  }
  ~RecordEditCases() override { pel3dll::SetLockPause({}); }
  TempFolder folder_;
  CaptureSink sink_;
};

TEST_P(RecordEditCases, LeaveTheTableAsTheyShould) {
  const Case& c = GetParam();
  const std::string path = helpers_testing::MakeClients(folder_);
  xbase::Table t;
  ASSERT_TRUE(t.open(path).ok());
  ASSERT_TRUE(t.goTo(1));
  xbase::Table other;
  ASSERT_TRUE(other.open(path).ok());
  if (c.otherHoldsRecordOne) {
    ASSERT_TRUE(other.goTo(1));
    ASSERT_TRUE(other.lockRecord());
  }
  Listener listener;
  t.attach(&listener);
  EXPECT_EQ(c.change(t), c.result);
  t.detach(&listener);
  other.unlock();

  EXPECT_EQ(listener.codes, c.heard);
  if (*c.box) {
    ASSERT_EQ(sink_.boxes.size(), 1u);
    EXPECT_EQ(sink_.boxes[0].rfind(c.box, 0), 0u) << sink_.boxes[0];
  } else {
    EXPECT_TRUE(sink_.boxes.empty()) << sink_.boxes.front();
  }
  EXPECT_TRUE(t.lockedRecords().empty() && !t.fileLocked()) << "nothing stays locked";
  EXPECT_FALSE(t.notificationSuspended());
  std::vector<std::string> live;
  for (uint32_t r = 1; r <= other.recCount(); ++r) {
    ASSERT_TRUE(other.goTo(r));
    if (!other.deleted()) live.push_back(runtime::Trim(other.fieldGet(other.fieldPos("NAME")).text()));
    EXPECT_TRUE(other.lockRecord()) << "record " << r << " is free";
    other.unlock();
  }
  EXPECT_EQ(live, c.live);
}

INSTANTIATE_TEST_SUITE_P(Cases, RecordEditCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(RecordEditTelling, ARefusedPutIsToldAtTheCommit) {
  pel3dll::SetLockPause([](int) {});
  TempFolder folder;
  CaptureSink sink;
  xbase::Table t;
  ASSERT_TRUE(t.open(helpers_testing::MakeClients(folder)).ok());
  ASSERT_TRUE(t.goTo(2));
  {
    RecordEdit edit(t, EditMode::kLock);
    EXPECT_FALSE(edit.put("CODE", runtime::Value(12345678)));
    EXPECT_TRUE(sink.boxes.empty()) << "told once, at the commit";
    EXPECT_FALSE(edit.commit());
    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_EQ(sink.boxes[0], edit.refused().message());
    EXPECT_FALSE(edit.held());
  }
  EXPECT_EQ(sink.boxes.size(), 1u) << "the end of the edit tells nothing more";
  pel3dll::SetLockPause({});
}

}  // namespace record_edit_test
