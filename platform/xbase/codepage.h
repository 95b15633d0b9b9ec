#pragma once
// Code pages of the tables: UTF-8 inside the program, the table's single-byte
// code page in its files. Header byte 29 names the code page; byte 0 means
// "none", for which the process-wide default applies (Windows-1252 unless
// set otherwise, since the data comes from Windows workstations).
#include <cstdint>
#include <string>
#include <string_view>

namespace xbase {

enum class CodePage : uint8_t {
  kRaw,      // bytes pass unchanged both ways
  kCp437,    // header byte 0x01
  kCp850,    // header byte 0x02
  kWin1252,  // header byte 0x03
};

// The code page of header byte b; the default for 0 and for unknown bytes.
CodePage CodePageOfByte(uint8_t b);
// The header byte that names cp (kRaw: 0).
uint8_t ByteOfCodePage(CodePage cp);

// Applies to tables whose byte 29 is 0, from their next open on.
void SetDefaultCodePage(CodePage cp);
CodePage DefaultCodePage();

// Stored bytes to UTF-8. The five slots Windows-1252 leaves unassigned map
// to the C1 controls of the same number, so every byte round-trips; kRaw
// copies bytes, which may then not be valid UTF-8.
std::string ToUtf8(std::string_view bytes, CodePage cp);
// UTF-8 to stored bytes; a character the code page lacks becomes '?', an
// invalid UTF-8 sequence one '?' per byte. kRaw copies bytes.
std::string FromUtf8(std::string_view text, CodePage cp);
// Whether FromUtf8 keeps every character of text (none becomes '?'): valid
// UTF-8 whose characters cp has. kRaw keeps everything.
bool Representable(std::string_view text, CodePage cp);

}  // namespace xbase
