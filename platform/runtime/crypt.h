#pragma once
// The platform's symmetric string cipher: Crypt(Crypt(t, k), k) == t.
// A ChaCha20 keystream from a key derived from the key text, XORed with the
// text, so the cipher text may hold any byte, NUL included.
#include <string>
#include <string_view>

namespace runtime {

std::string Crypt(std::string_view text, std::string_view key);

}  // namespace runtime
