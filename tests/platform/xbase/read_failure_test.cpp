// The failed reads of the command running: what the engine notes (a shared
// opening refused, a move over a damaged tag) and what it does not (a table
// the folder lacks, a seek that finds nothing, a walk past its end, a table
// held exclusively), and how commands begin and end around them.
#include "platform/xbase/read_failure.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/runtime/strfuncs.h"
#include "platform/xbase/file_lock.h"
#include "platform/xbase/table_index.h"
#include "platform/xbase/write_hook.h"
#include "table_test_util.h"
#include "tests/support/damaged_index.h"
#include "tests/support/lock_elsewhere.h"
#include "tests/support/test_paths.h"

namespace xbase {
namespace read_failure_test {

using runtime::Value;

class FailedReads : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearReadFailures();
    TableSpec spec;
    spec.fields = {testing::F("CODE", 'N', 6), testing::F("NAME", 'C', 20)};
    spec.indexes = {{"", {{"CODE", "CODE", "", false, false}}}};
    Table t;
    testing::CreateAndOpen(t, path_, spec, testing::Exclusive());
    for (int code = 1; code <= 12; ++code) testing::AppendRow(t, {{"CODE", Value(code * 10.0)}});
  }
  void TearDown() override {
    SetOpenHook({});
    ClearReadFailures();
  }
  // Walks the order to its end; true when the walk ended past its last row.
  static bool Walk(Table& t) {
    if (!t.setOrder("CODE")) return false;
    for (t.goTop(); !t.eof(); t.skip()) (void)t.fieldGet("NAME");
    return t.status().ok();
  }
  testing::TempDir dir_;
  const std::string path_ = dir_.file("ITEMS.DBF");
};

TEST_F(FailedReads, ReadsExpectedToMissNoteNothing) {
  {
    Table absent;
    EXPECT_FALSE(absent.open(dir_.file("NOSUCH.DBF")).ok());
  }
  EXPECT_FALSE(CommandReadFailure()) << "a table the folder lacks reads as empty";
  Table t;
  ASSERT_TRUE(t.open(path_).ok());
  ASSERT_TRUE(t.setOrder("CODE"));
  EXPECT_FALSE(t.seek(Value(15.0)));
  EXPECT_FALSE(t.seek(Value(999.0), true));
  EXPECT_FALSE(t.goTo(500));
  EXPECT_TRUE(Walk(t));
  EXPECT_FALSE(CommandReadFailure()) << "a seek that finds nothing, a walk past its end";
}

// A table whose memo file is gone is there all the same: its opening fails
// naming the memo file, noted at the door, never read as a table absent.
TEST_F(FailedReads, ATableWhoseMemoFileIsMissingIsAFailedOpeningNamingIt) {
  TableSpec spec;
  spec.fields = {testing::F("CODE", 'N', 6), testing::F("NOTES", 'M', 10)};
  const std::string path = dir_.file("NOTES.DBF");
  {
    Table t;
    testing::CreateAndOpen(t, path, spec, testing::Exclusive());
  }
  ASSERT_TRUE(std::filesystem::remove(dir_.file("NOTES.fpt")) || std::filesystem::remove(dir_.file("NOTES.FPT")));
  ClearReadFailures();
  Table t;
  const Status s = t.open(path);
  EXPECT_NE(s.code(), Code::kNotFound) << "not a table absent";
  EXPECT_NE(s.message().find("NOTES.fpt\", the memo file of"), std::string::npos) << s.message();
  EXPECT_FALSE(t.missingFromFolder());
  const std::optional<ReadFailure> f = CommandReadFailure();
  ASSERT_TRUE(f);
  EXPECT_EQ(f->table, "NOTES");
}

// A table its folder's own list says it must have, missing: the opening
// fails as one, noted at the door; never an empty table. The program's rule
// is asked by every shared opening that finds no file, with the path as
// the opening was given it, and by no other.
std::vector<std::string> g_asked;
bool DelservMustExist(const std::string& path) {
  g_asked.push_back(path);
  return runtime::Upper(std::filesystem::path(path).filename().string()) == "DELSERV.DBF";
}

TEST_F(FailedReads, ATableTheFolderMustHaveMissingIsAFailedOpening) {
  const MustExistRule before = SetMustExistRule(&DelservMustExist);
  g_asked.clear();
  Table t;
  EXPECT_EQ(t.open(dir_.file("delserv.dbf")).code(), Code::kNotFound);
  EXPECT_TRUE(t.missingFromFolder());
  EXPECT_EQ(g_asked, std::vector<std::string>{dir_.file("delserv.dbf")});
  const std::optional<ReadFailure> f = CommandReadFailure();
  ASSERT_TRUE(f);
  EXPECT_EQ(f->table, "DELSERV");
  EXPECT_TRUE(f->opening);
  EXPECT_EQ(f->why.code(), Code::kNotFound);
  ClearReadFailures();
  Table other;
  EXPECT_FALSE(other.open(dir_.file("NOSUCH.DBF")).ok());
  EXPECT_FALSE(other.missingFromFolder());
  EXPECT_FALSE(CommandReadFailure()) << "a table the rule lets be missing reads as empty";
  g_asked.clear();
  Table alone;
  EXPECT_FALSE(alone.open(dir_.file("DELSERV.DBF"), {.shared = false}).ok());
  EXPECT_FALSE(CommandReadFailure()) << "a maintenance command answers its own exclusive opening";
  Table there;
  ASSERT_TRUE(there.open(path_).ok());
  EXPECT_FALSE(there.missingFromFolder());
  EXPECT_FALSE(CommandReadFailure());
  EXPECT_EQ(g_asked, std::vector<std::string>{}) << "asked only of a shared opening that finds no file";
  SetMustExistRule(nullptr);
  Table ruleless;
  EXPECT_FALSE(ruleless.open(dir_.file("DELSERV.DBF")).ok());
  EXPECT_FALSE(ruleless.missingFromFolder());
  EXPECT_FALSE(CommandReadFailure()) << "without a rule every table not found reads as empty";
  SetMustExistRule(before);
}

TEST_F(FailedReads, AnOpeningRefusedIsNotedNamingTheTableButAnExclusiveOneIsNot) {
  SetOpenHook([](const std::string&) { return Status(Code::kLocked, "open exclusively elsewhere"); });
  {
    Table alone;
    EXPECT_FALSE(alone.open(path_, testing::Exclusive()).ok());
  }
  EXPECT_FALSE(CommandReadFailure()) << "a maintenance command answers its own exclusive opening";
  {
    Table shared;
    EXPECT_FALSE(shared.open(path_).ok());
  }
  const std::optional<ReadFailure> f = CommandReadFailure();
  ASSERT_TRUE(f);
  EXPECT_EQ(f->table, "ITEMS");
  EXPECT_TRUE(f->opening);
  EXPECT_EQ(f->why.code(), Code::kLocked);
  EXPECT_EQ(f->folder, dir_.path() + "/");
}

TEST_F(FailedReads, AWalkOverADamagedTagIsNotedOnASharedTableOnly) {
  for (const glass_testing::TagDamage damage :
       {glass_testing::TagDamage::kRootPastTheEnd, glass_testing::TagDamage::kKeysOutOfOrder,
        glass_testing::TagDamage::kRecordPastTheTable, glass_testing::TagDamage::kKeyCountLowered}) {
    SCOPED_TRACE(glass_testing::TagDamageName(damage));
    testing::TempDir dir;
    const std::string path = dir.file("ITEMS.DBF");
    for (const auto& e : std::filesystem::directory_iterator(dir_.path()))
      std::filesystem::copy_file(e.path(), dir.file(e.path().filename().string()));
    ASSERT_TRUE(glass_testing::DamageTag(dir.file("ITEMS.cdx"), "CODE", damage, 12));
    ClearReadFailures();
    {
      Table alone;
      ASSERT_TRUE(alone.open(path, testing::Exclusive()).ok());
      EXPECT_FALSE(Walk(alone));
    }
    EXPECT_FALSE(CommandReadFailure()) << "a work table answers its own reads";
    {
      Table shared;
      ASSERT_TRUE(shared.open(path).ok());
      EXPECT_FALSE(Walk(shared));
    }
    const std::optional<ReadFailure> f = CommandReadFailure();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->table, "ITEMS");
    EXPECT_FALSE(f->opening);
    EXPECT_EQ(f->why.code(), Code::kCorrupt) << f->why.message();
  }
}

// A bare seek on a shared table leaves the check of its row to the row's
// first read; a row no read reaches is checked before the command's failure
// is asked, whatever the table did meanwhile, so a seek that found a row
// not giving its key fails the command still. Records 1 and 2 hold each
// other's entries, put so by another program after the table's opening
// checked its tag: the seek of code 10 lands on the row of code 20.
TEST_F(FailedReads, ARowABareSeekLeftUncheckedIsCheckedBeforeTheCommandsFailureIsAsked) {
  struct Case {
    const char* name;
    std::function<void(Table&, const std::string&)> run;  // the seek and what follows it
    bool stands;                                          // a failure stands for the command after
    bool told;                                            // a failure was told (to it or to a command inside it)
  };
  const auto wrong = [](Table& t) { EXPECT_TRUE(t.seek(Value(10.0))); };
  const std::vector<Case> cases = {
      {"asked at once, on the row", [&](Table& t, const std::string&) { wrong(t); }, true, true},
      {"sought again elsewhere and read there",
       [&](Table& t, const std::string&) {
         wrong(t);
         ASSERT_TRUE(t.seek(Value(50.0)));
         EXPECT_EQ(t.fieldGet("CODE").number(), 50);
       },
       true, true},
      {"walked on",
       [&](Table& t, const std::string&) {
         wrong(t);
         t.skip();
       },
       true, true},
      {"its order left",
       [&](Table& t, const std::string&) {
         wrong(t);
         ASSERT_TRUE(t.setOrder(0));
       },
       true, true},
      {"the table closed",
       [&](Table& t, const std::string&) {
         wrong(t);
         t.close();
       },
       true, true},
      {"more seeks after it than wait unchecked",
       [&](Table& t, const std::string&) {
         wrong(t);
         for (int i = 0; i < 300; ++i) EXPECT_TRUE(t.seek(Value(30.0 + 10 * (i % 10))));
       },
       true, true},
      {"inside a command that is part of this one",
       [&](Table& t, const std::string&) {
         const CommandStart button;
         wrong(t);
       },
       true, true},
      {"inside a command apart, whose own it is",
       [&](Table& t, const std::string&) {
         const CommandStart tick(CommandStart::kApart);
         wrong(t);
       },
       false, true},
      {"reads aside asked after it",
       [&](Table& t, const std::string&) {
         wrong(t);
         const ReadsAside aside;
         EXPECT_FALSE(CommandReadFailure()) << "the command's failure is not the reads'";
       },
       true, true},
      {"a sound row another workstation changed before its check",
       [&](Table& t, const std::string& path) {
         EXPECT_TRUE(t.seek(Value(30.0)));
         Table other;
         ASSERT_TRUE(other.open(path).ok());
         ASSERT_TRUE(other.goTo(3) && other.lockRecord());
         ASSERT_TRUE(other.fieldPut("CODE", Value(999.0)));
         ASSERT_TRUE(other.commit().ok() && other.unlock());
       },
       false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    const std::string path = dir.file("ITEMS.DBF");
    for (const auto& e : std::filesystem::directory_iterator(dir_.path()))
      std::filesystem::copy_file(e.path(), dir.file(e.path().filename().string()));
    ClearReadFailures();
    const uint64_t told = FailuresTold();
    {
      const CommandStart command;
      Table t;
      ASSERT_TRUE(t.open(path).ok());
      ASSERT_TRUE(t.setOrder("CODE"));
      ASSERT_FALSE(CommandReadFailure()) << "sound when its order was chosen";
      ASSERT_TRUE(glass_testing::DamageTag(dir.file("ITEMS.cdx"), "CODE", glass_testing::TagDamage::kRecordsSwapped));
      glass_testing::TagBytes written;
      cdx::Node leaf;
      ASSERT_TRUE(glass_testing::ReadTag(dir.file("ITEMS.cdx"), "CODE", &written, &leaf));
      written.BumpCounters();  // as the other program's writer leaves them
      written.Write();
      c.run(t, path);
      const std::optional<ReadFailure> f = CommandReadFailure();
      EXPECT_EQ(f.has_value(), c.stands);
      if (f) {
        EXPECT_EQ(f->table, "ITEMS");
        EXPECT_EQ(f->why.code(), Code::kCorrupt) << f->why.message();
        EXPECT_NE(f->why.message().find("does not give the key"), std::string::npos) << f->why.message();
      }
      // A table still on the row when asked is past its end, nothing of the row read.
      if (&c == &cases.front()) {
        EXPECT_EQ(t.status().code(), Code::kCorrupt);
        EXPECT_TRUE(t.eof());
        EXPECT_EQ(t.fieldGet("CODE").number(), 0);
      }
    }
    EXPECT_EQ(FailuresTold() > told, c.told);
  }
}

TEST_F(FailedReads, ACommandBeginsClearAndOneInsideAnotherGivesItBackWhatStoodForIt) {
  const auto note = [](const char* table) { NoteReadFailure({table, "/", Status(Code::kCorrupt, "damaged"), false}); };
  const auto standing = [] {
    const std::optional<ReadFailure> f = CommandReadFailure();
    return f ? f->table : std::string();
  };
  note("BEFORE");
  {
    const CommandStart outer;
    EXPECT_EQ(standing(), "") << "a command begins clear";
    note("OUTER");
    {
      const CommandStart inner;  // a button of a box the outer command waits on
      EXPECT_EQ(standing(), "");
    }
    EXPECT_EQ(standing(), "OUTER") << "the inner noted nothing";
    {
      const CommandStart inner;
      note("INNER");
    }
    EXPECT_EQ(standing(), "INNER") << "what the inner read stands for the outer too";
    {
      const ReadsAside aside;  // a check a test runs after a commit
      EXPECT_EQ(standing(), "") << "reads aside begin clear: what stands is theirs";
      note("ASIDE");
      EXPECT_EQ(standing(), "ASIDE");
    }
    EXPECT_EQ(standing(), "INNER") << "reads aside are dropped";
  }
  EXPECT_EQ(standing(), "") << "the outermost command's end clears";
}

// A timer's tick is a command apart: nothing that stood before it is held
// against it, and what it notes is its own, also when it ticks while a
// user's command waits on a dialog.
TEST_F(FailedReads, ACommandApartLeavesWhatStoodAsItWas) {
  const auto note = [](const char* table) { NoteReadFailure({table, "/", Status(Code::kCorrupt, "damaged"), false}); };
  const auto standing = [] {
    const std::optional<ReadFailure> f = CommandReadFailure();
    return f ? f->table : std::string();
  };
  note("EARLIER");
  {
    const CommandStart tick(CommandStart::kApart);
    EXPECT_EQ(standing(), "") << "a tick begins clear";
    note("TICK");
  }
  EXPECT_EQ(standing(), "EARLIER") << "what the tick noted is its own";
  ClearReadFailures();
  {
    const CommandStart tick(CommandStart::kApart);
    note("TICK");
  }
  EXPECT_EQ(standing(), "") << "nothing stood before it: nothing stands after";
  {
    const CommandStart user;
    note("USER");
    {
      const CommandStart tick(CommandStart::kApart);  // while the user's dialog waits
      EXPECT_EQ(standing(), "");
      note("TICK");
      {
        const CommandStart button;  // a box the tick shows
        note("BUTTON");
      }
      EXPECT_EQ(standing(), "BUTTON") << "a button of the tick's box is part of the tick";
    }
    EXPECT_EQ(standing(), "USER") << "the user's command has what it read";
  }
  EXPECT_EQ(standing(), "");
}

// A tag with no FOR condition that is not unique holds a key for every
// record: one holding fewer is damage, noted as its order is chosen, so a
// seek that misses there is never taken for "no such row".
TEST_F(FailedReads, ATagShortOfItsTableIsNotedAsItsOrderIsChosen) {
  const auto shortOf = [&](const std::string& path) {
    ClearReadFailures();
    Table t;
    EXPECT_TRUE(t.open(path).ok());
    EXPECT_TRUE(t.setOrder("CODE")) << "the order is chosen all the same";
    return CommandReadFailure();
  };
  ASSERT_FALSE(shortOf(path_)) << "a sound tag";
  {
    testing::TempDir dir;
    for (const auto& e : std::filesystem::directory_iterator(dir_.path()))
      std::filesystem::copy_file(e.path(), dir.file(e.path().filename().string()));
    ASSERT_TRUE(glass_testing::TakeEntryOut(dir.file("ITEMS.cdx"), "CODE", 12));
    const std::optional<ReadFailure> f = shortOf(dir.file("ITEMS.DBF"));
    ASSERT_TRUE(f) << "one entry taken out of its leaf";
    EXPECT_EQ(f->table, "ITEMS");
    EXPECT_FALSE(f->opening);
    EXPECT_EQ(f->why.code(), Code::kCorrupt);
    EXPECT_NE(f->why.message().find("tag CODE: holds 11 keys for the 12 records"), std::string::npos)
        << f->why.message();
    ClearReadFailures();
    Table alone;
    ASSERT_TRUE(alone.open(dir.file("ITEMS.DBF"), testing::Exclusive()).ok());
    ASSERT_TRUE(alone.setOrder("CODE"));
    EXPECT_FALSE(CommandReadFailure()) << "a work table answers its own reads";
  }
  {
    // Another program's append with the index closed: while it holds the
    // row it may yet write the row's keys; once it lets it go, they lack.
    Table other;
    ASSERT_TRUE(other.open(path_, {.structuralIndex = false}).ok());
    ASSERT_TRUE(other.append() && other.fieldPut("CODE", Value(130.0)) && other.commit().ok());
    EXPECT_FALSE(shortOf(path_)) << "the newest row still held by its writer";
    ASSERT_TRUE(other.unlock());
    const std::optional<ReadFailure> f = shortOf(path_);
    ASSERT_TRUE(f) << "a row written with the index closed";
    EXPECT_NE(f->why.message().find("holds 12 keys for the 13 records"), std::string::npos) << f->why.message();
  }
}

// A tag with a FOR condition cannot be counted against its table: what it
// gives is confirmed from the rows. recordsWhere reads the rows themselves
// (one pass, whatever the tag holds, deleted rows left out, in record
// order, in one thread or shared among several), and a row the tag lacks
// is noted at the door naming the tag.
TEST_F(FailedReads, TheRowsConfirmWhatATagWithAConditionGivesAndARowItLacksIsNoted) {
  TableSpec spec;
  spec.fields = {testing::F("CODE", 'N', 6), testing::F("NAME", 'C', 20)};
  spec.indexes = {{"", {{"CODE", "CODE", "", false, false}, {"HIGH", "CODE", "CODE > 50", false, false}}}};
  const std::string path = dir_.file("LINES.DBF");
  {
    Table t;
    testing::CreateAndOpen(t, path, spec, testing::Exclusive());
    for (int code = 1; code <= 12; ++code) testing::AppendRow(t, {{"CODE", Value(code * 10.0)}});
    ASSERT_TRUE(t.goTo(10) && t.deleteRecord() && t.commit().ok());
  }
  ASSERT_TRUE(glass_testing::TakeEntryOut(dir_.file("LINES.cdx"), "HIGH", 8));
  ClearReadFailures();
  Table t;
  ASSERT_TRUE(t.open(path).ok());
  ASSERT_TRUE(t.setOrder("HIGH"));
  EXPECT_TRUE(CommandReadFailure()) << "a tag with a condition is counted against the rows it admits";
  ClearReadFailures();
  std::vector<uint32_t> given;
  for (t.goTop(); !t.eof(); t.skip()) given.push_back(t.recNo());
  EXPECT_EQ(given, (std::vector<uint32_t>{6, 7, 9, 10, 11, 12})) << "the tag, short of row 8";
  EXPECT_TRUE(CommandReadFailure()) << "told again to the next command that reads through it";
  ClearReadFailures();
  for (const uint64_t parallelFrom : {uint64_t{16} << 20, uint64_t{0}}) {
    SetParallelFilterPassFrom(parallelFrom);
    std::vector<uint32_t> rows;
    ASSERT_TRUE(t.goTo(3));
    EXPECT_TRUE(t.recordsWhere("CODE > 50", &rows).ok());
    EXPECT_EQ(rows, (std::vector<uint32_t>{6, 7, 8, 9, 11, 12})) << "shared from " << parallelFrom << " bytes";
    EXPECT_EQ(t.recNo(), 3u) << "the row pointer stays";
  }
  SetParallelFilterPassFrom(uint64_t{16} << 20);
  std::vector<uint32_t> none;
  EXPECT_EQ(t.recordsWhere("NAME", &none).code(), Code::kExpression) << "not a condition";
  EXPECT_FALSE(CommandReadFailure()) << "nothing noted by the reads";
  // Whatever writer stands elsewhere, the lacking entry is told: at once
  // beside one that cannot stand between row 8 and its keys, after the
  // held-row wait beside one that may and keeps its lock.
  SetHeldRowWait(std::chrono::milliseconds(100));
  struct Writer {
    const char* what;
    std::function<bool(Table& writer)> stand;
  } writers[] = {
      {"none", [](Table&) { return true; }},
      {"another holding row 8", [](Table& w) { return w.goTo(8) && w.lockRecord(); }},
      {"another holding an unrelated row", [](Table& w) { return w.goTo(3) && w.lockRecord(); }},
      {"another holding the file", [](Table& w) { return w.lockFile(); }},
      {"another's append waiting for its keys", [](Table& w) { return w.append(); }},
  };
  for (const Writer& w : writers) {
    SCOPED_TRACE(w.what);
    ClearReadFailures();
    Table writer;
    ASSERT_TRUE(writer.open(path).ok() && w.stand(writer));
    EXPECT_TRUE(t.noteEntryLacking("high", 8));
    EXPECT_EQ(t.status().code(), Code::kCorrupt);
    const std::optional<ReadFailure> f = CommandReadFailure();
    ASSERT_TRUE(f) << "passed as whole";
    EXPECT_EQ(f->table, "LINES");
    EXPECT_FALSE(f->opening);
    EXPECT_NE(f->why.message().find("LINES.cdx\", tag HIGH: holds no key for record 8"), std::string::npos)
        << f->why.message();
    writer.close();  // an append left uncommitted stays a deleted row
  }
  {
    // A writer between the row and its keys that writes them within the
    // wait: the entry is there as the row now stands, nothing is told.
    SetHeldRowWait(std::chrono::milliseconds(2000));
    ClearReadFailures();
    Table writer;
    ASSERT_TRUE(writer.open(path).ok() && writer.goTo(8) && writer.lockRecord());
    std::thread keys([&writer] {
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      (void)writer.fieldPut("CODE", Value(81.0));
      (void)writer.commit();
      (void)writer.unlock();
    });
    EXPECT_FALSE(t.noteEntryLacking("HIGH", 8));
    keys.join();
    EXPECT_FALSE(CommandReadFailure()) << "the writer's keys came within the wait";
  }
}

TEST_F(FailedReads, AnAppendWhoseKeysAreStillToComeAndTagsOfFewerKeysByDesignAreNotShort) {
  TableSpec spec;
  spec.fields = {testing::F("CODE", 'N', 6), testing::F("NAME", 'C', 20)};
  spec.indexes = {{"",
                   {{"CODE", "CODE", "", false, false},
                    {"HIGH", "CODE", "CODE > 50", false, false},
                    {"NAME", "NAME", "", false, true}}}};
  const std::string path = dir_.file("LINES.DBF");
  {
    Table t;
    testing::CreateAndOpen(t, path, spec, testing::Exclusive());
    for (int code = 1; code <= 12; ++code) testing::AppendRow(t, {{"CODE", Value(code * 10.0)}});
  }
  ClearReadFailures();
  Table writer;
  ASSERT_TRUE(writer.open(path).ok());
  ASSERT_TRUE(writer.append() && writer.fieldPut("CODE", Value(130.0)));
  Table reader;
  ASSERT_TRUE(reader.open(path).ok());
  for (const char* order : {"CODE", "HIGH", "NAME"}) {
    ASSERT_TRUE(reader.setOrder(order));
    EXPECT_FALSE(CommandReadFailure()) << order;
  }
  ASSERT_TRUE(writer.commit().ok() && writer.unlock());
  ASSERT_TRUE(reader.setOrder("CODE"));
  EXPECT_FALSE(CommandReadFailure());
}

// Every kind of tag is judged against its table: a plain one by the
// records, one with a FOR condition by the rows the condition admits, a
// unique one by the distinct keys of its rows. One entry out of each is
// noted as its order is chosen, naming the tag; the others stay sound.
class TagsOfEveryKind : public FailedReads {
 protected:
  void SetUp() override {
    FailedReads::SetUp();
    TableSpec spec;
    spec.fields = {testing::F("CODE", 'N', 6), testing::F("NAME", 'C', 20)};
    spec.indexes = {{"",
                     {{"CODE", "CODE", "", false, false},
                      {"HIGH", "CODE", "CODE > 50", false, false},
                      {"NAME", "NAME", "", false, true}}}};
    Table t;
    testing::CreateAndOpen(t, lines_, spec, testing::Exclusive());
    // Names repeat: the unique tag holds 4 keys for 12 rows.
    for (int code = 1; code <= 12; ++code)
      testing::AppendRow(t, {{"CODE", Value(code * 10.0)}, {"NAME", Value("N" + std::to_string(code % 4))}});
  }
  // The failure noted as order is chosen on a new opening, or none.
  std::optional<ReadFailure> Choose(const char* order) { return ChooseIn(lines_, order); }
  static std::optional<ReadFailure> ChooseIn(const std::string& table, const char* order) {
    ClearReadFailures();
    Table t;
    EXPECT_TRUE(t.open(table).ok());
    EXPECT_TRUE(t.setOrder(order)) << "the order is chosen all the same";
    return CommandReadFailure();
  }
  // The folder copied into to: LINES.DBF there.
  std::string CopyInto(const testing::TempDir& to) const {
    for (const auto& e : std::filesystem::directory_iterator(dir_.path()))
      std::filesystem::copy_file(e.path(), to.file(e.path().filename().string()));
    return to.file("LINES.DBF");
  }
  const std::string lines_ = dir_.file("LINES.DBF");
  // One entry out of each tag, and what the check says of it.
  struct OneOut {
    const char* tag;
    uint32_t recno;
    const char* told;
  };
  static constexpr OneOut kOneOutOfEach[] = {
      {"CODE", 12, "tag CODE: holds 11 keys for the 12 records"},
      {"HIGH", 8, "tag HIGH: holds 6 keys for the 7 its table's records give it"},
      {"NAME", 2, "tag NAME: holds 3 keys for the 4 its table's records give it"},
  };
};

TEST_F(TagsOfEveryKind, OneEntryOutOfAnyTagIsNotedAsItsOrderIsChosen) {
  for (const OneOut& c : kOneOutOfEach) {
    SCOPED_TRACE(c.tag);
    for (const char* order : {"CODE", "HIGH", "NAME"}) EXPECT_FALSE(Choose(order)) << "sound: " << order;
    testing::TempDir copy;
    for (const auto& e : std::filesystem::directory_iterator(dir_.path()))
      std::filesystem::copy_file(e.path(), copy.file(e.path().filename().string()));
    ASSERT_TRUE(glass_testing::TakeEntryOut(copy.file("LINES.cdx"), c.tag, c.recno));
    ClearReadFailures();
    Table t;
    ASSERT_TRUE(t.open(copy.file("LINES.DBF")).ok());
    for (const char* order : {"CODE", "HIGH", "NAME"}) {
      ASSERT_TRUE(t.setOrder(order));
      const std::optional<ReadFailure> f = CommandReadFailure();
      if (std::string(order) != c.tag) {
        EXPECT_FALSE(f) << order << " is whole";
        continue;
      }
      ASSERT_TRUE(f) << "one entry out of " << order;
      EXPECT_EQ(f->table, "LINES");
      EXPECT_EQ(f->why.code(), Code::kCorrupt);
      EXPECT_NE(f->why.message().find(c.told), std::string::npos) << f->why.message();
      ClearReadFailures();
    }
  }
}

// Another program's append with the index closed leaves a tag with a FOR
// condition short of the row it admits, once that program lets the row go.
TEST_F(TagsOfEveryKind, AnotherProgramsAppendWithTheIndexClosedIsNotedOnATagWithACondition) {
  EXPECT_FALSE(Choose("HIGH"));
  Table other;
  ASSERT_TRUE(other.open(lines_, {.structuralIndex = false}).ok());
  ASSERT_TRUE(other.append() && other.fieldPut("CODE", Value(130.0)) && other.commit().ok());
  EXPECT_FALSE(Choose("HIGH")) << "the newest row still held by its writer";
  ASSERT_TRUE(other.unlock());
  const std::optional<ReadFailure> f = Choose("HIGH");
  ASSERT_TRUE(f) << "a row the condition admits, written with the index closed";
  EXPECT_NE(f->why.message().find("tag HIGH: holds 7 keys for the 8"), std::string::npos) << f->why.message();
}

// The count is taken only after a change this program's writers did not
// make, once for that change: never after their own appends, replaces and
// deletes, by whichever object (another workstation) they were made.
TEST_F(TagsOfEveryKind, TheTagsAreCountedOnlyOnceAfterAChangeNotThisProgramsOwn) {
  EXPECT_FALSE(Choose("HIGH"));
  EXPECT_FALSE(Choose("CODE"));
  const uint64_t settled = TagCountsTaken();
  EXPECT_FALSE(Choose("HIGH"));
  EXPECT_FALSE(Choose("CODE"));
  EXPECT_EQ(TagCountsTaken(), settled) << "checked once, at the state they were found whole";
  {
    Table writer;
    ASSERT_TRUE(writer.open(lines_).ok());
    for (int code = 13; code <= 16; ++code)
      ASSERT_TRUE(writer.append() && writer.fieldPut("CODE", Value(code * 10.0)) && writer.commit().ok());
    ASSERT_TRUE(writer.goTo(2) && writer.lockRecord() && writer.fieldPut("CODE", Value(95.0)) && writer.commit().ok());
    ASSERT_TRUE(writer.goTo(3) && writer.lockRecord() && writer.deleteRecord() && writer.commit().ok());
    ASSERT_TRUE(writer.unlock());
  }
  for (const char* order : {"CODE", "HIGH", "NAME"}) EXPECT_FALSE(Choose(order)) << order;
  EXPECT_EQ(TagCountsTaken(), settled + 1) << "only NAME, never checked before; none after our own writes";
  ASSERT_TRUE(glass_testing::TakeEntryOut(dir_.file("LINES.cdx"), "HIGH", 9));
  const std::optional<ReadFailure> f = Choose("HIGH");
  ASSERT_TRUE(f) << "another's change is checked";
  EXPECT_EQ(TagCountsTaken(), settled + 2);
}

// An opening that has the table to itself and makes its index again from
// the rows (a re-index, as a pack or the setup tool's repair ends) leaves
// the tags kept: the next shared openings check none; a change made by
// another program after it is still found.
TEST_F(TagsOfEveryKind, ARebuildByAnOpeningThatHasTheTableToItselfIsKept) {
  for (const char* order : {"CODE", "HIGH", "NAME"}) EXPECT_FALSE(Choose(order)) << order;
  {
    Table alone;
    ASSERT_TRUE(alone.open(lines_, testing::Exclusive()).ok());
    ASSERT_TRUE(alone.goTo(4) && alone.fieldPut("CODE", Value(45.0)) && alone.commit().ok());
    ASSERT_TRUE(alone.reindex().ok());
  }
  const uint64_t settled = TagCountsTaken();
  for (const char* order : {"CODE", "HIGH", "NAME"}) EXPECT_FALSE(Choose(order)) << order;
  EXPECT_EQ(TagCountsTaken(), settled) << "the rebuild is this program's own";
  ASSERT_TRUE(glass_testing::TakeEntryOut(dir_.file("LINES.cdx"), "CODE", 12));
  EXPECT_TRUE(Choose("CODE")) << "another's change is checked";
}

// However many tags an index has, each found whole is kept as the first
// is: a tag with a condition or a unique key, first, 24th, 25th or last of
// forty, is counted once after the index came to its state, by whichever
// opening chose it first, one that only reads the table included, and
// never again by the next openings, reading or writing; another program's
// change to it is still found.
TEST(EveryTagKept, ATagAnywhereInALongListIsCountedOnceForEveryOpening) {
  constexpr int kTags = 40;
  struct Case {
    const char* tag;
    int place;
  } cases[] = {{"HIGH", 1}, {"HIGH", 24}, {"HIGH", 25}, {"HIGH", kTags},
               {"NAME", 1}, {"NAME", 24}, {"NAME", 25}, {"NAME", kTags}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + " placed " + std::to_string(c.place));
    testing::TempDir dir;
    const std::string path = dir.file("LINES.DBF");
    TableSpec spec;
    spec.fields = {testing::F("CODE", 'N', 6), testing::F("NAME", 'C', 20)};
    std::vector<TagSpec> tags;
    for (int i = 1; i < kTags; ++i) tags.push_back({"T" + std::to_string(i), "CODE", "", false, false});
    const TagSpec chosen = std::string(c.tag) == "HIGH" ? TagSpec{"HIGH", "CODE", "CODE > 50", false, false}
                                                        : TagSpec{"NAME", "NAME", "", false, true};
    tags.insert(tags.begin() + (c.place - 1), chosen);
    spec.indexes = {{"", tags}};
    {
      Table t;
      testing::CreateAndOpen(t, path, spec, testing::Exclusive());
      for (int code = 1; code <= 12; ++code)
        testing::AppendRow(t, {{"CODE", Value(code * 10.0)}, {"NAME", Value("N" + std::to_string(code % 4))}});
    }
    {
      // A workstation's write: the folder's change log is there, as in use.
      Table writer;
      ASSERT_TRUE(writer.open(path).ok());
      ASSERT_TRUE(writer.goTo(1) && writer.lockRecord() && writer.fieldPut("NAME", Value("N1")) &&
                  writer.commit().ok() && writer.unlock());
    }
    const auto choose = [&](bool readOnly) {
      ClearReadFailures();
      Table t;
      EXPECT_TRUE(t.open(path, {.readOnly = readOnly}).ok());
      EXPECT_TRUE(t.setOrder(c.tag));
      return CommandReadFailure();
    };
    const uint64_t before = TagCountsTaken();
    EXPECT_FALSE(choose(true));
    EXPECT_EQ(TagCountsTaken(), before + 1) << "counted by the first opening, one that only reads";
    for (const bool readOnly : {true, false, false, true}) EXPECT_FALSE(choose(readOnly)) << readOnly;
    EXPECT_EQ(TagCountsTaken(), before + 1) << "kept for every next opening";
    // The unique tag holds each name's first row.
    ASSERT_TRUE(glass_testing::TakeEntryOut(dir.file("LINES.cdx"), c.tag, std::string(c.tag) == "HIGH" ? 9 : 2));
    const std::optional<ReadFailure> f = choose(true);
    ASSERT_TRUE(f) << "another's change is checked";
    EXPECT_NE(f->why.message().find("tag " + std::string(c.tag) + ": holds"), std::string::npos) << f->why.message();
  }
}

// Damage that leaves the index's version counters and its identity as they
// were (an entry out of a leaf, the file written over in place and its
// times set back, as a copy that keeps them leaves it) is checked at the
// next choice of the tag, although every tag was found whole before.
TEST_F(TagsOfEveryKind, DamageThatLeavesTheCountersAndTimesAsTheyWereIsChecked) {
  for (const OneOut& c : kOneOutOfEach) {
    SCOPED_TRACE(c.tag);
    testing::TempDir copy;
    const std::string table = CopyInto(copy), index = copy.file("LINES.cdx");
    const auto choose = [&](const char* order) { return ChooseIn(table, order); };
    for (const char* order : {"CODE", "HIGH", "NAME"}) EXPECT_FALSE(choose(order)) << order;
    const uint64_t settled = TagCountsTaken();
    for (const char* order : {"CODE", "HIGH", "NAME"}) EXPECT_FALSE(choose(order)) << order;
    ASSERT_EQ(TagCountsTaken(), settled) << "found whole, kept";
    ASSERT_TRUE(glass_testing::TakeEntryOut(index, c.tag, c.recno, glass_testing::IndexLeft::kAsItWas))
        << "record " << c.recno << " in " << c.tag;
    const std::optional<ReadFailure> f = choose(c.tag);
    ASSERT_TRUE(f) << "the damage is found";
    EXPECT_NE(f->why.message().find(c.told), std::string::npos) << f->why.message();
  }
}

// A row's key changed by a program that writes the DBF alone (its bytes
// put in place, the index and its counters untouched, the row count as it
// was) is found at the next choice of the tag, although every tag was found
// whole before; this program's own writes, by another object or another
// process, change rows and keys alike and are never checked.
TEST_F(TagsOfEveryKind, ARowsKeyChangedByAProgramWritingTheTableAloneIsChecked) {
  struct Case {
    const char* tag;
    uint32_t recno;
    const char* field;
    const char* bytes;  // the field's stored bytes, as another program writes them
    const char* told;
  } cases[] = {
      {"CODE", 3, "CODE", "   125", "tag CODE: record 3 does not give the key the tag holds for it"},
      {"HIGH", 9, "CODE", "    95", "tag HIGH: record 9 does not give the key the tag holds for it"},
      {"HIGH", 2, "CODE", "    70", "tag HIGH: holds 8 keys for the 9 its table's records give it"},
      {"NAME", 1, "NAME", "N9", "tag NAME: holds 4 keys for the 5 its table's records give it"},
  };
  const auto offsetOf = [](const char* field) { return std::string(field) == "CODE" ? 1 : 7; };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + " record " + std::to_string(c.recno));
    testing::TempDir copy;
    const std::string table = CopyInto(copy);
    const auto choose = [&](const char* order) { return ChooseIn(table, order); };
    for (const char* order : {"CODE", "HIGH", "NAME"}) EXPECT_FALSE(choose(order)) << order;
    // Our own writes, a key and a field no tag reads, by another workstation's process.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Table writer;
      const bool ok = writer.open(table).ok() && writer.goTo(5) && writer.lockRecord() &&
                      writer.fieldPut("CODE", Value(55.0)) && writer.commit().ok() && writer.unlock() &&
                      writer.goTo(6) && writer.lockRecord() && writer.deleteRecord() && writer.commit().ok() &&
                      writer.unlock();
      ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const uint64_t settled = TagCountsTaken();
    for (const char* order : {"CODE", "HIGH", "NAME"}) EXPECT_FALSE(choose(order)) << order;
    ASSERT_EQ(TagCountsTaken(), settled) << "this program's writes are not checked";
    {
      Table t;
      ASSERT_TRUE(t.open(table).ok());
      ASSERT_TRUE(t.goTo(5));
      EXPECT_EQ(t.fieldGet("CODE").number(), 55) << "the other process wrote";
    }
    // Another program writes the field's bytes alone.
    const size_t length = std::string(c.field) == "CODE" ? 6 : 20;
    std::string bytes(c.bytes);
    bytes.resize(length, ' ');
    const int fd = ::open(table.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    char header[12] = {};
    ASSERT_EQ(::pread(fd, header, sizeof header, 0), 12);
    const uint32_t headerLength = uint8_t(header[8]) | uint32_t{uint8_t(header[9])} << 8;
    const uint32_t recordLength = uint8_t(header[10]) | uint32_t{uint8_t(header[11])} << 8;
    const off_t at = headerLength + off_t{c.recno - 1} * recordLength + offsetOf(c.field);
    ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), at), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
    const std::optional<ReadFailure> f = choose(c.tag);
    ASSERT_TRUE(f) << "the row another program changed is found";
    EXPECT_EQ(f->why.code(), Code::kCorrupt);
    EXPECT_NE(f->why.message().find(c.told), std::string::npos) << f->why.message();
  }
}

namespace {

// The DBF at path as another program leaves it: bytes written in place at
// record recno's offset (0: the deletion flag), or a row appended with the
// header's count moved on, its index and the change log untouched.
bool WriteRowBytesAlone(const std::string& path, uint32_t recno, size_t offset, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_RDWR);
  if (fd < 0) return false;
  unsigned char header[12] = {};
  bool ok = ::pread(fd, header, sizeof header, 0) == 12;
  const uint32_t headerLength = header[8] | uint32_t{header[9]} << 8, recordLength = header[10] | header[11] << 8;
  const off_t at = headerLength + off_t{recno - 1} * recordLength + static_cast<off_t>(offset);
  ok = ok && ::pwrite(fd, bytes.data(), bytes.size(), at) == static_cast<ssize_t>(bytes.size());
  ::close(fd);
  return ok;
}

bool AppendRowAlone(const std::string& path, const std::string& code) {
  const int fd = ::open(path.c_str(), O_RDWR);
  if (fd < 0) return false;
  unsigned char header[12] = {};
  bool ok = ::pread(fd, header, sizeof header, 0) == 12;
  const uint32_t count = header[4] | header[5] << 8 | header[6] << 16 | uint32_t{header[7]} << 24;
  const uint32_t headerLength = header[8] | uint32_t{header[9]} << 8, recordLength = header[10] | header[11] << 8;
  std::string row(recordLength, ' ');
  row.replace(1, code.size(), code);
  row.push_back('\x1A');
  ok = ok && ::pwrite(fd, row.data(), row.size(), headerLength + off_t{count} * recordLength) ==
                 static_cast<ssize_t>(row.size());
  const uint32_t now = count + 1;
  const unsigned char stored[4] = {static_cast<unsigned char>(now), static_cast<unsigned char>(now >> 8),
                                   static_cast<unsigned char>(now >> 16), static_cast<unsigned char>(now >> 24)};
  ok = ok && ::pwrite(fd, stored, 4, 4) == 4;
  ::close(fd);
  return ok;
}

}  // namespace

// An opening that has the table to itself (the Data Files browser, the
// re-index facility) tells its own writes as it closes: another program's
// write made while it stood open (after a write of its own, between two,
// after its rebuild) is another program's change all the same, checked at
// the next choice, and its own writes alone never are.
TEST_F(TagsOfEveryKind, AnotherProgramsWriteWhileATableIsHeldAloneIsChecked) {
  struct Change {
    const char* what;
    std::function<bool(const std::string& table)> make;
    const char* told;
  } changes[] = {
      {"a key moved in the DBF alone",
       [](const std::string& table) { return WriteRowBytesAlone(table, 3, 1, "   125"); },
       "tag CODE: record 3 does not give the key the tag holds for it"},
      {"a row appended with the index closed", [](const std::string& table) { return AppendRowAlone(table, "   130"); },
       "tag CODE: holds 12 keys for the 13 records"},
  };
  // A row deleted: a write no tag reads, which leaves the index as it was.
  const auto write = [](Table& t, uint32_t r) {
    return t.goTo(r) && t.lockRecord() && t.deleteRecord() && t.commit().ok() && t.unlock();
  };
  struct Session {
    const char* what;
    // Its writes, the other program's change made where it says.
    std::function<bool(Table& t, const std::function<bool()>& other)> run;
  } sessions[] = {
      {"after a write of its own", [&](Table& t, const auto& other) { return write(t, 5) && other(); }},
      {"between two writes of its own",
       [&](Table& t, const auto& other) { return write(t, 5) && other() && write(t, 6); }},
      {"after its rebuild", [&](Table& t, const auto& other) { return write(t, 5) && t.reindex().ok() && other(); }},
      {"none: its writes alone", [&](Table& t, const auto&) { return write(t, 5) && write(t, 6); }},
  };
  for (const Session& session : sessions)
    for (const Change& c : changes) {
      SCOPED_TRACE(std::string(session.what) + ", " + c.what);
      testing::TempDir copy;
      const std::string table = CopyInto(copy);
      ASSERT_FALSE(ChooseIn(table, "CODE"));
      const bool others = std::string(session.what).rfind("none", 0) != 0;
      {
        Table alone;
        ASSERT_TRUE(alone.open(table, testing::Exclusive()).ok());
        ASSERT_TRUE(session.run(alone, [&] { return c.make(table); }));
      }
      const uint64_t before = TagCountsTaken();
      const std::optional<ReadFailure> f = ChooseIn(table, "CODE");
      if (!others) {
        EXPECT_FALSE(f) << "its own writes are whole";
        EXPECT_EQ(TagCountsTaken(), before) << "and not checked";
        continue;
      }
      EXPECT_TRUE(f) << "another program's change taken for the session's own";
      if (!f) continue;
      EXPECT_EQ(f->table, "LINES");
      EXPECT_NE(f->why.message().find(c.told), std::string::npos) << f->why.message();
    }
}

// A table a window keeps open from command to command asks again at the
// first read through its order in each: another program's change since the
// tag was chosen (a key moved in the DBF alone, an entry taken out) is told
// naming the table, as a fresh opening tells it, whatever the read; with no
// change the next command reads on unchecked.
TEST_F(TagsOfEveryKind, ATableKeptOpenAsksAgainAtTheNextCommandsRead) {
  struct Change {
    const char* what;
    std::function<bool(const std::string& table)> make;
    const char* told;
  } changes[] = {
      {"a key moved in the DBF alone",
       [](const std::string& table) { return WriteRowBytesAlone(table, 3, 1, "   125"); },
       "tag CODE: record 3 does not give the key the tag holds for it"},
      {"an entry taken out of the index by another engine",
       [](const std::string& table) {
         return glass_testing::TakeEntryOut(std::filesystem::path(table).replace_extension(".cdx").string(), "CODE",
                                            12);
       },
       "tag CODE: holds 11 keys for the 12 records"},
      {"none", [](const std::string&) { return true; }, nullptr},
  };
  struct Read {
    const char* what;
    std::function<void(Table& t)> run;
  } reads[] = {
      {"a seek", [](Table& t) { (void)t.seek(Value(30.0)); }},
      {"a walk from the top",
       [](Table& t) {
         for (t.goTop(); !t.eof(); t.skip()) {
         }
       }},
      {"the key count", [](Table& t) { (void)t.keyCount(); }},
  };
  for (const Change& c : changes)
    for (const Read& read : reads) {
      SCOPED_TRACE(std::string(c.what) + ", " + read.what);
      testing::TempDir copy;
      const std::string table = CopyInto(copy);
      Table kept;
      {
        const CommandStart command;
        ASSERT_TRUE(kept.open(table).ok());
        ASSERT_TRUE(kept.setOrder("CODE"));
        read.run(kept);
        ASSERT_FALSE(CommandReadFailure()) << "sound when it was opened";
      }
      ASSERT_TRUE(c.make(table));
      const CommandStart command;
      const uint64_t before = TagCountsTaken();
      read.run(kept);
      const std::optional<ReadFailure> f = CommandReadFailure();
      if (c.told == nullptr) {
        EXPECT_FALSE(f);
        EXPECT_EQ(TagCountsTaken(), before) << "not checked again";
        continue;
      }
      EXPECT_TRUE(f) << "the table kept open read the stale index without a word";
      if (!f) continue;
      EXPECT_EQ(f->table, "LINES");
      EXPECT_NE(f->why.message().find(c.told), std::string::npos) << f->why.message();
    }
}

// Another program's change found while a lock is held elsewhere, whatever
// the lock (another workstation's lock of a row the change did not touch,
// the changed row's own, the file lock, an append's): judged again once
// the lock goes, within the lock wait, and told naming the table whether it
// went then or not; a row's lock is never taken for the file lock.
TEST_F(TagsOfEveryKind, AChangeFoundWhileALockIsHeldElsewhereIsToldWhateverTheLock) {
  SetHeldRowWait(std::chrono::milliseconds(150));
  struct Change {
    const char* what;
    uint32_t row;  // the row it changes
    std::function<bool(const std::string& table)> make;
    const char* told;
  } changes[] = {
      {"a key moved in the DBF alone", 3,
       [](const std::string& table) { return WriteRowBytesAlone(table, 3, 1, "   125"); },
       "tag CODE: record 3 does not give the key the tag holds for it"},
      {"an entry taken out of the index, its times as they were", 12,
       [](const std::string& table) {
         return glass_testing::TakeEntryOut(std::filesystem::path(table).replace_extension(".cdx").string(), "CODE", 12,
                                            glass_testing::IndexLeft::kAsItWas);
       },
       "tag CODE: holds 11 keys for the 12 records"},
      {"a row appended with the index closed", 13,
       [](const std::string& table) { return AppendRowAlone(table, "   130"); },
       "tag CODE: holds 12 keys for the 13 records"},
  };
  for (const Change& c : changes) {
    struct Lock {
      const char* what;
      uint64_t start, length;
    } locks[] = {
        {"another workstation's lock of an unrelated row", RecordLockOffset(1), 1},
        {"the changed row's lock", RecordLockOffset(c.row), 1},
        {"the file lock", kFileLockStart, kFileLockLength},
        {"an append's lock", kHeaderLockOffset, 1},
    };
    for (const Lock& l : locks)
      for (const bool letGo : {false, true}) {
        SCOPED_TRACE(std::string(c.what) + ", " + l.what + (letGo ? ", let go within the wait" : ", kept"));
        testing::TempDir copy;
        const std::string table = CopyInto(copy);
        ASSERT_FALSE(ChooseIn(table, "CODE"));
        ASSERT_TRUE(c.make(table));
        glass_testing::LockElsewhere lock(table, l.start, l.length);
        ASSERT_TRUE(lock.held());
        std::thread release;
        if (letGo)
          release = std::thread([&lock] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            lock.Release();
          });
        const std::optional<ReadFailure> f = ChooseIn(table, "CODE");
        if (release.joinable()) release.join();
        ASSERT_TRUE(f) << "passed as whole";
        EXPECT_EQ(f->table, "LINES");
        EXPECT_NE(f->why.message().find(c.told), std::string::npos) << f->why.message();
      }
  }
  SetHeldRowWait(std::chrono::milliseconds(2000));
}

// Once another program changed the table (its index's counter moved, a row
// written in the DBF alone, the folder copied in), the tag is checked once
// for that change however busy this program's own workstations are writing
// beside it (a writer of ours at work throughout, one every 10 ms, none):
// the check that read while they wrote is kept, and the next openings trust
// it.
TEST(ACheckBesideOurWriters, IsTakenOncePerChangeNotOncePerOpening) {
  testing::TempDir dir;
  const std::string made = dir.file("LINES.DBF");
  {
    TableSpec spec;
    spec.fields = {testing::F("CODE", 'N', 6), testing::F("NAME", 'C', 20)};
    spec.indexes = {{"", {{"CODE", "CODE", "", false, false}}}};
    Table t;
    testing::CreateAndOpen(t, made, spec, testing::Exclusive());
    for (int code = 1; code <= 20000; ++code) testing::AppendRow(t, {{"CODE", Value(double(code))}});
  }
  struct Change {
    const char* what;
    std::function<std::string(const std::string& table, const testing::TempDir& to)> make;  // the table after it
  } changes[] = {
      {"the index's counter moved",
       [](const std::string& table, const testing::TempDir&) {
         const std::string cdx = std::filesystem::path(table).replace_extension(".cdx").string();
         const int fd = ::open(cdx.c_str(), O_RDWR);
         unsigned char v = 0;
         const bool ok = fd >= 0 && ::pread(fd, &v, 1, 8) == 1 && (++v, ::pwrite(fd, &v, 1, 8) == 1);
         if (fd >= 0) ::close(fd);
         return ok ? table : std::string();
       }},
      {"a row written in the DBF alone, as it stood",
       [](const std::string& table, const testing::TempDir&) {
         return WriteRowBytesAlone(table, 7, 0, " ") ? table : std::string();
       }},
      {"the folder copied in",
       [](const std::string& table, const testing::TempDir& to) {
         for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(table).parent_path()))
           if (e.is_regular_file()) std::filesystem::copy_file(e.path(), to.file(e.path().filename().string()));
         return to.file("LINES.DBF");
       }},
  };
  const auto choose = [](const std::string& table) {
    ClearReadFailures();
    Table t;
    EXPECT_TRUE(t.open(table).ok());
    EXPECT_TRUE(t.setOrder("CODE"));
    return CommandReadFailure();
  };
  for (const Change& c : changes)
    for (const int every : {0, 10, -1}) {  // ms between our writes; -1: no writer
      SCOPED_TRACE(std::string(c.what) + ", our writer " +
                   (every < 0    ? "none"
                    : every == 0 ? "at work throughout"
                                 : "every 10 ms"));
      testing::TempDir to;
      std::string table = made;
      ASSERT_FALSE(choose(table));
      table = c.make(table, to);
      ASSERT_FALSE(table.empty());
      std::atomic<bool> stop{false};
      std::atomic<int> writes{0};
      std::thread writer;
      if (every >= 0)
        writer = std::thread([&] {
          Table w;
          if (!w.open(table).ok()) return;
          for (uint32_t r = 100; !stop.load(); r = r % 19000 + 100) {
            if (w.goTo(r) && w.lockRecord() && w.fieldPut("CODE", Value(double(r) + (writes % 2 ? 0.0 : 0.5))) &&
                w.commit().ok())
              ++writes;
            (void)w.unlock();
            if (every > 0) std::this_thread::sleep_for(std::chrono::milliseconds(every));
          }
        });
      while (every >= 0 && writes.load() < 3) std::this_thread::yield();
      const uint64_t before = TagCountsTaken();
      for (int opening = 0; opening < 12; ++opening) {
        EXPECT_FALSE(choose(table)) << "opening " << opening;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      stop = true;
      if (writer.joinable()) writer.join();
      EXPECT_LE(TagCountsTaken() - before, 2u) << "checked at openings, not once for the change";
      EXPECT_GE(TagCountsTaken() - before, 1u) << "the change checked";
      ASSERT_FALSE(choose(table));
    }
}

// A program that writes the table through a shared mapping moves the
// file's change time only as its write first dirties a page: its second
// write, made after this program checked the tags, is found all the same.
TEST_F(TagsOfEveryKind, ASecondWriteThroughAMappingIsFound) {
  EXPECT_FALSE(Choose("CODE"));
  const int fd = ::open(lines_.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  struct stat st {};
  ASSERT_EQ(::fstat(fd, &st), 0);
  char* map = static_cast<char*>(::mmap(nullptr, st.st_size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
  ASSERT_NE(map, MAP_FAILED);
  const uint32_t headerLength = uint8_t(map[8]) | uint32_t{uint8_t(map[9])} << 8;
  const uint32_t recordLength = uint8_t(map[10]) | uint32_t{uint8_t(map[11])} << 8;
  const auto code = [&](uint32_t recno) { return map + headerLength + size_t{recno - 1} * recordLength + 1; };
  std::memcpy(code(5), "    50", 6);  // the row as it stood: a write all the same
  EXPECT_FALSE(Choose("CODE")) << "checked after the first write, and whole";
  const uint64_t settled = TagCountsTaken();
  EXPECT_FALSE(Choose("CODE"));
  EXPECT_EQ(TagCountsTaken(), settled) << "kept";
  std::memcpy(code(3), "   125", 6);
  const std::optional<ReadFailure> f = Choose("CODE");
  ::munmap(map, st.st_size);
  ::close(fd);
  ASSERT_TRUE(f) << "the second write through the mapping";
  EXPECT_NE(f->why.message().find("tag CODE: record 3 does not give the key the tag holds for it"), std::string::npos)
      << f->why.message();
}

// The peer (another xBase program, keeping the CDX) writing beside this
// program with its index open, 1,000 replaces of an indexed field: no
// opening takes its writes for damage (it writes a row, then its keys, the
// row locked), each opening checks at most once, and once the peer stops
// one check and then none; the peer finds the table sound. Where the
// peer's programs are (beside the source tree, or GLASS_PEER_DIR).
TEST(PeerBeside, ItsWritesAreNeverTakenForDamageAndCheckedOnceAfterItStops) {
  const char* named = std::getenv("GLASS_PEER_DIR");
  const std::string peer = named != nullptr ? named : std::string(GLASS_SOURCE_DIR) + "/../shared/peer";
  if (!std::filesystem::exists(peer + "/ops")) GTEST_SKIP() << "the peer's programs are not at " << peer;
  testing::TempDir dir;
  ASSERT_EQ(std::system((peer + "/bench " + dir.path() + " 2000 SHARED > /dev/null").c_str()), 0);
  const std::string table = dir.file("bench.dbf");
  const auto choose = [&] {
    ClearReadFailures();
    Table t;
    EXPECT_TRUE(t.open(table).ok());
    EXPECT_TRUE(t.setOrder("NAME"));
    return CommandReadFailure();
  };
  EXPECT_FALSE(choose());
  const pid_t writer = ::fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    const std::string ops = peer + "/ops";
    const int quiet = ::open("/dev/null", O_WRONLY);
    ::dup2(quiet, 1);
    ::execl(ops.c_str(), ops.c_str(), dir.path().c_str(), "1000", "0", "repl", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  uint64_t openings = 0, checks = 0, most = 0;
  int status = 0;
  while (::waitpid(writer, &status, WNOHANG) == 0) {
    const uint64_t before = TagCountsTaken();
    const std::optional<ReadFailure> f = choose();
    EXPECT_FALSE(f) << "the peer's write taken for damage: " << f->why.message();
    ++openings;
    checks += TagCountsTaken() - before;
    most = std::max(most, TagCountsTaken() - before);
  }
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  RecordProperty("openings", static_cast<int>(openings));
  RecordProperty("checks", static_cast<int>(checks));
  EXPECT_LE(most, 1u) << "checked more than once by one opening";
  EXPECT_FALSE(choose());
  const uint64_t settled = TagCountsTaken();
  EXPECT_FALSE(choose());
  EXPECT_EQ(TagCountsTaken(), settled) << "checked once after the peer stopped";
  const std::string verify = peer + "/verify " + dir.path() + " bench > /dev/null";
  EXPECT_EQ(std::system(verify.c_str()), 0);
}

// What this process found whole is kept by the files' identity; a file
// deleted and made again at a freed number is another file, judged afresh.
TEST_F(FailedReads, AFileMadeAgainAtAFreedNumberIsAnotherFile) {
  const std::string index = dir_.file("T.cdx"), table = dir_.file("T.dbf");
  const auto make = [](const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    EXPECT_GE(fd, 0) << path;
    return fd;
  };
  const auto number = [](int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? st.st_ino : 0;
  };
  int tableFd = make(table), indexFd = make(index);
  const ino_t first = number(indexFd);
  const uint64_t was = FileIdentity(indexFd, tableFd);
  EXPECT_EQ(FileIdentity(indexFd, tableFd), was) << "one file, one identity";
  bool reused = false;
  for (int tries = 0; tries < 50 && !reused; ++tries) {
    ::close(indexFd);
    ::unlink(index.c_str());
    indexFd = make(index);
    reused = number(indexFd) == first;
  }
  if (reused) {
    EXPECT_NE(FileIdentity(indexFd, tableFd), was) << "the number given again";
  }
  ::close(indexFd);
  ::close(tableFd);
  if (!reused) GTEST_SKIP() << "the file system gave no freed number again";
}

}  // namespace read_failure_test
}  // namespace xbase
