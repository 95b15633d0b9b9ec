#pragma once
// Stored forms of logon passwords and supervisor authorisation codes: a
// salted Argon2id hash (libsodium crypto_pwhash_str), a text that carries
// its own salt and limits, so a hash stored with other limits still
// verifies. The clear value is never stored.
//
// A password is hashed whole and case-sensitive, as typed; only trailing
// blanks (the logon field's padding) are dropped. A code is hashed as its
// decimal digits.
//
// A column from an older data folder may still hold the clear value. Verify
// then compares it by the old rule (upper case, the first 8 characters) and
// says so (kVerifiedClear), so the caller can store a hash of the password
// as typed in its place: the old rule holds for that one logon only.
//
// Hashes are made with 19 MiB and two passes. A hash with libsodium's
// interactive limits (64 MiB, two passes) was stored by the earliest
// version, which may have hashed only the first 8 characters, upper-cased
// (HashedByAnEarlierVersion, EightCharacterKey): the logon takes such a
// hash by that rule once and stores the password again as typed. Any hash
// with other limits than today's (HashedWithOtherLimits) is stored again
// with today's on its next successful logon.
#include <optional>
#include <string>
#include <string_view>

namespace didodevo {

// Width of the PASSWORD and AUTHCODE columns: room for any stored form.
inline constexpr int kStoredFormWidth = 128;

// The largest supervisor authorisation code (8 digits).
inline constexpr double kMaxAuthCode = 99999999;

enum class Verdict {
  kRefused,        // wrong value, or nothing stored
  kVerified,       // a stored hash matches
  kVerifiedClear,  // a clear value from an older data folder matches: store a hash now
};

// What is hashed of a password: the text as typed without trailing blanks.
std::string PasswordKey(std::string_view password);
// The old rule a clear stored password is compared by: upper case, cut or
// padded with blanks to 8 characters.
std::string LegacyPasswordKey(std::string_view password);
// What an earlier version hashed of a password: its first 8 characters,
// upper-cased, without trailing blanks.
std::string EightCharacterKey(std::string_view password);
// The decimal digits of a whole code 1 to 99,999,999; empty for any other value.
std::string AuthCodeKey(double code);

// Whether a column value (trailing blanks allowed) is a stored hash.
bool IsStoredForm(std::string_view stored);
// Whether a stored hash was made by the earliest version (libsodium's
// interactive limits); false for anything else.
bool HashedByAnEarlierVersion(std::string_view stored);
// Whether a stored hash was made with other limits than HashPassword uses
// now (so it is stored again once its password is known); false for
// anything not a stored hash.
bool HashedWithOtherLimits(std::string_view stored);

// A new stored form (fresh salt) of a password or of a code; nullopt when
// the code is out of range or the hash cannot be computed (out of memory).
// The result fits kStoredFormWidth.
std::optional<std::string> HashPassword(std::string_view password);
std::optional<std::string> HashAuthCode(double code);

// Checks an entered value against a column value. An empty column refuses
// everything: a user without a password or a code cannot use one.
Verdict VerifyPassword(std::string_view stored, std::string_view password);
Verdict VerifyAuthCode(std::string_view stored, double code);

}  // namespace didodevo
