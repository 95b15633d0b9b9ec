// Writers killed without warning at random moments, many times over one
// table: after each kill, with no re-index, every order holds every row in
// its place, every tag passes the index's structural check, and every
// committed record (memo included) is what its writer committed, once the
// folder is opened again.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/xbase/change_journal.h"
#include "tests/platform/xbase/table_consistency_util.h"
#include "tests/support/timed_rounds.h"

namespace xbase {
namespace stress_kill_test {

using runtime::Value;

TableSpec KillSpec() {
  TableSpec s;
  s.fields = {testing::F("NUM", 'N', 9), testing::F("VER", 'N', 5), testing::F("WORKER", 'N', 3),
              testing::F("NAME", 'C', 30), testing::F("NOTES", 'M')};
  IndexSpec cdx;
  cdx.tags = {{"NUM", "NUM", "", false, false},
              {"NAME", "UPPER(NAME)", "", false, false},
              {"WORKNUM", "STR(WORKER, 3) + STR(NUM, 9)", "VER > 1", false, false}};
  s.indexes.push_back(cdx);
  return s;
}

// Version v of record r: keys spread over the tags, memos from none to
// several blocks, so rewrites both fit and outgrow the old blocks.
double NumFor(uint32_t r, uint32_t v) { return double((r * 7919u + v * 104729u) % 1000000u); }
std::string NameFor(uint32_t r, uint32_t v) {
  static const char* const kParts[] = {"glas", "Float", "pane", "VITR", "ko", "Ber", "mint", "ZU"};
  std::string name;
  for (uint32_t h = r * 31u + v * 17u, i = 0; i < 4; ++i, h /= 8) name += kParts[h % 8];
  return name + " " + std::to_string(r) + "." + std::to_string(v);
}
std::string MemoFor(uint32_t r, uint32_t v) {
  const uint32_t n = (r + 3 * v) % 6;
  return n == 0 ? std::string() : "memo " + std::to_string(r) + "/" + std::to_string(v) + std::string(n * 50, '.');
}

struct Msg {
  uint32_t recno;
  uint32_t version;
  uint32_t done;  // 0: about to commit, 1: committed
};

template <typename Try>
bool Retry(Try attempt) {
  for (int i = 0; i < 100000; ++i) {
    if (attempt()) return true;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  return false;
}

bool PutVersion(Table& t, uint32_t r, uint32_t v, int worker) {
  return t.fieldPut("NUM", Value(NumFor(r, v))) && t.fieldPut("VER", Value(double(v))) &&
         t.fieldPut("WORKER", Value(double(worker))) && t.fieldPut("NAME", Value(NameFor(r, v))) &&
         t.fieldPut("NOTES", Value(MemoFor(r, v)));
}

// Appends and rewrites its own rows until killed; tells the parent before
// and after each commit.
int Writer(const std::string& path, int worker, int out, unsigned seed) {
  Table t;
  if (!t.open(path).ok()) return 2;
  std::mt19937 rng(seed);
  std::map<uint32_t, uint32_t> mine;  // record -> committed version
  auto tell = [&](uint32_t r, uint32_t v, uint32_t done) {
    const Msg m{r, v, done};
    return ::write(out, &m, sizeof m) == sizeof m;
  };
  for (;;) {
    if (mine.size() < 4 || rng() % 3 == 0) {
      if (!Retry([&] { return t.append() || t.status().code() != Code::kLocked; }) || !t.status().ok()) return 3;
      const uint32_t r = t.recNo();
      if (!tell(r, 1, 0) || !PutVersion(t, r, 1, worker) || !t.commit().ok() || !t.unlock() || !tell(r, 1, 1)) return 4;
      mine[r] = 1;
    } else {
      auto it = mine.begin();
      std::advance(it, rng() % mine.size());
      const uint32_t r = it->first, v = it->second + 1;
      if (!Retry([&] { return t.lockRecord(r); }) || !t.goTo(r)) return 5;
      if (!tell(r, v, 0) || !PutVersion(t, r, v, worker) || !t.commit().ok() || !t.unlock() || !tell(r, v, 1)) return 6;
      it->second = v;
    }
  }
}

struct Known {
  uint32_t committed = 0;  // 0: the blank record of an append
  uint32_t pending = 0;    // a commit begun and not reported done
  bool dead = false;       // its writer was killed before its first commit was whole
};

TEST(KilledWriters, EveryCommittedRowStaysReachableAndWholeWithoutReindex) {
  testing::TempDir dir, scratch;
  const std::string path = dir.file("kill.dbf");
  ASSERT_TRUE(Table::Create(path, KillSpec()).ok());
  std::mt19937 rng(14);
  std::map<uint32_t, Known> rows;
  constexpr int kWriters = 3;
  // 40 rounds where the disk lets them, 10 at least.
  for (glass_testing::TimedRounds rounds(10, 40); rounds.next();) {
    SCOPED_TRACE("round " + std::to_string(rounds.count()));
    std::vector<pid_t> pids;
    std::vector<int> pipes;
    for (int w = 1; w <= kWriters; ++w) {
      int fds[2];
      ASSERT_EQ(::pipe(fds), 0);
      const unsigned seed = rng();
      const pid_t pid = ::fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        ::close(fds[0]);
        ::_exit(Writer(path, w, fds[1], seed));
      }
      ::close(fds[1]);
      pids.push_back(pid);
      pipes.push_back(fds[0]);
    }
    auto take = [&](int fd) {
      Msg m;
      while (::read(fd, &m, sizeof m) == sizeof m) {
        Known& k = rows[m.recno];
        if (m.done) {
          k.committed = m.version;
          k.pending = 0;
        } else {
          k.pending = m.version;
        }
      }
    };
    for (int fd : pipes) ::fcntl(fd, F_SETFL, O_NONBLOCK);
    const auto killAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(20 + rng() % 180);
    while (std::chrono::steady_clock::now() < killAt) {
      for (int fd : pipes) take(fd);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (pid_t pid : pids) ::kill(pid, SIGKILL);
    for (pid_t pid : pids) {
      int status = 0;
      ASSERT_EQ(::waitpid(pid, &status, 0), pid);
      ASSERT_TRUE(WIFSIGNALED(status)) << "a writer stopped by itself with code " << WEXITSTATUS(status);
    }
    for (int fd : pipes) {
      ::fcntl(fd, F_SETFL, 0);
      take(fd);
      ::close(fd);
    }

    // The folder opened again, as the next workstation does: a row whose
    // rewrite a kill cut at a page boundary is put back whole.
    const RecoveryReport settled = RecoverJournals(dir.path());
    ASSERT_TRUE(settled.kept.empty()) << settled.kept.front();
    ASSERT_EQ(testing::TagFaults(path, scratch), "");
    Table t;
    ASSERT_TRUE(t.open(path).ok());
    for (const auto& [r, k] : rows) {
      ASSERT_TRUE(t.goTo(r)) << "record " << r << " of " << t.recCount();
      // An append stays deleted until its first commit is whole; a live row
      // is never one cut short.
      if (t.deleted()) {
        ASSERT_TRUE(k.dead || k.committed == 0) << "record " << r << " deleted after its commit";
        continue;
      }
      ASSERT_FALSE(k.dead) << "record " << r << " of a killed append is live";
      const uint32_t v = static_cast<uint32_t>(t.fieldGet("VER").number());
      ASSERT_TRUE(v == k.committed || (k.pending && v == k.pending))
          << "record " << r << " holds version " << v << ", committed " << k.committed << ", pending " << k.pending;
      ASSERT_NE(v, 0u) << "record " << r << " is a live blank row";
      EXPECT_EQ(t.fieldGet("NUM").number(), NumFor(r, v)) << "record " << r;
      EXPECT_EQ(runtime::Value(t.fieldGet("NAME")).text().substr(0, NameFor(r, v).size()), NameFor(r, v))
          << "record " << r;
      EXPECT_EQ(t.fieldGet("NOTES").text(), MemoFor(r, v)) << "record " << r << " version " << v;
    }
    // What was in flight is settled now, one way or the other.
    for (auto& [r, k] : rows) {
      if (!k.pending) continue;
      ASSERT_TRUE(t.goTo(r));
      k.dead = t.deleted();
      k.committed = k.dead ? 0 : static_cast<uint32_t>(t.fieldGet("VER").number());
      k.pending = 0;
    }
    if (::testing::Test::HasFailure()) break;
  }
}

}  // namespace stress_kill_test
}  // namespace xbase
