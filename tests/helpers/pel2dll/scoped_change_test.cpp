// ScopedChange, the change of several records made whole or not at all:
// every lock refused in turn, a refused value, an early return, the locks
// granted again to the same holder, a joined routine that fails, the file
// lock, and a process killed between two commits.
#include "helpers/pel2dll/scoped_change.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <sstream>

#include "../helpers_fixture.h"
#include "helpers/pel2dll/message_sink.h"
#include "tests/support/held_elsewhere.h"

namespace scoped_change_test {

using helpers_testing::TempFolder;
using pel3dll::Rank;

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

// A table NAME C20, CODE N6 with rows "<name>1".. coded 1..
std::string Make(const TempFolder& folder, const std::string& name, int rows) {
  xbase::TableSpec spec;
  spec.fields = {{"NAME", 'C', 20, 0}, {"CODE", 'N', 6, 0}};
  const std::string path = folder.file(name + ".DBF");
  EXPECT_TRUE(xbase::Table::Create(path, spec).ok());
  xbase::Table t;
  EXPECT_TRUE(t.open(path).ok());
  for (int i = 1; i <= rows; ++i) {
    EXPECT_TRUE(t.append());
    EXPECT_TRUE(t.fieldPut("NAME", runtime::Value(name + std::to_string(i))));
    EXPECT_TRUE(t.fieldPut("CODE", runtime::Value(i)));
    EXPECT_TRUE(t.unlock());
  }
  return path;
}

// What another workstation reads: "NAME:CODE" of each live record.
std::vector<std::string> Live(const std::string& path) {
  xbase::Table t;
  EXPECT_TRUE(t.open(path).ok());
  std::vector<std::string> out;
  for (uint32_t r = 1; r <= t.recCount(); ++r) {
    EXPECT_TRUE(t.goTo(r));
    if (t.deleted()) continue;
    out.push_back(runtime::Trim(t.fieldGet(t.fieldPos("NAME")).text()) + ":" +
                  runtime::NTrim(t.fieldGet(t.fieldPos("CODE")).number()));
  }
  return out;
}

// Live as a kill left the table on the disk, a hot journal's change still
// in it: read from a copy of its files, which no journal names (an opening
// of the table itself puts the change back first).
std::vector<std::string> LiveAsLeft(const std::string& path) {
  glass_testing::TempFolder copy;
  const std::filesystem::path table(path);
  for (const auto& e : std::filesystem::directory_iterator(table.parent_path()))
    if (e.is_regular_file() && e.path().stem() == table.stem())
      std::filesystem::copy_file(e.path(), copy.file(e.path().filename().string()));
  return Live(copy.file(table.filename().string()));
}

// Every record of the file can be locked by another workstation.
bool AllFree(const std::string& path) {
  xbase::Table t;
  if (!t.open(path).ok() || !t.lockFile()) return false;
  return t.unlock();
}

// Three tables standing for the lines, an item and its header: the change
// appends a line, changes line 1, the item and the header (taken in that
// order: item, header, the new line, line 1).
class Change : public ::testing::Test {
 protected:
  Change() {
    pel3dll::SetLockPause([](int) {});
    linesPath_ = Make(folder_, "LINES", 2);
    itemsPath_ = Make(folder_, "ITEMS", 1);
    headPath_ = Make(folder_, "HEAD", 1);
    EXPECT_TRUE(lines_.open(linesPath_).ok());
    EXPECT_TRUE(items_.open(itemsPath_).ok());
    EXPECT_TRUE(head_.open(headPath_).ok());
    before_ = {Live(linesPath_), Live(itemsPath_), Live(headPath_)};
  }
  ~Change() override { pel3dll::SetLockPause({}); }

  // The whole change; the puts are checked by the caller through ok().
  bool Run(pel3dll::ScopedChange& c, int tooWideAt = 0) {
    const uint32_t item = c.lock(items_, 1, Rank::kItem);
    const uint32_t head = c.lock(head_, 1, Rank::kHeader);
    const uint32_t added = c.append(lines_);
    const uint32_t line1 = c.lock(lines_, 1);
    if (!c) return false;
    const double wide = 12345678;  // wider than N 6
    c.put(lines_, added, "NAME", runtime::Value("added"));
    c.put(lines_, added, "CODE", runtime::Value(tooWideAt == 1 ? wide : 9));
    c.put(lines_, line1, "CODE", runtime::Value(tooWideAt == 2 ? wide : 11));
    c.put(items_, item, "CODE", runtime::Value(tooWideAt == 3 ? wide : 20));
    c.put(head_, head, "CODE", runtime::Value(tooWideAt == 4 ? wide : 30));
    return c.commit();
  }

  void ExpectUnchanged() {
    EXPECT_EQ(Live(linesPath_), before_[0]);
    EXPECT_EQ(Live(itemsPath_), before_[1]);
    EXPECT_EQ(Live(headPath_), before_[2]);
  }
  void ExpectNothingHeld() {
    for (xbase::Table* t : {&lines_, &items_, &head_}) {
      EXPECT_TRUE(t->lockedRecords().empty() && !t->fileLocked()) << t->name();
      EXPECT_FALSE(t->notificationSuspended()) << t->name();
    }
    for (const std::string& p : {linesPath_, itemsPath_, headPath_}) EXPECT_TRUE(AllFree(p)) << p;
  }

  TempFolder folder_;
  CaptureSink sink_;
  std::string linesPath_, itemsPath_, headPath_;
  xbase::Table lines_, items_, head_;
  std::vector<std::vector<std::string>> before_;
};

TEST_F(Change, CommitsEveryRecordAndReleasesAll) {
  helpers_testing::NotifyCounter heard;
  lines_.attach(&heard);
  pel2dll::ScopedChange c;
  EXPECT_TRUE(Run(c));
  lines_.detach(&heard);
  EXPECT_TRUE(sink_.boxes.empty());
  EXPECT_EQ(Live(linesPath_), (std::vector<std::string>{"LINES1:11", "LINES2:2", "added:9"}));
  EXPECT_EQ(Live(itemsPath_), (std::vector<std::string>{"ITEMS1:20"}));
  EXPECT_EQ(Live(headPath_), (std::vector<std::string>{"HEAD1:30"}));
  EXPECT_EQ(heard.codes, (std::vector<int>{xbase::kNotifyAppend})) << "each table hears once";
  ExpectNothingHeld();
}

// Another workstation holds each record in turn (for the append: the
// lines' file): nothing is written, the one box names the lock.
TEST_F(Change, EveryLockRefusedInTurnChangesNothing) {
  struct Case {
    const char* held;
    std::function<bool(xbase::Table& items, xbase::Table& head, xbase::Table& lines)> hold;
    const char* box;
  };
  const Case cases[] = {
      {"the item", [](xbase::Table& i, xbase::Table&, xbase::Table&) { return i.goTo(1) && i.lockRecord(); },
       "Unable to Lock Record - File : ITEMS: Record In Use"},
      {"the header", [](xbase::Table&, xbase::Table& h, xbase::Table&) { return h.goTo(1) && h.lockRecord(); },
       "Unable to Lock Record - File : HEAD: Record In Use"},
      {"line 1 (after the append)",
       [](xbase::Table&, xbase::Table&, xbase::Table& l) { return l.goTo(1) && l.lockRecord(); },
       "Unable to Lock Record - File : LINES: Record In Use"},
      {"the lines' file (no append)", [](xbase::Table&, xbase::Table&, xbase::Table& l) { return l.lockFile(); },
       "Unable to Add Record - File : LINES is Already in Use"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.held);
    sink_.boxes.clear();
    xbase::Table oi, oh, ol;  // the other workstation
    ASSERT_TRUE(oi.open(itemsPath_).ok() && oh.open(headPath_).ok() && ol.open(linesPath_).ok());
    ASSERT_TRUE(k.hold(oi, oh, ol));
    {
      pel2dll::ScopedChange c;
      EXPECT_FALSE(Run(c));
      EXPECT_FALSE(c.ok());
    }
    ASSERT_TRUE(oi.unlock() && oh.unlock() && ol.unlock());
    ASSERT_EQ(sink_.boxes.size(), 1u) << "told once";
    EXPECT_EQ(sink_.boxes[0], k.box);
    ExpectUnchanged();
    ExpectNothingHeld();
  }
}

// A value too wide for its column, at each record in turn: every record is
// put back, the appended line deleted, and the refusal told once.
TEST_F(Change, ARefusedPutRestoresEveryRecord) {
  for (int at = 1; at <= 4; ++at) {
    SCOPED_TRACE(at);
    sink_.boxes.clear();
    pel2dll::ScopedChange c;
    EXPECT_FALSE(Run(c, at));
    EXPECT_FALSE(c.put(items_, 1, "NAME", runtime::Value("later"))) << "nothing is written after the end";
    ASSERT_EQ(sink_.boxes.size(), 1u);
    EXPECT_NE(sink_.boxes[0].find("too wide"), std::string::npos) << sink_.boxes[0];
    ExpectUnchanged();
    ExpectNothingHeld();
  }
}

TEST_F(Change, AnEarlyReturnRestoresUntold) {
  {
    pel2dll::ScopedChange c;
    const uint32_t added = c.append(lines_);
    ASSERT_TRUE(c.put(lines_, added, "NAME", runtime::Value("dropped")));
    ASSERT_TRUE(c.put(items_, c.lock(items_, 1), "NAME", runtime::Value("dropped")));
    ASSERT_TRUE(c.deleteRecord(lines_, c.lock(lines_, 2)));
  }
  EXPECT_TRUE(sink_.boxes.empty());
  ExpectUnchanged();
  ExpectNothingHeld();
}

// The file's bytes, as another workstation would find them.
std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// A change that appended and did not commit (refused, or left early) takes
// its rows back out: the records and the header's count as they were, byte
// for byte, and past the count only the deleted blanks the next appends
// take (others read the file in place: it keeps its length). Where another
// workstation appended after them, its row is kept and ours stay deleted.
TEST_F(Change, AnAppendThatDoesNotCommitLeavesTheFileAsItWasUnlessAnotherAppendedSince) {
  struct Case {
    const char* what;
    bool refused;       // a value too wide, else an early return
    bool otherAppends;  // a second workstation appends in between
  };
  for (const Case& k :
       {Case{"refused", true, false}, Case{"left early", false, false}, Case{"refused, another appended", true, true},
        Case{"left early, another appended", false, true}}) {
    SCOPED_TRACE(k.what);
    const std::string was = Bytes(linesPath_);
    const uint32_t count = lines_.recCount();
    xbase::Table other;
    ASSERT_TRUE(other.open(linesPath_).ok());
    {
      pel2dll::ScopedChange c;
      const uint32_t first = c.append(lines_);
      ASSERT_TRUE(c.put(lines_, first, "NAME", runtime::Value("first")));
      const uint32_t second = c.append(lines_);
      ASSERT_TRUE(c.put(lines_, second, "NAME", runtime::Value("second")));
      if (k.otherAppends) {
        ASSERT_TRUE(other.append());
        ASSERT_TRUE(other.fieldPut("NAME", runtime::Value("other")));
        ASSERT_TRUE(other.unlock());
      }
      if (k.refused) {
        EXPECT_FALSE(c.put(lines_, second, "CODE", runtime::Value(12345678)));
      }
    }
    ExpectNothingHeld();
    if (!k.otherAppends) {
      // Up to the end byte, which the first row taken back now covers.
      const std::string now = Bytes(linesPath_);
      EXPECT_EQ(now.substr(0, was.size() - 1), was.substr(0, was.size() - 1));
      EXPECT_EQ(lines_.recCount(), count);
      EXPECT_TRUE(lines_.checkRowsPastCount().ok()) << lines_.checkRowsPastCount().message();
      continue;
    }
    std::vector<std::string> kept = before_[0];
    kept.push_back("other:0");
    EXPECT_EQ(Live(linesPath_), kept);
    EXPECT_EQ(lines_.recCount(), count + 3);
    before_[0] = kept;
  }
  // The next append takes the place of the rows taken back.
  xbase::Table t;
  ASSERT_TRUE(t.open(linesPath_).ok());
  const uint32_t count = t.recCount();
  ASSERT_TRUE(t.append());
  EXPECT_EQ(t.recNo(), count + 1);
  EXPECT_TRUE(t.unlock());
  EXPECT_TRUE(t.checkRowsPastCount().ok()) << t.checkRowsPastCount().message();
}

// Another workstation that counted the row before it was taken back, and
// goes to it afterwards, finds it gone (the read fails) and deleted, never
// a live blank row; its lock of the row is refused, so that the next
// append takes the number.
TEST_F(Change, AWorkstationThatCountedARowTakenBackReadsItDeletedAndCannotLockIt) {
  xbase::Table other;
  ASSERT_TRUE(other.open(linesPath_).ok());
  uint32_t added = 0;
  {
    pel2dll::ScopedChange c;
    added = c.append(lines_);
    ASSERT_TRUE(c.put(lines_, added, "NAME", runtime::Value("added")));
    ASSERT_TRUE(lines_.goTo(1));  // the row written
    EXPECT_EQ(other.recCount(), added);
  }
  ASSERT_EQ(lines_.recCount(), added - 1) << "taken back";
  ASSERT_TRUE(other.goTo(added));
  EXPECT_TRUE(other.deleted());
  EXPECT_EQ(runtime::Trim(other.fieldGet(other.fieldPos("NAME")).text()), "");
  EXPECT_FALSE(other.lockRecord(added));
  EXPECT_EQ(other.status().code(), xbase::Code::kInvalidArgument) << other.status().message();
  EXPECT_TRUE(other.lockedRecords().empty());
  xbase::Table next;
  ASSERT_TRUE(next.open(linesPath_).ok());
  ASSERT_TRUE(next.append()) << next.status().message();
  EXPECT_EQ(next.recNo(), added);
  ASSERT_TRUE(next.fieldPut("NAME", runtime::Value("next")) && next.unlock());
  std::vector<std::string> live = before_[0];
  live.push_back("next:0");
  EXPECT_EQ(Live(linesPath_), live);
}

TEST_F(Change, AWriteToARecordNotHeldIsRefused) {
  pel2dll::ScopedChange c;
  ASSERT_TRUE(c.lock(items_, 1));
  EXPECT_FALSE(c.put(lines_, 1, "NAME", runtime::Value("x")));
  ASSERT_EQ(sink_.boxes.size(), 1u);
  EXPECT_EQ(sink_.boxes[0], "LINES - Record 1 Not Held");
  EXPECT_FALSE(c.commit());
  EXPECT_EQ(sink_.boxes.size(), 1u) << "not told again";
  ExpectNothingHeld();
}

// The caller holds the header; the change takes it again, and so does a
// routine within it: no refusal, and the caller's lock outlives the change.
TEST_F(Change, ALockOfTheSameHolderIsGrantedAgainAndKept) {
  ASSERT_TRUE(head_.goTo(1) && head_.lockRecord());
  {
    pel2dll::ScopedChange c;
    ASSERT_EQ(c.lock(head_, 1, Rank::kHeader), 1u);
    ASSERT_EQ(c.lock(items_, 1, Rank::kItem), 1u);
    auto routine = [&](pel3dll::ScopedChange* outer) {
      pel2dll::ScopedChange inner(outer);
      return inner.lock(head_, 1) == 1 && inner.lock(items_, 1) == 1 &&
             inner.put(head_, 1, "CODE", runtime::Value(40)) && inner.commit();
    };
    ASSERT_TRUE(routine(&c));
    EXPECT_TRUE(c.holds(items_, 1)) << "the routine's commit leaves the records held";
    ASSERT_TRUE(c.put(items_, 1, "CODE", runtime::Value(41)));
    ASSERT_TRUE(c.commit());
  }
  EXPECT_TRUE(sink_.boxes.empty());
  EXPECT_TRUE(head_.recordLocked(1)) << "the caller's lock stays the caller's";
  EXPECT_TRUE(items_.lockedRecords().empty());
  EXPECT_EQ(Live(headPath_), (std::vector<std::string>{"HEAD1:40"}));
  EXPECT_EQ(Live(itemsPath_), (std::vector<std::string>{"ITEMS1:41"}));
  ASSERT_TRUE(head_.unlock());
}

// A routine that joins the change and gives up fails the whole change.
TEST_F(Change, AJoinedRoutineThatFailsRestoresTheWholeChange) {
  pel2dll::ScopedChange c;
  ASSERT_TRUE(c.put(items_, c.lock(items_, 1), "CODE", runtime::Value(50)));
  {
    pel2dll::ScopedChange inner(&c);
    ASSERT_TRUE(inner.put(head_, inner.lock(head_, 1), "CODE", runtime::Value(51)));
    // returns without its commit
  }
  EXPECT_FALSE(c.ok());
  EXPECT_FALSE(c.commit());
  ExpectUnchanged();
  ExpectNothingHeld();
}

// Under the change's file lock records are kept without locks of their
// own; the caller's record lock on the same object is given back to it.
TEST_F(Change, AFileLockCoversItsRecordsAndKeepsTheCallersLock) {
  ASSERT_TRUE(lines_.goTo(2) && lines_.lockRecord());
  {
    pel2dll::ScopedChange c;
    ASSERT_TRUE(c.holdFile(lines_));
    ASSERT_TRUE(c.put(lines_, c.lock(lines_, 1), "CODE", runtime::Value(7)));
    ASSERT_TRUE(c.put(lines_, c.append(lines_), "NAME", runtime::Value("added")));
    xbase::Table other;
    ASSERT_TRUE(other.open(linesPath_).ok());
    EXPECT_FALSE(other.goTo(2) && other.lockRecord()) << "the file is held";
    ASSERT_TRUE(c.commit());
  }
  EXPECT_FALSE(lines_.fileLocked());
  EXPECT_EQ(lines_.lockedRecords(), (std::vector<uint32_t>{2}));
  ASSERT_TRUE(lines_.unlock());
  EXPECT_EQ(Live(linesPath_), (std::vector<std::string>{"LINES1:7", "LINES2:2", "added:0"}));
  ExpectNothingHeld();
}

// A process killed after each commit in turn: the records commit detail
// first, header last, so what stays is a prefix of that order.
TEST_F(Change, CommitsRunByRankAndAKillLeavesAPrefix) {
  for (int killAt = 1; killAt <= 3; ++killAt) {
    SCOPED_TRACE(killAt);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      xbase::Table l, i, h;
      if (!l.open(linesPath_).ok() || !i.open(itemsPath_).ok() || !h.open(headPath_).ok()) ::_exit(2);
      pel3dll::SetCommitPause([killAt](int made) {
        if (made == killAt) ::raise(SIGKILL);
      });
      pel3dll::ScopedChange c(nullptr);
      // Taken header first: the commit order is the ranks', not the locks'.
      const uint32_t head = c.lock(h, 1, Rank::kHeader);
      const uint32_t item = c.lock(i, 1, Rank::kItem);
      const uint32_t line = c.lock(l, 1);
      const uint32_t line2 = c.lock(l, 2);
      c.put(h, head, "CODE", runtime::Value(100));
      c.put(i, item, "CODE", runtime::Value(100));
      c.put(l, line2, "CODE", runtime::Value(100));
      c.put(l, line, "CODE", runtime::Value(100));
      (void)c.commit();
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "killed between commits";
    // Line 1 and line 2 move together (one table object, its row pointer
    // moves between them); the item follows; the header is last.
    const bool item = LiveAsLeft(itemsPath_)[0] == "ITEMS1:100";
    const bool head = LiveAsLeft(headPath_)[0] == "HEAD1:100";
    const std::vector<std::string> lines = LiveAsLeft(linesPath_);
    EXPECT_EQ(lines[0], "LINES1:100");
    EXPECT_EQ(lines[1], "LINES2:100");
    EXPECT_EQ(item, killAt >= 3);
    EXPECT_FALSE(head);
    // The next opening of a table puts the whole change back.
    EXPECT_EQ(Live(linesPath_), before_[0]);
    EXPECT_EQ(Live(itemsPath_), before_[1]);
    ExpectNothingHeld();
    // Put the tables back for the next round.
    xbase::Table l, i;
    ASSERT_TRUE(l.open(linesPath_).ok() && i.open(itemsPath_).ok());
    ASSERT_TRUE(l.goTo(1) && l.lockRecord() && l.fieldPut("CODE", runtime::Value(1)) && l.unlock());
    ASSERT_TRUE(l.goTo(2) && l.lockRecord() && l.fieldPut("CODE", runtime::Value(2)) && l.unlock());
    ASSERT_TRUE(i.goTo(1) && i.lockRecord() && i.fieldPut("CODE", runtime::Value(1)) && i.unlock());
  }
}

}  // namespace scoped_change_test

namespace scoped_change_test {

// A checkpoint commits what the change holds and forgets it, the file
// staying held: a later failure puts back only what was taken since, and
// the change keeps no values of the records committed.
TEST_F(Change, ACheckpointCommitsWhatIsHeldAndALaterFailureRestoresOnlyTheRest) {
  helpers_testing::NotifyCounter heard;
  lines_.attach(&heard);
  {
    pel2dll::ScopedChange c;
    ASSERT_TRUE(c.holdFile(lines_));
    ASSERT_TRUE(c.put(lines_, c.lock(lines_, 1), "CODE", runtime::Value(10)));
    const uint32_t item = c.lock(items_, 1, Rank::kItem);
    ASSERT_TRUE(c.put(items_, item, "CODE", runtime::Value(20)));
    EXPECT_EQ(c.heldCount(), 2u);
    ASSERT_TRUE(c.checkpoint());
    EXPECT_EQ(c.heldCount(), 0u);
    EXPECT_EQ(Live(linesPath_)[0], "LINES1:10") << "committed while the file stays held";
    EXPECT_TRUE(lines_.fileLocked());
    xbase::Table other;
    ASSERT_TRUE(other.open(itemsPath_).ok());
    EXPECT_TRUE(other.goTo(1) && other.lockRecord() && other.unlock()) << "the item's lock went with its commit";
    EXPECT_FALSE(c.put(items_, item, "CODE", runtime::Value(21))) << "a committed record is taken again first";
  }
  lines_.detach(&heard);
  EXPECT_EQ(Live(linesPath_), (std::vector<std::string>{"LINES1:10", "LINES2:2"}));
  EXPECT_EQ(Live(itemsPath_), (std::vector<std::string>{"ITEMS1:20"}));
  EXPECT_EQ(heard.codes, (std::vector<int>{xbase::kNotifyRecordChange})) << "the committed part is heard";
  ExpectNothingHeld();

  {
    pel2dll::ScopedChange c;
    ASSERT_TRUE(c.holdFile(lines_));
    ASSERT_TRUE(c.put(lines_, c.lock(lines_, 1), "CODE", runtime::Value(11)));
    ASSERT_TRUE(c.checkpoint());
    ASSERT_TRUE(c.put(lines_, c.lock(lines_, 2), "CODE", runtime::Value(12)));
    ASSERT_TRUE(c.put(lines_, c.lock(lines_, 1), "CODE", runtime::Value(13)));
    EXPECT_FALSE(c.put(lines_, 2, "CODE", runtime::Value(12345678))) << "too wide ends the change";
  }
  EXPECT_EQ(Live(linesPath_), (std::vector<std::string>{"LINES1:11", "LINES2:2"}))
      << "line 1 back to what the checkpoint committed, line 2 as it was";
  ExpectNothingHeld();
}

TEST_F(Change, AJoinedRoutineCannotSplitItsOuterChange) {
  {
    pel2dll::ScopedChange outer;
    ASSERT_TRUE(outer.put(items_, outer.lock(items_, 1, Rank::kItem), "CODE", runtime::Value(20)));
    {
      pel3dll::ScopedChange inner(&outer, nullptr);
      ASSERT_TRUE(inner.put(head_, inner.lock(head_, 1, Rank::kHeader), "CODE", runtime::Value(30)));
      EXPECT_TRUE(inner.checkpoint());
      EXPECT_EQ(outer.heldCount(), 2u) << "nothing committed";
      EXPECT_TRUE(inner.commit());
    }
    EXPECT_EQ(Live(itemsPath_), before_[1]);
  }
  ExpectUnchanged();
  ExpectNothingHeld();
}

// Killed after each commit of a run that checkpoints between its records:
// what a checkpoint committed stays, and the rest is what the file held.
TEST_F(Change, AKillAfterACheckpointKeepsWhatItCommitted) {
  for (int killAt = 1; killAt <= 2; ++killAt) {
    SCOPED_TRACE(killAt);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      xbase::Table l;
      if (!l.open(linesPath_).ok()) ::_exit(2);
      pel3dll::SetCommitPause([killAt](int made) {
        if (made == killAt) ::raise(SIGKILL);
      });
      pel3dll::ScopedChange c(nullptr);
      if (!c.holdFile(l)) ::_exit(3);
      for (uint32_t rec = 1; rec <= 2; ++rec) {
        c.put(l, c.lock(l, rec), "CODE", runtime::Value(100 + static_cast<int>(rec)));
        if (!c.checkpoint()) ::_exit(4);
      }
      (void)c.commit();
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::vector<std::string> lines = LiveAsLeft(linesPath_);
    EXPECT_EQ(lines[0], "LINES1:101");
    EXPECT_EQ(lines[1], killAt >= 2 ? "LINES2:102" : "LINES2:2");
    ExpectNothingHeld();
    xbase::Table l;
    ASSERT_TRUE(l.open(linesPath_).ok());
    ASSERT_TRUE(l.goTo(1) && l.lockRecord() && l.fieldPut("CODE", runtime::Value(1)) && l.unlock());
    ASSERT_TRUE(l.goTo(2) && l.lockRecord() && l.fieldPut("CODE", runtime::Value(2)) && l.unlock());
  }
}

// A table held exclusively by another workstation (a Re-index or a Pack)
// when the change's object opened it: whichever step takes it refuses the
// whole change before anything is written, naming the table, and gives back
// what was taken; a table the folder does not have reads as empty.
TEST(HeldTable, EachStepRefusesATableHeldElsewhereNamingIt) {
  pel3dll::SetLockPause([](int) {});
  TempFolder folder;
  const std::string linesPath = Make(folder, "LINES", 2);
  const std::string headPath = Make(folder, "HEAD", 1);
  struct Case {
    const char* step;
    std::function<bool(pel3dll::ScopedChange&, xbase::Table&)> take;
  } cases[] = {
      {"lock", [](pel3dll::ScopedChange& c, xbase::Table& t) { return c.lock(t) != 0; }},
      {"lock a record", [](pel3dll::ScopedChange& c, xbase::Table& t) { return c.lock(t, 1) != 0; }},
      {"append", [](pel3dll::ScopedChange& c, xbase::Table& t) { return c.append(t) != 0; }},
      {"hold the file", [](pel3dll::ScopedChange& c, xbase::Table& t) { return c.holdFile(t); }},
      {"read", [](pel3dll::ScopedChange& c, xbase::Table& t) { return c.reads(t); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.step);
    CaptureSink sink;
    const std::vector<std::string> before = Live(headPath);
    glass_testing::HeldElsewhere other(linesPath);
    ASSERT_TRUE(other.held());
    xbase::Table head, lines;
    ASSERT_TRUE(head.open(headPath).ok());
    EXPECT_EQ(lines.open(linesPath).code(), xbase::Code::kLocked);
    {
      pel2dll::ScopedChange change;
      const uint32_t h = change.lock(head, 1, Rank::kHeader);
      ASSERT_NE(h, 0u);
      EXPECT_FALSE(k.take(change, lines));
      EXPECT_FALSE(change.ok());
      EXPECT_EQ(change.failure().code(), xbase::Code::kLocked) << "worth trying again";
      EXPECT_FALSE(change.put(head, h, "CODE", runtime::Value(99)));
      EXPECT_FALSE(change.commit());
    }
    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_EQ(sink.boxes[0], "File : LINES Is In Use On Another Workstation (Re-index Or Pack) - Try Again");
    other.release();
    EXPECT_EQ(Live(headPath), before);
    EXPECT_TRUE(AllFree(headPath));
  }
  // Not held but missing: only a table that is read may be.
  xbase::Table absent;
  EXPECT_EQ(absent.open(folder.file("NOSUCH.DBF")).code(), xbase::Code::kNotFound);
  CaptureSink sink;
  pel2dll::ScopedChange change;
  EXPECT_TRUE(change.reads(absent));
  EXPECT_EQ(change.append(absent), 0u);
  ASSERT_EQ(sink.boxes.size(), 1u);
  EXPECT_EQ(sink.boxes[0].rfind("File : NOSUCH Could Not Be Opened - ", 0), 0u) << sink.boxes[0];
  pel3dll::SetLockPause({});
}

}  // namespace scoped_change_test
