// The record-array rules: empty values skipped, columns the table lacks
// skipped, RecordMerge fills gaps only, RecordPut2/RecordPut3 compare with
// the platform's non-exact equality.
#include <gtest/gtest.h>

#include "peldll/tables/db_server.h"
#include "platform/runtime/date.h"
#include "platform/runtime/strfuncs.h"
#include "table_fixture.h"

namespace peldll {
namespace record_array_test {

using runtime::Date;
using runtime::Value;
using testing::TableFolders;

inline constexpr ColumnFormat Sample_WHEN = OwnFormat("WHEN", "When", "Sample_WHEN", 'D', 8);
inline constexpr ColumnFormat Sample_DONE = OwnFormat("DONE", "Done", "Sample_DONE", 'L', 1);
// The 10 is the width of the memo's reference in the DBF record and does not limit the text, which
// lies in the memo file.
inline constexpr ColumnFormat Sample_NOTES = OwnFormat("NOTES", "Notes", "Sample_NOTES", 'M', 10);

// Two tables sharing some columns; NAME is 20 wide in one and 10 in the other.
const TableDesc& SampleDesc() {
  // The description is a function-local static, so the reference handed to the table's base class
  // stays valid for the whole run.
  static const TableDesc d{"Sample",
                           "Sample.dbf",
                           Folder::Data,
                           true,
                           0,
                           {Col("NAME", Character20), Col("QTY", Numeric4), Col("PRICE", Dollar10),
                            Col("WHEN", Sample_WHEN), Col("DONE", Sample_DONE), Col("NOTES", Sample_NOTES)},
                           {}};
  return d;
}
const TableDesc& OtherDesc() {
  // The shared columns are NAME, QTY and NOTES. EXTRA exists only here, and PRICE, WHEN and DONE
  // only in Sample, so copying between the two meets columns without a partner in both directions.
  static const TableDesc d{
      "Other",
      "Other.dbf",
      Folder::Data,
      true,
      0,
      {Col("NAME", CHARACTER10), Col("QTY", Numeric4), Col("NOTES", Sample_NOTES), Col("EXTRA", Numeric2)},
      {}};
  return d;
}

class Sample : public dbServerCommon {
 public:
  // The base class gets the description first; Init then opens the table with the caller's
  // arguments, so isOpen() already tells the result after construction.
  explicit Sample(const OpenArgs& a = {}) : dbServerCommon(SampleDesc()) { Init(a); }
};
class Other : public dbServerCommon {
 public:
  explicit Other(const OpenArgs& a = {}) : dbServerCommon(OtherDesc()) { Init(a); }
};

// A row holding the given values, appended and left locked.
void Fill(TableObject& t, const RecordArray& values) {
  ASSERT_TRUE(t.table().append()) << t.status().message();
  // Columns not named in the values keep the blank of a new row. An ASSERT that fails here ends
  // only this helper, not the test that called it.
  for (const auto& [name, v] : values) ASSERT_TRUE(t.fieldPut(name, v)) << name << ": " << t.status().message();
}

// Equal values; texts compare without their blank padding.
bool Same(const Value& a, const Value& b) {
  // Two texts are equal when they differ only in padding: "Acme" equals a 20-wide NAME holding
  // "Acme". Other values must match exactly.
  if (a.isText() && b.isText()) return runtime::Trim(a.text()) == runtime::Trim(b.text());
  return runtime::ExactEqual(a, b);
}

// This must stay above kFilled, which copies it: objects at namespace level in one file are
// initialised in the order they are defined.
const Date kDay = Date::FromYmd(2024, 5, 1);
const RecordArray kFilled = {{"NAME", Value("Acme")}, {"QTY", Value(7)},     {"PRICE", Value(12.5)},
                             {"WHEN", Value(kDay)},   {"DONE", Value(true)}, {"NOTES", Value("long notes")}};

// One run of RecordPut or RecordMerge. Only the columns named in "expected" are looked at
// afterwards.
struct PutCase {
  const char* rule;
  RecordArray start;     // the row before
  RecordArray pairs;     // handed to the operation
  RecordArray expected;  // columns checked afterwards
};

TEST(RecordArray, RecordPutSkipsEmptyValuesAndMissingColumns) {
  // A pair whose value is 0, false, blank, an empty date or nil counts as no value, so RecordPut
  // cannot be used to clear a column. An unknown column is passed over and the pairs after it
  // still take effect: NOSUCH is skipped and QTY becomes 9.
  const PutCase cases[] = {
      {"0 does not clear a number", kFilled, {{"QTY", Value(0)}}, {{"QTY", Value(7)}}},
      {"false does not clear a logical", kFilled, {{"DONE", Value(false)}}, {{"DONE", Value(true)}}},
      {"blanks do not clear a text", kFilled, {{"NAME", Value("   ")}}, {{"NAME", Value("Acme")}}},
      {"an empty text does not clear a memo", kFilled, {{"NOTES", Value("")}}, {{"NOTES", Value("long notes")}}},
      {"the blank date does not clear a date", kFilled, {{"WHEN", Value(Date())}}, {{"WHEN", Value(kDay)}}},
      {"nil is no value", kFilled, {{"PRICE", Value()}}, {{"PRICE", Value(12.5)}}},
      {"a column the table lacks is skipped", kFilled, {{"NOSUCH", Value(5)}, {"QTY", Value(9)}}, {{"QTY", Value(9)}}},
      {"pairs in any order, symbols in any case",
       {},
       {{"qty", Value(3)}, {"Name", Value("Bolt")}},
       {{"NAME", Value("Bolt")}, {"QTY", Value(3)}}},
      {"a value replaces",
       kFilled,
       {{"PRICE", Value(1.25)}, {"DONE", Value(true)}},
       {{"PRICE", Value(1.25)}, {"DONE", Value(true)}}},
  };
  for (const PutCase& c : cases) {
    // Each case gets folders and a table of its own, so neither its rows nor its locks reach the
    // next case.
    TableFolders f;
    f.Create(SampleDesc());
    Sample t;
    Fill(t, c.start);
    t.RecordPut(c.pairs);
    for (const auto& [name, v] : c.expected) {
      EXPECT_TRUE(Same(t.fieldGet(name), v)) << c.rule << ": " << name;
    }
  }
}

TEST(RecordArray, RecordMergeFillsOnlyEmptyColumns) {
  // Whether a column is free is judged by its value, not by whether it was ever written. A QTY
  // stored as 0 takes the 4, while a QTY of 7 keeps its 7.
  const PutCase cases[] = {
      {"a column holding 0 takes the new value", {{"QTY", Value(0)}}, {{"QTY", Value(4)}}, {{"QTY", Value(4)}}},
      {"a filled column is left",
       kFilled,
       {{"QTY", Value(4)}, {"NAME", Value("Zed")}},
       {{"QTY", Value(7)}, {"NAME", Value("Acme")}}},
      {"an empty value fills nothing",
       {},
       {{"DONE", Value(false)}, {"NAME", Value(" ")}},
       {{"DONE", Value(false)}, {"NAME", Value("")}}},
      {"gaps filled beside kept columns",
       {{"NAME", Value("Acme")}},
       {{"NAME", Value("Zed")}, {"WHEN", Value(kDay)}},
       {{"NAME", Value("Acme")}, {"WHEN", Value(kDay)}}},
  };
  for (const PutCase& c : cases) {
    TableFolders f;
    f.Create(SampleDesc());
    Sample t;
    Fill(t, c.start);
    t.RecordMerge(c.pairs);
    for (const auto& [name, v] : c.expected) {
      EXPECT_TRUE(Same(t.fieldGet(name), v)) << c.rule << ": " << name;
    }
  }
}

TEST(RecordArray, RecordGetGivesOnePairPerColumnInColumnOrder) {
  TableFolders f;
  f.Create(SampleDesc());
  Sample t;
  Fill(t, kFilled);
  RecordArray row = t.RecordGet();
  ASSERT_EQ(row.size(), 6u);
  const char* order[] = {"NAME", "QTY", "PRICE", "WHEN", "DONE", "NOTES"};
  for (size_t i = 0; i < row.size(); ++i) EXPECT_EQ(row[i].first, order[i]);
  // PairValue finds the column in any letter case. A character column comes with its padding, 4
  // letters and 16 blanks to the width of 20, while the memo below has none.
  EXPECT_EQ(PairValue(row, "name").text(), std::string("Acme").append(16, ' '));
  EXPECT_EQ(PairValue(row, "NOTES").text(), "long notes");
}

// The same starting rows are used for both operations. The two expected rows differ only where the
// source value is empty.
struct CopyCase {
  const char* rule;
  RecordArray target;  // this row before
  RecordArray source;  // the source's row
  RecordArray put2;    // this row after RecordPut2
  RecordArray put3;    // this row after RecordPut3
};

// Source Other (NAME 10 wide), target Sample (NAME 20 wide).
TEST(RecordArray, RecordPut2AndPut3CompareNonExactly) {
  // Non-exact equality takes two texts as equal when the left one, this row's, begins with the
  // right one, the source's. "long notes" against "long" counts as equal and is not written;
  // "long" against "long notes" differs and is. Any text begins with the empty text, so an empty
  // memo is not written even by RecordPut2. Numbers have no such rule, so 7 against 0 differs and
  // RecordPut2 writes the 0.
  const CopyCase cases[] = {
      {"a different value is written",
       {{"QTY", Value(7)}},
       {{"QTY", Value(9)}},
       {{"QTY", Value(9)}},
       {{"QTY", Value(9)}}},
      {"an empty source value: RecordPut2 writes it, RecordPut3 never",
       {{"QTY", Value(7)}},
       {{"QTY", Value(0)}},
       {{"QTY", Value(0)}},
       {{"QTY", Value(7)}}},
      {"a shorter memo text the current text begins with is not written",
       {{"NOTES", Value("long notes")}},
       {{"NOTES", Value("long")}},
       {{"NOTES", Value("long notes")}},
       {{"NOTES", Value("long notes")}}},
      {"an empty memo is not written over a filled one",
       {{"NOTES", Value("long notes")}},
       {},
       {{"NOTES", Value("long notes")}},
       {{"NOTES", Value("long notes")}}},
      {"a longer memo text is written",
       {{"NOTES", Value("long")}},
       {{"NOTES", Value("long notes")}},
       {{"NOTES", Value("long notes")}},
       {{"NOTES", Value("long notes")}}},
      {"a narrower source text that this text begins with is not written",
       {{"NAME", Value("Acme Glass Pty Ltd")}},
       {{"NAME", Value("Acme Glass")}},
       {{"NAME", Value("Acme Glass Pty Ltd")}},
       {{"NAME", Value("Acme Glass Pty Ltd")}}},
      {"columns only one table has are left",
       {{"PRICE", Value(3.5)}},
       {{"EXTRA", Value(4)}},
       {{"PRICE", Value(3.5)}},
       {{"PRICE", Value(3.5)}}},
  };
  for (const CopyCase& c : cases) {
    // Both operations start from newly made tables, because the first would otherwise change the
    // row that the second has to begin with.
    for (bool three : {false, true}) {
      TableFolders f;
      f.Create(SampleDesc());
      f.Create(OtherDesc());
      Sample t;
      Other src;
      Fill(t, c.target);
      Fill(src, c.source);
      if (three) {
        t.RecordPut3(src);
      } else {
        t.RecordPut2(src);
      }
      for (const auto& [name, v] : three ? c.put3 : c.put2) {
        EXPECT_TRUE(Same(t.fieldGet(name), v)) << c.rule << (three ? " (RecordPut3)" : " (RecordPut2)") << ": " << name
                                               << " is " << t.fieldGet(name).text();
      }
    }
  }
}

TEST(RecordArray, FieldStripGetRemovesEveryOccurrence) {
  TableFolders f;
  f.Create(SampleDesc());
  Sample t;
  Fill(t, {{"NAME", Value("02 9876 5432")}});
  // The padding goes too: the 20 characters hold 2 blanks inside the number and 8 behind it, which
  // leaves the 10 digits.
  EXPECT_EQ(t.FieldStripGet("NAME", " "), "0298765432");
  // Only the pair "98" is taken out. The remaining 10 characters keep the 8 blanks of padding, so
  // the result is 18 long and is not padded again.
  EXPECT_EQ(t.FieldStripGet("NAME", "98"), "02 76 5432" + std::string(8, ' '));
}

TEST(RecordArray, OperationsOnAnEmptyArrayOrUnopenedTableDoNothing) {
  TableFolders f;
  // This is constructed before Sample.dbf exists, so it stays unopened. The calls below must
  // return quietly, and RecordGet gives an empty array.
  Sample missing;
  EXPECT_FALSE(missing.isOpen());
  missing.RecordPut(kFilled);
  missing.RecordMerge(kFilled);
  EXPECT_TRUE(missing.RecordGet().empty());
  f.Create(SampleDesc());
  Sample t;
  Fill(t, kFilled);
  t.RecordPut({});
  EXPECT_EQ(t.fieldGet("QTY").number(), 7);
}

}  // namespace record_array_test
}  // namespace peldll
