#pragma once
// ASCII character classes, independent of the C locale (which the GUI may
// set) and harmless to the bytes of UTF-8 or a code page above 0x7F.
namespace runtime::ascii {

constexpr char ToUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char ToLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsAlnum(char c) { return IsDigit(c) || (ToUpper(c) >= 'A' && ToUpper(c) <= 'Z'); }

}  // namespace runtime::ascii
