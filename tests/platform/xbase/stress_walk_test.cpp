// Readers walking every order both ways while other processes append and
// change keys: a walk may not end early, and it sees every row committed
// before it started.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/xbase/table_test_util.h"

namespace xbase {
namespace stress_walk_test {

using runtime::Value;

constexpr int kWriters = 3;
constexpr int kRowsEach = 1200;
constexpr int kMoversEach = 10;  // rows whose keys keep changing
// One entry per record number the writers can reach: 3 * (1200 + 10) = 3630 appends, plus 16
// spare, gives 3646. Raising the row counts grows it with them, which matters because record
// numbers index Board::stable directly.
constexpr uint32_t kMaxRows = kWriters * (kRowsEach + kMoversEach) + 16;

TableSpec WalkSpec() {
  TableSpec s;
  s.fields = {testing::F("NUM", 'N', 9), testing::F("NAME", 'C', 24), testing::F("NOTES", 'M')};
  IndexSpec cdx;
  cdx.tags = {{"NUM", "NUM", "", false, false}, {"NAME", "UPPER(NAME)", "", false, false}};
  s.indexes.push_back(cdx);
  return s;
}

// Spreads neighbouring n over distant places in the NAME tag by scrambling n between syllables: 1
// picks "Float", then becomes 427799, which picks "ZU". The mixed case makes the UPPER in the tag
// expression matter.
std::string NameFor(unsigned long n) {
  static const char* const kParts[] = {"glas", "Float", "pane", "VITR", "ko", "Ber", "mint", "ZU"};
  std::string name;
  for (int i = 0; i < 5; ++i, n = n * 2654435761ul % 1000003ul) name += kParts[n % 8];
  return name;
}

// Shared between the processes: which records are committed and stay as
// they are (stable), and whether the writers are done.
struct Board {
  // Indexed by record number, which starts at 1, hence the extra slot; entry 0 stays unused.
  // Entries go from 0 to 1 and are never cleared.
  std::atomic<uint8_t> stable[kMaxRows + 1];
  std::atomic<int> writersDone;
};

// Gives up after 200000 attempts, at least 20 seconds of pauses, so a lock that is never released
// fails the test instead of hanging it.
template <typename Try>
bool Retry(Try attempt) {
  for (int i = 0; i < 200000; ++i) {
    if (attempt()) return true;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  return false;
}

// Runs in a forked child and returns its exit code, a different one for each stage that can fail.
// The first kMoversEach rows become movers; later ones are published on the board as stable.
int Writer(const std::string& path, Board* board, int w) {
  Table t;
  if (!t.open(path).ok()) return 2;
  std::vector<uint32_t> movers;
  // Each writer uses 1210 + 404 = 1614 ticks, less than the 7777 between starting points, so no
  // NUM value is handed out twice: writer 1 covers 7778 to 9391, writer 2 starts at 15555.
  unsigned long tick = static_cast<unsigned long>(w) * 7777;
  for (int i = 0; i < kRowsEach + kMoversEach; ++i) {
    // The attempt also ends on an error other than a lock held elsewhere, since waiting would not
    // cure it; the status check after it tells that case from success.
    if (!Retry([&] { return t.append() || t.status().code() != Code::kLocked; }) || !t.status().ok()) return 3;
    const uint32_t r = t.recNo();
    if (!t.fieldPut("NUM", Value(double(++tick % 100000))) || !t.fieldPut("NAME", Value(NameFor(tick))) ||
        !t.fieldPut("NOTES", Value(i % 10 == 0 ? "memo " + std::to_string(r) : std::string())))
      return 4;
    if (!t.commit().ok() || !t.unlock()) return 5;
    if (i < kMoversEach) {
      movers.push_back(r);
    } else {
      // Set only after commit and unlock have succeeded. Set earlier, a reader could demand a row
      // whose keys are not in the tags yet.
      board->stable[r].store(1);
    }
    if (i % 3 == 0) {  // and a key change of a mover
      // The row at i = 0 has already been added above, so the list is not empty here. Once it
      // holds ten rows, i = 12, 15, 18 pick entries 2, 5, 8, and multiples of 3 reach all ten in
      // turn.
      const uint32_t m = movers[static_cast<size_t>(i) % movers.size()];
      if (!Retry([&] { return t.lockRecord(m); }) || !t.goTo(m)) return 6;
      if (!t.fieldPut("NUM", Value(double(++tick % 100000))) || !t.fieldPut("NAME", Value(NameFor(tick)))) return 7;
      if (!t.commit().ok() || !t.unlock()) return 8;
    }
  }
  return 0;
}

// Walks until the writers are done; exit 0 when every walk held every
// stable row that was committed when it began.
int Reader(const std::string& path, Board* board, int which) {
  Table t;
  if (!t.open(path).ok()) return 2;
  int walks = 0;
  // The minimum of four walks covers both tags in both directions even if the writers finish
  // first: reader 0 goes NAME forwards, NUM forwards, NAME backwards, NUM backwards.
  while (board->writersDone.load() < kWriters || walks < 4) {
    const char* tag = (walks + which) % 2 ? "NUM" : "NAME";
    const bool backwards = (walks / 2 + which) % 2 == 1;
    // The snapshot must be taken before the walk starts. Rows turning stable later may or may not
    // be met, and movers are never demanded because a key change can carry them past the reader.
    std::vector<uint32_t> before;
    for (uint32_t r = 1; r <= kMaxRows; ++r)
      if (board->stable[r].load()) before.push_back(r);
    if (!t.setOrder(std::string_view(tag))) return 3;
    std::set<uint32_t> seen;
    bool ok = backwards ? t.goBottom() : t.goTop();
    while (ok && !(backwards ? t.bof() : t.eof())) {
      seen.insert(t.recNo());
      ok = t.skip(backwards ? -1 : 1);
    }
    // A failed move also ends the loop above, so an error is told apart here from a walk that
    // merely came up short.
    if (!t.status().ok()) {
      std::fprintf(stderr, "walk of %s: %s\n", tag, t.status().message().c_str());
      return 4;
    }
    size_t missing = 0;
    for (uint32_t r : before) missing += seen.count(r) == 0;
    if (missing) {
      std::fprintf(stderr, "walk %d of %s %s: %zu of %zu committed rows missing, %zu seen\n", walks, tag,
                   backwards ? "backwards" : "forwards", missing, before.size(), seen.size());
      return 5;
    }
    ++walks;
  }
  return 0;
}

TEST(ConcurrentWalks, ReadersSeeEveryCommittedRowWhileWritersAppendAndChangeKeys) {
  testing::TempDir dir;
  const std::string path = dir.file("walk.dbf");
  ASSERT_TRUE(Table::Create(path, WalkSpec()).ok());
  // A shared anonymous mapping made before the forks stays common to parent and children; ordinary
  // memory would become a private copy in each child.
  void* shared = ::mmap(nullptr, sizeof(Board), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(shared, MAP_FAILED);
  Board* board = new (shared) Board();
  std::vector<std::pair<pid_t, std::string>> children;
  for (int w = 1; w <= kWriters; ++w) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      const int code = Writer(path, board, w);
      board->writersDone.fetch_add(1);  // also when it failed, so the readers stop
      ::_exit(code);
    }
    children.emplace_back(pid, "writer " + std::to_string(w));
  }
  for (int r = 0; r < 3; ++r) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // _exit ends the child without running the destructors or exit handlers it inherited from the
    // test process.
    if (pid == 0) ::_exit(Reader(path, board, r));
    children.emplace_back(pid, "reader " + std::to_string(r));
  }
  for (const auto& [pid, who] : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << who << " exit " << (WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  }
  ::munmap(shared, sizeof(Board));
}

}  // namespace stress_walk_test
}  // namespace xbase
