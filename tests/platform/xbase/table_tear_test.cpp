// A plain commit (no change journal) rewriting a record that lies across a
// page boundary of its file, its writer killed during the write: a kill can
// cut the write at the boundary, and the record then comes back whole (its
// old bytes) at the next lock in the folder or the folder's next opening.
// A record the write left whole, old or new, stays as it stands.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/xbase/change_journal.h"
#include "platform/xbase/write_hook.h"
#include "tests/platform/xbase/table_consistency_util.h"

namespace xbase {
namespace table_tear_test {

using runtime::Value;

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The names in the data folder's journal folder.
std::vector<std::string> JournalFolderNames(const std::string& dataFolder) {
  std::vector<std::string> out;
  if (DIR* d = ::opendir(JournalFolderOf(dataFolder).c_str())) {
    while (dirent* e = ::readdir(d))
      if (e->d_name[0] != '.') out.emplace_back(e->d_name);
    ::closedir(d);
  }
  return out;
}

bool AnyEndsWith(const std::vector<std::string>& names, const std::string& suffix) {
  for (const std::string& n : names)
    if (n.size() > suffix.size() && n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0) return true;
  return false;
}

// A wide field filled whole with letter.
std::string Filled(const char* field, char letter) { return std::string(field[0] == 'E' ? 230 : 250, letter); }

// The notes in the data folder's journal folder that name a record (a note
// kept between rewrites has a header of zeros).
int NotesNamingARecord(const std::string& dataFolder) {
  int n = 0;
  for (const std::string& name : JournalFolderNames(dataFolder)) {
    if (!AnyEndsWith({name}, ".tear")) continue;
    const std::string head = Bytes(JournalFolderOf(dataFolder) + "/" + name).substr(0, 12);
    n += head.find_first_not_of('\0') != std::string::npos;
  }
  return n;
}

enum class Kill { kBeforeAnyByte, kCutAtTheBoundary, kAfterTheWholeRecord };
enum class Next { kFolderOpened, kLockOfAnotherRecord };

// WIDE: rows of 1,001 bytes, so some lie within a page and some across a
// boundary, each field filled whole so that a cut anywhere shows; a tag on A.
class TornRewrite : public ::testing::Test {
 protected:
  void SetUp() override {
    TableSpec spec;
    spec.fields = {testing::F("A", 'C', 20), testing::F("B", 'C', 250), testing::F("C", 'C', 250),
                   testing::F("D", 'C', 250), testing::F("E", 'C', 230)};
    spec.indexes = {{"", {{"A", "A", "", false, false}}}};
    ASSERT_TRUE(Table::Create(wide_, spec).ok());
    Table t;
    ASSERT_TRUE(t.open(wide_).ok());
    for (int i = 1; i <= 8; ++i) {
      ASSERT_TRUE(t.append());
      ASSERT_TRUE(t.fieldPut("A", Value("row " + std::to_string(i))));
      for (const char* f : {"B", "C", "D", "E"}) ASSERT_TRUE(t.fieldPut(f, Value(Filled(f, 'O'))));
      ASSERT_TRUE(t.unlock());
    }
    for (uint32_t r = 1; r <= 8; ++r) (t.recordCrossesPage(r) ? crossing_ : within_) = r;
    const std::string file = Bytes(wide_);
    header_ = static_cast<unsigned char>(file[8]) | static_cast<unsigned>(static_cast<unsigned char>(file[9])) << 8;
    length_ = static_cast<unsigned char>(file[10]) | static_cast<unsigned>(static_cast<unsigned char>(file[11])) << 8;
  }
  void TearDown() override { SetWriteHook({}); }

  uint64_t at(uint32_t rec) const { return header_ + (rec - 1) * length_; }
  std::string record(uint32_t rec) const { return Bytes(wide_).substr(at(rec), length_); }

  // A child runs work (its exit code) and is killed at record rec's write
  // as `kill` says; true when it died by the kill.
  bool KilledDuring(uint32_t rec, Kill kill, const std::function<int()>& work) {
    const uint64_t page = static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
    const uint64_t cut = page - at(rec) % page;
    const std::string before = record(rec);
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) return false;
    if (pid == 0) {
      auto recordWritten = std::make_shared<bool>(false);
      SetWriteHook([=, this](WriteKind kind, const std::string& file) {
        if (kind == WriteKind::kRecord && file == wide_) {
          if (kill == Kill::kBeforeAnyByte) ::raise(SIGKILL);
          *recordWritten = true;
        }
        // At the first index write after the record's: with a cut, the
        // part past the boundary as it was, as a kill mid-write leaves it.
        if (kind == WriteKind::kIndex && *recordWritten) {
          if (kill == Kill::kCutAtTheBoundary) {
            const int fd = ::open(wide_.c_str(), O_WRONLY);
            if (fd < 0 || ::pwrite(fd, before.data() + cut, length_ - cut, static_cast<off_t>(at(rec) + cut)) < 0)
              ::_exit(4);
          }
          ::raise(SIGKILL);
        }
        return Status::Ok();
      });
      ::_exit(work());
    }
    int status = 0;
    return ::waitpid(pid, &status, 0) == pid && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }

  // A child rewrites record rec (key and wide fields to letter), shared,
  // and is killed as `kill` says.
  bool RewriteKilled(uint32_t rec, char letter, Kill kill) {
    return KilledDuring(rec, kill, [&] {
      Table t;
      const bool ok = t.open(wide_).ok() && t.lockRecord(rec) && t.goTo(rec) &&
                      t.fieldPut("A", Value(std::string("saved ") + letter));
      for (const char* f : {"B", "C", "D", "E"}) (void)(ok && t.fieldPut(f, Value(Filled(f, letter))));
      return ok && t.commit().ok() ? 0 : 3;
    });
  }

  // What comes next in the folder, as `next` says.
  void ComeNext(Next next, int expectCut) {
    if (next == Next::kFolderOpened) {
      const RecoveryReport report = RecoverJournals(folder_.path());
      EXPECT_TRUE(report.kept.empty()) << report.kept.front();
      EXPECT_EQ(report.cut, expectCut) << "busy " << report.busy << " restored " << report.restored;
      return;
    }
    Table t;
    ASSERT_TRUE(t.open(wide_).ok());
    ASSERT_TRUE(t.lockRecord(within_)) << t.status().message();
    EXPECT_TRUE(t.unlock());
  }

  testing::TempDir folder_, scratch_;
  std::string wide_ = folder_.file("WIDE.dbf");
  uint32_t crossing_ = 0, within_ = 0;
  uint64_t header_ = 0, length_ = 0;
};

TEST_F(TornRewrite, TheRecordComesBackWholeWhateverTheKillLeftAndWhoeverComesNext) {
  ASSERT_NE(crossing_, 0u);
  ASSERT_NE(within_, 0u);
  const uint64_t page = static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
  const uint64_t cut = page - at(crossing_) % page;
  ASSERT_LT(cut, length_);
  struct Case {
    Kill kill;
    Next next;
    const char* what;
  } const cases[] = {
      {Kill::kCutAtTheBoundary, Next::kFolderOpened, "cut at the boundary, the folder opened again"},
      {Kill::kCutAtTheBoundary, Next::kLockOfAnotherRecord, "cut at the boundary, a lock of another record"},
      {Kill::kBeforeAnyByte, Next::kFolderOpened, "killed before the write, the folder opened again"},
      {Kill::kBeforeAnyByte, Next::kLockOfAnotherRecord, "killed before the write, a lock of another record"},
      {Kill::kAfterTheWholeRecord, Next::kFolderOpened, "the record whole, its keys not, the folder opened"},
      {Kill::kAfterTheWholeRecord, Next::kLockOfAnotherRecord, "the record whole, its keys not, another lock"},
  };
  char letter = 'A';
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ++letter;
    const std::string before = record(crossing_);
    ASSERT_TRUE(RewriteKilled(crossing_, letter, c.kill));
    const std::string left = record(crossing_);
    if (c.kill == Kill::kCutAtTheBoundary) {
      ASSERT_NE(left.substr(0, cut), before.substr(0, cut)) << "the part before the boundary is the new one";
      ASSERT_EQ(left.substr(cut), before.substr(cut)) << "the part past it is the old one";
      ASSERT_EQ(left.find(' ', cut), std::string::npos) << "the old part differs from what was written there";
    }
    EXPECT_EQ(NotesNamingARecord(folder_.path()), 1) << "the dead writer's note is there";
    ComeNext(c.next, c.kill == Kill::kCutAtTheBoundary ? 1 : 0);
    const std::string now = record(crossing_);
    if (c.kill == Kill::kAfterTheWholeRecord) {
      EXPECT_EQ(now, left) << "a record written whole stays as it is";
      EXPECT_EQ(now.substr(1, 7), std::string("saved ") + letter);
    } else {
      EXPECT_EQ(now, before);
    }
    EXPECT_EQ(NotesNamingARecord(folder_.path()), 0) << "the note goes once settled";
    EXPECT_EQ(testing::TagFaults(wide_, scratch_, {}), "") << "the tag follows the record";
  }
}

// The workstation putting a cut record back is killed too, before its
// write or after it (its keys not written): the next opening still finds
// the record whole and its tag in line.
TEST_F(TornRewrite, ARepairKilledInTheMiddleIsFinishedByTheNextOpening) {
  for (const Kill repairKill : {Kill::kBeforeAnyByte, Kill::kAfterTheWholeRecord}) {
    SCOPED_TRACE(repairKill == Kill::kBeforeAnyByte ? "the repair killed before its write"
                                                    : "the repair killed after its write");
    const std::string before = record(crossing_);
    ASSERT_TRUE(RewriteKilled(crossing_, repairKill == Kill::kBeforeAnyByte ? 'K' : 'L', Kill::kCutAtTheBoundary));
    ASSERT_NE(record(crossing_), before);
    ASSERT_TRUE(KilledDuring(crossing_, repairKill, [&] {
      (void)RecoverJournals(folder_.path());
      return 5;  // not killed: the repair wrote no record
    }));
    const RecoveryReport report = RecoverJournals(folder_.path());
    EXPECT_TRUE(report.kept.empty()) << report.kept.front();
    EXPECT_EQ(record(crossing_), before);
    EXPECT_EQ(NotesNamingARecord(folder_.path()), 0);
    EXPECT_EQ(testing::TagFaults(wide_, scratch_, {}), "");
  }
}

// A rewrite that ends as it should leaves no note that names a record, the
// rewrites after it use the same file again, and its process's end takes
// the file with it; a record within one page and a row's first write need
// no note at all.
TEST_F(TornRewrite, AFinishedRewriteLeavesNoNoteNamingARecordAndItsProcessTakesItsFile) {
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    Table t;
    bool ok = t.open(wide_).ok();
    ok = ok && t.append() && t.fieldPut("A", Value("new")) && t.commit().ok() && t.unlock();
    const bool noneYet = JournalFolderNames(folder_.path()).empty();
    int n = 0;
    for (const uint32_t rec : {within_, crossing_, crossing_, crossing_})
      ok = ok && t.lockRecord(rec) && t.goTo(rec) && t.fieldPut("A", Value("rewritten " + std::to_string(++n))) &&
           t.commit().ok() && t.unlock();
    // One file, used again by each rewrite; unused a while, it takes a name
    // no lock reads at the process's next lock.
    const bool oneFile = JournalFolderNames(folder_.path()).size() == 1;
    ::usleep(40'000);
    ok = ok && t.lockRecord(within_) && t.unlock();
    const std::vector<std::string> later = JournalFolderNames(folder_.path());
    const bool spare = later.size() == 1 && AnyEndsWith(later, ".tear-spare");
    // A process's own end (its exit handlers run).
    std::exit(!ok ? 3 : !noneYet ? 4 : NotesNamingARecord(folder_.path()) != 0 ? 5 : !oneFile ? 6 : !spare ? 7 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "3: a write failed, 4: a note before any rewrite across a page, 5: a note "
                                       "naming a record, 6: not one file kept, 7: not back to its spare name";
  EXPECT_TRUE(JournalFolderNames(folder_.path()).empty());
}

// A note that does not read back (a power cut took what it held) names
// nothing: it goes at the next lock, which it does not refuse.
TEST_F(TornRewrite, ANoteThatDoesNotReadBackGoesAndRefusesNothing) {
  const std::string folder = JournalFolderOf(folder_.path());
  ASSERT_EQ(::mkdir(folder.c_str(), 0777), 0);
  for (const std::string& text : {std::string(), std::string(40, '\0'), std::string("GLTEAR01") + "\x01\x02"}) {
    SCOPED_TRACE("a note of " + std::to_string(text.size()) + " bytes");
    const std::string note = folder + "/1-1-00000000.tear";
    std::ofstream(note, std::ios::binary) << text;
    Table t;
    ASSERT_TRUE(t.open(wide_).ok());
    EXPECT_TRUE(t.lockRecord(crossing_)) << t.status().message();
    EXPECT_TRUE(t.unlock());
    EXPECT_FALSE(AnyEndsWith(JournalFolderNames(folder_.path()), ".tear"));
  }
}

// A table opened by a path relative to the working folder knows its journal
// folder by the one name its own notes are under: its note of a rewrite
// across a page goes back to its spare name once unused, as by the full
// path, and a note a dead writer leaves after it is still settled by its
// next lock.
TEST_F(TornRewrite, ATableOpenedByARelativePathKnowsItsOwnNoteAndStillSettlesADeadWritersOne) {
  std::error_code ec;
  const std::string relative = std::filesystem::relative(wide_, std::filesystem::current_path(), ec).string();
  ASSERT_FALSE(ec || relative.empty() || relative[0] == '/') << relative;
  Table t;
  ASSERT_TRUE(t.open(relative).ok());
  ASSERT_TRUE(t.lockRecord(crossing_) && t.goTo(crossing_) && t.fieldPut("A", Value(std::string("rewritten"))) &&
              t.commit().ok() && t.unlock());
  ::usleep(40'000);
  ASSERT_TRUE(t.lockRecord(within_));
  ASSERT_TRUE(t.unlock());
  const std::vector<std::string> names = JournalFolderNames(folder_.path());
  EXPECT_FALSE(AnyEndsWith(names, ".tear")) << "the note stayed under its listed name";
  EXPECT_TRUE(AnyEndsWith(names, ".tear-spare"));
  const std::string before = record(crossing_);
  ASSERT_TRUE(RewriteKilled(crossing_, 'S', Kill::kCutAtTheBoundary));
  ASSERT_NE(record(crossing_), before);
  ASSERT_TRUE(t.lockRecord(within_)) << t.status().message();
  ASSERT_TRUE(t.unlock());
  EXPECT_EQ(record(crossing_), before);
  EXPECT_EQ(NotesNamingARecord(folder_.path()), 0);
  EXPECT_EQ(testing::TagFaults(wide_, scratch_, {}), "");
}

// A lock that found the journal folder holding nothing may take the
// folder's unchanged times for "still nothing" later: a note a writer leaves
// right after, whether the folder was quiet for a while or had just changed,
// is still found and settled by the next lock.
TEST_F(TornRewrite, ANoteLeftRightAfterALookThatFoundNothingIsStillSettled) {
  const std::string folder = JournalFolderOf(folder_.path());
  for (const bool quietFirst : {true, false}) {
    SCOPED_TRACE(quietFirst ? "the folder quiet before the look" : "the folder just changed before the look");
    std::filesystem::remove_all(folder);
    ASSERT_EQ(::mkdir(folder.c_str(), 0777), 0);
    if (quietFirst) ::usleep(60'000);
    Table t;
    ASSERT_TRUE(t.open(wide_).ok());
    ASSERT_TRUE(t.lockRecord(within_));
    ASSERT_TRUE(t.unlock());
    const std::string before = record(crossing_);
    ASSERT_TRUE(RewriteKilled(crossing_, quietFirst ? 'Q' : 'R', Kill::kCutAtTheBoundary));
    ASSERT_NE(record(crossing_), before);
    ASSERT_TRUE(t.lockRecord(within_)) << t.status().message();
    ASSERT_TRUE(t.unlock());
    EXPECT_EQ(record(crossing_), before);
    EXPECT_EQ(NotesNamingARecord(folder_.path()), 0);
    // And a note made by hand in the same moment as the look.
    ASSERT_TRUE(t.lockRecord(within_));
    ASSERT_TRUE(t.unlock());
    const std::string byHand = folder + "/1-1-00000000.tear";
    std::ofstream(byHand, std::ios::binary) << "GLTEAR01";
    ASSERT_TRUE(t.lockRecord(within_));
    ASSERT_TRUE(t.unlock());
    EXPECT_FALSE(std::filesystem::exists(byHand)) << "the hand-made note was not read";
  }
}

// A table's lock that found its journal folder quiet trusts it only while
// the folder stays the one it looked at: a dead writer's note is still
// settled by the same table's next lock when the folder was missing at the
// look and the writer made it, when it was removed or moved away and made
// again after the look, and when another look came between. A lock of a
// table in another folder comes first each time: what the process was
// told of the folder meanwhile is read there.
TEST_F(TornRewrite, ANoteInAJournalFolderMadeAgainAfterTheLookIsStillSettled) {
  const std::string folder = JournalFolderOf(folder_.path());
  testing::TempDir elsewhere;
  const std::string other = elsewhere.file("OTHER.dbf");
  TableSpec spec;
  spec.fields = {testing::F("A", 'C', 20)};
  ASSERT_TRUE(Table::Create(other, spec).ok());
  Table o;
  ASSERT_TRUE(o.open(other).ok());
  ASSERT_TRUE(o.append() && o.fieldPut("A", Value("one")) && o.unlock());
  enum class Before { kMissing, kRemovedAndMade, kMovedAndMade, kRemovedMadeAndLooked };
  struct Case {
    Before before;
    const char* what;
  } const cases[] = {
      {Before::kMissing, "missing at the look, made by the writer"},
      {Before::kRemovedAndMade, "removed after the look and made again"},
      {Before::kMovedAndMade, "moved away after the look and another made"},
      {Before::kRemovedMadeAndLooked, "removed and made again, then looked at again"},
  };
  char letter = 'a';
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(folder);
    std::filesystem::remove_all(folder + "-moved");
    if (c.before != Before::kMissing) {
      ASSERT_EQ(::mkdir(folder.c_str(), 0777), 0);
    }
    Table t;
    ASSERT_TRUE(t.open(wide_).ok());
    ASSERT_TRUE(t.lockRecord(within_) && t.unlock());
    ASSERT_TRUE(t.lockRecord(within_) && t.unlock());
    if (c.before == Before::kMovedAndMade) {
      ASSERT_EQ(::rename(folder.c_str(), (folder + "-moved").c_str()), 0);
      ASSERT_EQ(::mkdir(folder.c_str(), 0777), 0);
    } else if (c.before != Before::kMissing) {
      std::filesystem::remove_all(folder);
      ASSERT_EQ(::mkdir(folder.c_str(), 0777), 0);
    }
    if (c.before == Before::kRemovedMadeAndLooked) {
      ASSERT_TRUE(t.lockRecord(within_) && t.unlock());
    }
    const std::string before = record(crossing_);
    ASSERT_TRUE(RewriteKilled(crossing_, ++letter, Kill::kCutAtTheBoundary));
    ASSERT_NE(record(crossing_), before);
    ASSERT_EQ(NotesNamingARecord(folder_.path()), 1);
    ASSERT_TRUE(o.lockRecord(1) && o.unlock());
    ASSERT_TRUE(t.lockRecord(within_)) << t.status().message();
    ASSERT_TRUE(t.unlock());
    EXPECT_EQ(record(crossing_), before);
    EXPECT_EQ(NotesNamingARecord(folder_.path()), 0);
    EXPECT_EQ(testing::TagFaults(wide_, scratch_, {}), "");
  }
  std::filesystem::remove_all(folder + "-moved");
}

// The one name a table is known by is the same whichever way it was written
// (the quick form for a plain absolute path included).
TEST(NormalPathOfATable, IsTheAbsoluteLexicallyNormalPathForEveryShape) {
  const std::string cwd = std::filesystem::current_path().string();
  const struct {
    std::string given, normal;
  } cases[] = {
      {"/data/glass/CLIENT.DBF", "/data/glass/CLIENT.DBF"},
      {"/data//glass/CLIENT.DBF", "/data/glass/CLIENT.DBF"},
      {"/data/./glass/CLIENT.DBF", "/data/glass/CLIENT.DBF"},
      {"/data/old/../glass/CLIENT.DBF", "/data/glass/CLIENT.DBF"},
      {"/data/glass/.", "/data/glass/"},
      {"/data/glass/..", "/data/"},
      {"/data/glass/", "/data/glass/"},
      {"//data/glass/CLIENT.DBF", "/data/glass/CLIENT.DBF"},
      {"/data/.glass/..CLIENT.DBF", "/data/.glass/..CLIENT.DBF"},
      {"/", "/"},
      {"CLIENT.DBF", cwd + "/CLIENT.DBF"},
      {"./glass/../CLIENT.DBF", cwd + "/CLIENT.DBF"},
  };
  for (const auto& c : cases) EXPECT_EQ(NormalPath(c.given), c.normal) << c.given;
}

}  // namespace table_tear_test
}  // namespace xbase
