// The scoped change after a crash: a child killed at every write of one
// change (records, index pages, memos) leaves the tables as before the
// change or as after it once the journal is rolled back, by the next
// opening of the folder or by the next workstation that locks one of its
// records; every write refused in turn restores the change and tells it
// once, and a restore that fails too leaves the journal for the next opening.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "helpers/pel3dll/log_file.h"
#include "helpers/pel3dll/scoped_change.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/change_journal.h"
#include "platform/xbase/file_lock.h"
#include "platform/xbase/flush_together.h"
#include "platform/xbase/table.h"
#include "tests/platform/xbase/table_consistency_util.h"
#include "tests/support/crash_points.h"
#include "tests/support/peer_readers.h"
#include "tests/support/temp_folder.h"
#include "tests/support/timed_rounds.h"

namespace scoped_change_crash_test {

using glass_testing::ChildEnd;
using glass_testing::JournalsIn;
using glass_testing::TempFolder;
using pel3dll::Rank;

std::vector<std::string> g_told;
void Tell(const std::string& text, bool) { g_told.push_back(text); }

// LINES (a detail with a memo), ITEMS (sums its lines), HEAD (sums its
// items), each with tags on the name and the code.
class CrashedChange : public ::testing::Test {
 protected:
  void SetUp() override {
    pel3dll::SetLockPause([](int) {});
    g_told.clear();
    Build();
  }
  void TearDown() override {
    xbase::SetWriteHook({});
    xbase::SetFlushObserver({});
    pel3dll::SetLockPause({});
  }

  void Build() {
    for (const char* name : {"LINES", "ITEMS", "HEAD"}) {
      xbase::TableSpec spec;
      spec.fields = {{"NAME", 'C', 20, 0}, {"CODE", 'N', 6, 0}, {"NOTE", 'M', 10, 0}};
      spec.indexes = {{"", {{"NAME", "UPPER(NAME)", "", false, false}, {"NUM", "CODE", "", false, false}}}};
      const std::string path = folder_.file(std::string(name) + ".dbf");
      ASSERT_TRUE(xbase::Table::Create(path, spec, {.overwrite = true}).ok());
      xbase::Table t;
      ASSERT_TRUE(t.open(path).ok());
      const int rows = std::string(name) == "LINES" ? 3 : 1;
      for (int i = 1; i <= rows; ++i) {
        ASSERT_TRUE(t.append());
        ASSERT_TRUE(t.fieldPut("NAME", runtime::Value(std::string(name) + std::to_string(i))));
        ASSERT_TRUE(t.fieldPut("CODE", runtime::Value(i)));
        ASSERT_TRUE(t.fieldPut("NOTE", runtime::Value("old text of " + std::to_string(i))));
        ASSERT_TRUE(t.unlock());
      }
    }
    // The item and the header sum what is below them: 1+2+3.
    for (const char* name : {"ITEMS", "HEAD"}) {
      xbase::Table t;
      ASSERT_TRUE(t.open(path(name)).ok());
      ASSERT_TRUE(t.goTo(1) && t.lockRecord() && t.fieldPut("CODE", runtime::Value(6)) && t.unlock());
    }
  }
  std::string path(const std::string& name) const { return folder_.file(name + ".dbf"); }

  // The change every test makes: a line appended, line 1 raised (its memo
  // rewritten), line 2 deleted, and the item and header totals following.
  bool Change(pel3dll::EditTeller tell) {
    xbase::Table lines, items, head;
    if (!lines.open(path("LINES")).ok() || !items.open(path("ITEMS")).ok() || !head.open(path("HEAD")).ok())
      return false;
    pel3dll::ScopedChange c(tell);
    const uint32_t item = c.lock(items, 1, Rank::kItem);
    const uint32_t top = c.lock(head, 1, Rank::kHeader);
    const uint32_t one = c.lock(lines, 1);
    const uint32_t two = c.lock(lines, 2);
    const uint32_t added = c.append(lines);
    if (!c) return false;
    c.put(lines, added, "NAME", runtime::Value("ADDED"));
    c.put(lines, added, "CODE", runtime::Value(40));
    c.put(lines, one, "CODE", runtime::Value(11));
    c.put(lines, one, "NOTE", runtime::Value("new text"));
    c.deleteRecord(lines, two);
    c.put(items, item, "CODE", runtime::Value(11 + 3 + 40));
    c.put(head, top, "CODE", runtime::Value(11 + 3 + 40));
    return c.commit();
  }

  // Every live record of the three tables, "NAME:CODE:NOTE".
  std::string State() { return StateIn(folder_.path()); }
  // The tables as a kill left them on the disk, a hot journal's change
  // still in them: read from a copy of their files, which no journal names
  // (an opening of the tables themselves puts the change back first).
  std::string StateAsLeft() {
    TempFolder copy;
    for (const auto& e : std::filesystem::directory_iterator(folder_.path()))
      if (e.is_regular_file()) std::filesystem::copy_file(e.path(), copy.file(e.path().filename().string()));
    return StateIn(copy.path());
  }
  std::string StateIn(const std::string& folder) {
    std::string out;
    for (const char* name : {"LINES", "ITEMS", "HEAD"}) {
      xbase::Table t;
      EXPECT_TRUE(t.open(folder + "/" + name + ".dbf").ok());
      out += std::string(name) + "[";
      for (uint32_t r = 1; r <= t.recCount(); ++r) {
        EXPECT_TRUE(t.goTo(r));
        if (t.deleted()) continue;
        out += runtime::Trim(t.fieldGet(t.fieldPos("NAME")).text()) + ":" +
               runtime::NTrim(t.fieldGet(t.fieldPos("CODE")).number()) + ":" + t.fieldGet(t.fieldPos("NOTE")).text() +
               " ";
      }
      out += "] ";
    }
    return out;
  }

  // Each table's total equals a fresh count of what is below it.
  void ExpectSumsHold() {
    const std::string s = State();
    auto total = [&](const std::string& name) {
      xbase::Table t;
      EXPECT_TRUE(t.open(path(name)).ok());
      double sum = 0;
      for (uint32_t r = 1; r <= t.recCount(); ++r)
        if (t.goTo(r) && !t.deleted()) sum += t.fieldGet(t.fieldPos("CODE")).number();
      return sum;
    };
    EXPECT_EQ(total("LINES"), total("ITEMS")) << s;
    EXPECT_EQ(total("ITEMS"), total("HEAD")) << s;
  }

  void ExpectTagsSound() {
    for (const char* name : {"LINES", "ITEMS", "HEAD"}) {
      TempFolder scratch;
      EXPECT_EQ(xbase::testing::TagFaults(path(name), scratch), "") << name;
    }
  }

  TempFolder folder_;
};

const char* const kBefore =
    "LINES[LINES1:1:old text of 1 LINES2:2:old text of 2 LINES3:3:old text of 3 ] ITEMS[ITEMS1:6:old text of 1 ] "
    "HEAD[HEAD1:6:old text of 1 ] ";
const char* const kAfter =
    "LINES[LINES1:11:new text LINES3:3:old text of 3 ADDED:40: ] ITEMS[ITEMS1:54:old text of 1 ] "
    "HEAD[HEAD1:54:old text of 1 ] ";

TEST_F(CrashedChange, TheFixtureStatesAreTheOnesTheTestsExpect) {
  EXPECT_EQ(State(), kBefore);
  ASSERT_TRUE(Change(Tell));
  EXPECT_EQ(State(), kAfter);
  EXPECT_EQ(JournalsIn(folder_.path()), 0) << "the commit removes the journal";
}

// Killed at each write in turn, recovered by the next opening of the
// folder: before or after, never between; sums and tags whole; no journal left.
TEST_F(CrashedChange, AKillAtEveryWriteLeavesTheChangeWholeOrNotAtAll) {
  glass_testing::KillTable t;
  t.folder = folder_.path();
  t.op = [&] { return Change(nullptr); };
  // The commit point is the journal's removal, after the last write.
  t.check = [&] {
    EXPECT_EQ(State(), kBefore);
    ExpectSumsHold();
    ExpectTagsSound();
  };
  t.state = [&] { return State(); };
  const glass_testing::KillRun run = glass_testing::KillAtEveryWrite(t);
  EXPECT_TRUE(run.finished);
  EXPECT_EQ(run.after, kAfter);
  EXPECT_GT(run.killed, 10) << "the change makes many writes";
}

// GLASS_KILL_STRIDE=4 (the sanitizer run): the first, every fourth and the
// last point, each standing for four in the counts; unset, every point.
TEST_F(CrashedChange, AStridedKillTableTriesEveryFourthPointAndStillFindsTheChangeWhole) {
  // The stride of the run that started the test comes back after it.
  struct Stride {
    const char* was = std::getenv("GLASS_KILL_STRIDE");
    std::string kept = was ? was : "";
    explicit Stride(const char* value) {
      if (value)
        ::setenv("GLASS_KILL_STRIDE", value, 1);
      else
        ::unsetenv("GLASS_KILL_STRIDE");
    }
    ~Stride() {
      if (was)
        ::setenv("GLASS_KILL_STRIDE", kept.c_str(), 1);
      else
        ::unsetenv("GLASS_KILL_STRIDE");
    }
  };
  {
    const Stride none(nullptr);
    EXPECT_EQ(glass_testing::KillStride(), 1);
    EXPECT_EQ(glass_testing::StridedPoints({}, 3), (std::vector<int>{1, 2, 3}));
  }
  const Stride four("4");
  EXPECT_EQ(glass_testing::StridedPoints({}, 10), (std::vector<int>{1, 5, 9, 10}));
  EXPECT_EQ(glass_testing::StridedPoints({}, 9), (std::vector<int>{1, 5, 9}));
  EXPECT_EQ(glass_testing::StridedPoints({2, 3, 5, 8, 13, 21}, 0), (std::vector<int>{2, 13, 21}));
  glass_testing::KillTable t;
  t.folder = folder_.path();
  t.op = [&] { return Change(nullptr); };
  t.check = [&] { EXPECT_EQ(State(), kBefore); };
  t.state = [&] { return State(); };
  const glass_testing::KillRun run = glass_testing::KillAtEveryWrite(t);
  EXPECT_TRUE(run.finished);
  EXPECT_EQ(run.after, kAfter);
  EXPECT_GT(run.killed, 10) << "each kill counts four";
  EXPECT_EQ(run.killed % 4, 0);
}

// Two workstations: one killed part way through its change, the other
// locking one of its records rolls the change back first and reads the old
// values, in that record and in the others of the change.
TEST_F(CrashedChange, TheNextWorkstationToLockARecordRollsTheChangeBackFirst) {
  for (int nth : {3, 8, 14}) {
    SCOPED_TRACE(nth);
    ASSERT_EQ(glass_testing::RunKilledAt(nth, [&] { return Change(nullptr); }), ChildEnd::kKilled);
    ASSERT_EQ(JournalsIn(folder_.path()), 1) << "the killed change left its journal";
    xbase::Table items;
    ASSERT_TRUE(items.open(path("ITEMS")).ok());
    ASSERT_TRUE(items.goTo(1));
    ASSERT_TRUE(items.lockRecord()) << items.status().message();
    EXPECT_EQ(items.fieldGet(items.fieldPos("CODE")).number(), 6);
    EXPECT_EQ(JournalsIn(folder_.path()), 0);
    EXPECT_EQ(State(), kBefore);
    ExpectTagsSound();
    ASSERT_TRUE(items.unlock());
    items.close();
    Build();
  }
}

// This workstation's own changes name their journal in the folder again
// each time, which its locks pass by: a change killed on another
// workstation after them is still rolled back by this one's next lock, and
// so is a change of its own whose journal it gave up under its name.
TEST_F(CrashedChange, AfterThisWorkstationsOwnChangesItsNextLockStillRollsBackALeftJournal) {
  xbase::Table items, lines;
  ASSERT_TRUE(items.open(path("ITEMS")).ok() && lines.open(path("LINES")).ok());
  // Line 3 written as it stands, its journal named and put aside each time.
  auto ownChange = [&] {
    pel3dll::ScopedChange c(nullptr);
    const uint32_t three = c.lock(lines, 3);
    return three != 0 && c.put(lines, three, "CODE", runtime::Value(3)) && c.commit();
  };
  auto lockItem = [&] { return items.goTo(1) && items.lockRecord() && items.unlock(); };
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(ownChange());
    ASSERT_TRUE(lockItem()) << items.status().message();
  }
  ASSERT_EQ(glass_testing::RunKilledAt(8, [&] { return Change(nullptr); }), ChildEnd::kKilled);
  ASSERT_EQ(JournalsIn(folder_.path()), 1) << "the killed change left its journal";
  ASSERT_TRUE(items.goTo(1) && items.lockRecord()) << items.status().message();
  EXPECT_EQ(items.fieldGet(items.fieldPos("CODE")).number(), 6);
  ASSERT_TRUE(items.unlock());
  EXPECT_EQ(JournalsIn(folder_.path()), 0);
  EXPECT_EQ(State(), kBefore);

  // A journal of this process's own, given up with line 1 written.
  ASSERT_TRUE(ownChange());
  ASSERT_TRUE(lockItem());
  ASSERT_TRUE(lines.goTo(1));
  {
    xbase::ChangeJournal journal;
    journal.add(lines.path(), 1, lines.recordBytes(), false);
    ASSERT_TRUE(journal.sync().ok());
    ASSERT_TRUE(lines.lockRecord(1) && lines.goTo(1) && lines.fieldPut("CODE", runtime::Value(77)) &&
                lines.commit().ok() && lines.unlock());
    journal.keep();
  }
  ASSERT_EQ(JournalsIn(folder_.path()), 1);
  xbase::Table other;
  ASSERT_TRUE(other.open(path("LINES")).ok());
  ASSERT_TRUE(other.goTo(1) && other.lockRecord()) << other.status().message();
  EXPECT_EQ(other.fieldGet(other.fieldPos("CODE")).number(), 1) << "the journal left was not rolled back";
  ASSERT_TRUE(other.unlock());
  EXPECT_EQ(JournalsIn(folder_.path()), 0);
  EXPECT_EQ(State(), kBefore);
  ExpectTagsSound();
}

// While the owner lives, its journal is not touched: another workstation
// is refused the records the change holds and its own locks go on.
TEST_F(CrashedChange, ALiveChangesJournalIsLeftAlone) {
  xbase::Table lines, other;
  ASSERT_TRUE(lines.open(path("LINES")).ok() && other.open(path("LINES")).ok());
  pel3dll::ScopedChange c(nullptr);
  const uint32_t one = c.lock(lines, 1);
  ASSERT_TRUE(c.put(lines, one, "CODE", runtime::Value(99)));
  ASSERT_TRUE(lines.goTo(3));  // the move writes line 1: the journal is on the disk
  EXPECT_EQ(JournalsIn(folder_.path()), 1);
  EXPECT_FALSE(other.goTo(1) && other.lockRecord());
  EXPECT_TRUE(other.goTo(3) && other.lockRecord()) << other.status().message();
  ASSERT_TRUE(other.unlock());
  EXPECT_EQ(xbase::RecoverJournals(folder_.path()).restored, 0);
  ASSERT_TRUE(c.commit());
  EXPECT_EQ(JournalsIn(folder_.path()), 0);
}

// A workstation dies with its change half written: the kernel gives its
// locks back one file at a time, so another workstation waiting on one of
// the change's records can take it while the journal still looks held. The
// lock waits for the journal's owner to go and puts the change back before
// anything is written under it, so no journal is kept.
TEST_F(CrashedChange, ALockTakenWhileItsJournalsOwnerDiesPutsTheJournalBackFirst) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::close(ready[0]);
    xbase::Table lines;
    if (!lines.open(path("LINES")).ok() || !lines.goTo(1) || !lines.lockRecord()) ::_exit(2);
    xbase::ChangeJournal journal;
    journal.add(lines.path(), 1, lines.recordBytes(), false);
    if (!journal.sync().ok() || !lines.fieldPut("CODE", runtime::Value(77)) || !lines.commit().ok()) ::_exit(3);
    // The table's locks go first, as the kernel may let them go when the
    // process dies; the journal's a moment later.
    if (!lines.unlock()) ::_exit(4);
    (void)!::write(ready[1], "x", 1);
    ::usleep(100 * 1000);
    ::_exit(0);
  }
  ::close(ready[1]);
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ::close(ready[0]);
  xbase::Table other;
  ASSERT_TRUE(other.open(path("LINES")).ok());
  ASSERT_TRUE(other.goTo(1));
  ASSERT_TRUE(other.lockRecord()) << other.status().message();
  EXPECT_EQ(other.fieldGet(other.fieldPos("CODE")).number(), 1)
      << "written under the lock before the change was put back";
  ASSERT_TRUE(other.fieldPut("CODE", runtime::Value(5)) && other.commit().ok() && other.unlock());
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  const xbase::RecoveryReport report = xbase::RecoverJournals(folder_.path());
  EXPECT_TRUE(report.kept.empty()) << report.kept.front();
  EXPECT_EQ(JournalsIn(folder_.path()), 0);
}

// Two workstations on one item: one killed at random points of its
// changes while the other waits on the item's record and writes it each
// time it gets it. The waiting one never writes over a change left half
// made, so no journal is ever kept.
TEST_F(CrashedChange, AWorkstationWaitingOnAKilledChangesRecordNeverLeavesItsJournalKept) {
  std::mt19937 rng(106);
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE(round);
    const pid_t saver = ::fork();
    ASSERT_GE(saver, 0);
    if (saver == 0) {
      for (;;) (void)Change(nullptr);
    }
    const pid_t poster = ::fork();
    ASSERT_GE(poster, 0);
    if (poster == 0) {
      xbase::Table items;
      if (!items.open(path("ITEMS")).ok()) ::_exit(2);
      const xbase::RecordLockWait wait(std::chrono::milliseconds(2000));
      for (int n = 0; n < 40; ++n) {
        if (!items.goTo(1) || !items.lockRecord()) continue;
        const bool put = items.fieldPut("NAME", runtime::Value("PAID " + std::to_string(n))) && items.commit().ok();
        (void)items.unlock();
        if (!put) ::_exit(3);
        ::usleep(500);
      }
      ::_exit(0);
    }
    ::usleep(2000 + rng() % 15000);
    ::kill(saver, SIGKILL);
    ASSERT_EQ(::waitpid(saver, nullptr, 0), saver);
    int status = 0;
    ASSERT_EQ(::waitpid(poster, &status, 0), poster);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const xbase::RecoveryReport report = xbase::RecoverJournals(folder_.path());
    ASSERT_TRUE(report.kept.empty()) << report.kept.front();
    EXPECT_EQ(JournalsIn(folder_.path()), 0);
    Build();
  }
}

// Another workstation opening the folder sweeps away the journals a
// process died making, while this one makes its own one change after
// another: none of its journals is taken for a dead one's, and every change
// can write its journal.
TEST_F(CrashedChange, AJournalBeingMadeIsNotSweptByAnotherProcesssRecovery) {
  const pid_t sweeper = ::fork();
  ASSERT_GE(sweeper, 0);
  if (sweeper == 0) {
    for (;;) (void)xbase::RecoverJournals(folder_.path());
  }
  std::string record;
  {
    xbase::Table lines;
    ASSERT_TRUE(lines.open(path("LINES")).ok() && lines.goTo(1));
    record = lines.recordBytes();
  }
  int failed = 0;
  std::string why;
  for (int i = 0; i < 3000 && failed == 0; ++i) {
    xbase::ChangeJournal journal;
    journal.add(path("LINES"), 1, record, false);
    const xbase::Status s = journal.sync();
    if (!s.ok()) {
      ++failed;
      why = s.message();
    }
    (void)journal.remove();
  }
  ::kill(sweeper, SIGKILL);
  ::waitpid(sweeper, nullptr, 0);
  EXPECT_EQ(failed, 0) << why;
}

// The peer engine's verify (Harbour's DBFCDX) beside the source tree, when there.
std::string PeerVerify() {
  const std::string verify = std::string(GLASS_SOURCE_DIR) + "/../shared/peer/verify";
  return std::filesystem::exists(verify) ? verify : std::string();
}

// A DBF's header as its bytes hold it: the record count, the header's and
// a record's length.
struct Head {
  uint32_t count = 0, header = 0, record = 1;
};
Head HeadOf(const std::string& dbf) {
  std::ifstream in(dbf, std::ios::binary);
  unsigned char b[12] = {};
  in.read(reinterpret_cast<char*>(b), sizeof b);
  return {uint32_t(b[4]) | uint32_t(b[5]) << 8 | uint32_t(b[6]) << 16 | uint32_t(b[7]) << 24,
          uint32_t(b[8]) | uint32_t(b[9]) << 8, uint32_t(b[10]) | uint32_t(b[11]) << 8};
}
uint32_t HeaderCount(const std::string& dbf) { return HeadOf(dbf).count; }

// A change that appends two lines (their notes in the memo file) and is
// refused, killed at each of its writes in turn, those of the taking back
// of its rows among them. After each kill another process opens the
// folder: the lines as before, every tag and the memos sound, the rows the
// header counts past the three deleted and nothing past the count but the
// deleted blanks appends take; the next line, in a copy of the folder,
// lands just past the count. The peer's verify passes on the folder and on
// the copy.
TEST_F(CrashedChange, AKillAtEveryWriteOfARefusedAppendLeavesTheLinesWholeAndTheNextAppendInPlace) {
  const std::string verify = PeerVerify();
  if (verify.empty()) std::cout << "the peer's verify is not beside the source tree: its check is left out\n";
  const auto peerPasses = [&](const std::string& folder) -> testing::AssertionResult {
    if (verify.empty()) return testing::AssertionSuccess();
    const std::string out = glass_testing::CommandOutput("'" + verify + "' '" + folder + "' LINES 2>&1; echo $?");
    if (out.ends_with("\n0\n") || out == "0\n") return testing::AssertionSuccess();
    return testing::AssertionFailure() << out;
  };
  // The kill left, as another process finds it before opening anything.
  std::set<std::string> left;
  std::string lastLeft;
  // Each child starts from the folder as it was made.
  const glass_testing::FolderSnapshot made(folder_.path());
  glass_testing::KillTable t;
  t.folder = folder_.path();
  t.op = [&] {
    made.restore();
    xbase::Table lines;
    if (!lines.open(path("LINES")).ok()) return false;
    pel3dll::ScopedChange c(nullptr);
    uint32_t last = 0;
    for (int i = 1; i <= 2; ++i) {
      last = c.append(lines);
      c.put(lines, last, "NAME", runtime::Value("ADDED" + std::to_string(i)));
      c.put(lines, last, "NOTE", runtime::Value("note of added " + std::to_string(i)));
    }
    if (!c) return false;
    return !c.put(lines, last, "CODE", runtime::Value(12345678));  // too wide: the change ends, rolled back
  };
  t.recover = [&](int) {
    const uint64_t size = std::filesystem::file_size(path("LINES"));
    lastLeft = std::string(JournalsIn(folder_.path()) ? "journal" : "no journal") + ", count " +
               std::to_string(HeaderCount(path("LINES"))) + ", size " + std::to_string(size);
    left.insert(lastLeft);
    const xbase::RecoveryReport report = xbase::RecoverJournals(folder_.path());
    EXPECT_TRUE(report.kept.empty()) << report.kept.front();
  };
  t.check = [&] {
    EXPECT_EQ(State(), kBefore);
    ExpectTagsSound();
    xbase::Table lines;
    ASSERT_TRUE(lines.open(path("LINES")).ok());
    const uint32_t count = lines.recCount();
    // The header's count, or one above a file cut below a row taken back
    // (killed before the header was written): the whole rows decide.
    const uint64_t size = std::filesystem::file_size(path("LINES"));
    const Head head = HeadOf(path("LINES"));
    const uint32_t whole = static_cast<uint32_t>((size - head.header) / head.record);
    EXPECT_EQ(count, std::min(HeaderCount(path("LINES")), whole));
    EXPECT_LE(HeaderCount(path("LINES")), count + 1);
    for (int o = 1; o <= lines.orderCount(); ++o)
      EXPECT_TRUE(lines.checkOrder(o).ok()) << lines.checkOrder(o).message();
    EXPECT_TRUE(lines.checkMemos().ok()) << lines.checkMemos().message();
    EXPECT_TRUE(lines.checkRowsPastCount().ok()) << lines.checkRowsPastCount().message();
    for (uint32_t r = 4; r <= count; ++r) EXPECT_TRUE(lines.goTo(r) && lines.deleted()) << r;
    lines.close();
    EXPECT_TRUE(peerPasses(folder_.path())) << lastLeft;
    TempFolder copy;
    for (const char* ext : {".dbf", ".cdx", ".fpt"})
      std::filesystem::copy_file(folder_.file(std::string("LINES") + ext), copy.file(std::string("LINES") + ext));
    xbase::Table next;
    ASSERT_TRUE(next.open(copy.file("LINES.dbf")).ok());
    ASSERT_TRUE(next.append()) << next.status().message();
    EXPECT_EQ(next.recNo(), count + 1);
    ASSERT_TRUE(next.fieldPut("NAME", runtime::Value("NEXT")) && next.fieldPut("CODE", runtime::Value(50)) &&
                next.fieldPut("NOTE", runtime::Value("next note")) && next.commit().ok() && next.unlock());
    for (int o = 1; o <= next.orderCount(); ++o) EXPECT_TRUE(next.checkOrder(o).ok()) << next.checkOrder(o).message();
    EXPECT_TRUE(next.checkRowsPastCount().ok()) << next.checkRowsPastCount().message();
    ASSERT_TRUE(next.goTo(count + 1));
    EXPECT_EQ(next.fieldGet(next.fieldPos("NOTE")).text(), "next note");
    next.close();
    EXPECT_TRUE(peerPasses(copy.path()));
  };
  t.state = [&] { return State(); };
  const glass_testing::KillRun run = glass_testing::KillAtEveryWrite(t);
  EXPECT_TRUE(run.finished);
  EXPECT_EQ(run.after, kBefore);
  EXPECT_EQ(HeaderCount(path("LINES")), 3u) << "both rows taken back";
  EXPECT_TRUE(peerPasses(folder_.path()));
  // Kills after the journal went, in the taking back of each row (the
  // header still counting it).
  std::string seen;
  for (const std::string& l : left) seen += "[" + l + "] ";
  for (const char* counted : {"no journal, count 5, ", "no journal, count 4, "})
    EXPECT_TRUE(std::any_of(left.begin(), left.end(), [&](const std::string& l) { return l.starts_with(counted); }))
        << counted << seen;
}

// Three workstations on one table whose rows lie across memory pages: one
// appends a row in a change and leaves it uncommitted, over and over (each
// row taken back); one appends and commits rows (each of the two 1000 times
// where the disk lets it, 100 at least); one walks the last rows over and
// over, read in place. No append is refused, no committed row is
// lost, the reader never faults nor meets a live row with no name, and the
// table, its tag and the rows past its count are sound at the end.
TEST(TakeBack, BesideAnAppenderAndAReaderLosesNoRowAndFaultsNoReader) {
  TempFolder folder;
  const std::string table = folder.file("WIDE.dbf");
  xbase::TableSpec spec;
  spec.fields = {{"NAME", 'C', 20, 0}, {"CODE", 'N', 6, 0}};
  for (int i = 1; i <= 6; ++i) spec.fields.push_back({"PAD" + std::to_string(i), 'C', 250, 0});
  spec.indexes = {{"", {{"NAME", "UPPER(NAME)", "", false, false}}}};
  ASSERT_TRUE(xbase::Table::Create(table, spec, {.overwrite = true}).ok());
  {
    xbase::Table t;
    ASSERT_TRUE(t.open(table).ok());
    for (int i = 1; i <= 3; ++i)
      ASSERT_TRUE(t.append() && t.fieldPut("NAME", runtime::Value("FIRST" + std::to_string(i))) && t.unlock());
  }
  std::fflush(nullptr);
  const auto start = [](const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(body());
    return pid;
  };
  const std::string stop = folder.file("stop");
  const pid_t reader = start([&] {
    xbase::Table t;
    if (!t.open(table).ok() || !t.setFilter("CODE >= 0").ok()) return 2;
    while (!std::filesystem::exists(stop)) {
      if (!t.goBottom()) return 3;
      for (int i = 0; i < 3 && !t.eof(); ++i) {
        if (!t.deleted() && runtime::Trim(t.fieldGet(t.fieldPos("NAME")).text()).empty()) return 4;
        (void)t.skip(-1);
      }
    }
    return 0;
  });
  const pid_t taker = start([&] {
    pel3dll::SetLockPause([](int) {});
    xbase::Table t;
    if (!t.open(table).ok()) return 2;
    for (glass_testing::TimedRounds rounds(100, 1000); rounds.next();) {
      const int i = rounds.round();
      pel3dll::ScopedChange c(nullptr);
      const uint32_t r = c.append(t);
      if (r == 0) return 3;
      c.put(t, r, "NAME", runtime::Value("TAKEN" + std::to_string(i)));
      c.put(t, r, "PAD6", runtime::Value(std::string(250, 'p')));
      (void)t.goTo(1);  // the row written, then left uncommitted
    }
    return 0;
  });
  // The appender tells how many rows it committed.
  const std::string kept = folder.file("kept");
  const pid_t appender = start([&] {
    xbase::Table t;
    if (!t.open(table).ok()) return 2;
    glass_testing::TimedRounds rounds(100, 1000);
    while (rounds.next())
      if (!t.append() || !t.fieldPut("NAME", runtime::Value("KEPT" + std::to_string(rounds.round()))) ||
          !t.commit().ok() || !t.unlock())
        return 3;
    std::ofstream(kept) << rounds.count();
    return 0;
  });
  for (const pid_t pid : {taker, appender}) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << (pid == taker ? "taker " : "appender ") << status;
  }
  std::ofstream(stop) << "stop";
  int status = 0;
  ASSERT_EQ(::waitpid(reader, &status, 0), reader);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "reader " << (WIFSIGNALED(status) ? strsignal(WTERMSIG(status)) : std::to_string(WEXITSTATUS(status)));
  xbase::Table t;
  ASSERT_TRUE(t.open(table).ok());
  std::multiset<std::string> live;
  for (uint32_t r = 1; r <= t.recCount(); ++r) {
    ASSERT_TRUE(t.goTo(r));
    if (!t.deleted()) live.insert(runtime::Trim(t.fieldGet(t.fieldPos("NAME")).text()));
  }
  std::multiset<std::string> expected = {"FIRST1", "FIRST2", "FIRST3"};
  int committed = 0;
  std::ifstream(kept) >> committed;
  EXPECT_GE(committed, 100);
  for (int i = 0; i < committed; ++i) expected.insert("KEPT" + std::to_string(i));
  EXPECT_EQ(live, expected);
  EXPECT_TRUE(t.checkOrder(1).ok()) << t.checkOrder(1).message();
  EXPECT_TRUE(t.checkRowsPastCount().ok()) << t.checkRowsPastCount().message();
}

// The Nth write refused, for every write of the change: restored and told
// once; with every write from the Nth on refused the restore fails too, the
// journal stays and names itself, and the next opening restores it.
TEST_F(CrashedChange, ARefusedWriteRestoresTheChangeOrLeavesItsJournal) {
  int writes = 0;
  {
    glass_testing::RefusedWrites counted(0, false);
    ASSERT_TRUE(Change(Tell));
    writes = counted.tried();
  }
  Build();
  int refusals = 0;
  for (int nth = 1; nth <= writes; ++nth) {
    SCOPED_TRACE("write " + std::to_string(nth) + " refused");
    g_told.clear();
    bool done = false;
    {
      glass_testing::RefusedWrites refused(nth, false);
      done = Change(Tell);
    }
    if (done) {
      // A write the engine does without (the index's own bookkeeping: the
      // next writer rebuilds the tags).
      EXPECT_TRUE(g_told.empty());
      EXPECT_EQ(State(), kAfter);
    } else {
      ++refusals;
      ASSERT_EQ(g_told.size(), 1u);
      EXPECT_EQ(State(), kBefore) << g_told[0];
      EXPECT_EQ(JournalsIn(folder_.path()), 0) << g_told[0];
    }
    ExpectTagsSound();
    Build();

    g_told.clear();
    {
      glass_testing::RefusedWrites refused(nth, true);
      done = Change(Tell);
    }
    if (done) {
      EXPECT_TRUE(g_told.empty());
      EXPECT_EQ(State(), kAfter);
      Build();
      continue;
    }
    ASSERT_EQ(g_told.size(), 1u);
    const bool kept = g_told[0].find("could not all be put back") != std::string::npos;
    EXPECT_EQ(JournalsIn(folder_.path()), kept ? 1 : 0) << g_told[0];
    if (kept) {
      EXPECT_NE(g_told[0].find(".jnl"), std::string::npos) << "the journal is named: " << g_told[0];
    }
    const xbase::RecoveryReport report = xbase::RecoverJournals(folder_.path());
    EXPECT_TRUE(report.kept.empty());
    EXPECT_EQ(State(), kBefore);
    EXPECT_EQ(JournalsIn(folder_.path()), 0);
    ExpectTagsSound();
    Build();
  }
  EXPECT_GT(refusals, writes / 2);
}

// A change that tells nothing itself (its caller tells its failure): the
// failure names the journal a failed restore keeps, and a new record the
// disk refused is told as that, not as a file in use elsewhere.
TEST_F(CrashedChange, AnUntoldChangesFailureSaysWhatFailedAndNamesAKeptJournal) {
  xbase::Table lines;
  ASSERT_TRUE(lines.open(path("LINES")).ok());
  {
    pel3dll::ScopedChange c(nullptr);
    {
      glass_testing::RefusedWrites refused(1, false);
      EXPECT_EQ(c.append(lines), 0u);
    }
    const std::string why = c.failure().message();
    EXPECT_EQ(why.find("Already in Use"), std::string::npos) << why;
    EXPECT_NE(why.find("refused by the test"), std::string::npos) << why;
  }
  EXPECT_EQ(State(), kBefore);
  {
    pel3dll::ScopedChange c(nullptr);
    const uint32_t one = c.lock(lines, 1);
    ASSERT_TRUE(c.put(lines, one, "CODE", runtime::Value(99)));
    ASSERT_TRUE(lines.goTo(3));  // the move writes line 1: putting it back writes too
    {
      glass_testing::RefusedWrites refused(1, true);
      c.fail(xbase::Status(xbase::Code::kFailed, "Given up"));
    }
    const std::string why = c.failure().message();
    EXPECT_NE(why.find("could not all be put back"), std::string::npos) << why;
    EXPECT_NE(why.find(".jnl"), std::string::npos) << why;
  }
  lines.close();
  EXPECT_EQ(JournalsIn(folder_.path()), 1);
  EXPECT_TRUE(xbase::RecoverJournals(folder_.path()).kept.empty());
  EXPECT_EQ(State(), kBefore);
  ExpectTagsSound();
}

// An append under the file lock (its keys written with it) whose record or
// index write is refused gives no record: the row written so far stays
// deleted, and moving on or closing writes no live blank row in its place.
TEST_F(CrashedChange, ARefusedAppendLeavesNoLiveBlankRow) {
  for (int nth = 1; nth <= 4; ++nth) {
    SCOPED_TRACE("write " + std::to_string(nth) + " of the append refused");
    bool appended = false;
    {
      xbase::Table lines;
      ASSERT_TRUE(lines.open(path("LINES")).ok());
      ASSERT_TRUE(lines.lockFile());
      {
        glass_testing::RefusedWrites refused(nth, false);
        appended = lines.append(false);
      }
      (void)lines.goTo(1);
      ASSERT_TRUE(lines.unlock());
    }
    if (appended) {
      Build();
      continue;
    }
    EXPECT_EQ(State(), kBefore);
    ExpectTagsSound();
  }
}

// A journal whose table is gone is kept and told by name, and a lock of a
// record it names is refused with that text; once the table is back the
// next opening rolls it back.
TEST_F(CrashedChange, AJournalThatCannotBeRolledBackIsKeptAndTold) {
  ASSERT_EQ(glass_testing::RunKilledAt(8, [&] { return Change(nullptr); }), ChildEnd::kKilled);
  const std::string head = path("HEAD"), aside = folder_.file("aside.dbf");
  std::filesystem::rename(head, aside);
  xbase::RecoveryReport report = xbase::RecoverJournals(folder_.path());
  ASSERT_EQ(report.kept.size(), 1u);
  EXPECT_NE(report.kept[0].find(".jnl"), std::string::npos) << report.kept[0];
  EXPECT_EQ(JournalsIn(folder_.path()), 1);
  xbase::Table items;
  ASSERT_TRUE(items.open(path("ITEMS")).ok());
  EXPECT_FALSE(items.goTo(1) && items.lockRecord());
  EXPECT_EQ(items.status().message(), report.kept[0]);
  items.close();
  // Its change stands half made: a reader and an exclusive opening for
  // writing are refused in words rather than read or write over the half.
  xbase::Table reader, sole;
  EXPECT_EQ(reader.open(path("ITEMS"), {.shared = true, .readOnly = true}).message(), report.kept[0]);
  EXPECT_EQ(sole.open(path("LINES"), {.shared = false}).message(), report.kept[0]);
  std::filesystem::rename(aside, head);
  report = xbase::RecoverJournals(folder_.path());
  EXPECT_TRUE(report.kept.empty());
  EXPECT_EQ(report.restored, 1);
  EXPECT_EQ(State(), kBefore);
  ExpectTagsSound();
}

// What a change flushes and when: its journal (the file, and its folder
// when the file is new) before the first write of any table that a crash
// could leave naming something (a new row's deleted placeholder names
// nothing, and may go first), then each
// file of every table it wrote once, after its last write and while the
// journal still stands; the journal's own file last, its commit. The next
// change uses the same file again, its folder untouched.
TEST_F(CrashedChange, ACommitFlushesTheJournalFirstAndEachWrittenFileOnceBeforeTheJournalGoes) {
  struct Event {
    bool flush;
    std::string file;
    int journals;  // journals in the folder at a flush
    bool ofNothing = false;
  };
  std::mutex mutex;
  std::vector<Event> events;
  const std::string data = folder_.path();
  auto watch = [&] {
    xbase::SetWriteHook([&](xbase::WriteKind, const std::string& file) {
      std::lock_guard<std::mutex> lock(mutex);
      events.push_back({false, file, 0, xbase::WriteNamesNothing()});
      return xbase::Status::Ok();
    });
    xbase::SetFlushObserver([&](const std::string& file) {
      const int journals = JournalsIn(data);
      std::lock_guard<std::mutex> lock(mutex);
      events.push_back({true, file, journals});
    });
  };
  auto unwatch = [] {
    xbase::SetFlushObserver({});
    xbase::SetWriteHook({});
  };
  auto inJournalFolder = [&](const std::string& file) {
    return file.find(std::string(xbase::kJournalFolderName)) != std::string::npos;
  };
  auto expectOrder = [&](bool newFile) {
    SCOPED_TRACE(newFile ? "a new journal" : "a journal used again");
    size_t firstWrite = events.size(), lastWrite = 0;
    for (size_t i = 0; i < events.size(); ++i) {
      if (events[i].flush) continue;
      if (!events[i].ofNothing) firstWrite = std::min(firstWrite, i);
      lastWrite = i;
    }
    ASSERT_LT(firstWrite, events.size()) << "the change wrote nothing";
    bool journalFile = false, journalFolder = false;
    for (size_t i = 0; i < firstWrite; ++i) {
      if (!events[i].flush && events[i].ofNothing) continue;
      ASSERT_TRUE(events[i].flush);
      ASSERT_TRUE(inJournalFolder(events[i].file)) << events[i].file << " flushed before the first write";
      // A new one is flushed whole under its temporary name, then named.
      journalFile = journalFile || events[i].file.ends_with(".jnl") || events[i].file.ends_with(".jnl.new");
      journalFolder = journalFolder || events[i].file.ends_with(std::string(xbase::kJournalFolderName));
    }
    EXPECT_TRUE(journalFile) << "the journal was not flushed before the first write";
    EXPECT_EQ(journalFolder, newFile) << "the journal's folder flushed before the first write";
    // After the last write: every table file once, the journal standing,
    // then the journal's file once, last.
    ASSERT_GT(events.size(), lastWrite + 1);
    const Event& commit = events.back();
    EXPECT_TRUE(commit.flush && commit.file.ends_with(".jnl")) << commit.file << " flushed last";
    std::map<std::string, int> flushedAfter;
    for (size_t i = lastWrite + 1; i + 1 < events.size(); ++i) {
      ASSERT_TRUE(events[i].flush);
      ASSERT_FALSE(inJournalFolder(events[i].file)) << "the journal flushed before the tables";
      EXPECT_EQ(events[i].journals, 1) << events[i].file << " flushed after the journal went";
      ++flushedAfter[events[i].file];
    }
    for (const auto& [file, n] : flushedAfter) EXPECT_EQ(n, 1) << file << " flushed " << n << " times";
    for (size_t i = firstWrite; i <= lastWrite; ++i) {
      if (!events[i].flush) {
        EXPECT_EQ(flushedAfter.count(events[i].file), 1u) << events[i].file << " written, not flushed";
      } else {
        EXPECT_TRUE(inJournalFolder(events[i].file)) << events[i].file << " flushed mid-change";
      }
    }
  };
  for (const bool newFile : {true, false}) {
    if (!newFile) Build();  // the same change again, the journal's file left by the first
    events.clear();
    watch();
    const bool saved = Change(Tell);
    unwatch();
    ASSERT_TRUE(saved) << (g_told.empty() ? "" : g_told[0]);
    EXPECT_EQ(State(), kAfter);
    EXPECT_EQ(JournalsIn(data), 0);
    expectOrder(newFile);
  }
}

// A record of a table the change does not hold, written and committed on
// its own while the change has written nothing yet (as an item save's
// counter take is), waits for no flush of the change's journal: the
// journal goes to the disk before the change's own first write. A record of
// a table the change holds waits for it, whatever the path it is written by.
TEST_F(CrashedChange, AWriteOfATableTheChangeDoesNotHoldWaitsForNoJournalOfIt) {
  struct Case {
    const char* name;
    bool holdsLines;    // the change holds line 1
    bool journalFirst;  // its journal is flushed before line 3 is written
  };
  const Case cases[] = {
      {"another table", false, false},
      {"a table of the change, by another spelling of its path", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build();
    std::vector<std::pair<bool, std::string>> events;  // (a flush, its file)
    xbase::Table lines, items, head, other;
    ASSERT_TRUE(lines.open(path("LINES")).ok() && items.open(path("ITEMS")).ok() && head.open(path("HEAD")).ok());
    ASSERT_TRUE(other.open(folder_.path() + "/./LINES.dbf").ok());
    pel3dll::ScopedChange change(Tell);
    const uint32_t item = change.lock(items, 1, Rank::kItem);
    const uint32_t top = change.lock(head, 1, Rank::kHeader);
    if (c.holdsLines) (void)change.lock(lines, 1);
    ASSERT_TRUE(change);
    xbase::SetWriteHook([&](xbase::WriteKind, const std::string& file) {
      events.emplace_back(false, file);
      return xbase::Status::Ok();
    });
    xbase::SetFlushObserver([&](const std::string& file) { events.emplace_back(true, file); });
    const bool wrote = other.goTo(3) && other.lockRecord() && other.fieldPut("CODE", runtime::Value(33)) &&
                       other.commit().ok() && other.unlock();
    const size_t lineWritten = events.size();
    change.put(items, item, "CODE", runtime::Value(7));
    change.put(head, top, "CODE", runtime::Value(7));
    const bool saved = change.commit();
    xbase::SetFlushObserver({});
    xbase::SetWriteHook({});
    ASSERT_TRUE(wrote && saved) << (g_told.empty() ? "" : g_told[0]);
    bool journalBefore = false;
    for (size_t i = 0; i < lineWritten; ++i)
      journalBefore = journalBefore || (events[i].first && events[i].second.find(".journal") != std::string::npos);
    EXPECT_EQ(journalBefore, c.journalFirst);
    // Either way the journal is on the disk before the change's own first write.
    bool flushed = journalBefore;
    for (size_t i = lineWritten; i < events.size(); ++i) {
      if (events[i].first) flushed = flushed || events[i].second.find(".journal") != std::string::npos;
      if (!events[i].first) {
        EXPECT_TRUE(flushed) << events[i].second << " written before the change's journal was on the disk";
        break;
      }
    }
    EXPECT_EQ(JournalsIn(folder_.path()), 0);
  }
}

// A journal whose header never reached the disk (a power cut while a file
// used again was being flushed, before anything of its change was written)
// names nothing and is removed; one that is not a journal at all is kept
// and told, and so is an empty one: a journal is on the disk whole before
// it takes its name, so an empty one was cut since.
TEST_F(CrashedChange, AJournalWhoseHeaderNeverReachedTheDiskIsRemovedAndAForeignOneKept) {
  const std::string journals = xbase::JournalFolderOf(folder_.path());
  std::filesystem::create_directories(journals);
  auto make = [&](const std::string& name, const std::string& bytes) {
    std::ofstream(journals + "/" + name, std::ios::binary) << bytes;
  };
  make("999999-1-00000000.jnl", "");
  make("999999-2-00000000.jnl", std::string(8192, '\0'));
  make("999999-3-00000000.jnl", "not a journal at all");
  const xbase::RecoveryReport report = xbase::RecoverJournals(folder_.path());
  EXPECT_EQ(report.restored, 0);
  ASSERT_EQ(report.kept.size(), 2u);
  EXPECT_NE(report.kept[0].find("999999-1-00000000.jnl"), std::string::npos) << report.kept[0];
  EXPECT_NE(report.kept[0].find("damaged"), std::string::npos) << report.kept[0];
  EXPECT_NE(report.kept[1].find("999999-3-00000000.jnl"), std::string::npos) << report.kept[1];
  EXPECT_EQ(JournalsIn(folder_.path()), 2);
  EXPECT_TRUE(Change(Tell)) << (g_told.empty() ? "" : g_told[0]);
  EXPECT_EQ(State(), kAfter);
}

// The bytes of the one journal left in the folder, and putting them back.
std::string JournalPath(const std::string& data) {
  for (const auto& e : std::filesystem::directory_iterator(xbase::JournalFolderOf(data)))
    if (e.path().extension() == ".jnl") return e.path().string();
  return {};
}
std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
void Write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}
size_t WrittenEnd(const std::string& bytes) {
  size_t end = bytes.size();
  while (end > 0 && bytes[end - 1] == '\0') --end;
  return end;
}

uint32_t Get32(const std::string& j, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(j[at + static_cast<size_t>(i)]);
  return v;
}
// How far the journal's header says its entries were on the disk before
// its change wrote anything.
size_t Sealed(const std::string& j) { return j.size() < 20 ? 0 : Get32(j, 16); }
// Where each entry of the journal starts, by the entries' own lengths.
std::vector<size_t> EntryStarts(const std::string& j) {
  std::vector<size_t> starts;
  for (size_t at = 20; at + 5 <= j.size() && (j[at] == 'R' || j[at] == 'A' || j[at] == 'W');) {
    starts.push_back(at);
    const size_t lengths = at + 5 + Get32(j, at + 1) + 8;
    if (lengths > j.size()) break;
    at = lengths + Get32(j, lengths - 4) + 4 + 2;
  }
  return starts;
}

// The writes of the change in order, true where it is a record's.
std::vector<bool> RecordWrites(const std::function<bool()>& body, const std::string& data) {
  const glass_testing::FolderSnapshot fresh(data);
  std::vector<bool> kinds;
  xbase::SetWriteHook([&](xbase::WriteKind kind, const std::string&) {
    kinds.push_back(kind == xbase::WriteKind::kRecord && !xbase::WriteNamesNothing());
    return xbase::Status::Ok();
  });
  EXPECT_TRUE(body());
  xbase::SetWriteHook({});
  fresh.restore();
  return kinds;
}

// The first write that names a record (a new row's placeholder names none,
// and no journal need stand before it), counted from 1.
int FirstNamingWrite(const std::vector<bool>& kinds) {
  const auto first = std::find(kinds.begin(), kinds.end(), true);
  return static_cast<int>(first - kinds.begin()) + 1;
}

// A journal damaged after it was written (a byte of one of its entries
// changed, or bytes cut out of them with written bytes after) is kept, not
// taken as a torn tail: nothing of it is put back, every table it names is
// refused for writing (a record's lock, a whole file's, an append) with a
// text naming the journal and the tables, until the setup tool's repair sets
// it aside. A tail cut short alone is its writer's death and rolls back.
TEST_F(CrashedChange, ADamagedJournalIsKeptAndItsTablesRefusedWhileATornTailRollsBack) {
  const auto body = [&] { return Change(nullptr); };
  const std::vector<bool> kinds = RecordWrites(body, folder_.path());
  ASSERT_GT(kinds.size(), 4u);
  // Killed before its last write: every entry is there, most records moved.
  const int late = static_cast<int>(kinds.size());
  auto at = [](const std::string& j, const std::string& what) {
    const size_t p = j.find(what);
    EXPECT_NE(p, std::string::npos) << what;
    return p == std::string::npos ? size_t{0} : p;
  };
  struct Case {
    const char* name;
    std::function<std::string(const std::string&)> damage;
    bool damaged;
  };
  const std::vector<Case> cases = {
      {"entry 1 flipped",
       [&](std::string j) {
         j[at(j, "ITEMS1") + 2] ^= 0x20;
         return j;
       },
       true},
      {"entry 2 flipped",
       [&](std::string j) {
         j[at(j, "HEAD1") + 1] ^= 0x01;
         return j;
       },
       true},
      {"entry 4 flipped",
       [&](std::string j) {
         j[at(j, "LINES2") + 3] ^= 0x40;
         return j;
       },
       true},
      {"the table name of entry 3 flipped",
       [&](std::string j) {
         j[at(j, "LINES.dbf")] ^= 0x01;
         return j;
       },
       true},
      {"the last entry flipped",
       [&](std::string j) {
         j[WrittenEnd(j) - 9] ^= 0x10;
         return j;
       },
       true},
      {"entry 2 cut with the rest after it", [&](std::string j) { return j.erase(at(j, "HEAD1"), 7); }, true},
      {"entry 1 cut with the rest after it", [&](std::string j) { return j.erase(at(j, "ITEMS1") - 3, 40); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const glass_testing::FolderSnapshot fresh(folder_.path());
    ASSERT_EQ(glass_testing::RunKilledAt(late, body), ChildEnd::kKilled);
    const std::string journal = JournalPath(folder_.path());
    ASSERT_FALSE(journal.empty());
    const std::string killed = StateAsLeft();
    Write(journal, c.damage(Bytes(journal)));
    const xbase::RecoveryReport report = xbase::RecoverJournals(folder_.path());
    EXPECT_EQ(report.restored, 0);
    ASSERT_EQ(report.kept.size(), 1u);
    const std::string& text = report.kept[0];
    EXPECT_NE(text.find(std::filesystem::path(journal).filename().string()), std::string::npos) << text;
    EXPECT_NE(text.find("damaged"), std::string::npos) << text;
    EXPECT_NE(text.find("glass-setup --repair"), std::string::npos) << text;
    for (const char* table : {"LINES.dbf", "ITEMS.dbf", "HEAD.dbf"})
      EXPECT_NE(text.find(table), std::string::npos) << text;
    EXPECT_EQ(JournalsIn(folder_.path()), 1) << "a damaged journal is kept";
    EXPECT_EQ(State(), killed) << "nothing of a damaged journal is put back";
    // Every table it names refused for writing, records it does not name too.
    xbase::Table lines, head;
    ASSERT_TRUE(lines.open(path("LINES")).ok() && head.open(path("HEAD")).ok());
    EXPECT_FALSE(lines.goTo(3) && lines.lockRecord());
    EXPECT_EQ(lines.status().message(), text);
    EXPECT_FALSE(head.lockFile());
    EXPECT_EQ(head.status().message(), text);
    EXPECT_FALSE(lines.append());
    EXPECT_EQ(lines.status().message(), text);
    lines.close();
    head.close();
    fresh.restore();
    std::filesystem::remove_all(xbase::JournalFolderOf(folder_.path()));
  }
  // Cut inside its entries with nothing after the cut, or to nothing: the
  // entries its header says were on the disk before the change wrote
  // anything do not all read back, so it was cut since, not torn by its
  // writer's death. Kept and told; what it still names is refused; the
  // repair sets it aside.
  struct Cut {
    std::string name;
    std::function<size_t(const std::vector<size_t>& sealedStarts, const std::string& j)> at;
    bool namesItems;  // entry 1, the item's, reads back
  };
  auto inside = [](size_t k) {
    return [k](const std::vector<size_t>& starts, const std::string& j) {
      const size_t end = k < starts.size() ? starts[k] : Sealed(j);
      return starts[k - 1] + (end - starts[k - 1]) / 2;
    };
  };
  std::vector<Cut> cuts = {
      {"at 0 bytes", [](const std::vector<size_t>&, const std::string&) { return size_t{0}; }, false},
      {"inside its header", [](const std::vector<size_t>&, const std::string&) { return size_t{13}; }, false},
      {"inside entry 1", inside(1), false},
      {"right after entry 1", [](const std::vector<size_t>& starts, const std::string&) { return starts[1]; }, true},
      {"inside entry 2", inside(2), true},
  };
  {
    const glass_testing::FolderSnapshot fresh(folder_.path());
    ASSERT_EQ(glass_testing::RunKilledAt(late, body), ChildEnd::kKilled);
    const std::string j = Bytes(JournalPath(folder_.path()));
    std::vector<size_t> starts = EntryStarts(j);
    std::erase_if(starts, [&](size_t at) { return at >= Sealed(j); });
    ASSERT_GE(starts.size(), 4u) << "the change's records are on the disk before its first write";
    for (size_t k : {starts.size() / 2, starts.size()})
      cuts.push_back({"inside entry " + std::to_string(k) + " of " + std::to_string(starts.size()), inside(k), true});
    fresh.restore();
    std::filesystem::remove_all(xbase::JournalFolderOf(folder_.path()));
  }
  // The same in a file a committed change of the process left, used again.
  const auto again = [&] { return Change(nullptr) && Change(nullptr); };
  const int lateAgain = static_cast<int>(RecordWrites(again, folder_.path()).size());
  for (const bool usedAgain : {false, true})
    for (const Cut& c : cuts) {
      SCOPED_TRACE("cut " + c.name + (usedAgain ? ", in a file used again" : ""));
      const glass_testing::FolderSnapshot fresh(folder_.path());
      ASSERT_EQ(usedAgain ? glass_testing::RunKilledAt(lateAgain, again) : glass_testing::RunKilledAt(late, body),
                ChildEnd::kKilled);
      const std::string journal = JournalPath(folder_.path());
      ASSERT_FALSE(journal.empty());
      const std::string killed = StateAsLeft();
      std::string j = Bytes(journal);
      if (usedAgain) {
        EXPECT_GT(Get32(j, 12), 0u) << "the file of the change before, used again";
      }
      std::vector<size_t> starts = EntryStarts(j);
      std::erase_if(starts, [&](size_t at) { return at >= Sealed(j); });
      j.resize(c.at(starts, j));
      Write(journal, j);
      const xbase::RecoveryReport report = xbase::RecoverJournals(folder_.path());
      EXPECT_EQ(report.restored, 0);
      ASSERT_EQ(report.kept.size(), 1u);
      const std::string& text = report.kept[0];
      EXPECT_NE(text.find(std::filesystem::path(journal).filename().string()), std::string::npos) << text;
      EXPECT_NE(text.find("damaged"), std::string::npos) << text;
      EXPECT_NE(text.find("glass-setup --repair"), std::string::npos) << text;
      EXPECT_EQ(JournalsIn(folder_.path()), 1) << "a cut journal is kept";
      EXPECT_EQ(State(), killed) << "nothing of a cut journal is put back";
      if (c.namesItems) {
        xbase::Table items;
        ASSERT_TRUE(items.open(path("ITEMS")).ok());
        EXPECT_FALSE(items.goTo(1) && items.lockRecord());
        EXPECT_EQ(items.status().message(), text);
      }
      const xbase::JournalRepair repair = xbase::RepairJournals(folder_.path());
      EXPECT_TRUE(repair.notDone.empty()) << repair.notDone[0];
      ASSERT_EQ(repair.done.size(), 1u);
      EXPECT_NE(repair.done[0].find("set aside"), std::string::npos) << repair.done[0];
      EXPECT_FALSE(std::filesystem::exists(journal));
      fresh.restore();
      std::filesystem::remove_all(xbase::JournalFolderOf(folder_.path()));
    }
  // Cut short in its last entry, ahead of a record's write that never came:
  // its writer died writing it. Cut in its check sum, or in its end mark,
  // whose first byte is then the last written. Only entries past what was
  // on the disk before the change's first write can be torn so; a cut
  // before that is damage.
  int torn = 0;
  for (int nth = 1; nth <= late; ++nth) {
    if (!kinds[static_cast<size_t>(nth - 1)]) continue;
    for (const size_t cut : {size_t{5}, size_t{1}}) {
      SCOPED_TRACE("a torn tail, killed at write " + std::to_string(nth) + ", " + std::to_string(cut) + " bytes cut");
      const glass_testing::FolderSnapshot fresh(folder_.path());
      ASSERT_EQ(glass_testing::RunKilledAt(nth, body), ChildEnd::kKilled);
      const std::string journal = JournalPath(folder_.path());
      ASSERT_FALSE(journal.empty());
      std::string j = Bytes(journal);
      const size_t end = WrittenEnd(j);
      for (size_t i = end - cut; i < j.size(); ++i) j[i] = '\0';
      Write(journal, j);
      const xbase::RecoveryReport report = xbase::RecoverJournals(folder_.path());
      if (end - cut < Sealed(j)) {
        EXPECT_EQ(report.kept.size(), 1u) << "a cut in what was durable before the first write is damage";
        EXPECT_EQ(report.restored, 0);
        fresh.restore();
        std::filesystem::remove_all(xbase::JournalFolderOf(folder_.path()));
        continue;
      }
      ++torn;
      EXPECT_TRUE(report.kept.empty()) << report.kept[0];
      EXPECT_EQ(report.restored, 1);
      EXPECT_EQ(State(), kBefore);
      EXPECT_EQ(JournalsIn(folder_.path()), 0);
      ExpectTagsSound();
      fresh.restore();
      std::filesystem::remove_all(xbase::JournalFolderOf(folder_.path()));
    }
  }
  EXPECT_GT(torn, 0) << "no cut fell past what was durable before the first write";
  // Its header zeros, its size kept: a file used again whose header never
  // reached the disk, removed as naming nothing, and its tables stay
  // writable.
  {
    const glass_testing::FolderSnapshot fresh(folder_.path());
    ASSERT_EQ(glass_testing::RunKilledAt(FirstNamingWrite(kinds), body), ChildEnd::kKilled);
    const std::string journal = JournalPath(folder_.path());
    ASSERT_FALSE(journal.empty());
    Write(journal, std::string(Bytes(journal).size(), '\0'));
    const xbase::RecoveryReport report = xbase::RecoverJournals(folder_.path());
    EXPECT_TRUE(report.kept.empty());
    EXPECT_EQ(JournalsIn(folder_.path()), 0);
    EXPECT_TRUE(Change(Tell)) << (g_told.empty() ? "" : g_told[0]);
    fresh.restore();
    std::filesystem::remove_all(xbase::JournalFolderOf(folder_.path()));
  }
}

// python3-dbf writing one of the tables, as another xBase program does.
std::string Peer(const std::string& args) {
  return glass_testing::CommandOutput("/usr/bin/python3 " + std::string(GLASS_SOURCE_DIR) +
                                      "/tests/helpers/pel2dll/peer_edit.py " + args + " 2>&1");
}

// A journal's file is used again by its process's next change. Should a
// power cut take that change's first flush in part, the earlier change's
// entries may still lie past its own: the header says how far, and they
// are not taken for damage there. A file kept for a next change whose
// process died goes, or rolls its change back when it became a journal
// again only in part.
TEST_F(CrashedChange, AJournalFileUsedAgainRollsBackOverTheEntriesOfTheChangeBeforeIt) {
  const auto body = [&] { return Change(nullptr); };
  const std::vector<bool> kinds = RecordWrites(body, folder_.path());
  ASSERT_GT(kinds.size(), 2u);
  const std::string journals = xbase::JournalFolderOf(folder_.path());
  // The journal of a change killed late (many digests), as an earlier
  // change's entries.
  std::string earlier;
  {
    const glass_testing::FolderSnapshot fresh(folder_.path());
    ASSERT_EQ(glass_testing::RunKilledAt(static_cast<int>(kinds.size()), body), ChildEnd::kKilled);
    earlier = Bytes(JournalPath(folder_.path()));
    fresh.restore();
    std::filesystem::remove_all(journals);
  }
  // A change's entries are summed from an epoch of its own; children made
  // by fork start from their parent's next, so the parent moves it on.
  { const xbase::ChangeJournal next; }
  const size_t earlierEnd = WrittenEnd(earlier);
  // The journal of a change killed at its first write of a record: its own entries,
  // then what is left of the earlier ones, the stale part as said.
  auto over = [&](uint32_t stale) {
    return [&, stale](const std::string& own) {
      const size_t end = WrittenEnd(own);
      EXPECT_LT(end, earlierEnd);
      std::string j = own.substr(0, end) + earlier.substr(end, earlierEnd - end);
      j.resize(std::max(own.size(), earlier.size()), '\0');
      for (int i = 0; i < 4; ++i) j[12 + static_cast<size_t>(i)] = static_cast<char>((stale >> (8 * i)) & 0xFF);
      return j;
    };
  };
  struct Case {
    const char* name;
    std::function<std::string(const std::string&)> bytes;
    const char* suffix;  // added to the journal's name
    bool kept;
  };
  const Case cases[] = {
      {"the earlier entries within the stale part", over(static_cast<uint32_t>(earlierEnd)), "", false},
      {"no stale part said", over(0), "", true},
      {"kept for a next change by a dead process", [](const std::string& own) { return own; }, ".idle", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const glass_testing::FolderSnapshot fresh(folder_.path());
    ASSERT_EQ(glass_testing::RunKilledAt(FirstNamingWrite(kinds), body), ChildEnd::kKilled);
    const std::string journal = JournalPath(folder_.path());
    ASSERT_FALSE(journal.empty());
    const std::string bytes = c.bytes(Bytes(journal));
    std::filesystem::remove(journal);
    Write(journal + c.suffix, bytes);
    const xbase::RecoveryReport report = xbase::RecoverJournals(folder_.path());
    EXPECT_EQ(report.kept.size(), c.kept ? 1u : 0u) << (report.kept.empty() ? "" : report.kept[0]);
    EXPECT_EQ(JournalsIn(folder_.path()), c.kept ? 1 : 0);
    if (!c.kept) {
      EXPECT_EQ(State(), kBefore);
    }
    fresh.restore();
    std::filesystem::remove_all(journals);
  }
  // A kept file of a dead process whose header is zeros goes.
  std::filesystem::create_directories(journals);
  Write(journals + "/999999-1-00000000.jnl.idle", std::string(8192, '\0'));
  EXPECT_TRUE(xbase::RecoverJournals(folder_.path()).kept.empty());
  EXPECT_FALSE(std::filesystem::exists(journals + "/999999-1-00000000.jnl.idle"));
  EXPECT_EQ(State(), kBefore);
}

// While a damaged journal is kept, a user refused a record, a file or an
// append of a table it names is told that the table waits on that journal
// and what to run, not that it is in use: the journal's own text the first
// time for the table, in the log as well, and in short after that.
TEST_F(CrashedChange, ARefusalWhileAJournalIsKeptNamesTheJournalAndTheRepairOncePerTable) {
  const auto body = [&] { return Change(nullptr); };
  const int late = static_cast<int>(RecordWrites(body, folder_.path()).size());
  ASSERT_EQ(glass_testing::RunKilledAt(late, body), ChildEnd::kKilled);
  const std::string journal = JournalPath(folder_.path());
  ASSERT_FALSE(journal.empty());
  std::string j = Bytes(journal);
  j[j.find("ITEMS1") + 2] ^= 0x20;
  Write(journal, j);
  const std::string name = std::filesystem::path(journal).filename().string();
  const std::string log = folder_.file("told.log");
  pel3dll::SetLogFilePath(log);
  struct Refusal {
    const char* table;
    std::function<void(xbase::Table&)> refused;  // tells through Tell
  };
  const Refusal refusals[] = {
      {"ITEMS",
       [](xbase::Table& t) {
         ASSERT_TRUE(t.goTo(1));
         const pel3dll::RecordEdit edit(t, pel3dll::EditMode::kLock, Tell);
         EXPECT_FALSE(edit);
       }},
      {"LINES",
       [](xbase::Table& t) {
         pel3dll::ScopedChange c(Tell, true);
         EXPECT_EQ(c.append(t), 0u);
       }},
      {"HEAD",
       [](xbase::Table& t) {
         pel3dll::ScopedChange c(Tell, true);
         EXPECT_FALSE(c.holdFile(t));
       }},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.table);
    xbase::Table t;
    ASSERT_TRUE(t.open(path(r.table)).ok());
    g_told.clear();
    r.refused(t);
    r.refused(t);
    ASSERT_EQ(g_told.size(), 2u);
    for (const std::string& text : g_told) {
      EXPECT_NE(text.find("File : " + std::string(r.table) + " waits on the kept change journal \"" + name + "\""),
                std::string::npos)
          << text;
      EXPECT_NE(text.find("glass-setup --repair"), std::string::npos) << text;
      EXPECT_EQ(text.find("In Use"), std::string::npos) << text;
    }
    EXPECT_NE(g_told[0].find("is damaged"), std::string::npos) << "the first time, the journal's own text";
    EXPECT_EQ(g_told[1].find("is damaged"), std::string::npos) << "after that, in short: " << g_told[1];
    EXPECT_NE(g_told[1].find("Run glass-setup --repair"), std::string::npos) << g_told[1];
    const std::string logged = Bytes(log);
    const size_t first = logged.find(g_told[0]);
    EXPECT_NE(first, std::string::npos) << logged;
    EXPECT_EQ(logged.find(g_told[0], first + 1), std::string::npos) << "logged once";
  }
  pel3dll::SetLogFilePath({});
}

// Between a kill and the next opening another program edits a record the
// dead change wrote, or deletes it and packs the table: nothing is put back
// over what it wrote (the journal knows what its change wrote), the journal
// is kept, and its tables are named and refused for writing.
TEST_F(CrashedChange, ARecordAnotherProgramChangedAfterTheKillIsNotPutBackAndTheJournalIsKept) {
  const auto body = [&] { return Change(nullptr); };
  const int late = static_cast<int>(RecordWrites(body, folder_.path()).size());
  struct Case {
    const char* name;
    std::string peer;   // what the other program does
    std::string after;  // LINES as it leaves it, kept
  };
  const std::vector<Case> cases = {
      {"a line edited", "set " + path("LINES") + " 1 NAME PEER", "PEER:"},
      {"the item edited", "set " + path("ITEMS") + " 1 NAME PEER", "ITEMS[PEER:"},
      {"a line deleted and the table packed", "pack " + path("LINES") + " 1", "LINES[LINES3:3:old text of 3 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const glass_testing::FolderSnapshot fresh(folder_.path());
    ASSERT_EQ(glass_testing::RunKilledAt(late, body), ChildEnd::kKilled);
    EXPECT_EQ(Peer(c.peer), "");
    const std::string peered = State();
    ASSERT_NE(peered.find(c.after), std::string::npos) << peered;
    const xbase::RecoveryReport report = xbase::RecoverJournals(folder_.path());
    EXPECT_EQ(report.restored, 0);
    ASSERT_EQ(report.kept.size(), 1u);
    const std::string& text = report.kept[0];
    EXPECT_NE(text.find("changed since by another program"), std::string::npos) << text;
    EXPECT_NE(text.find("LINES.dbf"), std::string::npos) << text;
    EXPECT_EQ(State(), peered) << "what the other program wrote stays";
    EXPECT_EQ(JournalsIn(folder_.path()), 1);
    xbase::Table items;
    ASSERT_TRUE(items.open(path("ITEMS")).ok());
    EXPECT_FALSE(items.goTo(1) && items.lockRecord());
    EXPECT_EQ(items.status().message(), text);
    items.close();
    // An exclusive opening for writing (a pack, a re-index, the browser)
    // never runs over it; a shared reader still reads the table.
    for (const char* name : {"LINES", "ITEMS", "HEAD"}) {
      xbase::Table sole;
      EXPECT_EQ(sole.open(path(name), {.shared = false}).message(), text) << name;
    }
    EXPECT_EQ(State(), peered);
    fresh.restore();
    std::filesystem::remove_all(xbase::JournalFolderOf(folder_.path()));
  }
  // Left alone by the other program, the same kill rolls back.
  ASSERT_EQ(glass_testing::RunKilledAt(late, body), ChildEnd::kKilled);
  const xbase::RecoveryReport report = xbase::RecoverJournals(folder_.path());
  EXPECT_TRUE(report.kept.empty());
  EXPECT_EQ(report.restored, 1);
  EXPECT_EQ(State(), kBefore);
}

// A process killed in the middle of an append that follows a commit (a
// history line after its change): once it is reaped, its record lock is
// gone with it, so the row it left pending is indexed as a dead writer's
// and every tag reads as a re-index makes it (a process that flushed its
// commit on threads of its own gave its locks back only a moment after).
TEST_F(CrashedChange, AnAppendKilledAfterACommitLeavesTagsThatMatchAReindex) {
  const auto body = [&] {
    if (!Change(Tell)) return false;
    xbase::Table head;
    return head.open(path("HEAD")).ok() && head.append() && head.fieldPut("NAME", runtime::Value("AFTER")) &&
           head.fieldPut("NOTE", runtime::Value("a note")) && head.commit().ok();
  };
  int writes = 0;
  {
    const glass_testing::FolderSnapshot fresh(folder_.path());
    glass_testing::RefusedWrites counted(0, false);
    ASSERT_TRUE(body());
    writes = counted.tried();
    fresh.restore();
  }
  int changeWrites = 0;
  {
    const glass_testing::FolderSnapshot fresh(folder_.path());
    glass_testing::RefusedWrites counted(0, false);
    ASSERT_TRUE(Change(Tell));
    changeWrites = counted.tried();
    fresh.restore();
  }
  ASSERT_GT(writes, changeWrites + 1);
  for (int nth = changeWrites + 1; nth <= writes; ++nth) {
    SCOPED_TRACE("killed at write " + std::to_string(nth));
    const glass_testing::FolderSnapshot fresh(folder_.path());
    ASSERT_EQ(glass_testing::RunKilledAt(nth, body), ChildEnd::kKilled);
    EXPECT_EQ(JournalsIn(folder_.path()), 0);
    EXPECT_EQ(glass_testing::FolderTagFaults(folder_.path()), "");
    fresh.restore();
  }
}

// A change that takes records as it goes, as a save that appends its lines
// and then finds what they sum into: `appends` lines of 10 appended first
// (the change's first writes), then line 1 (1 -> 11), the item and the
// header locked after writing began.
bool TakenAsItGoes(const std::function<std::string(const std::string&)>& path, int appends, pel3dll::EditTeller tell) {
  xbase::Table lines, items, head;
  if (!lines.open(path("LINES")).ok() || !items.open(path("ITEMS")).ok() || !head.open(path("HEAD")).ok()) return false;
  pel3dll::ScopedChange c(tell);
  for (int i = 1; i <= appends; ++i) {
    const uint32_t added = c.append(lines);
    c.put(lines, added, "NAME", runtime::Value("ADDED" + std::to_string(i)));
    c.put(lines, added, "CODE", runtime::Value(10));
  }
  const uint32_t one = c.lock(lines, 1);
  c.put(lines, one, "CODE", runtime::Value(11));
  c.put(lines, one, "NOTE", runtime::Value("new text"));
  const uint32_t item = c.lock(items, 1, Rank::kItem);
  const uint32_t top = c.lock(head, 1, Rank::kHeader);
  const int sum = 6 + 10 + 10 * appends;
  c.put(items, item, "CODE", runtime::Value(sum));
  c.put(head, top, "CODE", runtime::Value(sum));
  return c.commit();
}

// Killed at each write of a change whose records are taken after its first
// writes (each waits on the disk only before its own record is written):
// still before or after, never between.
TEST_F(CrashedChange, AKillAtEveryWriteOfAChangeTakingRecordsAsItGoesLeavesItWholeOrNotAtAll) {
  const auto paths = [&](const std::string& name) { return path(name); };
  std::string after;
  {
    const glass_testing::FolderSnapshot fresh(folder_.path());
    ASSERT_TRUE(TakenAsItGoes(paths, 3, Tell)) << (g_told.empty() ? "" : g_told[0]);
    after = State();
    fresh.restore();
  }
  ASSERT_NE(after.find("ADDED3:10:"), std::string::npos) << after;
  glass_testing::KillTable t;
  t.folder = folder_.path();
  t.op = [&] { return TakenAsItGoes(paths, 3, nullptr); };
  t.check = [&] {
    EXPECT_EQ(State(), kBefore);
    ExpectSumsHold();
    ExpectTagsSound();
  };
  t.state = [&] { return State(); };
  const glass_testing::KillRun run = glass_testing::KillAtEveryWrite(t);
  EXPECT_TRUE(run.finished);
  EXPECT_EQ(run.after, after);
  EXPECT_GT(run.killed, 10);
}

// A record taken once the change has begun writing waits on the disk only
// before its own record is written: a write of another record whose bytes
// are on the disk already waits on nothing, and the taken record's write
// comes after a flush of the journal.
TEST_F(CrashedChange, ARecordTakenAfterTheFirstWriteIsFlushedBeforeItsOwnWriteAndNoOtherWaitsOnIt) {
  struct Event {
    char what;  // 'f' a flush, 'w' a record's write, 't' the late record taken
    std::string file;
  };
  std::mutex mutex;
  std::vector<Event> events;
  xbase::SetWriteHook([&](xbase::WriteKind kind, const std::string& file) {
    std::lock_guard<std::mutex> lock(mutex);
    if (kind == xbase::WriteKind::kRecord) events.push_back({'w', file});
    return xbase::Status::Ok();
  });
  xbase::SetFlushObserver([&](const std::string& file) {
    std::lock_guard<std::mutex> lock(mutex);
    events.push_back({'f', file});
  });
  bool saved = false;
  {
    xbase::Table lines, items, head;
    ASSERT_TRUE(lines.open(path("LINES")).ok() && items.open(path("ITEMS")).ok() && head.open(path("HEAD")).ok());
    pel3dll::ScopedChange c(Tell);
    const uint32_t item = c.lock(items, 1, Rank::kItem);
    const uint32_t top = c.lock(head, 1, Rank::kHeader);
    c.put(head, top, "CODE", runtime::Value(16));
    const uint32_t added = c.append(lines);  // the change's first write
    c.put(lines, added, "CODE", runtime::Value(10));
    (void)lines.commit();  // the appended row written
    const uint32_t two = c.lock(lines, 2);
    {
      std::lock_guard<std::mutex> lock(mutex);
      events.push_back({'t', ""});
    }
    (void)head.commit();  // a record whose bytes were flushed with the journal's first
    c.put(lines, two, "CODE", runtime::Value(2));
    c.put(items, item, "CODE", runtime::Value(16));
    saved = c.commit();
  }
  xbase::SetFlushObserver({});
  xbase::SetWriteHook({});
  ASSERT_TRUE(saved) << (g_told.empty() ? "" : g_told[0]);
  EXPECT_EQ(State(),
            "LINES[LINES1:1:old text of 1 LINES2:2:old text of 2 LINES3:3:old text of 3 :10: ] "
            "ITEMS[ITEMS1:16:old text of 1 ] HEAD[HEAD1:16:old text of 1 ] ");
  const auto journal = [](const Event& e) { return e.what == 'f' && e.file.ends_with(".jnl"); };
  size_t taken = 0;
  while (taken < events.size() && events[taken].what != 't') ++taken;
  ASSERT_LT(taken, events.size());
  size_t headWrite = taken + 1;
  while (headWrite < events.size() && !(events[headWrite].what == 'w' && events[headWrite].file == path("HEAD")))
    ++headWrite;
  ASSERT_LT(headWrite, events.size()) << "the header was not written";
  for (size_t i = taken; i < headWrite; ++i)
    EXPECT_FALSE(journal(events[i])) << "the header's write waited on the journal of a record it is not";
  size_t linesWrite = headWrite + 1;
  while (linesWrite < events.size() && !(events[linesWrite].what == 'w' && events[linesWrite].file == path("LINES")))
    ++linesWrite;
  ASSERT_LT(linesWrite, events.size()) << "line 2 was not written";
  bool flushed = false;
  for (size_t i = taken; i < linesWrite; ++i) flushed = flushed || journal(events[i]);
  EXPECT_TRUE(flushed) << "line 2 was written before its bytes before the change were on the disk";
}

// Between a kill after the change's appends and the next opening, another
// program appends a row of its own past them: the roll-back deletes the
// change's rows alone and the other program's row stays as it wrote it.
TEST_F(CrashedChange, ARowAnotherProgramAppendedAfterTheKillStaysWhenTheChangeIsPutBack) {
  const auto paths = [&](const std::string& name) { return path(name); };
  const auto body = [&] { return TakenAsItGoes(paths, 2, nullptr); };
  const std::vector<bool> kinds = RecordWrites(body, folder_.path());
  // Killed at its last write: both rows appended and written, nothing committed.
  const int late = static_cast<int>(kinds.size());
  ASSERT_EQ(glass_testing::RunKilledAt(late, body), ChildEnd::kKilled);
  const std::string killed = StateAsLeft();
  ASSERT_NE(killed.find("ADDED2:10:"), std::string::npos) << killed;
  EXPECT_EQ(Peer("append " + path("LINES") + " 0 NAME PEER"), "");
  const xbase::RecoveryReport report = xbase::RecoverJournals(folder_.path());
  EXPECT_TRUE(report.kept.empty()) << report.kept[0];
  EXPECT_EQ(report.restored, 1);
  EXPECT_EQ(JournalsIn(folder_.path()), 0);
  EXPECT_EQ(State(),
            "LINES[LINES1:1:old text of 1 LINES2:2:old text of 2 LINES3:3:old text of 3 PEER:0: ] "
            "ITEMS[ITEMS1:6:old text of 1 ] HEAD[HEAD1:6:old text of 1 ] ");
  xbase::Table lines;
  ASSERT_TRUE(lines.open(path("LINES")).ok());
  EXPECT_EQ(lines.recCount(), 6u) << "the rows stay where they are, the change's deleted";
}

// A record that crosses a page boundary can be cut there by its writer's
// death (the kernel looks for a fatal signal before each page it copies):
// its first page's part as the change wrote it, the rest as before. The
// journal knows such a record as the change's own and puts it back, where
// it would take it for another program's change and keep the journal.
TEST_F(CrashedChange, ARecordCutAtAPageBoundaryByTheKillIsPutBack) {
  xbase::TableSpec spec;
  spec.fields = {{"A", 'C', 20, 0}, {"B", 'C', 250, 0}, {"C", 'C', 250, 0}, {"D", 'C', 250, 0}, {"E", 'C', 230, 0}};
  spec.indexes = {{"", {{"A", "A", "", false, false}}}};
  const std::string wide = folder_.file("WIDE.dbf");
  ASSERT_TRUE(xbase::Table::Create(wide, spec).ok());
  uint64_t header = 0, length = 0;
  {
    xbase::Table t;
    ASSERT_TRUE(t.open(wide).ok());
    for (int i = 1; i <= 6; ++i) {
      ASSERT_TRUE(t.append());
      ASSERT_TRUE(t.fieldPut("A", runtime::Value("row " + std::to_string(i))));
      ASSERT_TRUE(t.fieldPut("E", runtime::Value("old tail " + std::to_string(i))));
      ASSERT_TRUE(t.unlock());
    }
    const std::string file = Bytes(wide);
    header = static_cast<unsigned char>(file[8]) | static_cast<unsigned>(static_cast<unsigned char>(file[9])) << 8;
    length = static_cast<unsigned char>(file[10]) | static_cast<unsigned>(static_cast<unsigned char>(file[11])) << 8;
  }
  // The first record that crosses a page boundary, and where it does.
  const uint64_t page = static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
  uint32_t rec = 0;
  for (uint32_t r = 1; r <= 6 && rec == 0; ++r)
    if ((header + (r - 1) * length) % page + length > page) rec = r;
  ASSERT_NE(rec, 0u);
  const uint64_t at = header + (rec - 1) * length;
  const uint64_t cut = page - at % page;
  const std::string before = Bytes(wide).substr(at, length);

  std::fflush(nullptr);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // At the first index write after the record's: the record's part past
    // the boundary put back as it was, and the writer killed.
    auto recordWritten = std::make_shared<bool>(false);
    xbase::SetWriteHook([&, recordWritten](xbase::WriteKind kind, const std::string& file) {
      if (kind == xbase::WriteKind::kRecord && file == wide) *recordWritten = true;
      if (kind == xbase::WriteKind::kIndex && *recordWritten) {
        const int fd = ::open(wide.c_str(), O_WRONLY);
        if (fd < 0 || ::pwrite(fd, before.data() + cut, length - cut, static_cast<off_t>(at + cut)) < 0) ::_exit(4);
        ::raise(SIGKILL);
      }
      return xbase::Status::Ok();
    });
    xbase::Table t;
    if (!t.open(wide).ok()) ::_exit(2);
    pel3dll::ScopedChange c(nullptr);
    const uint32_t held = c.lock(t, rec);
    const bool ok = held != 0 && c.put(t, held, "A", runtime::Value("new head")) &&
                    c.put(t, held, "E", runtime::Value(std::string(230, 'N'))) && c.commit();
    ::_exit(ok ? 0 : 3);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended with " << status;
  const std::string cutRecord = Bytes(wide).substr(at, length);
  ASSERT_NE(cutRecord, before);
  ASSERT_EQ(cutRecord.substr(cut), before.substr(cut)) << "the part past the boundary is as before";
  ASSERT_NE(cutRecord.substr(0, cut), before.substr(0, cut)) << "the part before it as the change wrote it";

  const xbase::RecoveryReport report = xbase::RecoverJournals(folder_.path());
  EXPECT_TRUE(report.kept.empty()) << report.kept[0];
  EXPECT_EQ(report.restored, 1);
  EXPECT_EQ(JournalsIn(folder_.path()), 0);
  EXPECT_EQ(Bytes(wide).substr(at, length), before);
  TempFolder scratch;
  EXPECT_EQ(xbase::testing::TagFaults(wide, scratch), "");
}

}  // namespace scoped_change_crash_test
