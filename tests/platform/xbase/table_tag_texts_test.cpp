// Tags compiled at each opening: tables that share their tags' texts but
// not their layout or alias each read their own keys, a compile whose type
// the current row told holds for that row only, and a tag that does not
// compile fails alike at every opening.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "table_order_util.h"
#include "table_test_util.h"

namespace xbase {
namespace table_tag_texts_test {

using runtime::Date;
using runtime::Value;
using testing::F;

// Seven is prime, so stepping through the rows by any amount that is not a multiple of seven meets
// each remainder from 0 to 6 exactly once. ValueOf relies on this to spread a field's values.
constexpr uint32_t kRows = 7;

// Field p's value on row i: each field in an order of its own. NOTE's
// change lies past its sixth byte alone.
Value ValueOf(const FieldSpec& f, size_t p, uint32_t i, bool changed) {
  // The cut to the field's length decides whether a change shows at all. In a NOTE of 6 both texts
  // store as "abcdef", while in the NOTE of 9 the changed text keeps all eight letters, so the
  // NOTELEN key goes from 6 to 8 in that layout alone.
  if (f.name == "NOTE") return Value(std::string(changed ? "abcdefgh" : "abcdef").substr(0, f.length));
  // The field's position p sets both the step and the start. For p = 1 and i = 2 this is (2 * 5 +
  // 1) % 7 = 4, which gives "e1", 105, 1 March 2004 or true, depending on the type. As p also ends
  // the character values, a key read from the wrong column differs from the right one.
  const int k = static_cast<int>((i * (2 * p + 3) + p) % kRows);
  switch (f.type) {
    case 'C':
      return Value(std::string(1, static_cast<char>('a' + k)) + std::to_string(p));
    case 'N':
      return Value(k * 25 + 5);
    case 'D':
      return Value(Date::FromYmd(2000 + k, 3, 1));
    case 'L':
      return Value(k % 2 == 0);
  }
  return Value();
}

// Every tag finds each key its texts give for the records.
void ExpectSeeksFindEveryRow(Table& t, const std::string& what) {
  // Orders count from 1. The ASSERT macros in this helper return from the helper only, so the
  // calling test goes on after a failure here.
  for (int o = 1; o <= t.orderCount(); ++o) {
    const OrderInfo info = t.orderInfo(o);
    // No tag is in control while the expected entries are worked out; the tag under test is
    // selected only for the seeks.
    ASSERT_TRUE(t.setOrder(0));
    const auto want = testing::ExpectedWalk(t, info.tag, testing::KeyLengthOf(t, info.tag));
    // An empty list would let the seek loop pass without testing anything, so every tag must hold
    // at least one record. The two filtered tags do: ACTIVE is true for the even k (0, 2, 4, 6),
    // which leaves four rows to DAT and three to DATOFF.
    ASSERT_FALSE(want.empty()) << what << ", tag " << info.tag.name;
    ASSERT_TRUE(t.setOrder(o));
    for (const testing::Entry& e : want)
      EXPECT_TRUE(t.seek(e.value)) << what << ", tag " << info.tag.name << ": the key of record " << e.recno;
  }
}

TEST(TagTexts, TablesOfOtherLayoutsReadTheirOwnKeys) {
  // These texts stay the same for every layout, so only the table itself can tell where a field
  // lies and what type it has. They cover plain fields, functions, a key joined from two fields,
  // and one field under two opposite FOR conditions.
  const std::vector<TagSpec> tags = {{"NAME", "NAME", "", false, false},
                                     {"UCITY", "UPPER(CITY)", "", false, false},
                                     {"CODE", "CODE", "", false, false},
                                     {"AMT", "STR(AMT,8,2)", "", false, false},
                                     {"DAT", "DAT", "ACTIVE", false, false},
                                     {"DATOFF", "DAT", ".NOT. ACTIVE", false, false},
                                     {"NOTELEN", "STR(LEN(TRIM(NOTE)),2)", "", false, false},
                                     {"MIX", "CITY+STR(CODE,6)", "", false, false}};
  // Each layout departs from the first in one respect. Swapping the names keeps all offsets, so a
  // key read by the old offset would still look valid: on row 0 NAME is "a0" in the first layout
  // and "b1" in the swapped one. Widening NAME from 8 to 11 moves each later field by three bytes.
  const struct {
    const char* what;
    std::vector<FieldSpec> fields;
  } layouts[] = {
      {"first",
       {F("NAME", 'C', 8), F("CITY", 'C', 8), F("CODE", 'N', 6), F("AMT", 'N', 8, 2), F("DAT", 'D', 8),
        F("ACTIVE", 'L', 1), F("NOTE", 'C', 6)}},
      {"names swapped",
       {F("CITY", 'C', 8), F("NAME", 'C', 8), F("CODE", 'N', 6), F("AMT", 'N', 8, 2), F("DAT", 'D', 8),
        F("ACTIVE", 'L', 1), F("NOTE", 'C', 6)}},
      {"fields reversed",
       {F("NOTE", 'C', 6), F("ACTIVE", 'L', 1), F("DAT", 'D', 8), F("AMT", 'N', 8, 2), F("CODE", 'N', 6),
        F("CITY", 'C', 8), F("NAME", 'C', 8)}},
      {"a wider field first",
       {F("NAME", 'C', 11), F("CITY", 'C', 8), F("CODE", 'N', 6), F("AMT", 'N', 8, 2), F("DAT", 'D', 8),
        F("ACTIVE", 'L', 1), F("NOTE", 'C', 6)}},
      {"no decimals",
       {F("NAME", 'C', 8), F("CITY", 'C', 8), F("CODE", 'N', 6), F("AMT", 'N', 8), F("DAT", 'D', 8),
        F("ACTIVE", 'L', 1), F("NOTE", 'C', 6)}},
      {"a wider field last",
       {F("NAME", 'C', 8), F("CITY", 'C', 8), F("CODE", 'N', 6), F("AMT", 'N', 8, 2), F("DAT", 'D', 8),
        F("ACTIVE", 'L', 1), F("NOTE", 'C', 9)}},
      {"a number for the date",
       {F("NAME", 'C', 8), F("CITY", 'C', 8), F("CODE", 'N', 6), F("AMT", 'N', 8, 2), F("DAT", 'N', 8),
        F("ACTIVE", 'L', 1), F("NOTE", 'C', 6)}},
  };
  testing::TempDir dir;
  // Each layout after every other, both ways round.
  for (const bool reversed : {false, true}) {
    for (size_t n = 0; n < std::size(layouts); ++n) {
      // The second pass walks the list backwards, so of any two layouts each gets its turn to come
      // after the other.
      const auto& layout = layouts[reversed ? std::size(layouts) - 1 - n : n];
      const std::string what = std::string(layout.what) + (reversed ? ", again" : "");
      // A folder for each table lets all of them be called items.dbf, so they share an alias and
      // differ in layout only.
      const std::string folder = dir.file(std::to_string(n) + (reversed ? "b" : "a"));
      std::filesystem::create_directory(folder);
      TableSpec spec;
      spec.fields = layout.fields;
      spec.indexes = {IndexSpec{"", tags}};
      Table t;
      // Opened without Exclusive(), because a second object opens the same file below while t
      // stays open.
      testing::CreateAndOpen(t, folder + "/items.dbf", spec);
      for (uint32_t i = 0; i < kRows; ++i) {
        std::vector<std::pair<std::string, Value>> values;
        for (size_t p = 0; p < spec.fields.size(); ++p)
          values.emplace_back(spec.fields[p].name, ValueOf(spec.fields[p], p, i, false));
        testing::AppendRow(t, values);
      }
      // Any lock t still holds has to go before the other object locks the same records.
      ASSERT_TRUE(t.unlock());
      {
        SCOPED_TRACE(what + ", appended");
        testing::ExpectTagsMatchRecords(t);
      }
      ExpectSeeksFindEveryRow(t, what + ", appended");
      // Every field of every row changed, by another object.
      Table other;
      ASSERT_TRUE(other.open(folder + "/items.dbf").ok()) << other.status().message();
      for (uint32_t r = 1; r <= kRows; ++r) {
        ASSERT_TRUE(other.goTo(r));
        ASSERT_TRUE(other.lockRecord()) << other.status().message();
        // Record r was appended with i = r - 1 and is now written with i = r + 2, three rows
        // further on. NAME of record 1 in the first layout goes from "a0" to "c0".
        for (size_t p = 0; p < spec.fields.size(); ++p)
          ASSERT_TRUE(other.fieldPut(spec.fields[p].name, ValueOf(spec.fields[p], p, r + 2, true)));
        ASSERT_TRUE(other.commit().ok()) << other.status().message();
      }
      ASSERT_TRUE(other.unlock());
      {
        SCOPED_TRACE(what + ", changed");
        // The check runs on t, which has been open since before the changes, so it must see what
        // the other object committed to both records and tags.
        testing::ExpectTagsMatchRecords(t);
      }
      ExpectSeeksFindEveryRow(t, what + ", changed");
    }
  }
}

TEST(TagTexts, AKeyNamingItsAliasCompilesOnlyUnderThatAlias) {
  testing::TempDir dir;
  TableSpec spec;
  spec.fields = {F("NAME", 'C', 8), F("CODE", 'N', 6)};
  spec.indexes = {IndexSpec{"", {{"BYNAME", "ITEMS->NAME", "", false, false}}}};
  const char* const names[] = {"kilo", "alpha", "echo"};
  {
    // The inner block closes the table before its files are copied.
    Table t;
    testing::CreateAndOpen(t, dir.file("items.dbf"), spec, testing::Exclusive());
    for (const char* name : names) testing::AppendRow(t, {{"NAME", Value(name)}});
  }
  // The same files under another alias, and the same alias over fields without NAME.
  std::filesystem::create_directory(dir.file("other"));
  for (const char* ext : {".dbf", ".cdx"}) {
    std::filesystem::copy_file(dir.file(std::string("items") + ext), dir.file(std::string("stock") + ext));
    std::filesystem::copy_file(dir.file(std::string("items") + ext), dir.file(std::string("other/items") + ext));
  }
  TableSpec without;
  without.fields = {F("TITLE", 'C', 8), F("CODE", 'N', 6)};
  std::filesystem::create_directory(dir.file("bare"));
  ASSERT_TRUE(Table::Create(dir.file("bare/items.dbf"), without).ok());
  // Here the alias is right but the field is missing, and the error expected is the same as for
  // the wrong alias.
  std::filesystem::copy_file(dir.file("items.cdx"), dir.file("bare/items.cdx"));
  const struct {
    const char* table;
    const char* error;  // empty: opens
  } cases[] = {
      {"items.dbf", ""},
      {"stock.dbf", "tag BYNAME: Unknown name \"ITEMS->NAME\" at position 1 in \"ITEMS->NAME\""},
      {"other/items.dbf", ""},
      {"bare/items.dbf", "tag BYNAME: Unknown name \"ITEMS->NAME\" at position 1 in \"ITEMS->NAME\""},
  };
  // Openings that succeed and fail take turns over the same tag text, and the second round repeats
  // them all, so neither outcome may carry over to the next table.
  for (int round = 1; round <= 2; ++round) {
    for (const auto& c : cases) {
      const std::string path = dir.file(c.table);
      Table t;
      const Status s = t.open(path);
      if (*c.error == '\0') {
        ASSERT_TRUE(s.ok()) << c.table << ", round " << round << ": " << s.message();
        ASSERT_TRUE(t.setOrder("BYNAME"));
        for (const char* name : names)
          EXPECT_TRUE(t.seek(Value(name))) << c.table << ", round " << round << ": " << name;
        testing::ExpectTagsMatchRecords(t);
      } else {
        // Dropping four characters removes ".dbf"; the message names the index file, not the
        // table.
        const std::string cdx = path.substr(0, path.size() - 4) + ".cdx";
        EXPECT_EQ(s.code(), Code::kExpression) << c.table << ", round " << round;
        EXPECT_EQ(s.message(), "\"" + cdx + "\" " + c.error) << c.table << ", round " << round;
        EXPECT_FALSE(t.isOpen());
      }
    }
  }
}

// A FOR condition whose type only a row tells (a number on an active row):
// an opening reads the blank record, a re-index its current row.
TEST(TagTexts, ATypeTheRowToldHoldsForThatRowOnly) {
  testing::TempDir dir;
  const std::string path = dir.file("items.dbf");
  // The result is the number 0 where ACTIVE is true and a logical value where it is false. A blank
  // record has ACTIVE false, so the condition passes when the table is opened.
  const std::string condition = "IIF(ACTIVE, 0, .T.)";
  TableSpec spec;
  spec.fields = {F("NAME", 'C', 8), F("ACTIVE", 'L', 1)};
  spec.indexes = {IndexSpec{"", {{"NAME", "NAME", condition, false, false}}}};
  {
    Table t;
    testing::CreateAndOpen(t, path, spec, testing::Exclusive());
    testing::AppendRow(t, {{"NAME", Value("kilo")}, {"ACTIVE", Value(true)}});
    testing::AppendRow(t, {{"NAME", Value("alpha")}, {"ACTIVE", Value(false)}});
  }
  for (int round = 1; round <= 2; ++round) {
    Table t;
    ASSERT_TRUE(t.open(path, testing::Exclusive()).ok()) << round << ": " << t.status().message();
    ASSERT_EQ(t.orderCount(), 1);
    // Record 2 is inactive, so the condition compiles as a logical one. The re-index then takes in
    // "alpha" and leaves out "kilo", whose row yields a number.
    ASSERT_TRUE(t.goTo(2));
    ASSERT_TRUE(t.reindex().ok()) << round << ": " << t.status().message();
    ASSERT_TRUE(t.setOrder("NAME"));
    EXPECT_TRUE(t.seek(Value("alpha")));
    EXPECT_FALSE(t.seek(Value("kilo")));
    // On the active record the same text yields a number, so this re-index must fail although the
    // one just before it succeeded. The next round shows that the table still opens with its one
    // tag afterwards.
    ASSERT_TRUE(t.goTo(1));
    const Status s = t.reindex();
    EXPECT_EQ(s.code(), Code::kExpression) << round;
    EXPECT_EQ(s.message(),
              "\"" + dir.file("items.cdx") + "\" tag NAME: the FOR condition \"" + condition + "\" is not a condition")
        << round;
  }
}

}  // namespace table_tag_texts_test
}  // namespace xbase
