/*
 * Turns text into a run of element widths, bar and space by turns, for two symbologies.
 * EncodeBarcode picks the encoder; each encoder looks its characters up in a pattern table and
 * appends their widths to one vector, between the start and stop patterns. A character the code
 * cannot carry makes the whole result empty, so no partial code is returned.
 */
#include "platform/report/barcode.h"

#include <cctype>
#include <cstring>

namespace report {

namespace {

// Code 39: nine elements per character, bit 8 the first bar; 1 = wide.
constexpr char kCode39Chars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%*";
// The entries stand in the order of kCode39Chars; the two must change together.
constexpr unsigned short kCode39Bits[] = {
    0x034, 0x121, 0x061, 0x160, 0x031, 0x130, 0x070, 0x025, 0x124, 0x064,  // 0-9
    0x109, 0x049, 0x148, 0x019, 0x118, 0x058, 0x00D, 0x10C, 0x04C, 0x01C,  // A-J
    0x103, 0x043, 0x142, 0x013, 0x112, 0x052, 0x007, 0x106, 0x046, 0x016,  // K-T
    0x181, 0x0C1, 0x1C0, 0x091, 0x190, 0x0D0,                              // U-Z
    0x085, 0x184, 0x0C4, 0x0A8, 0x0A2, 0x08A, 0x02A, 0x094,                // - . space $ / + % *
};

// c must be in kCode39Chars, as its offset there is the index into the patterns. '0' has 0x034,
// binary 000110100, which appends 1 1 1 3 3 1 3 1 1.
void AddCode39(char c, std::vector<int>* out) {
  const char* p = std::strchr(kCode39Chars, c);
  const unsigned bits = kCode39Bits[p - kCode39Chars];
  for (int i = 8; i >= 0; --i) out->push_back((bits >> i) & 1 ? 3 : 1);
}

// Code 128: the six widths (bar, space, ...) of symbol values 0 to 105; the
// stop pattern has seven.
constexpr const char* kCode128[] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213", "221312",
    "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132", "221231", "213212",
    "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211", "212123", "212321", "232121",
    "111323", "131123", "131321", "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331",
    "132131", "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131", "311123",
    "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111", "111224", "111422", "121124",
    "121421", "141122", "141221", "112214", "112412", "122114", "122411", "142112", "142211", "241211", "221114",
    "413111", "241112", "134111", "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112",
    "421211", "212141", "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232",
};
constexpr const char* kCode128Stop = "2331112";
constexpr int kStartB = 104;

void AddWidths(const char* widths, std::vector<int>* out) {
  for (const char* p = widths; *p; ++p) out->push_back(*p - '0');
}

}  // namespace

std::vector<int> EncodeCode39(std::string_view text) {
  // Data already framed as it reads printed ("*123456*") carries the
  // code's own start and stop, not data.
  if (text.size() >= 2 && text.front() == '*' && text.back() == '*') text = text.substr(1, text.size() - 2);
  std::vector<int> out;
  std::string upper;
  for (char c : text) {
    const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // A '*' inside the data would read as the stop character. The zero byte needs its own test
    // because strchr finds the string's terminator.
    if (u == '*' || u == '\0' || !std::strchr(kCode39Chars, u)) return {};
    upper += u;
  }
  // "AB" becomes four characters: 4 x 9 widths and 3 gaps, 39 in all.
  const std::string framed = "*" + upper + "*";
  for (size_t i = 0; i < framed.size(); ++i) {
    if (i > 0) out.push_back(1);  // the gap between characters
    AddCode39(framed[i], &out);
  }
  return out;
}

std::vector<int> EncodeCode128(std::string_view text) {
  if (text.empty()) return {};
  std::vector<int> out;
  AddWidths(kCode128[kStartB], &out);
  // The check sum starts with the start symbol's value and adds each value times its position from
  // 1. "AB" has the values 33 and 34: 104 + 33 + 2 x 34 = 205, and 205 % 103 = 102 is the check
  // symbol.
  long check = kStartB;
  long position = 1;
  for (char c : text) {
    const int code = static_cast<unsigned char>(c);
    if (code < 32 || code > 126) return {};
    const int value = code - 32;
    AddWidths(kCode128[value], &out);
    check += position++ * value;
  }
  AddWidths(kCode128[check % 103], &out);
  // The seventh width of the stop pattern makes the code end with a bar; the six-width symbols end
  // with a space.
  AddWidths(kCode128Stop, &out);
  return out;
}

std::vector<int> EncodeBarcode(Symbology symbology, std::string_view text) {
  return symbology == Symbology::kCode39 ? EncodeCode39(text) : EncodeCode128(text);
}

}  // namespace report
