#pragma once
// The platform's symmetric string cipher: Crypt(Crypt(t, k), k) == t.
// A ChaCha20 keystream from a key derived from the key text (BLAKE2b, 32
// bytes), XORed with the text under a fixed nonce, so the cipher text has the
// length of the text, may hold any byte (NUL included), and is the same for
// the same text and key: files written with it stay readable. Being a fixed
// keystream per key, it hides the text but does not authenticate it.
#include <string>
#include <string_view>

namespace runtime {

// The text enciphered (or a cipher text deciphered) with key, which the caller
// supplies. An empty text gives an empty text; so does a libsodium that fails
// to initialise.
std::string Crypt(std::string_view text, std::string_view key);

}  // namespace runtime
