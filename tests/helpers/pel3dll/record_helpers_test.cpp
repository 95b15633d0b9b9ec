/*
 * Runs the lock, append, release and scoped edit helpers against a holder that is either a second
 * table in this process or a forked child. Each entry of kLockCases pairs a helper with the hold
 * that blocks it and the log line it must leave; PauseWatch counts the pauses between tries and
 * can free the hold at a chosen one. A helper that succeeds keeps its lock until WebDbRelease
 * commits, unlocks and resumes notification. Children leave through _exit, and the parent judges
 * them by their exit code.
 */
#include "helpers/pel3dll/web_record.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

#include "../helpers_fixture.h"

namespace {

// Every append or lock is tried exactly 20 times: the count is the rule
// itself, not whatever the helpers happen to use.
constexpr int kTwentyTries = 20;

using helpers_testing::LogCapture;
using helpers_testing::MakeClients;
using helpers_testing::NotifyCounter;
using helpers_testing::Open;
using helpers_testing::PauseWatch;
using helpers_testing::TempFolder;

// What the other workstation holds so that the helper under test meets contention.
enum class Hold { kRecord1, kFile };

// hold is what the other side must take for the helper to be refused. suspends tells whether
// notification is off after a success; after a failure it is on for every helper.
struct LockCase {
  const char* name;
  std::function<bool(xbase::Table&)> helper;
  Hold hold;
  const char* logLine;
  bool suspends;
};

// One locked record is enough to refuse a lock on the whole file, so the file lock cases hold only
// record 1. The append cases hold the file.
const LockCase kLockCases[] = {
    {"WebRecLockNS", [](xbase::Table& t) { return pel3dll::WebRecLockNS(t); }, Hold::kRecord1,
     "Unable to Lock Record - File : CLIENTS: Record In Use", false},
    {"WebRecLockS", [](xbase::Table& t) { return pel3dll::WebRecLockS(t); }, Hold::kRecord1,
     "Unable to Lock Record - File : CLIENTS: Record In Use", true},
    {"WebFileLockNS", [](xbase::Table& t) { return pel3dll::WebFileLockNS(t); }, Hold::kRecord1,
     "Unable to Lock File - File : CLIENTS is Already in Use", false},
    {"WebFileLockS", [](xbase::Table& t) { return pel3dll::WebFileLockS(t); }, Hold::kRecord1,
     "Unable to Lock File - File : CLIENTS is Already in Use", true},
    {"WebAddRecNS", [](xbase::Table& t) { return pel3dll::WebAddRecNS(t); }, Hold::kFile,
     "Unable to Add Record - File : CLIENTS is Already in Use", false},
    {"WebAddRecS", [](xbase::Table& t) { return pel3dll::WebAddRecS(t); }, Hold::kFile,
     "Unable to Add Record - File : CLIENTS is Already in Use", true},
};

// An ASSERT returns from the function it stands in, which is why this returns void. A failure here
// is recorded but does not stop the calling test.
void TakeHold(xbase::Table& holder, Hold hold) {
  if (hold == Hold::kFile) {
    ASSERT_TRUE(holder.lockFile());
  } else {
    ASSERT_TRUE(holder.goTo(1));
    ASSERT_TRUE(holder.lockRecord());
  }
}

// Looks at both record locks and the file lock, so one check serves helpers of either sort.
bool HoldsNothing(const xbase::Table& t) { return t.lockedRecords().empty() && !t.fileLocked(); }

TEST(WebRecordHelpers, ContentionInThisProcessFailsAfterTwentyTriesWithOneLogLine) {
  for (const LockCase& c : kLockCases) {
    TempFolder folder;
    LogCapture log(folder);
    std::string path = MakeClients(folder);
    xbase::Table mine, holder;
    Open(mine, path);
    Open(holder, path);
    TakeHold(holder, c.hold);
    PauseWatch watch;

    EXPECT_FALSE(c.helper(mine)) << c.name;
    // Pauses fall between tries and none follows the last, so twenty tries make 19 pauses.
    EXPECT_EQ(watch.pauses() + 1, kTwentyTries) << c.name << ": every try was made";
    EXPECT_EQ(log.lines(), std::vector<std::string>{c.logLine}) << c.name;
    EXPECT_FALSE(mine.notificationSuspended()) << c.name << ": nothing suspended on failure";
    EXPECT_TRUE(HoldsNothing(mine)) << c.name;
    // MakeClients starts the table with three records, so a refused append must leave no blank row
    // behind.
    EXPECT_EQ(mine.recCount(), 3u) << c.name << ": no record appended";
  }
}

TEST(WebRecordHelpers, LockFreedBeforeTheTwentiethTrySucceeds) {
  for (const LockCase& c : kLockCases) {
    TempFolder folder;
    LogCapture log(folder);
    std::string path = MakeClients(folder);
    xbase::Table mine, holder;
    Open(mine, path);
    Open(holder, path);
    // The holder locks record 1, so the record helpers only meet it when this table stands there
    // too.
    ASSERT_TRUE(mine.goTo(1));
    TakeHold(holder, c.hold);
    PauseWatch watch;
    // The hold goes in the 19th pause, just before the last try. One try fewer in the helper and
    // this case would fail.
    watch.at(kTwentyTries - 1, [&] { holder.unlock(); });

    EXPECT_TRUE(c.helper(mine)) << c.name;
    EXPECT_EQ(watch.pauses(), kTwentyTries - 1) << c.name << ": the 20th try took it";
    EXPECT_TRUE(log.lines().empty()) << c.name;
    EXPECT_EQ(mine.notificationSuspended(), c.suspends) << c.name;
    EXPECT_FALSE(HoldsNothing(mine)) << c.name;
    EXPECT_TRUE(pel3dll::WebDbRelease(mine)) << c.name;
    EXPECT_TRUE(HoldsNothing(mine)) << c.name;
    EXPECT_FALSE(mine.notificationSuspended()) << c.name << ": the release resumes notification";
  }
}

TEST(WebRecordHelpers, FailureOtherThanContentionEndsTheTriesAtOnce) {
  TempFolder folder;
  LogCapture log(folder);
  // A table that was never opened cannot be locked however long one waits, so the helper gives up
  // without a pause and logs once.
  xbase::Table closed;
  PauseWatch watch;
  EXPECT_FALSE(pel3dll::WebRecLockNS(closed));
  EXPECT_EQ(watch.pauses(), 0);
  EXPECT_EQ(log.lines().size(), 1u);
}

// A pipe pair to a child process that holds a lock until told to let go.
class OtherWorkstation {
 public:
  // The child writes H once it has the lock, or X if it could not get it, then blocks until a byte
  // arrives, unlocks and answers R. The constructor returns only after reading the first letter,
  // so the lock is in place before the test goes on.
  OtherWorkstation(const std::string& path, Hold hold) {
    int toChild[2], toParent[2];
    EXPECT_EQ(::pipe(toChild), 0);
    EXPECT_EQ(::pipe(toParent), 0);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(toChild[1]);
      ::close(toParent[0]);
      // The table is opened in the child itself, so its locks belong to another process than those
      // of the table under test.
      xbase::Table t;
      bool held = t.open(path).ok() && (hold == Hold::kFile ? t.lockFile() : (t.goTo(1) && t.lockRecord()));
      char c = held ? 'H' : 'X';
      // _exit skips the destructors and exit handlers inherited from the parent, so the child does
      // not clean up what the parent still uses. Codes 2 to 4 tell which step of the exchange
      // broke.
      if (::write(toParent[1], &c, 1) != 1) ::_exit(2);
      if (::read(toChild[0], &c, 1) != 1) ::_exit(3);
      t.unlock();
      c = 'R';
      if (::write(toParent[1], &c, 1) != 1) ::_exit(4);
      ::_exit(0);
    }
    ::close(toChild[0]);
    ::close(toParent[1]);
    toChild_ = toChild[1];
    fromChild_ = toParent[0];
    char c = 0;
    EXPECT_EQ(::read(fromChild_, &c, 1), 1);
    EXPECT_EQ(c, 'H') << "the other workstation holds its lock";
  }
  // Tells the child to unlock and waits until it has.
  void release() {
    // The destructor calls this again. By then the child may have ended, and writing to a pipe
    // without a reader would raise SIGPIPE.
    if (released_) return;
    released_ = true;
    char c = 'U';
    EXPECT_EQ(::write(toChild_, &c, 1), 1);
    EXPECT_EQ(::read(fromChild_, &c, 1), 1);
    EXPECT_EQ(c, 'R');
  }
  ~OtherWorkstation() {
    // The child is blocked in its read until it is told to let go, so waiting for it first would
    // never end.
    release();
    int status = 0;
    ::waitpid(pid_, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ::close(toChild_);
    ::close(fromChild_);
  }

 private:
  pid_t pid_ = -1;
  int toChild_ = -1;
  int fromChild_ = -1;
  bool released_ = false;
};

TEST(WebRecordHelpers, AnotherProcessHoldingTheLock) {
  for (const LockCase& c : kLockCases) {
    TempFolder folder;
    LogCapture log(folder);
    std::string path = MakeClients(folder);
    xbase::Table mine;
    Open(mine, path);
    ASSERT_TRUE(mine.goTo(1));
    {
      // The block ends the child before the release is checked below, so its exit code is tested
      // for each helper.
      OtherWorkstation other(path, c.hold);
      PauseWatch watch;
      EXPECT_FALSE(c.helper(mine)) << c.name;
      EXPECT_EQ(watch.pauses() + 1, kTwentyTries) << c.name;
      EXPECT_EQ(log.lines(), std::vector<std::string>{c.logLine}) << c.name;
      EXPECT_TRUE(HoldsNothing(mine)) << c.name;

      // The child lets go in the pause after the fifth try of this second call, and release()
      // waits for its answer, so the lock is gone before the sixth try.
      watch.at(5, [&] { other.release(); });
      EXPECT_TRUE(c.helper(mine)) << c.name << ": taken once the other lets go";
      EXPECT_EQ(watch.lastTriesMade(), 5) << c.name;
    }
    EXPECT_TRUE(pel3dll::WebDbRelease(mine, xbase::kNotifyRecordChange)) << c.name;
    EXPECT_TRUE(HoldsNothing(mine)) << c.name;
  }
}

TEST(WebRecordHelpers, RealPauseBetweenTriesLetsShortContentionThrough) {
  // No PauseWatch here: the helper really sleeps between its tries.
  TempFolder folder;
  LogCapture log(folder);
  std::string path = MakeClients(folder);
  xbase::Table mine;
  Open(mine, path);
  ASSERT_TRUE(mine.goTo(1));
  pid_t child = ::fork();
  if (child == 0) {
    xbase::Table t;
    if (!t.open(path).ok() || !t.goTo(1)) ::_exit(1);
    // The probe below takes the record for a moment at a time: try again
    // until this side has it, however slowly a loaded machine starts it.
    bool held = false;
    for (int i = 0; i < 5000 && !(held = t.lockRecord()); ++i) ::usleep(1000);
    if (!held) ::_exit(1);
    ::usleep(200 * 1000);  // four pauses' worth
    t.unlock();
    ::_exit(0);
  }
  // Wait until the child holds the record.
  xbase::Table probe;
  Open(probe, path);
  ASSERT_TRUE(probe.goTo(1));
  bool childHolds = false;
  // A refused lock means that the child has the record. When the probe gets it instead, it must
  // give it back before sleeping, or the child could never take it.
  for (int i = 0; i < 5000 && !(childHolds = !probe.lockRecord()); ++i) {
    probe.unlock();
    ::usleep(1000);
  }
  ASSERT_TRUE(childHolds) << "the other process never took the record";
  // Nineteen pauses of 50 ms allow about 950 ms of trying, well beyond the 200 ms the child keeps
  // its lock.
  EXPECT_TRUE(pel3dll::WebRecLockNS(mine)) << "50 ms pauses outlast a lock held for 200 ms";
  EXPECT_TRUE(log.lines().empty());
  EXPECT_TRUE(pel3dll::WebDbRelease(mine));
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(WebDbRelease, NotifiesOnceAfterTheUnlockOnlyWhenAKindIsGiven) {
  struct Case {
    const char* name;
    std::optional<int> kind;
    std::vector<int> sent;
  };
  // A kind of 0 counts as none given, so both of the first two cases send nothing.
  const Case cases[] = {
      {"no kind", std::nullopt, {}},
      {"kind 0", 0, {}},
      {"kind 10", xbase::kNotifyFileChange, {xbase::kNotifyFileChange}},
      {"kind 3", xbase::kNotifyRecordChange, {xbase::kNotifyRecordChange}},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    std::string path = MakeClients(folder);
    xbase::Table t;
    Open(t, path);
    ASSERT_TRUE(t.goTo(2));
    ASSERT_TRUE(pel3dll::WebRecLockS(t));
    ASSERT_TRUE(t.fieldPut("NAME", runtime::Value("changed")));
    // Attached after the lock and the change, so it records only what the release sends. It is
    // detached again because it is destroyed before the table that holds its address.
    NotifyCounter counter;
    t.attach(&counter);
    EXPECT_TRUE(pel3dll::WebDbRelease(t, c.kind)) << c.name;
    t.detach(&counter);
    EXPECT_EQ(counter.codes, c.sent) << c.name;
    EXPECT_FALSE(t.notificationSuspended()) << c.name;
    // A second table reads the change back from the file and can lock the record, which shows both
    // the commit and the unlock from outside.
    xbase::Table other;
    Open(other, path);
    ASSERT_TRUE(other.goTo(2));
    EXPECT_EQ(runtime::AllTrim(other.fieldGet("NAME").text()), "changed") << c.name << ": committed";
    EXPECT_TRUE(other.lockRecord()) << c.name << ": released";
  }
}

// A commit that fails: a memo that would grow the memo file past the size
// limit of the process. Run in a child process, which keeps the limit to itself.
TEST(WebDbRelease, FailedCommitIsLoggedAndStillReleases) {
  TempFolder folder;
  LogCapture log(folder);
  std::string path = MakeClients(folder);
  pid_t child = ::fork();
  if (child == 0) {
    // By default SIGXFSZ would kill the child at the first write past the limit. Ignored, it lets
    // the write fail with an error that the commit can report.
    std::signal(SIGXFSZ, SIG_IGN);
    xbase::Table t;
    if (!t.open(path).ok() || !t.goTo(1) || !pel3dll::WebRecLockS(t)) ::_exit(10);
    // The limit is 64 KiB and the memo 256 KiB. It is set only after the table is open and locked,
    // and the fieldPut below still has to succeed, so the failure falls in the commit.
    struct rlimit limit = {64 * 1024, 64 * 1024};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(11);
    if (!t.fieldPut("NOTES", runtime::Value(std::string(256 * 1024, 'x')))) ::_exit(12);
    bool released = pel3dll::WebDbRelease(t, xbase::kNotifyFileChange);
    if (released) ::_exit(13);
    if (t.notificationSuspended()) ::_exit(14);
    xbase::Table other;
    if (!other.open(path).ok() || !other.goTo(1) || !other.lockRecord()) ::_exit(15);
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "10 setup, 13 reported success, 14 still suspended, 15 still locked";
  std::vector<std::string> lines = log.lines();
  ASSERT_FALSE(lines.empty());
  // rfind from position 0 tests the start of the line only, since the text after it depends on the
  // error.
  EXPECT_EQ(lines[0].rfind("CLIENTS - Commit Failed : File error:", 0), 0u) << lines[0];
}

// The logging scoped edit tells in the log what the interactive one shows
// in a box, and undoes what it could not commit.
TEST(WebRecordEdit, ARefusalIsOneLogLineAndNothingStays) {
  TempFolder folder;
  LogCapture log(folder);
  // The pause does nothing, so the refused tries take no time. It is process-wide and is put back
  // below.
  pel3dll::SetLockPause([](int) {});
  std::string path = MakeClients(folder);
  xbase::Table t;
  ASSERT_TRUE(t.open(path).ok());
  xbase::Table other;
  ASSERT_TRUE(other.open(path).ok());
  ASSERT_TRUE(other.goTo(1));
  ASSERT_TRUE(other.lockRecord());
  ASSERT_TRUE(t.goTo(1));
  {
    pel3dll::WebRecordEdit refused(t, pel3dll::EditMode::kLock);
    EXPECT_FALSE(refused);
  }
  other.unlock();
  ASSERT_TRUE(t.goTo(2));
  {
    // NAME is accepted and the number for CODE is not, and after one refused put the commit
    // refuses too. The end of the block then undoes NAME as well and frees the record.
    pel3dll::WebRecordEdit edit(t, pel3dll::EditMode::kLock);
    ASSERT_TRUE(edit);
    EXPECT_TRUE(edit.put("NAME", runtime::Value("changed")));
    EXPECT_FALSE(edit.put("CODE", runtime::Value(12345678)));
    EXPECT_FALSE(edit.commit());
  }
  pel3dll::SetLockPause({});
  const std::vector<std::string> lines = log.lines();
  // One line for the refused lock and one for the refused put: the failed commit adds none of its
  // own.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("Unable to Lock Record - File : CLIENTS: Record In Use"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("too wide for field CODE"), std::string::npos) << lines[1];
  ASSERT_TRUE(other.goTo(2));
  EXPECT_EQ(runtime::AllTrim(other.fieldGet("NAME").text()), "row2") << "the refused change is undone";
  EXPECT_TRUE(other.lockRecord()) << "released";
}

}  // namespace
