// A filter's first page costs the rows it shows: rows are read as moves
// reach them, the rest found in steps, and a walk that reads many rows in
// vain makes one pass instead. Another process's commit makes the next page
// read its rows again, not the whole file.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>
#include <vector>

#include "platform/xbase/cdx_file.h"
#include "platform/xbase/change_log.h"
#include "platform/xbase/filter_clock.h"
#include "tests/platform/xbase/table_test_util.h"

namespace xbase {
namespace {

using runtime::Value;
using testing::CreateAndOpen;
using testing::F;
using testing::TempDir;

constexpr uint32_t kCount = 20'000;
constexpr long kPage = 30;

class LazyFilterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = dir_.file("lazy.dbf");
    TableSpec spec;
    spec.fields = {F("NAME", 'C', 12), F("CODE", 'N', 6), F("AMOUNT", 'N', 10, 2), F("ACTIVE", 'L', 1)};
    spec.indexes.push_back({"", {{"UNAME", "UPPER(NAME)", "", false, false}}});
    CreateAndOpen(t_, path_, spec);
    ASSERT_TRUE(t_.lockFile());
    for (uint32_t i = 1; i <= kCount; ++i) {
      ASSERT_TRUE(t_.append(false));
      // Names scattered against record order, so the tag's walk jumps.
      ASSERT_TRUE(t_.fieldPut("NAME", Value("N" + std::to_string((i * 7919) % kCount))));
      ASSERT_TRUE(t_.fieldPut("CODE", Value(static_cast<double>(i % 1000))));
      ASSERT_TRUE(t_.fieldPut("AMOUNT", Value(static_cast<double>(i))));
      ASSERT_TRUE(t_.fieldPut("ACTIVE", Value(i % 3 == 0)));
    }
    ASSERT_TRUE(t_.unlock());
    t_.close();
    ASSERT_TRUE(t_.open(path_).ok());
    // Past the clock tick of the writes above.
    usleep(60'000);
  }

  // The rows a page from the top shows.
  std::vector<uint32_t> FirstPage() {
    std::vector<uint32_t> rows;
    t_.goTop();
    for (long i = 0; i < kPage && !t_.eof(); ++i, t_.skip(1)) rows.push_back(t_.recNo());
    return rows;
  }

  std::set<uint32_t> All() {
    std::set<uint32_t> rows;
    for (t_.goTop(); !t_.eof(); t_.skip(1)) rows.insert(t_.recNo());
    return rows;
  }

  TempDir dir_;
  std::string path_;
  Table t_;
};

TEST_F(LazyFilterTest, TheFirstPageReadsWhatItShowsOrOnePassWhenFewPass) {
  const struct {
    const char* condition;
    int order;
    uint32_t shown;     // rows the first page shows
    uint32_t mostRead;  // rows read one by one for it
  } cases[] = {
      // One row in three passes: about three rows read per row shown.
      {"ACTIVE", 0, kPage, 3 * kPage + 3},
      {"ACTIVE", 1, kPage, 6 * kPage},
      {"CODE >= 0", 1, kPage, kPage + 1},
      // Few or none pass: the walk gives up and one pass answers.
      {"AMOUNT < 0", 0, 0, 1025},
      {"AMOUNT < 0", 1, 0, 1025},
      {"AMOUNT > 19990", 1, 10, 1025 + 10},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(t_.setFilter(c.condition).ok());
    ASSERT_TRUE(t_.setOrder(c.order));
    const std::vector<uint32_t> page = FirstPage();
    EXPECT_EQ(page.size(), c.shown) << c.condition << " order " << c.order;
    const FilterStats stats = t_.filterStats();  // finds the rest
    EXPECT_LE(stats.walked, c.mostRead) << c.condition << " order " << c.order;
    EXPECT_EQ(stats.passes, 1u) << c.condition << " order " << c.order;
    // The page is the one the remembered rows give.
    EXPECT_EQ(FirstPage(), page) << c.condition << " order " << c.order;
  }
}

TEST_F(LazyFilterTest, StepsFindTheRestAndTheCountNeedsNoOtherPass) {
  ASSERT_TRUE(t_.setFilter("ACTIVE").ok());
  ASSERT_TRUE(t_.setOrder(1));
  ASSERT_EQ(FirstPage().size(), static_cast<size_t>(kPage));
  int steps = 0;
  while (!t_.advanceFilter(1000)) ASSERT_LT(++steps, 100);
  EXPECT_EQ(steps, static_cast<int>(kCount / 1000) - 1);
  EXPECT_TRUE(t_.advanceFilter(1000));
  ASSERT_TRUE(t_.setOrder(0));
  uint32_t n = 0;
  ASSERT_TRUE(t_.filteredCount(&n));
  EXPECT_EQ(n, kCount / 3);
  EXPECT_EQ(t_.filterStats().passes, 1u);
  EXPECT_EQ(All().size(), size_t{kCount / 3});
}

// The filter's wall clock in the test below: each reading moves it on by
// step, so the end of a clock tick falls between two readings the test
// chooses by where it starts.
struct TestClock {
  static inline int64_t now = 0, step = 0;
  static int64_t Read() {
    const int64_t at = now;
    now += step;
    return at;
  }
  TestClock() { SetFilterClock(&Read); }
  ~TestClock() { SetFilterClock(nullptr); }
};

// Rows found within the clock tick of the file's last write may miss a
// write in that tick: the steps are done only once it is past and the rows
// are found again, and then they stay done while the table is unchanged,
// wherever among a call's readings of the clock the tick ends.
TEST_F(LazyFilterTest, StepsAreDoneOnlyOnceTheClockTickOfTheLastWriteIsPast) {
  // Written by a program that notes no rows, just now.
  t_.close();
  ASSERT_EQ(std::remove(dir_.file("lazy.chg").c_str()), 0);
  ASSERT_TRUE(t_.open(path_).ok());
  ASSERT_EQ(utimensat(AT_FDCWD, path_.c_str(), nullptr, 0), 0);
  struct stat st {};
  ASSERT_EQ(stat(path_.c_str(), &st), 0);
  const int64_t written = int64_t{st.st_mtim.tv_sec} * 1'000'000'000 + st.st_mtim.tv_nsec;
  constexpr int64_t kMs = 1'000'000;
  TestClock clock;
  TestClock::step = 0;
  TestClock::now = written + 10 * kMs;
  ASSERT_TRUE(t_.setFilter("ACTIVE").ok());
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(t_.advanceFilter(kCount)) << "done within the tick of the last write";
  for (int64_t start = 0; start < 8; ++start) {
    SCOPED_TRACE("the clock started " + std::to_string(start) + " ms after the write");
    t_.clearFilter();
    TestClock::step = kMs;
    TestClock::now = written + start * kMs;
    ASSERT_TRUE(t_.setFilter("ACTIVE").ok());
    for (int calls = 0; !t_.advanceFilter(kCount);) ASSERT_LT(++calls, 1000);
    TestClock::now += 60 * kMs;
    EXPECT_TRUE(t_.advanceFilter(0)) << "done, and the table unchanged since";
    uint32_t n = 0;
    ASSERT_TRUE(t_.filteredCount(&n));
    EXPECT_EQ(n, kCount / 3);
  }
  EXPECT_EQ(All().size(), size_t{kCount / 3});
}

// Another process changes rows: through the engine (its change log names
// them, and only they are read again) or behind its back (every row is
// found anew). Either way the list shows exactly the rows that pass.
TEST_F(LazyFilterTest, AnotherProcessesCommitIsReadWithoutAWholePass) {
  for (const bool behindItsBack : {false, true}) {
    SCOPED_TRACE(behindItsBack ? "written behind the engine's back" : "written through the engine");
    ASSERT_TRUE(t_.setFilter("ACTIVE").ok());
    ASSERT_TRUE(t_.setOrder(1));
    const std::vector<uint32_t> before = FirstPage();
    ASSERT_EQ(before.size(), static_cast<size_t>(kPage));
    while (!t_.advanceFilter(5000)) {
    }
    ASSERT_EQ(t_.filterStats().passes, 1u);
    // The first row shown leaves the filter; a row that did not pass joins.
    const uint32_t gone = before.front();
    const uint32_t joins = 1;  // ACTIVE is false on record 1
    const pid_t pid = fork();
    if (pid == 0) {
      if (behindItsBack) {
        // ACTIVE is the record's last byte (1 + 12 + 6 + 10 + 1 bytes a record).
        FILE* f = std::fopen(path_.c_str(), "r+b");
        if (!f) _exit(1);
        unsigned char h[12] = {};
        if (std::fread(h, 1, sizeof h, f) != sizeof h) _exit(2);
        const long header = h[8] | (h[9] << 8);
        const long length = h[10] | (h[11] << 8);
        std::fseek(f, header + (gone - 1) * length + length - 1, SEEK_SET);
        std::fputc('F', f);
        std::fseek(f, header + (joins - 1) * length + length - 1, SEEK_SET);
        std::fputc('T', f);
        std::fclose(f);
        _exit(0);
      }
      Table other;
      if (!other.open(path_).ok()) _exit(1);
      if (!other.lockRecord(gone) || !other.goTo(gone) || !other.fieldPut("ACTIVE", Value(false))) _exit(2);
      if (!other.lockRecord(joins) || !other.goTo(joins) || !other.fieldPut("ACTIVE", Value(true))) _exit(3);
      if (!other.unlock()) _exit(4);
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::vector<uint32_t> after = FirstPage();
    ASSERT_EQ(after.size(), static_cast<size_t>(kPage));
    EXPECT_EQ(std::count(after.begin(), after.end(), gone), 0);
    std::set<uint32_t> expected;
    for (uint32_t r = 1; r <= kCount; ++r) {
      if (r % 3 == 0 && r != gone) expected.insert(r);
    }
    expected.insert(joins);
    EXPECT_EQ(All(), expected);
    // Named rows: no pass again. Unnamed: the rows found anew.
    EXPECT_EQ(t_.filterStats().passes, behindItsBack ? 2u : 1u);
    // Back as it was for the next round.
    ASSERT_TRUE(t_.lockRecord(gone) && t_.goTo(gone) && t_.fieldPut("ACTIVE", Value(true)));
    ASSERT_TRUE(t_.lockRecord(joins) && t_.goTo(joins) && t_.fieldPut("ACTIVE", Value(false)));
    ASSERT_TRUE(t_.unlock());
    t_.clearFilter();
    usleep(60'000);
  }
}

// A walk of a tag under a filter over a table larger than the pages its
// mapping holds at once: after its first rows, tested where they lie, the
// rest are found in one pass in the middle of the walk. The walk shows every
// passing row once, in the tag's order, and another workstation's change of
// rows further on shows when they are reached.
TEST(LargeFilterTest, ATagWalkThatFindsTheRestMidWayShowsEachPassingRowOnce) {
  TempDir dir;
  const std::string path = dir.file("large.dbf");
  TableSpec spec;
  spec.fields = {F("NAME", 'C', 90), F("CODE", 'N', 6), F("ACTIVE", 'L', 1)};
  spec.indexes.push_back({"", {{"CODE", "CODE", "", false, false}}});
  constexpr uint32_t kLarge = 90'000;  // 98-byte records: more than 8 MiB
  Table t;
  CreateAndOpen(t, path, spec);
  // Every code once, scattered against record order; record r holds code
  // (r * 7919) % kLarge.
  std::vector<uint32_t> withCode(kLarge);
  std::vector<bool> active(kLarge + 1);
  ASSERT_TRUE(t.lockFile());
  for (uint32_t r = 1; r <= kLarge; ++r) {
    const uint32_t code = static_cast<uint32_t>(uint64_t{r} * 7919 % kLarge);
    withCode[code] = r;
    active[r] = r % 3 != 0;
    ASSERT_TRUE(t.append(false));
    ASSERT_TRUE(t.fieldPut("CODE", Value(static_cast<double>(code))));
    ASSERT_TRUE(t.fieldPut("ACTIVE", Value(active[r])));
  }
  ASSERT_TRUE(t.unlock());
  t.close();
  ASSERT_TRUE(t.open(path).ok());
  usleep(60'000);
  ASSERT_TRUE(t.setOrder("CODE"));
  ASSERT_TRUE(t.setFilter("ACTIVE").ok());
  Table other;
  ASSERT_TRUE(other.open(path).ok());
  std::vector<uint32_t> shown;
  for (t.goTop(); !t.eof(); t.skip(1)) {
    shown.push_back(t.recNo());
    if (shown.size() == 2000) {
      // Far on in the tag: one row stops passing, one starts.
      for (uint32_t code : {kLarge - 10, kLarge - 20, kLarge - 21}) {
        const uint32_t r = withCode[code];
        active[r] = !active[r];
        ASSERT_TRUE(other.lockRecord(r) && other.goTo(r) && other.fieldPut("ACTIVE", Value(active[r])) &&
                    other.unlock());
      }
    }
  }
  std::vector<uint32_t> expected;
  for (uint32_t code = 0; code < kLarge; ++code) {
    if (active[withCode[code]]) expected.push_back(withCode[code]);
  }
  EXPECT_EQ(shown.size(), expected.size());
  EXPECT_TRUE(shown == expected);
}

// A filter whose condition fixes a part of the current order's tag: the
// first page reads the index pages it shows, not the whole part, and the
// steps read the rest of the part instead of the file.
class PartFilterTest : public ::testing::Test {
 protected:
  static constexpr uint32_t kRows = 64'000;

  void SetUp() override {
    path_ = dir_.file("part.dbf");
    TableSpec spec;
    spec.fields = {F("CODE", 'N', 6), F("ACTIVE", 'L', 1)};
    spec.indexes.push_back({"", {{"CODE", "CODE", "", false, false}}});
    CreateAndOpen(t_, path_, spec);
    ASSERT_TRUE(t_.lockFile());
    for (uint32_t i = 1; i <= kRows; ++i) {
      ASSERT_TRUE(t_.append(false));
      // Every code once, scattered against record order.
      ASSERT_TRUE(t_.fieldPut("CODE", Value(static_cast<double>((uint64_t{i} * 7919) % kRows))));
      ASSERT_TRUE(t_.fieldPut("ACTIVE", Value(i % 3 != 0)));
    }
    ASSERT_TRUE(t_.unlock());
    t_.close();
    ASSERT_TRUE(t_.open(path_).ok());
    usleep(60'000);
  }

  // Every row passes() passes, read record by record, in the tag's order
  // (code, then record number).
  std::vector<uint32_t> Expected(const std::function<bool(double code, bool active)>& passes) {
    std::vector<std::pair<double, uint32_t>> rows;
    Table probe;
    EXPECT_TRUE(probe.open(path_).ok());
    for (uint32_t r = 1; r <= probe.recCount(); ++r) {
      EXPECT_TRUE(probe.goTo(r));
      if (t_.deletedHidden() && probe.deleted()) continue;
      const double code = probe.fieldGet("CODE").number();
      if (passes(code, probe.fieldGet("ACTIVE").logic())) rows.emplace_back(code, r);
    }
    std::sort(rows.begin(), rows.end());
    std::vector<uint32_t> out;
    for (const auto& row : rows) out.push_back(row.second);
    return out;
  }

  std::vector<uint32_t> Forward() {
    std::vector<uint32_t> rows;
    for (t_.goTop(); !t_.eof(); t_.skip(1)) rows.push_back(t_.recNo());
    return rows;
  }
  std::vector<uint32_t> Backward() {
    std::vector<uint32_t> rows;
    for (t_.goBottom(); !t_.eof() && !t_.bof(); t_.skip(-1)) rows.insert(rows.begin(), t_.recNo());
    return rows;
  }

  TempDir dir_;
  std::string path_;
  Table t_;
};

TEST_F(PartFilterTest, TheFirstPageReadsTheIndexPagesItShowsAndTheRowsStayInOrder) {
  // The part's share of the tag stays within what the tag walk serves (1 in 16).
  const struct {
    const char* name;
    std::string condition;
    std::function<bool(double, bool)> passes;
    bool deletedInside;  // rows inside the part deleted, deleted rows hidden
    bool appendInside;   // another workstation appends a row into the part after the first page
  } kCases[] = {
      {"empty part", "CODE >= 70000 .AND. CODE <= 70010", [](double c, bool) { return c >= 70000 && c <= 70010; },
       false, false},
      {"one row", "CODE = 31234", [](double c, bool) { return c == 31234; }, false, false},
      {"part at the start", "CODE <= 3900 .AND. ACTIVE", [](double c, bool a) { return c <= 3900 && a; }, false, false},
      {"part at the end", "CODE >= 60100", [](double c, bool) { return c >= 60100; }, false, false},
      {"part in the middle", "CODE >= 30000 .AND. CODE < 33900", [](double c, bool) { return c >= 30000 && c < 33900; },
       false, false},
      {"deleted rows inside", "CODE >= 30000 .AND. CODE < 33900",
       [](double c, bool) { return c >= 30000 && c < 33900; }, true, false},
      {"another workstation appends into it", "CODE >= 30000 .AND. CODE < 33900",
       [](double c, bool) { return c >= 30000 && c < 33900; }, false, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    if (c.deletedInside) {
      ASSERT_TRUE(t_.lockFile());
      for (uint32_t r = 1; r <= kRows; r += 97) {
        ASSERT_TRUE(t_.goTo(r));
        ASSERT_TRUE(t_.deleteRecord());
      }
      ASSERT_TRUE(t_.unlock());
      t_.setDeletedHidden(true);
      usleep(60'000);
    }
    ASSERT_TRUE(t_.setOrder("CODE"));
    ASSERT_TRUE(t_.setFilter(c.condition).ok());
    const uint64_t before = CdxPagesAsked();
    std::vector<uint32_t> page;
    t_.goTop();
    for (long i = 0; i < kPage && !t_.eof(); ++i, t_.skip(1)) page.push_back(t_.recNo());
    // A descent of the tag and the leaves the page lies on; the largest
    // part here spans some seventy leaves.
    EXPECT_LE(CdxPagesAsked() - before, 12u) << "pages for the first page: " << CdxPagesAsked() - before;
    if (c.appendInside) {
      // The rows start being found before the append (a first page read in
      // place leaves that to the steps).
      t_.advanceFilter(1);
      const pid_t pid = fork();
      if (pid == 0) {
        Table other;
        if (!other.open(path_).ok()) _exit(1);
        if (!other.append() || !other.fieldPut("CODE", Value(31000.0)) || !other.fieldPut("ACTIVE", Value(true)) ||
            !other.unlock())
          _exit(2);
        _exit(0);
      }
      int status = 0;
      ASSERT_EQ(waitpid(pid, &status, 0), pid);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    const std::vector<uint32_t> expected = Expected(c.passes);
    if (c.appendInside) {
      ASSERT_TRUE(std::find(expected.begin(), expected.end(), kRows + 1) != expected.end());
    }
    std::vector<uint32_t> head(expected.begin(), expected.begin() + std::min<size_t>(expected.size(), kPage));
    if (!c.appendInside) {
      EXPECT_EQ(page, head);
    }
    // Walked from the other end, the same rows the other way round.
    ASSERT_TRUE(t_.setDescending(true));
    const std::vector<uint32_t> reversed(expected.rbegin(), expected.rend());
    EXPECT_EQ(Backward(), reversed);
    EXPECT_EQ(Forward(), reversed);
    ASSERT_TRUE(t_.setDescending(false));
    // Before the steps end, after a few, and once they are done.
    EXPECT_EQ(Forward(), expected);
    t_.advanceFilter(500);
    EXPECT_EQ(Backward(), expected);
    while (!t_.advanceFilter(500)) {
    }
    EXPECT_EQ(Forward(), expected);
    EXPECT_EQ(Backward(), expected);
    const FilterStats stats = t_.filterStats();
    EXPECT_TRUE(stats.byIndex);
    // A row appended after the walk began is read where it is reached, not counted.
    EXPECT_EQ(stats.passing, expected.size() - (c.appendInside ? 1 : 0));
    t_.clearFilter();
    t_.setDeletedHidden(std::nullopt);
  }
}

TEST(ChangeLogTest, NamesTheRowsSinceASequenceUntilTheRingHasMovedOn) {
  const struct {
    const char* dbf;
    const char* log;
  } paths[] = {{"/d/CLIENTS.DBF", "/d/CLIENTS.CHG"}, {"/d/x.dbf", "/d/x.chg"}, {"/d.e/noext", "/d.e/noext.chg"}};
  for (const auto& p : paths) EXPECT_EQ(ChangeLog::PathFor(p.dbf), p.log);

  TempDir dir;
  ChangeLog writer, reader;
  writer.bind(dir.file("t.dbf"));
  reader.bind(dir.file("t.dbf"));
  uint64_t seq = 0, to = 0;
  std::vector<uint32_t> rows;
  EXPECT_FALSE(reader.sequence(&seq));  // no log before the first write
  for (uint32_t r : {5u, 7u, 5u}) writer.note(r);
  ASSERT_TRUE(reader.sequence(&seq));
  EXPECT_EQ(seq, 3u);
  ASSERT_TRUE(reader.since(0, &to, &rows));
  EXPECT_EQ(rows, (std::vector<uint32_t>{5, 7}));
  EXPECT_EQ(to, 3u);
  ASSERT_TRUE(reader.since(3, &to, &rows));
  EXPECT_TRUE(rows.empty());
  for (uint32_t i = 0; i < ChangeLog::kCapacity; ++i) writer.note(100 + i % 10);
  EXPECT_TRUE(reader.since(3, &to, &rows));  // exactly a ring's worth
  EXPECT_EQ(rows.size(), 10u);
  writer.note(1);
  EXPECT_FALSE(reader.since(3, &to, &rows));        // one too many: the reader must read everything
  EXPECT_FALSE(reader.since(to + 10, &to, &rows));  // a sequence from the future
}

}  // namespace
}  // namespace xbase
