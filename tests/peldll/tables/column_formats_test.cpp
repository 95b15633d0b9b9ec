#include "peldll/tables/column_formats.h"

#include <gtest/gtest.h>

namespace {

using peldll::ColumnFormat;

struct SharedCase {
  const ColumnFormat* format;
  const char* name;
  char type;
  int width;
  int decimals;
  const char* picture;
};

// The shared formats as the system defines them.
const SharedCase kShared[] = {
    {&peldll::DOLLAR8, "DOLLAR8", 'N', 8, 2, "99,999.99"},
    {&peldll::Dollar10, "DOLLAR10", 'N', 10, 2, "9,999,999.99"},
    {&peldll::Dollar12, "DOLLAR12", 'N', 12, 2, "999,999,999.99"},
    {&peldll::DOLLAR15, "DOLLAR15", 'N', 15, 2, "999,999,999.99"},
    {&peldll::Numeric1, "NUMERIC1", 'N', 1, 0, "9"},
    {&peldll::Numeric2, "NUMERIC2", 'N', 2, 0, "99"},
    {&peldll::Numeric3, "NUMERIC3", 'N', 3, 0, "999"},
    {&peldll::Numeric4, "NUMERIC4", 'N', 4, 0, "9999"},
    {&peldll::Numeric6, "NUMERIC6", 'N', 6, 0, "999,999"},
    {&peldll::Numeric8, "NUMERIC8", 'N', 8, 0, "99,999,999"},
    {&peldll::NUMERIC10, "NUMERIC10", 'N', 10, 0, "9,999,999,999"},
    {&peldll::numeric20, "NUMERIC20", 'N', 20, 0, ""},
    {&peldll::Percent52, "PERCENT52", 'N', 5, 2, "99.99"},
    {&peldll::Percent63, "PERCENT63", 'N', 6, 3, "99.999"},
    {&peldll::Percent72, "PERCENT72", 'N', 7, 2, "9,999.99"},
    {&peldll::Percent82, "PERCENT82", 'N', 8, 2, "99,999.99"},
    {&peldll::Percent83, "PERCENT83", 'N', 8, 3, "9,999.999"},
    {&peldll::Percent84, "PERCENT84", 'N', 8, 4, "999.9999"},
    {&peldll::Percent12, "PERCENT12", 'N', 12, 4, "9,999,999.9999"},
    {&peldll::Float126, "FLOAT126", 'N', 12, 6, ""},
    {&peldll::character1, "CHARACTER1", 'C', 1, 0, ""},
    {&peldll::CHARACTER8, "CHARACTER8", 'C', 10, 0, ""},
    {&peldll::CHARACTER10, "CHARACTER10", 'C', 10, 0, ""},
    {&peldll::Character20, "CHARACTER20", 'C', 20, 0, ""},
    {&peldll::Character25, "CHARACTER25", 'C', 25, 0, ""},
    {&peldll::Character30, "CHARACTER30", 'C', 30, 0, ""},
    {&peldll::Character50, "CHARACTER50", 'C', 50, 0, ""},
    {&peldll::Char100, "CHAR100", 'C', 100, 0, ""},
    {&peldll::Char200, "CHAR200", 'C', 200, 0, ""},
};

TEST(SharedColumnFormats, TypeWidthDecimalsPictureAndName) {
  for (const SharedCase& c : kShared) {
    const ColumnFormat& f = *c.format;
    EXPECT_EQ(f.label.name, c.name);
    EXPECT_EQ(f.type, c.type) << c.name;
    EXPECT_EQ(f.width, c.width) << c.name;
    EXPECT_EQ(f.decimals, c.decimals) << c.name;
    EXPECT_EQ(f.picture, c.picture) << c.name;
    EXPECT_EQ(f.hasPicture(), *c.picture != '\0') << c.name;
    EXPECT_EQ(f.label.helpContext, "") << c.name;
  }
}

TEST(SharedColumnFormats, LabelTexts) {
  for (const SharedCase& c : kShared) {
    const ColumnFormat& f = *c.format;
    std::string_view caption = c.format == &peldll::Dollar12 ? "  " : "";
    bool blankDescription = c.format == &peldll::Numeric3 || c.format == &peldll::Percent72;
    EXPECT_EQ(f.label.caption, caption) << c.name;
    EXPECT_EQ(f.label.description, blankDescription ? " " : "") << c.name;
  }
}

TEST(SharedColumnFormats, FoundByNameWithoutRegardToCase) {
  for (const SharedCase& c : kShared) EXPECT_EQ(peldll::FindColumnFormat(c.name), c.format) << c.name;
  EXPECT_EQ(peldll::FindColumnFormat("numeric6"), &peldll::Numeric6);
  EXPECT_EQ(peldll::FindColumnFormat("Character8"), &peldll::CHARACTER8);
  EXPECT_EQ(peldll::FindColumnFormat("NUMERIC7"), nullptr);
}

// A column format built on a shared one takes it whole: its own caption,
// help context and declared width are not kept.
TEST(SharedColumnFormats, ColumnFormatOnSharedFormatTakesItWhole) {
  constexpr ColumnFormat LoanBook_cteluserid = peldll::Numeric6;
  EXPECT_EQ(LoanBook_cteluserid.label.name, "NUMERIC6");
  EXPECT_EQ(LoanBook_cteluserid.picture, "999,999");
  constexpr ColumnFormat MMScore_PLAYTIME = peldll::CHARACTER8;
  EXPECT_EQ(MMScore_PLAYTIME.width, 10);
}

TEST(OwnColumnFormat, CarriesItsLabelAndNoPicture) {
  constexpr ColumnFormat f = peldll::OwnFormat("CREATED", "Created", "LoanBook_CREATED", 'D', 8);
  EXPECT_EQ(f.label.name, "CREATED");
  EXPECT_EQ(f.label.caption, "Created");
  EXPECT_EQ(f.label.description, "");
  EXPECT_EQ(f.label.helpContext, "LoanBook_CREATED");
  EXPECT_EQ(f.type, 'D');
  EXPECT_EQ(f.width, 8);
  EXPECT_FALSE(f.hasPicture());
}

TEST(ColumnFormatAccepts, ValuesByType) {
  using runtime::Value;
  struct Case {
    const ColumnFormat* format;
    Value value;
    bool accepted;
    const char* rule;
  };
  const Case cases[] = {
      {&peldll::Numeric2, Value(99), true, "two digits fit"},
      {&peldll::Numeric2, Value(100), false, "three digits do not fit"},
      {&peldll::Numeric2, Value(-9), true, "a sign takes a place"},
      {&peldll::Numeric2, Value(-10), false, "a sign and two digits do not fit"},
      {&peldll::Percent52, Value(99.99), true, "5 wide with 2 decimals holds 99.99"},
      {&peldll::Percent52, Value(100.0), false, "100.00 is 6 wide"},
      {&peldll::Numeric2, Value("12"), false, "a text is not a number"},
      {&peldll::character1, Value("x"), true, "one character"},
      {&peldll::character1, Value("xy"), false, "too long"},
      {&peldll::CHARACTER8, Value("0123456789"), true, "CHARACTER8 holds 10"},
      {&peldll::Numeric4, Value(), true, "no value always fits"},
  };
  for (const Case& c : cases) EXPECT_EQ(peldll::Accepts(*c.format, c.value), c.accepted) << c.rule;
}

}  // namespace
