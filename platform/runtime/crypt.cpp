#include "platform/runtime/crypt.h"

#include <sodium.h>

#include <array>

namespace runtime {

namespace {

bool SodiumReady() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

using BoxKey = std::array<unsigned char, crypto_secretbox_KEYBYTES>;

BoxKey DeriveKey(std::string_view key) {
  BoxKey k{};
  crypto_generichash(k.data(), k.size(), reinterpret_cast<const unsigned char*>(key.data()), key.size(), nullptr, 0);
  return k;
}

const unsigned char* Bytes(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }

}  // namespace

std::string CryptSeal(std::string_view text, std::string_view key) {
  if (!SodiumReady()) return std::string();
  BoxKey k = DeriveKey(key);
  const size_t head = kCryptVersion.size() + crypto_secretbox_NONCEBYTES;
  std::string out(head + crypto_secretbox_MACBYTES + text.size(), '\0');
  out.replace(0, kCryptVersion.size(), kCryptVersion);
  auto* nonce = reinterpret_cast<unsigned char*>(out.data() + kCryptVersion.size());
  randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(reinterpret_cast<unsigned char*>(out.data() + head), Bytes(text), text.size(), nonce, k.data());
  sodium_memzero(k.data(), k.size());
  return out;
}

CryptOpened CryptOpen(std::string_view sealed, std::string_view key) {
  CryptOpened r;
  if (!SodiumReady()) {
    r.error = "the cipher library cannot start";
    return r;
  }
  if (sealed.substr(0, kCryptVersion.size()) != kCryptVersion) {
    r.error = "not a sealed message of this system (unknown format)";
    return r;
  }
  const size_t head = kCryptVersion.size() + crypto_secretbox_NONCEBYTES;
  if (sealed.size() < head + crypto_secretbox_MACBYTES) {
    r.error = "the sealed message is cut short";
    return r;
  }
  BoxKey k = DeriveKey(key);
  r.text.assign(sealed.size() - head - crypto_secretbox_MACBYTES, '\0');
  const int opened = crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(r.text.data()), Bytes(sealed) + head,
                                                sealed.size() - head, Bytes(sealed) + kCryptVersion.size(), k.data());
  sodium_memzero(k.data(), k.size());
  if (opened != 0) {
    r.text.clear();
    r.error = "the sealed message fails authentication: altered, or sealed under another key";
    return r;
  }
  r.ok = true;
  return r;
}

}  // namespace runtime
