// One record saved through a RecordEdit while its process is killed: a
// record that crosses a page boundary of its file, which a kill can cut
// there mid-write, comes back whole (its old bytes or its new ones) at the
// next opening; a record within one page is written in one piece and its
// save flushes no journal, as before.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <random>
#include <string>

#include "helpers/pel3dll/record_edit.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/change_journal.h"
#include "platform/xbase/flush_together.h"
#include "platform/xbase/table.h"
#include "platform/xbase/write_hook.h"
#include "tests/support/temp_folder.h"

namespace record_edit_crash_test {

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// WIDE: records of 1,001 bytes, so some lie within a page and some across
// a boundary; a tag on A.
class KilledSave : public ::testing::Test {
 protected:
  void SetUp() override {
    xbase::TableSpec spec;
    spec.fields = {{"A", 'C', 20, 0}, {"B", 'C', 250, 0}, {"C", 'C', 250, 0}, {"D", 'C', 250, 0}, {"E", 'C', 230, 0}};
    spec.indexes = {{"", {{"A", "A", "", false, false}}}};
    ASSERT_TRUE(xbase::Table::Create(wide_, spec).ok());
    xbase::Table t;
    ASSERT_TRUE(t.open(wide_).ok());
    for (int i = 1; i <= 8; ++i) {
      ASSERT_TRUE(t.append());
      ASSERT_TRUE(t.fieldPut("A", runtime::Value("row " + std::to_string(i))));
      for (const char* f : {"B", "C", "D", "E"}) ASSERT_TRUE(t.fieldPut(f, runtime::Value(std::string(200, 'O'))));
      ASSERT_TRUE(t.unlock());
    }
    for (uint32_t r = 1; r <= 8; ++r) (t.recordCrossesPage(r) ? crossing_ : within_) = r;
    const std::string file = Bytes(wide_);
    header_ = static_cast<unsigned char>(file[8]) | static_cast<unsigned>(static_cast<unsigned char>(file[9])) << 8;
    length_ = static_cast<unsigned char>(file[10]) | static_cast<unsigned>(static_cast<unsigned char>(file[11])) << 8;
  }
  void TearDown() override { xbase::SetWriteHook({}); }

  // Saves record rec as the forms save one: its key and every wide field
  // to letter.
  bool Save(uint32_t rec, char letter) {
    xbase::Table t;
    if (!t.open(wide_).ok() || !t.goTo(rec)) return false;
    pel3dll::RecordEdit edit(t, pel3dll::EditMode::kLock, nullptr);
    edit.put("A", runtime::Value(std::string("saved ") + letter));
    for (const char* f : {"B", "C", "D", "E"}) edit.put(f, runtime::Value(std::string(200, letter)));
    return edit.commit();
  }
  // The letters record rec holds, one a wide field ("OOOO" as made).
  std::string Letters(uint32_t rec) {
    xbase::Table t;
    EXPECT_TRUE(t.open(wide_).ok() && t.goTo(rec));
    std::string out;
    for (const char* f : {"B", "C", "D", "E"}) {
      const std::string v = runtime::AllTrim(t.fieldGet(t.fieldPos(f)).text());
      out += v.find_first_not_of(v.empty() ? ' ' : v[0]) == std::string::npos && v.size() == 200 ? v[0] : '?';
    }
    return out;
  }

  glass_testing::TempFolder folder_;
  std::string wide_ = folder_.file("WIDE.dbf");
  uint32_t crossing_ = 0, within_ = 0;
  uint64_t header_ = 0, length_ = 0;
};

// The kill cuts the record's write at the page boundary: the part past it
// still holds the old bytes. The next opening puts the old record back.
TEST_F(KilledSave, ARecordCutAtAPageBoundaryByTheKillComesBackWhole) {
  ASSERT_NE(crossing_, 0u);
  const uint64_t page = static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
  const uint64_t at = header_ + (crossing_ - 1) * length_;
  const uint64_t cut = page - at % page;
  ASSERT_LT(cut, length_);
  const std::string before = Bytes(wide_).substr(at, length_);
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // At the first index write after the record's: the part past the
    // boundary as it was, and the writer killed.
    auto recordWritten = std::make_shared<bool>(false);
    xbase::SetWriteHook([&, recordWritten](xbase::WriteKind kind, const std::string& file) {
      if (kind == xbase::WriteKind::kRecord && file == wide_) *recordWritten = true;
      if (kind == xbase::WriteKind::kIndex && *recordWritten) {
        const int fd = ::open(wide_.c_str(), O_WRONLY);
        if (fd < 0 || ::pwrite(fd, before.data() + cut, length_ - cut, static_cast<off_t>(at + cut)) < 0) ::_exit(4);
        ::raise(SIGKILL);
      }
      return xbase::Status::Ok();
    });
    ::_exit(Save(crossing_, 'N') ? 0 : 3);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended with " << status;
  const std::string cutRecord = Bytes(wide_).substr(at, length_);
  ASSERT_NE(cutRecord.substr(0, cut), before.substr(0, cut)) << "the part before the boundary as the save wrote it";
  ASSERT_EQ(cutRecord.substr(cut), before.substr(cut));
  const xbase::RecoveryReport report = xbase::RecoverJournals(folder_.path());
  EXPECT_TRUE(report.kept.empty()) << report.kept[0];
  EXPECT_EQ(report.restored, 1);
  EXPECT_EQ(Bytes(wide_).substr(at, length_), before);
  EXPECT_EQ(Letters(crossing_), "OOOO");
}

// A child saving one record over and over, killed after 1 to 25 ms, again
// and again: the record holds one save's letters whole after each kill, for
// a record across a page boundary and one within a page. Only the first
// flushes a journal when saved.
TEST_F(KilledSave, ASaveKilledAtRandomLeavesTheRecordWholeAndOnlyARecordAcrossAPageKeepsAJournal) {
  ASSERT_NE(crossing_, 0u);
  ASSERT_NE(within_, 0u);
  std::mt19937 random(20261229);
  for (const uint32_t rec : {crossing_, within_}) {
    SCOPED_TRACE(rec == crossing_ ? "a record across a page boundary" : "a record within a page");
    int torn = 0;
    for (int round = 0; round < 60; ++round) {
      std::fflush(nullptr);
      const pid_t pid = ::fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        for (int i = 0;; ++i) Save(rec, i % 2 == 0 ? 'X' : 'Y');
      }
      const long ms = std::uniform_int_distribution<long>(1, 25)(random);
      struct timespec ts {
        0, ms * 1000000
      };
      ::nanosleep(&ts, nullptr);
      ::kill(pid, SIGKILL);
      int status = 0;
      ASSERT_EQ(::waitpid(pid, &status, 0), pid);
      const xbase::RecoveryReport report = xbase::RecoverJournals(folder_.path());
      EXPECT_TRUE(report.kept.empty()) << report.kept[0];
      const std::string letters = Letters(rec);
      const bool whole = letters == "OOOO" || letters == "XXXX" || letters == "YYYY";
      if (!whole) ++torn;
      EXPECT_TRUE(whole) << "round " << round << ": " << letters;
    }
    EXPECT_EQ(torn, 0);
  }
  // What a save flushes in the journals' folder.
  std::mutex mutex;
  int journalFlushes = 0;
  xbase::SetFlushObserver([&](const std::string& file) {
    std::lock_guard<std::mutex> lock(mutex);
    if (file.find(std::string(xbase::kJournalFolderName)) != std::string::npos) ++journalFlushes;
  });
  ASSERT_TRUE(Save(within_, 'W'));
  EXPECT_EQ(journalFlushes, 0) << "a record within a page keeps no journal";
  ASSERT_TRUE(Save(crossing_, 'W'));
  EXPECT_GT(journalFlushes, 0) << "a record across a page boundary is journalled";
  xbase::SetFlushObserver({});
  EXPECT_EQ(Letters(within_), "WWWW");
  EXPECT_EQ(Letters(crossing_), "WWWW");
}

}  // namespace record_edit_crash_test
