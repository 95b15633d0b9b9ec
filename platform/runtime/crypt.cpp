#include "platform/runtime/crypt.h"

#include <sodium.h>

#include <array>

namespace runtime {

namespace {

bool SodiumReady() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

}  // namespace

std::string Crypt(std::string_view text, std::string_view key) {
  if (text.empty() || !SodiumReady()) return std::string();
  std::array<unsigned char, crypto_stream_chacha20_KEYBYTES> streamKey{};
  crypto_generichash(streamKey.data(), streamKey.size(), reinterpret_cast<const unsigned char*>(key.data()), key.size(),
                     nullptr, 0);
  // A fixed nonce: the cipher must be the same for the same text and key,
  // since stored files depend on it.
  static constexpr std::array<unsigned char, crypto_stream_chacha20_NONCEBYTES> kNonce{};
  std::string out(text.size(), '\0');
  crypto_stream_chacha20_xor(reinterpret_cast<unsigned char*>(out.data()),
                             reinterpret_cast<const unsigned char*>(text.data()), text.size(), kNonce.data(),
                             streamKey.data());
  sodium_memzero(streamKey.data(), streamKey.size());
  return out;
}

}  // namespace runtime
