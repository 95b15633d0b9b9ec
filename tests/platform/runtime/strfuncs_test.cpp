#include <gtest/gtest.h>

#include "platform/runtime/strfuncs.h"

namespace runtime {
namespace {

struct TextCase {
  const char* name;
  std::string actual;
  std::string expected;
};

void ExpectAll(std::initializer_list<TextCase> cases) {
  for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}

TEST(Trim, RemovesBlanksOnly) {
  ExpectAll({
      {"AllTrim", AllTrim("  ab c  "), "ab c"},
      {"Trim keeps leading", Trim("  ab  "), "  ab"},
      {"LTrim keeps trailing", LTrim("  ab  "), "ab  "},
      {"all blanks", AllTrim("    "), ""},
      {"Trim of blanks", Trim("   "), ""},
      {"LTrim of blanks", LTrim("   "), ""},
      {"empty", AllTrim(""), ""},
      {"tabs are not blanks", AllTrim("\tx\t"), "\tx\t"},
  });
}

TEST(Pad, GivesExactlyTheWidth) {
  ExpectAll({
      {"PadR", PadR("ab", 5), "ab   "},
      {"PadL", PadL("ab", 5), "   ab"},
      {"PadC even", PadC("ab", 6), "  ab  "},
      {"PadC odd extra on the right", PadC("ab", 5), " ab  "},
      {"PadR fill", PadR("7", 3, '0'), "700"},
      {"PadL fill", PadL("7", 3, '0'), "007"},
      {"PadR cuts", PadR("abcdef", 3), "abc"},
      {"PadL cuts keeping the start", PadL("abcdef", 3), "abc"},
      {"PadC cuts", PadC("abcdef", 3), "abc"},
      {"zero width", PadR("abc", 0), ""},
      {"negative width", PadL("abc", -2), ""},
      {"exact", PadC("abc", 3), "abc"},
  });
}

TEST(Case, MapsAsciiLettersOnly) {
  ExpectAll({
      {"Upper", Upper("Glass 4mm, clear!"), "GLASS 4MM, CLEAR!"},
      {"Lower", Lower("Glass 4MM"), "glass 4mm"},
      {"UTF-8 untouched", Upper("caf\xc3\xa9"), "CAF\xc3\xa9"},
      {"Proper", Proper("JOHN smith"), "John Smith"},
      {"Proper after punctuation", Proper("o'brien-jones"), "O'Brien-Jones"},
      {"Proper digits join words", Proper("3RD floor"), "3rd Floor"},
      {"Proper leading blanks", Proper("  ab"), "  Ab"},
  });
}

TEST(SubStr, CountsFromOneAndFromTheEnd) {
  ExpectAll({
      {"start", SubStr("hello", 2), "ello"},
      {"start and count", SubStr("hello", 2, 3), "ell"},
      {"count past the end", SubStr("hello", 4, 10), "lo"},
      {"start zero counts as one", SubStr("hello", 0, 2), "he"},
      {"negative start from the end", SubStr("hello", -2), "lo"},
      {"negative start with count", SubStr("hello", -4, 2), "el"},
      {"negative start before the beginning", SubStr("hello", -9, 2), "he"},
      {"past the end", SubStr("hello", 6), ""},
      {"zero count", SubStr("hello", 1, 0), ""},
      {"negative count", SubStr("hello", 1, -1), ""},
      {"Left", Left("hello", 2), "he"},
      {"Left longer", Left("he", 5), "he"},
      {"Left negative", Left("he", -1), ""},
      {"Right", Right("hello", 2), "lo"},
      {"Right longer", Right("lo", 5), "lo"},
      {"Right zero", Right("hello", 0), ""},
  });
}

TEST(Search, PositionsAreOneBased) {
  EXPECT_EQ(At("l", "hello"), 3);
  EXPECT_EQ(RAt("l", "hello"), 4);
  EXPECT_EQ(At("lo", "hello"), 4);
  EXPECT_EQ(At("x", "hello"), 0);
  EXPECT_EQ(RAt("x", "hello"), 0);
  EXPECT_EQ(At("", "hello"), 0);
  EXPECT_EQ(RAt("", "hello"), 0);
  EXPECT_EQ(At("hello!", "hello"), 0);
  EXPECT_EQ(At("h", "hello"), 1);
  EXPECT_TRUE(Contains("LAMI", "6.38 LAMI CLEAR"));
  EXPECT_FALSE(Contains("lami", "6.38 LAMI CLEAR"));
  EXPECT_FALSE(Contains("", "abc"));
}

TEST(Build, ReplicateSpaceAndStrTran) {
  ExpectAll({
      {"Replicate", Replicate("ab", 3), "ababab"},
      {"Replicate none", Replicate("ab", 0), ""},
      {"Replicate negative", Replicate("ab", -3), ""},
      {"Space", Space(3), "   "},
      {"Space negative", Space(-1), ""},
      {"StrTran all", StrTran("a-b-c", "-", "+"), "a+b+c"},
      {"StrTran removes", StrTran("a-b-c", "-"), "abc"},
      {"StrTran longer replacement", StrTran("aXa", "a", "aa"), "aaXaa"},
      {"StrTran no overlap", StrTran("aaa", "aa", "b"), "ba"},
      {"StrTran empty search", StrTran("abc", "", "x"), "abc"},
      {"StrTran absent", StrTran("abc", "z", "x"), "abc"},
  });
}

}  // namespace
}  // namespace runtime

namespace runtime {
namespace {

// A value fitted to a 40-character column keeps whole characters only and
// stays valid UTF-8, however many bytes its letters take.
TEST(Left, FitsAColumnByCharactersNeverInsideOne) {
  const std::string e2 = "\xC3\x89";        // É, two bytes
  const std::string euro = "\xE2\x82\xAC";  // €, three bytes
  struct Case {
    const char* name;
    std::string text;
    std::string fitted;
  };
  const Case cases[] = {
      {"39 ASCII", std::string(39, 'a'), std::string(39, 'a')},
      {"40 ASCII", std::string(40, 'a'), std::string(40, 'a')},
      {"41 ASCII", std::string(41, 'a'), std::string(40, 'a')},
      {"three two-byte letters in 40", "CAF" + e2 + e2 + e2 + std::string(34, 'x') + "yz",
       "CAF" + e2 + e2 + e2 + std::string(34, 'x')},
      {"a two-byte letter as the 40th", std::string(39, 'a') + e2 + "bc", std::string(39, 'a') + e2},
      {"a three-byte euro as the 40th", std::string(39, 'a') + euro + "bc", std::string(39, 'a') + euro},
      {"a euro as the 41st goes whole", std::string(40, 'a') + euro, std::string(40, 'a')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string fitted = Left(c.text, 40);
    EXPECT_EQ(fitted, c.fitted);
    EXPECT_TRUE(ValidUtf8(fitted));
    EXPECT_LE(Utf8Length(fitted), 40u);
  }
}

TEST(Utf8, InvalidTextIsToldAndMendedAsWindowsText) {
  struct Case {
    const char* name;
    std::string text;
    bool valid;
    std::string mended;
  };
  const Case cases[] = {
      {"ASCII", "CAFE", true, "CAFE"},
      {"UTF-8", "CAF\xC3\x89", true, "CAF\xC3\x89"},
      {"a Latin-1 byte", "CAF\xC9", false, "CAF\xC3\x89"},
      {"a Windows euro byte", "\x80", false, "\xE2\x82\xAC"},
      {"a sequence cut short", "A\xE2\x82", false, "A\xC3\xA2\xE2\x80\x9A"},
      {"an overlong slash", "\xC0\xAF", false, "\xC3\x80\xC2\xAF"},
      {"a surrogate", "\xED\xA0\x80", false, "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ValidUtf8(c.text), c.valid);
    EXPECT_EQ(MendUtf8(c.text), c.mended);
    EXPECT_TRUE(ValidUtf8(MendUtf8(c.text)));
  }
}

}  // namespace
}  // namespace runtime
