#include "platform/xbase/cdx_key.h"

#include <cmath>
#include <cstring>

namespace xbase {

std::string CdxCharacterKey(std::string_view bytes, size_t keyLength) {
  std::string key(bytes.substr(0, keyLength));
  key.resize(keyLength, ' ');
  return key;
}

std::string CdxNumericKey(double value) {
  if (value == 0.0) value = 0.0;  // folds -0.0
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  bits = (bits & 0x8000000000000000ull) ? ~bits : bits ^ 0x8000000000000000ull;
  std::string key(8, '\0');
  for (int i = 7; i >= 0; --i) {
    key[i] = static_cast<char>(bits & 0xFF);
    bits >>= 8;
  }
  return key;
}

double CdxNumericValue(std::string_view key) {
  if (key.size() != 8) return 0.0;
  uint64_t bits = 0;
  for (unsigned char c : key) bits = (bits << 8) | c;
  bits = (bits & 0x8000000000000000ull) ? bits ^ 0x8000000000000000ull : ~bits;
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

std::string CdxDateKey(runtime::Date date) { return CdxNumericKey(static_cast<double>(date.julian())); }

runtime::Date CdxDateValue(std::string_view key) {
  double jd = CdxNumericValue(key);
  if (!(jd >= 1.0 && jd < 2147483647.0)) return runtime::Date();
  return runtime::Date(static_cast<int32_t>(std::lround(jd)));
}

std::string CdxLogicalKey(bool value) { return value ? "T" : "F"; }

}  // namespace xbase
