// A save handed the row its window loaded (pel3dll::LoadedRow), through a
// RecordEdit and through a ScopedChange alike: a table of cases of what
// another workstation did meanwhile, each with what the save answers, the
// box it shows and what the record holds after; and the test mode that
// finds a window's save that hands no row.
#include "helpers/pel3dll/loaded_row.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "../helpers_fixture.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel2dll/scoped_change.h"

namespace loaded_row_test {

using helpers_testing::TempFolder;
using runtime::Value;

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

// Saves NAME and CODE of record 1 as the user left them, through edit kind
// (false: a RecordEdit, true: a ScopedChange), handed row.
bool Save(xbase::Table& t, bool scoped, pel3dll::LoadedRow& row, const std::string& name, double code) {
  (void)t.goTo(1);
  if (scoped) {
    pel2dll::ScopedChange change;
    const uint32_t rec = change.lock(t, 1, pel3dll::Rank::kItem);
    if (!change || !change.loadedAs(t, rec, &row)) return false;
    change.put(t, rec, "NAME", Value(name));
    change.put(t, rec, "CODE", Value(code));
    return change.commit();
  }
  pel2dll::RecordEdit edit(t, pel2dll::EditMode::kLock);
  if (!edit) return false;
  if (!edit.loadedAs(&row)) return edit.commit();
  edit.put("NAME", Value(name));
  edit.put("CODE", Value(code));
  return edit.commit();
}

struct Case {
  const char* name;
  std::function<bool(xbase::Table&)> elsewhere;  // another workstation, on record 1 under its lock
  std::string userName;                          // the user's NAME (CODE left as loaded, 1)
  const char* told;                              // nullptr: saved
  std::string storedName;
  double storedCode;
  bool again;  // a second save of the same typing then writes the user's
};

TEST(LoadedRow, ASaveWritesWhatTheUserChangedAndRefusesWhatChangedOnBothSides) {
  pel3dll::SetLockPause([](int) {});
  const std::string both = pel3dll::ChangedElsewhereText("Name");
  const Case cases[] = {
      {"nothing elsewhere: the user's field", [](xbase::Table&) { return true; }, "mine", nullptr, "mine", 1, false},
      {"another field elsewhere stays beside the user's", [](xbase::Table& o) { return o.fieldPut("CODE", Value(7)); },
       "mine", nullptr, "mine", 7, false},
      {"the same field elsewhere is refused", [](xbase::Table& o) { return o.fieldPut("NAME", Value("theirs")); },
       "mine", both.c_str(), "theirs", 1, true},
      {"the same value on both sides is no conflict", [](xbase::Table& o) { return o.fieldPut("NAME", Value("mine")); },
       "mine", nullptr, "mine", 1, false},
      {"the record deleted elsewhere is refused", [](xbase::Table& o) { return o.deleteRecord(); }, "mine",
       pel3dll::kDeletedElsewhereText, "row1", 1, false},
  };
  for (const bool scoped : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (scoped ? " (a scoped change)" : " (a record edit)"));
      TempFolder folder;
      CaptureSink sink;
      const std::string path = helpers_testing::MakeClients(folder);
      xbase::Table t;
      ASSERT_TRUE(t.open(path).ok());
      ASSERT_TRUE(t.goTo(1));
      pel3dll::LoadedRow row;
      row.take(t);
      row.name("NAME", "Name");
      {
        xbase::Table other;
        ASSERT_TRUE(other.open(path).ok());
        ASSERT_TRUE(other.goTo(1) && other.lockRecord());
        ASSERT_TRUE(c.elsewhere(other));
        ASSERT_TRUE(other.commit().ok() && other.unlock());
      }
      EXPECT_EQ(Save(t, scoped, row, c.userName, 1), c.told == nullptr);
      if (c.told == nullptr) {
        EXPECT_TRUE(sink.boxes.empty()) << sink.boxes.front();
      } else {
        ASSERT_EQ(sink.boxes.size(), 1u);
        EXPECT_EQ(sink.boxes[0], c.told);
      }
      xbase::Table reader;
      ASSERT_TRUE(reader.open(path).ok());
      reader.setDeletedHidden(false);
      ASSERT_TRUE(reader.goTo(1));
      EXPECT_EQ(runtime::Trim(reader.fieldGet("NAME").text()), c.storedName);
      EXPECT_EQ(reader.fieldGet("CODE").number(), c.storedCode);
      EXPECT_TRUE(t.lockedRecords().empty()) << "nothing stays locked";
      if (c.again) {
        EXPECT_EQ(row.conflicts(), std::vector<std::string>{"NAME"});
        sink.boxes.clear();
        EXPECT_TRUE(Save(t, scoped, row, c.userName, 1)) << (sink.boxes.empty() ? "" : sink.boxes.front());
        ASSERT_TRUE(reader.goTo(1));
        EXPECT_EQ(runtime::Trim(reader.fieldGet("NAME").text()), c.userName) << "saved again: the user's";
      }
    }
  }
  pel3dll::SetLockPause({});
}

// While a window's save of a record is marked, a commit of that record
// without the row the window loaded calls the check; one with it, one of
// another record or one outside the mark does not.
TEST(LoadedRow, ACommitOfAMarkedRecordWithoutItsRowCallsTheCheck) {
  TempFolder folder;
  CaptureSink sink;
  const std::string path = helpers_testing::MakeClients(folder);
  xbase::Table t;
  ASSERT_TRUE(t.open(path).ok());
  std::vector<uint32_t> found;
  pel3dll::UnloadedSaveCheck before = pel3dll::SetUnloadedSaveCheck([&](const std::string& p, uint32_t rec) {
    if (p == t.path()) found.push_back(rec);
  });
  const auto edit = [&](uint32_t rec, pel3dll::LoadedRow* row) {
    ASSERT_TRUE(t.goTo(rec));
    pel2dll::RecordEdit e(t, pel2dll::EditMode::kLock);
    ASSERT_TRUE(e);
    (void)e.loadedAs(row);
    e.put("CODE", Value(40 + static_cast<int>(rec)));
    ASSERT_TRUE(e.commit());
  };
  const auto scoped = [&](uint32_t rec, pel3dll::LoadedRow* row) {
    pel2dll::ScopedChange change;
    ASSERT_NE(change.lock(t, rec, pel3dll::Rank::kItem), 0u);
    if (row != nullptr) (void)change.loadedAs(t, rec, row);
    change.put(t, rec, "CODE", Value(50 + static_cast<int>(rec)));
    ASSERT_TRUE(change.commit());
  };
  pel3dll::LoadedRow row;
  edit(2, nullptr);  // no window's save marked
  pel3dll::MarkWindowSave(t.path(), 2);
  edit(2, nullptr);
  scoped(2, nullptr);
  ASSERT_TRUE(t.goTo(2));
  row.take(t);
  edit(2, &row);
  scoped(2, &row);
  edit(3, nullptr);  // not the window's record
  pel3dll::UnmarkWindowSave(t.path(), 2);
  edit(2, nullptr);
  (void)pel3dll::SetUnloadedSaveCheck(std::move(before));
  EXPECT_EQ(found, (std::vector<uint32_t>{2, 2}));
}

}  // namespace loaded_row_test
