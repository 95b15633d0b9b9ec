#pragma once
// Fixed-point number text shared by Str and Transform.
#include <string>

namespace runtime {

// v with exactly decimals digits after '.' (decimals taken within 0..30),
// whatever the C locale; the caller rounds first (Round) when the platform's
// rounding matters.
std::string FixedText(double v, int decimals);

}  // namespace runtime
