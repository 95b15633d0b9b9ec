// Orders on tables we create: seek (exact, soft, partial) on character,
// numeric and date keys, descending walks, scopes, key numbers, relations,
// and index maintenance through re-index, pack, zap and another object.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>

#include "platform/xbase/cdx_cursor.h"
#include "platform/xbase/cdx_file.h"
#include "platform/xbase/dbf_file.h"
#include "platform/xbase/read_failure.h"
#include "table_order_util.h"
#include "table_test_util.h"

namespace xbase {
namespace table_order_test {

using runtime::Date;
using runtime::Value;
using testing::F;

TableSpec OrderedSpec() {
  TableSpec s;
  s.fields = {F("NAME", 'C', 10), F("CODE", 'N', 6), F("DAT", 'D'), F("ACTIVE", 'L'), F("NOTES", 'M')};
  IndexSpec cdx;
  cdx.tags = {{"NAME", "UPPER(NAME)", "", false, false},
              {"CODEDAT", "STR(CODE,6)+DTOS(DAT)", "", false, false},
              {"CODEDESC", "CODE", "", true, false},
              {"ACTIVEDAT", "DAT", "ACTIVE", false, false},
              {"UNIQUENAME", "NAME", "", false, true}};
  s.indexes = {cdx};
  return s;
}

struct Row {
  const char* name;
  int code;
  int year;  // 0: blank date
  bool active;
};

// Records 1..8 in this order.
const Row kRows[] = {{"delta", 40, 2021, true},    {"Alpha", 10, 2020, false}, {"charlie", 30, 0, true},
                     {"alpha", 10, 2019, true},    {"bravo", 20, 2022, false}, {"echo", -5, 2018, true},
                     {"Alphabet", 50, 2023, true}, {"bravo", 20, 2017, true}};

class Orders : public ::testing::Test {
 protected:
  void SetUp() override {
    path = dir.file("orders.dbf");
    testing::CreateAndOpen(t, path, OrderedSpec());
    for (const Row& r : kRows) {
      testing::AppendRow(t, {{"NAME", Value(r.name)},
                             {"CODE", Value(r.code)},
                             {"DAT", Value(r.year ? Date::FromYmd(r.year, 6, 1) : Date())},
                             {"ACTIVE", Value(r.active)}});
    }
    ASSERT_TRUE(t.unlock());
  }
  void TearDown() override { SetDeletedHidden(false); }

  testing::TempDir dir;
  std::string path;
  Table t;
};

TEST_F(Orders, CreatedTagsHoldEveryRecordInKeyOrder) {
  ASSERT_EQ(t.orderCount(), 5);
  testing::ExpectTagsMatchRecords(t);
  ASSERT_TRUE(t.setOrder("name"));
  EXPECT_EQ(testing::WalkForward(t), (std::vector<uint32_t>{2, 4, 7, 5, 8, 3, 1, 6}));
  ASSERT_TRUE(t.setOrder("CODEDESC"));
  EXPECT_TRUE(t.descending());
  EXPECT_EQ(testing::WalkForward(t), (std::vector<uint32_t>{7, 1, 3, 8, 5, 4, 2, 6}));
  ASSERT_TRUE(t.setOrder("ACTIVEDAT"));
  EXPECT_EQ(testing::WalkForward(t), (std::vector<uint32_t>{3, 8, 6, 4, 1, 7}));
  ASSERT_TRUE(t.setOrder("uniquename"));
  EXPECT_EQ(t.keyCount(), 7u);  // "bravo" once, the lower record kept
  EXPECT_TRUE(t.setOrder(0));
  EXPECT_FALSE(t.setOrder(6));
  EXPECT_FALSE(t.setOrder("NOSUCH"));
  EXPECT_TRUE(t.setOrder("UNIQUENAMEXX"));  // compared on the first 10 characters
}

TEST_F(Orders, SeekExactSoftAndPartial) {
  ASSERT_TRUE(t.setOrder("NAME"));
  struct Case {
    Value key;
    bool soft;
    bool found;
    uint32_t recno;  // 0: EOF
  };
  const Case cases[] = {
      {Value("ALPHA"), false, true, 2},       // first of three beginning with ALPHA
      {Value("ALPHAB"), false, true, 7},      // partial
      {Value("ALPHA     "), false, true, 2},  // blanks count: only the padded ALPHA keys
      {Value("BRAVO"), false, true, 5},      {Value("B"), false, true, 5},
      {Value("BZ"), false, false, 0},        {Value("BZ"), true, false, 3},  // soft: the next key
      {Value("ZULU"), true, false, 0},       {Value(""), false, true, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(t.seek(c.key, c.soft), c.found) << c.key.text();
    EXPECT_EQ(t.found(), c.found);
    if (c.recno) {
      EXPECT_EQ(t.recNo(), c.recno) << c.key.text();
    } else {
      EXPECT_TRUE(t.eof()) << c.key.text();
    }
  }
  EXPECT_TRUE(t.seek(Value("ALPHA"), false, true));  // last match
  EXPECT_EQ(t.recNo(), 7u);
  EXPECT_FALSE(t.seek(Value(5)));  // a number on a character key
  EXPECT_EQ(t.status().code(), Code::kInvalidArgument);

  ASSERT_TRUE(t.setOrder("CODEDAT"));
  EXPECT_TRUE(t.seek(Value("    20")));
  EXPECT_EQ(t.recNo(), 8u);  // 2017 before 2022
  EXPECT_TRUE(t.seek(Value("    2020220601")));
  EXPECT_EQ(t.recNo(), 5u);

  ASSERT_TRUE(t.setOrder("ACTIVEDAT"));
  EXPECT_TRUE(t.seek(Value(Date::FromYmd(2019, 6, 1))));
  EXPECT_EQ(t.recNo(), 4u);
  EXPECT_FALSE(t.seek(Value(Date::FromYmd(2019, 7, 1)), true));
  EXPECT_EQ(t.recNo(), 1u);
  EXPECT_TRUE(t.seek(Value(Date())));  // the blank date sorts first
  EXPECT_EQ(t.recNo(), 3u);

  t.setOrder(0);
  EXPECT_FALSE(t.seek(Value("x")));
}

TEST_F(Orders, SoughtTextsAreConvertedToTheTablesCodePage) {
  ASSERT_TRUE(t.setOrder("NAME"));
  testing::AppendRow(t, {{"NAME", Value("\xC3\x89"
                                        "COLE")}});  // "ÉCOLE", stored as 0xC9 in Windows-1252
  ASSERT_TRUE(t.unlock());
  EXPECT_EQ(t.fieldBytes(1).substr(0, 5),
            "\xC9"
            "COLE");
  ASSERT_TRUE(t.seek(Value("\xC3\x89")));
  EXPECT_EQ(t.recNo(), 9u);
  t.goBottom();  // 0xC9 sorts after every ASCII letter
  EXPECT_EQ(t.recNo(), 9u);
}

TEST_F(Orders, DescendingSeeksFindTheFirstMatchOfTheWalk) {
  ASSERT_TRUE(t.setOrder("CODEDESC"));
  EXPECT_TRUE(t.seek(Value(20)));
  EXPECT_EQ(t.recNo(), 8u);  // walked backwards: the higher record number comes first
  t.skip();
  EXPECT_EQ(t.recNo(), 5u);
  EXPECT_FALSE(t.seek(Value(25), true));  // soft: the next key of the walk is 20
  EXPECT_EQ(t.recNo(), 8u);
  EXPECT_FALSE(t.seek(Value(-10), true));
  EXPECT_TRUE(t.eof());
  ASSERT_TRUE(t.setOrder("NAME"));
  ASSERT_TRUE(t.setDescending(true));
  EXPECT_TRUE(t.seek(Value("ALPHA")));
  EXPECT_EQ(t.recNo(), 7u);  // ALPHABET is the first ALPHA key walking down
  EXPECT_EQ(testing::WalkForward(t), (std::vector<uint32_t>{6, 1, 3, 8, 5, 7, 4, 2}));
  ASSERT_TRUE(t.setDescending(false));
  EXPECT_EQ(testing::WalkForward(t), (std::vector<uint32_t>{2, 4, 7, 5, 8, 3, 1, 6}));
}

TEST_F(Orders, ScopesAreInclusiveAndSwapWithTheDirection) {
  ASSERT_TRUE(t.setOrder("NAME"));
  ASSERT_TRUE(t.setScope(ScopeEnd::kTop, Value("ALPHAB")));
  ASSERT_TRUE(t.setScope(ScopeEnd::kBottom, Value("C")));
  EXPECT_EQ(testing::WalkForward(t), (std::vector<uint32_t>{7, 5, 8, 3}));
  EXPECT_EQ(t.keyCount(), 4u);
  t.goTop();
  EXPECT_EQ(t.keyNo(), 1u);
  t.goBottom();
  EXPECT_EQ(t.keyNo(), 4u);
  EXPECT_FALSE(t.seek(Value("ALPHA ")));  // outside the scope
  EXPECT_TRUE(t.seek(Value("BRAVO")));

  ASSERT_TRUE(t.setDescending(true));
  EXPECT_EQ(t.scope(ScopeEnd::kTop).text(), "C");
  EXPECT_EQ(t.scope(ScopeEnd::kBottom).text(), "ALPHAB");
  EXPECT_EQ(testing::WalkForward(t), (std::vector<uint32_t>{3, 8, 5, 7}));
  t.goTop();
  EXPECT_EQ(t.keyNo(), 1u);
  EXPECT_EQ(t.recNo(), 3u);

  // The grid's own swap after flipping leaves the same scope.
  const Value top = t.scope(ScopeEnd::kTop), bottom = t.scope(ScopeEnd::kBottom);
  ASSERT_TRUE(t.setDescending(false));
  t.setScope(ScopeEnd::kTop, bottom);
  t.setScope(ScopeEnd::kBottom, top);
  EXPECT_EQ(testing::WalkForward(t), (std::vector<uint32_t>{7, 5, 8, 3}));
  t.clearScope();
  EXPECT_EQ(t.keyCount(), 8u);

  ASSERT_TRUE(t.setOrder("CODEDESC"));  // each order keeps its own scope
  ASSERT_TRUE(t.setScope(ScopeEnd::kTop, Value(30)));
  ASSERT_TRUE(t.setScope(ScopeEnd::kBottom, Value(10)));
  EXPECT_EQ(testing::WalkForward(t), (std::vector<uint32_t>{3, 8, 5, 4, 2}));
  EXPECT_FALSE(t.setScope(ScopeEnd::kTop, Value("x")));
}

TEST_F(Orders, KeyNumbersFollowTheWalkAndSkipHiddenRows) {
  ASSERT_TRUE(t.setOrder("CODEDAT"));
  uint32_t n = 0;
  for (t.goTop(); !t.eof(); t.skip()) EXPECT_EQ(t.keyNo(), ++n);
  EXPECT_EQ(t.keyNo(), 0u);  // EOF
  t.goTo(5);
  EXPECT_EQ(t.keyNo(), 5u);
  ASSERT_TRUE(t.setOrder("ACTIVEDAT"));
  t.goTo(2);  // inactive: not in the tag
  EXPECT_EQ(t.keyNo(), 0u);
  t.skip();
  EXPECT_TRUE(t.eof());

  ASSERT_TRUE(t.setOrder("NAME"));
  t.goTo(5);
  ASSERT_TRUE(t.lockRecord());
  ASSERT_TRUE(t.deleteRecord());
  ASSERT_TRUE(t.unlock());
  SetDeletedHidden(true);
  EXPECT_EQ(testing::WalkForward(t), (std::vector<uint32_t>{2, 4, 7, 8, 3, 1, 6}));
  EXPECT_TRUE(t.seek(Value("BRAVO")));
  EXPECT_EQ(t.recNo(), 8u);
  ASSERT_TRUE(t.setFilter("CODE > 20").ok());
  EXPECT_EQ(testing::WalkForward(t), (std::vector<uint32_t>{7, 3, 1}));
  EXPECT_FALSE(t.seek(Value("BRAVO"), true));
  EXPECT_EQ(t.recNo(), 3u);
}

TEST_F(Orders, GoToKeyNumberLandsWhereTheWalkCountsIt) {
  // For each order and direction, the n-th row of the walk is where
  // goToKeyNo(n) lands, and outside 1..keyCount() is EOF.
  for (const char* tag : {"CODEDAT", "NAME", "CODEDESC"}) {
    for (bool down : {false, true}) {
      ASSERT_TRUE(t.setOrder(tag));
      ASSERT_TRUE(t.setDescending(down));
      const std::vector<uint32_t> walk = testing::WalkForward(t);
      ASSERT_EQ(walk.size(), t.keyCount()) << tag;
      for (uint32_t n = 1; n <= walk.size(); ++n) {
        EXPECT_TRUE(t.goToKeyNo(n)) << tag << " " << n;
        EXPECT_EQ(t.recNo(), walk[n - 1]) << tag << (down ? " down " : " up ") << n;
        EXPECT_EQ(t.keyNo(), n) << tag;
      }
      EXPECT_FALSE(t.goToKeyNo(0));
      EXPECT_TRUE(t.eof());
      EXPECT_FALSE(t.goToKeyNo(static_cast<uint32_t>(walk.size()) + 1));
      EXPECT_TRUE(t.eof());
      ASSERT_TRUE(t.setDescending(false));
    }
  }
  // Within a scope the numbers count from the scope's top.
  ASSERT_TRUE(t.setOrder("NAME"));
  ASSERT_TRUE(t.setScope(ScopeEnd::kTop, Value("B")));
  ASSERT_TRUE(t.setScope(ScopeEnd::kBottom, Value("C")));
  const std::vector<uint32_t> scoped = testing::WalkForward(t);
  ASSERT_EQ(scoped, (std::vector<uint32_t>{5, 8, 3}));
  EXPECT_TRUE(t.goToKeyNo(2));
  EXPECT_EQ(t.recNo(), 8u);
  // Natural order: the record number.
  ASSERT_TRUE(t.setOrder(0));
  EXPECT_TRUE(t.goToKeyNo(6));
  EXPECT_EQ(t.recNo(), 6u);
}

TEST_F(Orders, ChangesMoveKeysAndAnotherObjectSeesThem) {
  Table other;
  ASSERT_TRUE(other.open(path).ok());
  ASSERT_TRUE(other.setOrder("NAME"));
  EXPECT_EQ(other.keyCount(), 8u);
  ASSERT_TRUE(t.setOrder("NAME"));
  ASSERT_TRUE(t.seek(Value("ECHO")));
  ASSERT_TRUE(t.lockRecord());
  ASSERT_TRUE(t.fieldPut("NAME", Value("aardvark")));
  ASSERT_TRUE(t.unlock());
  testing::AppendRow(t, {{"NAME", Value("zulu")}, {"CODE", Value(99)}, {"ACTIVE", Value(true)}});
  ASSERT_TRUE(t.unlock());
  EXPECT_EQ(other.keyCount(), 9u);
  EXPECT_TRUE(other.seek(Value("ZULU")));
  EXPECT_EQ(other.recNo(), 9u);
  EXPECT_TRUE(other.seek(Value("AARD")));
  EXPECT_EQ(other.recNo(), 6u);
  EXPECT_FALSE(other.seek(Value("ECHO")));
  other.goBottom();
  EXPECT_EQ(other.recNo(), 9u);
  testing::ExpectTagsMatchRecords(other);
}

// A change of one field moves the keys of exactly the tags that read it, in
// their key or their FOR condition (a deletion mark included), and leaves
// the rest: each change alone, every tag then checked against the records.
TEST_F(Orders, AChangeMovesTheKeysOfTheTagsThatReadWhatChanged) {
  t.close();
  ASSERT_TRUE(t.open(path, testing::Exclusive()).ok());
  ASSERT_TRUE(t.createOrder({"LIVE", "NAME", "!DELETED() .AND. CODE > 15", false, false}).ok()) << t.status().message();
  t.close();
  ASSERT_TRUE(t.open(path).ok());
  struct Change {
    const char* what;
    uint32_t recno;
    const char* field;  // null: deleted, then recalled
    Value value;
  };
  const Change changes[] = {
      {"a key field", 2, "NAME", Value("zebra")},
      {"a field of a key of two", 3, "DAT", Value(Date::FromYmd(2030, 1, 2))},
      {"the field of a condition alone (out)", 1, "ACTIVE", Value(false)},
      {"the field of a condition alone (in)", 2, "ACTIVE", Value(true)},
      {"a field of key and condition", 4, "CODE", Value(60)},
      {"a field no tag reads", 5, "NOTES", Value("a note")},
      {"the deletion mark", 7, nullptr, Value()},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(t.lockRecord(c.recno));
    ASSERT_TRUE(t.goTo(c.recno));
    if (c.field) {
      ASSERT_TRUE(t.fieldPut(c.field, c.value)) << t.status().message();
    } else {
      ASSERT_TRUE(t.deleteRecord());
    }
    ASSERT_TRUE(t.commit().ok());
    ASSERT_TRUE(t.unlock());
    testing::ExpectTagsMatchRecords(t);
    if (!c.field) {
      ASSERT_TRUE(t.lockRecord(c.recno));
      ASSERT_TRUE(t.goTo(c.recno));
      ASSERT_TRUE(t.recall());
      ASSERT_TRUE(t.commit().ok());
      ASSERT_TRUE(t.unlock());
      testing::ExpectTagsMatchRecords(t);
    }
  }
}

TEST_F(Orders, ReindexPackAndZapRebuildTheTags) {
  t.close();
  ASSERT_TRUE(t.open(path, testing::Exclusive()).ok());
  for (uint32_t r : {2u, 5u}) {
    t.goTo(r);
    ASSERT_TRUE(t.deleteRecord());
  }
  ASSERT_TRUE(t.reindex().ok());
  testing::ExpectTagsMatchRecords(t);
  ASSERT_TRUE(t.pack().ok());
  EXPECT_EQ(t.recCount(), 6u);
  testing::ExpectTagsMatchRecords(t);
  ASSERT_TRUE(t.setOrder("NAME"));
  EXPECT_TRUE(t.seek(Value("BRAVO")));
  EXPECT_EQ(t.fieldGet("CODE").number(), 20);
  ASSERT_TRUE(t.zap().ok());
  EXPECT_EQ(t.keyCount(), 0u);
  EXPECT_EQ(t.orderCount(), 5);
  testing::AppendRow(t, {{"NAME", Value("after")}});
  EXPECT_TRUE(t.seek(Value("AFTER")));
  testing::ExpectTagsMatchRecords(t);
}

// A table held alone and emptied for each document it is filled with (a
// work table) has its tags emptied where they lie: no index file is built
// beside it and renamed in, and the pages the fill took are taken again by
// the next, so the file does not grow from round to round. A file of many
// entries is still built anew beside, which gives its pages back.
TEST(ZapOfTags, FewEntriesAreTakenOutWhereTheyLieManyAreBuiltAnew) {
  struct Case {
    int rows;
    bool inPlace;
  } const cases[] = {{1, true}, {60, true}, {3000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    testing::TempDir dir;
    const std::string path = dir.file("work.dbf");
    Table t;
    testing::CreateAndOpen(t, path, OrderedSpec(), testing::Exclusive());
    const std::string cdx = dir.file("work.cdx");
    uintmax_t sizeAfterFirst = 0;
    for (int round = 0; round < 4; ++round) {
      for (int i = 0; i < c.rows; ++i)
        ASSERT_TRUE(t.append() && t.fieldPut("NAME", Value("n" + std::to_string((i * 37 + round) % 1000))) &&
                    t.fieldPut("CODE", Value(double(i))) && t.fieldPut("ACTIVE", Value(i % 2 == 0)));
      ASSERT_TRUE(t.commit().ok());
      testing::ExpectTagsMatchRecords(t);
      const CdxRebuildCount before = CdxRebuilds();
      const uintmax_t filled = std::filesystem::file_size(cdx);
      ASSERT_TRUE(t.zap().ok());
      const CdxRebuildCount after = CdxRebuilds();
      EXPECT_EQ(after.rebuilds - before.rebuilds, c.inPlace ? 0u : 1u);
      EXPECT_EQ(after.renamed - before.renamed, c.inPlace ? 0u : 1u);
      for (int o = 1; o <= t.orderCount(); ++o) {
        ASSERT_TRUE(t.setOrder(o));
        EXPECT_EQ(t.keyCount(), 0u);
      }
      if (c.inPlace) {
        EXPECT_EQ(std::filesystem::file_size(cdx), filled);
        if (round == 0) sizeAfterFirst = filled;
        EXPECT_EQ(filled, sizeAfterFirst) << "round " << round;
      } else {
        EXPECT_LT(std::filesystem::file_size(cdx), filled);
      }
    }
    testing::AppendRow(t, {{"NAME", Value("after")}});
    ASSERT_TRUE(t.setOrder("NAME"));
    EXPECT_TRUE(t.seek(Value("AFTER")));
    testing::ExpectTagsMatchRecords(t);
    t.close();
    std::unique_ptr<CdxFile> f;
    ASSERT_TRUE(CdxFile::Open(cdx, CdxOptions{}, &f).ok());
    for (size_t i = 0; i < f->tagCount(); ++i) EXPECT_TRUE(f->Check(i).ok()) << f->tag(i).name;
  }
}

namespace {
// Read system calls this process made so far (/proc/self/io).
uint64_t ReadCalls() {
  std::ifstream io("/proc/self/io");
  for (std::string line; std::getline(io, line);)
    if (line.rfind("syscr:", 0) == 0) return std::stoull(line.substr(6));
  return 0;
}

// The process's resident pages of mapped files, in KiB (/proc/self/status).
uint64_t MappedFileKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("RssFile:", 0) == 0) return std::stoull(line.substr(8));
  return 0;
}
}  // namespace

// A bare seek into a table larger than a walk's share of the mapping reads
// the row it checks against its key; a table sought again and again past
// that takes the row from the mapping, not with a read of its own, and a
// row that no longer gives its key is still damage there. The first seeks'
// reads hold no pages: a report's few thousand lookups in a table keep none
// of it mapped (a fault maps the cached pages around the row too).
TEST(SeekRows, ABareSeekAtRandomChecksItsRowFromTheMapping) {
  testing::TempDir dir;
  const std::string path = dir.file("big.dbf");
  TableSpec spec;
  spec.fields = {F("NAME", 'C', 20), F("FILL", 'C', 200)};
  IndexSpec cdx;
  cdx.tags = {{"NAME", "NAME", "", false, false}};
  spec.indexes = {cdx};
  constexpr int kRows = 45000;  // about 10 MB: more than a walk holds mapped at once
  auto name = [](int i) { return "n" + std::to_string(100000 + i); };
  {
    Table t;
    testing::CreateAndOpen(t, path, spec, testing::Exclusive());
    for (int i = 0; i < kRows; ++i) ASSERT_TRUE(t.append() && t.fieldPut("NAME", Value(name(i))));
    ASSERT_TRUE(t.commit().ok());
  }
  Table t;
  ASSERT_TRUE(t.open(path).ok());
  ASSERT_TRUE(t.setOrder("NAME"));
  std::mt19937 random(7);
  auto seekSome = [&](int seeks) {
    int found = 0;
    for (int i = 0; i < seeks; ++i) found += t.seek(Value(name(static_cast<int>(random() % kRows)))) ? 1 : 0;
    return found;
  };
  const uint64_t heldBefore = MappedFileKb();
  uint64_t before = ReadCalls();
  constexpr int kFew = 2000;
  EXPECT_EQ(seekSome(kFew), kFew);
  EXPECT_FALSE(CommandReadFailure());  // has the rows the seeks left unchecked checked
  EXPECT_GE(ReadCalls() - before, uint64_t{kFew}) << "the first seeks' rows were read";
  EXPECT_LT(MappedFileKb(), heldBefore + 2048) << "a few seeks hold the table's pages";

  ASSERT_EQ(seekSome(static_cast<int>(DbfFile::kSeeksRead)), static_cast<int>(DbfFile::kSeeksRead));
  EXPECT_FALSE(CommandReadFailure());
  before = ReadCalls();
  constexpr int kSeeks = 400;
  EXPECT_EQ(seekSome(kSeeks), kSeeks);
  EXPECT_FALSE(CommandReadFailure());
  EXPECT_LT(ReadCalls() - before, uint64_t{kSeeks / 10}) << "a read of its own for each seek's row";

  // Row 30,000's name written over in the file behind the tag's back.
  ASSERT_TRUE(t.goTo(1));
  const size_t header = 32 * (spec.fields.size() + 1) + 1;
  const size_t length = 1 + 20 + 200;
  {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(header + (30000 - 1) * length + 1));
    const std::string other = "zzzzzz";
    f.write(other.data(), static_cast<std::streamsize>(other.size()));
  }
  EXPECT_FALSE(t.seek(Value(name(29999))));
  EXPECT_EQ(t.status().code(), Code::kCorrupt) << t.status().message();
  EXPECT_TRUE(t.eof());
}

// A tag on a number field alone takes its key from the field's bytes as a
// read of the field gives the number: the seek's check of its row agrees
// with the key whatever text another program left for the same number,
// and finds a row whose text holds another number wrong.
TEST(SeekRows, ARowOfANumberKeyIsCheckedByTheNumberItsTextHolds) {
  struct Case {
    const char* text;  // AMOUNT's 10 bytes written over row 2's
    bool gives;        // the number 12.5 still
  };
  const Case cases[] = {
      {"     12.50", true},  {"12.5      ", true},  {"  12.50000", true},  {"     12.51", false},
      {"    -12.50", false}, {"          ", false}, {"**********", false},
  };
  {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.text);
      testing::TempDir dir;
      const std::string path = dir.file("num.dbf");
      TableSpec spec;
      spec.fields = {F("NAME", 'C', 10), F("AMOUNT", 'N', 10, 2)};
      IndexSpec cdx;
      cdx.tags = {{"AMOUNT", "AMOUNT", "", false, false}, {"AMT", " amount ", "", false, false}};
      spec.indexes = {cdx};
      {
        Table t;
        testing::CreateAndOpen(t, path, spec, testing::Exclusive());
        for (double v : {3.0, 12.5, -7.25})
          ASSERT_TRUE(t.append() && t.fieldPut("NAME", Value("n")) && t.fieldPut("AMOUNT", Value(v)));
        ASSERT_TRUE(t.commit().ok());
      }
      {
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        unsigned char at[2] = {0, 0};  // the header's length, bytes 8 and 9
        f.seekg(8);
        f.read(reinterpret_cast<char*>(at), 2);
        const size_t header = size_t{at[0]} | size_t{at[1]} << 8;
        f.seekp(static_cast<std::streamoff>(header + (1 + 10 + 10) + 1 + 10));
        f.write(c.text, 10);
      }
      for (const char* tag : {"AMOUNT", "AMT"}) {
        SCOPED_TRACE(tag);
        ClearReadFailures();
        Table t;
        ASSERT_TRUE(t.open(path, testing::Exclusive()).ok());
        ASSERT_TRUE(t.setOrder(tag));
        ClearReadFailures();
        EXPECT_EQ(t.seek(Value(12.5)), c.gives) << t.status().message();
        if (c.gives) {
          EXPECT_EQ(t.recNo(), 2u);
          EXPECT_TRUE(t.status().ok()) << t.status().message();
        } else {
          EXPECT_EQ(t.status().code(), Code::kCorrupt) << t.status().message();
          EXPECT_TRUE(t.eof());
        }
        EXPECT_TRUE(t.seek(Value(-7.25)));
        EXPECT_EQ(t.recNo(), 3u);
        ClearReadFailures();
      }
    }
  }
}

// A run over every row of a table in key order, as a run over every
// client seeks each one's rows, stepping back now and then to a row just
// before: past the first seeks too, each row is read, and the run holds
// none of the table's pages mapped.
TEST(SeekRows, ARunThroughTheTableInKeyOrderHoldsNoneOfItsPages) {
  testing::TempDir dir;
  const std::string path = dir.file("run.dbf");
  TableSpec spec;
  spec.fields = {F("NAME", 'C', 20), F("FILL", 'C', 200)};
  IndexSpec cdx;
  cdx.tags = {{"NAME", "NAME", "", false, false}};
  spec.indexes = {cdx};
  constexpr int kRows = 45000;  // about 10 MB, more than the first seeks reach
  auto name = [](int i) { return "n" + std::to_string(100000 + i); };
  {
    Table t;
    testing::CreateAndOpen(t, path, spec, testing::Exclusive());
    for (int i = 0; i < kRows; ++i) ASSERT_TRUE(t.append() && t.fieldPut("NAME", Value(name(i))));
    ASSERT_TRUE(t.commit().ok());
  }
  Table t;
  ASSERT_TRUE(t.open(path).ok());
  ASSERT_TRUE(t.setOrder("NAME"));
  const uint64_t heldBefore = MappedFileKb();
  int found = 0;
  for (int i = 0; i + 1 < kRows; i += 2) {
    found += t.seek(Value(name(i + 1))) ? 1 : 0;
    found += t.seek(Value(name(i))) ? 1 : 0;
  }
  EXPECT_EQ(found, kRows);
  EXPECT_FALSE(CommandReadFailure());
  EXPECT_LT(MappedFileKb(), heldBefore + 2048) << "a run through the table holds its pages";
}

// Keys read straight from a record's bytes (a field, UPPER() of one, STR()
// at its own width, DTOS()) are the keys their expressions give, also for
// bytes another engine may leave: a number with leading zeros or blanks, a
// date that does not read back, a name of the bytes next to the letters.
TEST(DirectKeys, KeysFromStoredBytesAreThoseTheirExpressionsGive) {
  testing::TempDir dir;
  const std::string path = dir.file("keys.dbf");
  TableSpec spec;
  spec.fields = {F("NAME", 'C', 10), F("CODE", 'N', 6), F("DAT", 'D'), F("NOTE", 'C', 4)};
  IndexSpec cdx;
  cdx.tags = {{"UNAME", "UPPER(NAME)", "", false, false},
              {"CODEDAT", "STR(CODE,6)+DTOS(DAT)", "", false, false},
              {"NAMEDAT", "upper( name )+dtos( dat )", "", false, false},
              {"DATNAME", "DTOS(DAT)+NAME", "", true, false}};
  spec.indexes = {cdx};
  // Each row's CODE and DAT as stored: the bytes are written over the record.
  struct Stored {
    const char* name;
    const char* code;
    const char* dat;
  } const rows[] = {{"zulu", "    42", "20240305"},  {"Alpha", "000042", "20240230"},
                    {"bravo", "      ", "2024 3 5"}, {"o'neil", "    -7", "        "},
                    {"alpha", "    -0", "abcdefgh"}, {"Mike", "  1.5 ", "19991231"},
                    {"mike", "999999", "00010101"},  {"`az{@AZ[_~", "    10", "20240101"}};
  {
    Table t;
    testing::CreateAndOpen(t, path, spec, testing::Exclusive());
    for (size_t i = 0; i < std::size(rows); ++i) testing::AppendRow(t, {{"NOTE", Value(std::to_string(i))}});
  }
  {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    unsigned char h[12];
    f.read(reinterpret_cast<char*>(h), sizeof h);
    const size_t header = h[8] | h[9] << 8, length = h[10] | h[11] << 8;
    for (size_t i = 0; i < std::size(rows); ++i) {
      ASSERT_TRUE(std::strlen(rows[i].code) == 6 && std::strlen(rows[i].dat) == 8) << "row " << i;
      std::string bytes = std::string(rows[i].name) + std::string(10 - std::strlen(rows[i].name), ' ');
      bytes += std::string(rows[i].code) + rows[i].dat;
      f.seekp(static_cast<std::streamoff>(header + i * length + 1));
      f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
  }
  Table t;
  ASSERT_TRUE(t.open(path, testing::Exclusive()).ok());
  ASSERT_TRUE(t.reindex().ok()) << t.status().message();
  auto seekEach = [&](const char* when) {
    for (int o = 1; o <= t.orderCount(); ++o) {
      const OrderInfo info = t.orderInfo(o);
      ASSERT_TRUE(t.setOrder(0));
      const auto want = testing::ExpectedWalk(t, info.tag, testing::KeyLengthOf(t, info.tag));
      ASSERT_EQ(want.size(), std::size(rows)) << info.tag.name;
      ASSERT_TRUE(t.setOrder(o));
      for (const testing::Entry& e : want) {
        EXPECT_TRUE(t.seek(e.value)) << when << ", tag " << info.tag.name << ": the key of record " << e.recno;
      }
    }
    testing::ExpectTagsMatchRecords(t);
  };
  seekEach("rebuilt");
  // Each row changed in a field no key reads, then in one every key reads.
  for (uint32_t r = 1; r <= t.recCount(); ++r) {
    ASSERT_TRUE(t.goTo(r));
    ASSERT_TRUE(t.fieldPut("NOTE", Value("x")));
    ASSERT_TRUE(t.commit().ok());
  }
  seekEach("changed");
  ASSERT_TRUE(t.goTo(3));
  ASSERT_TRUE(t.fieldPut("NAME", Value("Kilo")));
  ASSERT_TRUE(t.commit().ok());
  seekEach("renamed");
}

// An exclusive writer reads its index where it wrote it: through changes
// that split leaves and branches, a re-index and a pack in the same open,
// its walks, key counts and seeks are what the records say, and another
// object opening the table afterwards agrees.
TEST_F(Orders, AnExclusiveWriterReadsWhatItWroteThroughEveryPath) {
  t.close();
  ASSERT_TRUE(t.open(path, testing::Exclusive()).ok());
  std::mt19937 rng(1219);
  auto name = [&] {
    std::string n;
    for (int i = 0; i < 8; ++i) n += static_cast<char>('a' + rng() % 26);
    return n;
  };
  for (int i = 1; i <= 2400; ++i) {
    testing::AppendRow(t, {{"NAME", Value(name())},
                           {"CODE", Value(static_cast<double>(rng() % 100000))},
                           {"DAT", Value(Date::FromYmd(2000 + static_cast<int>(rng() % 30), 1, 1))},
                           {"ACTIVE", Value(rng() % 2 == 0)}});
    if (i % 5 == 0) {  // an earlier row's keys move
      ASSERT_TRUE(t.goTo(1 + rng() % t.recCount()));
      ASSERT_TRUE(t.fieldPut("NAME", Value(name())));
      ASSERT_TRUE(t.fieldPut("CODE", Value(static_cast<double>(rng() % 100000))));
      ASSERT_TRUE(t.commit().ok()) << t.status().message();
    }
    if (i % 800 == 0) testing::ExpectTagsMatchRecords(t);
  }
  ASSERT_TRUE(t.goTo(77));
  const std::string kept = t.fieldGet("NAME").text();
  ASSERT_TRUE(t.setOrder("UNIQUENAME"));
  EXPECT_TRUE(t.seek(Value(kept)));
  for (uint32_t r = 3; r <= t.recCount(); r += 9) {
    ASSERT_TRUE(t.goTo(r));
    ASSERT_TRUE(t.deleteRecord());
    ASSERT_TRUE(t.commit().ok());
  }
  ASSERT_TRUE(t.reindex().ok());
  testing::ExpectTagsMatchRecords(t);
  ASSERT_TRUE(t.pack().ok());
  testing::ExpectTagsMatchRecords(t);
  for (int i = 0; i < 300; ++i)
    testing::AppendRow(t, {{"NAME", Value(name())}, {"CODE", Value(static_cast<double>(rng() % 100000))}});
  testing::ExpectTagsMatchRecords(t);
  t.close();
  Table other;
  ASSERT_TRUE(other.open(path).ok());
  testing::ExpectTagsMatchRecords(other);
}

TEST_F(Orders, RelationsPositionTheirChildren) {
  // Parent: the rows above; child: items keyed by their parent's code.
  TableSpec itemSpec;
  itemSpec.fields = {F("CODE", 'N', 6), F("ITEM", 'C', 8)};
  IndexSpec idx;
  idx.tags = {{"CODE", "STR(CODE,6)", "", false, false}};
  itemSpec.indexes = {idx};
  Table items;
  testing::CreateAndOpen(items, dir.file("items.dbf"), itemSpec);
  for (auto [code, item] : std::vector<std::pair<int, const char*>>{{10, "a"}, {20, "b"}, {10, "c"}, {30, "d"}})
    testing::AppendRow(items, {{"CODE", Value(code)}, {"ITEM", Value(item)}});
  ASSERT_TRUE(items.unlock());
  ASSERT_TRUE(items.setOrder(1));

  TableSpec subSpec;
  subSpec.fields = {F("ITEM", 'C', 8), F("WHAT", 'C', 8)};
  IndexSpec sidx;
  sidx.tags = {{"ITEM", "ITEM", "", false, false}};
  subSpec.indexes = {sidx};
  Table sub;
  testing::CreateAndOpen(sub, dir.file("sub.dbf"), subSpec);
  testing::AppendRow(sub, {{"ITEM", Value("c")}, {"WHAT", Value("service")}});
  ASSERT_TRUE(sub.unlock());
  ASSERT_TRUE(sub.setOrder(1));

  ASSERT_TRUE(t.setRelation(items, "STR(CODE,6)", true).ok());
  ASSERT_TRUE(items.setRelation(sub, "ITEM").ok());  // a chain
  t.goTo(2);                                         // code 10
  EXPECT_EQ(testing::WalkForward(items), (std::vector<uint32_t>{1, 3}));
  items.goTop();
  EXPECT_EQ(sub.eof(), true);  // item a has no service
  items.skip();
  EXPECT_EQ(sub.fieldGet("WHAT").text(), "service ");
  t.goTo(6);  // code -5: nothing
  EXPECT_TRUE(items.eof());
  EXPECT_EQ(items.keyCount(), 0u);
  t.goTo(5);
  EXPECT_EQ(testing::WalkForward(items), (std::vector<uint32_t>{2}));

  t.clearRelations();
  Table plain;
  ASSERT_TRUE(plain.open(dir.file("items.dbf")).ok());
  ASSERT_TRUE(plain.setOrder("CODE"));
  ASSERT_TRUE(t.setRelation(plain, "STR(CODE,6)").ok());
  t.goTo(3);  // code 30
  EXPECT_EQ(plain.recNo(), 4u);
  t.goTo(1);  // code 40: none
  EXPECT_TRUE(plain.eof());
  plain.close();  // closing the child drops the relation
  t.goTo(2);
  EXPECT_EQ(t.setRelation(t, "CODE").code(), Code::kInvalidArgument);
  EXPECT_EQ(t.setRelation(items, "NOSUCH").code(), Code::kExpression);
}

TEST_F(Orders, IndexesOpenByNameAndTagsAreCreated) {
  EXPECT_TRUE(t.openIndex("ORDERS").ok());  // the structural one is open already
  EXPECT_EQ(t.orderCount(), 5);
  t.close();
  ASSERT_TRUE(t.open(path, testing::Exclusive()).ok());
  ASSERT_TRUE(t.createOrder({"BYCODE", "CODE", "CODE > 15", false, false}, "extra").ok()) << t.status().message();
  EXPECT_EQ(t.orderCount(), 6);
  t.close();
  OpenOptions bare;
  bare.structuralIndex = false;
  ASSERT_TRUE(t.open(path, bare).ok());
  EXPECT_EQ(t.orderCount(), 0);
  ASSERT_TRUE(t.openIndex("ORDERS").ok()) << t.status().message();  // no extension: ".cdx", any case
  EXPECT_EQ(t.orderCount(), 5);
  ASSERT_TRUE(t.openIndex("EXTRA.CDX").ok());
  ASSERT_TRUE(t.setOrder("BYCODE"));
  EXPECT_EQ(t.orderNumber(), 6);
  EXPECT_EQ(testing::WalkForward(t), (std::vector<uint32_t>{5, 8, 3, 1, 7}));
  EXPECT_EQ(t.openIndex("missing").code(), Code::kNotFound);

  TableSpec spec = OrderedSpec();
  EXPECT_TRUE(t.checkStructure(spec).ok()) << t.checkStructure(spec).message();
  spec.indexes[0].tags[0].key = "upper( name )";  // blanks and case do not count
  EXPECT_TRUE(t.checkStructure(spec).ok());
  spec.indexes[0].tags[0].key = "NAME";
  EXPECT_EQ(t.checkStructure(spec).code(), Code::kCorrupt);
  spec = OrderedSpec();
  spec.fields[1].length = 7;
  Status s = t.checkStructure(spec);
  EXPECT_EQ(s.code(), Code::kCorrupt);
  EXPECT_NE(s.message().find("CODE"), std::string::npos);
  EXPECT_EQ(t.createOrder({"X", "CODE", "", false, false}).code(), Code::kNeedsExclusive);
}

// Keys STR() of a number field at its own width take the stored text when
// it is the text STR() gives back; the same key through the general
// evaluator (the field plus 0) must hold the same entries, for values put
// here and for texts other engines store (leading zeros, no decimals, signs,
// blanks, more digits than a double keeps).
TEST(NumberTextKeys, HoldTheEntriesTheEvaluatorGives) {
  testing::TempDir dir;
  const std::string path = dir.file("numkeys.dbf");
  TableSpec spec;
  spec.fields = {F("A", 'N', 10, 2), F("B", 'N', 10), F("C", 'N', 12, 3), F("W", 'N', 20)};
  IndexSpec cdx;
  cdx.tags = {{"SA", "STR(A,10,2)", "", false, false}, {"GA", "STR(A+0,10,2)", "", false, false},
              {"SB", "STR( b )", "", false, false},    {"GB", "STR(B+0)", "", false, false},
              {"SB2", "str(B, 10)", "", false, false}, {"GB2", "STR(B+0,10)", "", false, false},
              {"SC", "STR(C,12,3)", "", false, false}, {"GC", "STR(C+0,12,3)", "", false, false},
              {"SW", "STR(W,20)", "", false, false},   {"GW", "STR(W+0,20)", "", false, false}};
  spec.indexes = {cdx};
  {
    Table t;
    testing::CreateAndOpen(t, path, spec);
    // Keys written at each commit, from the values put.
    std::mt19937_64 rng(5);
    for (int i = 0; i < 400; ++i) {
      const double scale = std::pow(10.0, static_cast<double>(rng() % 8)) / 100.0;
      const double x = (static_cast<double>(rng() % 2000001) - 1000000.0) / 1000000.0 * scale;
      testing::AppendRow(
          t,
          {{"A", Value(x)}, {"B", Value(std::trunc(x * 97))}, {"C", Value(x * 3)}, {"W", Value(std::trunc(x * 1e9))}});
    }
    for (int i = 0; i < 24; ++i) testing::AppendRow(t, {});
    ASSERT_TRUE(t.unlock());
  }
  // Stored texts as other programs leave them, over the last rows.
  const char* const kA[] = {"      1.50", "     -1.50", "     -0.00", "      0.00", "       .50", "     01.50",
                            "1.50      ", "          ", "**********", "    1.5000", "   1,50   ", "     +1.50",
                            "1234567.89", "-123456.78", "   1e3    ", "      -.05", "     -0.05", "   0000.00",
                            "       1.5", "   12.3.4 ", "     -   1", "   -0.01  ", "      9.99", "-999999.99"};
  const char* const kB[] = {"         0", "        -0", "0000000042", "1234567890", "-999999999", "       42.",
                            "  42      ", "   4 2    ", "          ", "       -00", "         7", "-000000001",
                            "        +3", "     12e2 ", "       0.5", "999999999.", "        -1", "*** ** ***",
                            "         1", "        10", "  -1234567", "       -10", "         9", "1e10      "};
  const char* const kW[] = {"12345678901234567890", "     123456789012345", "    1234567890123456",
                            "    -123456789012345", "                   0", "   -1234567890123456"};
  const char* const kC[] = {"   -1234.567", "       0.001", "      -0.000",
                            "   1234.5670", "       -.500", "12345678.901"};
  {
    std::string bytes = [&] {
      std::ifstream in(path, std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    const size_t header = static_cast<uint8_t>(bytes[8]) | (static_cast<uint8_t>(bytes[9]) << 8);
    const size_t length = static_cast<uint8_t>(bytes[10]) | (static_cast<uint8_t>(bytes[11]) << 8);
    const size_t first = 400;  // the blank rows, 0-based
    for (size_t i = 0; i < 24; ++i) {
      char* rec = bytes.data() + header + (first + i) * length;
      std::memcpy(rec + 1, kA[i], 10);
      std::memcpy(rec + 11, kB[i], 10);
      std::memcpy(rec + 21, kC[i % 6], 12);
      std::memcpy(rec + 33, kW[i % 6], 20);
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  {
    Table t;
    ASSERT_TRUE(t.open(path, testing::Exclusive()).ok());
    Status s = t.reindex();
    ASSERT_TRUE(s.ok()) << s.message();
    // Keys changed by a put beside keys kept from the stored text.
    ASSERT_TRUE(t.goTo(3));
    ASSERT_TRUE(t.fieldPut("A", Value(-0.004)) && t.fieldPut("B", Value(-0.4)) && t.commit().ok());
    t.close();
  }
  CdxOptions o;
  o.readOnly = true;
  std::unique_ptr<CdxFile> f;
  ASSERT_TRUE(CdxFile::Open(dir.file("numkeys.cdx"), o, &f).ok());
  ASSERT_EQ(f->tagCount(), 10u);
  for (size_t tag = 0; tag < 10; tag += 2) {
    std::vector<std::pair<std::string, uint32_t>> walks[2];
    for (size_t k = 0; k < 2; ++k) {
      CdxCursor c(f.get(), tag + k);
      for (Status s = c.First(); s.ok() && c.Valid(); s = c.Next())
        walks[k].emplace_back(std::string(c.key()), c.recno());
    }
    EXPECT_EQ(walks[0].size(), 424u) << f->tag(tag).name;
    EXPECT_EQ(walks[0], walks[1]) << f->tag(tag).name;
  }
}

}  // namespace table_order_test
}  // namespace xbase
