// Bar codes against the symbologies' published rules.
#include <gtest/gtest.h>

#include <numeric>

#include "platform/report/barcode.h"

using report::EncodeCode128;
using report::EncodeCode39;

namespace {

std::vector<int> Slice(const std::vector<int>& v, size_t from, size_t count) {
  return std::vector<int>(v.begin() + static_cast<long>(from), v.begin() + static_cast<long>(from + count));
}

TEST(Code39, CharactersAreNineElementsWithThreeWideBetweenStartAndStop) {
  const std::vector<int> code = EncodeCode39("AB-12");
  // 7 characters with the two asterisks, 9 elements each, 6 gaps.
  ASSERT_EQ(code.size(), 7u * 9 + 6);
  const std::vector<int> star = {1, 3, 1, 1, 3, 1, 3, 1, 1};
  EXPECT_EQ(Slice(code, 0, 9), star);
  EXPECT_EQ(Slice(code, code.size() - 9, 9), star);
  EXPECT_EQ(Slice(code, 10, 9), (std::vector<int>{3, 1, 1, 1, 1, 3, 1, 1, 3}));  // A
  for (size_t c = 0; c < 7; ++c) {
    const std::vector<int> ch = Slice(code, c * 10, 9);
    EXPECT_EQ(std::count(ch.begin(), ch.end(), 3), 3) << "character " << c;
    if (c < 6) {
      EXPECT_EQ(code[c * 10 + 9], 1) << "gap after character " << c;
    }
  }
  EXPECT_EQ(EncodeCode39("ab-12"), code);  // letters in upper case
}

TEST(Code39, TextItCannotCarryGivesNoCode) {
  EXPECT_TRUE(EncodeCode39("A*B").empty());
  EXPECT_TRUE(EncodeCode39("caf\xc3\xa9").empty());
  EXPECT_FALSE(EncodeCode39("  12   345").empty());  // blanks are characters of the code
}

TEST(Code39, AsterisksFramingTheDataAreTheStartAndStop) {
  EXPECT_EQ(EncodeCode39("*123456*"), EncodeCode39("123456"));
  EXPECT_FALSE(EncodeCode39("*123456*").empty());
  EXPECT_TRUE(EncodeCode39("*12*34*").empty());  // an asterisk inside is no data of the code
  EXPECT_TRUE(EncodeCode39("*123456").empty());
}

TEST(Code128, SymbolsFollowTheSetBRules) {
  const std::string text = "PJJ123C";
  const std::vector<int> code = EncodeCode128(text);
  // Start, one symbol per character, check symbol: 6 elements each; stop: 7.
  ASSERT_EQ(code.size(), (text.size() + 2) * 6 + 7);
  EXPECT_EQ(Slice(code, 0, 6), (std::vector<int>{2, 1, 1, 2, 1, 4}));                   // start B
  EXPECT_EQ(Slice(code, code.size() - 7, 7), (std::vector<int>{2, 3, 3, 1, 1, 1, 2}));  // stop
  for (size_t s = 0; s + 7 < code.size(); s += 6) {
    const std::vector<int> sym = Slice(code, s, 6);
    EXPECT_EQ(std::accumulate(sym.begin(), sym.end(), 0), 11) << "symbol at " << s;
    // Every symbol's bars add up to an even number of modules, its spaces odd.
    EXPECT_EQ((sym[0] + sym[2] + sym[4]) % 2, 0) << "symbol at " << s;
  }
  // Check value (104 + 48 + 2*42 + 3*42 + 4*17 + 5*18 + 6*19 + 7*35) % 103 = 55.
  EXPECT_EQ(Slice(code, code.size() - 13, 6), (std::vector<int>{3, 1, 1, 3, 2, 1}));
  // "P" is value 48.
  EXPECT_EQ(Slice(code, 6, 6), (std::vector<int>{3, 1, 3, 1, 2, 1}));
}

TEST(Code128, TextOutsidePrintableAsciiGivesNoCode) {
  EXPECT_TRUE(EncodeCode128("").empty());
  EXPECT_TRUE(EncodeCode128("tab\there").empty());
  EXPECT_FALSE(EncodeCode128("~ any printable ~").empty());
}

}  // namespace
