#include "platform/runtime/symbol.h"

#include <cctype>

namespace runtime {

Symbol::Symbol(std::string_view name) {
  name_.reserve(name.size());
  for (char c : name) name_ += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace runtime
