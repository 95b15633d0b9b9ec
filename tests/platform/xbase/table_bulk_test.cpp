// Bulk commands and whole-file maintenance: append from a table and from
// delimited text, copy to delimited and SDF, zap, pack, delete and recall
// by condition.
#include <gtest/gtest.h>

#include <filesystem>

#include <fstream>
#include <iterator>

#include "table_test_util.h"

namespace xbase {
namespace table_bulk_test {

using runtime::Date;
using runtime::Value;
using testing::F;

// Binary mode keeps CR LF and the closing 0x1A as they are on disk, so the tests can compare exact
// bytes.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
// Replaces earlier contents. The stream closes on return, so the bytes are in the file before a
// table command reads it.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Each test starts with an empty sample table opened exclusively, which the whole-file commands
// ask for.
class Bulk : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::CreateAndOpen(t, dir.file("bulk.dbf"), testing::SampleSpec(), testing::Exclusive());
  }
  // The setting belongs to no single table, so a test that turns it on would otherwise change what
  // later tests see.
  void TearDown() override { SetDeletedHidden(false); }

  // Lists CODE in walking order and leaves the table at end of file; callers must move before
  // reading a record.
  std::vector<double> Codes() {
    std::vector<double> out;
    for (t.goTop(); !t.eof(); t.skip()) out.push_back(t.fieldGet("CODE").number());
    return out;
  }

  // Declared before the table so that it is destroyed after it: the table is gone before its
  // directory object is.
  testing::TempDir dir;
  Table t;
};

TEST_F(Bulk, AppendFromMatchesFieldsByName) {
  TableSpec other;
  // The source differs on purpose: another field order, a lower-case name, a wider NAME, text
  // where the target has a number and a date, and an EXTRA field without a counterpart.
  other.fields = {F("CODE", 'C', 8), F("EXTRA", 'N', 3), F("name", 'C', 40),
                  F("DAT", 'C', 8),  F("NOTES", 'M'),    F("ACTIVE", 'L')};
  Table src;
  testing::CreateAndOpen(src, dir.file("src.dbf"), other, testing::Exclusive());
  testing::AppendRow(src, {{"CODE", Value("  42")},
                           {"NAME", Value(std::string(40, 'n'))},
                           {"DAT", Value("20240131")},
                           {"NOTES", Value("memo\r\ntext")},
                           {"ACTIVE", Value(true)}});
  testing::AppendRow(src, {{"CODE", Value("7")}});
  ASSERT_TRUE(src.deleteRecord());
  // The source was opened exclusively, so it is closed before appendFrom opens it by path.
  src.close();

  // The file was created as src.dbf; asking for SRC.DBF checks that the letter case of the name
  // does not matter.
  ASSERT_TRUE(t.appendFrom(dir.file("SRC.DBF")).ok()) << t.status().message();
  ASSERT_EQ(t.recCount(), 2u);
  t.goTo(1);
  EXPECT_EQ(t.fieldGet("CODE").number(), 42);
  EXPECT_EQ(t.fieldGet("NAME").text(), std::string(20, 'n'));  // cut to our width
  EXPECT_EQ(t.fieldGet("DAT").date(), Date::FromYmd(2024, 1, 31));
  EXPECT_EQ(t.fieldGet("NOTES").text(), "memo\r\ntext");
  EXPECT_TRUE(t.fieldGet("ACTIVE").logic());
  // With deleted rows visible, the second source row is copied together with its deletion mark.
  t.goTo(2);
  EXPECT_TRUE(t.deleted());

  SetDeletedHidden(true);  // hidden source rows are not copied
  ASSERT_TRUE(t.appendFrom(dir.file("src.dbf")).ok());
  // Two records from the first run plus the one undeleted source row make three.
  EXPECT_EQ(t.recCount(), 3u);
  EXPECT_EQ(t.appendFrom(dir.file("none.dbf")).code(), Code::kNotFound);
}

TEST_F(Bulk, AppendDelimitedConvertsEachValue) {
  // Four lines of text give three records: the blank line adds none and 0x1A ends the data. The
  // second line has quotes inside a quoted value and leaves amount and date empty; the last one
  // stops after two values.
  WriteFile(dir.file("in.txt"),
            "\"Smith, John\",12,1234.567,20240229,T,\"ignored memo\"\r\n"
            "\"a \"quoted\" word that runs past twenty\",-5,,,N\r\n"
            "\r\n"
            "plain,7\r\n"
            "\x1A");
  ASSERT_TRUE(t.appendDelimited(dir.file("in.txt")).ok()) << t.status().message();
  ASSERT_EQ(t.recCount(), 3u);
  t.goTo(1);
  EXPECT_EQ(t.fieldGet("NAME").text(), "Smith, John         ");
  EXPECT_EQ(t.fieldGet("CODE").number(), 12);
  // 1234.567 is rounded to the field's two decimals, not cut, which would give 1234.56.
  EXPECT_EQ(t.fieldGet("AMOUNT").number(), 1234.57);
  EXPECT_EQ(t.fieldGet("DAT").date(), Date::FromYmd(2024, 2, 29));
  EXPECT_TRUE(t.fieldGet("ACTIVE").logic());
  t.goTo(2);
  // The inner quotes do not end the value; it is then cut to the 20 characters of NAME.
  EXPECT_EQ(t.fieldGet("NAME").text(), "a \"quoted\" word that");
  EXPECT_EQ(t.fieldGet("CODE").number(), -5);
  EXPECT_FALSE(t.fieldGet("ACTIVE").logic());
  t.goTo(3);
  EXPECT_EQ(t.fieldGet("NAME").text(), "plain               ");

  // Seven digits do not fit CODE. The append reports an overflow naming the line, where overlong
  // text is cut silently.
  WriteFile(dir.file("wide.txt"), "x,1234567\r\n");
  Status s = t.appendDelimited(dir.file("wide.txt"));
  EXPECT_EQ(s.code(), Code::kOverflow);
  EXPECT_NE(s.message().find("line 1"), std::string::npos);
}

TEST_F(Bulk, CopyToDelimitedAndSdf) {
  testing::AppendRow(t, {{"NAME", Value("Smith, John")},
                         {"CODE", Value(12)},
                         {"AMOUNT", Value(-3.5)},
                         {"DAT", Value(Date::FromYmd(2024, 3, 1))},
                         {"ACTIVE", Value(true)},
                         {"NOTES", Value("m")}});
  testing::AppendRow(t, {{"NAME", Value("gone")}});
  ASSERT_TRUE(t.deleteRecord());
  testing::AppendRow(t, {{"CODE", Value(3)}});
  // Without this the deleted "gone" row would be written as well.
  SetDeletedHidden(true);
  ASSERT_TRUE(t.copyDelimited(dir.file("out.txt")).ok());
  // Only text is quoted, numbers carry the field's decimals, an empty date leaves nothing between
  // its commas, and the memo field is left out.
  EXPECT_EQ(ReadFile(dir.file("out.txt")),
            "\"Smith, John\",12,-3.50,20240301,T\r\n"
            "\"\",3,0.00,,F\r\n\x1A");
  ASSERT_TRUE(t.copySdf(dir.file("out.sdf")).ok());
  // Columns have fixed widths and no separators: text is padded on the right, numbers on the left,
  // and an empty date takes eight blanks. That is why -3.50 runs straight into 20240301.
  EXPECT_EQ(ReadFile(dir.file("out.sdf")),
            "Smith, John             12       -3.5020240301T\r\n"
            "                         3        0.00        F\r\n\x1A");

  // What we write, we read back.
  Table back;
  TableSpec spec = testing::SampleSpec();
  testing::CreateAndOpen(back, dir.file("back.dbf"), spec, testing::Exclusive());
  ASSERT_TRUE(back.appendDelimited(dir.file("out.txt")).ok());
  ASSERT_EQ(back.recCount(), 2u);
  back.goTop();
  EXPECT_EQ(back.fieldGet("NAME").text(), "Smith, John         ");
  EXPECT_EQ(back.fieldGet("AMOUNT").number(), -3.5);
}

// Only the fields named, in the order named; a name the table lacks writes
// no file at all.
TEST_F(Bulk, CopyToDelimitedWithAFieldList) {
  testing::AppendRow(t, {{"NAME", Value("Float")}, {"CODE", Value(12)}, {"AMOUNT", Value(6.0)}});
  testing::AppendRow(t, {{"NAME", Value("gone")}});
  ASSERT_TRUE(t.deleteRecord());
  SetDeletedHidden(true);
  // The list reverses the table's order and spells one name in lower case, so both order and
  // case-blind matching are checked.
  ASSERT_TRUE(t.copyDelimited(dir.file("some.txt"), {"AMOUNT", "name", "CODE"}).ok());
  EXPECT_EQ(ReadFile(dir.file("some.txt")), "6.00,\"Float\",12\r\n\x1A");
  const Status s = t.copyDelimited(dir.file("none.txt"), {"NAME", "NOSUCH"});
  EXPECT_EQ(s.code(), Code::kNotFound);
  EXPECT_FALSE(std::filesystem::exists(dir.file("none.txt")));
}

TEST_F(Bulk, ZapPackDeleteAndRecall) {
  for (int i = 1; i <= 6; ++i)
    testing::AppendRow(t, {{"CODE", Value(i)}, {"NOTES", Value("memo " + std::to_string(i))}});
  ASSERT_TRUE(t.deleteAll("CODE % 2 = 0").ok());
  t.goTo(2);
  EXPECT_TRUE(t.deleted());
  ASSERT_TRUE(t.recallAll().ok());
  t.goTo(2);
  EXPECT_FALSE(t.deleted());
  // Marks 2, 4 and 6 again, since recallAll cleared them. The malformed condition on the next line
  // must leave these marks alone, or pack would keep other rows.
  ASSERT_TRUE(t.deleteAll("CODE % 2 = 0").ok());
  EXPECT_EQ(t.deleteAll("CODE %").code(), Code::kExpression);
  ASSERT_TRUE(t.pack().ok());
  EXPECT_EQ(Codes(), (std::vector<double>{1, 3, 5}));
  // Old record 5 is now record 3; its memo text shows that the memo reference moved along with the
  // row.
  t.goTo(3);
  EXPECT_EQ(t.fieldGet("NOTES").text(), "memo 5");
  // Taken after pack, so the later comparison shows that zap itself shortens the file on disk.
  const size_t packed = ReadFile(dir.file("bulk.dbf")).size();
  ASSERT_TRUE(t.zap().ok());
  EXPECT_EQ(t.recCount(), 0u);
  // An empty table is at both ends at once.
  EXPECT_TRUE(t.eof() && t.bof());
  EXPECT_LT(ReadFile(dir.file("bulk.dbf")).size(), packed);
  testing::AppendRow(t, {{"CODE", Value(9)}, {"NOTES", Value("after zap")}});
  EXPECT_EQ(t.fieldGet("NOTES").text(), "after zap");
}

TEST_F(Bulk, WholeFileCommandsNeedTheTableToThemselves) {
  // The fixture holds the table exclusively, which would keep the two shared opens below from
  // succeeding.
  t.close();
  Table s1, s2;
  ASSERT_TRUE(s1.open(dir.file("bulk.dbf")).ok());
  ASSERT_TRUE(s2.open(dir.file("bulk.dbf")).ok());
  EXPECT_EQ(s1.zap().code(), Code::kNeedsExclusive);
  EXPECT_EQ(s1.pack().code(), Code::kNeedsExclusive);
  EXPECT_EQ(s1.deleteAll("").code(), Code::kNeedsExclusive);
  // No file "x" is written by this test; the missing exclusive use is what gets reported.
  EXPECT_EQ(s1.appendDelimited("x").code(), Code::kNeedsExclusive);
  ASSERT_TRUE(s2.append());
  // An append leaves its record locked, and s1 could not lock the file while s2 holds that lock.
  ASSERT_TRUE(s2.unlock());
  // A file lock on a shared table is enough for pack and zap, without reopening it exclusively.
  ASSERT_TRUE(s1.lockFile());
  EXPECT_TRUE(s1.pack().ok());
  EXPECT_TRUE(s1.zap().ok());
  // s2 stayed open across the zap and must notice the new count without reopening.
  EXPECT_EQ(s2.recCount(), 0u);
  s2.goTop();
  EXPECT_TRUE(s2.eof());
  // Records s2 appends and fills after the cut land where s1 reads them.
  ASSERT_TRUE(s1.unlock());
  testing::AppendRow(s2, {{"CODE", Value(7)}});
  ASSERT_TRUE(s2.unlock());
  EXPECT_EQ(s1.recCount(), 1u);
  s1.goTop();
  EXPECT_EQ(s1.fieldGet("CODE").number(), 7);
}

}  // namespace table_bulk_test
}  // namespace xbase
