#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/crypt.h"

namespace runtime {
namespace {

using namespace std::string_literals;

TEST(Crypt, TwiceWithTheSameKeyGivesTheTextBack) {
  const std::string texts[] = {
      "a"s, "secret password"s, "with\0nul\0bytes"s, std::string(1000, 'x'), "\xff\x00\x80"s,
  };
  for (const auto& t : texts) {
    std::string c = Crypt(t, "installation key");
    EXPECT_EQ(c.size(), t.size());
    EXPECT_NE(c, t);
    EXPECT_EQ(Crypt(c, "installation key"), t);
  }
}

TEST(Crypt, IsTheSameForTheSameTextAndKey) {
  EXPECT_EQ(Crypt("stored value", "k1"), Crypt("stored value", "k1"));
  EXPECT_NE(Crypt("stored value", "k1"), Crypt("stored value", "k2"));
  EXPECT_NE(Crypt("stored value", "k1"), Crypt("stored value", "K1"));
}

TEST(Crypt, CipherMayHoldAnyByte) {
  // Over enough text every byte value turns up, NUL included.
  std::string c = Crypt(std::string(4096, 'A'), "key");
  EXPECT_NE(c.find('\0'), std::string::npos);
  EXPECT_EQ(Crypt(c, "key"), std::string(4096, 'A'));
}

TEST(Crypt, ThePrefixOfATextGivesThePrefixOfItsCipher) {
  // A keystream cipher: cipher texts of fixed-width fields can be cut and padded.
  std::string whole = Crypt("abcdef", "key");
  EXPECT_EQ(Crypt("abc", "key"), whole.substr(0, 3));
}

TEST(Crypt, EmptyTextGivesEmptyText) {
  EXPECT_EQ(Crypt("", "key"), "");
  EXPECT_EQ(Crypt("", ""), "");
}

TEST(Crypt, EmptyKeyStillEnciphers) {
  std::string c = Crypt("text", "");
  EXPECT_NE(c, "text");
  EXPECT_EQ(Crypt(c, ""), "text");
}

}  // namespace
}  // namespace runtime
