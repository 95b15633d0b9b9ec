#pragma once
// A count as the bulk commands tell it: "1 product", "3 products".
#include <cstddef>
#include <string>

namespace didodevo::commands {

inline std::string Count(size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace didodevo::commands
