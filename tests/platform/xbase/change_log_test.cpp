// The change ring under several writers at once: processes noting
// together, a writer killed in the middle of its note, a reader racing
// writers round the ring, a file made by an earlier build, and a writer
// that takes only the file lock as earlier builds do.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <vector>

#include "platform/xbase/change_log.h"
#include "tests/platform/xbase/table_test_util.h"

namespace xbase {
namespace {

using testing::TempDir;

constexpr uint32_t kCap = ChangeLog::kCapacity;
constexpr off_t kEntriesAt = 64;
constexpr off_t kRingEnd = kEntriesAt + off_t{kCap} * 4;

// Runs body in a child process, which dies with the test; returns its pid.
pid_t Spawn(const std::function<void()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    body();
    ::_exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  return pid;
}

int ExitOf(pid_t pid) {
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void Kill(pid_t pid) {
  ::kill(pid, SIGKILL);
  (void)ExitOf(pid);
}

// A note that hangs fails the test program rather than the whole run.
struct Watchdog {
  explicit Watchdog(unsigned seconds) { ::alarm(seconds); }
  ~Watchdog() { ::alarm(0); }
};

// A writer stopped at one step of its note, until killed.
int stopAt = 0;
int tellFd = -1;
void StopAtStep(int step) {
  if (step != stopAt) return;
  const char c = 's';
  (void)!::write(tellFd, &c, 1);
  for (;;) ::pause();
}

// A child noting r that stops at step; returns once it stands there.
pid_t NoteAndStop(const std::string& dbf, uint32_t r, int step) {
  int fds[2];
  if (::pipe(fds) != 0) return -1;
  const pid_t pid = Spawn([&] {
    ::close(fds[0]);
    stopAt = step;
    tellFd = fds[1];
    ChangeLog::SetNoteStepHook(StopAtStep);
    ChangeLog log;
    log.bind(dbf);
    log.note(r);
    ::_exit(3);  // never reached: the hook stops it
  });
  ::close(fds[1]);
  char c = 0;
  const bool there = ::read(fds[0], &c, 1) == 1;
  ::close(fds[0]);
  if (!there) {
    Kill(pid);
    return -1;
  }
  return pid;
}

std::vector<uint32_t> Since(ChangeLog& log, uint64_t from, bool* whole, uint64_t* to = nullptr) {
  std::vector<uint32_t> rows;
  uint64_t end = 0;
  *whole = log.since(from, &end, &rows);
  if (to != nullptr) *to = end;
  return rows;
}

std::vector<uint32_t> Range(uint32_t first, uint32_t last) {
  std::vector<uint32_t> v;
  for (uint32_t r = first; r <= last; ++r) v.push_back(r);
  return v;
}

TEST(ChangeLogWriters, ManyProcessesNotingAtOnceLoseNoEntryAndDoubleNone) {
  constexpr uint32_t kWriters = 8;
  constexpr uint32_t kEach = 7000;  // all of them fit in the ring
  TempDir dir;
  const std::string dbf = dir.file("t.dbf");
  int go[2];
  ASSERT_EQ(::pipe(go), 0);
  std::vector<pid_t> pids;
  for (uint32_t w = 0; w < kWriters; ++w) {
    // Each child makes the ring itself if it is first: they race for that too.
    pids.push_back(Spawn([&, w] {
      ::close(go[1]);
      char c;
      (void)!::read(go[0], &c, 1);  // all start together, when the pipe closes
      ChangeLog log;
      log.bind(dbf);
      for (uint32_t i = 0; i < kEach; ++i) log.note(w * kEach + i + 1);
    }));
  }
  ::close(go[0]);
  ::close(go[1]);
  for (pid_t pid : pids) EXPECT_EQ(ExitOf(pid), 0);

  ChangeLog reader;
  reader.bind(dbf);
  uint64_t seq = 0;
  ASSERT_TRUE(reader.sequence(&seq));
  EXPECT_EQ(seq, uint64_t{kWriters} * kEach);
  bool whole = false;
  uint64_t to = 0;
  const std::vector<uint32_t> rows = Since(reader, 0, &whole, &to);
  ASSERT_TRUE(whole);
  EXPECT_EQ(to, seq);
  // As many distinct rows as notes: each one there exactly once.
  EXPECT_EQ(rows, Range(1, kWriters * kEach));
}

TEST(ChangeLogWriters, AWriterKilledAtAnyStepOfItsNoteLeavesAWholeRingToTheNext) {
  const struct {
    int step;
    uint64_t seq;                // after the next writer's note
    std::vector<uint32_t> rows;  // the killed writer's row 100 counts once its sequence is written
  } cases[] = {
      {1, 4, {1, 2, 3, 7}},
      {2, 4, {1, 2, 3, 7}},
      {3, 5, {1, 2, 3, 7, 100}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    TempDir dir;
    const std::string dbf = dir.file("t.dbf");
    ChangeLog log;
    log.bind(dbf);
    for (uint32_t r : {1u, 2u, 3u}) log.note(r);
    const pid_t pid = NoteAndStop(dbf, 100, c.step);
    ASSERT_GT(pid, 0);
    // A reader is not held up by a writer in the middle of its note.
    bool whole = false;
    EXPECT_EQ(Since(log, 0, &whole), (c.step == 3 ? std::vector<uint32_t>{1, 2, 3, 100} : Range(1, 3)));
    EXPECT_TRUE(whole);
    Kill(pid);
    {
      Watchdog watchdog(20);
      log.note(7);
    }
    uint64_t seq = 0;
    ASSERT_TRUE(log.sequence(&seq));
    EXPECT_EQ(seq, c.seq);
    EXPECT_EQ(Since(log, 0, &whole), c.rows);
    EXPECT_TRUE(whole);
    {
      Watchdog watchdog(20);
      log.note(8);  // and the one after
    }
    ASSERT_TRUE(log.sequence(&seq));
    EXPECT_EQ(seq, c.seq + 1);
  }
}

TEST(ChangeLogReaders, ARangeAWriterIsWritingOverIsNotTakenAsWhole) {
  TempDir dir;
  const std::string dbf = dir.file("t.dbf");
  ChangeLog writer, reader;
  writer.bind(dbf);
  reader.bind(dbf);
  for (uint32_t k = 0; k < kCap; ++k) writer.note(k + 1);  // the k-th note names row k + 1
  bool whole = false;
  EXPECT_EQ(Since(reader, 0, &whole), Range(1, kCap));  // exactly a ring's worth, no one at it
  EXPECT_TRUE(whole);

  // A writer has written over the oldest entry but not yet the sequence.
  const pid_t pid = NoteAndStop(dbf, kCap + 1, 2);
  ASSERT_GT(pid, 0);
  (void)Since(reader, 0, &whole);
  EXPECT_FALSE(whole);
  EXPECT_EQ(Since(reader, 1, &whole), Range(2, kCap));
  EXPECT_TRUE(whole);
  Kill(pid);
  // Its holder died there: the oldest slot holds its half note.
  (void)Since(reader, 0, &whole);
  EXPECT_FALSE(whole);
  {
    Watchdog watchdog(20);
    writer.note(kCap + 1);
  }
  EXPECT_EQ(Since(reader, 1, &whole), Range(2, kCap + 1));
  EXPECT_TRUE(whole);
}

TEST(ChangeLogReaders, AReaderRacingAWriterRoundTheRingGetsTheTrueRowsOrIsToldToReadEverything) {
  constexpr uint32_t kNotes = 12'000'000;
  TempDir dir;
  const std::string dbf = dir.file("t.dbf");
  ChangeLog reader;
  reader.bind(dbf);
  {
    ChangeLog writer;
    writer.bind(dbf);
    writer.note(1);  // the 0th note: row k + 1 for the k-th
  }
  const pid_t pid = Spawn([&] {
    ChangeLog writer;
    writer.bind(dbf);
    for (uint32_t k = 1; k <= kNotes; ++k) writer.note(k + 1);
  });
  uint64_t wholeReads = 0, told = 0, wrong = 0;
  for (uint32_t i = 0;; ++i) {
    int status = 0;
    const bool done = ::waitpid(pid, &status, WNOHANG) == pid;
    uint64_t seq = 0;
    ASSERT_TRUE(reader.sequence(&seq));
    // Ranges from a little more than the ring (never whole) to a part of it.
    const uint64_t back = kCap + 16 - (i * 97) % 4096;
    const uint64_t from = seq > back ? seq - back : 0;
    bool whole = false;
    uint64_t to = 0;
    const std::vector<uint32_t> rows = Since(reader, from, &whole, &to);
    if (!whole) {
      ++told;
    } else if (rows == Range(static_cast<uint32_t>(from + 1), static_cast<uint32_t>(to))) {
      ++wholeReads;
    } else {
      ++wrong;
    }
    if (done) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
      break;
    }
  }
  EXPECT_EQ(wrong, 0u) << wholeReads << " whole, " << told << " told to read everything";
  EXPECT_GT(wholeReads, 0u);
  uint64_t seq = 0;
  ASSERT_TRUE(reader.sequence(&seq));
  EXPECT_EQ(seq, uint64_t{kNotes} + 1);
}

// The header and ring an earlier build makes, with its entries and sequence.
void MakeTheEarlierWay(const std::string& path, const std::vector<uint32_t>& rows) {
  std::vector<unsigned char> file(kRingEnd, 0);
  std::memcpy(file.data(), "GLSCHG01", 8);
  const uint32_t cap = kCap;
  std::memcpy(file.data() + 8, &cap, 4);
  const uint64_t seq = rows.size();
  std::memcpy(file.data() + 16, &seq, 8);
  std::memcpy(file.data() + kEntriesAt, rows.data(), rows.size() * 4);
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0666);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::pwrite(fd, file.data(), file.size(), 0), static_cast<ssize_t>(file.size()));
  ::close(fd);
}

std::vector<unsigned char> Bytes(const std::string& path, off_t at, size_t n) {
  std::vector<unsigned char> b(n, 0xEE);
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd >= 0) {
    (void)!::pread(fd, b.data(), n, at);
    ::close(fd);
  }
  return b;
}

TEST(ChangeLogFiles, ARingMadeByAnEarlierBuildIsReadAndNotedInAsItIs) {
  TempDir dir;
  const std::string dbf = dir.file("t.dbf");
  const std::string path = ChangeLog::PathFor(dbf);
  MakeTheEarlierWay(path, {5, 7, 9});
  ChangeLog log;
  log.bind(dbf);
  uint64_t seq = 0;
  ASSERT_TRUE(log.sequence(&seq));
  EXPECT_EQ(seq, 3u);
  bool whole = false;
  EXPECT_EQ(Since(log, 0, &whole), (std::vector<uint32_t>{5, 7, 9}));
  EXPECT_TRUE(whole);
  log.note(11);
  log.note(5);
  ASSERT_TRUE(log.sequence(&seq));
  EXPECT_EQ(seq, 5u);
  EXPECT_EQ(Since(log, 2, &whole), (std::vector<uint32_t>{5, 9, 11}));
  EXPECT_TRUE(whole);
  // An earlier build still finds the header it wrote: the sequence in its
  // place, the rest as it left it.
  const std::vector<unsigned char> header = Bytes(path, 0, kEntriesAt);
  uint64_t stored = 0;
  std::memcpy(&stored, header.data() + 16, 8);
  EXPECT_EQ(stored, 5u);
  EXPECT_EQ(std::vector<unsigned char>(header.begin() + 12, header.begin() + 16), std::vector<unsigned char>(4, 0));
  EXPECT_EQ(std::vector<unsigned char>(header.begin() + 24, header.end()), std::vector<unsigned char>(40, 0));
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_GE(st.st_size, kRingEnd);
}

// Notes are stored through the mapping, and such a store into a hole the
// disk has no room for kills the writer: every block of the ring is there
// before the first note, in a ring made now and in one an earlier build
// left with a hole.
TEST(ChangeLogFiles, EveryBlockOfTheRingIsThereBeforeANoteIsStoredInIt) {
  for (const bool earlierWithHole : {false, true}) {
    SCOPED_TRACE(earlierWithHole ? "an earlier build's ring with a hole" : "a ring made now");
    TempDir dir;
    const std::string dbf = dir.file("t.dbf");
    const std::string path = ChangeLog::PathFor(dbf);
    struct stat st {};
    if (earlierWithHole) {
      const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0666);
      ASSERT_GE(fd, 0);
      unsigned char header[kEntriesAt] = {'G', 'L', 'S', 'C', 'H', 'G', '0', '1'};
      const uint32_t cap = kCap;
      std::memcpy(header + 8, &cap, 4);
      ASSERT_EQ(::pwrite(fd, header, sizeof header, 0), static_cast<ssize_t>(sizeof header));
      ASSERT_EQ(::ftruncate(fd, kRingEnd), 0);
      ASSERT_EQ(::fstat(fd, &st), 0);
      ::close(fd);
      if (st.st_blocks * 512 >= st.st_size) GTEST_SKIP() << "this file system leaves no hole";
    }
    ChangeLog log;
    log.bind(dbf);
    log.note(3);
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_GE(st.st_size, kRingEnd);
    EXPECT_GE(st.st_blocks * 512, st.st_size);
    bool whole = false;
    EXPECT_EQ(Since(log, 0, &whole), (std::vector<uint32_t>{3}));
    EXPECT_TRUE(whole);
  }
}

TEST(ChangeLogFiles, ATurnLeftHeldByAMachineThatStoppedDoesNotHoldUpTheNextBoot) {
  TempDir dir;
  const std::string dbf = dir.file("t.dbf");
  const std::string path = ChangeLog::PathFor(dbf);
  ChangeLog log;
  log.bind(dbf);
  log.note(1);
  // A writer holds its turn; then the file is as a machine that stopped
  // then would leave it: the mark of the boot after the ring says another one.
  const pid_t pid = NoteAndStop(dbf, 50, 1);
  ASSERT_GT(pid, 0);
  std::vector<unsigned char> mark = Bytes(path, kRingEnd, 8);
  mark[0] ^= 0x5A;
  const int fd = ::open(path.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::pwrite(fd, mark.data(), 8, kRingEnd), 8);
  ::close(fd);
  ChangeLog next;
  next.bind(dbf);
  {
    Watchdog watchdog(20);
    next.note(2);
  }
  Kill(pid);
  {
    Watchdog watchdog(20);
    next.note(3);
    log.note(4);
  }
  bool whole = false;
  EXPECT_EQ(Since(next, 0, &whole), (std::vector<uint32_t>{1, 2, 3, 4}));
  EXPECT_TRUE(whole);
}

// A note as an earlier build makes it: under the file lock on the sequence,
// read and written with pread and pwrite; paused (if given) with the lock held.
void NoteTheEarlierWay(const std::string& path, uint32_t r, const std::function<void()>& whileHeld = {}) {
  const int fd = ::open(path.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = 16;
  fl.l_len = 8;
  ASSERT_EQ(::fcntl(fd, F_OFD_SETLKW, &fl), 0);
  uint64_t seq = 0;
  ASSERT_EQ(::pread(fd, &seq, 8, 16), 8);
  if (whileHeld) whileHeld();
  ASSERT_EQ(::pwrite(fd, &r, 4, kEntriesAt + static_cast<off_t>(seq % kCap) * 4), 4);
  ++seq;
  ASSERT_EQ(::pwrite(fd, &seq, 8, 16), 8);
  fl.l_type = F_UNLCK;
  ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &fl), 0);
  ::close(fd);
}

TEST(ChangeLogWriters, AWriterThatTakesOnlyTheFileLockIsWaitedForOnceSeen) {
  TempDir dir;
  const std::string dbf = dir.file("t.dbf");
  const std::string path = ChangeLog::PathFor(dbf);
  ChangeLog log;
  log.bind(dbf);
  log.note(1);
  // A reader's read lock does not hold up a note.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t reading = Spawn([&] {
    const int fd = ::open(path.c_str(), O_RDONLY);
    struct flock fl {};
    fl.l_type = F_RDLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = 16;
    fl.l_len = 8;
    if (fd < 0 || ::fcntl(fd, F_OFD_SETLKW, &fl) != 0) ::_exit(1);
    (void)!::write(ready[1], "r", 1);
    for (;;) ::pause();
  });
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  {
    Watchdog watchdog(20);
    log.note(2);
  }
  Kill(reading);

  NoteTheEarlierWay(path, 3);
  log.note(4);  // sees the sequence moved by someone not in turn
  // From now on a note waits for such a writer's lock, rather than writing
  // into the slot it is about to write.
  const pid_t earlier = Spawn([&] {
    NoteTheEarlierWay(path, 5, [&] {
      (void)!::write(ready[1], "e", 1);
      ::usleep(200'000);
    });
  });
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  log.note(6);
  EXPECT_EQ(ExitOf(earlier), 0);
  ::close(ready[0]);
  ::close(ready[1]);
  uint64_t seq = 0;
  ASSERT_TRUE(log.sequence(&seq));
  EXPECT_EQ(seq, 6u);
  bool whole = false;
  EXPECT_EQ(Since(log, 0, &whole), Range(1, 6));
  EXPECT_TRUE(whole);
}

}  // namespace
}  // namespace xbase

namespace xbase {
namespace {

// The tags' marks: every tag of an index kept as the first, however far
// down its list (up to kTagsKept); moved on by this program's change from
// the state they hold at, started afresh at another. A file an earlier
// build made, whose own words say its first 24 tags whole, is given the
// marks as nothing known (never read as whole), its words left as they
// were; a log bound for an opening that only reads keeps into a file there
// and never makes one.
TEST(ChangeLogMarks, EveryTagIsKeptAndAnEarlierBuildsWordsAreNeverTakenForThem) {
  constexpr uint64_t kState = 0x123456789ABCDEF0ull, kNext = 0x0FEDCBA987654321ull;
  // The rows' written marks: as this program left them, after another program's write.
  constexpr uint64_t kRows = 0x1111222233334444ull, kOtherRows = 0x5555666677778888ull;
  const unsigned last = ChangeLog::kTagsKept - 1;
  struct Case {
    const char* what;
    off_t earlierSize;  // 0: made by this build
  } cases[] = {{"made now", 0}, {"an earlier build's ring", kRingEnd}, {"with its tail", kRingEnd + 128}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string dbf = dir.file("t.dbf");
    const std::string path = ChangeLog::PathFor(dbf);
    std::vector<unsigned char> earlierWords;
    if (c.earlierSize != 0) {
      MakeTheEarlierWay(path, {3});
      // Its words: the state with every one of its 24 tags whole, 1000 rows.
      unsigned char words[16];
      const uint64_t word = (kState >> 24 << 24) | 0xFFFFFF, rows = 1000;
      std::memcpy(words, &word, 8);
      std::memcpy(words + 8, &rows, 8);
      const int fd = ::open(path.c_str(), O_RDWR);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(::pwrite(fd, words, 16, 24), 16);
      ASSERT_EQ(::ftruncate(fd, c.earlierSize), 0);
      ::close(fd);
      earlierWords = Bytes(path, 24, 16);
    }
    ChangeLog log;
    log.bind(dbf);
    uint32_t rows = 0;
    for (unsigned tag : {0u, 23u, 24u, last}) EXPECT_FALSE(log.kept(kState, kRows, tag, &rows)) << tag;
    if (c.earlierSize == 0) log.note(3);  // the file made by a writer's note
    for (unsigned tag : {0u, 24u, last}) log.keepChecked(kState, kRows, tag, 40);
    for (unsigned tag : {0u, 24u, last}) {
      EXPECT_TRUE(log.kept(kState, kRows, tag, &rows)) << tag;
      EXPECT_EQ(rows, 40u);
    }
    EXPECT_FALSE(log.kept(kState, kRows, 1, &rows));
    EXPECT_FALSE(log.kept(kState, kRows, 25, &rows));
    EXPECT_FALSE(log.kept(kState, kRows, ChangeLog::kTagsKept, &rows)) << "past the marks: always checked";
    log.keepRows(41);
    log.keepRows(43);
    ASSERT_TRUE(log.kept(kState, kRows, 24, &rows));
    EXPECT_EQ(rows, 41u) << "only the next row is vouched for";
    // Another opening of the table, one that only reads, sees and keeps.
    {
      ChangeLog reader;
      reader.bind(dbf, true);
      EXPECT_TRUE(reader.kept(kState, kRows, last, &rows));
      reader.keepChecked(kState, kRows, 30, 41);
    }
    EXPECT_TRUE(log.kept(kState, kRows, 30, &rows));
    log.keepChange(kState, kNext);
    for (unsigned tag : {0u, 24u, 30u, last}) {
      EXPECT_TRUE(log.kept(kNext, kRows, tag, &rows)) << "moved on with our change: " << tag;
      EXPECT_FALSE(log.kept(kState, kRows, tag, &rows)) << tag;
    }
    log.keepChange(kState, kNext + (uint64_t{1} << 40));
    EXPECT_TRUE(log.kept(kNext, kRows, 24, &rows)) << "a change from another state moves nothing";
    log.keepChecked(kState, kRows, 5, 50);
    EXPECT_TRUE(log.kept(kState, kRows, 5, &rows));
    EXPECT_FALSE(log.kept(kState, kRows, 24, &rows)) << "started afresh at another state";
    EXPECT_FALSE(log.kept(kNext, kRows, 24, &rows));
    log.keepWhole(kNext, kRows, 60);
    for (unsigned tag : {0u, 24u, last}) {
      EXPECT_TRUE(log.kept(kNext, kRows, tag, &rows)) << tag;
      EXPECT_EQ(rows, 60u);
    }
    // The rows: a write of ours moves them on in its turn; another
    // program's leaves them behind, and every tag is checked again.
    const int turn = log.beginRows();
    log.endRows(turn, kRows, kRows + (uint64_t{1} << 40));
    EXPECT_TRUE(log.kept(kNext, kRows + (uint64_t{1} << 40), 24, &rows)) << "moved on with our write";
    EXPECT_FALSE(log.kept(kNext, kRows, 24, &rows));
    EXPECT_FALSE(log.kept(kNext, kOtherRows, 24, &rows)) << "rows another program wrote";
    log.endRows(log.beginRows(), kRows, kOtherRows);
    EXPECT_FALSE(log.kept(kNext, kOtherRows, 24, &rows)) << "a write from other rows moves nothing";
    log.keepChecked(kNext, kOtherRows, 7, 60);
    EXPECT_TRUE(log.kept(kNext, kOtherRows, 7, &rows));
    EXPECT_FALSE(log.kept(kNext, kOtherRows, 24, &rows)) << "a tag checked at other rows starts afresh";
    if (c.earlierSize != 0) {
      EXPECT_EQ(Bytes(path, 24, 16), earlierWords) << "the earlier build's words as it left them";
    }
  }
  {
    // A check begun at the states it read is kept at the states our writes
    // moved the marks on to while it read; one another program's change
    // stood between keeps nothing, and the bits found whole there before
    // stay while the check begins at their states.
    TempDir here;
    ChangeLog log;
    log.bind(here.file("t.dbf"));
    log.note(1);
    uint64_t generation = 0;
    ASSERT_TRUE(log.beginCheck(kState, kRows, 10, &generation));
    uint32_t rows = 0;
    EXPECT_FALSE(log.kept(kState, kRows, 3, &rows)) << "nothing whole while it reads";
    log.keepChange(kState, kNext);
    log.endRows(log.beginRows(), kRows, kOtherRows);
    EXPECT_FALSE(log.keepChecked(generation, kState, kRows, 3, 10, false)) << "not at the states it began at";
    EXPECT_TRUE(log.keepChecked(generation, kNext, kOtherRows, 3, 10, false));
    EXPECT_TRUE(log.kept(kNext, kOtherRows, 3, &rows));
    EXPECT_EQ(rows, 10u);
    ASSERT_TRUE(log.beginCheck(kNext, kOtherRows, 10, &generation));
    EXPECT_TRUE(log.kept(kNext, kOtherRows, 3, &rows)) << "begun where the marks stand: they stay";
    const uint64_t foreignRows = kOtherRows + (uint64_t{1} << 40);
    EXPECT_FALSE(log.keepChecked(generation, kNext, foreignRows, 4, 10, false)) << "another program's write between";
    EXPECT_FALSE(log.kept(kNext, foreignRows, 4, &rows));
    ASSERT_TRUE(log.beginCheck(kNext, foreignRows, 10, &generation));
    EXPECT_FALSE(log.kept(kNext, foreignRows, 3, &rows)) << "begun at other rows: started afresh";
    EXPECT_TRUE(log.keepChecked(generation, kNext, foreignRows, 4, 7, true));
    EXPECT_TRUE(log.kept(kNext, foreignRows, 4, &rows));
    EXPECT_EQ(rows, 7u) << "known whole only to the row before one still waiting for its keys";
  }
  TempDir dir;
  ChangeLog reader;
  reader.bind(dir.file("u.dbf"), true);
  reader.keepChecked(kState, kRows, 0, 1);
  reader.keepWhole(kState, kRows, 1);
  struct stat st {};
  EXPECT_NE(::stat(ChangeLog::PathFor(dir.file("u.dbf")).c_str(), &st), 0)
      << "an opening that only reads makes no file";
}

}  // namespace
}  // namespace xbase
