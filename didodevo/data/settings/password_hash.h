#pragma once
// Stored forms of logon passwords and supervisor authorisation codes: a
// salted Argon2id hash (libsodium crypto_pwhash_str with the interactive
// limits), a text that carries its own salt and parameters. The clear value
// is never stored.
//
// Before hashing, a value is brought to the form the logon has always
// compared: a password in upper case, cut or padded with blanks to 8
// characters; a code as its decimal digits. So "secret" and "SECRET " still
// open the same account.
//
// A column from an older data folder may still hold the clear value. Verify
// then compares it by the same rules and says so (kVerifiedClear), so the
// caller can store a hash in its place.
#include <optional>
#include <string>
#include <string_view>

namespace didodevo {

// Width of the PASSWORD and AUTHCODE columns: room for any stored form.
inline constexpr int kStoredFormWidth = 128;

// The largest supervisor authorisation code (8 digits).
inline constexpr double kMaxAuthCode = 99999999;

enum class Verdict {
  kRefused,         // wrong value, or nothing stored
  kVerified,        // a stored hash matches
  kVerifiedClear,   // a clear value from an older data folder matches: store a hash now
};

// Upper case, cut or padded with blanks to 8 characters.
std::string PasswordKey(std::string_view password);
// The decimal digits of a whole code 1 to 99,999,999; empty for any other value.
std::string AuthCodeKey(double code);

// Whether a column value (trailing blanks allowed) is a stored hash.
bool IsStoredForm(std::string_view stored);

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
