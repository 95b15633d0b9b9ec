#pragma once
// Index key bytes as xBase engines store them in CDX tags: the byte order of
// two keys (memcmp) is the order of their values.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/runtime/date.h"

namespace xbase {

enum class CdxKeyKind : uint8_t { kCharacter, kNumeric, kDate, kLogical };

// The byte that trailing compression strips from a key: blank for character
// keys, NUL for the others. A reader must know it to rebuild stored keys.
constexpr char CdxPadByte(CdxKeyKind kind) { return kind == CdxKeyKind::kCharacter ? ' ' : '\0'; }

// Key length of the fixed kinds: numeric and date 8, logical 1; 0 for
// character keys (their length is the key expression's width).
constexpr size_t CdxFixedKeyLength(CdxKeyKind kind) {
  return kind == CdxKeyKind::kLogical ? 1 : kind == CdxKeyKind::kCharacter ? 0 : 8;
}

// The stored bytes cut or padded with blanks to keyLength.
std::string CdxCharacterKey(std::string_view bytes, size_t keyLength);

// An 8-byte big-endian IEEE double, sign bit flipped when >= 0 and all bits
// inverted when < 0. -0.0 is stored as 0.0 (they are the same number), so a
// blank numeric field (0) has one key.
std::string CdxNumericKey(double value);
// Inverse of CdxNumericKey; 0 when key is not 8 bytes.
double CdxNumericValue(std::string_view key);

// The Julian day number encoded as CdxNumericKey; the blank date is day 0.
std::string CdxDateKey(runtime::Date date);
runtime::Date CdxDateValue(std::string_view key);

// "T" or "F".
std::string CdxLogicalKey(bool value);

}  // namespace xbase
