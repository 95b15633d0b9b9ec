#pragma once
// Stored service passwords protected with the installation key
// (libsodium crypto_secretbox). The key is 32 random bytes in a key file
// outside the data folder, readable only by its owner; it is made on first
// use. A protected value is text that fits a 144-character column whatever
// the password (up to 63 bytes, room for the 50-character mail password): "SB1:" and the base64 of nonce, tag and
// the padded password, so its length tells nothing.
#include <string>
#include <string_view>

namespace peldll {

// Where the key file is: the setting, else $GLASS_KEY_FILE, else
// ~/.config/corvan-glass/installation.key.
std::string InstallationKeyPath();
// A non-blank path replaces the setting (installers and tests).
void SetInstallationKeyPath(std::string_view path);

// The width of column a protected value needs.
inline constexpr int kProtectedWidth = 144;
// The longest secret Protect accepts, in bytes.
inline constexpr int kMaxSecretLength = 63;

struct SecretResult {
  bool ok = false;
  std::string text;     // the protected value (Protect) or the secret (Reveal)
  std::string message;  // why not, when !ok; never holds the secret
};

// Protects a secret for storing. Fails when the secret is too long or the
// key file cannot be read or made safely (wrong owner, readable by others,
// inside the data folder).
SecretResult ProtectSecret(std::string_view secret);
// The secret of a stored value. A value that is not in the protected form
// is a secret kept in the clear by an older data folder and is returned as
// it is (trimmed), so the caller can protect it on its next save. Fails
// when the value was protected with another key or was altered.
SecretResult RevealSecret(std::string_view stored);
// A keyed look-up value of text (HMAC-SHA256 under a key drawn from the
// installation key for purpose), 64 hexadecimal digits: the same text gives
// the same value on every workstation holding the same key file, and no one
// without the key can compute or test it. Fails when the key file cannot be
// read or made safely.
SecretResult KeyedLookup(std::string_view purpose, std::string_view text);
// Whether a stored value is in the protected form.
bool IsProtected(std::string_view stored);

// The refusal of a protected value for a column too narrow to hold it:
// "<file> Column <column> Holds <width> Characters - The Protected Password
// Needs <needed> - Run "glass-setup --repair <folder>" To Widen It".
std::string NarrowSecretColumn(std::string_view file, std::string_view column, int width, size_t needed,
                               std::string_view folder);

}  // namespace peldll
