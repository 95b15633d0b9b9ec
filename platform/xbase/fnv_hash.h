#pragma once
// The 64-bit FNV-1a hash of a few bytes: a journal entry's digest, a field
// name's slot, the boot's mark in the change ring. What it gives is stored
// in journals, so it never changes.
#include <cstdint>
#include <string_view>

namespace xbase {

inline uint64_t Fnv1a64(std::string_view bytes) {
  uint64_t h = 14695981039346656037ull;
  for (const unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  return h;
}

}  // namespace xbase
