#pragma once
// The xBase text and number functions the business code uses, with the
// platform's results on edge cases (blank padding, asterisks on overflow).
#include <string>
#include <string_view>

#include "platform/runtime/value.h"

namespace runtime {

// Half away from zero, robust to binary representation: Round(2.675, 2) == 2.68.
double Round(double value, int decimals);
// Truncates toward zero.
double Int(double value);
// The platform's modulus: the result takes the divisor's sign.
double Mod(double a, double b);

// Right-aligned, blank-padded. One argument: width 10 (plus decimals when the
// number has a fraction, as the platform does). A fractional width such as
// 5.2 counts as width 5 with no decimals. Too wide: asterisks of the width.
std::string Str(double n);
std::string Str(double n, double width);
std::string Str(double n, double width, int decimals);
// Str without the padding.
std::string NTrim(double n);
// Leading blanks skipped, reads the longest numeric prefix: "  0123x" -> 123, "ab" -> 0.
double Val(std::string_view text);

std::string AllTrim(std::string_view s);
std::string Trim(std::string_view s);   // trailing blanks (RTrim)
std::string LTrim(std::string_view s);
std::string PadR(std::string_view s, int width, char fill = ' ');
std::string PadL(std::string_view s, int width, char fill = ' ');
std::string PadC(std::string_view s, int width, char fill = ' ');
std::string Upper(std::string_view s);
std::string Lower(std::string_view s);
// First letter of each word upper, the rest lower.
std::string Proper(std::string_view s);
// 1-based start; start <= 0 counts from 1; past the end gives "".
std::string SubStr(std::string_view s, int start);
std::string SubStr(std::string_view s, int start, int count);
std::string Left(std::string_view s, int count);
std::string Right(std::string_view s, int count);
// 1-based position of needle in haystack, 0 when absent (or needle empty).
int At(std::string_view needle, std::string_view haystack);
int RAt(std::string_view needle, std::string_view haystack);
// The '$' operator: needle occurs in haystack.
bool Contains(std::string_view needle, std::string_view haystack);
std::string Replicate(std::string_view s, int count);
std::string Space(int count);
std::string StrTran(std::string_view s, std::string_view search, std::string_view replace = "");

// Formats a value with a picture ("@R", "@Z", "@B", "@!", "@E", "9", "#",
// "!", ",", ".", "$", "*", literals), as the platform's Transform does.
std::string Transform(const Value& value, std::string_view picture);

}  // namespace runtime
