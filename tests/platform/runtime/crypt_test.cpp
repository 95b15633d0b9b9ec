/*
 * Seals texts with CryptSeal and opens them again with CryptOpen, covering the round trip and the
 * refusals. A sealed message starts with kCryptVersion, followed by bytes that differ from one
 * call to the next even for the same text and key. Opening reports through a flag, a text and an
 * error, and a refusal must leave the text empty and the error filled.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/crypt.h"

namespace runtime {
namespace {

using namespace std::string_literals;

TEST(Crypt, OpeningWithTheSameKeyGivesTheTextBack) {
  // The s suffix keeps the bytes after a NUL; a plain literal would end there.
  const std::string texts[] = {
      ""s, "a"s, "secret password"s, "with\0nul\0bytes"s, std::string(1000, 'x'), "\xff\x00\x80"s,
  };
  for (const auto& t : texts) {
    const std::string c = CryptSeal(t, "installation key");
    EXPECT_EQ(c.substr(0, kCryptVersion.size()), kCryptVersion);
    // A shorter text could turn up in the sealed bytes by chance, and an empty one is found in any
    // string.
    if (t.size() >= 4) {
      EXPECT_EQ(c.find(t), std::string::npos) << "the text shows through";
    }
    const CryptOpened o = CryptOpen(c, "installation key");
    EXPECT_TRUE(o.ok) << o.error;
    EXPECT_EQ(o.text, t);
  }
}

TEST(Crypt, EachMessageHasItsOwnNonce) {
  // One keystream per key would let one known text read every other message.
  const std::string a = CryptSeal("<GHeader><E>G001=known</E></GHeader>", "k1");
  const std::string b = CryptSeal("<GHeader><E>G001=known</E></GHeader>", "k1");
  EXPECT_NE(a, b);
  const std::string x = CryptSeal(std::string(64, 'A'), "k1");
  const std::string y = CryptSeal(std::string(64, 'B'), "k1");
  std::string xorXY, xorAB;
  // With a shared keystream the key bytes would cancel out, leaving 'A' ^ 'B', which is 3, in
  // every place.
  for (size_t i = 40; i < x.size(); ++i) xorXY += static_cast<char>(x[i] ^ y[i]);
  EXPECT_NE(xorXY, std::string(xorXY.size(), static_cast<char>('A' ^ 'B'))) << "two messages share a keystream";
}

TEST(Crypt, AnAlteredCutOrForeignMessageIsRefused) {
  const std::string sealed = CryptSeal("<GHeader><E>#Head=Clear</E></GHeader>\r\n", "Brosk Tally Hinge");
  struct Case {
    const char* name;
    std::string message;
    std::string key;
  };
  std::string flipped = sealed;
  flipped.back() = static_cast<char>(flipped.back() ^ 0x01);
  std::string nonceFlipped = sealed;
  // Changes the first byte after the version prefix, so the prefix itself still matches.
  nonceFlipped[kCryptVersion.size()] ^= 0x40;
  const Case cases[] = {
      {"one byte changed", flipped, "Brosk Tally Hinge"},
      {"nonce changed", nonceFlipped, "Brosk Tally Hinge"},
      {"cut short", sealed.substr(0, sealed.size() - 1), "Brosk Tally Hinge"},
      {"only the header", sealed.substr(0, 20), "Brosk Tally Hinge"},
      {"another key", sealed, "Brosk Tally Hingf"},
      {"no version prefix", sealed.substr(kCryptVersion.size()), "Brosk Tally Hinge"},
      {"plain text", "<GHeader><E>#Head=Clear</E></GHeader>\r\n", "Brosk Tally Hinge"},
      {"empty", "", "Brosk Tally Hinge"},
  };
  for (const Case& c : cases) {
    const CryptOpened o = CryptOpen(c.message, c.key);
    EXPECT_FALSE(o.ok) << c.name;
    EXPECT_TRUE(o.text.empty()) << c.name;
    EXPECT_FALSE(o.error.empty()) << c.name;
  }
}

TEST(Crypt, EmptyKeyStillSeals) {
  const std::string c = CryptSeal("text", "");
  EXPECT_EQ(c.find("text"), std::string::npos);
  EXPECT_EQ(CryptOpen(c, "").text, "text");
  EXPECT_FALSE(CryptOpen(c, "x").ok);
}

}  // namespace
}  // namespace runtime
