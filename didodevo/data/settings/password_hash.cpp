#include "didodevo/data/settings/password_hash.h"

#include <sodium.h>

#include <algorithm>
#include <cmath>

#include "platform/runtime/strfuncs.h"

namespace didodevo {

namespace {

constexpr std::string_view kPrefix = "$argon2id$";
// Hashes are made now with OWASP's floor for Argon2id: 19 MiB, two passes,
// one lane (libsodium always uses one). It keeps a log-on's check short on a
// shared server while an offline try still costs that memory.
constexpr unsigned long long kOpsLimit = 2;
constexpr size_t kMemLimit = 19u * 1024 * 1024;
// The limits of the earliest hashes, which may hold only the first 8
// characters upper-cased (HashedByAnEarlierVersion); the next version took
// one pass more with the same memory. Both still verify: each hash names
// its own limits.
constexpr unsigned long long kEarliestOps = crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE;
constexpr size_t kEarliestMem = crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE;
static_assert(kEarliestOps != kOpsLimit || kEarliestMem != kMemLimit, "the earliest hashes must be told apart");

bool SodiumReady() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

std::optional<std::string> Hash(const std::string& key) {
  if (!SodiumReady()) return std::nullopt;
  char out[crypto_pwhash_argon2id_STRBYTES];
  if (crypto_pwhash_argon2id_str(out, key.data(), key.size(), kOpsLimit, kMemLimit) != 0) {
    return std::nullopt;
  }
  std::string stored(out);
  if (stored.size() > static_cast<size_t>(kStoredFormWidth)) return std::nullopt;
  return stored;
}

bool VerifyHash(const std::string& stored, const std::string& key) {
  if (!SodiumReady()) return false;
  return crypto_pwhash_argon2id_str_verify(stored.c_str(), key.data(), key.size()) == 0;
}

bool SameKey(const std::string& a, const std::string& b) {
  return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

Verdict Check(std::string_view stored, const std::string& key, const std::string& clearKey) {
  std::string value = runtime::AllTrim(stored);
  if (value.empty() || key.empty()) return Verdict::kRefused;
  if (IsStoredForm(value)) return VerifyHash(value, key) ? Verdict::kVerified : Verdict::kRefused;
  return SameKey(clearKey, key) ? Verdict::kVerifiedClear : Verdict::kRefused;
}

}  // namespace

std::string PasswordKey(std::string_view password) { return runtime::Trim(password); }

std::string LegacyPasswordKey(std::string_view password) { return runtime::PadR(runtime::Upper(password), 8); }

std::string EightCharacterKey(std::string_view password) {
  return runtime::Trim(runtime::Upper(runtime::PadR(password, 8)));
}

std::string AuthCodeKey(double code) {
  if (!(code >= 1 && code <= kMaxAuthCode) || code != std::floor(code)) return {};
  return runtime::NTrim(code);
}

bool IsStoredForm(std::string_view stored) {
  std::string value = runtime::AllTrim(stored);
  return value.size() > kPrefix.size() && value.compare(0, kPrefix.size(), kPrefix) == 0;
}

bool HashedByAnEarlierVersion(std::string_view stored) {
  if (!IsStoredForm(stored) || !SodiumReady()) return false;
  const std::string value = runtime::AllTrim(stored);
  return crypto_pwhash_argon2id_str_needs_rehash(value.c_str(), kEarliestOps, kEarliestMem) == 0;
}

bool HashedWithOtherLimits(std::string_view stored) {
  if (!IsStoredForm(stored) || !SodiumReady()) return false;
  const std::string value = runtime::AllTrim(stored);
  return crypto_pwhash_argon2id_str_needs_rehash(value.c_str(), kOpsLimit, kMemLimit) == 1;
}

std::optional<std::string> HashPassword(std::string_view password) { return Hash(PasswordKey(password)); }

std::optional<std::string> HashAuthCode(double code) {
  std::string key = AuthCodeKey(code);
  if (key.empty()) return std::nullopt;
  return Hash(key);
}

Verdict VerifyPassword(std::string_view stored, std::string_view password) {
  std::string value = runtime::AllTrim(stored);
  if (IsStoredForm(value)) return Check(value, PasswordKey(password), std::string());
  // A clear password of an older folder: by the old rule, that once.
  if (runtime::AllTrim(password).empty()) return Verdict::kRefused;
  return Check(value, LegacyPasswordKey(password), LegacyPasswordKey(value));
}

Verdict VerifyAuthCode(std::string_view stored, double code) {
  std::string clear = runtime::AllTrim(stored);
  bool digits = !clear.empty() && std::all_of(clear.begin(), clear.end(), [](char c) { return c >= '0' && c <= '9'; });
  return Check(stored, AuthCodeKey(code), digits ? AuthCodeKey(runtime::Val(clear)) : std::string());
}

}  // namespace didodevo
