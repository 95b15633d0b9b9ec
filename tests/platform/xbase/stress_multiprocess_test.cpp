// Several processes on one shared table, as several workstations on one data
// folder: concurrent appends with a counter taken under a record lock, and
// a process killed in the middle of its appends.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/xbase/table_test_util.h"

namespace xbase {
namespace stress_multiprocess_test {

using runtime::Value;
using testing::TempDir;

constexpr auto kLockPause = std::chrono::microseconds(200);
constexpr auto kGiveUp = std::chrono::seconds(60);

// The shared table: every append carries its worker, its sequence number
// within the worker, the number taken from the counter and a name whose keys
// spread over the whole NAME tag, and a memo (so memo blocks are allocated
// concurrently too).
TableSpec DataSpec() {
  TableSpec s;
  s.fields = {testing::F("NUM", 'N', 8), testing::F("WORKER", 'N', 3), testing::F("SEQ", 'N', 5),
              testing::F("NAME", 'C', 24), testing::F("NOTES", 'M')};
  IndexSpec cdx;
  cdx.tags = {{"NUM", "NUM", "", false, false}, {"NAME", "UPPER(NAME)", "", false, false}};
  s.indexes.push_back(cdx);
  return s;
}

TableSpec CounterSpec() {
  TableSpec s;
  s.fields = {testing::F("LAST", 'N', 10)};
  return s;
}

// Mixed case, so UPPER matters; duplicates across workers, so ties occur.
std::string NameFor(long a, long b) {
  static const char* const kSyllables[] = {"glas", "Float", "pane", "VITR", "ko", "Ber", "mint", "ZU"};
  std::string name;
  unsigned long h = static_cast<unsigned long>(a * 7919 + b * 104729);
  for (int i = 0; i < 4; ++i, h /= 8) name += kSyllables[h % 8];
  return name + ' ' + std::to_string((a * 31 + b) % 97);
}

// Empty now and then, else one to several 64-byte blocks.
std::string MemoFor(long a, long b) {
  const long n = (a + b) % 5;
  return n == 0 ? std::string() : "memo " + std::to_string(a) + "/" + std::to_string(b) + std::string(n * 40, '.');
}

template <typename Try>
bool Retry(Try attempt) {
  const auto deadline = std::chrono::steady_clock::now() + kGiveUp;
  while (!attempt()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(kLockPause);
  }
  return true;
}

// One workstation: count appends, each numbered from the counter table.
// Returns the process exit code (0 success); runs in a forked child.
int AppendWorker(const std::string& dataPath, const std::string& counterPath, int worker, int count) {
  Table data, counter;
  if (!data.open(dataPath).ok() || !counter.open(counterPath).ok()) return 2;
  for (int seq = 1; seq <= count; ++seq) {
    // The record helpers' pattern: lock, re-read, write N + 1, commit, unlock.
    if (!Retry([&] { return counter.lockRecord(1); })) return 3;
    if (!counter.goTo(1)) return 4;
    const double number = counter.fieldGet("LAST").number() + 1;
    if (!counter.fieldPut("LAST", number) || !counter.commit().ok() || !counter.unlock()) return 5;

    if (!Retry([&] { return data.append() || data.status().code() != Code::kLocked; })) return 6;
    if (!data.status().ok()) return 7;
    if (!data.fieldPut("NUM", number) || !data.fieldPut("WORKER", worker) || !data.fieldPut("SEQ", seq) ||
        !data.fieldPut("NAME", NameFor(worker, seq)) || !data.fieldPut("NOTES", MemoFor(worker, seq))) {
      return 8;
    }
    if (!data.commit().ok() || !data.unlock()) return 9;
  }
  data.close();
  counter.close();
  return 0;
}

// Waits for every child; kills the rest when one hangs. Exit codes by pid.
std::map<pid_t, int> WaitAll(const std::vector<pid_t>& pids, std::chrono::seconds limit) {
  std::map<pid_t, int> codes;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (codes.size() < pids.size()) {
    int status = 0;
    const pid_t pid = ::waitpid(-1, &status, WNOHANG);
    if (pid > 0) {
      codes[pid] = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    } else if (pid == 0 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } else {
      for (pid_t p : pids) {
        if (!codes.count(p)) ::kill(p, SIGKILL);
      }
      while (::waitpid(-1, nullptr, 0) > 0 || errno == EINTR) {
      }
      for (pid_t p : pids) codes.emplace(p, -1);
    }
  }
  return codes;
}

// One row as read back.
struct Row {
  uint32_t recno;
  long num, worker, seq;
  std::string name, notes;
};

std::vector<Row> ReadAll(Table& t) {
  std::vector<Row> rows;
  for (uint32_t r = 1, n = t.recCount(); r <= n; ++r) {
    if (!t.goTo(r)) break;
    rows.push_back(Row{r, static_cast<long>(t.fieldGet("NUM").number()),
                       static_cast<long>(t.fieldGet("WORKER").number()), static_cast<long>(t.fieldGet("SEQ").number()),
                       t.fieldGet("NAME").text(), t.fieldGet("NOTES").text()});
  }
  return rows;
}

std::string AsciiUpper(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

// Every tag's walk equals a fresh sort of the keys computed from the rows
// (ties by record number), and its key count the number of rows.
void ExpectTagsMatchRows(Table& t, const std::vector<Row>& rows) {
  std::vector<Row> byNum = rows, byName = rows;
  std::stable_sort(byNum.begin(), byNum.end(), [](const Row& a, const Row& b) { return a.num < b.num; });
  std::stable_sort(byName.begin(), byName.end(),
                   [](const Row& a, const Row& b) { return AsciiUpper(a.name) < AsciiUpper(b.name); });
  for (const auto& [tag, sorted] : {std::pair{"NUM", &byNum}, std::pair{"NAME", &byName}}) {
    ASSERT_TRUE(t.setOrder(std::string_view(tag))) << tag << ": " << t.status().message();
    std::vector<uint32_t> walk, expected;
    for (bool ok = t.goTop(); ok && !t.eof() && walk.size() <= rows.size(); ok = t.skip(1)) walk.push_back(t.recNo());
    for (const Row& r : *sorted) expected.push_back(r.recno);
    EXPECT_EQ(walk, expected) << "tag " << tag;
    EXPECT_EQ(t.keyCount(), rows.size()) << "tag " << tag;
  }
  ASSERT_TRUE(t.setOrder(0));
}

class MultiProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Table::Create(data_, DataSpec()).ok());
    ASSERT_TRUE(Table::Create(counter_, CounterSpec()).ok());
    Table c;
    ASSERT_TRUE(c.open(counter_).ok());
    testing::AppendRow(c, {{"LAST", Value(0)}});
  }
  TempDir dir_;
  std::string data_ = dir_.file("shared.dbf");
  std::string counter_ = dir_.file("counter.dbf");
};

TEST_F(MultiProcess, EightWorkstationsAppendWithNumbersFromOneCounter) {
  constexpr int kWorkers = 8, kEach = 500;
  std::vector<pid_t> pids;
  for (int w = 1; w <= kWorkers; ++w) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) ::_exit(AppendWorker(data_, counter_, w, kEach));
    pids.push_back(pid);
  }
  for (const auto& [pid, code] : WaitAll(pids, std::chrono::seconds(240))) {
    EXPECT_EQ(code, 0) << "worker " << pid << " (2 open, 3 counter lock, 4-5 counter, 6-7 append, 8 put, 9 commit)";
  }

  Table t;
  ASSERT_TRUE(t.open(data_).ok());
  const std::vector<Row> rows = ReadAll(t);
  ASSERT_EQ(rows.size(), static_cast<size_t>(kWorkers * kEach));
  std::set<long> numbers;
  std::map<long, long> lastSeq, lastNum;  // by worker
  for (const Row& r : rows) {
    numbers.insert(r.num);
    EXPECT_EQ(r.name, NameFor(r.worker, r.seq) + std::string(24 - NameFor(r.worker, r.seq).size(), ' '))
        << "record " << r.recno;
    EXPECT_EQ(r.notes, MemoFor(r.worker, r.seq)) << "record " << r.recno;
    // A worker's appends land in its order, with rising numbers.
    EXPECT_EQ(r.seq, lastSeq[r.worker] + 1) << "record " << r.recno;
    EXPECT_GT(r.num, lastNum[r.worker]) << "record " << r.recno;
    lastSeq[r.worker] = r.seq;
    lastNum[r.worker] = r.num;
  }
  EXPECT_EQ(numbers.size(), rows.size()) << "numbers taken twice";
  EXPECT_EQ(*numbers.begin(), 1);
  EXPECT_EQ(*numbers.rbegin(), kWorkers * kEach);
  ExpectTagsMatchRows(t, rows);

  Table c;
  ASSERT_TRUE(c.open(counter_).ok());
  EXPECT_EQ(c.fieldGet("LAST").number(), kWorkers * kEach);
}

// A child appends records numbered by their record number and reports each
// one after its commit through a pipe; it is killed without warning.
TEST_F(MultiProcess, KilledAppenderLeavesCommittedRecordsIntact) {
  std::vector<uint32_t> reported;  // committed, over all rounds
  std::mt19937 rng(5);
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE("round " + std::to_string(round + 1));
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(pipeFds[0]);
      Table t;
      if (!t.open(data_).ok()) ::_exit(2);
      for (;;) {
        if (!t.append()) ::_exit(3);
        const uint32_t r = t.recNo();
        if (!t.fieldPut("NUM", static_cast<double>(r)) || !t.fieldPut("WORKER", round) ||
            !t.fieldPut("SEQ", static_cast<double>(r % 100000)) || !t.fieldPut("NAME", NameFor(r, 0)) ||
            !t.fieldPut("NOTES", MemoFor(r, round)) || !t.commit().ok()) {
          ::_exit(4);
        }
        if (::write(pipeFds[1], &r, sizeof r) != sizeof r) ::_exit(5);
      }
    }
    ::close(pipeFds[1]);
    // Killed somewhere after 50 to 300 further commits.
    const size_t killAfter = reported.size() + 50 + rng() % 250;
    uint32_t r = 0;
    while (reported.size() < killAfter && ::read(pipeFds[0], &r, sizeof r) == sizeof r) reported.push_back(r);
    ::kill(pid, SIGKILL);
    while (::read(pipeFds[0], &r, sizeof r) == sizeof r) reported.push_back(r);  // written before the kill
    ::close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the appender stopped by itself with code " << WEXITSTATUS(status);

    // No lock survives the process, so an exclusive open succeeds.
    Table t;
    ASSERT_TRUE(t.open(data_, testing::Exclusive()).ok()) << t.status().message();
    const std::vector<Row> rows = ReadAll(t);
    for (const uint32_t recno : reported) {
      ASSERT_LE(recno, rows.size());
      const Row& row = rows[recno - 1];
      ASSERT_EQ(row.num, static_cast<long>(recno)) << "record " << recno;
      ASSERT_EQ(row.name.substr(0, NameFor(recno, 0).size()), NameFor(recno, 0)) << "record " << recno;
      ASSERT_EQ(row.notes, MemoFor(recno, row.worker)) << "record " << recno;
    }
    const Status s = t.reindex();
    ASSERT_TRUE(s.ok()) << s.message();
    ExpectTagsMatchRows(t, rows);
  }
}

}  // namespace stress_multiprocess_test
}  // namespace xbase
