#pragma once
// The xBase text and number functions the business code uses, with the
// platform's results on edge cases (blank padding, asterisks on overflow).
//
// Texts are handled byte by byte: widths and positions count bytes and case
// rules are ASCII, so results agree with the stored single-byte code page and
// never split or alter a multi-byte UTF-8 character by case mapping. Left is
// the exception: it fits a value to a column, which counts characters, so it
// counts UTF-8 characters and never cuts inside one. Blanks are spaces (' ').
#include <string>
#include <string_view>

#include "platform/runtime/value.h"

namespace runtime {

// Half away from zero on the decimal digits of the value (its 15 significant
// digits), not on its binary expansion: Round(2.675, 2) == 2.68,
// Round(-2.5, 0) == -3. Negative decimals round to tens, hundreds...:
// Round(1250, -2) == 1300.
double Round(double value, int decimals);
// Truncates toward zero.
double Int(double value);
// The platform's modulus: the result takes the divisor's sign
// (Mod(-1, 3) == 2); a divisor of 0 gives a.
double Mod(double a, double b);

// Right-aligned, blank-padded, rounded as Round does; no "-0".
// One argument (the Clipper default for a computed number): a whole number in
// width 10, a number with a fraction with 2 decimals in width 13
// (10 + point + 2), e.g. Str(3.14159) == "         3.14"; wider numbers widen
// the result rather than overflow.
// With a width: a fractional width such as 5.2 counts as width 5 with no
// decimals; a width below 1 takes the default width. Too wide for the width:
// asterisks of the width, except that a leading "0" before the point gives
// way first (Str(0.5, 3, 2) == ".50"). Infinite or NaN: asterisks.
std::string Str(double n);
std::string Str(double n, double width);
std::string Str(double n, double width, int decimals);
// Str with leading zeros instead of blanks, the sign first: StrZero(-5, 4) ==
// "-005". Overflow stays asterisks.
std::string StrZero(double n, int width, int decimals = 0);
// Str of one argument without the padding: NTrim(5) == "5", NTrim(1.5) == "1.50".
std::string NTrim(double n);
// The largest number a column of that width and decimals shows ("9999.99"
// for 7.2, "999999" for 6.0).
std::string LargestText(int length, int decimals);
// Leading blanks skipped, then an optional sign, digits and one '.', the
// longest such prefix: "  0123x" -> 123, "ab" -> 0, "-1.5" -> -1.5, "1e3" -> 1.
double Val(std::string_view text);

// Blanks removed from both ends / the end (RTrim) / the start.
std::string AllTrim(std::string_view s);
std::string Trim(std::string_view s);
std::string LTrim(std::string_view s);
// Exactly width bytes (none when width <= 0): padded with fill on the right /
// the left / both sides (the odd one on the right); a longer text keeps its
// first width bytes.
std::string PadR(std::string_view s, int width, char fill = ' ');
std::string PadL(std::string_view s, int width, char fill = ' ');
std::string PadC(std::string_view s, int width, char fill = ' ');
std::string Upper(std::string_view s);
std::string Lower(std::string_view s);
// First letter of each word upper, the rest lower; a word starts after any
// character that is not a letter or digit ("o'brien" -> "O'Brien").
std::string Proper(std::string_view s);
// 1-based start; 0 counts as 1; a negative start counts from the end
// (SubStr("hello", -2) == "lo"); past the end or count <= 0 gives "".
std::string SubStr(std::string_view s, int start);
std::string SubStr(std::string_view s, int start, int count);
// The first count characters (UTF-8; a byte that starts no valid sequence
// counts as one), all of s when shorter, "" when count <= 0: never a part
// of a character.
std::string Left(std::string_view s, int count);
// The last count bytes (all of s when shorter; "" when count <= 0).
std::string Right(std::string_view s, int count);
// Whether s is valid UTF-8 (no overlong form, surrogate or code past U+10FFFF).
bool ValidUtf8(std::string_view s);
// The characters of s as Left counts them.
size_t Utf8Length(std::string_view s);
// s with each byte that starts no valid UTF-8 sequence read as Windows-1252
// (the text of a Windows program), so the result is valid UTF-8.
std::string MendUtf8(std::string_view s);
// 1-based position of the first / last needle in haystack, 0 when absent (or needle empty).
int At(std::string_view needle, std::string_view haystack);
int RAt(std::string_view needle, std::string_view haystack);
// The '$' operator: needle occurs in haystack (an empty needle does not).
bool Contains(std::string_view needle, std::string_view haystack);
// s count times; "" when count <= 0.
std::string Replicate(std::string_view s, int count);
std::string Space(int count);
// Every occurrence of search replaced, left to right without overlap; an
// empty search changes nothing.
std::string StrTran(std::string_view s, std::string_view search, std::string_view replace = "");

// Formats a value with a picture: an optional function part ("@" and letters,
// ended by a blank or the end) and a template.
// Functions: R (insert the template's literals into a text), Z (blank when the
// number, rounded to the picture's decimals, is 0, or the text is empty),
// B (left-justify), ! (upper case), E (swap ',' and '.'); others are ignored.
// Numbers: digit positions are 9 # $ *; the first '.' is the decimal point;
// the number is rounded to the digit positions after it. Unused leading
// positions show blanks, '$' positions a dollar sign, '*' positions an
// asterisk; a ',' shows only with a digit to its left (else the fill of the
// position before it); a minus sign stands just before the first digit. Other
// characters are copied. A number that does not fit shows asterisks, one per
// template character. Without a template: Str(n).
// Texts: 9 # A N X L Y ! take the next character (! upper-cased); other
// characters are literals, inserted with R or else shown in place of the
// character at that position; the result has the template's length. Without a
// template: the text.
// Dates: DTOC. Logicals: "T"/"F", or "Y"/"N" when the picture has a Y.
// Nil and arrays: "".
std::string Transform(const Value& value, std::string_view picture);

}  // namespace runtime
