// Locks and share modes between table objects in one process and between
// processes: two objects exclude each other like two workstations.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/xbase/file_lock.h"
#include "table_test_util.h"

namespace xbase {
namespace {

using runtime::Value;

class TwoObjects : public ::testing::Test {
 protected:
  void SetUp() override {
    path = dir.file("locks.dbf");
    testing::CreateAndOpen(a, path, testing::SampleSpec());
    for (int i = 1; i <= 3; ++i) testing::AppendRow(a, {{"CODE", Value(i)}});
    ASSERT_TRUE(a.unlock());
    ASSERT_TRUE(b.open(path).ok()) << b.status().message();
  }

  testing::TempDir dir;
  std::string path;
  Table a, b;
};

TEST_F(TwoObjects, RecordLocksExcludeEachOther) {
  ASSERT_TRUE(a.lockRecord(1));
  EXPECT_TRUE(a.lockRecord(1));  // held already
  EXPECT_FALSE(b.lockRecord(1));
  EXPECT_EQ(b.status().code(), Code::kLocked);
  EXPECT_TRUE(b.lockRecord(2));
  EXPECT_FALSE(a.lockFile());  // b holds a record
  ASSERT_TRUE(b.unlock());
  ASSERT_TRUE(a.lockFile());
  EXPECT_FALSE(b.lockRecord(3));
  EXPECT_FALSE(b.lockFile());
  EXPECT_FALSE(b.append());  // the new record falls under the file lock
  EXPECT_EQ(b.status().code(), Code::kLocked);
  ASSERT_TRUE(a.unlock());
  EXPECT_TRUE(b.lockRecord(1));
  EXPECT_TRUE(b.lockRecord(3));
  EXPECT_EQ(b.lockedRecords(), (std::vector<uint32_t>{1, 3}));
  ASSERT_TRUE(b.unlockRecord(1));
  EXPECT_TRUE(a.lockRecord(1));
  EXPECT_FALSE(a.lockRecord(3));
}

// A record lock given a wait is had as soon as the holder lets go (not at
// the next of a waiter's tries), and the wait ends at its bound while the
// holder keeps it.
TEST_F(TwoObjects, ARecordLockWaitsInTurnUpToItsBound) {
  using std::chrono::milliseconds;
  using Clock = std::chrono::steady_clock;
  struct Case {
    const char* name;
    milliseconds hold;  // how long a holds the record
    milliseconds wait;  // b's wait
    bool got;
  };
  const Case cases[] = {
      {"let go within the wait", milliseconds(300), milliseconds(3000), true},
      {"held past the wait", milliseconds(1500), milliseconds(300), false},
      {"no wait: tried once", milliseconds(300), milliseconds(0), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(a.lockRecord(2));
    Clock::time_point freed;
    std::thread holder([&] {
      std::this_thread::sleep_for(c.hold);
      freed = Clock::now();
      (void)a.unlockRecord(2);
    });
    const Clock::time_point began = Clock::now();
    bool got = false;
    {
      const RecordLockWait wait(c.wait);
      got = b.lockRecord(2);
    }
    const Clock::time_point ended = Clock::now();
    holder.join();
    EXPECT_EQ(got, c.got);
    if (got) {
      EXPECT_LT(ended - freed, milliseconds(40)) << "had as it freed";
      ASSERT_TRUE(b.unlockRecord(2));
    } else {
      EXPECT_EQ(b.status().code(), Code::kLocked);
      EXPECT_GE(ended - began, c.wait);
      EXPECT_LT(ended - began, c.wait + milliseconds(200)) << "the wait ends at its bound";
    }
    EXPECT_EQ(RecordLockWait::current(), milliseconds(0)) << "the wait is the scope's only";
  }
}

TEST_F(TwoObjects, ChangesNeedALockInSharedMode) {
  a.goTo(2);
  EXPECT_FALSE(a.fieldPut("CODE", Value(9)));
  EXPECT_EQ(a.status().code(), Code::kNotLocked);
  EXPECT_FALSE(a.deleteRecord());
  ASSERT_TRUE(a.lockRecord());
  EXPECT_TRUE(a.fieldPut("CODE", Value(9)));
  ASSERT_TRUE(a.unlock());  // writes the change, then releases
  b.goTo(2);
  EXPECT_EQ(b.fieldGet("CODE").number(), 9);
  ASSERT_TRUE(a.lockFile());
  a.goTo(3);
  EXPECT_TRUE(a.fieldPut("CODE", Value(8)));
  EXPECT_TRUE(a.unlock());
}

// A record read afresh under its lock is what the other object last wrote,
// row after row; one the file no longer holds (another workstation's cut
// lowers the header's count first) is refused as an error, never read past
// the file's end, and its lock, asked for after the cut, is refused.
TEST_F(TwoObjects, ARecordReadUnderItsLockIsFreshAndNeverPastTheFilesEnd) {
  for (int i = 4; i <= 200; ++i) testing::AppendRow(a, {{"CODE", Value(i)}});
  ASSERT_TRUE(a.unlock());
  for (uint32_t r : {200u, 1u, 150u, 200u}) {
    ASSERT_TRUE(a.lockRecord(r));
    ASSERT_TRUE(a.goTo(r));
    ASSERT_TRUE(a.fieldPut("CODE", Value(int(r) + 1000)));
    ASSERT_TRUE(a.unlock());
    ASSERT_TRUE(b.lockRecord(r));
    ASSERT_TRUE(b.goTo(r));
    EXPECT_EQ(b.fieldGet("CODE").number(), r + 1000);
    ASSERT_TRUE(b.fieldPut("NAME", Value("b")));
    ASSERT_TRUE(b.unlock());
  }
  a.close();
  ASSERT_TRUE(b.lockRecord(200));
  uint64_t cut = 0;
  {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    unsigned char h[12];
    f.read(reinterpret_cast<char*>(h), sizeof h);
    cut = (h[8] | h[9] << 8) + uint64_t{2} * (h[10] | h[11] << 8);
    f.seekp(4);
    for (char c : {'\2', '\0', '\0', '\0'}) f.put(c);
  }
  std::filesystem::resize_file(path, cut);
  ASSERT_TRUE(b.goTo(200));
  EXPECT_FALSE(b.fieldPut("CODE", Value(7)));
  EXPECT_NE(b.status().code(), Code::kOk);
  b.unlock();
  EXPECT_FALSE(b.lockRecord(200));
  EXPECT_TRUE(b.lockedRecords().empty());
}

TEST_F(TwoObjects, AppendLeavesTheNewRecordLockedAndCurrent) {
  ASSERT_TRUE(a.append());
  EXPECT_EQ(a.recNo(), 4u);
  EXPECT_TRUE(a.recordLocked(4));
  EXPECT_FALSE(b.lockRecord(4));
  ASSERT_TRUE(a.lockRecord(1));
  ASSERT_TRUE(a.append());  // releases the earlier locks first
  EXPECT_EQ(a.lockedRecords(), (std::vector<uint32_t>{5}));
  ASSERT_TRUE(a.append(false));  // keeps them
  EXPECT_EQ(a.lockedRecords(), (std::vector<uint32_t>{5, 6}));
  EXPECT_EQ(b.recCount(), 6u);
}

TEST_F(TwoObjects, ExclusiveOpenFailsWhileOthersHaveTheTable) {
  Table c;
  Status s = c.open(path, testing::Exclusive());
  EXPECT_EQ(s.code(), Code::kLocked);
  EXPECT_FALSE(c.isOpen());
  a.close();
  b.close();
  ASSERT_TRUE(c.open(path, testing::Exclusive()).ok());
  EXPECT_EQ(a.open(path).code(), Code::kLocked);
  OpenOptions ro;
  ro.readOnly = true;
  EXPECT_EQ(a.open(path, ro).code(), Code::kLocked);
  c.close();
  EXPECT_TRUE(a.open(path, ro).ok());
  EXPECT_FALSE(a.lockRecord(1));
  EXPECT_EQ(a.status().code(), Code::kReadOnly);
  EXPECT_FALSE(a.append());
}

// Runs body in a child process; its exit code is the result.
template <typename Body>
pid_t Spawn(Body body) {
  const pid_t pid = fork();
  if (pid == 0) _exit(body());
  return pid;
}

int Wait(pid_t pid) {
  int st = 0;
  waitpid(pid, &st, 0);
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

TEST_F(TwoObjects, LocksHoldBetweenProcesses) {
  int toChild[2], toParent[2];
  ASSERT_EQ(pipe(toChild), 0);
  ASSERT_EQ(pipe(toParent), 0);
  const pid_t pid = Spawn([&] {
    Table c;
    if (!c.open(path).ok() || !c.lockRecord(2)) return 1;
    char ch = 'L';
    if (write(toParent[1], &ch, 1) != 1) return 2;
    if (read(toChild[0], &ch, 1) != 1) return 3;  // hold until told
    return 0;
  });
  char ch;
  ASSERT_EQ(read(toParent[0], &ch, 1), 1);
  EXPECT_FALSE(a.lockRecord(2));
  EXPECT_FALSE(a.lockFile());
  EXPECT_TRUE(a.lockRecord(1));
  EXPECT_EQ(Table().open(path, testing::Exclusive()).code(), Code::kLocked);
  ASSERT_EQ(write(toChild[1], "x", 1), 1);
  EXPECT_EQ(Wait(pid), 0);
  EXPECT_TRUE(a.lockRecord(2));  // the child's end released its locks
  for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]}) close(fd);
}

TEST_F(TwoObjects, AppendsFromSeveralProcessesAllArrive) {
  a.close();
  b.close();
  constexpr int kProcs = 4, kEach = 50;
  std::vector<pid_t> pids;
  for (int p = 0; p < kProcs; ++p) {
    pids.push_back(Spawn([&, p] {
      Table c;
      if (!c.open(path).ok()) return 1;
      for (int i = 0; i < kEach; ++i) {
        int tries = 0;
        while (!c.append()) {
          if (++tries > 100000) return 2;
        }
        if (!c.fieldPut("CODE", Value(1000 * (p + 1) + i)) || !c.unlock()) return 3;
      }
      return 0;
    }));
  }
  for (pid_t pid : pids) EXPECT_EQ(Wait(pid), 0);
  ASSERT_TRUE(a.open(path).ok());
  EXPECT_EQ(a.recCount(), 3u + kProcs * kEach);
  std::vector<int> codes;
  for (a.goTop(); !a.eof(); a.skip()) codes.push_back(static_cast<int>(a.fieldGet("CODE").number()));
  std::sort(codes.begin(), codes.end());
  EXPECT_EQ(std::adjacent_find(codes.begin(), codes.end()), codes.end());
  EXPECT_EQ(codes.size(), 3u + kProcs * kEach);
}

}  // namespace
}  // namespace xbase
