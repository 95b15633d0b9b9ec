/*
 * Tests how passwords and numeric codes become keys, how those are hashed with libsodium's
 * Argon2id, and how an entry is checked against what is stored. The stored value may be a hash or
 * clear text, and the verdict tells a match with one from a match with the other. The StoredForms
 * tests share two hashes that SetUpTestSuite makes once, and they only read them. Hashes with
 * other limits come from direct libsodium calls, since HashPassword writes today's limits.
 */
#include "didodevo/data/settings/password_hash.h"

#include <gtest/gtest.h>
#include <sodium.h>

namespace didodevo {
namespace {

TEST(PasswordKey, WholeAndAsTypedWithoutTrailingBlanks) {
  struct Case {
    const char* entered;
    const char* key;
  } cases[] = {
      {"secret", "secret"},
      {"Secret12", "Secret12"},
      {"LongPassword1", "LongPassword1"},
      {"secret  ", "secret"},
      {"", ""},
      {" a b", " a b"},
  };
  for (const Case& c : cases) EXPECT_EQ(PasswordKey(c.entered), c.key) << c.entered;
}

// The key is exactly eight characters wide: "secret" gains two blanks, "secret12345" loses its
// last three characters, and an empty entry becomes eight blanks.
TEST(LegacyPasswordKey, UpperCaseCutOrPaddedToEight) {
  struct Case {
    const char* entered;
    const char* key;
  } cases[] = {
      {"secret", "SECRET  "}, {"Secret12", "SECRET12"}, {"secret12345", "SECRET12"},
      {"", "        "},       {"a b", "A B     "},
  };
  for (const Case& c : cases) EXPECT_EQ(LegacyPasswordKey(c.entered), c.key) << c.entered;
}

// Differs from LegacyPasswordKey in that short keys are not padded: "ab  " becomes "AB", and an
// empty entry stays empty.
TEST(EightCharacterKey, WhatAnEarlierVersionHashed) {
  struct Case {
    const char* entered;
    const char* key;
  } cases[] = {
      {"secret", "SECRET"}, {"Secret12", "SECRET12"}, {"LongPassword1", "LONGPASS"}, {"ab  ", "AB"}, {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(EightCharacterKey(c.entered), c.key) << c.entered;
}

TEST(AuthCodeKey, WholeCodesFromOneToEightDigits) {
  EXPECT_EQ(AuthCodeKey(1), "1");
  EXPECT_EQ(AuthCodeKey(4711), "4711");
  EXPECT_EQ(AuthCodeKey(99999999), "99999999");
  // An empty key marks a number that is no code: zero, negative, with a fraction, or nine digits
  // long.
  for (double bad : {0.0, -5.0, 100000000.0, 12.5}) EXPECT_EQ(AuthCodeKey(bad), "") << bad;
}

// One hash per stored value is enough: Argon2id with the interactive limits
// takes a noticeable moment.
class StoredForms : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    password_ = HashPassword("Secret").value();
    code_ = HashAuthCode(4711).value();
  }
  static std::string password_;
  static std::string code_;
};
std::string StoredForms::password_;
std::string StoredForms::code_;

TEST_F(StoredForms, AreSaltedArgon2idTextsThatFitTheColumn) {
  EXPECT_TRUE(IsStoredForm(password_));
  EXPECT_EQ(password_.rfind("$argon2id$", 0), 0u);
  EXPECT_LE(password_.size(), static_cast<size_t>(kStoredFormWidth));
  EXPECT_EQ(password_.find("SECRET"), std::string::npos);
  EXPECT_EQ(code_.find("4711"), std::string::npos);
  // A fresh salt each time: the same password never gives the same text.
  EXPECT_NE(HashPassword("Secret").value(), password_);
  EXPECT_FALSE(HashedByAnEarlierVersion(password_));
  EXPECT_FALSE(HashedByAnEarlierVersion(code_));
}

TEST(EarlierHashes, AreToldByTheirLimits) {
  char out[crypto_pwhash_argon2id_STRBYTES];
  ASSERT_EQ(crypto_pwhash_argon2id_str(out, "SECRET", 6, crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE,
                                       crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE),
            0);
  EXPECT_TRUE(HashedByAnEarlierVersion(out));
  EXPECT_TRUE(HashedByAnEarlierVersion(std::string(out) + "   ")) << "as read from its column";
  EXPECT_EQ(VerifyPassword(out, "SECRET"), Verdict::kVerified) << "it verifies as any hash does";
  for (const char* other : {"SECRET", "", "$argon2id$v=19$garbage"}) EXPECT_FALSE(HashedByAnEarlierVersion(other));
}

// Each hash names its own limits: today's hashes take OWASP's Argon2id floor
// (19 MiB, two passes, one lane); hashes of earlier versions still verify and
// are told apart, the earliest (which may hold 8 characters) from the rest.
TEST(EarlierHashes, VerifyByTheLimitsTheyName) {
  const std::string today = HashPassword("Secret").value();
  // libsodium takes the memory limit in bytes but writes it in KiB: 19 * 1024 is 19456.
  EXPECT_NE(today.find("$m=19456,t=2,p=1$"), std::string::npos) << today;
  // The earliest flag needs both interactive limits together: one pass more with the same memory
  // already makes it false. The otherLimits flag is true for whatever differs from today's, the
  // earliest included.
  struct Case {
    const char* name;
    unsigned long long ops;
    size_t mem;
    bool earliest;
    bool otherLimits;
  } cases[] = {
      {"today's", 2, 19u * 1024 * 1024, false, false},
      {"the earliest: the interactive limits", crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE,
       crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE, true, true},
      {"the next: one pass more", crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE + 1,
       crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE, false, true},
      {"46 MiB, one pass", 1, 46u * 1024 * 1024, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    char out[crypto_pwhash_argon2id_STRBYTES];
    ASSERT_EQ(crypto_pwhash_argon2id_str(out, "Secret12x", 9, c.ops, c.mem), 0);
    EXPECT_EQ(VerifyPassword(out, "Secret12x"), Verdict::kVerified);
    // The hash covers nine characters, so their first eight in upper case must not pass, not even
    // under the limits whose hashes may hold such a key.
    EXPECT_EQ(VerifyPassword(out, "SECRET12"), Verdict::kRefused);
    EXPECT_EQ(HashedByAnEarlierVersion(out), c.earliest);
    EXPECT_EQ(HashedWithOtherLimits(std::string(out) + "  "), c.otherLimits) << "as read from its column";
  }
  for (const char* other : {"Secret", "", "$argon2id$v=19$garbage"}) EXPECT_FALSE(HashedWithOtherLimits(other));
}

TEST_F(StoredForms, PasswordVerifiesWholeAndCaseSensitive) {
  struct Case {
    const char* entered;
    Verdict verdict;
  } cases[] = {
      {"Secret", Verdict::kVerified}, {"Secret  ", Verdict::kVerified},  // the field's padding does not count
      {"SECRET", Verdict::kRefused},                                     // letter case counts
      {"secret", Verdict::kRefused},  {"Secrets", Verdict::kRefused},
      {"", Verdict::kRefused},        {"Secre", Verdict::kRefused},
  };
  for (const Case& c : cases) EXPECT_EQ(VerifyPassword(password_, c.entered), c.verdict) << c.entered;
  // As read from its column: padded with blanks to the column's width.
  EXPECT_EQ(VerifyPassword(password_ + std::string(20, ' '), "Secret"), Verdict::kVerified);
}

TEST_F(StoredForms, LongPasswordsCountWhole) {
  // The shared hash is of six characters and could not show a cut after eight, so this test makes
  // its own. Were just eight characters counted, "LongPass" and "LongPassword2" would pass.
  std::string stored = HashPassword("LongPassword1").value();
  struct Case {
    const char* entered;
    Verdict verdict;
  } cases[] = {
      {"LongPassword1", Verdict::kVerified}, {"longpass", Verdict::kRefused},      {"LONGPASS", Verdict::kRefused},
      {"LongPass", Verdict::kRefused},       {"LongPassword2", Verdict::kRefused}, {"longpassword1", Verdict::kRefused},
  };
  for (const Case& c : cases) EXPECT_EQ(VerifyPassword(stored, c.entered), c.verdict) << c.entered;
}

TEST_F(StoredForms, AuthCodeVerifiesOnlyItself) {
  EXPECT_EQ(VerifyAuthCode(code_, 4711), Verdict::kVerified);
  // 471 and 47110 share leading digits with the code, and 0 and -4711 have no key at all.
  for (double wrong : {4712.0, 471.0, 47110.0, 0.0, -4711.0}) {
    EXPECT_EQ(VerifyAuthCode(code_, wrong), Verdict::kRefused) << wrong;
  }
  EXPECT_FALSE(HashAuthCode(0).has_value());
  EXPECT_FALSE(HashAuthCode(123456789).has_value());
}

TEST(ClearValues, FromAnOlderDataFolderVerifyAndAskForAHash) {
  // kVerifiedClear tells the caller that the entry matched a value not yet hashed. Letter case is
  // ignored on both sides, so the stored "SECRET  " accepts "secret" and the stored "secret"
  // accepts "Secret".
  EXPECT_EQ(VerifyPassword("SECRET  ", "secret"), Verdict::kVerifiedClear);
  EXPECT_EQ(VerifyPassword("secret", "Secret"), Verdict::kVerifiedClear);
  EXPECT_EQ(VerifyPassword("SECRET", "other"), Verdict::kRefused);
  // The old rule: the first 8 characters, letter case ignored.
  EXPECT_EQ(VerifyPassword("LONGPASS", "LongPassword1"), Verdict::kVerifiedClear);
  EXPECT_EQ(VerifyPassword("LONGPASS", "   "), Verdict::kRefused);
  EXPECT_EQ(VerifyAuthCode("   4711", 4711), Verdict::kVerifiedClear);
  EXPECT_EQ(VerifyAuthCode("4711", 4712), Verdict::kRefused);
  // Reading just the leading digits would give 47 and a match; the whole stored text has to be a
  // number.
  EXPECT_EQ(VerifyAuthCode("47x1", 47), Verdict::kRefused);
  EXPECT_FALSE(IsStoredForm("SECRET"));
}

// Blank entries would equal a blank stored value once both are padded, so a blank store has to
// refuse whatever is entered. The last entry is the first eight characters of the damaged hash,
// which the old clear rule would otherwise accept.
TEST(ClearValues, NothingStoredRefusesEverything) {
  EXPECT_EQ(VerifyPassword("", ""), Verdict::kRefused);
  EXPECT_EQ(VerifyPassword("        ", "        "), Verdict::kRefused);
  EXPECT_EQ(VerifyAuthCode("", 1), Verdict::kRefused);
  // A damaged hash is refused, not taken for a clear password.
  EXPECT_EQ(VerifyPassword("$argon2id$v=19$garbage", "$argon2i"), Verdict::kRefused);
}

}  // namespace
}  // namespace didodevo
