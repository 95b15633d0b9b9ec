// A table's pass in record order reads each number, date and logical as the
// table itself does, whatever bytes another program left in the field, and
// leaves deleted records out while they are hidden.
#include "didodevo/reports/table_scan.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/strfuncs.h"
#include "platform/xbase/table.h"

namespace didodevo::reports {
namespace {

// The table is made afresh for each test. Write then puts bytes straight into the file, so the
// fields can hold text that the table's own writing might not leave there.
class TableScanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    path_ = dir_.path().toStdString() + "/scan.dbf";
    xbase::TableSpec spec;
    // A record is 26 bytes long: the deletion flag, then 4, 12, 8 and 1 for the fields. Write
    // counts on this order and these widths.
    spec.fields = {{"NAME", 'C', 4, 0}, {"AMOUNT", 'N', 12, 3}, {"DAY", 'D', 8, 0}, {"DONE", 'L', 1, 0}};
    ASSERT_TRUE(xbase::Table::Create(path_, spec).ok());
  }
  // Records whose AMOUNT, DAY and DONE hold these bytes as written.
  void Write(const std::vector<std::string>& amounts, const std::string& day, const std::string& done) {
    {
      // The records are appended through the table first, so that the header and file length are
      // right. The inner block closes the table before the file is opened again for the raw bytes.
      xbase::Table t;
      xbase::OpenOptions exclusive;
      exclusive.shared = false;
      ASSERT_TRUE(t.open(path_, exclusive).ok());
      for (size_t i = 0; i < amounts.size(); ++i) ASSERT_TRUE(t.append());
      ASSERT_TRUE(t.commit().ok());
    }
    std::fstream f(path_, std::ios::in | std::ios::out | std::ios::binary);
    unsigned char header[12];
    f.read(reinterpret_cast<char*>(header), sizeof header);
    // In a DBF header, bytes 8 and 9 hold the header length and bytes 10 and 11 the record length,
    // low byte first.
    const long headerLength = header[8] | header[9] << 8, length = header[10] | header[11] << 8;
    for (size_t i = 0; i < amounts.size(); ++i) {
      std::string amount = amounts[i];
      // Amounts are set to the right of the field. None may be longer than 12 characters, as the
      // unsigned subtraction would wrap round.
      amount.insert(0, 12 - amount.size(), ' ');
      // Skips the deletion flag and the 4 bytes of NAME. The next three fields lie side by side,
      // so the writes follow on without another seek. For the second record AMOUNT starts 26 + 5 =
      // 31 bytes after the header.
      f.seekp(headerLength + static_cast<long>(i) * length + 1 + 4);
      f.write(amount.data(), 12);
      f.write(day.data(), 8);
      f.write(done.data(), 1);
    }
  }
  QTemporaryDir dir_;
  std::string path_;
};

TEST_F(TableScanTest, ReadsEachNumberAsTheTableDoes) {
  // Plain numbers, a blank, a full field and malformed text. No expected values are listed,
  // because the table's own reading of each one is the measure.
  const std::vector<std::string> amounts = {
      "12.500",    "-3.125",       "0.000", "",   "7",   "1,5", "+4.2",   "- 5",         "1e3",
      "00012.010", "12345678.123", "12.",   ".5", "abc", "-",   "-0.000", "9999999.999", "3.1 4"};
  Write(amounts, "20261231", "T");
  xbase::Table t;
  ASSERT_TRUE(t.open(path_).ok());
  // The scan's readers take a column's place in this list, not its place in the table.
  TableScan scan(t, {"AMOUNT", "DAY", "DONE", "MISSING"});
  std::vector<double> read;
  ASSERT_TRUE(scan.Each([] { return true; },
                        [&] {
                          read.push_back(scan.Num(0));
                          EXPECT_EQ(scan.DateOf(1), runtime::Date::FromYmd(2026, 12, 31));
                          EXPECT_TRUE(scan.Logic(2));
                          EXPECT_EQ(scan.Num(3), 0) << "a column the table lacks";
                          return true;
                        }));
  ASSERT_EQ(read.size(), amounts.size());
  for (size_t i = 0; i < amounts.size(); ++i) {
    ASSERT_TRUE(t.goTo(static_cast<uint32_t>(i + 1)));
    const runtime::Value v = t.fieldGet("AMOUNT");
    // Where the table gives something other than a number, the scan is expected to give 0.
    const double expected = v.isNumber() ? v.number() : 0;
    EXPECT_EQ(read[i], expected) << "\"" << amounts[i] << "\"";
    // -0.0 equals 0.0 under ==, so the sign is compared separately; "-0.000" is the case that
    // needs it.
    EXPECT_EQ(std::signbit(read[i]), std::signbit(expected)) << "\"" << amounts[i] << "\"";
  }
}

TEST_F(TableScanTest, ABlankDateAndAFalseLogicalReadBlank) {
  Write({"1"}, "        ", "F");
  xbase::Table t;
  ASSERT_TRUE(t.open(path_).ok());
  TableScan scan(t, {"DAY", "DONE"});
  int met = 0;
  ASSERT_TRUE(scan.Each([] { return true; },
                        [&] {
                          EXPECT_TRUE(scan.DateOf(0).isBlank());
                          EXPECT_FALSE(scan.Logic(1));
                          // Counts the visits, since the checks inside the visit would pass
                          // unnoticed if no record were met.
                          ++met;
                          return true;
                        }));
  EXPECT_EQ(met, 1);
}

TEST_F(TableScanTest, DeletedRecordsAreLeftOutWhileHidden) {
  Write({"1", "2", "3"}, "20260101", "F");
  {
    xbase::Table t;
    ASSERT_TRUE(t.open(path_).ok());
    // The record is locked before it is deleted, and the chain stops at the first step that fails.
    // The block closes this table before the scans open their own.
    ASSERT_TRUE(t.goTo(2) && t.lockRecord() && t.deleteRecord() && t.commit().ok() && t.unlock());
  }
  for (bool hidden : {true, false}) {
    xbase::Table t;
    ASSERT_TRUE(t.open(path_).ok());
    t.setDeletedHidden(hidden);
    TableScan scan(t, {"AMOUNT"});
    std::vector<uint32_t> records;
    ASSERT_TRUE(scan.Each([] { return true; },
                          [&] {
                            // Record numbers stay as they are in the file: with record 2 hidden
                            // the pass meets 1 and 3, not 1 and 2.
                            records.push_back(scan.recNo());
                            return true;
                          }));
    const std::vector<uint32_t> expected = hidden ? std::vector<uint32_t>{1, 3} : std::vector<uint32_t>{1, 2, 3};
    EXPECT_EQ(records, expected);
  }
}

// Abort is heard at the first record, and a false visit stops the pass.
TEST_F(TableScanTest, TheFirstRecordAsksWhetherToGoOn) {
  Write({"1", "2"}, "20260101", "F");
  xbase::Table t;
  ASSERT_TRUE(t.open(path_).ok());
  TableScan scan(t, {"AMOUNT"});
  int visits = 0;
  // The first function refuses before anything is visited, so the count stays 0 and Each returns
  // false.
  EXPECT_FALSE(scan.Each([] { return false; }, [&] { return ++visits > 0; }));
  EXPECT_EQ(visits, 0);
  // The first visit makes the count 1, and 1 > 1 is false, so the pass ends there with the second
  // record unvisited.
  EXPECT_FALSE(scan.Each([] { return true; }, [&] { return ++visits > 1; }));
  EXPECT_EQ(visits, 1);
}

TEST(NumberIndex, FindsTheLastPlaceOfEachNumberAndChainsTheOnesBefore) {
  // The first set is small whole numbers. The second has keys too large for 32 bits, a fraction
  // and a negative.
  for (const std::vector<double>& keys :
       {std::vector<double>{5, 9, 5, 1, 9, 5}, std::vector<double>{5e9, 9, 5e9, 0.5, 9, -1}}) {
    NumberIndex index;
    for (size_t i = 0; i < keys.size(); ++i) index.Add(keys[i], static_cast<uint32_t>(i));
    std::vector<uint32_t> before;
    // Seal comes after the last Add and before the first Find, and fills the chain. For key 5 in
    // the first set, Find gives 5, before[5] is 2, before[2] is 0 and before[0] is kNone.
    index.Seal(&before);
    for (double key : keys) {
      std::vector<uint32_t> places;
      for (uint32_t p = index.Find(key); p != NumberIndex::kNone; p = before[p]) places.push_back(p);
      std::vector<uint32_t> expected;
      // The test comes before the decrement, so the unsigned counter runs from the last place down
      // to 0 without wrapping.
      for (size_t i = keys.size(); i-- > 0;)
        if (keys[i] == key) expected.push_back(static_cast<uint32_t>(i));
      EXPECT_EQ(places, expected) << key;
    }
    for (double absent : {2.0, 5.5, 1e12, -3.0}) EXPECT_EQ(index.Find(absent), NumberIndex::kNone) << absent;
  }
}

// A walk of k of the records lying at random over P pages touches
// P * (1 - (1 - 1/P)^k) of them: about five records a page, a walk of an
// eighth of them touches nearly half the pages.
TEST(PagesTouched, CountsThePagesARandomWalkReads) {
  // The expected pages follow from 4,096 bytes a page: 5,000 records of 819.2 bytes fill 1,000
  // pages, and 590 keys touch 1000 x (1 - 0.999^590) = 445.8. No keys touch nothing, and a file
  // smaller than a page counts as one.
  const struct {
    double keys, span, bytes, pages;
  } cases[] = {
      {0, 5000, 819.2, 0},       {1, 5000, 819.2, 1}, {590, 5000, 819.2, 445.8}, {5000, 5000, 819.2, 993.3},
      {1000, 1000, 4096, 632.3}, {3, 3, 100, 1},      {200, 40000, 1000, 198.0},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(PagesTouched(c.keys, c.span, c.bytes), c.pages, 0.1) << c.keys << " of " << c.span;
}

// The walk-or-pass choice over a date tag: the same share of the records
// walks when they lie side by side (a file written in date order) and
// passes when the tag's order scatters them over the file.
class WalkOrPassTest : public ::testing::Test {
 protected:
  static constexpr int kRecords = 4000;
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  // kRecords records of 1,000 bytes, the i-th dated day(i), tagged by date.
  void Make(const std::function<int(int)>& day) {
    path_ = dir_.path().toStdString() + "/walk.dbf";
    xbase::TableSpec spec;
    // With the deletion flag the fields add up to 1,000 bytes, so the 4,000 records fill about 977
    // pages of 4,096 bytes.
    spec.fields = {
        {"DAY", 'D', 8, 0}, {"PAD1", 'C', 254, 0}, {"PAD2", 'C', 254, 0}, {"PAD3", 'C', 254, 0}, {"PAD4", 'C', 229, 0}};
    xbase::TagSpec byDay;
    byDay.name = "DAY";
    // DTOS gives year, month and day in that order, so the text keys sort by date and can serve as
    // scope ends.
    byDay.key = "DTOS(DAY)";
    spec.indexes = {{"", {byDay}}};
    ASSERT_TRUE(xbase::Table::Create(path_, spec).ok());
    xbase::Table t;
    xbase::OpenOptions exclusive;
    exclusive.shared = false;
    ASSERT_TRUE(t.open(path_, exclusive).ok());
    for (int i = 0; i < kRecords; ++i) {
      ASSERT_TRUE(t.append());
      ASSERT_TRUE(t.fieldPut("DAY", runtime::Value(runtime::Date(kFirst.julian() + day(i)))));
    }
    ASSERT_TRUE(t.commit().ok());
  }
  // Whether the records of days first..last are passed.
  bool Passed(int first, int last) {
    xbase::Table t;
    EXPECT_TRUE(t.open(path_).ok());
    // The order comes first, as the scope applies to its keys. Both ends are included, so
    // Passed(0, 0) takes one day.
    EXPECT_TRUE(t.setOrder("DAY"));
    EXPECT_TRUE(
        t.setScope(xbase::ScopeEnd::kTop, runtime::Value(runtime::DTOS(runtime::Date(kFirst.julian() + first)))));
    EXPECT_TRUE(
        t.setScope(xbase::ScopeEnd::kBottom, runtime::Value(runtime::DTOS(runtime::Date(kFirst.julian() + last)))));
    return PassBetter(t, 1, t.keyCount());
  }
  const runtime::Date kFirst = runtime::Date::FromYmd(2026, 1, 1);
  QTemporaryDir dir_;
  std::string path_;
};

TEST_F(WalkOrPassTest, RecordsSideBySideAreWalked) {
  // Days 10 to 17 are records 400 to 719, about 79 of the 977 pages.
  Make([](int i) { return i / 40; });  // a hundred days in turn, forty records each
  EXPECT_FALSE(Passed(10, 17)) << "8 days of 100, side by side: a twelfth of the pages";
  EXPECT_FALSE(Passed(0, 0)) << "one day";
  EXPECT_TRUE(Passed(0, 29)) << "30 days of 100: more than a fifth of the pages, however they lie";
}

TEST_F(WalkOrPassTest, RecordsScatteredOverTheFileArePassed) {
  Make([](int i) { return i % 100; });  // the hundred days over and over
  // The same 320 records count as scattered here: 977 x (1 - (1 - 1/977)^320) is about 273 pages.
  EXPECT_TRUE(Passed(10, 17)) << "8 days of 100, scattered: over a quarter of the pages";
  EXPECT_TRUE(Passed(10, 21)) << "12 days of 100: nearly two fifths of the pages";
  EXPECT_FALSE(Passed(0, 1)) << "2 days: a twelfth of the pages at most";
}

TEST_F(WalkOrPassTest, TheRuleCanBeSetToAlwaysOrNever) {
  Make([](int i) { return i % 100; });
  // The call returns the rule it replaces, which is put back below so that later tests choose as
  // before. {0, 0} passes even a single day, and {0, 2} walks even all hundred.
  const WalkThenPass was = SetWalkThenPass({0, 0});
  EXPECT_TRUE(Passed(0, 0));
  SetWalkThenPass({0, 2});
  EXPECT_FALSE(Passed(0, 99));
  SetWalkThenPass(was);
  xbase::Table t;
  ASSERT_TRUE(t.open(path_).ok());
  ASSERT_TRUE(t.setOrder("DAY"));
  EXPECT_FALSE(PassBetter(t, 1, 0)) << "no keys";
}

}  // namespace
}  // namespace didodevo::reports
