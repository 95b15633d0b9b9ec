// What a table holds when things go wrong around it: another engine taking
// memo blocks at the same time, a damaged memo header, a writer stopped in
// the middle of a commit, a full disk, a folder removed while open.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <tuple>

#include "tests/platform/xbase/table_consistency_util.h"
#include "tests/support/crash_points.h"

namespace xbase {
namespace table_safety_test {

using runtime::Value;
using testing::TempDir;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void PutBe32(unsigned char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (24 - 8 * i));
}

// NUM and NAME tagged, a memo.
TableSpec TaggedSpec(int nameWidth = 30) {
  TableSpec s;
  s.fields = {testing::F("NUM", 'N', 8), testing::F("NAME", 'C', nameWidth), testing::F("NOTES", 'M')};
  IndexSpec cdx;
  cdx.tags = {{"NUM", "NUM", "", false, false}, {"NAME", "UPPER(NAME)", "", false, false}};
  s.indexes.push_back(cdx);
  return s;
}

// Runs body in a child process; its exit code (128 + signal when killed).
template <typename Body>
int InChild(Body body) {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(body());
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Another FoxPro engine takes memo blocks under a lock on the first byte of
// the .fpt: it reads the next free block, writes its memo there and moves
// the pointer on, all while holding that byte. Ours must wait for it.
TEST(MemoAllocation, WaitsForAnotherEnginesLockOnTheFirstByte) {
  TempDir dir;
  const std::string path = dir.file("t.dbf");
  Table t;
  testing::CreateAndOpen(t, path, testing::SampleSpec());
  testing::AppendRow(t, {{"NAME", Value("ours")}});
  ASSERT_TRUE(t.unlock());
  const std::string fpt = t.memoPath();

  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t peer = ::fork();
  ASSERT_GE(peer, 0);
  if (peer == 0) {
    const int fd = ::open(fpt.c_str(), O_RDWR);
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 1;
    if (fd < 0 || ::fcntl(fd, F_SETLK, &fl) != 0) ::_exit(2);  // a process lock, as other engines take
    unsigned char h[8];
    if (::pread(fd, h, 8, 0) != 8) ::_exit(3);
    const uint32_t next = (uint32_t(h[0]) << 24) | (uint32_t(h[1]) << 16) | (uint32_t(h[2]) << 8) | h[3];
    const uint32_t blockSize = (uint32_t(h[6]) << 8) | h[7];
    if (::write(ready[1], "x", 1) != 1) ::_exit(4);
    ::usleep(300 * 1000);  // the other engine takes its time
    std::string memo(8, '\0');
    PutBe32(reinterpret_cast<unsigned char*>(memo.data()), 1);
    PutBe32(reinterpret_cast<unsigned char*>(memo.data()) + 4, 20);
    memo += std::string(20, 'P');
    memo.resize(blockSize, '\0');
    if (::pwrite(fd, memo.data(), memo.size(), off_t(next) * blockSize) != ssize_t(memo.size())) ::_exit(5);
    PutBe32(h, next + 1);
    if (::pwrite(fd, h, 4, 0) != 4) ::_exit(6);
    ::_exit(0);  // the lock goes with the process
  }
  ::close(ready[1]);
  char c;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ::close(ready[0]);
  ASSERT_TRUE(t.goTo(1));
  ASSERT_TRUE(t.lockRecord());
  ASSERT_TRUE(t.fieldPut("NOTES", Value("our memo, written while the other engine allocates")));
  const Status s = t.commit();
  int status = 0;
  ASSERT_EQ(::waitpid(peer, &status, 0), peer);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "peer exit " << WEXITSTATUS(status);
  ASSERT_TRUE(s.ok()) << s.message();
  ASSERT_TRUE(t.unlock());
  t.close();

  Table back;
  ASSERT_TRUE(back.open(path).ok());
  EXPECT_EQ(back.fieldGet("NOTES").text(), "our memo, written while the other engine allocates");
}

TEST(MemoAllocation, NextFreePointerPastTheEndIsDamageAndNothingIsWritten) {
  TempDir dir;
  const std::string path = dir.file("t.dbf");
  {
    Table t;
    testing::CreateAndOpen(t, path, testing::SampleSpec(), testing::Exclusive());
    testing::AppendRow(t, {{"NAME", Value("a")}, {"NOTES", Value("first")}});
  }
  const std::string fpt = dir.file("t.fpt");
  const std::string dbfBefore = ReadFile(path);
  const uint64_t sizeBefore = std::filesystem::file_size(fpt);
  {
    const int fd = ::open(fpt.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    unsigned char h[4];
    PutBe32(h, 0x00FFFFFF);  // a gigabyte on
    ASSERT_EQ(::pwrite(fd, h, 4, 0), 4);
    ::close(fd);
  }
  Table t;
  ASSERT_TRUE(t.open(path, testing::Exclusive()).ok());
  ASSERT_TRUE(t.fieldPut("NOTES", Value("a longer memo that needs new blocks")));
  const Status s = t.commit();
  EXPECT_EQ(s.code(), Code::kCorrupt) << s.message();
  EXPECT_NE(s.message().find("t.fpt"), std::string::npos) << s.message();
  t.close();
  EXPECT_EQ(std::filesystem::file_size(fpt), sizeBefore);
  EXPECT_EQ(ReadFile(path), dbfBefore) << "the record changed although its memo was refused";
}

// A committed record points at its memo's blocks until the record that
// replaces it is written: a rewrite never goes over them.
TEST(MemoRewrite, ChangedMemoGoesToNewBlocksAndTheCommittedOneStaysWhole) {
  TempDir dir;
  const std::string path = dir.file("t.dbf");
  Table writer, reader;
  testing::CreateAndOpen(writer, path, testing::SampleSpec());
  testing::AppendRow(writer, {{"NAME", Value("a")}, {"NOTES", Value("the committed memo")}});
  ASSERT_TRUE(writer.unlock());
  ASSERT_TRUE(reader.open(path).ok());
  ASSERT_TRUE(reader.goTo(1));
  ASSERT_EQ(reader.fieldGet("NAME").text().substr(0, 1), "a");  // the record as committed, memo pointer and all

  ASSERT_TRUE(writer.lockRecord(1));
  ASSERT_TRUE(writer.fieldPut("NOTES", Value("a changed memo text")));  // fits the old blocks
  ASSERT_TRUE(writer.commit().ok());
  EXPECT_EQ(reader.fieldGet("NOTES").text(), "the committed memo");
  ASSERT_TRUE(reader.goTo(1));
  EXPECT_EQ(reader.fieldGet("NOTES").text(), "a changed memo text");

  // The same text again keeps its blocks.
  const uint64_t size = std::filesystem::file_size(writer.memoPath());
  ASSERT_TRUE(writer.fieldPut("NOTES", Value("a changed memo text")));
  ASSERT_TRUE(writer.commit().ok());
  EXPECT_EQ(std::filesystem::file_size(writer.memoPath()), size);
}

// A writer that dies after its append, before any commit: the row is in
// every order at once (with its blank keys), with no re-index.
TEST(InterruptedWriters, AppendedRowOfAKilledWriterIsInEveryOrder) {
  TempDir dir, scratch;
  const std::string path = dir.file("t.dbf");
  ASSERT_TRUE(Table::Create(path, TaggedSpec()).ok());
  {
    Table t;
    ASSERT_TRUE(t.open(path).ok());
    for (int i = 1; i <= 20; ++i)
      testing::AppendRow(t, {{"NUM", Value(i)}, {"NAME", Value("row " + std::to_string(i))}});
  }
  const int code = InChild([&] {
    Table t;
    if (!t.open(path).ok() || !t.append()) return 2;
    if (!t.fieldPut("NAME", Value("never committed"))) return 4;
    ::kill(::getpid(), SIGKILL);
    return 3;
  });
  ASSERT_EQ(code, 128 + SIGKILL);
  Table t;
  ASSERT_TRUE(t.open(path).ok());
  ASSERT_EQ(t.recCount(), 21u);
  for (const char* tag : {"NUM", "NAME"}) {
    ASSERT_TRUE(t.setOrder(std::string_view(tag)));
    EXPECT_EQ(t.keyCount(), 21u) << tag;
  }
  t.close();
  EXPECT_EQ(testing::TagFaults(path, scratch), "");
}

// A writer killed inside the first write of the row it appended leaves a
// deleted row, never a live one holding part of its values: the record is
// cut after some of its bytes (after the first 32, as a copy of two 32-byte
// stores killed between them leaves it), over what its append stored. The
// next writer settles the row; the tags stay what a re-index makes them,
// and neither the count of live rows nor the FOR !DELETED() tag has it.
TEST(InterruptedWriters, FirstWriteOfAnAppendedRowCutShortLeavesADeletedRow) {
  TableSpec spec = TaggedSpec();
  spec.indexes[0].tags.push_back({"LIVE", "NUM", "!DELETED()", false, false});
  const std::string name = "a name that runs past byte 32";
  for (const bool exclusive : {false, true}) {
    for (const size_t cut : {size_t{0}, size_t{31}, size_t{1000}}) {  // bytes 1..cut written (1000: all but the flag)
      SCOPED_TRACE(std::string(exclusive ? "exclusive" : "shared") + ", cut after byte " + std::to_string(cut));
      TempDir dir, scratch;
      const std::string path = dir.file("t.dbf");
      ASSERT_TRUE(Table::Create(path, spec).ok());
      const OpenOptions mode = exclusive ? testing::Exclusive() : OpenOptions{};
      {
        Table t;
        ASSERT_TRUE(t.open(path, mode).ok());
        testing::AppendRow(t, {{"NUM", Value(7)}, {"NAME", Value(name)}});  // the bytes the cut commit writes
        for (int i = 2; i <= 3; ++i) testing::AppendRow(t, {{"NUM", Value(i)}, {"NAME", Value("row")}});
      }
      const std::string file = ReadFile(path);
      const size_t header = static_cast<unsigned char>(file[8]) | static_cast<unsigned char>(file[9]) << 8;
      const size_t length = static_cast<unsigned char>(file[10]) | static_cast<unsigned char>(file[11]) << 8;
      const std::string whole = file.substr(header, length);
      ASSERT_EQ(InChild([&] {
                  Table t;
                  if (!t.open(path, mode).ok() || !t.append()) return 2;
                  if (!t.fieldPut("NUM", Value(7)) || !t.fieldPut("NAME", Value(name))) return 4;
                  ::kill(::getpid(), SIGKILL);
                  return 3;
                }),
                128 + SIGKILL);
      const size_t n = std::min(cut, length - 1);
      const int fd = ::open(path.c_str(), O_RDWR);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(::pwrite(fd, whole.data() + 1, n, static_cast<off_t>(header + 3 * length + 1)),
                static_cast<ssize_t>(n));
      ::close(fd);

      EXPECT_EQ(testing::TagFaults(path, scratch, {"NUM", "LIVE"}), "");
      Table t;
      ASSERT_TRUE(t.open(path).ok());
      ASSERT_EQ(t.recCount(), 4u);
      ASSERT_TRUE(t.goTo(4));
      EXPECT_TRUE(t.deleted()) << "record 4 is live, NAME \"" << Value(t.fieldGet("NAME")).text() << "\"";
      ASSERT_TRUE(t.setOrder("LIVE"));
      EXPECT_EQ(t.keyCount(), 3u);
      ASSERT_TRUE(t.setOrder("NUM"));
      EXPECT_EQ(t.keyCount(), 4u);
      SetDeletedHidden(true);
      uint32_t live = 0;
      for (bool ok = t.goTop(); ok && !t.eof(); ok = t.skip(1)) ++live;
      SetDeletedHidden(false);
      EXPECT_EQ(live, 3u);
    }
  }
}

// What others see of a row appended and not yet committed: a deleted blank
// row, live once committed; the appender itself sees its live row.
TEST(SharedUse, UncommittedAppendReadsAsDeletedElsewhereUntilItsCommit) {
  TempDir dir;
  const std::string path = dir.file("t.dbf");
  ASSERT_TRUE(Table::Create(path, TaggedSpec()).ok());
  Table writer, reader;
  ASSERT_TRUE(writer.open(path).ok() && reader.open(path).ok());
  ASSERT_TRUE(writer.append());
  ASSERT_TRUE(writer.fieldPut("NUM", Value(5)));
  EXPECT_FALSE(writer.deleted());
  ASSERT_EQ(reader.recCount(), 1u);
  ASSERT_TRUE(reader.goTo(1));
  EXPECT_TRUE(reader.deleted());
  EXPECT_EQ(reader.fieldGet("NUM").number(), 0);
  ASSERT_TRUE(writer.commit().ok());
  ASSERT_TRUE(reader.goTo(1));
  EXPECT_FALSE(reader.deleted());
  EXPECT_EQ(reader.fieldGet("NUM").number(), 5);
  EXPECT_FALSE(writer.deleted());
}

// A row appended by a live writer is left to its commit, both by another
// writer that indexes the rows of dead ones and by a rebuild after an
// interrupted change (the mark put by hand, as a killed writer leaves it).
TEST(InterruptedWriters, LiveWritersPendingRowIsLeftToItsCommit) {
  for (const bool rebuild : {false, true}) {
    SCOPED_TRACE(rebuild ? "rebuild" : "dead rows indexed");
    TempDir dir, scratch;
    const std::string path = dir.file("t.dbf");
    ASSERT_TRUE(Table::Create(path, TaggedSpec()).ok());
    Table live;
    ASSERT_TRUE(live.open(path).ok());
    for (int i = 1; i <= 10; ++i) testing::AppendRow(live, {{"NUM", Value(i)}, {"NAME", Value("row")}});
    ASSERT_TRUE(live.unlock());
    ASSERT_EQ(InChild([&] {
                Table t;
                if (!t.open(path).ok() || !t.append()) return 2;
                ::kill(::getpid(), SIGKILL);
                return 3;
              }),
              128 + SIGKILL);
    ASSERT_TRUE(live.append());
    ASSERT_TRUE(live.fieldPut("NUM", Value(99)) && live.fieldPut("NAME", Value("live")));
    if (rebuild) {
      const int fd = ::open(dir.file("t.cdx").c_str(), O_RDWR);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(::pwrite(fd, "CHNG", 4, 0x100), 4);
      ::close(fd);
    }
    {
      Table other;  // its open settles what the others left
      ASSERT_TRUE(other.open(path).ok());
      ASSERT_TRUE(other.setOrder("NUM"));
      EXPECT_EQ(other.keyCount(), 11u) << "the dead writer's row is in, the live one's not yet";
    }
    const Status s = live.commit();
    ASSERT_TRUE(s.ok()) << s.message();
    ASSERT_TRUE(live.unlock());
    live.close();
    EXPECT_EQ(testing::TagFaults(path, scratch), "");
  }
}

// A table whose NAME tag (long keys, leaves packed by a re-index) needs a
// new page for nearly any new name, while NUM changes in place; the index
// is the largest file, so a file size limit at its size lets every record
// write through and stops the first new index page.
class FullIndex : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Table::Create(path_, TaggedSpec(120)).ok());
    Table t;
    ASSERT_TRUE(t.open(path_, testing::Exclusive()).ok());
    for (int i = 1; i <= 150; ++i) testing::AppendRow(t, {{"NUM", Value(i)}, {"NAME", Value(Name(i))}});
    ASSERT_TRUE(t.reindex().ok());
  }
  static std::string Name(int seed) {
    std::mt19937 rng(static_cast<unsigned>(seed));
    std::string s;
    for (int i = 0; i < 120; ++i) s += static_cast<char>('A' + rng() % 26);
    return s;
  }
  // In a child limited to the index's size: changes records until a commit
  // fails. Exit 0 when one failed as expected, else the step that went wrong.
  int ChangeUntilTheIndexIsFull(bool killedByTheLimit) {
    return InChild([&] {
      if (!killedByTheLimit) ::signal(SIGXFSZ, SIG_IGN);
      struct rlimit lim {};
      lim.rlim_cur = lim.rlim_max = std::filesystem::file_size(dir_.file("t.cdx"));
      if (std::filesystem::file_size(path_) >= lim.rlim_cur) return 2;
      Table t;
      if (!t.open(path_).ok()) return 3;
      ::setrlimit(RLIMIT_FSIZE, &lim);
      for (int r = 1; r <= 150; ++r) {
        if (!t.lockRecord(static_cast<uint32_t>(r)) || !t.goTo(static_cast<uint32_t>(r))) return 4;
        if (!t.fieldPut("NUM", Value(1000 + r)) || !t.fieldPut("NAME", Value(Name(5000 + r)))) return 5;
        const Status s = t.commit();
        if (!s.ok()) {
          if (s.code() != Code::kIo) return 6;
          // Undone: the record holds what it held.
          t.goTo(static_cast<uint32_t>(r));
          return t.fieldGet("NUM").number() == r ? 0 : 7;
        }
        t.unlock();
      }
      return 8;
    });
  }
  TempDir dir_, scratch_;
  std::string path_ = dir_.file("t.dbf");
};

TEST_F(FullIndex, CommitThatCannotWriteItsKeysIsUndoneAndTheTagsFollow) {
  ASSERT_EQ(ChangeUntilTheIndexIsFull(false), 0);
  EXPECT_EQ(testing::TagFaults(path_, scratch_), "");
}

TEST_F(FullIndex, WriterStoppedInTheMiddleOfItsKeysLeavesTagsTheNextOpenRepairs) {
  ASSERT_EQ(ChangeUntilTheIndexIsFull(true), 128 + SIGXFSZ);
  EXPECT_EQ(testing::TagFaults(path_, scratch_), "");
}

// Exclusive use keeps no copy of the index file's mark from one write to the
// next that could hide what happened to it: a writer whose commit could not
// write its keys (its file grew past the size limit) goes on in the same
// open, or is killed by that limit and the table is opened again; either
// way the next change finds the mark left, rebuilds the tags first, and
// every row appended after is in every order, with no mark left behind.
TEST_F(FullIndex, ExclusiveWriterAfterACommitThatFailedAtTheIndex) {
  for (const bool killed : {false, true}) {
    SCOPED_TRACE(killed ? "killed by the limit, opened again" : "goes on in the same open");
    if (killed) {  // the fixture's table again
      for (const char* ext : {".dbf", ".cdx", ".fpt"}) std::filesystem::remove(dir_.file(std::string("t") + ext));
      SetUp();
    }
    auto changeAndAppend = [&](Table& t) {
      for (int i = 1; i <= 20; ++i) {
        if (!t.append() || !t.fieldPut("NUM", Value(2000 + i)) || !t.fieldPut("NAME", Value(Name(9000 + i))) ||
            !t.commit().ok())
          return 10;
      }
      for (const char* tag : {"NUM", "NAME"})
        if (!t.setOrder(std::string_view(tag)) || t.keyCount() != t.recCount()) return 11;
      if (!t.setOrder("NUM") || !t.seek(Value(2020)) || t.recNo() != t.recCount()) return 12;
      return 0;
    };
    const int code = InChild([&] {
      if (!killed) ::signal(SIGXFSZ, SIG_IGN);
      Table t;
      if (!t.open(path_, testing::Exclusive()).ok()) return 3;
      struct rlimit lim {};
      ::getrlimit(RLIMIT_FSIZE, &lim);
      const rlim_t was = lim.rlim_cur;
      lim.rlim_cur = std::filesystem::file_size(dir_.file("t.cdx"));
      ::setrlimit(RLIMIT_FSIZE, &lim);
      bool failed = false;
      for (int r = 1; r <= 150 && !failed; ++r) {
        if (!t.goTo(static_cast<uint32_t>(r)) || !t.fieldPut("NUM", Value(1000 + r)) ||
            !t.fieldPut("NAME", Value(Name(5000 + r))))
          return 4;
        const Status s = t.commit();
        if (!s.ok() && s.code() != Code::kIo) return 5;
        failed = !s.ok();
      }
      if (!failed) return 6;
      lim.rlim_cur = was;
      ::setrlimit(RLIMIT_FSIZE, &lim);
      return changeAndAppend(t);
    });
    if (killed) {
      ASSERT_EQ(code, 128 + SIGXFSZ);
      Table t;
      ASSERT_TRUE(t.open(path_, testing::Exclusive()).ok());
      ASSERT_EQ(changeAndAppend(t), 0);
    } else {
      ASSERT_EQ(code, 0);
    }
    char mark[4] = {1, 1, 1, 1};
    const int fd = ::open(dir_.file("t.cdx").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pread(fd, mark, 4, 0x100), 4);
    ::close(fd);
    EXPECT_EQ(std::string(mark, 4), std::string(4, '\0')) << "the last commit leaves no mark";
    EXPECT_EQ(testing::TagFaults(path_, scratch_), "");
  }
}

// Exclusive use takes no byte-range locks: another process that holds the
// append, index and memo lock bytes (without opening the table the proper
// way) does not slow an exclusive writer down.
TEST(ExclusiveUse, AppendsAndCommitsTakeNoByteRangeLocks) {
  TempDir dir;
  const std::string path = dir.file("t.dbf");
  ASSERT_TRUE(Table::Create(path, TaggedSpec()).ok());
  int ready[2], done[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(done), 0);
  const pid_t holder = ::fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    for (const auto& [ext, offset] :
         {std::pair{".dbf", 0x7FFFFFFEl}, std::pair{".cdx", 0x7FFFFFFEl}, std::pair{".fpt", 0l}}) {
      const int fd = ::open(dir.file(std::string("t") + ext).c_str(), O_RDWR);
      struct flock fl {};
      fl.l_type = F_WRLCK;
      fl.l_whence = SEEK_SET;
      fl.l_start = offset;
      fl.l_len = 1;
      if (fd < 0 || ::fcntl(fd, F_SETLK, &fl) != 0) ::_exit(2);
    }
    char c;
    if (::write(ready[1], "x", 1) != 1 || ::read(done[0], &c, 1) != 1) ::_exit(3);
    ::_exit(0);
  }
  char c;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  {
    Table t;
    ASSERT_TRUE(t.open(path, testing::Exclusive()).ok());
    ASSERT_TRUE(t.append()) << t.status().message();
    ASSERT_TRUE(t.fieldPut("NUM", Value(1)) && t.fieldPut("NAME", Value("a")) && t.fieldPut("NOTES", Value("memo")));
    const Status s = t.commit();
    EXPECT_TRUE(s.ok()) << s.message();
  }
  ASSERT_EQ(::write(done[1], "x", 1), 1);
  int status = 0;
  ASSERT_EQ(::waitpid(holder, &status, 0), holder);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  TempDir scratch;
  EXPECT_EQ(testing::TagFaults(path, scratch), "");
}

// An exclusive writer killed between its append and its commit: the next
// open finds the mark and rebuilds, so the row is in every order.
// A shared append notes its row among the pending rows under the header
// lock alone: it neither waits for nor fails on another writer's index
// lock, and its commit, which needs that lock, writes the keys once it is
// free. The row is in every order and no pending row is left.
TEST(SharedUse, AppendTakesNoIndexLockUntilItsCommit) {
  TempDir dir, scratch;
  const std::string path = dir.file("t.dbf");
  ASSERT_TRUE(Table::Create(path, TaggedSpec()).ok());
  Table t;
  ASSERT_TRUE(t.open(path).ok());
  testing::AppendRow(t, {{"NUM", Value(1)}, {"NAME", Value("first")}});
  ASSERT_TRUE(t.unlock());
  // Another writer's index lock, on a description of its own.
  const int fd = ::open(dir.file("t.cdx").c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = 0x7FFFFFFE;
  fl.l_len = 1;
  ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &fl), 0);
  ASSERT_TRUE(t.append()) << t.status().message();
  ASSERT_TRUE(t.fieldPut("NUM", Value(2)) && t.fieldPut("NAME", Value("second")));
  unsigned char slots[8] = {};
  ASSERT_EQ(::pread(fd, slots, sizeof slots, 0x108), 8);
  EXPECT_TRUE((slots[0] == 2 && slots[1] == 0) || (slots[4] == 2 && slots[5] == 0))
      << "the new row is noted as pending";
  fl.l_type = F_UNLCK;
  ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &fl), 0);
  const Status s = t.commit();
  ASSERT_TRUE(s.ok()) << s.message();
  ASSERT_TRUE(t.unlock());
  for (const char* tag : {"NUM", "NAME"}) {
    ASSERT_TRUE(t.setOrder(std::string_view(tag)));
    EXPECT_EQ(t.keyCount(), 2u) << tag;
  }
  t.close();
  unsigned char after[4 * 32];
  ASSERT_EQ(::pread(fd, after, sizeof after, 0x108), static_cast<ssize_t>(sizeof after));
  EXPECT_EQ(std::count(std::begin(after), std::end(after), 0), static_cast<long>(sizeof after))
      << "no pending row is left";
  ::close(fd);
  EXPECT_EQ(testing::TagFaults(path, scratch), "");
}

TEST(InterruptedWriters, ExclusiveAppendOfAKilledWriterIsInEveryOrderAfterTheNextOpen) {
  TempDir dir, scratch;
  const std::string path = dir.file("t.dbf");
  ASSERT_TRUE(Table::Create(path, TaggedSpec()).ok());
  const int code = InChild([&] {
    Table t;
    if (!t.open(path, testing::Exclusive()).ok()) return 2;
    for (int i = 1; i <= 5; ++i) {
      if (!t.append() || !t.fieldPut("NUM", Value(i)) || !t.fieldPut("NAME", Value("row")) || !t.commit().ok())
        return 3;
    }
    if (!t.append()) return 4;
    ::kill(::getpid(), SIGKILL);
    return 5;
  });
  ASSERT_EQ(code, 128 + SIGKILL);
  EXPECT_EQ(testing::TagFaults(path, scratch), "");
  Table t;
  ASSERT_TRUE(t.open(path).ok());
  ASSERT_TRUE(t.setOrder("NAME"));
  EXPECT_EQ(t.keyCount(), 6u);
}

// The tags a rebuild of the index is tried on: NUM alone, NUM and NAME, or
// those with a FOR tag besides; rows with memos, a few deleted.
TableSpec RebuildSpec(int tags) {
  TableSpec s = TaggedSpec();
  s.indexes[0].tags.resize(std::min(tags, 2));
  if (tags > 2) s.indexes[0].tags.push_back({"LIVE", "NUM", "!DELETED()", false, false});
  return s;
}

// The names an opener of the table finds (after whatever repair its open makes).
std::vector<std::string> TagNamesOnOpen(const std::string& path) {
  std::vector<std::string> names;
  Table t;
  if (!t.open(path).ok()) return {"cannot open: " + t.status().message()};
  for (int o = 1; o <= t.orderCount(); ++o) names.push_back(t.orderInfo(o).tag.name);
  return names;
}

// The change mark a writer killed in the middle of a change leaves.
void MarkInterrupted(const std::string& cdxPath) {
  const int fd = ::open(cdxPath.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::pwrite(fd, "CHNG", 4, 0x100), 4);
  ::close(fd);
}

// A rebuild of every tag, killed at each of its writes in turn (and, for
// some, the next opener's repair killed at each of its writes in turn):
// every tag stays named, and the next opener's repair leaves every tag as a
// re-index makes it. The rebuild is the repair the next writer makes of an
// interrupted change (the mark put by hand, as a killed writer leaves it)
// or a re-index; in place (shared use) or beside the file (exclusive use).
TEST(InterruptedRebuilds, EveryTagStaysNamedWhereverTheRebuildIsKilled) {
  struct Case {
    const char* what;
    int tags;
    bool exclusive;
    bool reindex;
    bool killAgain;  // the repair after each kill killed in turn
  };
  const Case cases[] = {
      {"one tag, repair at a shared open", 1, false, false, false},
      {"two tags, repair at a shared open", 2, false, false, false},
      {"three tags, repair at an exclusive open", 3, true, false, false},
      {"three tags, re-index in exclusive use", 3, true, true, false},
      {"three tags, re-index under the file lock", 3, false, true, false},
      {"two tags, a shared repair killed, its repair killed", 2, false, false, true},
      {"one tag, an exclusive repair killed, its repair killed", 1, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir, scratch;
    const std::string path = dir.file("t.dbf"), cdx = dir.file("t.cdx");
    ASSERT_TRUE(Table::Create(path, RebuildSpec(c.tags)).ok());
    std::vector<std::string> names;
    {
      Table t;
      ASSERT_TRUE(t.open(path).ok());
      for (int i = 1; i <= 40; ++i)
        testing::AppendRow(t, {{"NUM", Value(41 - i)},
                               {"NAME", Value("row " + std::to_string(i * 7 % 40))},
                               {"NOTES", Value(std::string(static_cast<size_t>(i % 3) * 300, 'n'))}});
      for (uint32_t r = 3; r <= 40; r += 11) {
        ASSERT_TRUE(t.lockRecord(r) && t.goTo(r) && t.deleteRecord() && t.commit().ok());
        ASSERT_TRUE(t.unlock());
      }
      for (int o = 1; o <= t.orderCount(); ++o) names.push_back(t.orderInfo(o).tag.name);
    }
    ASSERT_EQ(names.size(), static_cast<size_t>(c.tags));
    const OpenOptions mode = c.exclusive ? testing::Exclusive() : OpenOptions{};
    auto rebuild = [&] {
      Table t;
      if (!t.open(path, mode).ok()) return false;
      if (!c.reindex) return true;  // the open repaired it
      if (!c.exclusive && !t.lockFile()) return false;
      return t.reindex().ok();
    };
    auto repairAtOpen = [&] {
      Table t;
      return t.open(path, mode).ok();
    };
    auto everyTag = [&] {
      EXPECT_EQ(TagNamesOnOpen(path), names);
      EXPECT_EQ(testing::TagFaults(path, scratch, {"NUM", "LIVE"}), "");
    };
    const glass_testing::FolderSnapshot before(dir.path());
    int kills = 0;
    bool finished = false;
    for (const int nth : glass_testing::StridedPoints({}, 400)) {
      SCOPED_TRACE("rebuild killed at write " + std::to_string(nth));
      before.restore();
      if (!c.reindex) MarkInterrupted(cdx);
      const glass_testing::ChildEnd end = glass_testing::RunKilledAt(nth, rebuild);
      ASSERT_NE(end, glass_testing::ChildEnd::kFailed);
      if (end == glass_testing::ChildEnd::kFinished) {
        finished = true;
        break;
      }
      kills += glass_testing::KillStride();
      if (c.killAgain) {
        const glass_testing::FolderSnapshot killed(dir.path());
        for (const int again : glass_testing::StridedPoints({}, 400)) {
          SCOPED_TRACE("its repair killed at write " + std::to_string(again));
          killed.restore();
          const glass_testing::ChildEnd second = glass_testing::RunKilledAt(again, repairAtOpen);
          ASSERT_NE(second, glass_testing::ChildEnd::kFailed);
          if (second == glass_testing::ChildEnd::kFinished) break;
          everyTag();
        }
        killed.restore();
      }
      everyTag();
    }
    EXPECT_TRUE(finished);
    EXPECT_GE(kills, 4);
    everyTag();
  }
}

// Pages that removals free are taken again by later inserts, so a tag that
// shrinks and grows back keeps its file size.
TEST(IndexSpace, FreedPagesAreTakenAgain) {
  TempDir dir;
  std::unique_ptr<CdxFile> cdx;
  ASSERT_TRUE(CdxFile::Create(dir.file("t.cdx"), false, {}, &cdx).ok());
  CdxNewTag tag;
  tag.name = "K";
  tag.key = "K";
  tag.keyLength = 40;
  ASSERT_TRUE(cdx->AddTag(tag, {}).ok());
  auto key = [](uint32_t i) { return "key " + std::to_string(i * 2654435761u % 1000003u); };
  for (uint32_t r = 1; r <= 4000; ++r) ASSERT_TRUE(cdx->Insert(0, key(r), r).ok());
  const uint64_t grown = std::filesystem::file_size(dir.file("t.cdx"));
  for (int round = 0; round < 3; ++round) {
    for (uint32_t r = 1; r <= 4000; ++r) ASSERT_TRUE(cdx->Remove(0, key(r), r).ok());
    for (uint32_t r = 1; r <= 4000; ++r) ASSERT_TRUE(cdx->Insert(0, key(r), r).ok());
  }
  EXPECT_LE(std::filesystem::file_size(dir.file("t.cdx")), grown + grown / 20);
  EXPECT_TRUE(cdx->Check(0).ok()) << cdx->Check(0).message();
  uint64_t n = 0;
  ASSERT_TRUE(cdx->KeyCount(0, &n).ok());
  EXPECT_EQ(n, 4000u);
}

// When the holder of a unique key gives it up, the next holder takes it,
// found through a tag with the same key or by reading the records.
TEST(UniqueTags, TheNextHolderTakesTheKeyWithOrWithoutATwinTag) {
  for (const bool twin : {false, true}) {
    SCOPED_TRACE(twin ? "with a twin tag" : "by reading");
    TempDir dir;
    TableSpec spec;
    spec.fields = {testing::F("CODE", 'N', 6), testing::F("NAME", 'C', 10)};
    IndexSpec cdx;
    cdx.tags = {{"UCODE", "CODE", "", false, true}};
    if (twin) cdx.tags.push_back({"CODE", "code", "", false, false});
    spec.indexes.push_back(cdx);
    Table t;
    testing::CreateAndOpen(t, dir.file("u.dbf"), spec);
    for (int code : {5, 7, 5, 5, 9}) testing::AppendRow(t, {{"CODE", Value(code)}});
    ASSERT_TRUE(t.unlock());
    for (const auto& [recno, to, heldBy5] : {std::tuple{1u, 6, 3u}, std::tuple{3u, 8, 4u}, std::tuple{4u, 1, 0u}}) {
      ASSERT_TRUE(t.lockRecord(recno) && t.goTo(recno));
      ASSERT_TRUE(t.fieldPut("CODE", Value(to)));
      ASSERT_TRUE(t.commit().ok());
      ASSERT_TRUE(t.unlock());
      ASSERT_TRUE(t.setOrder("UCODE"));
      const bool found = t.seek(Value(5));
      EXPECT_EQ(found ? t.recNo() : 0u, heldBy5) << "after record " << recno << " moved to " << to;
      ASSERT_TRUE(t.setOrder(0));
    }
  }
}

// Nothing is reported written into a removed folder. Shared, the append
// fails at once; exclusive, it may make the row, but the row's commit fails
// and says so. From then on every write fails, naming the file.
TEST(RemovedFolder, WritesAfterTheFolderIsGoneFailAndSaySo) {
  for (const bool shared : {true, false}) {
    SCOPED_TRACE(shared ? "shared" : "exclusive");
    TempDir dir;
    const std::string folder = dir.file("data");
    std::filesystem::create_directory(folder);
    const std::string path = folder + "/t.dbf";
    Table t;
    OpenOptions o;
    o.shared = shared;
    testing::CreateAndOpen(t, path, TaggedSpec(), o);
    testing::AppendRow(t, {{"NUM", Value(1)}, {"NAME", Value("a")}});
    ASSERT_TRUE(t.commit().ok());
    ASSERT_TRUE(t.unlock());
    std::filesystem::remove_all(folder);

    auto failsSayingSo = [&](const Status& s, const char* what) {
      EXPECT_EQ(s.code(), Code::kIo) << what << ": " << s.message();
      EXPECT_NE(s.message().find("t.dbf"), std::string::npos) << what << ": " << s.message();
      EXPECT_NE(s.message().find("removed"), std::string::npos) << what << ": " << s.message();
    };
    if (t.append()) {
      EXPECT_FALSE(shared) << "a shared append into a removed folder";
      ASSERT_TRUE(t.fieldPut("NUM", Value(2)));
      failsSayingSo(t.commit(), "the new row's commit");
    } else {
      failsSayingSo(t.status(), "append");
    }
    EXPECT_FALSE(t.append());
    failsSayingSo(t.status(), "a later append");
    ASSERT_TRUE(t.goTo(1));
    ASSERT_TRUE(t.lockRecord());
    ASSERT_TRUE(t.fieldPut("NAME", Value("b")));
    failsSayingSo(t.commit(), "a change");
  }
}

// A shared append's commit takes the append's check only close behind it:
// a row committed later into a folder removed meanwhile fails and says so.
TEST(RemovedFolder, ACommitLongAfterItsAppendChecksAgain) {
  TempDir dir;
  const std::string folder = dir.file("data");
  std::filesystem::create_directory(folder);
  Table t;
  testing::CreateAndOpen(t, folder + "/t.dbf", TaggedSpec());
  ASSERT_TRUE(t.append());
  std::filesystem::remove_all(folder);
  usleep(5000);
  ASSERT_TRUE(t.fieldPut("NUM", Value(2)));
  const Status s = t.commit();
  EXPECT_EQ(s.code(), Code::kIo) << s.message();
  EXPECT_NE(s.message().find("removed"), std::string::npos) << s.message();
}

// Changes under locks that found the folder quiet and nothing gone from it
// take one check for several commits; a file removed since, alone or with
// its folder, is still found gone by the next change's commit, and so is
// one whose removal another folder's lock was told of first.
TEST(RemovedFolder, ACommitAfterQuietLocksStillFindsTheFileGone) {
  TempDir elsewhere;
  Table other;
  testing::CreateAndOpen(other, elsewhere.file("o.dbf"), TaggedSpec());
  testing::AppendRow(other, {{"NUM", Value(1)}, {"NAME", Value("o")}});
  ASSERT_TRUE(other.commit().ok() && other.unlock());
  enum class Gone { kFile, kFolder };
  for (const Gone gone : {Gone::kFile, Gone::kFolder}) {
    for (const bool toldElsewhere : {false, true}) {
      SCOPED_TRACE(std::string(gone == Gone::kFile ? "the file removed" : "the folder removed") +
                   (toldElsewhere ? ", another folder's lock first" : ""));
      TempDir dir;
      const std::string folder = dir.file("data");
      std::filesystem::create_directory(folder);
      Table t;
      testing::CreateAndOpen(t, folder + "/t.dbf", TaggedSpec());
      testing::AppendRow(t, {{"NUM", Value(1)}, {"NAME", Value("a")}});
      ASSERT_TRUE(t.commit().ok() && t.unlock());
      for (const char* name : {"b", "c", "d"}) {
        ASSERT_TRUE(t.lockRecord(1) && t.goTo(1) && t.fieldPut("NAME", Value(name)));
        ASSERT_TRUE(t.commit().ok());
        ASSERT_TRUE(t.unlock());
      }
      if (gone == Gone::kFile) {
        ASSERT_EQ(::unlink((folder + "/t.dbf").c_str()), 0);
      } else {
        std::filesystem::remove_all(folder);
      }
      if (toldElsewhere) {
        ASSERT_TRUE(other.lockRecord(1) && other.unlock());
      }
      ASSERT_TRUE(t.lockRecord(1) && t.goTo(1) && t.fieldPut("NAME", Value("e")));
      const Status s = t.commit();
      EXPECT_EQ(s.code(), Code::kIo) << s.message();
      EXPECT_NE(s.message().find("removed"), std::string::npos) << s.message();
      (void)t.unlock();
    }
  }
}

}  // namespace table_safety_test
}  // namespace xbase
