#pragma once
// The platform's string cipher for web traffic and exchange files: a message
// is sealed with libsodium's authenticated encryption (XSalsa20-Poly1305
// secretbox) under a 32-byte key derived from the key text (BLAKE2b). Each
// sealed message is
//   kCryptVersion | 24-byte random nonce | 16-byte tag | cipher text
// so the same text sealed twice gives different messages, and a message that
// was altered, cut, or sealed under another key is refused when opened.
#include <string>
#include <string_view>

namespace runtime {

// The prefix of every sealed message; a message without it is refused.
inline constexpr std::string_view kCryptVersion = "GCS1";

// The whole text sealed under key (any bytes, NUL included, an empty text
// too). Empty only when libsodium fails to initialise.
std::string CryptSeal(std::string_view text, std::string_view key);

struct CryptOpened {
  bool ok = false;
  std::string text;   // the opened text when ok
  std::string error;  // why the message was refused, when not ok
};

// Opens a message sealed by CryptSeal under the same key. Refused, with a
// message saying why, when the message lacks the version prefix, is too
// short, or fails authentication (altered, or sealed under another key).
CryptOpened CryptOpen(std::string_view sealed, std::string_view key);

}  // namespace runtime
